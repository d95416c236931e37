/*
 * Simulates a sensor on a byte stream for tests. TakeRequests cuts incoming bytes into requests
 * and records each as a Request. Good requests are answered through Answer, AnswerGyrentaFramed or
 * the boot-loader path, and replies are queued with QueueAnswerLocked. Readings are fixed or,
 * while turning, follow a shaft angle driven by a test clock; readings logged during a sweep feed
 * the elli, calc and angs answers. Tests shape replies with queued faults, scripted answer lists,
 * held tails and a silent start. Public setters and getters take m_mutex, while TakeRequests and
 * the answer builders take no lock themselves.
 */
#include "tests/sim/brixel/BrixelSimulator.h"

#include "devproto/CMDCrcChecksum.h"
#include "tests/sim/gyrenta/GyrentaFrames.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace k4test {

namespace {

QByteArray BrxSimHex4(unsigned int value)
{
    // Keeps the low 16 bits as four upper-case hex digits: 0x1A gives "001A" and 0x12345 gives
    // "2345".
    return QByteArray::number(value & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

// A signed number in five columns: "+0567", "-1236".
QByteArray BrxSimColumn(int value)
{
    // Only the last four digits are kept: 12345 gives "+2345" and zero gives "+0000".
    return (value < 0 ? "-" : "+") + QByteArray::number(std::abs(value)).rightJustified(4, '0').right(4);
}

bool BrxSimIsHex(const QByteArray& text)
{
    // An empty text counts as hex; callers pass fixed-width slices.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

// The character the sensor answers with in the Gyrenta framing.
const char BRXSIM_GYRENTA_ADDRESS = '0';

BrixelSimulator::BrixelSimulator()
{
    // Default identity, so a test needs no setup to get version and sensor type answers.
    SetVersion("00012345", "BRIXEL-K4   ", '2', "17", "2019-04-01", "12:34:56");
    SetSensorType("Tolvak", "2.17/1.4");
}

BrixelSimulator::~BrixelSimulator()
{
    Stop();
}

void BrixelSimulator::SetReading(const Reading& reading)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reading = reading;
}

void BrixelSimulator::StartTurning(const TurningShaft& shaft)
{
    // Starting a turn resets the clock, stops any sweep log and restarts the jitter sign, so each
    // turn begins at the shaft's start angle.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = true;
    m_shaft = shaft;
    m_turningMs = 0;
    m_logging = false;
    m_logged.clear();
    m_jitterStep = 0;
}

void BrixelSimulator::StopTurning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = false;
    m_logging = false;
}

void BrixelSimulator::AdvanceTurningClock(qint64 ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The shaft angle moves only through this call, so tests control time exactly.
    m_turningMs += ms;
}

double BrixelSimulator::ShaftAngleLocked() const
{
    // Start 350°, 20°/s and 1000 ms give 370, which wraps to 10°. Start 10°, -20°/s and 1000 ms
    // give an fmod of -10, which is shifted to 350°.
    double angle = std::fmod(m_shaft.startAngle + m_shaft.degreesPerSecond * double(m_turningMs) / 1000.0, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

double BrixelSimulator::ShaftAngle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ShaftAngleLocked();
}

int BrixelSimulator::LoggedReadings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logged.size();
}

bool BrixelSimulator::IsLogging() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logging;
}

BrixelSimulator::Reading BrixelSimulator::CurrentReading() const
{
    // Takes no lock; ShortDataText and Answer call it. While turning, x and y trace a circle of
    // radius angularity around the offsets. The angle is reported in tenths of a degree below
    // 3600: 359.96° rounds to 3600 and becomes 0.
    if (!m_turning)
        return m_reading;
    Reading r = m_reading;
    const double angle = ShaftAngleLocked();
    const double radians = angle * M_PI / 180.0;
    r.x = m_shaft.offsetX + int(std::lround(m_shaft.angularity * std::cos(radians)));
    r.y = m_shaft.offsetY + int(std::lround(m_shaft.angularity * std::sin(radians)));
    r.angle = int(std::lround(angle * 10.0)) % 3600;
    return r;
}

BrixelSimulator::Ellipse BrixelSimulator::LoggedEllipse() const
{
    Ellipse e;
    e.present = false;
    const int n = m_logged.size();
    if (n < 3)
        return e;
    // The least-squares circle through every logged reading, as the sensor
    // fits it: a shaft held still gives the same reading many times over,
    // and a circle through three chosen readings may then find two equal.
    double mx = 0.0, my = 0.0;
    for (const Reading& r : m_logged) {
        mx += r.x;
        my += r.y;
    }
    mx /= n;
    my /= n;
    // Second and third moments about the mean. The centre (uc, vc) solves [suu suv; suv svv]·c =
    // (bu, bv), which is done by Cramer's rule below.
    double suu = 0.0, svv = 0.0, suv = 0.0, suuu = 0.0, svvv = 0.0, suvv = 0.0, svuu = 0.0;
    for (const Reading& r : m_logged) {
        const double u = r.x - mx, v = r.y - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    // Readings on one spot or one line span no circle.
    const double d = suu * svv - suv * suv;
    // The limit is scaled by the spread so it does not depend on units. It is written as a negated
    // comparison, so a NaN also yields no ellipse.
    if (!(d > 1e-9 * (suu + svv) * (suu + svv)))
        return e;
    const double bu = (suuu + suvv) / 2.0, bv = (svvv + svuu) / 2.0;
    const double uc = (bu * svv - bv * suv) / d;
    const double vc = (bv * suu - bu * suv) / d;
    // Four readings (1,0), (0,1), (-1,0) and (0,-1) give means 0, suu = svv = 2, and suv and all
    // cubic sums 0. The centre is therefore (0,0) and the radius √(4/4) = 1, reported as aRe = bIm
    // = 1000 and kRe = kIm = 0.
    const double radius = std::sqrt(uc * uc + vc * vc + (suu + svv) / n);
    e.present = true;
    // Reported as integers in thousandths; a circle has equal axes, so aRe and bIm both carry the
    // radius.
    e.aRe = int(std::lround(radius * 1000.0));
    e.bIm = e.aRe;
    e.kRe = int(std::lround((uc + mx) * 1000.0));
    e.kIm = int(std::lround((vc + my) * 1000.0));
    e.constant = 1000;
    e.points = n;
    e.deviation = 0;
    return e;
}

void BrixelSimulator::SetEllipse(const Ellipse& ellipse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ellipse = ellipse;
}

void BrixelSimulator::SetCalcResults(
    int verticalGap, int verticalOffset, int horizontalGap, int horizontalOffset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calc[0] = verticalGap;
    m_calc[1] = verticalOffset;
    m_calc[2] = horizontalGap;
    m_calc[3] = horizontalOffset;
}

void BrixelSimulator::SetMeasuredDegrees(const QSet<int>& degrees)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_degrees = degrees;
}

void BrixelSimulator::SetSoftwareType(int type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_softwareType = type;
}

void BrixelSimulator::SetVersion(const QByteArray& serial, const QByteArray& identification, char major,
    const QByteArray& minor, const QByteArray& date, const QByteArray& time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_serial keeps at most eight characters for InternalParametersText. The truncating
    // leftJustified calls below also cut longer inputs, keeping every field at its fixed column.
    m_serial = serial.left(8);
    // Serial 0-7, identification 8-19, major 21, minor 23-24, then the markers.
    m_version = serial.leftJustified(8, ' ', true) + identification.leftJustified(12, ' ', true) + ' ' + major
        + '.' + minor.leftJustified(2, ' ', true) + " DATE: " + date + "  TIME: " + time + "\n";
}

void BrixelSimulator::SetAddress(const QByteArray& fourCharacters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Padded or cut to exactly four characters, the width Frame places between the length and the
    // data.
    m_address = fourCharacters.leftJustified(4, ' ', true);
}

void BrixelSimulator::SetAverageLevel(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_averageLevel = level;
}

void BrixelSimulator::SetExtend(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_extendX = x;
    m_extendY = y;
}

void BrixelSimulator::SetSensorType(const QByteArray& name, const QByteArray& version)
{
    // Padded to at least 32 characters but never cut: "Tolvak 2.17/1.4 " has 16 characters and
    // gets 16 blanks.
    SetSensorTypeData((name + ' ' + version + ' ').leftJustified(32, ' '));
}

void BrixelSimulator::SetSensorTypeData(const QByteArray& data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensorType = data;
}

void BrixelSimulator::SetLinearizationDate(const QByteArray& date)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linearizationDate = date;
}

