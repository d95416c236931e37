/*
 * Stands in for the daemon that owns the controller line and speaks its FIFO protocol of fixed
 * RECORD_SIZE records. Clients write requests to one server FIFO and receive answers on a per-pid
 * FIFO. Start creates that FIFO and a wake pipe and runs Run on a thread; Run cuts the stream into
 * records, passes each to Handle, then lists it and notifies WaitForRecords. Handle registers
 * clients on OPEN, removes them on CLOSE, and answers other ids from m_replies, either directly or
 * through the single waiting pid and an optional hold list.
 */
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include "platform/CJXPlatform.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k4test {

namespace {

// Both paths are mapped through CJXPlatform::Path in Start; each client's reply FIFO lives in the
// same folder.
const char* const SIM_FOLDER = "/tmp/.mcudaemon";
const char* const SIM_SERVER_FIFO = "/tmp/.mcudaemon/mcudaemon_fifo";

// Four bytes, least significant first: 0x12345678 gives 78 56 34 12.
QByteArray SimLe32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

void SimPut16(QByteArray& record, int offset, uint16_t value)
{
    record[offset] = char(value & 0xFF);
    record[offset + 1] = char(value >> 8);
}

void SimPut32(QByteArray& record, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The CRC of the serial frame that carried an answer: CRC-16 with polynomial
// 0x8005 over "@", the id in four hex digits and the escaped data.
uint16_t SimFrameCrc(uint16_t id, const QByteArray& data)
{
    // The id becomes four uppercase hex digits, so 0x40C gives "@040C". Bytes 0x3D to 0x40 are
    // escaped as '?' followed by the byte plus 0x40, so a data '@' becomes '?' and 0x80 before the
    // CRC runs.
    QByteArray frame = "@" + QByteArray::number(id, 16).rightJustified(4, '0').toUpper();
    for (char c : data) {
        if (c >= 0x3D && c <= 0x40)
            frame += '?' + char(c + 0x40);
        else
            frame += c;
    }
    // A bitwise CRC, most significant bit first, starting from zero with no final inversion.
    uint16_t crc = 0;
    for (char c : frame) {
        crc ^= uint16_t(uint8_t(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

McuDaemonSimulator::Reply SimAnswer(uint16_t id, const QByteArray& data)
{
    McuDaemonSimulator::Reply reply;
    reply.id = id;
    reply.data = data;
    return reply;
}

} // namespace

McuDaemonSimulator::McuDaemonSimulator()
{
    // By default the four commands get an empty ACK, and the others get zero-filled data of fixed
    // sizes; SetReply and the setters change them.
    for (uint16_t command : { 0x0102, 0x0300, 0x0302, 0x0306 })
        m_replies[command] = SimAnswer(ACK, QByteArray());
    m_replies[0x0308] = SimAnswer(0x0309, QByteArray(84, '\0'));
    m_replies[0x040B] = SimAnswer(0x040C, QByteArray(28, '\0'));
    m_replies[0x0500] = SimAnswer(0x0501, SimLe32(0));
    m_replies[0x0307] = SimAnswer(0x0307, SimLe32(0));
}

McuDaemonSimulator::~McuDaemonSimulator()
{
    Stop();
}

bool McuDaemonSimulator::Start()
{
    // A second Start while the thread runs fails without touching anything.
    if (m_thread.joinable())
        return false;
    // A client that leaves while its answer is written must not end the test.
    signal(SIGPIPE, SIG_IGN);

    m_folder = CJXPlatform::Path(SIM_FOLDER);
    m_serverPath = CJXPlatform::Path(SIM_SERVER_FIFO);
    QDir().mkpath(m_folder);
    const QByteArray server = QFile::encodeName(m_serverPath);
    // A FIFO left from an earlier run is removed so that mkfifo can create it fresh.
    unlink(server.constData());
    if (mkfifo(server.constData(), 0600) != 0)
        return false;
    // Read-write: no end of file when the last client closes.
    m_serverFd = open(server.constData(), O_RDWR | O_CLOEXEC);
    if (m_serverFd < 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
        // Stop closes whatever was opened and removes the FIFO just made.
        Stop();
        return false;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

void McuDaemonSimulator::Stop()
{
    if (m_thread.joinable()) {
        const char stop = 's';
        // The byte makes Run's poll, or a Delay in progress, return. It is never read, so both of
        // them see it.
        if (write(m_wake[1], &stop, 1) < 0) { }
        m_thread.join();
    }
    // Client descriptors are closed only after the join, once no thread uses them.
    for (int fd : m_clients)
        close(fd);
    m_clients.clear();
    m_waitingPid = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.clear();
    }
    for (int& fd : m_wake) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    if (m_serverFd >= 0) {
        close(m_serverFd);
        m_serverFd = -1;
        unlink(QFile::encodeName(m_serverPath).constData());
    }
}

void McuDaemonSimulator::SetReply(uint16_t requestId, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[requestId] = reply;
}

void McuDaemonSimulator::SetSilent(uint16_t requestId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An id with no entry gets a default Reply inserted first, so this also makes the id known to
    // Handle.
    m_replies[requestId].kind = Reply::SILENT;
}

void McuDaemonSimulator::SetAnswerData(uint16_t requestId, const QByteArray& data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[requestId].data = data;
}

void McuDaemonSimulator::SetRefuseOpen(bool refuse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuseOpen = refuse;
}

void McuDaemonSimulator::SetClock(uint32_t seconds)
{
    // The clock is just the data of the 0x0307 answer: four little-endian bytes.
    SetAnswerData(0x0307, SimLe32(seconds));
}

void McuDaemonSimulator::SetQueueRouting(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queueRouting = on;
}

void McuDaemonSimulator::HoldAnswers(bool hold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = hold;
}

void McuDaemonSimulator::ReleaseHeld(int count)
{
    QList<QByteArray> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A negative count never reaches zero and so releases everything; a count of 2 releases
        // the two oldest.
        while (!m_held.isEmpty() && count-- != 0)
            released.append(m_held.takeFirst());
    }
    // Routed outside the lock. Route consumes m_waitingPid, so only the first released answer
    // reaches a client unless another request has set it again; the rest are dropped.
    for (const QByteArray& answer : released)
        Route(answer);
}

void McuDaemonSimulator::DropHeld()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.clear();
}

void McuDaemonSimulator::SetRecordHook(std::function<void(const QByteArray& record)> hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

QList<QByteArray> McuDaemonSimulator::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

bool McuDaemonSimulator::WaitForRecords(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // False when the timeout passes with fewer than count records.
    return m_handled.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_records.size() >= count; });
}

// Records are little-endian: the id in bytes 0–1, the data size in bytes 2–3, data from byte 4 and
// the pid in bytes 136–139. Routed answers also carry a CRC in bytes 134–135.
uint16_t McuDaemonSimulator::Id(const QByteArray& record)
{
    return uint16_t(uint8_t(record.at(0)) | uint8_t(record.at(1)) << 8);
}

uint16_t McuDaemonSimulator::Size(const QByteArray& record)
{
    return uint16_t(uint8_t(record.at(2)) | uint8_t(record.at(3)) << 8);
}

QByteArray McuDaemonSimulator::Data(const QByteArray& record)
{
    // The 130 bytes between offset 4 and the CRC at 134 bound the result, whatever the size field
    // says.
    return record.mid(4, qMin<int>(Size(record), 130));
}

uint32_t McuDaemonSimulator::Pid(const QByteArray& record)
{
    uint32_t pid = 0;
    for (int i = 0; i < 4; ++i)
        pid |= uint32_t(uint8_t(record.at(136 + i))) << (8 * i);
    return pid;
}

void McuDaemonSimulator::Run()
{
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        struct pollfd fds[2] = { { m_serverFd, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        // Run exits on a poll error other than EINTR, on the wake byte, or when read fails or
        // returns nothing.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        const ssize_t n = read(m_serverFd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, int(n));
        // A partial record stays in pending until the rest of it arrives.
        while (pending.size() >= RECORD_SIZE) {
            const QByteArray record = pending.left(RECORD_SIZE);
            pending.remove(0, RECORD_SIZE);
            // Handle runs before the record is listed, so once WaitForRecords sees it, any direct
            // answer has been written and any routed one has been sent or held.
            Handle(record);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.append(record);
            m_handled.notify_all();
        }
    }
}

void McuDaemonSimulator::Handle(const QByteArray& record)
{
    const uint16_t id = Id(record);
    const uint32_t pid = Pid(record);
    // The hook and the routing flag are copied under the lock and used without it, so a hook may
    // call the setters without deadlocking on m_mutex.
    std::function<void(const QByteArray&)> hook;
    bool queueRouting;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        hook = m_hook;
        queueRouting = m_queueRouting;
    }
    const auto taken = [&] {
        if (hook)
            hook(record);
    };

    if (id == OPEN) {
        bool refuse;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            refuse = m_refuseOpen;
        }
        // The pid is written with at least four hex digits, so 0x1a gives mcudaemon_fifo_001a.
        const QByteArray path
            = QFile::encodeName(m_folder + QString::asprintf("/mcudaemon_fifo_%04x", unsigned(pid)));
        // A non-blocking write-only open of a FIFO fails while nobody reads it. Such an OPEN gets
        // no answer and no hook call.
        const int fd = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        QByteArray answer = record;
        // The answer echoes the request with only the id replaced by ACK or NAK.
        SimPut16(answer, 0, refuse ? NAK : ACK);
        if (refuse) {
            WriteTo(fd, answer);
            close(fd);
            return;
        }
        // A repeated OPEN from the same pid replaces its FIFO and closes the old descriptor.
        if (m_clients.contains(pid))
            close(m_clients.value(pid));
        m_clients[pid] = fd;
        taken();
        WriteTo(fd, answer);
        return;
    }
    if (id == CLOSE) {
        // Only a registered client is answered.
        if (!m_clients.contains(pid))
            return;
        taken();
        const int fd = m_clients.take(pid);
        QByteArray answer = record;
        SimPut16(answer, 0, ACK);
        WriteTo(fd, answer);
        close(fd);
        return;
    }

    Reply reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_replies.contains(id))
            return;
        reply = m_replies.value(id);
        // The clock follows what was set.
        if (id == 0x0306 && Size(record) >= 4 && m_replies.contains(0x0307))
            m_replies[0x0307].data = record.mid(4, 4);
    }
    // The clock copy above happens even for a pid that never opened; only the answer needs a
    // registered client.
    if (!m_clients.contains(pid))
        return;
    if (!queueRouting) {
        taken();
        Answer(pid, reply);
        return;
    }
    m_waitingPid = pid; // the older one, if any, is dropped
    taken();
    // A silent reply leaves m_waitingPid set, so a later Route can still deliver to this pid.
    if (reply.kind == Reply::SILENT)
        return;
    // Queue-routed answers use only the reply's id and data, with the CRC added at byte 134;
    // delayMs, RAW and CUT_SHORT are not applied here.
    QByteArray answer(RECORD_SIZE, '\0');
    SimPut16(answer, 0, reply.id);
    const QByteArray data = reply.data.left(128);
    SimPut16(answer, 2, uint16_t(data.size()));
    answer.replace(4, data.size(), data);
    SimPut16(answer, 134, SimFrameCrc(reply.id, data));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_holding) {
            // A held answer is kept without a pid; Route adds it when the answer is released.
            m_held.append(answer);
            return;
        }
    }
    Route(answer);
}

