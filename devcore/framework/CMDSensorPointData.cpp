/*
 * Holds one reading of a two-plane detector: X, Y, angle and temperature as doubles, plus status
 * sets and a laser position for each plane. The getters and setters check the plane index before
 * indexing the two-element arrays. All arithmetic goes through CombineValues, which applies a
 * two-argument lambda to each of the eight doubles of this point and another one. Copying values,
 * zeroing, adding, subtracting, scaling and dividing are lambdas over it. The binary operators
 * start from a cleared point and copy in only the doubles, so their results carry no status.
 */
#include "devcore/framework/CMDSensorPointData.h"

#include "common/CJXUnit.h"

CMDSensorPointData::CMDSensorPointData()
{
    Init();
}

// Forwards to operator=, which overwrites every member, so nothing needs initialising first.
CMDSensorPointData::CMDSensorPointData(const CMDSensorPointData& other)
{
    *this = other;
}

CMDSensorPointData::~CMDSensorPointData() = default;

CMDSensorPointData& CMDSensorPointData::operator=(const CMDSensorPointData& other)
{
    // Copies the status sets and laser positions as well as the doubles, unlike CopyValuesFrom.
    for (int plane = 0; plane < 2; ++plane) {
        m_adX[plane] = other.m_adX[plane];
        m_adY[plane] = other.m_adY[plane];
        m_adAngle[plane] = other.m_adAngle[plane];
        m_adTemperature[plane] = other.m_adTemperature[plane];
        m_aDeviceStatus[plane] = other.m_aDeviceStatus[plane];
        m_aLaserStatus[plane] = other.m_aLaserStatus[plane];
        m_aeLaserPosition[plane] = other.m_aeLaserPosition[plane];
    }
    return *this;
}

void CMDSensorPointData::Init()
{
    // Init does exactly what Clear does.
    Clear();
}

void CMDSensorPointData::Clear()
{
    for (int plane = 0; plane < 2; ++plane) {
        m_adX[plane] = CJXUnit::UNDEFINED_VALUE;
        m_adY[plane] = CJXUnit::UNDEFINED_VALUE;
        m_adAngle[plane] = CJXUnit::UNDEFINED_VALUE;
        m_adTemperature[plane] = CJXUnit::UNDEFINED_VALUE;
        m_aDeviceStatus[plane] = CMDStatusSet(0);
        m_aLaserStatus[plane] = CMDStatusSet(0);
        m_aeLaserPosition[plane] = CMDCommon::LASER_POSITION_OFF;
    }
}

double CMDSensorPointData::GetX(EPlaneNumber plane) const
{
    // Without the check, PLANE_NUMBER_NONE (2) would index one past the end of the arrays.
    return IsPlane(plane) ? m_adX[plane] : CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorPointData::GetY(EPlaneNumber plane) const
{
    return IsPlane(plane) ? m_adY[plane] : CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorPointData::GetAngle(EPlaneNumber plane) const
{
    return IsPlane(plane) ? m_adAngle[plane] : CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorPointData::GetTemperature(EPlaneNumber plane) const
{
    return IsPlane(plane) ? m_adTemperature[plane] : CJXUnit::UNDEFINED_VALUE;
}

void CMDSensorPointData::SetX(double value, EPlaneNumber plane)
{
    if (IsPlane(plane))
        m_adX[plane] = value;
}

void CMDSensorPointData::SetY(double value, EPlaneNumber plane)
{
    if (IsPlane(plane))
        m_adY[plane] = value;
}

void CMDSensorPointData::SetAngle(double value, EPlaneNumber plane)
{
    if (IsPlane(plane))
        m_adAngle[plane] = value;
}

void CMDSensorPointData::SetTemperature(double value, EPlaneNumber plane)
{
    if (IsPlane(plane))
        m_adTemperature[plane] = value;
}

template <typename Operation>
void CMDSensorPointData::CombineValues(const CMDSensorPointData& other, Operation operation)
{
    for (int plane = 0; plane < 2; ++plane) {
        m_adX[plane] = operation(m_adX[plane], other.m_adX[plane]);
        m_adY[plane] = operation(m_adY[plane], other.m_adY[plane]);
        m_adAngle[plane] = operation(m_adAngle[plane], other.m_adAngle[plane]);
        m_adTemperature[plane] = operation(m_adTemperature[plane], other.m_adTemperature[plane]);
    }
}

CMDSensorPointData CMDSensorPointData::operator+(const CMDSensorPointData& other) const
{
    // result is default-constructed and so cleared; only its doubles are overwritten.
    CMDSensorPointData result;
    result.CopyValuesFrom(*this);
    result += other;
    return result;
}

CMDSensorPointData CMDSensorPointData::operator-(const CMDSensorPointData& other) const
{
    CMDSensorPointData result;
    result.CopyValuesFrom(*this);
    result -= other;
    return result;
}

CMDSensorPointData CMDSensorPointData::operator*(double factor) const
{
    CMDSensorPointData result;
    result.CopyValuesFrom(*this);
    // result is passed as its own other, and the lambda ignores the second argument. Example: X of
    // 2.0 with factor 3 gives 6.0, but an undefined -999.666 becomes -2998.998.
    result.CombineValues(result, [factor](double value, double) { return value * factor; });
    return result;
}

CMDSensorPointData CMDSensorPointData::operator/(double divisor) const
{
    CMDSensorPointData result;
    result.CopyValuesFrom(*this);
    // A divisor of 0 is not checked; with IEEE doubles it yields infinities or NaN.
    result.CombineValues(result, [divisor](double value, double) { return value / divisor; });
    return result;
}

CMDSensorPointData& CMDSensorPointData::operator+=(const CMDSensorPointData& other)
{
    // Example: X of 1.5 plus X of 2.0 gives 3.5; both planes are done in the same pass.
    CombineValues(other, [](double value, double addend) { return value + addend; });
    return *this;
}

CMDSensorPointData& CMDSensorPointData::operator-=(const CMDSensorPointData& other)
{
    CombineValues(other, [](double value, double subtrahend) { return value - subtrahend; });
    return *this;
}

void CMDSensorPointData::CopyValuesFrom(const CMDSensorPointData& other)
{
    // The first argument is ignored, so every double is replaced by other's.
    CombineValues(other, [](double, double value) { return value; });
}

void CMDSensorPointData::ZeroValues()
{
    // *this is passed only to fill the parameter; both arguments are ignored.
    CombineValues(*this, [](double, double) { return 0.0; });
}
