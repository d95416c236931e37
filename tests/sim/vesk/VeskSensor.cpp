/*
 * Simulates a device that speaks the VeskWire telegram protocol. Answer parses one request, checks
 * its device class and logs it, then builds a framed answer and splits it into pieces. A request
 * is answered by the first that applies: a registered handler, a forced NACK, the built-in
 * device-info, measuring-mode, result and sweep cases, or ServiceAnswer for flashing, vibration,
 * area, laser, bluetooth and reset telegrams; anything else gets NACK code 1. The actual and
 * average readings come either from the fields set directly or, while turning, from a simulated
 * rotating shaft, which StartTurning and AdvanceTurningClock recompute. While a sweep is logging,
 * the clock also collects sample points that SweepData hands out in batches.
 */
#include "tests/sim/vesk/VeskSensor.h"

#include "devproto/CMDVeskGuardWords.h"

#include <cmath>

namespace k4test {

namespace {

const quint16 VESKSIM_DEVINFO = 0x0300;
const quint16 VESKSIM_BOOTINFO = 0x0205;
const quint16 VESKSIM_MEASMODE = 0x0302;
const quint16 VESKSIM_RESULT = 0x0303;
const quint16 VESKSIM_RESET_POWER = 0x0307;
const quint16 VESKSIM_START_SWEEP = 0x030F;
const quint16 VESKSIM_STOP_SWEEP = 0x0310;
const quint16 VESKSIM_SWEEP_RESULT = 0x0311;

QByteArray VeskSimU8(quint8 value)
{
    return QByteArray(1, static_cast<char>(value));
}

// The text is cut or zero-padded to exactly size bytes. For example, a 5-byte text with size 12
// gets 7 NULs.
QByteArray VeskSimText(const QByteArray& text, int size)
{
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

// The value is little-endian: bytes 0x34, 0x12 give 0x1234.
quint16 VeskSimReadU16(const QByteArray& data, int offset)
{
    return static_cast<quint16>(
        static_cast<quint8>(data[offset]) | (static_cast<quint8>(data[offset + 1]) << 8));
}

quint32 VeskSimReadU32(const QByteArray& data, int offset)
{
    // The low half comes first, so the four bytes are read little-endian.
    return quint32(VeskSimReadU16(data, offset)) | (quint32(VeskSimReadU16(data, offset + 2)) << 16);
}

} // namespace

// Status and timestamp are always written. Then, for each mask bit below blockBits, a fixed block
// follows with zero padding: 28 bytes for bit 0, 8 for bit 1, 20 for bit 3 and 16 for the others.
// Mask 0b11 thus gives 8 + 28 + 8 = 44 bytes. Signed fields are cast to unsigned and keep their
// two's-complement bits.
QByteArray VeskSensor::ReadingBytes(const Reading& r, quint32 mask, int blockBits)
{
    QByteArray bytes = VeskWire::U32(r.resultStatus) + VeskWire::U32(r.timeStamp);
    for (int bit = 0; bit < blockBits; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        switch (bit) {
        case 0:
            bytes += VeskWire::U32(quint32(r.x1)) + VeskWire::U32(quint32(r.y1))
                + VeskWire::U32(quint32(r.x2)) + VeskWire::U32(quint32(r.y2)) + VeskWire::U16(r.angleW)
                + VeskWire::U16(r.angleV) + VeskWire::U16(r.laserAngleW)
                + VeskWire::U16(quint16(r.temperature)) + VeskSimU8(r.laserPower1) + VeskSimU8(r.laserPower2)
                + VeskSimU8(r.ambientPower1) + VeskSimU8(r.ambientPower2);
            break;
        case 1:
            bytes += VeskWire::U16(quint16(r.accelerationX)) + VeskWire::U16(quint16(r.accelerationY))
                + VeskWire::U16(quint16(r.accelerationZ)) + QByteArray(2, '\0');
            break;
        case 2:
            bytes += VeskWire::U16(r.laserInclination) + VeskWire::U16(quint16(r.laserAccelerationX))
                + VeskWire::U16(quint16(r.laserAccelerationY)) + VeskWire::U16(quint16(r.laserTemperature))
                + QByteArray(8, '\0');
            break;
        case 3:
            bytes += VeskWire::U32(r.duration) + VeskWire::U16(r.distrustW) + VeskWire::U16(r.distrustV)
                + VeskWire::U16(r.distrustLaser) + QByteArray(2, '\0') + VeskWire::U16(r.varianceX1)
                + VeskWire::U16(r.varianceY1) + VeskWire::U16(r.varianceX2) + VeskWire::U16(r.varianceY2);
            break;
        case 4:
            bytes += VeskWire::U32(quint32(r.vibrationRms)) + VeskWire::U32(quint32(r.vibrationZeroPeak))
                + VeskWire::U16(r.vibrationStatus) + QByteArray(6, '\0');
            break;
        case 5:
            bytes += VeskWire::U32(r.laserDistance) + VeskWire::U16(r.angularPosition)
                + VeskWire::U16(r.laserSpeed) + QByteArray(8, '\0');
            break;
        case 6:
            bytes += VeskSimU8(r.ledStatus) + QByteArray(15, '\0');
            break;
        }
    }
    return bytes;
}

QByteArray VeskSensor::DeviceInfoData() const
{
    // The layout is fixed, and reserved gaps are zero-filled. The layout adds up to 322 bytes: a
    // 32-byte head, two 32-byte plane records, 128 zero bytes, 48 bytes of application data, 48
    // bytes of boot data and the 2-byte status.
    QByteArray data = VeskWire::U32(serial) + QByteArray(8, '\0') + VeskWire::U16(calibrationDayMonth)
        + VeskWire::U16(calibrationYear) + VeskWire::U16(hardwareVersion) + QByteArray(14, '\0');
    for (int plane = 0; plane < 2; ++plane)
        data += VeskWire::U32(planeSizeX[plane]) + VeskWire::U32(planeSizeY[plane])
            + VeskWire::U32(quint32(planeDistance[plane])) + QByteArray(20, '\0');
    data += QByteArray(128, '\0');
    data += VeskWire::U16(appVersion) + QByteArray(2, '\0') + VeskSimText(buildDate, 12)
        + VeskSimText(buildTime, 12) + QByteArray(20, '\0');
    data += VeskWire::U16(bootVersion) + QByteArray(46, '\0');
    data += VeskWire::U16(systemStatus);
    return data;
}

QByteArray VeskSensor::BootInfoData() const
{
    // This reuses the device-info layout style, but with the application and boot CRCs placed
    // where those are zero. The layout adds up to 162 bytes.
    QByteArray data = VeskWire::U32(serial) + QByteArray(12, '\0') + VeskWire::U16(hardwareVersion)
        + QByteArray(46, '\0');
    data += VeskWire::U16(appVersion) + VeskWire::U16(appCrc) + VeskSimText(buildDate, 12)
        + VeskSimText(buildTime, 12) + QByteArray(20, '\0');
    data += VeskWire::U16(bootVersion) + VeskWire::U16(bootCrc) + QByteArray(44, '\0');
    data += VeskWire::U16(systemStatus);
    return data;
}

QByteArray VeskSensor::ResultData() const
{
    // There are 8 header bytes, followed by the actual and then the average reading. Both use the
    // same mask, with all seven blocks possible.
    return VeskWire::U32(resultMask) + VeskWire::U16(systemStatus) + QByteArray(2, '\0')
        + ReadingBytes(actual, resultMask, 7) + ReadingBytes(average, resultMask, 7);
}

QByteArray VeskSensor::UpdateInfoData() const
{
    // The layout adds up to 50 bytes and ends with the status word.
    return VeskSimU8(firmwareMinor) + VeskSimU8(firmwareMajor) + VeskWire::U16(softwareCrc)
        + VeskSimText(buildDate, 12) + VeskSimText(buildTime, 12) + VeskWire::U32(rxBufferSize)
        + VeskWire::U32(txBufferSize) + VeskSimU8(firmwareId) + QByteArray(11, '\0')
        + VeskWire::U16(systemStatus);
}

QByteArray VeskSensor::LaserInfoData() const
{
    return VeskWire::U32(laserSerial) + QByteArray(4, '\0') + VeskWire::U16(laserCalibrationDayMonth)
        + VeskWire::U16(laserCalibrationYear) + VeskWire::U16(laserHardwareVersion) + QByteArray(2, '\0')
        + VeskWire::U16(laserAppVersion) + VeskWire::U16(laserBootVersion) + QByteArray(44, '\0');
}

// Returns true when it recognises the telegram id and has set answer. On false, answer is
// untouched and Answer sends NACK code 1. A refused request gets NACK code 3, detail 0.
bool VeskSensor::ServiceAnswer(const VeskWire::Header& request, const QByteArray& data, QByteArray& answer)
{
    const QByteArray ack = Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
    // A flash or reset request without its guard word is refused.
    const auto guarded = [&](quint32 guard) { return data.size() >= 4 && VeskSimReadU32(data, 0) == guard; };
    const QByteArray refused = Frame(request, VeskWire::ID_NACK, VeskWire::NackData(3, 0));
    switch (request.telegramId) {
    case 0x020B: // start of the flashing procedure
        // A session opens only with the guard and exactly 12 data bytes. A failed start also
        // closes a session already open.
        updateOpen = guarded(CMDVeskGuardWords::START_FW_UPDATE) && data.size() == 12;
        answer = updateOpen ? ack : refused;
        return true;
    case 0x020C: // end
        // An ACK requires both the guard and an open session, but the session is closed either
        // way.
        answer = guarded(CMDVeskGuardWords::END_FW_UPDATE) && updateOpen ? ack : refused;
        updateOpen = false;
        return true;
    case 0x0200: { // erase
        if (!guarded(CMDVeskGuardWords::ERASE_FLASH) || !updateOpen || data.size() != 12) {
            answer = refused;
            return true;
        }
        // The data is guard, first address, last address. Both bounds are inclusive, so
        // 0x100..0x1FF removes 256 stored bytes.
        const quint32 first = VeskSimReadU32(data, 4);
        const quint32 last = VeskSimReadU32(data, 8);
        for (auto it = flash.begin(); it != flash.end();)
            it = it.key() >= first && it.key() <= last ? flash.erase(it) : it + 1;
        answer = ack;
        return true;
    }
    case 0x0201: { // write
        // The data is guard, address, length, then the payload. The length must match the payload
        // exactly and fit rxBufferSize. With 20 data bytes, the length must be 8, and bytes land
        // at address to address+7.
        if (!guarded(CMDVeskGuardWords::WRITE_FLASH) || !updateOpen || data.size() < 12
            || VeskSimReadU32(data, 8) != quint32(data.size() - 12)
            || quint32(data.size() - 12) > rxBufferSize) {
            answer = refused;
            return true;
        }
        const quint32 address = VeskSimReadU32(data, 4);
        for (int i = 12; i < data.size(); ++i)
            flash[address + quint32(i - 12)] = static_cast<quint8>(data[i]);
        answer = ack;
        return true;
    }
    case 0x020D:
        answer = Frame(request, 0x020E, UpdateInfoData());
        return true;
    case 0x0209:
        answer
            = Frame(request, 0x020A, VeskWire::U16(bootCrc) + VeskWire::U16(appCrc) + QByteArray(28, '\0'));
        return true;
    case 0x030A: // vibration start
        // The flags come from the last byte of a 16-byte request. Any other size sets 0xFF.
        vibrationFlags = data.size() == 16 ? static_cast<quint8>(data[15]) : 0xFF;
        answer = ack;
        return true;
    case 0x030B: {
        // While more than one status is queued, each request consumes the first. The last one
        // stays and repeats, and an empty list gives 0.
        const quint16 code = vibrationStatuses.isEmpty() ? 0
            : vibrationStatuses.size() > 1               ? vibrationStatuses.takeFirst()
                                                         : vibrationStatuses.first();
        answer = Frame(request, 0x030C,
            VeskWire::U16(code) + QByteArray(2, '\0') + VeskWire::U32(quint32(vibrationRmsRaw))
                + VeskWire::U32(quint32(vibrationZeroPeakRaw)) + QByteArray(20, '\0'));
        return true;
    }
    case 0x0305:
        // leftJustified with truncation makes the stored areas exactly 40 bytes, cut or
        // zero-padded.
        answer = Frame(request, 0x0306, basicAreas.leftJustified(40, '\0', true));
        return true;
    case 0x031F:
        answer = Frame(request, 0x0320, extendedAreas.leftJustified(76, '\0', true));
        return true;
    case 0x0313:
    case 0x0315:
        // Both ids store the same basic areas, and only from exactly 40 bytes.
        if (data.size() == 40)
            basicAreas = data;
        answer = data.size() == 40 ? ack : refused;
        return true;
    case 0x031E:
        if (data.size() == 76)
            extendedAreas = data;
        answer = data.size() == 76 ? ack : refused;
        return true;
    case 0x0319:
        answer = Frame(request, 0x031A, LaserInfoData());
        return true;
    case 0x031C:
        answer = Frame(request, 0x031D, VeskWire::U32(bluetoothMode));
        return true;
    case 0x031B:
        if (data.size() == 4)
            bluetoothMode = VeskSimReadU32(data, 0);
        answer = data.size() == 4 ? ack : refused;
        return true;
    case 0x0202: // reset: the sensor restarts after its answer
        if (!guarded(CMDVeskGuardWords::RESET)) {
            answer = refused;
            return true;
        }
        // The reset sets status bit 0, which RESET_POWER clears. The next silentAfterReset
        // requests are still logged but get no answer.
        ++resets;
        systemStatus = static_cast<quint16>(systemStatus | 1u);
        m_iIgnoreRequests = silentAfterReset;
        answer = ack;
        return true;
    default:
        return false;
    }
}

void VeskSensor::StartTurning(const TurningShaft& turningShaft)
{
    turning = true;
    shaft = turningShaft;
    // sampleMs is at least 1, so the sampling loop in AdvanceTurningClock always moves forward.
    // The clock restarts at 0, and any sweep logging stops.
    shaft.sampleMs = qMax(1, turningShaft.sampleMs);
    shaft.averagingMs = qMax(0, turningShaft.averagingMs);
    turningMs = 0;
    sweepLogging = false;
    FollowShaft();
}

void VeskSensor::StopTurning()
{
    turning = false;
    sweepLogging = false;
}

double VeskSensor::ShaftAngleAt(qint64 ms) const
{
    // fmod keeps the sign of the dividend, so a negative result is shifted into [0, 360). Start 10
    // at -20 deg/s after 1000 ms gives -10, which becomes 350.
    double angle = std::fmod(shaft.startAngle + shaft.degreesPerSecond * double(ms) / 1000.0, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

double VeskSensor::ShaftAngle() const
{
    return ShaftAngleAt(turningMs);
}

VeskSensor::Reading VeskSensor::TurningReading(double angle) const
{
    // Starting from actual carries the non-geometric fields over. Both planes share the angle and
    // differ only in radius and offset.
    Reading r = actual;
    r.resultStatus = shaft.resultStatus;
    const double radians = angle * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    r.x1 = shaft.offsetX1 + qint32(std::lround(shaft.radius1 * c));
    r.y1 = shaft.offsetY1 + qint32(std::lround(shaft.radius1 * s));
    r.x2 = shaft.offsetX2 + qint32(std::lround(shaft.radius2 * c));
    r.y2 = shaft.offsetY2 + qint32(std::lround(shaft.radius2 * s));
    // The angle is in hundredths of a degree. The modulo maps 359.996°, which rounds to 36000,
    // back to 0.
    const quint16 hundredths = quint16(std::lround(angle * 100.0) % 36000);
    r.angleW = hundredths;
    r.angleV = hundredths;
    return r;
}

void VeskSensor::FollowShaft()
{
    actual = TurningReading(ShaftAngle());
    // The mean over the averaging window, which the clock may not yet fill.
    const qint64 from = qMax<qint64>(0, turningMs - shaft.averagingMs);
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    int n = 0;
    for (qint64 t = turningMs; t >= from; t -= 10, ++n) {
        const Reading r = TurningReading(ShaftAngleAt(t));
        sx1 += r.x1;
        sy1 += r.y1;
        sx2 += r.x2;
        sy2 += r.y2;
    }
    average = actual;
    average.x1 = qint32(std::lround(sx1 / n));
    average.y1 = qint32(std::lround(sy1 / n));
    average.x2 = qint32(std::lround(sx2 / n));
    average.y2 = qint32(std::lround(sy2 / n));
    average.angleW = TurningReading(ShaftAngleAt((turningMs + from) / 2)).angleW;
    average.angleV = average.angleW;
}

void VeskSensor::AdvanceTurningClock(qint64 ms)
{
    // The clock moves only while turning, and only forward.
    if (!turning || ms <= 0)
        return;
    const qint64 now = turningMs + ms;
    if (sweepLogging) {
        // Every sample time up to and including now is logged. With next at 100, sampleMs 50 and
        // now at 230, points are logged at 100, 150 and 200, and next becomes 250.
        for (; nextSampleMs <= now; nextSampleMs += shaft.sampleMs)
            sweepPoints.append(TurningReading(ShaftAngleAt(nextSampleMs)));
    }
    turningMs = now;
    FollowShaft();
}

QByteArray VeskSensor::SweepData()
{
    // The batch size is clamped to 0..0x7FFF because the top bit of the count field flags that
    // more points remain. With 10 points and 4 per answer, 4 are sent with the flag set, and 6
    // stay.
    const int count = qMin(sweepPoints.size(), qMax(0, qMin(sweepPointsPerAnswer, 0x7FFF)));
    const bool more = sweepPoints.size() > count;
    QByteArray data = VeskWire::U32(sweepMask) + VeskWire::U16(systemStatus)
        + VeskWire::U16(quint16(count | (more ? 0x8000 : 0))) + ReadingBytes(actual, sweepMask, 4);
    for (int i = 0; i < count; ++i)
        data += ReadingBytes(sweepPoints.takeFirst(), sweepMask, 4);
    return data;
}

QByteArray VeskSensor::Frame(const VeskWire::Header& request, quint16 answerId, const QByteArray& data) const
{
    VeskWire::Header header = VeskWire::AnswerTo(request, answerId, serial);
    header.deviceClass = deviceClass;
    // Each switch damages one part of an otherwise valid answer: it flips the 0x0100 bit of the
    // class, bumps tcn (wrapping at 255), or changes the last byte of the raw telegram before
    // framing.
    if (wrongDeviceClass)
        header.deviceClass = static_cast<quint16>(deviceClass ^ 0x0100);
    if (wrongTcn)
        header.tcn = static_cast<quint8>(header.tcn + 1);
    QByteArray raw = VeskWire::Raw(header, data);
    if (wrongCrc)
        raw[raw.size() - 1] = static_cast<char>(raw[raw.size() - 1] ^ 0x5A);
    // Noise goes in front of each frame, outside the framing.
    return noise + VeskWire::Frame(raw, zeroRunEscaping);
}

QList<QByteArray> VeskSensor::Answer(const QByteArray& requestBytes)
{
    VeskWire::Header request;
    QByteArray data;
    // A request that cannot be read, or that carries another device class, is counted and dropped
    // without being logged.
    if (!VeskWire::ReadRequest(requestBytes, request, data) || request.deviceClass != deviceClass) {
        ++rejectedRequests;
        return {};
    }
    if (deviceClass == VeskWire::CLASS_VESKGYR) {
        QByteArray raw;
        // The request is unframed, then framed again with escaping. It is counted when its own
        // bytes do not contain that escaped frame.
        VeskWire::Unframe(requestBytes, raw);
        if (!requestBytes.contains(VeskWire::Frame(raw, true)))
            ++unescapedRequests;
    }
    // The request is logged before the silence checks, so tests see requests that got no answer.
    requests.append({ request.deviceClass, request.telegramId, request.tcn, request.serial, data });
    if (silent)
        return {};
    if (m_iIgnoreRequests > 0) {
        --m_iIgnoreRequests;
        return {};
    }

    QByteArray answer;
    const auto handler = handlers.constFind(request.telegramId);
    // A handler overrides the built-in answers only while no NACK is forced. If it returns false,
    // the request falls through to the switch below.
    if (handler != handlers.constEnd() && !nackAlways && nackCount == 0 && handler.value()(request, data, answer)) {
        // answered by the handler
    } else if (nackAlways || nackCount > 0) {
        // nackCount forces a finite number of NACKs and counts down; nackAlways keeps answering
        // with NACK.
        if (nackCount > 0)
            --nackCount;
        answer = Frame(request, VeskWire::ID_NACK, VeskWire::NackData(nackCode, nackDetail));
    } else {
        switch (request.telegramId) {
        case VESKSIM_DEVINFO:
            answer = Frame(request, 0x0301, DeviceInfoData());
            break;
        case VESKSIM_BOOTINFO:
            answer = Frame(request, 0x0206, BootInfoData());
            break;
        case VESKSIM_MEASMODE:
            // The mode is stored only from at least 12 bytes, but it is acknowledged either way.
            // Bytes 4 and 5 are not read.
            if (data.size() >= 12) {
                modeMask = VeskSimReadU32(data, 0);
                averagingMode = VeskSimReadU16(data, 6);
                averagingTimeField = VeskSimReadU32(data, 8);
                if (resultMaskFromMode)
                    resultMask = modeMask;
            }
            answer = Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
            break;
        case VESKSIM_RESULT:
            answer = Frame(request, 0x0304, ResultData());
            break;
        case VESKSIM_RESET_POWER:
            systemStatus = static_cast<quint16>(systemStatus & ~1u);
            answer = Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
            break;
        case VESKSIM_START_SWEEP:
            sweepCriteria = data;
            sweepEnded = false;
            // When the shaft is not turning, a sweep start only stores the criteria and clears
            // sweepEnded, and points from before stay queued.
            if (turning) {
                // Logging starts with the point at this angle.
                sweepLogging = true;
                sweepPoints.clear();
                nextSampleMs = turningMs;
                sweepPoints.append(TurningReading(ShaftAngle()));
                nextSampleMs += shaft.sampleMs;
            }
            answer = Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
            break;
        case VESKSIM_STOP_SWEEP:
            sweepLogging = false;
            answer = Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
            break;
        case VESKSIM_SWEEP_RESULT:
            // Once sweepEnded is set, result requests get NACK 11, detail 1, until the next sweep
            // start.
            if (sweepEnded)
                answer = Frame(request, VeskWire::ID_NACK, VeskWire::NackData(11, 1));
            else
                answer = Frame(request, 0x0312, SweepData());
            break;
        default:
            if (ServiceAnswer(request, data, answer))
                break;
            // A request this sensor does not know.
            answer = Frame(request, VeskWire::ID_NACK, VeskWire::NackData(1, 0));
            break;
        }
    }

    QList<QByteArray> writes;
    // Limiting the count to the answer size prevents empty pieces, and pieces ≤ 0 gives one. A
    // 10-byte answer in 3 pieces is cut at 3, 6 and 10, giving 3, 3 and 4 bytes.
    const int count = qMax(1, qMin(pieces, answer.size()));
    int from = 0;
    for (int i = 0; i < count; ++i) {
        const int to = answer.size() * (i + 1) / count;
        writes.append(answer.mid(from, to - from));
        from = to;
    }
    return writes;
}

QByteArray VeskSensor::AnswerBytes(const QByteArray& requestBytes)
{
    QByteArray all;
    // The pieces are joined for callers that do not need the write boundaries.
    for (const QByteArray& piece : Answer(requestBytes))
        all += piece;
    return all;
}

} // namespace k4test
