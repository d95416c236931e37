#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

// One reading of a two-plane detector as the device layer hands it to the
// screens. Doubles hold -999.666 when not measured; arithmetic does not
// treat that value specially, so callers keep undefined points out of sums.
class CMDSensorPointData {
public:
    // 2 selects no plane: getters give -999.666, setters do nothing.
    enum EPlaneNumber : int { PLANE_NUMBER_0 = 0, PLANE_NUMBER_1 = 1, PLANE_NUMBER_NONE = 2 };

    CMDSensorPointData();
    CMDSensorPointData(const CMDSensorPointData& other);
    virtual ~CMDSensorPointData();

    CMDSensorPointData& operator=(const CMDSensorPointData& other);

    void Init();
    // Every double -999.666, status sets of 0 bits, laser positions off.
    void Clear();

    double GetX(EPlaneNumber plane) const;
    double GetY(EPlaneNumber plane) const;
    double GetAngle(EPlaneNumber plane) const;
    double GetTemperature(EPlaneNumber plane) const;
    void SetX(double value, EPlaneNumber plane);
    void SetY(double value, EPlaneNumber plane);
    void SetAngle(double value, EPlaneNumber plane);
    void SetTemperature(double value, EPlaneNumber plane);

    // New points without status: status sets of 0 bits, laser positions off.
    CMDSensorPointData operator+(const CMDSensorPointData& other) const;
    CMDSensorPointData operator-(const CMDSensorPointData& other) const;
    CMDSensorPointData operator*(double factor) const;
    CMDSensorPointData operator/(double divisor) const;
    // These touch only the doubles.
    CMDSensorPointData& operator+=(const CMDSensorPointData& other);
    CMDSensorPointData& operator-=(const CMDSensorPointData& other);
    void CopyValuesFrom(const CMDSensorPointData& other);
    void ZeroValues();

    CMDStatusSet m_aDeviceStatus[2];
    CMDStatusSet m_aLaserStatus[2];
    CMDCommon::ELaserPosition m_aeLaserPosition[2];

private:
    static bool IsPlane(EPlaneNumber plane) { return plane == PLANE_NUMBER_0 || plane == PLANE_NUMBER_1; }
    // Applies an operation to each of the eight doubles of this and other.
    template <typename Operation> void CombineValues(const CMDSensorPointData& other, Operation operation);

    double m_adX[2];
    double m_adY[2];
    double m_adAngle[2];
    double m_adTemperature[2];
};