void BrixelSimulator::SetGyrentaFraming(bool answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gyrentaFraming = answers;
}

void BrixelSimulator::SetSilentUntilSoftwareType(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silentUntilSoftwareType = silent;
}

int BrixelSimulator::MeasurementMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_measurementMode;
}

int BrixelSimulator::PlanesAveragingLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_planesLevel;
}

void BrixelSimulator::QueueFaults(const QList<Fault>& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Faults are appended, so they apply in order to later answered requests, at most one per
    // request.
    for (Fault f : faults)
        m_faults.push_back(f);
}

void BrixelSimulator::HoldTailUntilSoftwareType(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The next answer to anything other than "command #" is sent without its last bytes; those
    // bytes then form the answer to the next "command #".
    m_holdTailBytes = bytes;
}

int BrixelSimulator::AverageLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_averageLevel;
}

QList<BrixelSimulator::Request> BrixelSimulator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool BrixelSimulator::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false if the count is not reached within the timeout. The predicate is checked again
    // on each wake, so spurious wakes do not count.
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

void BrixelSimulator::TakeRequests(QByteArray& unparsed)
{
    // Consumes complete requests from the front of unparsed and leaves an incomplete tail for the
    // next call; bytes that cannot start a request are dropped.
    for (;;) {
        if (unparsed.isEmpty())
            return;
        if (m_gyrentaFraming) {
            bool needMore = false;
            // With Gyrenta framing, boot-loader traffic is checked first. A reset or a complete
            // line is taken; a possible partial one stops parsing until more bytes arrive.
            if (TakeBootLoaderRequest(unparsed, needMore))
                continue;
            if (needMore)
                return;
        }
        // A Gyrenta request starts with a zero byte; a zero byte that does not start one is
        // dropped on its own.
        if (unparsed.at(0) == '\0' && m_gyrentaFraming) {
            GyrentaRequestBytes bytes;
            const GyrentaSplit split = GyrentaTakeRequest(unparsed, bytes);
            if (split == GyrentaSplit::NEED_MORE)
                return;
            if (split == GyrentaSplit::NOT_A_REQUEST) {
                unparsed.remove(0, 1);
                continue;
            }
            Request request;
            request.command = bytes.data;
            request.crcOk = bytes.checkOk;
            request.gyrentaFramed = true;
            m_requests.append(request);
            // Bad-CRC requests are recorded but never answered. Good ones are answered only when
            // addressed to this sensor or to 'X'.
            if (request.crcOk && (bytes.address == BRXSIM_GYRENTA_ADDRESS || bytes.address == 'X'))
                AnswerGyrentaFramed(request.command);
            NotifyLocked();
            continue;
        }
        // Junk before a start byte is skipped in one step; when no start byte lies ahead,
        // everything is dropped.
        if (unparsed.at(0) != '\x18') {
            // Up to the next start of a framing taken.
            int next = unparsed.indexOf('\x18');
            const int zero = m_gyrentaFraming ? unparsed.indexOf('\0') : -1;
            if (zero >= 0 && (next < 0 || zero < next))
                next = zero;
            if (next < 0) {
                unparsed.clear();
                return;
            }
            unparsed.remove(0, next);
            continue;
        }
        // A '\x18' request is the start byte, four hex length digits, four hex characters, the
        // command, four hex CRC digits and '\n': 14 + length bytes in all, so "ver" takes 17.
        if (unparsed.size() < 9)
            return;
        const QByteArray lengthDigits = unparsed.mid(1, 4);
        // A malformed header drops only the start byte, so a real start further on is still found.
        if (!BrxSimIsHex(lengthDigits) || !BrxSimIsHex(unparsed.mid(5, 4))) {
            unparsed.remove(0, 1);
            continue;
        }
        const int length = lengthDigits.toInt(nullptr, 16);
        if (unparsed.size() < 14 + length)
            return;
        Request request;
        request.command = unparsed.mid(9, length);
        const unsigned short crc = CMDCrcChecksum::ComputeCrcBrixel(unparsed, 1, 8 + length);
        // crcOk needs both matching CRC digits and the closing '\n'; the bytes are removed either
        // way.
        request.crcOk = unparsed.mid(9 + length, 4) == BrxSimHex4(crc) && unparsed.at(13 + length) == '\n';
        unparsed.remove(0, 14 + length);
        m_requests.append(request);
        if (request.crcOk)
            Answer(request.command);
        NotifyLocked();
    }
}