void McuDaemonSimulator::Route(QByteArray answer)
{
    // The waiting pid is taken and cleared, so each request is answered at most once.
    const uint32_t pid = m_waitingPid;
    m_waitingPid = 0;
    if (pid == 0 || !m_clients.contains(pid))
        return;
    SimPut32(answer, 136, pid);
    WriteTo(m_clients.value(pid), answer);
}

void McuDaemonSimulator::Answer(uint32_t pid, const Reply& reply)
{
    if (reply.kind == Reply::SILENT)
        return;
    // Delay returns false when Stop wakes the thread, and the answer is then dropped.
    if (reply.delayMs > 0 && !Delay(reply.delayMs))
        return;
    if (reply.kind == Reply::RAW) {
        // RAW data is written as it stands, without record framing or a pid.
        WriteTo(m_clients.value(pid), reply.data);
        return;
    }
    QByteArray answer(RECORD_SIZE, '\0');
    SimPut16(answer, 0, reply.id);
    const QByteArray data = reply.data.left(128);
    SimPut16(answer, 2, uint16_t(data.size()));
    answer.replace(4, data.size(), data);
    SimPut32(answer, 136, pid);
    if (reply.kind == Reply::CUT_SHORT)
        answer.truncate(qBound(0, reply.cutBytes, RECORD_SIZE));
    WriteTo(m_clients.value(pid), answer);
}

// True only when every byte went out in that one write.
bool McuDaemonSimulator::WriteTo(int fd, const QByteArray& bytes)
{
    // One write: a record fits into the FIFO's buffer at once.
    return write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

bool McuDaemonSimulator::Delay(int ms)
{
    // Waits on the wake pipe rather than sleeping, so Stop can cut a delay short. An error other
    // than EINTR ends the wait as if it had elapsed.
    struct pollfd wake = { m_wake[0], POLLIN, 0 };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        const int n = poll(&wake, 1, int(left.count()));
        if (n > 0)
            return false;
        if (n < 0 && errno != EINTR)
            return true;
    }
}

} // namespace k4test
