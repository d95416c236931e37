/*
 * Plays one Gyrenta sensor: TakeRequests cuts requests from the received bytes, records each and
 * hands those with a good tail and its own address or 'X' to Answer, which takes one fault, builds
 * the reply and queues it. Replies come from the scripted reading or, while turning, from the
 * shaft's reading at the clock's angle. AdvanceTurningClock moves that clock; between START and
 * STOP requests LogUpToClock logs a record per sample, and STOP cuts the log into packets that
 * PACKET and RESEND hand out. Public methods lock m_mutex; the Locked helpers use the same members
 * with it held.
 */
#include "tests/sim/gyrenta/GyrentaSimulator.h"

#include "tests/sim/gyrenta/GyrentaFrames.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace k4test {

namespace {

QByteArray GyrSimField(int value)
{
    // The field is right-aligned in five characters, and right(5) keeps only the last five, so
    // 123456 becomes "23456" and -12345 loses its sign.
    return QByteArray::number(value).rightJustified(5, ' ').right(5);
}

QByteArray GyrSimHex4(unsigned short value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

} // namespace

GyrentaSimulator::GyrentaSimulator(char address)
    : m_address(address)
    , m_version("+GYRE_4 V2.10  GYRENTA SENSOR      SN 00004711     ")
    , m_mode("T0010K0020F0030..ANDL0001M0003B0512I0002.xT..")
    , m_parameters(" SN4711 0506+1234 7 8 T 1 2 3 Det2 4 5 6 Inkl 32 1.5 -2.5 ")
{
    // The default version text is cut to 49 bytes, the long version length.
    m_version.truncate(49);
}

GyrentaSimulator::~GyrentaSimulator()
{
    // Stop is called while this class's members, which TakeRequests and Answer use, still exist.
    Stop();
}

void GyrentaSimulator::SetReading(const Reading& reading)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reading = reading;
}

void GyrentaSimulator::StartTurning(const TurningShaft& shaft)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = true;
    m_shaft = shaft;
    // Both values are raised to at least 1: with 0, LogUpToClock's loop would never pass the clock
    // and STOP's packet loop would never advance.
    m_shaft.sampleMs = std::max(1, shaft.sampleMs);
    m_shaft.recordsPerPacket = std::max(1, shaft.recordsPerPacket);
    // The clock restarts at 0, so the angle starts at startAngle; any earlier sweep's logging and
    // records are dropped.
    m_turningMs = 0;
    m_logging = false;
    m_logged.clear();
}

void GyrentaSimulator::StopTurning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = false;
    m_logging = false;
}

void GyrentaSimulator::AdvanceTurningClock(qint64 ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_turning || ms <= 0)
        return;
    m_turningMs += ms;
    LogUpToClock();
}

void GyrentaSimulator::LogUpToClock()
{
    if (!m_logging)
        return;
    const qint64 now = m_turningMs;
    // Each due sample is taken at its own time: m_turningMs is set to it so the angle is computed
    // for that instant, then restored afterwards. With sampleMs 100, the next sample at 0 and the
    // clock at 250, records for 0, 100 and 200 are logged and 300 becomes the next sample time.
    for (; m_nextSampleMs <= now; m_nextSampleMs += m_shaft.sampleMs) {
        m_turningMs = m_nextSampleMs;
        const Reading r = TurningReadingLocked(ShaftAngleLocked());
        m_logged.append(Record(r.x1, r.y1, r.inclinometerX, r.inclinometerY, r.x2, r.y2, r.firstWord, r.secondWord));
    }
    m_turningMs = now;
}

double GyrentaSimulator::ShaftAngleLocked() const
{
    // fmod keeps the sign, so a negative speed needs the correction below. Start 0 at -10 degrees
    // per second after 1000 ms gives -10, then 350; start 350 at 10 degrees per second after 2000
    // ms gives 10.
    double angle
        = std::fmod(m_shaft.startAngle + m_shaft.degreesPerSecond * double(m_turningMs) / 1000.0, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

double GyrentaSimulator::ShaftAngle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ShaftAngleLocked();
}

bool GyrentaSimulator::IsLogging() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logging;
}

int GyrentaSimulator::LoggedRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logged.size();
}

