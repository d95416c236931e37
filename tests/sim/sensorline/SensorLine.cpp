/*
 * Simulates a serial device on a pseudo-terminal pair. Start opens a raw master/slave pair, puts a
 * symlink to the slave at the given path, and launches a thread running Run. Under m_mutex, Run
 * writes every queued piece whose due time has passed, then drops the lock while it polls the
 * master and a wake pipe. Bytes read from the master go both to the received log and to the
 * unparsed buffer that the subclass's TakeRequests consumes. Callers queue answers under the lock
 * and call Wake afterwards. Respond and RespondTo drive the same TakeRequests into a capture
 * buffer instead of the outbox, so they need no line.
 */
#include "tests/sim/sensorline/SensorLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace k4test {

SensorLine::SensorLine() = default;

SensorLine::~SensorLine()
{
    // Stop joins the thread, removes the link and closes the descriptors.
    Stop();
}

bool SensorLine::Start(const QString& linkPath)
{
    // A second Start while the thread runs is refused, and the descriptors already open are left
    // as they are.
    if (m_thread.joinable())
        return false;
    m_linkPath = linkPath;
    // Each failure path goes through Stop, which closes only the descriptors that are non-negative
    // and resets them to -1.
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
    // Raw mode turns off echo, line editing and byte translation. Without it, answer bytes could
    // be altered, and requests written by the program would be echoed back into the master and
    // parsed as new input.
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    // With a non-blocking master, WriteDue gets EAGAIN instead of stalling with the lock held when
    // the pty buffer is full.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // Only an existing symlink is replaced; a regular file at the path makes symlink fail, and
    // Start returns false.
    QDir().mkpath(QFileInfo(m_linkPath).absolutePath());
    const QByteArray link = QFile::encodeName(m_linkPath);
    struct stat st;
    if (lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        unlink(link.constData());
    // Both ends of the wake pipe are non-blocking: Wake cannot block on a full pipe, and Run's
    // drain loop ends at EAGAIN.
    if (symlink(name, link.constData()) != 0 || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_linkPath.clear();
        Stop();
        return false;
    }
    // Resetting the flag lets a line that was stopped before start again.
    m_stopping = false;
    m_thread = std::thread(&SensorLine::Run, this);
    return true;
}

void SensorLine::Stop()
{
    // The flag is set under the lock because Run reads it under the lock. Wake is needed because
    // Run's poll may have no timeout and would otherwise never see the flag.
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
    // Because every descriptor ends at -1, Stop may run more than once, for example after a failed
    // Start and again from the destructor.
    for (int* fd : { &m_master, &m_slave, &m_wake[0], &m_wake[1] }) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void SensorLine::SetPieces(int pieceBytes, int gapMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Negative values clamp to 0, and a piece size of 0 sends each answer whole.
    m_pieceBytes = std::max(0, pieceBytes);
    m_gapMs = std::max(0, gapMs);
}

void SensorLine::SendRaw(const QByteArray& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The delay is 0, but QueueLocked still places the bytes after the last queued piece, so
        // noise never overtakes an answer already queued.
        QueueLocked(bytes, 0);
    }
    Wake();
}

// The line thread shortens what it queued as it writes; a copy of its own
// keeps that from touching the caller's array, whose reference count Qt's
// library changes out of the thread sanitizer's sight.
QByteArray SensorLine::Unshared(const QByteArray& bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

void SensorLine::QueueLocked(const QByteArray& bytes, int delayMs)
{
    // In capture mode (Respond, RespondTo) the bytes are appended to the caller's answer with no
    // timing at all.
    if (bytes.isEmpty())
        return;
    if (m_capture) {
        m_capture->append(bytes);
        return;
    }
    // Example: if the last queued piece is due at +30 ms and this one asks for 0 ms, it gets +30
    // ms, so pieces stay in queue order.
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    // Pieces keep their order: never before what is queued already.
    if (!m_outbox.empty() && m_outbox.back().due > due)
        due = m_outbox.back().due;
    m_outbox.push_back({ due, Unshared(bytes) });
}

void SensorLine::QueueByDueLocked(const QByteArray& bytes, int delayMs)
{
    if (bytes.isEmpty())
        return;
    if (m_capture) {
        m_capture->append(bytes);
        return;
    }
    // upper_bound places the new entry after every entry due at the same time or earlier. With
    // entries due at 10 and 50 ms, a new one due at 10 goes between them.
    Pending pending { std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), Unshared(bytes) };
    // Stable by due time: what is due together goes out in the order asked.
    auto at = std::upper_bound(m_outbox.begin(), m_outbox.end(), pending,
        [](const Pending& a, const Pending& b) { return a.due < b.due; });
    m_outbox.insert(at, pending);
}

void SensorLine::QueueAnswerLocked(const QByteArray& bytes)
{
    // Example: 10 bytes with pieceBytes 4 and gapMs 5 become pieces of 4, 4 and 2 bytes, due at 0,
    // 5 and 10 ms. mid returns the shorter tail.
    if (m_pieceBytes <= 0) {
        QueueLocked(bytes, 0);
        return;
    }
    int delay = 0;
    for (int i = 0; i < bytes.size(); i += m_pieceBytes) {
        QueueLocked(bytes.mid(i, m_pieceBytes), delay);
        delay += m_gapMs;
    }
}

QByteArray SensorLine::Respond(const QByteArray& requestBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray answer;
    // The request is copied, so the bytes the sensor removes as it takes requests come out of this
    // copy, not out of the caller's array.
    QByteArray pending = requestBytes;
    // m_capture is non-null only while the lock is held, so the line thread never sees it set.
    m_capture = &answer;
    TakeRequests(pending);
    m_capture = nullptr;
    return answer;
}

QByteArray SensorLine::RespondTo(QByteArray& pending)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray answer;
    m_capture = &answer;
    TakeRequests(pending);
    m_capture = nullptr;
    return answer;
}

