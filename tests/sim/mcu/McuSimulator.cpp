/*
 * Simulates the microcontroller's side of the serial line. Incoming bytes reach TakeRequests,
 * which decodes frames, records each good request id and lets Answer build the reply from the
 * values the setters stored. Answers and test-sent bytes are both queued through QueueByDueLocked:
 * answers with the configured delay, test bytes with none. The setters, Clock, Requests and the
 * queueing share m_mutex, and Answer expects it held. The clock is a base value plus the steady
 * time since it was set, so it advances without a timer.
 */
#include "tests/sim/mcu/McuSimulator.h"

#include "platform/CJXPlatform.h"
#include "tools/mcu/msp_parse.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace k4test {

namespace {

// Appends v least significant byte first: 0x01020304 gives the bytes 04 03 02 01.
void McuSimPut32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

// Reads four bytes as a little-endian value, the reverse of McuSimPut32.
uint32_t McuSimGet32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

McuSimulator::McuSimulator()
    : m_ledState(LED_STATE_BYTES, '\0')
{
    // Battery: 7.4 V, 0 mA, 80 % charged, no flags.
    m_battery = QByteArray(BATTERY_BYTES, '\0');
    // Millivolts go little-endian into bytes 0 and 1 (7400 is 0x1CE8, so E8 then 1C) and the
    // charge percentage into byte 4; every other byte stays zero.
    m_battery[0] = char(7400 & 0xFF);
    m_battery[1] = char(7400 >> 8);
    m_battery[4] = char(80);
    // The clock starts at the host's wall-clock seconds and counts on from this steady-clock
    // instant.
    m_clockBase = uint32_t(std::time(nullptr));
    m_clockSetAt = std::chrono::steady_clock::now();
}

McuSimulator::~McuSimulator()
{
    Stop();
}

bool McuSimulator::Start(const QString& linkPath)
{
    return SensorLine::Start(linkPath.isEmpty() ? CJXPlatform::Path("/dev/ttyS2") : linkPath);
}

void McuSimulator::SetLedState(const QByteArray& state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Truncated or zero-padded, so the answer to 0x0308 always has exactly LED_STATE_BYTES bytes.
    m_ledState = state.left(LED_STATE_BYTES).leftJustified(LED_STATE_BYTES, '\0');
}

void McuSimulator::SetBattery(const QByteArray& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_battery = record.left(BATTERY_BYTES).leftJustified(BATTERY_BYTES, '\0');
}

void McuSimulator::SetBuildWord(uint32_t build)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_build = build;
}

void McuSimulator::SetClock(uint32_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clockBase = seconds;
    m_clockSetAt = std::chrono::steady_clock::now();
}

uint32_t McuSimulator::Clock() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ClockLocked();
}

uint32_t McuSimulator::ClockLocked() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_clockSetAt;
    // Whole seconds since the last set are added, truncated: a base of 1000 set 2.7 s ago reads
    // 1002. The sum wraps modulo 2^32.
    return m_clockBase + uint32_t(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

void McuSimulator::SetAnswerMode(AnswerMode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

void McuSimulator::SetAnswerDelay(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative delay is treated as none.
    m_delayMs = std::max(ms, 0);
}

void McuSimulator::SendKey(uint8_t value, uint8_t code)
{
    SendFrame(ID_KEY, QByteArray().append(char(value)).append(char(code)));
}

void McuSimulator::SendEvent(uint16_t code, uint16_t value)
{
    QByteArray data;
    data.append(char(code & 0xFF))
        .append(char(code >> 8))
        .append(char(value & 0xFF))
        .append(char(value >> 8));
    SendFrame(ID_EVENT, data);
}

void McuSimulator::SendDebugText(const QByteArray& text)
{
    SendFrame(ID_DEBUG_TEXT, text);
}

void McuSimulator::SendFrame(uint16_t id, const QByteArray& data)
{
    SendRaw(Frame(id, data));
}

void McuSimulator::SendRaw(const QByteArray& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Test-sent bytes are queued with no delay, and Wake is called only after the lock is
        // released.
        QueueByDueLocked(bytes, 0);
    }
    Wake();
}

QList<uint16_t> McuSimulator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QByteArray McuSimulator::Frame(uint16_t id, const QByteArray& data)
{
    msp_packet packet;
    std::memset(&packet, 0, sizeof packet);
    packet.id = id;
    // Data longer than MSP_MAX_DATA is cut to fit; if encoding fails the result is an empty array.
    packet.size = uint16_t(std::min<int>(data.size(), MSP_MAX_DATA));
    std::memcpy(packet.data, data.constData(), packet.size);
    uint8_t frame[MSP_FRAME_BUFFER];
    size_t length = 0;
    if (msp_frame_encode(frame, &packet, &length) != 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(frame), int(length));
}

void McuSimulator::Answer(uint16_t requestId, const uint8_t* data, int size)
{
    uint16_t id = ID_ACK;
    QByteArray answer;
    switch (requestId) {
    case 0x0102:
    case 0x0300:
    case 0x0302:
        break;
    case 0x0306:
        if (size >= 4) {
            // 0x0306 sets the clock from its first four data bytes, little-endian; shorter data
            // leaves the clock unchanged but is still acknowledged.
            m_clockBase = McuSimGet32(data);
            m_clockSetAt = std::chrono::steady_clock::now();
        }
        break;
    case 0x0308:
        id = 0x0309;
        answer = m_ledState;
        break;
    case 0x040B:
        id = 0x040C;
        answer = m_battery;
        break;
    case 0x0500:
        id = 0x0501;
        McuSimPut32(answer, m_build);
        break;
    case 0x0307:
        id = 0x0307;
        McuSimPut32(answer, ClockLocked());
        break;
    default:
        return; // not a request of this microcontroller
    }
    // The mode is applied only after the request has taken effect, so a withheld 0x0306 still sets
    // the clock.
    if (m_mode == AnswerMode::WITHHOLD)
        return;
    QByteArray frame = Frame(id, answer);
    if (m_mode == AnswerMode::CORRUPT) {
        const int digit = frame.size() - 2; // the last CRC digit
        // Any digit is changed: '0' becomes '1' and every other character becomes '0', so the CRC
        // no longer matches.
        frame[digit] = frame.at(digit) == '0' ? '1' : '0';
    }
    QueueByDueLocked(frame, m_delayMs);
}

void McuSimulator::TakeRequests(QByteArray& unparsed)
{
    for (;;) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(unparsed.constData());
        msp_packet packet;
        const uint8_t* end = nullptr;
        // After each frame, good or bad, the bytes up to and including end are removed. -2
        // discards the whole buffer, and -3 returns with the buffer kept for the next call.
        const int result = msp_frame_decode(&packet, &end, bytes, size_t(unparsed.size()));
        if (result == -2) {
            unparsed.clear();
            return;
        }
        if (result == -3)
            return;
        if (result == 0) {
            // The id is recorded before Answer runs, so ids this controller does not answer still
            // appear in Requests.
            m_requests.append(packet.id);
            Answer(packet.id, packet.data, packet.size);
        }
        // A bad frame is dropped and reading goes on after it.
        unparsed.remove(0, int(end + 1 - bytes));
    }
}

} // namespace k4test