GyrentaSimulator::Reading GyrentaSimulator::TurningReading(double angle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return TurningReadingLocked(angle);
}

GyrentaSimulator::Reading GyrentaSimulator::TurningReadingLocked(double angle) const
{
    // Transmissions, deviations, temperature and status words come from the scripted reading; only
    // the positions and the inclinometer follow the angle. At 90 degrees with radius1 1000, x1 is
    // offsetX1 and y1 is offsetY1 + 1000.
    Reading r = m_reading;
    const double radians = angle * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    r.x1 = m_shaft.offsetX1 + int(std::lround(m_shaft.radius1 * c));
    r.y1 = m_shaft.offsetY1 + int(std::lround(m_shaft.radius1 * s));
    r.x2 = m_shaft.offsetX2 + int(std::lround(m_shaft.radius2 * c));
    r.y2 = m_shaft.offsetY2 + int(std::lround(m_shaft.radius2 * s));
    r.inclinometerX = int(std::lround(m_shaft.inclinometer * c));
    r.inclinometerY = int(std::lround(m_shaft.inclinometer * s));
    return r;
}

GyrentaSimulator::Reading GyrentaSimulator::CurrentReading() const
{
    return m_turning ? TurningReadingLocked(ShaftAngleLocked()) : m_reading;
}

QByteArray GyrentaSimulator::ParametersForTurning()
{
    // Detectors: x and y pass unchanged (2048 is one). Inclinometer: the
    // angle is atan2(-sine, cosine) turned back, which is the shaft's angle.
    QVector<int> detector(14, 0);
    detector[0] = 2048;
    detector[1] = 2048;
    QVector<float> inclinometer(32, 0.0f);
    inclinometer[2] = -1.0f;
    inclinometer[3] = 1.0f;
    return ParametersWithTables(detector, detector, inclinometer);
}

void GyrentaSimulator::SetVersionText(const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_version = text;
}

void GyrentaSimulator::SetModeText(const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = text;
}

void GyrentaSimulator::SetInternalParametersText(const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The text is capped at 508 so that the VIEW_PARA length, size + 2 = 510, still splits into
    // two bytes of 255.
    m_parameters = text.left(508);
}

void GyrentaSimulator::SetErrorNumber(int number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errorNumber = number;
}

void GyrentaSimulator::SetSweepPackets(const QList<QByteArray>& packets)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets = packets;
    m_nextPacket = 0;
}

void GyrentaSimulator::QueueFaults(const QList<Fault>& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Fault f : faults)
        m_faults.push_back(f);
}

void GyrentaSimulator::SetPermanentFault(Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_permanent = fault;
}

char GyrentaSimulator::Address() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

void GyrentaSimulator::SetAddress(char address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_address = address;
}

void GyrentaSimulator::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

QByteArray GyrentaSimulator::ParametersWithTables(
    const QVector<int>& detector1, const QVector<int>& detector2, const QVector<float>& inclinometer)
{
    // Each number's sign is the character in front of it.
    auto token = [](double value, bool integer) {
        const double magnitude = value < 0 ? -value : value;
        const QByteArray digits
            = integer ? QByteArray::number(qint64(magnitude)) : QByteArray::number(magnitude, 'g', 9);
        // Each number is a sign character followed by its magnitude. Integers print truncated and
        // floats with up to nine significant digits, so -2.5 gives "-2.5" and 2048 gives " 2048".
        return (value < 0 ? "-" : " ") + digits;
    };
    QByteArray text(" SN4711 0506+1234 7 8 T");
    for (int c : detector1)
        text += token(c, true);
    text += " Det2";
    for (int c : detector2)
        text += token(c, true);
    text += " Inkl 32";
    for (float c : inclinometer)
        text += token(c, false);
    return text + ' ';
}

QList<GyrentaSimulator::Request> GyrentaSimulator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool GyrentaSimulator::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns true as soon as count requests are recorded, false if the time-out passes first.
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

QByteArray GyrentaSimulator::Word2x7(int value)
{
    // Only the low 14 bits are kept, in two bytes that each have the top bit set: 300 gives 0x82
    // 0xAC, and -1 gives 0xFF 0xFF.
    const int bits = value & 0x3FFF;
    QByteArray word;
    word.append(char(0x80 | (bits >> 7)));
    word.append(char(0x80 | (bits & 0x7F)));
    return word;
}

