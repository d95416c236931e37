/*
 * Decodes a Vesk result answer into an actual reading and an average reading, and exposes their
 * fields as scaled values. ParseAnsMDB checks the header and the answer ID, reads the 32-bit
 * result request mask and the system status, and requires the exact length that
 * ExpectedAnswerLength derives from the mask. CopyReading then fills first the actual and then the
 * average header and blocks, through the reference bundles that ActualBlocks and AverageBlocks
 * return. The getters only read these member structs, so they reflect the last answer parsed.
 * DebugResultData prints the same members, skipping blocks whose mask bit is clear.
 */
#include "devproto/CMDVeskTelegramResult0.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDCommon.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Sizes of the blocks of mask bits 0 to 6.
const int VESKRESULT_BLOCK_SIZES[7] = { 28, 8, 16, 20, 16, 16, 16 };
// Each block size above is counted twice in the length, once per reading, so those sizes must
// match what CopyBlock advances for each struct; otherwise the length check and the copy disagree.
const int VESKRESULT_FIXED_LENGTH = 38; // header, mask, status, two result headers, CRC
// Smallest work-buffer length accepted before the mask and status are read; the exact, mask-based
// length test comes afterwards.
const int VESKRESULT_SHORTEST = 36;
// Divisor for coordinates and variances; angles and accelerations use 100, temperatures 10, and
// velocities and the measurement duration 1000.
const int VESKRESULT_COORDINATE_DIVISOR = 1000000;

} // namespace

// Every block starts value-initialised, so getters read zeroed fields before the first parse and
// for blocks no answer has carried.
CMDVeskTelegramResult0::CMDVeskTelegramResult0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiResultRequestMask(0)
    , m_uiSystemStatus(0)
    , m_ActualHeader()
    , m_AvgHeader()
    , m_ActualCoordinate()
    , m_AvgCoordinate()
    , m_ActualAcceleration()
    , m_AvgAcceleration()
    , m_ActualLaserData()
    , m_AvgLaserData()
    , m_ActualAdaptData()
    , m_AvgAdaptData()
    , m_ActualVibrationData()
    , m_AvgVibrationData()
    , m_ActualDistanceData()
    , m_AvgDistanceData()
    , m_ActualLedData()
    , m_AvgLedData()
{
    // m_strClassName heads DebugResultData's first output line.
    m_strClassName = QStringLiteral("CMDVeskTelegramResult0");
}

CMDVeskTelegramResult0::~CMDVeskTelegramResult0() = default;

