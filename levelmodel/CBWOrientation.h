#pragma once

#include "basemodel/CBObject.h"

class CBArchive;

// The orientation of a grid: it holds no data, but keeps its place in the
// grid's record.
class CBWOrientation : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 914000;

    explicit CBWOrientation(CBObject* parent = nullptr, const char* name = nullptr);
    // The source is not used.
    explicit CBWOrientation(
        const CBWOrientation* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWOrientation() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The record's head only.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWOrientation& operator=(const CBWOrientation& other);

private:
    void Init();
};