BrixelSimulator::Fault BrixelSimulator::NextFault()
{
    // Each answered request takes at most one fault, first queued first out; with none queued the
    // answer is normal.
    Fault fault = Fault::NONE;
    if (!m_faults.empty()) {
        fault = m_faults.front();
        m_faults.erase(m_faults.begin());
    }
    return fault;
}

QByteArray BrixelSimulator::ModeText() const
{
    static const char* const kinds[] = { "L", "ZS", "ZC", "RS", "RC" };
    // Modes outside 1..5 report as mode 1. Mode 4 with planes level 3 ends in
    // "M0003B0512I0002..RS..".
    const int mode = m_measurementMode >= 1 && m_measurementMode <= 5 ? m_measurementMode : 1;
    return "T0010K0020F0030..ANDL0001M" + QByteArray::number(m_planesLevel).rightJustified(4, '0')
        + "B0512I0002.." + kinds[mode - 1] + "..";
}

QByteArray BrixelSimulator::InternalParametersText() const
{
    QByteArray text = m_serial + ' ' + m_linearizationDate + " 0506.5 7 8 Det1";
    // Fourteen values from -300 to 1000 in steps of 100, then 32 values cycling -2.25, -1.25,
    // 0.25, 1.25.
    for (int i = 0; i < 14; ++i)
        text += ' ' + QByteArray::number(i * 100 - 300);
    text += " Inkl 32";
    for (int i = 0; i < 32; ++i)
        text += ' ' + QByteArray::number(i % 4 - 2) + ".25";
    // The data ends with the blank behind the software type.
    return text + " ST " + QByteArray::number(m_softwareType) + ' ';
}

