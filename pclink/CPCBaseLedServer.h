#pragma once

#include "pclink/CPCByteBuffer.h"

// The state of the instrument's LEDs for the PC.
class CPCBaseLedServer {
public:
    CPCBaseLedServer();
    virtual ~CPCBaseLedServer();
    CPCBaseLedServer(const CPCBaseLedServer&) = delete;
    CPCBaseLedServer& operator=(const CPCBaseLedServer&) = delete;

    // "HDRLED" and the LEDs' states.
    virtual CPCByteBuffer* HandleLedTelegram() = 0;

protected:
    CPCByteBuffer m_Answer;
    CPCByteBuffer m_Header;
};

// Reads the LED state from the microcontroller daemon.
class CPCLedServer : public CPCBaseLedServer {
public:
    // The LEDs the PC is told about.
    static constexpr int FIRST_LED = 2;
    static constexpr int LAST_LED = 6;
    enum ELedState : short {
        LED_OFF = 0,
        LED_BLINKING = 1,
        LED_ON = 2,
    };

    CPCByteBuffer* HandleLedTelegram() override;
};
