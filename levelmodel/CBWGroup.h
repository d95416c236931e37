#pragma once

#include "basemodel/CBObject.h"

class CBArchive;

// A group of a levelling job: a record without fields.
class CBWGroup : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 907000;

    explicit CBWGroup(CBObject* parent = nullptr, const char* name = nullptr);
    // The source is not used.
    explicit CBWGroup(const CBWGroup* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWGroup() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The record's head only.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWGroup& operator=(const CBWGroup& other);

private:
    void Init();
};