QByteArray BrixelSimulator::ShortDataText() const
{
    // Five-column fields: E, temperature, transmission, x1, y1 (thousandths),
    // transmission, x2, y2, F, both inclinometers; the status words; the
    // angle in tenths of a degree.
    const Reading r = CurrentReading();
    QByteArray text;
    // Each value is right-aligned in five columns, and longer numbers keep only their last five
    // characters. The same x and y fill both channels.
    for (int v : { 0, 215, 800, r.x, r.y, 780, r.x, r.y, 0, 0, 0 })
        text += QByteArray::number(v).rightJustified(5, ' ').right(5);
    text += ' ' + BrxSimHex4(r.firstWord) + ' ' + BrxSimHex4(r.secondWord);
    return text + QByteArray::number(r.angle).rightJustified(5, ' ').right(5);
}

void BrixelSimulator::AnswerGyrentaFramed(const QByteArray& data)
{
    // While silent, every Gyrenta request goes unanswered; only "command #" in Answer ends the
    // silence.
    if (m_silentUntilSoftwareType)
        return;
    if (data == "v")
        ++m_versionQuestions;
    // Scripted version answers are used before any fault is taken, and an empty entry means no
    // answer.
    if (data == "v" && !m_versionAnswers.isEmpty()) {
        const QByteArray answer = m_versionAnswers.takeFirst();
        if (!answer.isEmpty())
            QueueAnswerLocked(answer);
        return;
    }
    // DOWNLOAD repeats its last scripted answer, ACK by default. An answer starting with ACK
    // switches on line mode, in which TakeBootLoaderRequest reads CRC-terminated lines.
    if (data == "\x02" "DOWNLOAD") {
        ++m_downloads;
        const QByteArray answer = Scripted(m_downloadAnswers, true, QByteArray(1, ACK));
        m_lineMode = answer.startsWith(ACK);
        if (!answer.isEmpty())
            QueueAnswerLocked(answer);
        return;
    }
    // Requests not matched below still take a fault and get no answer.
    const Fault fault = NextFault();
    if (fault == Fault::SILENT)
        return;
    if (fault == Fault::NAK) {
        // Three NAK bytes here, where the '\x18' path answers a NAK fault with one.
        QueueAnswerLocked("\x15\x15\x15");
        return;
    }
    // Both damaging faults only mark the frame as damaged; the other faults are not told apart
    // here.
    const bool damaged = fault == Fault::CORRUPT_CRC || fault == Fault::BLANK_HEADER;
    if (data == "v") {
        QueueAnswerLocked(GyrentaSumFrame(BRXSIM_GYRENTA_ADDRESS, m_sensorType, damaged));
    } else if (data == "c") {
        QueueAnswerLocked(GyrentaSumFrame(BRXSIM_GYRENTA_ADDRESS, ShortDataText(), damaged));
    } else if (data.startsWith("\x02MODE ")) {
        // Options as "-v-m3": a mode letter, numbered options.
        static const char modeLetters[] = { 'e', 'c', 'g', 'v', 'r' };
        const QByteArray options = data.mid(6);
        // For "-v-m3", 'v' is modeLetters[3], so the mode becomes 4, and "m3" sets the planes
        // level to 3. Characters not preceded by '-' are skipped.
        for (int i = 0; i + 1 < options.size(); ++i) {
            if (options.at(i) != '-')
                continue;
            const char letter = options.at(i + 1);
            for (int mode = 1; mode <= 5; ++mode) {
                if (letter == modeLetters[mode - 1])
                    m_measurementMode = mode;
            }
            if (letter == 'm') {
                int end = i + 2;
                while (end < options.size() && options.at(end) >= '0' && options.at(end) <= '9')
                    ++end;
                // Reads only the digits after 'm'; "-m" alone gives toInt of an empty text, which
                // is 0.
                m_planesLevel = options.mid(i + 2, end - i - 2).toInt();
            }
        }
        const QByteArray text = ModeText();
        // The length is sent as two upper-case hex digits of the mode text size.
        QueueAnswerLocked(GyrentaCrcFrame(BRXSIM_GYRENTA_ADDRESS,
            QByteArray::number(text.size(), 16).toUpper().rightJustified(2, '0'), text, damaged));
    } else if (data == "\x02VIEW_PARA") {
        const QByteArray text = InternalParametersText();
        // Two length bytes whose sum less 2 is the length.
        const int n = text.size() + 2;
        // A 300-byte text gives n = 302, sent as 151 and 151.
        QByteArray length;
        length.append(char(n / 2));
        length.append(char(n - n / 2));
        QueueAnswerLocked(GyrentaCrcFrame(BRXSIM_GYRENTA_ADDRESS, length, text, damaged));
    }
}

