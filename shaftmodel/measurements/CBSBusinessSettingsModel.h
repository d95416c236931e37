#pragma once

#include "basemodel/CBBusinessSettingsModel.h"

#include <QString>

// The shaft-alignment layer of the settings model: the count limits the
// machine-train model asks for and the names of the default tolerance
// files. The shaft program derives its own model from it.
class CBSBusinessSettingsModel : public CBBusinessSettingsModel {
public:
    static const long CLASS_ID = 357000;
    // The spelling names files on the device.
    static const QString DEAFULT_TOLERANCE_FILE;
    static const QString DEAFULT_TOLERANCE_FILE_50Hz;
    static const QString DEAFULT_TOLERANCE_FILE_60Hz;
    static const QString EXTENSIONS_DEFAULT_TABLE;

    CBSBusinessSettingsModel();
    ~CBSBusinessSettingsModel() override;

    long GetClassID() const override;
    // frequency: 1 50 Hz, 2 60 Hz, 0 none (cardan only).
    QString GetDefaultToleranceFileName(int couplingType, int frequency) override;
    bool GetSetting(long id, long& value) const override;
    bool GetSetting(long id, double& value) const override;
    bool GetSetting(long id, bool& value) const override;

protected:
    void Init();
};
