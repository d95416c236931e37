#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/vesk/CMDVeskMeasurementStore.h"
#include "devcore/vesk/CMDVeskSlotLayout.h"
#include "devproto/CMDStatusSet.h"

// One point of a Vesk sweep; the list index is the point number.
struct CMDVeskSweepData {
    CMDVeskSweepData();
    CMDVeskSweepData(const CMDVeskSweepData& other);
    CMDVeskSweepData& operator=(const CMDVeskSweepData& other);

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

// What the shared store needs of the Vesk family.
struct CMDVeskMeasurementTraits {
    using Sweep = CMDVeskSweepData;
    using EMDValue = JXCommonValues::EMDValue;

    static constexpr int AXIS_COUNT = 3;

    static const CMDVeskSlotLayout& Layout();
    static double Sweep::*SweepMember(EMDValue id, int axis, double*);
    static int Sweep::*SweepMember(EMDValue id, int axis, int*);
    static CMDStatusSet Sweep::*SweepMember(EMDValue id, int axis, CMDStatusSet*);
};

extern template class CMDVeskMeasurementStore<CMDVeskMeasurementTraits>;

// The values of one Vesk measurement, kept as the shared Vesk store keeps them.
class CMDVeskMeasurementData : public CMDVeskMeasurementStore<CMDVeskMeasurementTraits> {
public:
    CMDVeskMeasurementData();
    explicit CMDVeskMeasurementData(int measurementId);
    ~CMDVeskMeasurementData() override;
};