CJXValueSet CMDVeskTelegramResult0::GetSupportedValuesSet()
{
    using V = JXCommonValues::EMDValue;
    // Built once, on the first call, by the lambda; each call returns a copy of that set, which
    // lists actual and averaged values alike.
    static const CJXValueSet values = [] {
        CJXValueSet set;
        for (V value : { JXCommonValues::MD_VALUE_POINT_X, JXCommonValues::MD_VALUE_POINT_Y,
                 JXCommonValues::MD_VALUE_ANGLE, JXCommonValues::MD_VALUE_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_ANGLE_V, JXCommonValues::MD_VALUE_TEMPERATURE,
                 JXCommonValues::MD_VALUE_LASER_TEMPEREATURE, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_LASER_POSITION_STATUS_PLANE, JXCommonValues::MD_VALUE_LASER_TYPE,
                 JXCommonValues::MD_VALUE_LASER_STATUS, JXCommonValues::MD_VALUE_LED_STATUS,
                 JXCommonValues::MD_VALUE_BATTERY_LEVEL, JXCommonValues::MD_VALUE_LASER_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_ACCELERATION_X, JXCommonValues::MD_VALUE_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_ACCELERATION_Z, JXCommonValues::MD_VALUE_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_LASER_ACCELERATION_Y, JXCommonValues::MD_VALUE_LASER_POWER,
                 JXCommonValues::MD_VALUE_VARIANCE_X, JXCommonValues::MD_VALUE_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_DISTRUST_ANGLE, JXCommonValues::MD_VALUE_DISTRUST_ANGLE_V,
                 JXCommonValues::MD_VALUE_DISTRUST_LASER_ANGLE, JXCommonValues::MD_VALUE_POINT_VELOCITY,
                 JXCommonValues::MD_VALUE_POINT_VELOCITY_ZERO_PEAK,
                 JXCommonValues::MD_VALUE_POINT_MEASUREMENT_STATUS, JXCommonValues::MD_VALUE_DEVICE_STATUS,
                 JXCommonValues::MD_VALUE_ANGLE_STATUS, JXCommonValues::MD_VALUE_AVERAGED_POINT_X,
                 JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, JXCommonValues::MD_VALUE_AVERAGED_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_ANGLE, JXCommonValues::MD_VALUE_AVERAGED_ANGLE_V,
                 JXCommonValues::MD_VALUE_AVERAGED_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_TYPE, JXCommonValues::MD_VALUE_AVERAGED_LASER_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_LED_STATUS, JXCommonValues::MD_VALUE_AVERAGED_TEMPERATURE,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_TEMPEREATURE,
                 JXCommonValues::MD_VALUE_AVERAGED_MEAS_DURATION,
                 JXCommonValues::MD_VALUE_AVERAGED_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_AVERAGED_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_ACCELERATION_Z,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_LASER_POWER, JXCommonValues::MD_VALUE_AVERAGED_TIMESTAMP,
                 JXCommonValues::MD_VALUE_AVERAGED_VARIANCE_X, JXCommonValues::MD_VALUE_AVERAGED_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_AVERAGED_DISTRUST_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_DISTRUST_ANGLE_V,
                 JXCommonValues::MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_AVERAGED_POINT_VELOCITY,
                 JXCommonValues::MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK,
                 JXCommonValues::MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS,
                 JXCommonValues::MD_VALUE_AVERAGED_ANGLE_STATUS })
            set << value;
        return set;
    }();
    return values;
}

// Adds the block size of each set bit among bits 0 to 6 and doubles the sum for the two readings;
// higher bits are ignored. Example: mask 0x05 gives 28 + 16 = 44 and so 38 + 88 = 126 bytes. Mask
// 0 gives 38, and mask 0x7F gives 38 + 240 = 278.
int CMDVeskTelegramResult0::ExpectedAnswerLength(unsigned int mask)
{
    int blocks = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (mask & (1u << bit))
            blocks += VESKRESULT_BLOCK_SIZES[bit];
    return VESKRESULT_FIXED_LENGTH + 2 * blocks;
}

CMDBuffer* CMDVeskTelegramResult0::CreateReqMDB()
{
    // The request carries only its ID; which blocks the parser reads is decided by the mask the
    // answer carries.
    return CreateBasicReq(REQUEST_ID);
}

// Returns references to the actual-reading members in mask-bit order, so CopyReading writes
// straight into them; the bundle must not outlive this object.
CMDVeskTelegramResult0::SReadingBlocks CMDVeskTelegramResult0::ActualBlocks()
{
    return { m_ActualCoordinate, m_ActualAcceleration, m_ActualLaserData, m_ActualAdaptData,
        m_ActualVibrationData, m_ActualDistanceData, m_ActualLedData };
}

// Same bundle, built over the average-reading members.
CMDVeskTelegramResult0::SReadingBlocks CMDVeskTelegramResult0::AverageBlocks()
{
    return { m_AvgCoordinate, m_AvgAcceleration, m_AvgLaserData, m_AvgAdaptData, m_AvgVibrationData,
        m_AvgDistanceData, m_AvgLedData };
}

// Copies the result header first, then each block whose bit is set, in bit order 0 to 6, advancing
// offset past every copied block. Example: mask 0x03 reads the header, the 28-byte coordinate
// block and the 8-byte acceleration block. The returned offset is where the next reading starts.
int CMDVeskTelegramResult0::CopyReading(
    const unsigned char* data, unsigned int mask, sResultHeader& header, const SReadingBlocks& blocks)
{
    int offset = 0;
    CopyBlock(header, data, offset);
    if (mask & 0x01)
        CopyBlock(blocks.coordinate, data, offset);
    if (mask & 0x02)
        CopyBlock(blocks.acceleration, data, offset);
    if (mask & 0x04)
        CopyBlock(blocks.laser, data, offset);
    if (mask & 0x08)
        CopyBlock(blocks.adapt, data, offset);
    if (mask & 0x10)
        CopyBlock(blocks.vibration, data, offset);
    if (mask & 0x20)
        CopyBlock(blocks.distance, data, offset);
    if (mask & 0x40)
        CopyBlock(blocks.led, data, offset);
    return offset;
}

