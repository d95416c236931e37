#pragma once

#include "shaftmodel/train/CBFixation.h"

class CBArchive;

// The fixation of a machine that is bolted face to face onto another body
// instead of standing on feet. A flange stands alone on its machine.
class CBFlange : public CBFixation {
    Q_OBJECT
public:
    static const int CLASS_ID = 309000;

    explicit CBFlange(QObject* parent = nullptr, const char* name = nullptr);
    CBFlange(const CBFlange* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBFlange() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EFixationType GetFixationType() const override { return FIXATION_TYPE_FLANGE; }
    bool IsThermalGrowthAvailable() const override { return false; }
};