QByteArray BrixelSimulator::Frame(const QByteArray& data, Fault fault) const
{
    // An answer frame is '\x19', four hex length digits, the four-character address, the data,
    // four hex CRC digits computed from byte 1 to the end, and '\r'.
    QByteArray address = fault == Fault::BLANK_HEADER ? QByteArray("00  ") : m_address;
    if (fault == Fault::OTHER_ADDRESS)
        address = m_address == "0001" ? QByteArray("0002") : QByteArray("0001");
    QByteArray frame = "\x19" + BrxSimHex4(static_cast<unsigned int>(data.size())) + address + data;
    unsigned short crc = CMDCrcChecksum::ComputeCrcBrixel(frame, 1, frame.size() - 1);
    if (fault == Fault::CORRUPT_CRC || fault == Fault::BLANK_HEADER)
        crc ^= 0x0100;
    return frame + BrxSimHex4(crc) + "\r";
}

void BrixelSimulator::Answer(const QByteArray& command)
{
    // While silent, only "command #" is answered, and it also ends the silence.
    if (m_silentUntilSoftwareType) {
        if (command != "command #")
            return;
        m_silentUntilSoftwareType = false;
    }
    // A held tail is sent as the whole answer to "command #", with no software type and no fault
    // taken.
    if (command == "command #" && !m_heldTail.isEmpty()) {
        QueueAnswerLocked(m_heldTail);
        m_heldTail.clear();
        return;
    }
    const Fault fault = NextFault();
    if (fault == Fault::SILENT)
        return;
    if (fault == Fault::NAK) {
        QueueAnswerLocked("\x15");
        return;
    }
    Reading r = CurrentReading();
    const bool reading = command == "point" || command.startsWith("apoint ") || command.startsWith("spoint")
        || command == "mpoint";
    if (m_turning && reading && m_shaft.jitter != 0) {
        // Successive reading answers alternate +jitter and -jitter on both x and y, starting with
        // + after StartTurning.
        const int off = m_jitterStep++ % 2 == 0 ? m_shaft.jitter : -m_shaft.jitter;
        r.x += off;
        r.y += off;
    }
    // Readings, jitter included, are logged only between "sweep" and "elli", "clear" or
    // StopTurning.
    if (m_turning && m_logging && reading)
        m_logged.append(r);
    const QByteArray words = BrxSimHex4(r.firstWord) + ' ' + BrxSimHex4(r.secondWord);
    const QByteArray joinedWords = BrxSimHex4(r.firstWord) + BrxSimHex4(r.secondWord);
    QByteArray data;
    if (command == "point") {
        data = "point " + QByteArray::number(r.x) + ' ' + QByteArray::number(r.y) + ' '
            + QByteArray::number(r.angle) + ' ' + words + ' ';
    } else if (command.startsWith("apoint ") || command.startsWith("spoint") || command == "mpoint") {
        data = command.left(6) + ' ' + BrxSimColumn(r.x) + ' ' + BrxSimColumn(r.y) + ' '
            + BrxSimColumn(r.angle) + ' ' + words;
    } else if (command == "elli") {
        // While turning, the ellipse is fitted from the log; otherwise the one set by SetEllipse
        // is sent. Without a present ellipse, only "elli" is sent, with no words.
        const Ellipse e = m_turning ? LoggedEllipse() : m_ellipse;
        // The sensor's sweep ends with its ellipse.
        m_logging = false;
        data = "elli";
        if (e.present) {
            for (int v : { e.aRe, e.aIm, e.bRe, e.bIm, e.kRe, e.kIm, e.constant, e.points, e.deviation })
                data += ' ' + QByteArray::number(v);
            data += ' ' + joinedWords;
        }
    } else if (command.startsWith("calc ")) {
        data = "calc";
        int calc[4] = { m_calc[0], m_calc[1], m_calc[2], m_calc[3] };
        if (m_turning && !m_logged.isEmpty()) {
            // The centre of the logged circle as the offsets, no gaps.
            const Ellipse e = LoggedEllipse();
            // kIm and kRe are in thousandths, so dividing by 1000 gives whole reading units,
            // truncated toward zero: 1999 gives 1.
            calc[0] = 0;
            calc[1] = e.present ? e.kIm / 1000 : 0;
            calc[2] = 0;
            calc[3] = e.present ? e.kRe / 1000 : 0;
        }
        for (int v : calc)
            data += ' ' + QByteArray::number(v);
        data += ' ' + joinedWords;
    } else if (command == "angs") {
        data = "angs ";
        QSet<int> degrees = m_degrees;
        if (m_turning) {
            degrees.clear();
            for (const Reading& logged : m_logged)
                degrees.insert((logged.angle / 10) % 360);
        }
        // 45 bytes of 8 bits cover one bit per degree 0..359, each byte sent as two hex digits.
        // Degree 10 sets bit 2 of byte 1, giving "04" there.
        for (int byte = 0; byte < 45; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (degrees.contains(byte * 8 + bit))
                    bits |= 1 << bit;
            }
            data += QByteArray::number(bits, 16).toUpper().rightJustified(2, '0');
        }
        data += '\n';
    } else if (command == "mean") {
        data = "mean " + QByteArray::number(m_averageLevel) + '\n';
    } else if (command.startsWith("mean ") && command.size() >= 6) {
        // Only the one character after "mean " is read: "mean 3" sets 3.
        m_averageLevel = command.at(5) - '0';
        data = "mean " + QByteArray::number(m_averageLevel) + '\n';
    } else if (command == "extend") {
        data = "extend " + QByteArray::number(m_extendX) + ' ' + QByteArray::number(m_extendY) + ' ';
    } else if (command.startsWith("extend ")) {
        // Missing parts read as 0.
        const QList<QByteArray> parts = command.mid(7).trimmed().split(' ');
        m_extendX = parts.value(0).toInt();
        m_extendY = parts.value(1).toInt();
        data = "extend\n";
    } else if (command == "command #") {
        data = QByteArray::number(m_softwareType) + '\n';
    } else if (command == "ver") {
        data = m_version;
    } else if (command.startsWith("clear")) {
        m_logging = false;
        data = "clear\n";
    } else if (command == "sweep") {
        // A new sweep logs afresh.
        m_logging = m_turning;
        m_logged.clear();
        data = "sweep\n";
    } else {
        // Unknown commands get a bare NAK, without a frame.
        QueueAnswerLocked("\x15");
        return;
    }
    QByteArray frame = Frame(data, fault);
    if (m_holdTailBytes > 0 && command != "command #") {
        // Holding 5 bytes of a 20-byte frame sends 15 now and the last 5, ending in '\r', on the
        // next "command #". The hold is used once.
        const int kept = std::min(m_holdTailBytes, int(frame.size()));
        m_heldTail = frame.right(kept);
        frame.chop(kept);
        m_holdTailBytes = 0;
    }
    QueueAnswerLocked(frame);
}