// Returns the negative ParseHeader status on a header failure, and that status for a NACK or a
// good answer. Any other ID, a short buffer, or a length that does not match the mask gives
// ANSWER_INVALID_CHAR.
int CMDVeskTelegramResult0::ParseAnsMDB(const CMDBuffer& answer)
{
    const int status = ParseHeader(answer, ANSWER_MAX_LENGTH, -1);
    if (status < 0)
        return status;
    // An answer with another ID is accepted only as a NACK, whose status reaches the caller
    // unchanged.
    if (m_AnswerHeader.TelegramId != ANSWER_ID)
        return IsAnswerNack() ? status : int(ANSWER_INVALID_CHAR);
    // Length and bytes are read from m_rWorkBuffer after ParseHeader has run, not from answer
    // itself.
    const int length = m_rWorkBuffer.Size();
    const unsigned char* raw = m_rWorkBuffer.GetData();
    if (!raw || length < VESKRESULT_SHORTEST)
        return ANSWER_INVALID_CHAR;
    // Mask and system status are stored before the length test, so after a length mismatch they
    // hold the rejected answer's values while the blocks keep the previous ones.
    m_uiResultRequestMask = ReadU32(raw + HEADER_SIZE);
    m_uiSystemStatus = ReadU32(raw + HEADER_SIZE + 4);
    // Example: mask 0x01 needs exactly 38 + 2 * 28 = 94 bytes; any other length is rejected before
    // any block is copied.
    if (length != ExpectedAnswerLength(m_uiResultRequestMask))
        return ANSWER_INVALID_CHAR;
    // Readings begin after the header and the two 32-bit words; the average reading starts where
    // CopyReading reports the actual one ended.
    int offset = HEADER_SIZE + 8;
    offset += CopyReading(raw + offset, m_uiResultRequestMask, m_ActualHeader, ActualBlocks());
    // Blocks whose bit is clear keep their earlier values in both readings.
    CopyReading(raw + offset, m_uiResultRequestMask, m_AvgHeader, AverageBlocks());
    return status;
}

// Reads only the actual coordinate block, so the value is current only when mask bit 0 was set in
// the last answer.
double CMDVeskTelegramResult0::GetCoordinateX1() const
{
    return GetCoordinateValue(m_ActualCoordinate.X1, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetCoordinateY1() const
{
    return GetCoordinateValue(m_ActualCoordinate.Y1, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetCoordinateX2() const
{
    return GetCoordinateValue(m_ActualCoordinate.X2, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetCoordinateY2() const
{
    return GetCoordinateValue(m_ActualCoordinate.Y2, VESKRESULT_COORDINATE_DIVISOR);
}

// Inclination angles come from the same bit 0 block and pass divisor 100.
double CMDVeskTelegramResult0::GetAngleW() const
{
    return GetCoordinateValue(m_ActualCoordinate.InclinationAngleW, 100);
}

double CMDVeskTelegramResult0::GetAngleV() const
{
    return GetCoordinateValue(m_ActualCoordinate.InclinationAngleV, 100);
}

// Among the coordinate-block fields, only the laser angle passes 0xFFFF as a third argument to
// GetCoordinateValue.
double CMDVeskTelegramResult0::GetAngleLaser() const
{
    return GetCoordinateValue(m_ActualCoordinate.LaserAngleW, 100, 0xFFFF);
}

double CMDVeskTelegramResult0::GetTemperature() const
{
    return GetCoordinateValue(m_ActualCoordinate.Temperature, 10);
}

// Laser power is the raw field times 10 with no divisor: a raw 37 returns 370.
int CMDVeskTelegramResult0::GetLaserPower1() const
{
    return m_ActualCoordinate.LaserPower1 * 10;
}

int CMDVeskTelegramResult0::GetLaserPower2() const
{
    return m_ActualCoordinate.LaserPower2 * 10;
}

// Accelerations come from the mask bit 1 block.
double CMDVeskTelegramResult0::GetXDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.X, 100);
}

double CMDVeskTelegramResult0::GetYDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.Y, 100);
}

double CMDVeskTelegramResult0::GetZDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.Z, 100);
}

