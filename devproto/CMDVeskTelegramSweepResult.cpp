/*
 * Decodes the sensor's answer to a sweep result request. The header is checked first. A mask word
 * then picks which of four data blocks follow, and a parts word gives the point count and a
 * more-data flag. The whole length must match what the mask and count announce before any block is
 * copied. The current reading lands in the m_Actual* members and each point in the parallel
 * m_Sweep* lists, which the getters turn into doubles through GetCoordinateValue with a fixed
 * divisor per field, or replace with NaN or 0 for an index not held. Until ParseAnsMDB succeeds
 * every field is zero and every list is empty; DebugResultData prints the same fields unscaled.
 */
#include "devproto/CMDVeskTelegramSweepResult.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDCommon.h"

#include <QtGlobal>

#include <cstring>

namespace {

const int VESKSWEEP_FIXED_LENGTH = 30; // header, mask, status, parts word, actual header, CRC
// Any work buffer shorter than this is rejected before the mask and count words are read.
const int VESKSWEEP_SHORTEST = 28;
// Bytes of the result header that each point carries ahead of its blocks; ExpectedAnswerLength
// adds it once per point.
const int VESKSWEEP_POINT_HEADER = 8;
// Passed with the raw coordinates and variances; angles use 100, temperature 10, accelerations 100
// and the measurement duration 1000 instead.
const int VESKSWEEP_COORDINATE_DIVISOR = 1000000;
// NACK code that, together with detail 1, IsAnswerNackAndSweepStopped takes as the sensor having
// ended the sweep.
const unsigned short VESKSWEEP_NACK_SWEEP_ENDED = 11;

} // namespace

// Starts with mask 0, a count of 0 and value-initialised blocks, so the current-reading getters
// work from zeros and every indexed getter finds an empty list until an answer is parsed.
CMDVeskTelegramSweepResult::CMDVeskTelegramSweepResult(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiResultRequestMask(0)
    , m_usSystemStatus(0)
    , m_usPartsNumber(0)
    , m_bMoreData(false)
    , m_ActualHeader()
    , m_ActualCoordinate()
    , m_ActualAcceleration()
    , m_ActualLaserData()
    , m_ActualAdaptData()
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSweepResult");
}

CMDVeskTelegramSweepResult::~CMDVeskTelegramSweepResult() = default;

CJXValueSet CMDVeskTelegramSweepResult::GetSupportedValuesSet()
{
    using V = JXCommonValues::EMDValue;
    // The lambda runs once, on the first call, because a function-local static is initialised only
    // once even with concurrent callers; each call then returns a copy of that set, which holds
    // both the current-reading values and their SWEEP_ counterparts.
    static const CJXValueSet values = [] {
        CJXValueSet set;
        for (V value : { JXCommonValues::MD_VALUE_POINT_X, JXCommonValues::MD_VALUE_POINT_Y,
                 JXCommonValues::MD_VALUE_ANGLE, JXCommonValues::MD_VALUE_ANGLE_V,
                 JXCommonValues::MD_VALUE_TEMPERATURE, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_LASER_STATUS, JXCommonValues::MD_VALUE_DEVICE_STATUS,
                 JXCommonValues::MD_VALUE_SWEEP_POINT_X, JXCommonValues::MD_VALUE_SWEEP_POINT_Y,
                 JXCommonValues::MD_VALUE_SWEEP_ANGLE, JXCommonValues::MD_VALUE_SWEEP_ANGLE_V,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS, JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS,
                 JXCommonValues::MD_VALUE_SWEEP_TEMPERATURE, JXCommonValues::MD_VALUE_SWEEP_MEAS_DURATION,
                 JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_X, JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_Z,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_ACCELERATION_X,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_ACCELERATION_Y,
                 JXCommonValues::MD_VALUE_SWEEP_LASER_POWER, JXCommonValues::MD_VALUE_SWEEP_TIMESTAMP,
                 JXCommonValues::MD_VALUE_SWEEP_VARIANCE_X, JXCommonValues::MD_VALUE_SWEEP_VARIANCE_Y,
                 JXCommonValues::MD_VALUE_SWEEP_DISTRUST_ANGLE,
                 JXCommonValues::MD_VALUE_SWEEP_DISTRUST_ANGLE_V,
                 JXCommonValues::MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE,
                 JXCommonValues::MD_VALUE_SWEEP_ANGLE_STATUS })
            set << value;
        return set;
    }();
    return values;
}

