/*
 * Adapts the sweep-result telegram to VeskGyr sensors. The constructor switches the telegram to
 * VeskGyr form, so requests and accepted answers carry the VeskGyr class ID. GetSupportedValuesSet
 * names the current and per-point sweep values these sensors give. Angle V, laser angle, Z
 * acceleration and distrust laser angle come back as NaN or 0xFFFF, for the current reading and
 * for every point, without reading parsed data. DebugResultData logs the actual block and then
 * each received part, guarding each index by both the part count and the size of the vector it
 * reads.
 */
#include "devproto/CMDVeskGyrTelegramSweepResult.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDCommon.h"

#include <QtGlobal>

// Runs after the base constructors, so SetVeskGyrForm's class ID, name and escaping replace the
// VESK defaults.
CMDVeskGyrTelegramSweepResult::CMDVeskGyrTelegramSweepResult(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramSweepResult(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramSweepResult"));
}

CMDVeskGyrTelegramSweepResult::~CMDVeskGyrTelegramSweepResult() = default;

// Static and shared; it has no laser angle, angle V or averaged kinds, unlike the Result0 set,
// which has laser angle and averaged ones.
CJXValueSet CMDVeskGyrTelegramSweepResult::GetSupportedValuesSet()
{
    using V = JXCommonValues::EMDValue;
    // Built once, on the first call; C++ makes this static initialisation thread-safe.
    static const CJXValueSet values = [] {
        CJXValueSet set;
        // The SWEEP_ group is wider than the current one: it adds accelerations, laser power,
        // variances, distrust angle, angle status, duration and timestamp.
        for (V value : { JXCommonValues::MD_VALUE_POINT_X, JXCommonValues::MD_VALUE_POINT_Y,
                 JXCommonValues::MD_VALUE_ANGLE, JXCommonValues::MD_VALUE_TEMPERATURE,
                 JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, JXCommonValues::MD_VALUE_LASER_STATUS,
                 JXCommonValues::MD_VALUE_DEVICE_STATUS, JXCommonValues::MD_VALUE_SWEEP_POINT_X,
                 JXCommonValues::MD_VALUE_SWEEP_POINT_Y, JXCommonValues::MD_VALUE_SWEEP_ANGLE,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS, JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS,
                 JXCommonValues::MD_VALUE_SWEEP_TEMPERATURE, JXCommonValues::MD_VALUE_SWEEP_MEAS_DURATION,
                 JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_X, JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_POWER, JXCommonValues::MD_VALUE_SWEEP_TIMESTAMP,
                 JXCommonValues::MD_VALUE_SWEEP_VARIANCE_X, JXCommonValues::MD_VALUE_SWEEP_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_SWEEP_DISTRUST_ANGLE, JXCommonValues::MD_VALUE_SWEEP_ANGLE_STATUS })
            set << value;
        return set;
    }();
    // Returned by value, one set per caller.
    return values;
}

// NaN whatever the answer held; test it with CMDCommon::IsNan, as NaN compares unequal to
// everything.
double CMDVeskGyrTelegramSweepResult::GetActualAngleV() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramSweepResult::GetActualAngleLaser() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramSweepResult::GetActualZDirAcceleration() const
{
    return CMDCommon::GetNan();
}

// 0xFFFF, the largest unsigned short, in place of a parsed distrust value.
unsigned short CMDVeskGyrTelegramSweepResult::GetActualDistrustLaserAngle() const
{
    return 0xFFFF;
}

// The index is ignored, so every point gives NaN, even one past the received parts.
double CMDVeskGyrTelegramSweepResult::GetSweepAngleV(int) const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramSweepResult::GetSweepAngleLaser(int) const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramSweepResult::GetSweepZDirAcceleration(int) const
{
    return CMDCommon::GetNan();
}

// 0xFFFF for each point, as for the current reading.
unsigned short CMDVeskGyrTelegramSweepResult::GetSweepDistrustLaserAngle(int) const
{
    return 0xFFFF;
}

void CMDVeskGyrTelegramSweepResult::DebugResultData() const
{
    // Bits 0x01 to 0x08 mean the same blocks as in Result0; no distance or LED blocks are logged
    // here.
    const unsigned int mask = m_uiResultRequestMask;
    qDebug("%s Answer:", qPrintable(m_strClassName));
    DebugAnswerHeaderData();
    qDebug("Result mask: %X", mask);
    // Passed unmasked, unlike Result0, which keeps only 16 bits.
    DebugSystemStatus(m_usSystemStatus);
    qDebug("More data available %s", m_bMoreData ? "true" : "false");
    qDebug("Sweep parts number %d", int(m_usPartsNumber));
    qDebug("Actual result header");
    DebugResultStatus(int(m_ActualHeader.ResultStatus));
    qDebug("TimeStamp: %d", int(m_ActualHeader.TimeStamp));
    const sCoordinate& c = m_ActualCoordinate;
    if (mask & 0x01)
        qDebug("Actual Coordinate - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, Temp: %d, LasPow1: %d, "
               "LasPow2: %d, AmbPow1: %d, AmbPow2: %d",
            c.X1, c.Y1, c.X2, c.Y2, int(c.InclinationAngleW), int(c.Temperature), int(c.LaserPower1),
            int(c.LaserPower2), int(c.AmbientPower1), int(c.AmbientPower2));
    // Vibration here includes Z.
    if (mask & 0x02)
        qDebug("Actual vibration - XVib: %d, YVib: %d, ZVib: %d", int(m_ActualAcceleration.X),
            int(m_ActualAcceleration.Y), int(m_ActualAcceleration.Z));
    if (mask & 0x04)
        qDebug("Actual Laser data - AccelX: %d, AccelY: %d", int(m_ActualLaserData.AccelerationX),
            int(m_ActualLaserData.AccelerationY));
    const sAdaptData& a = m_ActualAdaptData;
    // Raw encoded variances cast to unsigned short, so a stored -2 logs as 65534.
    if (mask & 0x08)
        qDebug("Actual Adapt data - AvgTimeResult %d, DistrustAngW %d, VarianceX1 %d, VarianceY1 %d, "
               "VarianceX2 %d, VarianceY2 %d",
            int(a.MeasurementDuration), int(a.DistrustAngleW), int(static_cast<unsigned short>(a.VarianceX1)),
            int(static_cast<unsigned short>(a.VarianceY1)), int(static_cast<unsigned short>(a.VarianceX2)),
            int(static_cast<unsigned short>(a.VarianceY2)));
    // Bounded by the part count and by the headers received, e.g. 5 parts with 3 headers logs
    // parts 0 to 2.
    for (int i = 0; i < m_usPartsNumber && i < m_SweepHeaders.size(); ++i) {
        qDebug("Sweep result header[%d]", i);
        DebugResultStatus(int(m_SweepHeaders[i].ResultStatus));
        qDebug("TimeStamp: %d", int(m_SweepHeaders[i].TimeStamp));
        // Each block also checks its own vector, so a part missing its coordinates still prints
        // its header.
        if ((mask & 0x01) && i < m_SweepCoordinates.size()) {
            const sCoordinate& p = m_SweepCoordinates[i];
            qDebug(
                "Sweep Coordinate[%d] - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, Temp: %d, LasPow1: %d, "
                "LasPow2: %d, AmbPow1: %d, AmbPow2: %d",
                i, p.X1, p.Y1, p.X2, p.Y2, int(p.InclinationAngleW), int(p.Temperature), int(p.LaserPower1),
                int(p.LaserPower2), int(p.AmbientPower1), int(p.AmbientPower2));
        }
        if ((mask & 0x02) && i < m_SweepAccelerations.size())
            qDebug("Sweep vibration[%d] - XVib: %d, YVib: %d, ZVib: %d", i, int(m_SweepAccelerations[i].X),
                int(m_SweepAccelerations[i].Y), int(m_SweepAccelerations[i].Z));
        if ((mask & 0x04) && i < m_SweepLaserData.size())
            qDebug("Sweep Laser data[%d] - AccelX: %d, AccelY: %d", i, int(m_SweepLaserData[i].AccelerationX),
                int(m_SweepLaserData[i].AccelerationY));
        if ((mask & 0x08) && i < m_SweepAdaptData.size()) {
            const sAdaptData& p = m_SweepAdaptData[i];
            qDebug("Sweep Adapt data[%d] - AvgTimeResult %d, DistrustAngW %d, VarianceX1 %d, VarianceY1 %d, "
                   "VarianceX2 %d, VarianceY2 %d",
                i, int(p.MeasurementDuration), int(p.DistrustAngleW),
                int(static_cast<unsigned short>(p.VarianceX1)),
                int(static_cast<unsigned short>(p.VarianceY1)),
                int(static_cast<unsigned short>(p.VarianceX2)),
                int(static_cast<unsigned short>(p.VarianceY2)));
        }
    }
}