// Laser-side accelerations and temperature come from the bit 2 block and pass 0x7FFF as an extra
// argument, whereas the sensor's own acceleration getters pass none.
double CMDVeskTelegramResult0::GetXDirLaserAcc() const
{
    return GetCoordinateValue(m_ActualLaserData.AccelerationX, 100, 0x7FFF);
}

double CMDVeskTelegramResult0::GetYDirLaserAcc() const
{
    return GetCoordinateValue(m_ActualLaserData.AccelerationY, 100, 0x7FFF);
}

double CMDVeskTelegramResult0::GetLaserTemperature() const
{
    return GetCoordinateValue(m_ActualLaserData.Temperature, 10, 0x7FFF);
}

// Distrust values are returned raw and unscaled, from the bit 3 block.
unsigned short CMDVeskTelegramResult0::GetDistrustAngle() const
{
    return m_ActualAdaptData.DistrustAngleW;
}

unsigned short CMDVeskTelegramResult0::GetDistrustAngleV() const
{
    return m_ActualAdaptData.DistrustAngleV;
}

unsigned short CMDVeskTelegramResult0::GetDistrustLaserAngle() const
{
    return m_ActualAdaptData.DistrustLaserAngle;
}

// Variances are first passed through DecodeVariance, and its result then gets the coordinate
// divisor; the raw field never reaches GetCoordinateValue directly.
double CMDVeskTelegramResult0::GetVarianceX1() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceX1), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetVarianceY1() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceY1), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetVarianceX2() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceX2), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetVarianceY2() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceY2), VESKRESULT_COORDINATE_DIVISOR);
}

// Vibration velocities come from the bit 4 block and use divisor 1000.
double CMDVeskTelegramResult0::GetVibRMSVelocity() const
{
    return GetCoordinateValue(m_ActualVibrationData.RmsVelocity, 1000);
}

double CMDVeskTelegramResult0::GetVibZeroPeak() const
{
    return GetCoordinateValue(m_ActualVibrationData.ZeroPeakVelocity, 1000);
}

// GetVibrationStatus expands the status code into a status set rather than returning it as a
// number.
CMDStatusSet CMDVeskTelegramResult0::GetVibStatus() const
{
    return GetVibrationStatus(m_ActualVibrationData.StatusCode);
}

// The LED position byte is returned raw from the bit 6 block; CMDVeskTelegramLedStatus can expand
// such a byte into bits.
unsigned char CMDVeskTelegramResult0::GetLedPositionStatus() const
{
    return m_ActualLedData.PositionStatus;
}