// Sums the sizes of the blocks whose bit is set (0x01 coordinate, 0x02 acceleration, 0x04 laser
// data, 0x08 adapt data; higher bits add nothing). It then adds the fixed part, one 8-byte point
// header per point, and one set of blocks for the current reading plus one set per point.
long long CMDVeskTelegramSweepResult::ExpectedAnswerLength(unsigned int mask, int points)
{
    long long blocks = 0;
    if (mask & 0x01)
        blocks += sizeof(sCoordinate);
    if (mask & 0x02)
        blocks += sizeof(sAcceleration);
    if (mask & 0x04)
        blocks += sizeof(sLaserData);
    if (mask & 0x08)
        blocks += sizeof(sAdaptData);
    // Example: mask 0x01 with 3 points gives 30 + 24 + 4 × sizeof(sCoordinate); mask 0 with 0
    // points gives 30. The sum is formed in long long, so a large count does not overflow int.
    return VESKSWEEP_FIXED_LENGTH + VESKSWEEP_POINT_HEADER * (long long)points + (points + 1LL) * blocks;
}

CMDBuffer* CMDVeskTelegramSweepResult::CreateReqMDB()
{
    // Built from REQUEST_ID alone; no mask or point count is passed from here.
    return CreateBasicReq(REQUEST_ID);
}

bool CMDVeskTelegramSweepResult::IsAnswerNackAndSweepStopped() const
{
    // True only for a NACK whose code is 11 and whose detail is 1; any other NACK, and any
    // ordinary answer, gives false.
    return IsAnswerNack() && GetNackCode() == VESKSWEEP_NACK_SWEEP_ENDED && GetNackDetail() == 1;
}

int CMDVeskTelegramSweepResult::ParseAnsMDB(const CMDBuffer& answer)
{
    // An answer buffer without data is handed on as zero bytes received.
    const int received = answer.GetData() ? answer.Size() : 0;
    // A negative status from the header check is returned unchanged, before any field of this
    // class is written.
    const int status = ParseHeader(answer, received, -1);
    if (status < 0)
        return status;
    // Any other telegram ID fails, except for a NACK, whose status is passed through so the NACK
    // code and detail stay available, for instance to IsAnswerNackAndSweepStopped.
    if (m_AnswerHeader.TelegramId != ANSWER_ID)
        return IsAnswerNack() ? status : int(ANSWER_INVALID_CHAR);
    // The fields are read from the work buffer, not from answer, starting HEADER_SIZE bytes in.
    const int length = m_rWorkBuffer.Size();
    const unsigned char* raw = m_rWorkBuffer.GetData();
    // Rejects a missing work buffer, one under 28 bytes, and one that ends at or before the
    // header. The exact size can only be checked after the mask and count words are read, because
    // those words decide it.
    if (!raw || length < VESKSWEEP_SHORTEST || length <= HEADER_SIZE)
        return ANSWER_INVALID_CHAR;
    // Mask, system status and parts word follow the header at offsets 0, 4 and 6 from its end.
    m_uiResultRequestMask = ReadU32(raw + HEADER_SIZE);
    m_usSystemStatus = ReadU16(raw + HEADER_SIZE + 4);
    const unsigned short parts = ReadU16(raw + HEADER_SIZE + 6);
    // The low 15 bits are the point count and the top bit is the more-data flag. For example,
    // 0x8003 means 3 points with more waiting, and 0x0003 means 3 points with none waiting.
    m_usPartsNumber = parts & 0x7FFF;
    m_bMoreData = (parts & 0x8000) != 0;
    // The count is checked against the bytes before anything is copied.
    if (length != ExpectedAnswerLength(m_uiResultRequestMask, m_usPartsNumber))
        return ANSWER_INVALID_CHAR;
    const unsigned int mask = m_uiResultRequestMask;
    // Blocks start after the 8 bytes of mask, status and parts word. The current reading's header
    // comes first, then its blocks in bit order, exactly as ExpectedAnswerLength counts them.
    int offset = HEADER_SIZE + 8;
    CopyBlock(m_ActualHeader, raw, offset);
    if (mask & 0x01)
        CopyBlock(m_ActualCoordinate, raw, offset);
    if (mask & 0x02)
        CopyBlock(m_ActualAcceleration, raw, offset);
    if (mask & 0x04)
        CopyBlock(m_ActualLaserData, raw, offset);
    if (mask & 0x08)
        CopyBlock(m_ActualAdaptData, raw, offset);
    const int points = m_usPartsNumber;
    // Every list is sized to the count whatever the mask, so Holds accepts any index below the
    // count even for a block the mask left out; a count of 0 empties all lists.
    m_SweepHeaders.resize(points);
    m_SweepCoordinates.resize(points);
    m_SweepAccelerations.resize(points);
    m_SweepLaserData.resize(points);
    m_SweepAdaptData.resize(points);
    // Each point repeats the layout of the current reading: its header, then the selected blocks
    // in the same bit order.
    for (int i = 0; i < points; ++i) {
        CopyBlock(m_SweepHeaders[i], raw, offset);
        if (mask & 0x01)
            CopyBlock(m_SweepCoordinates[i], raw, offset);
        if (mask & 0x02)
            CopyBlock(m_SweepAccelerations[i], raw, offset);
        if (mask & 0x04)
            CopyBlock(m_SweepLaserData[i], raw, offset);
        if (mask & 0x08)
            CopyBlock(m_SweepAdaptData[i], raw, offset);
    }
    // On success the status from the header check is returned.
    return status;
}

