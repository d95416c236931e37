#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QString>

// The values of one Brixel measurement, all on the sensor's single axis.
// A value reads as not set until it is stored.
class CMDBrixelMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDBrixelMeasurementData();
    explicit CMDBrixelMeasurementData(int measurementId);
    ~CMDBrixelMeasurementData() override;

    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    int GetValueCount(EMDValue id, int axis) const override;
    // Also gives the data the measurement id 0.
    void Reset() override;
    // The axis is not used.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

    void Init();

private:
    int Check(const CJXValueSet& typeSet, EMDValue id, int axis) const;
    void MarkStored(EMDValue id);
    void SetEmpty(EMDValue id);

    double m_dAveraging;
    int m_iDeviceMode;
    int m_iMode;
    CMDStatusSet m_DeviceStatus;
    QString m_strVersion;
    QString m_strSerialNumber;
};
