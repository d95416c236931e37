#pragma once

#include "basemodel/CBBusinessSettingsModel.h"

// The levelling model's numbered limits. The straightness and flatness
// programs derive their settings models from it and supply units, user and
// device.
class CBWBusinessSettingsModel : public CBBusinessSettingsModel {
public:
    static const long CLASS_ID = 800039;

    CBWBusinessSettingsModel();
    ~CBWBusinessSettingsModel() override;

    long GetClassID() const override;
    bool GetSetting(long id, long& value) const override;
    bool GetSetting(long id, double& value) const override;
    bool GetSetting(long id, bool& value) const override;

protected:
    void Init();
};
