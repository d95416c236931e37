#pragma once

#include "pclink/CPCBaseLedServer.h"
#include "pclink/CPCBaseScreenServer.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCColorPaletteServer.h"
#include "pclink/CPCKeyboardServer.h"

#include <QMutex>

#include <atomic>

class CPCCommunicationPort;

// Answers the display commands of a PC that mirrors the instrument: screen,
// palette, LEDs, keys and version. Its answers are display frames: not
// escaped, the code as a 32-bit number, "XXXXXXXX" for the device id and
// FF FF FF FF for the checksum.
class CPCDisplayServer {
public:
    static constexpr int COMMAND_SCREEN = 0x0801;
    static constexpr int COMMAND_PALETTE = 0x0803;
    static constexpr int COMMAND_LAST_KEY = 0x0804;
    static constexpr int COMMAND_LEDS = 0x0805;
    static constexpr int COMMAND_VERSION = 0x0806;
    static constexpr int COMMAND_POLL = 0x080E;
    static constexpr int ANSWER_SCREEN = 0x0820;
    static constexpr int ANSWER_PALETTE = 0x0822;
    static constexpr int ANSWER_LAST_KEYS = 0x0823;
    static constexpr int ANSWER_LEDS = 0x0824;
    static constexpr int ANSWER_VERSION = 0x0825;
    static constexpr int ANSWER_STOP = 0x0826;
    // The LED state goes with every eighth combined poll.
    static constexpr int LED_POLLS = 8;

    // The screen, held from library load to unload.
    static CPCBaseScreenServer m_ScreenServer;
    static QMutex m_screenServerMutex;

    explicit CPCDisplayServer(CPCCommunicationPort* port);
    virtual ~CPCDisplayServer();
    CPCDisplayServer(const CPCDisplayServer&) = delete;
    CPCDisplayServer& operator=(const CPCDisplayServer&) = delete;

    // The frame for the connection thread to send, or null.
    CPCByteBuffer* HandleCommand(int code);
    CPCByteBuffer* BuildAnswer(CPCByteBuffer* data, int code);
    void SendScreen();
    void SendPalette();
    void SendVersion();
    void SendAboutToCloseResponse();
    void CheckTimeouts();

    // Copied before every telegram; the screen goes out regardless.
    void SetPauseSendingScreen(bool pause) { m_bPauseSendingScreen = pause; }

    // A compressed copy of the screen appended to out; false without a
    // buffer, memory or a screen that compresses.
    static bool GetCurrentScreen(CPCByteBuffer* out);

    CPCKeyboardServer* GetKeyboardServer() { return &m_KeyboardServer; }

private:
    void BuildTelegrams();
    // 0x10, "XXXXXXXX" and the code.
    static void AppendFrameStart(CPCByteBuffer& out, int code);

    CPCKeyboardServer m_KeyboardServer;
    CPCLedServer m_LedServer;
    CPCColorPaletteServer m_PaletteServer;
    CPCByteBuffer m_Answer;
    CPCByteBuffer m_Trailer;
    CPCByteBuffer m_ScreenHeader;
    CPCByteBuffer m_VersionTelegram;
    CPCByteBuffer m_StopTelegram;
    CPCCommunicationPort* m_pPort;
    int m_iLedPollCounter = 0;
    std::atomic<bool> m_bPauseSendingScreen { false };
};