// The average-reading getters mirror the actual ones field for field, with the same divisors and
// extra arguments, but read the Avg members filled by the second CopyReading call.
double CMDVeskTelegramResult0::GetAvgCoordinateX1() const
{
    return GetCoordinateValue(m_AvgCoordinate.X1, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgCoordinateY1() const
{
    return GetCoordinateValue(m_AvgCoordinate.Y1, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgCoordinateX2() const
{
    return GetCoordinateValue(m_AvgCoordinate.X2, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgCoordinateY2() const
{
    return GetCoordinateValue(m_AvgCoordinate.Y2, VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgAngleW() const
{
    return GetCoordinateValue(m_AvgCoordinate.InclinationAngleW, 100);
}

double CMDVeskTelegramResult0::GetAvgAngleV() const
{
    return GetCoordinateValue(m_AvgCoordinate.InclinationAngleV, 100);
}

double CMDVeskTelegramResult0::GetAvgAngleLaser() const
{
    return GetCoordinateValue(m_AvgCoordinate.LaserAngleW, 100, 0xFFFF);
}

double CMDVeskTelegramResult0::GetAvgTemperature() const
{
    return GetCoordinateValue(m_AvgCoordinate.Temperature, 10);
}

// Same times-10 rule as the actual laser power.
int CMDVeskTelegramResult0::GetAvgLaserPower1() const
{
    return m_AvgCoordinate.LaserPower1 * 10;
}

int CMDVeskTelegramResult0::GetAvgLaserPower2() const
{
    return m_AvgCoordinate.LaserPower2 * 10;
}

double CMDVeskTelegramResult0::GetAvgXDirAcceleration() const
{
    return GetCoordinateValue(m_AvgAcceleration.X, 100);
}

double CMDVeskTelegramResult0::GetAvgYDirAcceleration() const
{
    return GetCoordinateValue(m_AvgAcceleration.Y, 100);
}

double CMDVeskTelegramResult0::GetAvgZDirAcceleration() const
{
    return GetCoordinateValue(m_AvgAcceleration.Z, 100);
}

double CMDVeskTelegramResult0::GetAvgXDirLaserAcc() const
{
    return GetCoordinateValue(m_AvgLaserData.AccelerationX, 100, 0x7FFF);
}

double CMDVeskTelegramResult0::GetAvgYDirLaserAcc() const
{
    return GetCoordinateValue(m_AvgLaserData.AccelerationY, 100, 0x7FFF);
}

double CMDVeskTelegramResult0::GetAvgLaserTemperature() const
{
    return GetCoordinateValue(m_AvgLaserData.Temperature, 10, 0x7FFF);
}

// Only the average reading has a measurement-duration getter; the raw field is converted to int
// and gets divisor 1000.
double CMDVeskTelegramResult0::GetAvgMeasDuration() const
{
    return GetCoordinateValue(static_cast<int>(m_AvgAdaptData.MeasurementDuration), 1000);
}

unsigned short CMDVeskTelegramResult0::GetAvgDistrustAngle() const
{
    return m_AvgAdaptData.DistrustAngleW;
}

unsigned short CMDVeskTelegramResult0::GetAvgDistrustAngleV() const
{
    return m_AvgAdaptData.DistrustAngleV;
}

unsigned short CMDVeskTelegramResult0::GetAvgDistrustLaserAngle() const
{
    return m_AvgAdaptData.DistrustLaserAngle;
}

double CMDVeskTelegramResult0::GetAvgVarianceX1() const
{
    return GetCoordinateValue(DecodeVariance(m_AvgAdaptData.VarianceX1), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgVarianceY1() const
{
    return GetCoordinateValue(DecodeVariance(m_AvgAdaptData.VarianceY1), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgVarianceX2() const
{
    return GetCoordinateValue(DecodeVariance(m_AvgAdaptData.VarianceX2), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgVarianceY2() const
{
    return GetCoordinateValue(DecodeVariance(m_AvgAdaptData.VarianceY2), VESKRESULT_COORDINATE_DIVISOR);
}

double CMDVeskTelegramResult0::GetAvgVibRMSVelocity() const
{
    return GetCoordinateValue(m_AvgVibrationData.RmsVelocity, 1000);
}

double CMDVeskTelegramResult0::GetAvgVibZeroPeak() const
{
    return GetCoordinateValue(m_AvgVibrationData.ZeroPeakVelocity, 1000);
}

CMDStatusSet CMDVeskTelegramResult0::GetAvgVibStatus() const
{
    return GetVibrationStatus(m_AvgVibrationData.StatusCode);
}

unsigned char CMDVeskTelegramResult0::GetAvgLedPositionStatus() const
{
    return m_AvgLedData.PositionStatus;
}

// Prints one reading. The reading label heads every line except the vibration-data line, which
// takes its own label so the average reading can be named differently there.
void CMDVeskTelegramResult0::DebugReading(const char* reading, const char* vibration,
    const sResultHeader& header, const sCoordinate& coordinate, const sAcceleration& acceleration,
    const sLaserData& laser, const sAdaptData& adapt, const sVibrationData& vibrationData,
    const sDistanceData& distance, const sLedData& led) const
{
    // Blocks are printed only for set mask bits, matching what ParseAnsMDB copied from the last
    // answer.
    const unsigned int mask = m_uiResultRequestMask;
    qDebug("%s result header", reading);
    DebugResultStatus(int(header.ResultStatus));
    qDebug("TimeStamp: %d", int(header.TimeStamp));
    if (mask & 0x01)
        qDebug("%s Coordinate - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, InclAngV: %d, LaserAngW: %d, "
               "Temp: %d, LasPow1: %d, LasPow2: %d, AmbPow1: %d, AmbPow2: %d",
            reading, coordinate.X1, coordinate.Y1, coordinate.X2, coordinate.Y2,
            int(coordinate.InclinationAngleW), int(coordinate.InclinationAngleV), int(coordinate.LaserAngleW),
            int(coordinate.Temperature), int(coordinate.LaserPower1), int(coordinate.LaserPower2),
            int(coordinate.AmbientPower1), int(coordinate.AmbientPower2));
    if (mask & 0x02)
        qDebug("%s vibration - XVib: %d, YVib: %d, ZVib: %d", reading, int(acceleration.X),
            int(acceleration.Y), int(acceleration.Z));
    if (mask & 0x04)
        qDebug("%s Laser data - AngW: %d, AccelX: %d, AccelY: %d", reading, int(laser.InclinationAngleW),
            int(laser.AccelerationX), int(laser.AccelerationY));
    // Variances are printed as their raw 16-bit words before DecodeVariance, so they differ from
    // the getter values.
    if (mask & 0x08)
        qDebug("%s Adapt data - AvgTimeResult %d, DistrustAngW %d, DistrustAngV %d, DistrustAngLaser %d, "
               "VarianceX1 %d, VarianceY1 %d, VarianceX2 %d, VarianceY2 %d",
            reading, int(adapt.MeasurementDuration), int(adapt.DistrustAngleW), int(adapt.DistrustAngleV),
            int(adapt.DistrustLaserAngle), int(static_cast<unsigned short>(adapt.VarianceX1)),
            int(static_cast<unsigned short>(adapt.VarianceY1)),
            int(static_cast<unsigned short>(adapt.VarianceX2)),
            int(static_cast<unsigned short>(adapt.VarianceY2)));
    // Vibration values are printed raw, without the divisor the getters apply.
    if (mask & 0x10)
        qDebug("%s Vibration data - VibRMS %d, VibZeroPeak %d, VibStatus %d", vibration,
            vibrationData.RmsVelocity, vibrationData.ZeroPeakVelocity, int(vibrationData.StatusCode));
    if (mask & 0x20)
        qDebug("%s Distance data - DistLaserSensor %d, AngularPosition %d, RotatingLaserSpeed %d", reading,
            int(distance.LaserSensorDistance), int(distance.AngularPosition),
            int(distance.RotatingLaserSpeed));
    // The raw position byte is handed to DebugPositionLedStatus for printing.
    if (mask & 0x40) {
        qDebug("%s LED data", reading);
        DebugPositionLedStatus(led.PositionStatus);
    }
}

// Prints the class name, the answer header, the mask and the system status, then the actual
// reading and then the average reading.
void CMDVeskTelegramResult0::DebugResultData() const
{
    qDebug("%s Answer:", qPrintable(m_strClassName));
    DebugAnswerHeaderData();
    qDebug("Result mask: %X", m_uiResultRequestMask);
    // Only the low 16 bits of the 32-bit status word are printed, the same part that
    // GetSystemStatus returns.
    DebugSystemStatus(int(m_uiSystemStatus & 0xFFFF));
    DebugReading("Actual", "Actual", m_ActualHeader, m_ActualCoordinate, m_ActualAcceleration,
        m_ActualLaserData, m_ActualAdaptData, m_ActualVibrationData, m_ActualDistanceData, m_ActualLedData);
    // The average reading passes "Averaged" as its vibration label.
    DebugReading("Average", "Averaged", m_AvgHeader, m_AvgCoordinate, m_AvgAcceleration, m_AvgLaserData,
        m_AvgAdaptData, m_AvgVibrationData, m_AvgDistanceData, m_AvgLedData);
}
