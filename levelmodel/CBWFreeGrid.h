#pragma once

#include "levelmodel/CBWGrid.h"

class CBArchive;

// A grid kind without a layout of its own: its layout operations stay
// open, so it is never made.
class CBWFreeGrid : public CBWGrid {
    Q_OBJECT
public:
    static const int CLASS_ID = 905000;

    explicit CBWFreeGrid(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWFreeGrid(const CBWFreeGrid* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWFreeGrid() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    EGridType GetGridType() const override;

    CBWFreeGrid& operator=(const CBWFreeGrid& other);
};
