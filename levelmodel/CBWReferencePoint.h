#pragma once

#include "basemodel/CBObject.h"

class CBArchive;

// The reference point of a grid: it holds no data, but keeps its place in
// the grid's record.
class CBWReferencePoint : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 919000;

    explicit CBWReferencePoint(CBObject* parent = nullptr, const char* name = nullptr);
    // The source is not used.
    explicit CBWReferencePoint(
        const CBWReferencePoint* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWReferencePoint() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The record's head only.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWReferencePoint& operator=(const CBWReferencePoint& other);

private:
    void Init();
};