QByteArray GyrentaSimulator::Record(int x1, int y1, int inclinometerX, int inclinometerY, int x2, int y2,
    unsigned short firstWord, unsigned short secondWord)
{
    return Word2x7(x1) + Word2x7(y1) + Word2x7(inclinometerX) + Word2x7(inclinometerY) + Word2x7(x2)
        + Word2x7(y2) + Word2x7(firstWord) + Word2x7(secondWord);
}

void GyrentaSimulator::TakeRequests(QByteArray& unparsed)
{
    for (;;) {
        // A request starts with three zero bytes, its length and 0x02.
        const int start = unparsed.indexOf(QByteArray("\0\0\0", 3));
        if (start < 0) {
            // The last two bytes are kept because they may be the start of a zero run whose rest
            // has not arrived yet.
            unparsed = unparsed.right(2);
            return;
        }
        unparsed.remove(0, start);
        GyrentaRequestBytes bytes;
        const GyrentaSplit split = GyrentaTakeRequest(unparsed, bytes);
        if (split == GyrentaSplit::NEED_MORE)
            return;
        if (split == GyrentaSplit::NOT_A_REQUEST) {
            // Dropping one byte lets the search find a later zero run, so zeros that start no
            // request cannot stall parsing.
            unparsed.remove(0, 1);
            continue;
        }
        Request request;
        request.address = bytes.address;
        request.data = bytes.data;
        request.checkOk = bytes.checkOk;
        m_requests.append(request);
        // Requests with a bad tail or another address are recorded but get no answer.
        if (request.checkOk && (request.address == m_address || request.address == 'X'))
            Answer(request);
        NotifyLocked();
    }
}

QByteArray GyrentaSimulator::SumFrame(const QByteArray& data, Fault fault) const
{
    // OTHER_ADDRESS picks '2' for address '1' and '1' for any other address, so it never equals
    // the sensor's own address.
    return GyrentaSumFrame(fault == Fault::OTHER_ADDRESS ? char(m_address == '1' ? '2' : '1') : m_address,
        data, fault == Fault::CORRUPT_TAIL);
}

QByteArray GyrentaSimulator::CrcFrame(
    const QByteArray& lengthBytes, const QByteArray& data, Fault fault) const
{
    return GyrentaCrcFrame(fault == Fault::OTHER_ADDRESS ? char(m_address == '1' ? '2' : '1') : m_address,
        lengthBytes, data, fault == Fault::CORRUPT_TAIL);
}

QByteArray GyrentaSimulator::SingleData() const
{
    const Reading r = CurrentReading();
    QByteArray data;
    for (int v :
        { r.transmission1, r.transmission2, r.x1, r.deviationX1, r.y1, r.deviationY1, r.x2, r.deviationX2,
            r.y2, r.deviationY2, r.inclinometerX, r.inclinometerY, 0, 0, 0, 0, r.temperature })
        data += GyrSimField(v);
    // Seventeen fields come first, then both status words in hexadecimal and two zero fields.
    data += ' ' + GyrSimHex4(r.firstWord) + ' ' + GyrSimHex4(r.secondWord);
    data += GyrSimField(0) + GyrSimField(0);
    return data;
}

QByteArray GyrentaSimulator::ShortData() const
{
    const Reading r = CurrentReading();
    QByteArray data;
    // The temperature is sent divided by 100: 21500 gives 215.
    for (int v : { 0, r.temperature / 100, r.transmission1, r.x1, r.y1, r.transmission2, r.x2, r.y2, 0,
             r.inclinometerX, r.inclinometerY })
        data += GyrSimField(v);
    data += ' ' + GyrSimHex4(r.firstWord) + ' ' + GyrSimHex4(r.secondWord);
    data += GyrSimField(0);
    return data;
}

QByteArray GyrentaSimulator::Packet(int index, Fault fault) const
{
    // An index past the last packet gives an empty packet with a zero length word.
    const QByteArray records = m_packets.value(index);
    return CrcFrame(Word2x7(records.size()), records, fault);
}

