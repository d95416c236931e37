#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QString>
#include <QVector>

#include <vector>

// The values of one Vesk measurement: axis 1 is detector plane 1 and every
// value that is not per plane, axis 2 plane 2, axis 3 the virtual plane. A
// value is readable only while it is marked present. Sweep points are kept
// strictly in order: only the newest point can still change, and the next
// one can be appended.
class CMDVeskMeasurementData : public CMDDeviceMeasurementData {
public:
    // One point of a sweep; the list index is the point number.
    struct sSweepData {
        sSweepData();
        sSweepData(const sSweepData& other);
        sSweepData& operator=(const sSweepData& other);

        double m_dPointX1;
        double m_dPointY1;
        double m_dPointX2;
        double m_dPointY2;
        double m_dAngle;
        double m_dLaserAngle;
        double m_dAngleV;
        double m_dTemperature;
        double m_dMeasDuration;
        double m_dAccelerationX;
        double m_dAccelerationY;
        double m_dAccelerationZ;
        double m_dLaserAccelerationX;
        double m_dLaserAccelerationY;
        double m_dVarianceX1;
        double m_dVarianceY1;
        double m_dVarianceX2;
        double m_dVarianceY2;
        int m_iTimestamp;
        int m_iLaserPower1;
        int m_iLaserPower2;
        int m_iDistrustAngle;
        int m_iDistrustAngleV;
        int m_iDistrustLaserAngle;
        int m_iLaserPositionStatus;
        int m_iLaserType;
        CMDStatusSet m_LaserStatus;
        CMDStatusSet m_DeviceStatus;
        CMDStatusSet m_AngleStatus;
        int m_iBatteryLevel;
        int m_iLaserBatteryLevel;
        // Values present on plane 1 (and every value not per plane), on plane 2.
        CJXValueSet m_ValueSetPlane1;
        CJXValueSet m_ValueSetPlane2;
    };

    CMDVeskMeasurementData();
    explicit CMDVeskMeasurementData(int measurementId);
    ~CMDVeskMeasurementData() override;

    // 0 read, -1 absent (or no such sweep point), -2 axis or value not kept
    // there, -8 another value type or an identifier outside the table.
    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    // As the getters; -1 also for a sweep index that may not be written.
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Lists of doubles are not stored: -8.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    // 1 for a single value kept on the axis, the number of sweep points for
    // a sweep value kept there, else 0; presence plays no part.
    int GetValueCount(EMDValue id, int axis) const override;
    // Nothing present, no sweep point; stored contents stay unseen.
    void Reset() override;
    // Axis 0 removes the value everywhere, 1 and 2 from that plane (sweep
    // points included), 3 from the virtual plane.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

private:
    template <typename T> int GetValuePriv(EMDValue id, CMDCommon::EAxis axis, T& out, T stored) const;
    template <typename T> int SetValuePriv(EMDValue id, CMDCommon::EAxis axis, T value, T& slot);
    // Admits the newest point or the next one; appends the next one.
    bool AdjustSweepData(int index);

    template <typename T>
    int ReadValue(const CJXValueSet& typeSet, int lastAxis, T& value, EMDValue id, int axis, int index) const;
    template <typename T>
    int WriteValue(
        const CJXValueSet& typeSet, int lastAxis, const T& value, EMDValue id, int axis, int index);
    // The slot of a single value, or null when the value is not kept there.
    template <typename T> T* SingleSlot(EMDValue id, int axis);

    std::vector<double> m_adDoubles;
    std::vector<int> m_aiInts;
    std::vector<QString> m_astrTexts;
    std::vector<CMDStatusSet> m_aStatusSets;
    QVector<sSweepData> m_SweepData;
};
