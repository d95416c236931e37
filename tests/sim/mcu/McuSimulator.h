#pragma once

#include "tests/sim/sensorline/SensorLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>

namespace k4test {

// The power and keyboard microcontroller on a pseudo-terminal: it answers the
// requests the programs send (id 1 to 0x0102, 0x0300, 0x0302 and 0x0306;
// 0x0309 with 84 bytes of LED state to 0x0308; 0x040C with the 28-byte
// battery record to 0x040B; 0x0501 with the build word to 0x0500; 0x0307 with
// the clock seconds to 0x0307, the clock set by 0x0306), keeps every byte it
// receives, and sends keys, events, debug text or any bytes a test asks for.
class McuSimulator : public SensorLine {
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
    ~McuSimulator() override;

    // The line (see SensorLine), linked at `linkPath`, by default
    // "/dev/ttyS2" below the sysroot.
    bool Start(const QString& linkPath = QString());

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
    // Unlike a sensor's noise, these pass a delayed answer.
    void SendRaw(const QByteArray& bytes);

    // The ids of the well-formed requests received so far.
    QList<uint16_t> Requests() const;

    // The frame of an id and data, as the simulator sends it.
    static QByteArray Frame(uint16_t id, const QByteArray& data);

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    void Answer(uint16_t requestId, const uint8_t* data, int size); // under m_mutex
    uint32_t ClockLocked() const;

    QList<uint16_t> m_requests;

    QByteArray m_ledState;
    QByteArray m_battery;
    uint32_t m_build = 100;
    uint32_t m_clockBase = 0;
    std::chrono::steady_clock::time_point m_clockSetAt;
    AnswerMode m_mode = AnswerMode::NORMAL;
    int m_delayMs = 0;
};

} // namespace k4test
