#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QString>

// The values of a Vesp laser unit, all on axis 1: its information texts and
// battery level, the device status and the parameters of a firmware update.
// There are no double values.
class CMDVespMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDVespMeasurementData();
    explicit CMDVespMeasurementData(int measurementId);
    ~CMDVespMeasurementData() override;

    using CMDDeviceMeasurementData::GetValue;
    using CMDDeviceMeasurementData::SetValue;

    // 0 read, -1 absent (-2 for an absent firmware file path), -2 axis or
    // value not kept, -8 another value type or outside the table.
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // 1 for a kept value on axis 1, else 0.
    int GetValueCount(EMDValue id, int axis) const override;
    void Reset() override;
    // Whatever the axis, the value leaves every presence set.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

private:
    int GetValuePriv(EMDValue id, int axis, int& out, int value) const;
    // The member of a kept text, or null.
    QString* TextOf(EMDValue id);
    int* IntOf(EMDValue id);
    void MarkPresent(EMDValue id);

    QString m_strLaserVersion;
    QString m_strLaserVersionHw;
    QString m_strLaserVersionFwApp;
    QString m_strLaserVersionFwBoot;
    QString m_strLaserSerialNumber;
    QString m_strLaserCalibrationDate;
    QString m_strFirmwareUpdateFilePath;
    int m_iFirmwareUpdateForceBoot;
    int m_iFirmwareUpdateForceApp;
    int m_iLaserBatteryLevel;
    CMDStatusSet m_DeviceStatus;
};
