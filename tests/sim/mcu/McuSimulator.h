#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace k4test {

// The power and keyboard microcontroller on a pseudo-terminal: it answers the
// requests the programs send (id 1 to 0x0102, 0x0300, 0x0302 and 0x0306;
// 0x0309 with 84 bytes of LED state to 0x0308; 0x040C with the 28-byte
// battery record to 0x040B; 0x0501 with the build word to 0x0500; 0x0307 with
// the clock seconds to 0x0307, the clock set by 0x0306), keeps every byte it
// receives, and sends keys, events, debug text or any bytes a test asks for.
class McuSimulator {
public:
    enum class AnswerMode {
        NORMAL,
        WITHHOLD, // no answer at all
        CORRUPT, // the answer with a wrong CRC
    };

    static constexpr uint16_t ID_ACK = 1;
    static constexpr uint16_t ID_KEY = 0x0101;
    static constexpr uint16_t ID_EVENT = 0xFE00;
    static constexpr uint16_t ID_DEBUG_TEXT = 0xFF80;
    static constexpr int LED_STATE_BYTES = 84;
    static constexpr int BATTERY_BYTES = 28;

    McuSimulator();
    ~McuSimulator();
    McuSimulator(const McuSimulator&) = delete;
    McuSimulator& operator=(const McuSimulator&) = delete;

    // Opens a raw pseudo-terminal pair, keeps a slave descriptor of its own
    // open (so the line stays up while the daemon is away) and links the
    // slave at `linkPath`, by default "/dev/ttyS2" below the sysroot.
    bool Start(const QString& linkPath = QString());
    // Ends the thread, removes the link and closes the pair.
    void Stop();
    QString LinkPath() const { return m_linkPath; }
    QString SlaveName() const { return m_slaveName; }

    // What the answers carry.
    void SetLedState(const QByteArray& state); // 84 bytes
    void SetBattery(const QByteArray& record); // 28 bytes
    void SetBuildWord(uint32_t build);
    void SetClock(uint32_t seconds); // runs on from here
    uint32_t Clock() const;

    // How every following answer is sent.
    void SetAnswerMode(AnswerMode mode);
    void SetAnswerDelay(int ms);

    // Frames and bytes to the daemon, sent in the order asked.
    void SendKey(uint8_t value, uint8_t code); // 0x0101: value, key code
    void SendEvent(uint16_t code, uint16_t value); // 0xFE00, both little-endian
    void SendDebugText(const QByteArray& text); // 0xFF80
    void SendFrame(uint16_t id, const QByteArray& data);
    void SendRaw(const QByteArray& bytes);
    // Waits until everything asked so far is written to the line.
    bool WaitForSent(int timeoutMs) const;

    // Every byte received from the line so far.
    QByteArray Received() const;
    // Waits until at least `count` bytes were received.
    bool WaitForReceived(int count, int timeoutMs) const;
    // The ids of the well-formed requests received so far.
    QList<uint16_t> Requests() const;

    // The frame of an id and data, as the simulator sends it.
    static QByteArray Frame(uint16_t id, const QByteArray& data);

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };

    void Run();
    void Wake();
    void Queue(const QByteArray& bytes, int delayMs); // under m_mutex
    void TakeRequests(); // under m_mutex
    void Answer(uint16_t requestId, const uint8_t* data, int size); // under m_mutex
    bool WriteDue(); // under m_mutex; false while bytes wait for the line
    uint32_t ClockLocked() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QByteArray m_received;
    QByteArray m_unparsed;
    QList<uint16_t> m_requests;
    std::deque<Pending> m_outbox;

    QByteArray m_ledState;
    QByteArray m_battery;
    uint32_t m_build = 100;
    uint32_t m_clockBase = 0;
    std::chrono::steady_clock::time_point m_clockSetAt;
    AnswerMode m_mode = AnswerMode::NORMAL;
    int m_delayMs = 0;

    QString m_linkPath;
    QString m_slaveName;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = { -1, -1 };
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace k4test