double CMDVeskTelegramSweepResult::GetActualCoordinateX1() const
{
    // Raw coordinates go through GetCoordinateValue with the divisor 1000000.
    return GetCoordinateValue(m_ActualCoordinate.X1, VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualCoordinateY1() const
{
    return GetCoordinateValue(m_ActualCoordinate.Y1, VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualCoordinateX2() const
{
    return GetCoordinateValue(m_ActualCoordinate.X2, VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualCoordinateY2() const
{
    return GetCoordinateValue(m_ActualCoordinate.Y2, VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualAngleW() const
{
    return GetCoordinateValue(m_ActualCoordinate.InclinationAngleW, 100);
}

double CMDVeskTelegramSweepResult::GetActualAngleV() const
{
    return GetCoordinateValue(m_ActualCoordinate.InclinationAngleV, 100);
}

double CMDVeskTelegramSweepResult::GetActualAngleLaser() const
{
    // Unlike the inclination angles, the laser angle passes the extra argument 0xFFFF along with
    // divisor 100.
    return GetCoordinateValue(m_ActualCoordinate.LaserAngleW, 100, 0xFFFF);
}

double CMDVeskTelegramSweepResult::GetActualTemperature() const
{
    return GetCoordinateValue(m_ActualCoordinate.Temperature, 10);
}

double CMDVeskTelegramSweepResult::GetActualXDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.X, 100);
}

double CMDVeskTelegramSweepResult::GetActualYDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.Y, 100);
}

double CMDVeskTelegramSweepResult::GetActualZDirAcceleration() const
{
    return GetCoordinateValue(m_ActualAcceleration.Z, 100);
}

double CMDVeskTelegramSweepResult::GetActualXDirLaserAcc() const
{
    // The laser accelerations pass the extra argument 0x7FFF, which the other accelerations do
    // not.
    return GetCoordinateValue(m_ActualLaserData.AccelerationX, 100, 0x7FFF);
}

double CMDVeskTelegramSweepResult::GetActualYDirLaserAcc() const
{
    return GetCoordinateValue(m_ActualLaserData.AccelerationY, 100, 0x7FFF);
}

int CMDVeskTelegramSweepResult::GetActualLaserPower1() const
{
    // Laser power is scaled by multiplication, not division; for example, a raw 25 gives 250.
    return m_ActualCoordinate.LaserPower1 * 10;
}

int CMDVeskTelegramSweepResult::GetActualLaserPower2() const
{
    return m_ActualCoordinate.LaserPower2 * 10;
}

double CMDVeskTelegramSweepResult::GetActualVarianceX1() const
{
    // Variance words are first unpacked by DecodeVariance, then scaled like coordinates with
    // divisor 1000000.
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceX1), VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualVarianceY1() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceY1), VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualVarianceX2() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceX2), VESKSWEEP_COORDINATE_DIVISOR);
}

