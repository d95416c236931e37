#pragma once

#include "basemodel/CBObject.h"

class CBArchive;

// The laser set-up of a levelling job: a record without fields.
class CBWLaserSetup : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 908000;

    explicit CBWLaserSetup(CBObject* parent = nullptr, const char* name = nullptr);
    // The source is not used.
    explicit CBWLaserSetup(
        const CBWLaserSetup* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWLaserSetup() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The record's head only.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWLaserSetup& operator=(const CBWLaserSetup& other);

private:
    void Init();
};
