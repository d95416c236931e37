#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/vesk/CMDVeskMeasurementStore.h"
#include "devcore/vesk/CMDVeskSlotLayout.h"
#include "devproto/CMDStatusSet.h"

// One point of a VeskGyr sweep; the list index is the point number.
struct CMDVeskGyrSweepData {
    CMDVeskGyrSweepData();
    CMDVeskGyrSweepData(const CMDVeskGyrSweepData& other);
    CMDVeskGyrSweepData& operator=(const CMDVeskGyrSweepData& other);

    double m_dPointX1;
    double m_dPointY1;
    double m_dPointX2;
    double m_dPointY2;
    double m_dAngle;
    double m_dLaserAngle;
    double m_dTemperature;
    double m_dMeasDuration;
    double m_dAccelerationX;
    double m_dAccelerationY;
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

// What the shared store needs of the VeskGyr family.
struct CMDVeskGyrMeasurementTraits {
    using Sweep = CMDVeskGyrSweepData;
    using EMDValue = JXCommonValues::EMDValue;

    // Planes 1 and 2 and the virtual plane are kept; the framework copies and
    // takes the two detector planes only.
    static constexpr int AXIS_COUNT = 2;

    static const CMDVeskSlotLayout& Layout();
    static double Sweep::*SweepMember(EMDValue id, int axis, double*);
    static int Sweep::*SweepMember(EMDValue id, int axis, int*);
    static CMDStatusSet Sweep::*SweepMember(EMDValue id, int axis, CMDStatusSet*);
};

extern template class CMDVeskMeasurementStore<CMDVeskGyrMeasurementTraits>;

// The values of one VeskGyr measurement, kept as the shared Vesk store keeps them.
class CMDVeskGyrMeasurementData : public CMDVeskMeasurementStore<CMDVeskGyrMeasurementTraits> {
public:
    CMDVeskGyrMeasurementData();
    explicit CMDVeskGyrMeasurementData(int measurementId);
    ~CMDVeskGyrMeasurementData() override;
};