double CMDVeskTelegramSweepResult::GetActualVarianceY2() const
{
    return GetCoordinateValue(DecodeVariance(m_ActualAdaptData.VarianceY2), VESKSWEEP_COORDINATE_DIVISOR);
}

unsigned short CMDVeskTelegramSweepResult::GetActualDistrustAngle() const
{
    // Distrust values are returned as sent, without scaling.
    return m_ActualAdaptData.DistrustAngleW;
}

unsigned short CMDVeskTelegramSweepResult::GetActualDistrustAngleV() const
{
    return m_ActualAdaptData.DistrustAngleV;
}

unsigned short CMDVeskTelegramSweepResult::GetActualDistrustLaserAngle() const
{
    return m_ActualAdaptData.DistrustLaserAngle;
}

unsigned int CMDVeskTelegramSweepResult::GetSweepResultStatus(int i) const
{
    // The integer point fields give 0 for an index Holds rejects, where the double getters give
    // NaN.
    return Holds(m_SweepHeaders, i) ? m_SweepHeaders[i].ResultStatus : 0;
}

unsigned int CMDVeskTelegramSweepResult::GetSweepTimestamp(int i) const
{
    return Holds(m_SweepHeaders, i) ? m_SweepHeaders[i].TimeStamp : 0;
}

