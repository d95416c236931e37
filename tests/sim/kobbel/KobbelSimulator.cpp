/*
 * Simulates the adapter box on the byte stream that SensorLine feeds in. TakeRequests splits the
 * incoming bytes into box request frames and bytes meant for the sensor behind the box, and
 * records each request. Answer replies with a framed body, applying any queued or permanent fault.
 * Settings, faults and recorded requests are accessed under m_mutex, and WaitForRequests waits on
 * m_changed. VeskGyrDevInfo builds a sensor responder that parses Vesk frames itself.
 */
#include "tests/sim/kobbel/KobbelSimulator.h"

#include "tests/sim/vesk/VeskWire.h"

#include <algorithm>

namespace k4test {

namespace {

const QByteArray KOBBEL_SIM_REQUEST_START("\0\0\0", 3);

// Could a box request start at the position, as far as the bytes go?
bool KobbelSimHeaderAt(const QByteArray& bytes, int at)
{
    // Byte 3 is the length and is not compared. Only the bytes present are checked, so a partial
    // header at the end of the buffer, such as two zero bytes, still counts as a possible start
    // and is held back.
    static const char header[6] = { 0, 0, 0, '?', 0x02, 'G' };
    for (int i = 0; i < 6 && at + i < bytes.size(); ++i) {
        if (i != 3 && bytes.at(at + i) != header[i])
            return false;
    }
    return true;
}

// The sum of the bytes from index from up to but not including to, modulo 256.
unsigned int KobbelSimSum(const QByteArray& bytes, int from, int to)
{
    unsigned int sum = 0;
    for (int i = from; i < to; ++i)
        sum += static_cast<unsigned char>(bytes.at(i));
    return sum & 0xFF;
}

QByteArray KobbelSimHex(unsigned int sum)
{
    // Two upper-case hex digits: 10 gives "0A".
    return QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

} // namespace

KobbelSimulator::KobbelSimulator() = default;

KobbelSimulator::~KobbelSimulator()
{
    // Stopped here so the line stops running before the members it uses are destroyed.
    Stop();
}

void KobbelSimulator::SetVersionText(const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_version = text;
}

void KobbelSimulator::SetChargeText(const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_charge = text;
}

void KobbelSimulator::SetSensor(SensorLine* sensor)
{
    if (!sensor) {
        SetSensorResponder(SensorResponder());
        return;
    }
    SetSensorResponder([sensor](QByteArray& pending) { return sensor->RespondTo(pending); });
}

void KobbelSimulator::SetSensorResponder(const SensorResponder& responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor = responder;
    // Pending bytes are dropped so a new responder never sees bytes left over from the old one.
    m_sensorPending.clear();
}

void KobbelSimulator::QueueFaults(const QList<Fault>& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Appended after faults that are still queued; Answer takes them from the front.
    m_faults.insert(m_faults.end(), faults.begin(), faults.end());
}

void KobbelSimulator::SetPermanentFault(Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_permanent = fault;
}

QList<KobbelSimulator::Request> KobbelSimulator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QList<QByteArray> KobbelSimulator::Bodies() const
{
    QList<QByteArray> bodies;
    for (const Request& request : Requests())
        bodies << request.body;
    return bodies;
}

bool KobbelSimulator::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns whether at least count requests were recorded before the timeout. ClearRequests
    // resets the list, so count is measured from the last clear.
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

QByteArray KobbelSimulator::Mode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

char KobbelSimulator::BaudCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_baudCode;
}

void KobbelSimulator::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

QByteArray KobbelSimulator::Frame(const QByteArray& body)
{
    // For body "ACK" the sum of the bytes from the zero byte on is 283, so the frame ends in
    // "+1B". The length byte holds the body size truncated to a char.
    QByteArray frame(";;;");
    frame.append('\0');
    frame.append(char(body.size()));
    frame.append('\x02');
    frame.append('G');
    frame.append(body);
    const unsigned int sum = KobbelSimSum(frame, 3, frame.size());
    frame.append('+');
    frame.append(KobbelSimHex(sum));
    return frame;
}

KobbelSimulator::SensorResponder KobbelSimulator::VeskGyrDevInfo(
    quint32 serial, VeskGyrFault fault, std::atomic<int>* requests)
{
    return [serial, fault, requests](QByteArray& pending) {
        QByteArray answers;
        for (;;) {
            // Bytes before a 0x10 start are dropped, a frame runs up to the next 0x14, and an
            // unfinished frame is kept from its start for the next call.
            const int start = pending.indexOf('\x10');
            if (start < 0) {
                pending.clear();
                return answers;
            }
            const int end = pending.indexOf('\x14', start);
            if (end < 0) {
                pending.remove(0, start);
                return answers;
            }
            const QByteArray frame = pending.mid(start, end - start + 1);
            pending.remove(0, end + 1);
            VeskWire::Header request;
            QByteArray data;
            // Frames that fail to parse, or that are not a VeskGyr 0x300 request, are consumed and
            // get no answer.
            if (!VeskWire::ReadRequest(frame, request, data) || request.deviceClass != VeskWire::CLASS_VESKGYR
                || request.telegramId != 0x300)
                continue;
            if (requests)
                ++*requests;
            VeskWire::Header header = VeskWire::AnswerTo(request, 0x301, serial);
            if (fault == VeskGyrFault::VESK_CLASS)
                header.deviceClass = VeskWire::CLASS_VESK;
            if (fault == VeskGyrFault::OTHER_TCN)
                header.tcn = quint8(header.tcn + 1);
            // 322 zero bytes with the serial, as VeskWire::U32 encodes it, in the first four.
            QByteArray info(322, '\0');
            info.replace(0, 4, VeskWire::U32(serial));
            QByteArray raw = VeskWire::Raw(header, info);
            if (fault == VeskGyrFault::BAD_CRC)
                raw[raw.size() - 1] = char(raw.at(raw.size() - 1) ^ 0x5A);
            answers += VeskWire::Frame(raw);
        }
    };
}

int KobbelSimulator::SensorBytes(const QByteArray& unparsed)
{
    for (int at = 0; at < unparsed.size(); ++at) {
        if (KobbelSimHeaderAt(unparsed, at))
            return at;
    }
    return unparsed.size();
}

void KobbelSimulator::TakeRequests(QByteArray& unparsed)
{
    for (;;) {
        const int passOn = SensorBytes(unparsed);
        if (passOn > 0) {
            // Without a mode the box drops what is not its own.
            if (!m_mode.isEmpty() && m_sensor) {
                m_sensorPending.append(unparsed.left(passOn));
                // The responder gets everything passed on since its last call, removes what it
                // used, and its answer is queued on the line.
                QueueAnswerLocked(m_sensor(m_sensorPending));
            }
            unparsed.remove(0, passOn);
        }
        // A request needs the 6 header bytes, n body bytes, '+' and two sum digits; a shorter
        // buffer waits for more bytes.
        if (unparsed.size() < 6)
            return;
        // For "VERS", n is 4 and the whole frame is 13 bytes.
        const int n = static_cast<unsigned char>(unparsed.at(3));
        if (unparsed.size() < 6 + n + 3)
            return;
        Request request;
        request.body = unparsed.mid(6, n);
        // The sum runs from the length byte to the end of the body, as in Frame. A request with a
        // bad sum is recorded but not answered.
        request.checkOk = unparsed.at(6 + n) == '+'
            && unparsed.mid(7 + n, 2) == KobbelSimHex(KobbelSimSum(unparsed, 3, 6 + n));
        unparsed.remove(0, 6 + n + 3);
        m_requests.append(request);
        if (request.checkOk)
            Answer(request);
        NotifyLocked();
    }
}

void KobbelSimulator::Answer(const Request& request)
{
    // Each checked request that reaches here uses up one queued fault, even a word that gets no
    // answer; the permanent fault applies only once the queue is empty.
    Fault fault = m_permanent;
    if (!m_faults.empty()) {
        fault = m_faults.front();
        m_faults.erase(m_faults.begin());
    }
    QByteArray body;
    const QByteArray& word = request.body;
    const bool mode = word == "OEM_SEN" || word == "PASS" || word == "PPLUS" || word == "GYR_MOD";
    if (word == "VERS")
        body = m_version;
    else if (word == "CHARGE")
        body = m_charge;
    else if (mode || word == "CHECK" || word == "PING" || (word.startsWith("BRATE") && word.size() == 6))
        body = "ACK";
    else
        return;
    switch (fault) {
    case Fault::SILENT:
        return;
    case Fault::REFUSE:
        QueueAnswerLocked(Frame("NAK"));
        return;
    case Fault::CORRUPT_SUM: {
        QByteArray frame = Frame(body);
        // Turns a final '0' into '1' and any other digit into '0', so the digit always changes.
        frame[frame.size() - 1] = frame.at(frame.size() - 1) == '0' ? '1' : '0';
        QueueAnswerLocked(frame);
        return;
    }
    case Fault::GARBAGE:
        QueueAnswerLocked(QByteArray(";;;;+\x01garbage"));
        return;
    case Fault::NONE:
        break;
    }
    // Mode and baud-rate changes take effect only with an unfaulted answer; switching mode drops
    // bytes still pending for the sensor.
    if (mode) {
        m_mode = word;
        m_sensorPending.clear();
    } else if (word.startsWith("BRATE")) {
        m_baudCode = word.at(5);
    }
    QueueAnswerLocked(Frame(body));
}

} // namespace k4test