// ---- boot loader -------------------------------------------------------------

namespace {

// Three zero bytes followed by a fixed text; the recorded Request keeps only the text.
const QByteArray BRXSIM_RESET = QByteArray("\0\0\0", 3) + "0005+ISAR+1F";

unsigned int BrxSimCrcStep(unsigned int crc, char byte)
{
    // Feeds one byte into a 16-bit CRC, most significant bit first, with polynomial 0x8005.
    unsigned int data = static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) {
        const bool top = ((data ^ (crc >> 8)) & 0x80) != 0;
        crc = (crc << 1) & 0xFFFF;
        if (top)
            crc ^= 0x8005;
        data <<= 1;
    }
    return crc;
}

QByteArray BrxSimCrcCharacters(unsigned int crc)
{
    QByteArray characters;
    // Three characters with 0x40 set, carrying bits 10..15, then 5..9, then 0..4. A CRC of 0 gives
    // "@@@".
    characters.append(char(0x40 | ((crc >> 10) & 0x3F)));
    characters.append(char(0x40 | ((crc >> 5) & 0x1F)));
    characters.append(char(0x40 | (crc & 0x1F)));
    return characters;
}

} // namespace

QByteArray BrixelSimulator::LineCrc(const QByteArray& bytes)
{
    unsigned int crc = 0;
    for (char byte : bytes)
        crc = BrxSimCrcStep(crc, byte);
    return BrxSimCrcCharacters(crc);
}

