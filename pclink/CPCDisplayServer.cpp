/*
 * Answers the mirroring PC's display commands. Most frames are written straight to the port, and
 * HandleCommand returns one more frame, or null, for the caller to send. The trailer and the fixed
 * screen header, version and stop telegrams are built once at construction. Variable answers reuse
 * m_Answer, so each one is written before the next is built. The frame buffer is a static shared
 * by all instances and is touched only under its mutex.
 */
#include "pclink/CPCDisplayServer.h"

#include "hardware/CJXHardware.h"
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommunicationPort.h"

#include <QMutexLocker>

#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

CPCBaseScreenServer CPCDisplayServer::m_ScreenServer;
QMutex CPCDisplayServer::m_screenServerMutex;

namespace {

const char DISPLAY_DEVICE_ID[] = "XXXXXXXX";
const char DISPLAY_TRAILER[] = "\x14\xFF\xFF\xFF\xFF\x0A";

// The pixel memory and its size, taken together.
void DisplayScreen(void*& pixels, unsigned long& size)
{
    // Pointer and size are taken under one lock so the size belongs to that pointer. No screen
    // gives size 0.
    QMutexLocker lock(&CPCDisplayServer::m_screenServerMutex);
    pixels = CPCDisplayServer::m_ScreenServer.GetScreen();
    size = pixels ? CPCDisplayServer::m_ScreenServer.GetScreenSize() : 0;
}

} // namespace

CPCDisplayServer::CPCDisplayServer(CPCCommunicationPort* port)
    : m_pPort(port)
{
    {
        QMutexLocker lock(&m_screenServerMutex);
        m_ScreenServer.OpenFrameBuffer();
    }
    m_PaletteServer.ReadColorPalette();
    // The trailer must exist before BuildTelegrams, which appends it to the version and stop
    // telegrams.
    m_Trailer.Append(DISPLAY_TRAILER, 6);
    BuildTelegrams();
}

CPCDisplayServer::~CPCDisplayServer()
{
    QMutexLocker lock(&m_screenServerMutex);
    m_ScreenServer.CloseFrameBuffer();
}

void CPCDisplayServer::AppendFrameStart(CPCByteBuffer& out, int code)
{
    out.Append(CPCCommandParser::START_BYTE);
    out.Append(DISPLAY_DEVICE_ID, 8);
    out.Append(long(code));
}

void CPCDisplayServer::BuildTelegrams()
{
    m_ScreenHeader.Clear();
    AppendFrameStart(m_ScreenHeader, ANSWER_SCREEN);
    // The screen header gets no trailer, because SendScreenTelegram receives the pixels and the
    // trailer separately.
    m_ScreenHeader.Append("HDRSCR", 6);

    m_VersionTelegram.Clear();
    AppendFrameStart(m_VersionTelegram, ANSWER_VERSION);
    m_VersionTelegram.Append("HDRVER3.06", 10);
    // The device type is read once here, so the version text stays the same for this server's
    // life.
    if (CJXHardware::GetDeviceType() == 1)
        m_VersionTelegram.Append("EX", 2);
    m_VersionTelegram.Append(&m_Trailer);

    m_StopTelegram.Clear();
    AppendFrameStart(m_StopTelegram, ANSWER_STOP);
    m_StopTelegram.Append("HDRSTOP", 7);
    m_StopTelegram.Append(&m_Trailer);
}

CPCByteBuffer* CPCDisplayServer::BuildAnswer(CPCByteBuffer* data, int code)
{
    m_Answer.Clear();
    AppendFrameStart(m_Answer, code);
    if (data)
        m_Answer.Append(static_cast<const CPCByteBuffer*>(data));
    m_Answer.Append(&m_Trailer);
    return &m_Answer;
}

CPCByteBuffer* CPCDisplayServer::HandleCommand(int code)
{
    switch (code) {
    case COMMAND_SCREEN:
        SendScreen();
        return nullptr;
    case COMMAND_PALETTE:
        SendPalette();
        // The palette is already written, and the caller gets an empty frame with code 0.
        return BuildAnswer(nullptr, 0);
    case COMMAND_LAST_KEY: {
        int answer = 0;
        CPCByteBuffer* keys = m_KeyboardServer.HandleLastKeyRequest(answer);
        // The keyboard server chooses both the answer code and the key data.
        return BuildAnswer(keys, answer);
    }
    case COMMAND_LEDS:
        if (m_pPort)
            m_pPort->Write(BuildAnswer(m_LedServer.HandleLedTelegram(), ANSWER_LEDS));
        return BuildAnswer(nullptr, 0);
    case COMMAND_VERSION:
        SendVersion();
        return BuildAnswer(nullptr, 0);
    case COMMAND_POLL: {
        SendScreen();
        int answer = 0;
        CPCByteBuffer* keys = m_KeyboardServer.HandleLastKeyRequest(answer);
        if (m_pPort)
            m_pPort->Write(BuildAnswer(keys, answer));
        // Example: polls one to seven only raise the counter. The eighth reaches 8, resets it to 0
        // and sends the LEDs.
        if (++m_iLedPollCounter >= LED_POLLS) {
            m_iLedPollCounter = 0;
            if (m_pPort)
                m_pPort->Write(BuildAnswer(m_LedServer.HandleLedTelegram(), ANSWER_LEDS));
        }
        SendVersion();
        return BuildAnswer(nullptr, ANSWER_LAST_KEYS);
    }
    default:
        return nullptr;
    }
}

void CPCDisplayServer::SendScreen()
{
    void* pixels = nullptr;
    unsigned long size = 0;
    DisplayScreen(pixels, size);
    if (size > 0 && m_pPort)
        m_pPort->SendScreenTelegram(&m_ScreenHeader, pixels, int(size), &m_Trailer);
}

void CPCDisplayServer::SendPalette()
{
    m_Answer.Clear();
    AppendFrameStart(m_Answer, ANSWER_PALETTE);
    m_Answer.Append("HDRCPL", 6);
    m_Answer.Append(m_PaletteServer.GetPalette());
    m_Answer.Append(&m_Trailer);
    if (m_pPort)
        m_pPort->Write(&m_Answer);
}

void CPCDisplayServer::SendVersion()
{
    if (m_pPort)
        m_pPort->Write(&m_VersionTelegram);
}

void CPCDisplayServer::SendAboutToCloseResponse()
{
    if (m_pPort)
        m_pPort->Write(&m_StopTelegram);
}

void CPCDisplayServer::CheckTimeouts()
{
    m_KeyboardServer.CheckRequestTime();
}

bool CPCDisplayServer::GetCurrentScreen(CPCByteBuffer* out)
{
    if (!out)
        return false;
    void* pixels = nullptr;
    unsigned long size = 0;
    DisplayScreen(pixels, size);
    // Without a screen there is nothing to compress.
    if (size == 0)
        return false;
    // A copy first: the screen changes while zlib reads it.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
    // compressBound gives the worst-case size. compress2 at level 1, the fastest, then lowers room
    // to the bytes actually written, and only those are appended.
    uLongf room = compressBound(size);
    std::unique_ptr<Bytef[]> compressed(new (std::nothrow) Bytef[room]);
    // The nothrow allocations turn a failed allocation into null, which is reported as false.
    if (!copy || !compressed)
        return false;
    std::memcpy(copy.get(), pixels, size);
    if (compress2(compressed.get(), &room, reinterpret_cast<const Bytef*>(copy.get()), size, 1) != Z_OK)
        return false;
    out->Append(reinterpret_cast<const char*>(compressed.get()), room);
    return true;
}
