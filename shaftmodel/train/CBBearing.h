#pragma once

#include "shaftmodel/train/CBFixation.h"

class CBArchive;

// The fixation of a machine that rests in a bearing about its shaft axis.
class CBBearing : public CBFixation {
    Q_OBJECT
public:
    static const int CLASS_ID = 304000;

    explicit CBBearing(QObject* parent = nullptr, const char* name = nullptr);
    CBBearing(const CBBearing* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBBearing() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EFixationType GetFixationType() const override { return FIXATION_TYPE_BEARING; }
    bool IsThermalGrowthAvailable() const override { return true; }
};