QByteArray BrixelSimulator::BootAnswer()
{
    return "\r BOOT MODE  V1.02\r\n";
}

QByteArray BrixelSimulator::ApplicationAnswer()
{
    return "\r APPL MODE  V2.17\r\n";
}

QByteArray BrixelSimulator::Scripted(QList<QByteArray>& answers, bool repeatLast, const QByteArray& otherwise)
{
    // With repeatLast and answers A, B, the calls return A, then B, then B again each time.
    if (answers.isEmpty())
        return otherwise;
    if (repeatLast && answers.size() == 1)
        return answers.first();
    return answers.takeFirst();
}

bool BrixelSimulator::TakeBootLoaderRequest(QByteArray& unparsed, bool& needMore)
{
    needMore = false;
    // The reset is recognised only at the very start of the buffer. It leaves line mode and is
    // answered from the reset script or the boot banner.
    if (unparsed.startsWith(BRXSIM_RESET)) {
        unparsed.remove(0, BRXSIM_RESET.size());
        ++m_resets;
        m_lineMode = false;
        Request request;
        request.command = BRXSIM_RESET.mid(3);
        request.crcOk = true;
        m_requests.append(request);
        const QByteArray answer = Scripted(m_resetAnswers, true, BootAnswer());
        if (!answer.isEmpty())
            QueueAnswerLocked(answer);
        NotifyLocked();
        return true;
    }
    // A buffer that is a prefix of the reset, such as two zero bytes, waits for more.
    if (BRXSIM_RESET.startsWith(unparsed)) {
        needMore = true;
        return false;
    }
    if (!m_lineMode)
        return false;
    // The line ends where three bytes are the CRC characters of those before.
    unsigned int crc = 0;
    for (int end = 0; end + 3 <= unparsed.size(); ++end) {
        if (unparsed.mid(end, 3) == BrxSimCrcCharacters(crc)) {
            const int index = m_lines.size();
            m_lines.append(unparsed.left(end));
            unparsed.remove(0, end + 3);
            // Line answers are matched by line number, ACK by default. The line chosen by
            // HoldLineAnswer keeps its answer until ReleaseHeldAnswer.
            const QByteArray answer = index < m_lineAnswers.size() ? m_lineAnswers.at(index) : QByteArray(1, ACK);
            if (index == m_holdLine)
                m_heldAnswer = answer;
            else if (!answer.isEmpty())
                QueueAnswerLocked(answer);
            NotifyLocked();
            return true;
        }
        crc = BrxSimCrcStep(crc, unparsed.at(end));
    }
    // In line mode with no terminator yet, the bytes wait, so nothing else is parsed until the
    // line ends.
    needMore = true;
    return false;
}

void BrixelSimulator::SetVersionAnswers(const QList<QByteArray>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_versionAnswers = answers;
}

void BrixelSimulator::SetResetAnswers(const QList<QByteArray>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resetAnswers = answers;
}

void BrixelSimulator::SetDownloadAnswers(const QList<QByteArray>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_downloadAnswers = answers;
}

void BrixelSimulator::SetLineAnswers(const QList<QByteArray>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lineAnswers = answers;
}

void BrixelSimulator::HoldLineAnswer(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdLine = index;
}

void BrixelSimulator::ReleaseHeldAnswer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdLine = -1;
        if (!m_heldAnswer.isEmpty())
            QueueAnswerLocked(m_heldAnswer);
        m_heldAnswer.clear();
    }
    // Wake is called after the lock is released.
    Wake();
}

QList<QByteArray> BrixelSimulator::ReceivedLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool BrixelSimulator::WaitForLines(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_lines.size() >= count; });
}

int BrixelSimulator::ResetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resets;
}

int BrixelSimulator::DownloadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_downloads;
}

int BrixelSimulator::VersionQuestions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_versionQuestions;
}

} // namespace k4test