bool SensorLine::WaitForSent(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_outbox.empty(); });
}

qint64 SensorLine::SentCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

int SensorLine::WriteCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

QByteArray SensorLine::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool SensorLine::WaitForReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is compared with every byte received since Start, not only with those still
    // unparsed.
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

void SensorLine::Wake()
{
    if (m_wake[1] >= 0) {
        const char byte = 1;
        // The result is ignored: if the pipe is full, a wake is already pending.
        if (write(m_wake[1], &byte, 1) < 0) { }
    }
}

bool SensorLine::WriteDue()
{
    // The time is taken once, so a piece that falls due during this loop waits for the next round.
    const auto now = std::chrono::steady_clock::now();
    while (!m_outbox.empty() && m_outbox.front().due <= now) {
        QByteArray& bytes = m_outbox.front().bytes;
        const ssize_t n = write(m_master, bytes.constData(), size_t(bytes.size()));
        // EAGAIN returns false, so Run polls for POLLOUT. Any other error returns true, and the
        // piece stays at the front.
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
        m_sent += n;
        ++m_writes;
        // After a partial write the remainder stays at the front, and the loop stops so that the
        // rest waits for the line.
        bytes.remove(0, int(n));
        if (!bytes.isEmpty())
            return false;
        m_outbox.pop_front();
        // This wakes WaitForSent once the outbox empties.
        m_changed.notify_all();
    }
    return true;
}

void SensorLine::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        const bool written = WriteDue();
        // A timeout of -1 waits indefinitely for input or a wake. The added millisecond stops
        // truncation from waking the thread early: 4.6 ms left truncates to 4 and becomes 5.
        int timeout = -1;
        if (written && !m_outbox.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_outbox.front().due - std::chrono::steady_clock::now());
            timeout = int(std::max<long long>(0, left.count() + 1));
        }
        // POLLOUT is asked for only when a write was held back by a full line.
        pollfd fds[2]
            = { { m_master, short(POLLIN | (written ? 0 : POLLOUT)), 0 }, { m_wake[0], POLLIN, 0 } };
        lock.unlock();
        poll(fds, 2, timeout);
        char drain[64];
        // Every pending wake byte is drained, so the next poll does not return at once.
        while (read(m_wake[0], drain, sizeof drain) > 0) { }
        lock.lock();
        // After a wake, a timeout or POLLOUT without input, the loop goes back to write the due
        // pieces and check m_stopping.
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        m_received.append(buffer, int(n));
        m_unparsed.append(buffer, int(n));
        // TakeRequests removes what it consumed. An incomplete request stays in m_unparsed until
        // more bytes arrive, and the notify wakes WaitForReceived.
        TakeRequests(m_unparsed);
        m_changed.notify_all();
    }
}

} // namespace k4test
