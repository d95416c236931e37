#pragma once

// Helpers of the daemon tests: frames and records built from their byte
// layout (not through the daemon's codec), FIFO sinks standing in for the
// input proxies, the daemon as a real process and a small FIFO client.

#include "tests/sim/mcu/McuSimulator.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace k4mcutest {

// Waits that succeed: long enough for a loaded machine and sanitizers.
constexpr int kWaitMs = 60000;
// Waits for something that must not happen.
constexpr int kQuietMs = 300;

constexpr uint16_t kAck = 1;
constexpr uint16_t kNak = 2;
constexpr uint16_t kSetDebugLevel = 0xFF01;
constexpr uint16_t kStop = 0xFF02;
constexpr uint16_t kOpen = 0xFF03;
constexpr uint16_t kClose = 0xFF04;
constexpr uint16_t kPing = 0xFF05;
constexpr uint16_t kStatus = 0xFF06;
constexpr uint16_t kTeleDebug = 0xFFFE;

// CRC-16 (polynomial 0x8005, not reflected), bit by bit.
uint16_t Crc(const QByteArray& bytes);
// A frame: "@", id, escaped data, ">", CRC, "=".
QByteArray Frame(uint16_t id, const QByteArray& data);
// What the CRC covers: "@", id and escaped data.
QByteArray FrameHead(uint16_t id, const QByteArray& data);
// The same with a CRC field of the caller's choice.
QByteArray FrameWithCrc(uint16_t id, const QByteArray& data, const QByteArray& crcDigits);

// A 140-byte record: id, size (the data's size unless given), data, crc 0, pid.
QByteArray Record(uint16_t id, const QByteArray& data, uint32_t pid, int size = -1);
uint16_t RecordId(const QByteArray& record);
uint16_t RecordSize(const QByteArray& record);
QByteArray RecordData(const QByteArray& record); // the first `size` bytes
uint16_t RecordCrc(const QByteArray& record);
uint32_t RecordPid(const QByteArray& record);
// The record with another id, all else as it stands.
QByteArray WithId(QByteArray record, uint16_t id);

// Bytes 8-15 of an input record: type, code and value, little-endian.
QByteArray InputTail(uint16_t type, uint16_t code, int32_t value);

// The daemon's run directory and request FIFO below the sysroot.
QString RunDir();
QString RequestFifo();

// A FIFO in the sysroot that stands in for an input proxy; its 16-byte
// records are read here.
class Sink {
public:
    explicit Sink(const QString& devicePath);
    ~Sink();
    bool IsOpen() const { return m_fd >= 0; }
    // One record, or empty when none came in time.
    QByteArray Read(int timeoutMs = kWaitMs);

private:
    int m_fd = -1;
};

// mcudaemon as a child process, with its standard error collected.
class Daemon {
public:
    ~Daemon();
    // Starts it with the test's environment (MSP_DEV removed, LC_ALL=C) and
    // `env` on top; `withoutUmask` starts it with a file-creation mask of 0.
    bool Start(const QStringList& args = QStringList(), const QMap<QByteArray, QByteArray>& env = {},
        bool withoutUmask = false);
    // Waits until the daemon has opened its request FIFO (again, after it was
    // removed); false when it ended or the time ran out.
    bool Ready(int timeoutMs = kWaitMs);
    // Waits for the end; its wait status in `*status`.
    bool Exited(int timeoutMs, int* status);
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Waits until standard error holds `text`.
    bool WaitForStderr(const QByteArray& text, int timeoutMs = kWaitMs);
    QByteArray Stderr();

private:
    bool Drain(int timeoutMs); // false at end of file
    void WatchRunDir();
    pid_t m_pid = -1;
    int m_stderr = -1;
    int m_watch = -1;
    QByteArray m_text;
};

// A client of the daemon with a pid of the test's choice and its answer FIFO
// (opened read-write, as the hardware access library does).
class Client {
public:
    explicit Client(uint32_t pid, bool makeFifo = true, bool withReader = true);
    ~Client();
    uint32_t Pid() const { return m_pid; }
    QString FifoPath() const;

    bool Send(const QByteArray& bytes);
    // One answer record, or empty when none came in time.
    QByteArray Receive(int timeoutMs = kWaitMs);
    // Bytes waiting in the answer FIFO.
    int Pending() const;
    void CloseReader();
    void OpenReader();
    // Reads and drops every waiting answer.
    void Drop();
    // Makes the answer FIFO hold one page, so that it fills soon.
    bool ShrinkFifo();

    // FIFO_OPEN, answered FIFO_ACK.
    bool Register();
    // A ping with `marker` as its data; the answer or empty.
    QByteArray Ping(const QByteArray& marker, int timeoutMs = kWaitMs);
    // A request and its answer (empty when none came).
    QByteArray Request(uint16_t id, const QByteArray& data, int timeoutMs = kWaitMs);

private:
    uint32_t m_pid;
    int m_reader = -1;
    int m_writer = -1;
};

// The simulator on "/dev/ttyS2", both sinks, the run directory and a daemon
// not started yet.
class McuDaemonTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the daemon and waits for its request FIFO.
    bool StartDaemon(const QStringList& args = QStringList(), const QMap<QByteArray, QByteArray>& env = {});
    // A registered client; pids from 0x4100 up.
    Client& NewClient();
    // A key frame with value 1 and `code` reaches the key sink.
    void ExpectKeyForwarded(uint8_t code);

    k4test::McuSimulator m_sim;
    std::unique_ptr<Sink> m_keys;
    std::unique_ptr<Sink> m_events;
    Daemon m_daemon;
    std::vector<std::unique_ptr<Client>> m_clients;
};

} // namespace k4mcutest