double CMDVeskTelegramSweepResult::GetSweepCoordinateX1(int i) const
{
    // Same scaling as the current-reading getter; an index of -1, or one at or past the point
    // count, gives NaN.
    return Holds(m_SweepCoordinates, i)
        ? GetCoordinateValue(m_SweepCoordinates[i].X1, VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepCoordinateY1(int i) const
{
    return Holds(m_SweepCoordinates, i)
        ? GetCoordinateValue(m_SweepCoordinates[i].Y1, VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepCoordinateX2(int i) const
{
    return Holds(m_SweepCoordinates, i)
        ? GetCoordinateValue(m_SweepCoordinates[i].X2, VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepCoordinateY2(int i) const
{
    return Holds(m_SweepCoordinates, i)
        ? GetCoordinateValue(m_SweepCoordinates[i].Y2, VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepAngleW(int i) const
{
    return Holds(m_SweepCoordinates, i) ? GetCoordinateValue(m_SweepCoordinates[i].InclinationAngleW, 100)
                                        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepAngleV(int i) const
{
    return Holds(m_SweepCoordinates, i) ? GetCoordinateValue(m_SweepCoordinates[i].InclinationAngleV, 100)
                                        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepAngleLaser(int i) const
{
    return Holds(m_SweepCoordinates, i) ? GetCoordinateValue(m_SweepCoordinates[i].LaserAngleW, 100, 0xFFFF)
                                        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepTemperature(int i) const
{
    return Holds(m_SweepCoordinates, i) ? GetCoordinateValue(m_SweepCoordinates[i].Temperature, 10)
                                        : CMDCommon::GetNan();
}

int CMDVeskTelegramSweepResult::GetSweepLaserPower1(int i) const
{
    // Power is scaled by 10 as for the current reading; an index out of range gives 0, not NaN.
    return Holds(m_SweepCoordinates, i) ? m_SweepCoordinates[i].LaserPower1 * 10 : 0;
}

int CMDVeskTelegramSweepResult::GetSweepLaserPower2(int i) const
{
    return Holds(m_SweepCoordinates, i) ? m_SweepCoordinates[i].LaserPower2 * 10 : 0;
}

double CMDVeskTelegramSweepResult::GetSweepXDirAcceleration(int i) const
{
    return Holds(m_SweepAccelerations, i) ? GetCoordinateValue(m_SweepAccelerations[i].X, 100)
                                          : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepYDirAcceleration(int i) const
{
    return Holds(m_SweepAccelerations, i) ? GetCoordinateValue(m_SweepAccelerations[i].Y, 100)
                                          : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepZDirAcceleration(int i) const
{
    return Holds(m_SweepAccelerations, i) ? GetCoordinateValue(m_SweepAccelerations[i].Z, 100)
                                          : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepXDirLaserAcc(int i) const
{
    return Holds(m_SweepLaserData, i) ? GetCoordinateValue(m_SweepLaserData[i].AccelerationX, 100, 0x7FFF)
                                      : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepYDirLaserAcc(int i) const
{
    return Holds(m_SweepLaserData, i) ? GetCoordinateValue(m_SweepLaserData[i].AccelerationY, 100, 0x7FFF)
                                      : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepMeasurementDuration(int i) const
{
    return Holds(m_SweepAdaptData, i)
        ? GetCoordinateValue(static_cast<int>(m_SweepAdaptData[i].MeasurementDuration), 1000)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepVarianceX1(int i) const
{
    return Holds(m_SweepAdaptData, i)
        ? GetCoordinateValue(DecodeVariance(m_SweepAdaptData[i].VarianceX1), VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepVarianceY1(int i) const
{
    return Holds(m_SweepAdaptData, i)
        ? GetCoordinateValue(DecodeVariance(m_SweepAdaptData[i].VarianceY1), VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepVarianceX2(int i) const
{
    return Holds(m_SweepAdaptData, i)
        ? GetCoordinateValue(DecodeVariance(m_SweepAdaptData[i].VarianceX2), VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

double CMDVeskTelegramSweepResult::GetSweepVarianceY2(int i) const
{
    return Holds(m_SweepAdaptData, i)
        ? GetCoordinateValue(DecodeVariance(m_SweepAdaptData[i].VarianceY2), VESKSWEEP_COORDINATE_DIVISOR)
        : CMDCommon::GetNan();
}

unsigned short CMDVeskTelegramSweepResult::GetSweepDistrustAngle(int i) const
{
    // Distrust values per point are returned unscaled, and 0 for an index out of range.
    return Holds(m_SweepAdaptData, i) ? m_SweepAdaptData[i].DistrustAngleW : 0;
}

unsigned short CMDVeskTelegramSweepResult::GetSweepDistrustAngleV(int i) const
{
    return Holds(m_SweepAdaptData, i) ? m_SweepAdaptData[i].DistrustAngleV : 0;
}

unsigned short CMDVeskTelegramSweepResult::GetSweepDistrustLaserAngle(int i) const
{
    return Holds(m_SweepAdaptData, i) ? m_SweepAdaptData[i].DistrustLaserAngle : 0;
}

// Prints the raw values before any scaling, and prints only the blocks whose mask bit is set.
void CMDVeskTelegramSweepResult::DebugResultData() const
{
    const unsigned int mask = m_uiResultRequestMask;
    qDebug("%s Answer:", qPrintable(m_strClassName));
    DebugAnswerHeaderData();
    qDebug("Result mask: %X", mask);
    DebugSystemStatus(m_usSystemStatus);
    qDebug("More data available %s", m_bMoreData ? "true" : "false");
    qDebug("Sweep parts number %d", int(m_usPartsNumber));
    qDebug("Actual result header");
    DebugResultStatus(int(m_ActualHeader.ResultStatus));
    qDebug("TimeStamp: %d", int(m_ActualHeader.TimeStamp));
    const sCoordinate& c = m_ActualCoordinate;
    if (mask & 0x01)
        qDebug(
            "Actual Coordinate - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, InclAngV: %d, LaserAngW: %d, "
            "Temp: %d, LasPow1: %d, LasPow2: %d, AmbPow1: %d, AmbPow2: %d",
            c.X1, c.Y1, c.X2, c.Y2, int(c.InclinationAngleW), int(c.InclinationAngleV), int(c.LaserAngleW),
            int(c.Temperature), int(c.LaserPower1), int(c.LaserPower2), int(c.AmbientPower1),
            int(c.AmbientPower2));
    if (mask & 0x02)
        qDebug("Actual vibration - XVib: %d, YVib: %d, ZVib: %d", int(m_ActualAcceleration.X),
            int(m_ActualAcceleration.Y), int(m_ActualAcceleration.Z));
    if (mask & 0x04)
        qDebug("Actual Laser data - AngW: %d, AccelX: %d, AccelY: %d",
            int(m_ActualLaserData.InclinationAngleW), int(m_ActualLaserData.AccelerationX),
            int(m_ActualLaserData.AccelerationY));
    const sAdaptData& a = m_ActualAdaptData;
    // The variance words are printed as their unsigned 16-bit pattern, not as decoded values.
    if (mask & 0x08)
        qDebug("Actual Adapt data - AvgTimeResult %d, DistrustAngW %d, DistrustAngV %d, DistrustAngLaser %d, "
               "VarianceX1 %d, VarianceY1 %d, VarianceX2 %d, VarianceY2 %d",
            int(a.MeasurementDuration), int(a.DistrustAngleW), int(a.DistrustAngleV),
            int(a.DistrustLaserAngle), int(static_cast<unsigned short>(a.VarianceX1)),
            int(static_cast<unsigned short>(a.VarianceY1)), int(static_cast<unsigned short>(a.VarianceX2)),
            int(static_cast<unsigned short>(a.VarianceY2)));
    // Bounded by both the count and the list sizes, and each block also checks its own list, so a
    // count that disagrees with the lists never indexes past them.
    for (int i = 0; i < m_usPartsNumber && i < m_SweepHeaders.size(); ++i) {
        qDebug("Sweep result header[%d]", i);
        DebugResultStatus(int(m_SweepHeaders[i].ResultStatus));
        qDebug("TimeStamp: %d", int(m_SweepHeaders[i].TimeStamp));
        if ((mask & 0x01) && i < m_SweepCoordinates.size()) {
            const sCoordinate& p = m_SweepCoordinates[i];
            qDebug("Sweep Coordinate[%d] - X1: %d, Y1: %d, X2: %d, Y2: %d, InclAngW: %d, InclAngV: %d, "
                   "LaserAngW: %d, Temp: %d, LasPow1: %d, LasPow2: %d, AmbPow1: %d, AmbPow2: %d",
                i, p.X1, p.Y1, p.X2, p.Y2, int(p.InclinationAngleW), int(p.InclinationAngleV),
                int(p.LaserAngleW), int(p.Temperature), int(p.LaserPower1), int(p.LaserPower2),
                int(p.AmbientPower1), int(p.AmbientPower2));
        }
        if ((mask & 0x02) && i < m_SweepAccelerations.size())
            qDebug("Sweep vibration[%d] - XVib: %d, YVib: %d, ZVib: %d", i, int(m_SweepAccelerations[i].X),
                int(m_SweepAccelerations[i].Y), int(m_SweepAccelerations[i].Z));
        if ((mask & 0x04) && i < m_SweepLaserData.size())
            qDebug("Sweep Laser data[%d] - AngW: %d, AccelX: %d, AccelY: %d", i,
                int(m_SweepLaserData[i].InclinationAngleW), int(m_SweepLaserData[i].AccelerationX),
                int(m_SweepLaserData[i].AccelerationY));
        if ((mask & 0x08) && i < m_SweepAdaptData.size()) {
            const sAdaptData& p = m_SweepAdaptData[i];
            qDebug("Sweep Adapt data[%d] - AvgTimeResult %d, DistrustAngW %d, DistrustAngV %d, "
                   "DistrustAngLaser %d, VarianceX1 %d, VarianceY1 %d, VarianceX2 %d, VarianceY2 %d",
                i, int(p.MeasurementDuration), int(p.DistrustAngleW), int(p.DistrustAngleV),
                int(p.DistrustLaserAngle), int(static_cast<unsigned short>(p.VarianceX1)),
                int(static_cast<unsigned short>(p.VarianceY1)),
                int(static_cast<unsigned short>(p.VarianceX2)),
                int(static_cast<unsigned short>(p.VarianceY2)));
        }
    }
}
