#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QString>

// The values of one Vesk measurement: axis 1 is detector plane 1 and every
// value that is not per plane, axis 2 plane 2, axis 3 the virtual plane. A
// value is readable only while it is marked present.
class CMDVeskMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDVeskMeasurementData();
    explicit CMDVeskMeasurementData(int measurementId);
    ~CMDVeskMeasurementData() override;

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
    // 1 for a value kept on the axis, else 0.
    int GetValueCount(EMDValue id, int axis) const override;
    // Nothing is present afterwards.
    void Reset() override;
    // Axis 0 removes the value from every axis.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

private:
    // 0, or -8 for another type, -2 for an axis or a value not kept there.
    int Check(const CJXValueSet& typeSet, EMDValue id, int axis, int lastAxis) const;
    void MarkPresent(EMDValue id, int axis);

    double m_dAveraging;
    CMDStatusSet m_DeviceStatus;
    QString m_strVersion;
    QString m_strSerialNumber;
};
