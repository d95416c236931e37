/*
 * Adapts the latest-measurement telegram to VeskGyr sensors. The constructor runs SetVeskGyrForm
 * after the base constructors, so requests carry the VeskGyr class ID and zero-run escaping, and
 * answers of another class fail header parsing. GetSupportedValuesSet names the value kinds these
 * sensors report, both current and averaged, and builds them once for all callers. Getters for
 * quantities the sensors lack return NaN or 0 without reading parsed fields. DebugResultData logs
 * the actual and averaged blocks that the inherited request mask selects.
 */
#include "devproto/CMDVeskGyrTelegramResult0.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDCommon.h"

#include <QtGlobal>

// Runs after the base constructors, so SetVeskGyrForm's class ID, name and escaping replace the
// VESK defaults they set.
CMDVeskGyrTelegramResult0::CMDVeskGyrTelegramResult0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramResult0(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramResult0"));
}

CMDVeskGyrTelegramResult0::~CMDVeskGyrTelegramResult0() = default;

// Static, so it needs no telegram object; it lists nothing for the quantities whose getters below
// return NaN or 0.
CJXValueSet CMDVeskGyrTelegramResult0::GetSupportedValuesSet()
{
    using V = JXCommonValues::EMDValue;
    // The lambda runs on the first call only; C++ makes this initialisation of a function-local
    // static thread-safe.
    static const CJXValueSet values = [] {
        CJXValueSet set;
        // Current kinds come first, then the AVERAGED_ ones; the averaged group adds measurement
        // duration and timestamp but has no device status.
        for (V value : { JXCommonValues::MD_VALUE_POINT_X, JXCommonValues::MD_VALUE_POINT_Y,
                 JXCommonValues::MD_VALUE_ANGLE, JXCommonValues::MD_VALUE_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_TEMPERATURE, JXCommonValues::MD_VALUE_LASER_TEMPEREATURE,
                 JXCommonValues::MD_VALUE_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_LASER_POSITION_STATUS_PLANE, JXCommonValues::MD_VALUE_LASER_TYPE,
                 JXCommonValues::MD_VALUE_LASER_STATUS, JXCommonValues::MD_VALUE_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_LASER_BATTERY_LEVEL, JXCommonValues::MD_VALUE_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_ACCELERATION_Y, JXCommonValues::MD_VALUE_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_LASER_ACCELERATION_Y, JXCommonValues::MD_VALUE_LASER_POWER,
                 JXCommonValues::MD_VALUE_VARIANCE_X, JXCommonValues::MD_VALUE_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_DISTRUST_ANGLE, JXCommonValues::MD_VALUE_DISTRUST_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_DEVICE_STATUS, JXCommonValues::MD_VALUE_ANGLE_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_POINT_X, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_ANGLE, JXCommonValues::MD_VALUE_AVERAGED_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_TYPE, JXCommonValues::MD_VALUE_AVERAGED_LASER_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_TEMPERATURE,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_TEMPEREATURE,
                 JXCommonValues::MD_VALUE_AVERAGED_MEAS_DURATION,
                 JXCommonValues::MD_VALUE_AVERAGED_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_AVERAGED_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POWER, JXCommonValues::MD_VALUE_AVERAGED_TIMESTAMP,
                 JXCommonValues::MD_VALUE_AVERAGED_VARIANCE_X, JXCommonValues::MD_VALUE_AVERAGED_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_DISTRUST_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_ANGLE_STATUS })
            set << value;
        return set;
    }();
    // Returned by value, so each caller gets its own set.
    return values;
}

// NaN whatever the answer held; test it with CMDCommon::IsNan, since NaN never compares equal,
// even to itself.
double CMDVeskGyrTelegramResult0::GetAngleV() const
{
    return CMDCommon::GetNan();
}

// Z-direction acceleration is NaN too, in current and averaged form alike.
double CMDVeskGyrTelegramResult0::GetZDirAcceleration() const
{
    return CMDCommon::GetNan();
}

// Both vibration figures, RMS velocity and zero peak, are NaN in current and averaged form.
double CMDVeskGyrTelegramResult0::GetVibRMSVelocity() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramResult0::GetVibZeroPeak() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramResult0::GetAvgAngleV() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramResult0::GetAvgZDirAcceleration() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramResult0::GetAvgVibRMSVelocity() const
{
    return CMDCommon::GetNan();
}

double CMDVeskGyrTelegramResult0::GetAvgVibZeroPeak() const
{
    return CMDCommon::GetNan();
}