void GyrentaSimulator::Answer(const Request& request)
{
    // One fault is taken per request that reaches Answer, the queued faults first. It is used up
    // even when the request turns out to be unknown and gets no answer.
    Fault fault = m_permanent;
    if (!m_faults.empty()) {
        fault = m_faults.front();
        m_faults.erase(m_faults.begin());
    }
    if (fault == Fault::SILENT)
        return;
    const QByteArray refusal("\x15\x15\x15");
    const QByteArray acknowledge("\x06\x06\x06");
    const QByteArray& data = request.data;
    QByteArray answer;
    // "e" reads m_reading's status words even while turning. "n=" answers 26 bytes: the text as it
    // is, or the first 15 bytes and the 11 from offset 33 of a long text. "t=" echoes the request.
    if (data == "s")
        answer = SumFrame(SingleData(), fault);
    else if (data == "c")
        answer = SumFrame(ShortData(), fault);
    else if (data == "e")
        answer = SumFrame(' ' + GyrSimHex4(m_reading.firstWord) + ' ' + GyrSimHex4(m_reading.secondWord)
                + GyrSimField(m_errorNumber),
            fault);
    else if (data == "v")
        answer = SumFrame(m_version, fault);
    else if (data.size() == 3 && data.startsWith("n="))
        answer = SumFrame(
            m_version.size() == 26 ? m_version : m_version.left(15) + m_version.mid(33, 11), fault);
    else if (data.size() == 6 && data.startsWith("t="))
        answer = SumFrame(data, fault);
    else if (data.startsWith("\x02MODE "))
        answer
            = CrcFrame(QByteArray::number(m_mode.size(), 16).toUpper().rightJustified(2, '0'), m_mode, fault);
    else if (data == "\x02VIEW_PARA") {
        // The two length bytes add up to the text size plus 2: 100 bytes give 102, sent as 51 and
        // 51; 101 bytes give 51 and 52.
        const int n = m_parameters.size() + 2;
        QByteArray length;
        length.append(char(n / 2));
        length.append(char(n - n / 2));
        answer = CrcFrame(length, m_parameters, fault);
    } else if (data == "\x02START ") {
        answer = acknowledge;
        // START is always acknowledged but starts logging only while turning. The first sample is
        // due at once, so LogUpToClock records the current angle immediately.
        if (m_turning && fault != Fault::REFUSE) {
            // Logging starts with the reading at this angle.
            m_logging = true;
            m_logged.clear();
            m_nextSampleMs = m_turningMs;
            LogUpToClock();
        }
    } else if (data.startsWith("\x02STOP ")) {
        // While turning, the log replaces any scripted packets, cut into runs of recordsPerPacket:
        // 40 records at 16 give packets of 16, 16 and 8. Otherwise the packets from
        // SetSweepPackets stay.
        if (m_turning && fault != Fault::REFUSE) {
            m_logging = false;
            m_packets.clear();
            for (int i = 0; i < m_logged.size(); i += m_shaft.recordsPerPacket) {
                QByteArray packet;
                for (const QByteArray& record : m_logged.mid(i, m_shaft.recordsPerPacket))
                    packet += record;
                m_packets.append(packet);
            }
        }
        m_nextPacket = 0;
        answer = Packet(m_nextPacket, fault);
    } else if (data == "\x02PACKET") {
        // PACKET moves on before sending, and past the last packet it acknowledges instead. RESEND
        // below repeats the current packet without moving on.
        ++m_nextPacket;
        answer = m_nextPacket < m_packets.size() ? Packet(m_nextPacket, fault) : acknowledge;
    } else if (data == "\x02RESEND")
        answer = m_nextPacket < m_packets.size() ? Packet(m_nextPacket, fault) : acknowledge;
    else
        return;
    // REFUSE replaces any answer built above. START and STOP skip their logging changes for it,
    // while PACKET's step still happens.
    if (fault == Fault::REFUSE)
        answer = refusal;
    QueueAnswerLocked(answer);
    // The new address holds from the next request on, unless refused.
    if (fault != Fault::REFUSE && data.size() == 3 && data.startsWith("n=") && QByteArray("0123456789ABCDEF").contains(data.at(2)))
        m_address = data.at(2);
}

} // namespace k4test
