#include "tests/sim/mcu/McuSimulator.h"

#include "common/CJXPlatform.h"
#include "tools/mcu/msp_parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace k4test {

namespace {

void McuSimPut32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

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
    m_battery[0] = char(7400 & 0xFF);
    m_battery[1] = char(7400 >> 8);
    m_battery[4] = char(80);
    m_clockBase = uint32_t(std::time(nullptr));
    m_clockSetAt = std::chrono::steady_clock::now();
}

McuSimulator::~McuSimulator()
{
    Stop();
}

bool McuSimulator::Start(const QString& linkPath)
{
    if (m_thread.joinable())
        return false;
    m_linkPath = linkPath.isEmpty() ? CJXPlatform::Path("/dev/ttyS2") : linkPath;
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        Stop();
        return false;
    }
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        Stop();
        return false;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw;
    if (m_slave < 0 || tcgetattr(m_slave, &raw) != 0) {
        Stop();
        return false;
    }
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    QDir().mkpath(QFileInfo(m_linkPath).absolutePath());
    const QByteArray link = QFile::encodeName(m_linkPath);
    struct stat st;
    if (lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        unlink(link.constData());
    if (symlink(name, link.constData()) != 0 || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_linkPath.clear();
        Stop();
        return false;
    }
    m_stopping = false;
    m_thread = std::thread(&McuSimulator::Run, this);
    return true;
}

void McuSimulator::Stop()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        Wake();
        m_thread.join();
    }
    if (!m_linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(m_linkPath);
        struct stat st;
        if (lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            unlink(link.constData());
    }
    for (int* fd : { &m_master, &m_slave, &m_wake[0], &m_wake[1] }) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void McuSimulator::SetLedState(const QByteArray& state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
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
        Queue(bytes, 0);
    }
    Wake();
}

bool McuSimulator::WaitForSent(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_outbox.empty(); });
}

QByteArray McuSimulator::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool McuSimulator::WaitForReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this, count] { return m_received.size() >= count; });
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
    packet.size = uint16_t(std::min<int>(data.size(), MSP_MAX_DATA));
    std::memcpy(packet.data, data.constData(), packet.size);
    uint8_t frame[MSP_FRAME_BUFFER];
    size_t length = 0;
    if (msp_frame_encode(frame, &packet, &length) != 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(frame), int(length));
}

void McuSimulator::Wake()
{
    if (m_wake[1] >= 0) {
        const char c = 1;
        const ssize_t written = write(m_wake[1], &c, 1);
        (void)written;
    }
}

void McuSimulator::Queue(const QByteArray& bytes, int delayMs)
{
    Pending pending { std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), bytes };
    // Stable by due time: what is due together goes out in the order asked.
    auto at = std::upper_bound(m_outbox.begin(), m_outbox.end(), pending,
        [](const Pending& a, const Pending& b) { return a.due < b.due; });
    m_outbox.insert(at, pending);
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
    if (m_mode == AnswerMode::WITHHOLD)
        return;
    QByteArray frame = Frame(id, answer);
    if (m_mode == AnswerMode::CORRUPT) {
        const int digit = frame.size() - 2; // the last CRC digit
        frame[digit] = frame.at(digit) == '0' ? '1' : '0';
    }
    Queue(frame, m_delayMs);
}

void McuSimulator::TakeRequests()
{
    for (;;) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(m_unparsed.constData());
        msp_packet packet;
        const uint8_t* end = nullptr;
        const int result = msp_frame_decode(&packet, &end, bytes, size_t(m_unparsed.size()));
        if (result == -2) {
            m_unparsed.clear();
            return;
        }
        if (result == -3)
            return;
        if (result == 0) {
            m_requests.append(packet.id);
            Answer(packet.id, packet.data, packet.size);
        }
        // A bad frame is dropped and reading goes on after it.
        m_unparsed.remove(0, int(end + 1 - bytes));
    }
}

bool McuSimulator::WriteDue()
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_outbox.empty() && m_outbox.front().due <= now) {
        QByteArray& bytes = m_outbox.front().bytes;
        const ssize_t n = write(m_master, bytes.constData(), size_t(bytes.size()));
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
        bytes.remove(0, int(n));
        if (!bytes.isEmpty())
            return false;
        m_outbox.pop_front();
        m_changed.notify_all();
    }
    return true;
}

void McuSimulator::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        const bool written = WriteDue();
        int timeout = -1;
        if (written && !m_outbox.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_outbox.front().due - std::chrono::steady_clock::now());
            timeout = int(std::max<long long>(0, left.count() + 1));
        }
        pollfd fds[2]
            = { { m_master, short(POLLIN | (written ? 0 : POLLOUT)), 0 }, { m_wake[0], POLLIN, 0 } };
        lock.unlock();
        poll(fds, 2, timeout);
        char drain[64];
        while (read(m_wake[0], drain, sizeof drain) > 0) { }
        lock.lock();
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        m_received.append(buffer, int(n));
        m_unparsed.append(buffer, int(n));
        TakeRequests();
        m_changed.notify_all();
    }
}

} // namespace k4test
