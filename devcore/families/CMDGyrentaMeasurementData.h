#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QString>

// The values of one Gyrenta measurement on the sensor's two detector
// planes (axes 1 and 2). A value reads as not set until it is stored.
class CMDGyrentaMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDGyrentaMeasurementData();
    explicit CMDGyrentaMeasurementData(int measurementId);
    ~CMDGyrentaMeasurementData() override;

    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Lists of doubles are not stored: -8.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    int GetValueCount(EMDValue id, int axis) const override;
    void Reset() override;
    // Axis 0 clears the value on every axis.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

    void Init();

private:
    // 0 when the identifier is kept on the axis, else -2; -8 for another type.
    int Check(const CJXValueSet& typeSet, EMDValue id, int axis) const;
    void MarkStored(EMDValue id, int axis);
    void SetEmpty();

    double m_dAveraging;
    int m_iDeviceMode;
    CMDStatusSet m_DeviceStatus;
    QString m_strVersion;
    QString m_strSerialNumber;
};