// 0 rather than NaN, as the type is unsigned char; DebugResultData still prints the raw LED byte
// under mask bit 0x40.
unsigned char CMDVeskGyrTelegramResult0::GetLedPositionStatus() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramResult0::GetAvgLedPositionStatus() const
{
    return 0;
}

void CMDVeskGyrTelegramResult0::DebugResultData() const
{
    // Mask bits pick the blocks: 0x01 coordinates, 0x02 vibration, 0x04 laser, 0x08 adapt, 0x20
    // distance, 0x40 LED; e.g. 0x05 prints coordinates and laser data only.
    const unsigned int mask = m_uiResultRequestMask;
    qDebug("%s Answer:", qPrintable(m_strClassName));
    DebugAnswerHeaderData();
    qDebug("Result mask: %X", mask);
    // Only the low 16 bits are passed, e.g. 0x12345678 logs as 5678.
    DebugSystemStatus(int(m_uiSystemStatus & 0xFFFF));
    // References bind each reading's members, so one loop body prints Actual then Average without
    // copying them.
    const struct {
        const char* name;
        const sResultHeader& header;
        const sCoordinate& coordinate;
        const sAcceleration& acceleration;
        const sLaserData& laser;
        const sAdaptData& adapt;
        const sDistanceData& distance;
        const sLedData& led;
        // Used as qDebug's format, so its eleven %d must match the eleven values supplied below.
        const char* coordinateFormat;
    } readings[2] = {
        { "Actual", m_ActualHeader, m_ActualCoordinate, m_ActualAcceleration, m_ActualLaserData,
            m_ActualAdaptData, m_ActualDistanceData, m_ActualLedData,
            "Actual Coordinate - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, LaserAngW: %d Temp: %d, "
            "LasPow1: %d, LasPow2: %d, AmbPow1: %d, AmbPow2: %d" },
        { "Average", m_AvgHeader, m_AvgCoordinate, m_AvgAcceleration, m_AvgLaserData, m_AvgAdaptData,
            m_AvgDistanceData, m_AvgLedData,
            "Average Coordinate - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, LaserAngW: %d, Temp: %d, "
            "LasPow1: %d, LasPow2: %d, AmbPow1: %d, AmbPow2: %d" },
    };
    for (const auto& r : readings) {
        qDebug("%s result header", r.name);
        // Widened to int and split into bit fields by DebugResultStatus.
        DebugResultStatus(int(r.header.ResultStatus));
        qDebug("TimeStamp: %d", int(r.header.TimeStamp));
        const sCoordinate& c = r.coordinate;
        if (mask & 0x01)
            qDebug(r.coordinateFormat, c.X1, c.Y1, c.X2, c.Y2, int(c.InclinationAngleW), int(c.LaserAngleW),
                int(c.Temperature), int(c.LaserPower1), int(c.LaserPower2), int(c.AmbientPower1),
                int(c.AmbientPower2));
        // Vibration logs X and Y only.
        if (mask & 0x02)
            qDebug("%s vibration - XVib: %d, YVib: %d", r.name, int(r.acceleration.X), int(r.acceleration.Y));
        if (mask & 0x04)
            qDebug("%s Laser data - AngW: %d, AccelX: %d, AccelY: %d", r.name, int(r.laser.InclinationAngleW),
                int(r.laser.AccelerationX), int(r.laser.AccelerationY));
        const sAdaptData& a = r.adapt;
        // These are the raw encoded variances, not DecodeVariance output, cast to unsigned short
        // so a stored -1 logs as 65535.
        if (mask & 0x08)
            qDebug("%s Adapt data - AvgTimeResult %d, DistrustAngW %d, DistrustAngLaser %d, VarianceX1 %d, "
                   "VarianceY1 %d, VarianceX2 %d, VarianceY2 %d",
                r.name, int(a.MeasurementDuration), int(a.DistrustAngleW), int(a.DistrustLaserAngle),
                int(static_cast<unsigned short>(a.VarianceX1)),
                int(static_cast<unsigned short>(a.VarianceY1)),
                int(static_cast<unsigned short>(a.VarianceX2)),
                int(static_cast<unsigned short>(a.VarianceY2)));
        if (mask & 0x20)
            qDebug("%s Distance data - DistLaserSensor %d, AngularPosition %d, RotatingLaserSpeed %d", r.name,
                int(r.distance.LaserSensorDistance), int(r.distance.AngularPosition),
                int(r.distance.RotatingLaserSpeed));
        // DebugPositionLedStatus splits the LED byte into its flag bits.
        if (mask & 0x40) {
            qDebug("%s LED data", r.name);
            DebugPositionLedStatus(r.led.PositionStatus);
        }
    }
}
