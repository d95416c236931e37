/*
 * Drives the display side of the PC link. A fake 320 x 240, 16-bit frame buffer serves as the
 * screen, the daemon simulator answers the LED query, and a PcClient on the link's pseudo-terminal
 * sends request codes and reads the answer frames. Most tests start the link with StartLink, write
 * one code, and check each answer in turn with Next, which also asserts its code. DisplayFrame
 * builds the expected bytes: nine fixed bytes, the little-endian code, the payload and
 * kDisplayTrailer. Tests that need no terminal build CPCDisplayServer on PcRecordingPort and read
 * back what it wrote.
 */
#include "hardware/CJXFrameBuffer.h"
#include "hwaccess/hwaccess.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCCommunicationPort.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCLinkTiming.h"
#include "pclink/tests/PcLinkFixture.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/sim/pcclient/PcClient.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QVector>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// A 320 x 240 x 16 screen whose pixel memory the test fills; lines of 240
// pixels, one per column, as the panel is mounted turned.
class PcFakeFrameBuffer : public CJXFrameBuffer {
public:
    // Each pixel gets (x * 7 + y * 131) & 0xFFFF at index x * 240 + y, so column 1, row 2 holds
    // 269 at index 242; a transposed or shifted copy would not match.
    PcFakeFrameBuffer()
        : pixels(320 * 240)
    {
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 240; ++y)
                pixels[x * 240 + y] = uint16_t((x * 7 + y * 131) & 0xFFFF);
        // Bytes that look like a frame's end inside the picture.
        pixels[5] = 0xFF14;
        // Stored little-endian, words 5 to 7 give the bytes 14 FF FF FF FF 0A, the whole of
        // kDisplayTrailer, at byte 10 of the pixel data.
        pixels[6] = 0xFFFF;
        pixels[7] = 0x0AFF;
    }
    bool Hold() override
    {
        // Fails when hasMemory is cleared, which the tests use for a missing frame buffer, and
        // while already held. Memory and MemorySize give nothing until Hold succeeds.
        if (!hasMemory || held)
            return false;
        held = true;
        return true;
    }
    void Release() override { held = false; }
    quint16* Memory() override { return held ? pixels.data() : nullptr; }
    qint64 MemorySize() override { return held ? qint64(pixels.size()) * 2 : 0; }
    int DisplayHeight() override { return 240; }
    int DisplayWidth() override { return 320; }
    int Depth() override { return 16; }

    // The pixel bytes as kept, held or not: 320 * 240 words of 2 bytes, 153600 in all.
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(pixels.constData()), pixels.size() * 2); }

    QVector<quint16> pixels;
    bool hasMemory = true;
    bool held = false;
};

// A port that keeps what the display server writes.
class PcRecordingPort : public CPCCommunicationPort {
public:
    bool Open() override { return true; }
    bool Close() override { return true; }
    bool IsConnected() override { return true; }
    bool Read(CPCByteBuffer*) override { return false; }
    bool Write(CPCByteBuffer* buffer) override
    {
        written += QByteArray(buffer->GetBuffer(), int(buffer->GetLength()));
        return true;
    }
    bool Wait(int) override { return false; }
    bool LateInitializationRoutine() override { return true; }
    // Header, raw pixels and trailer go into written in that order, so a test compares the whole
    // frame as one array.
    bool SendScreenTelegram(CPCByteBuffer* header, void* data, int length, CPCByteBuffer* trailer) override
    {
        Write(header);
        written += QByteArray(static_cast<const char*>(data), length);
        return Write(trailer);
    }
    QByteArray written;
};

const QByteArray kDisplayTrailer("\x14\xFF\xFF\xFF\xFF\x0A", 6);

QByteArray DisplayFrame(uint32_t code, const QByteArray& payload)
{
    // Nine fixed bytes, then the code as four little-endian bytes; for example, 0x0825 appends 25
    // 08 00 00.
    QByteArray frame("\x10XXXXXXXX");
    for (int i = 0; i < 4; ++i)
        frame.append(char((code >> (8 * i)) & 0xFF));
    return frame + payload + kDisplayTrailer;
}

// The link on the client's pseudo-terminal with its waits lowered, a fake
// screen and the daemon simulator for the LEDs.
class PcDisplay : public PcLinkTest {
protected:
    void SetUp() override
    {
        PcLinkTest::SetUp();
        // A screen of 150 kB takes its time on a terminal.
        CPCLinkTiming::s_iSecondMs = 100;
        CPCLinkTiming::s_iIdleSleepMs = 10;
        CPCLinkTiming::s_iWriteStallMs = 2000;
        // The daemon's answers keep their real limits: a simulator thread
        // starved by a loaded machine must still be in time.
        msp_set_time_divisor(1);
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(daemon.Start());
        // Registered before the link starts; TearDown clears it only after the manager is
        // destroyed.
        CJXFrameBuffer::SetInstance(&frameBuffer);
        ASSERT_TRUE(client.Open());
        ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
    }
    void TearDown() override
    {
        // Destroyed before the frame buffer, client and daemon it was started with are removed.
        CPCCommunicationManager::DestroyInstance();
        CJXFrameBuffer::SetInstance(nullptr);
        client.Close();
        daemon.Stop();
        // LedsFromTheDaemon raises the divisor to 50; it goes back to 1 for the next test.
        msp_set_time_divisor(1);
        PcLinkTest::TearDown();
    }
    // Starts the link and waits until it has opened the port: a request
    // written before that is flushed with the port's input.
    CPCCommunicationManager* StartLink()
    {
        CPCCommunicationManager* manager = CPCCommunicationManager::GetInstance();
        QByteArray version;
        bool answered = false;
        // Up to 20 tries of 250 ms each, about five seconds, while the port may still be opening.
        for (int i = 0; i < 20 && !answered; ++i)
            answered = client.Version(version, 250);
        EXPECT_TRUE(answered) << qPrintable(client.Error());
        // Drains what is left after the version answer so the next read starts clean.
        client.ReadFor(100);
        return manager;
    }
    // The next display frame, which must have the code.
    k4test::PcClient::Answer Next(uint32_t code)
    {
        k4test::PcClient::Answer answer;
        EXPECT_TRUE(client.ReadAnswer(answer)) << qPrintable(client.Error());
        EXPECT_TRUE(answer.display);
        EXPECT_EQ(answer.code, code);
        return answer;
    }
    static QByteArray Frame(const k4test::PcClient::Answer& answer)
    {
        // The answer's raw bytes from the first 0x10 on, for comparison with DisplayFrame.
        return answer.raw.mid(answer.raw.indexOf('\x10'));
    }
    // The LED state as the daemon answers it: on times, periods, end times.
    static QByteArray LedState(const uint32_t (&onTimes)[7], const uint32_t (&periods)[7])
    {
        // 84 bytes: seven little-endian words of on times at offset 0, seven of periods at offset
        // 28, and the end times from offset 56 left zero.
        QByteArray state(84, '\0');
        for (int i = 0; i < 7; ++i) {
            for (int b = 0; b < 4; ++b) {
                state[4 * i + b] = char((onTimes[i] >> (8 * b)) & 0xFF);
                state[28 + 4 * i + b] = char((periods[i] >> (8 * b)) & 0xFF);
            }
        }
        return state;
    }

    k4test::McuDaemonSimulator daemon;
    PcFakeFrameBuffer frameBuffer;
    k4test::PcClient client;
};

TEST_F(PcDisplay, ScreenGoesOutAsThePixelMemoryIs)
{
    StartLink();
    ASSERT_TRUE(client.Write(k4test::PcClient::Frame(0x0801, QByteArray())));
    // Request 0x0801 is answered with a frame of code 0x0820.
    const k4test::PcClient::Answer answer = Next(0x0820);
    const QByteArray frame = Frame(answer);
    // The 19 head bytes are the nine fixed bytes, the four code bytes and HDRSCR; then come 153600
    // pixel bytes and the 6-byte trailer.
    ASSERT_EQ(frame.size(), 19 + 153600 + 6);
    EXPECT_EQ(frame.left(19), QByteArray("\x10XXXXXXXX\x20\x08\x00\x00HDRSCR", 19));
    EXPECT_EQ(frame.mid(19, 153600), frameBuffer.Bytes());
    EXPECT_EQ(frame.right(6), kDisplayTrailer);

    // The client turns the 16-bit words into colours; each channel shifted back must give the
    // word's 5-, 6- and 5-bit fields, at two corners and at two inner points.
    const QImage image = k4test::PcClient::ScreenImage(answer.data, 320, 240);
    for (const QPoint p : { QPoint(0, 0), QPoint(319, 239), QPoint(17, 200), QPoint(300, 3) }) {
        const uint16_t word = frameBuffer.pixels[p.x() * 240 + p.y()];
        const QRgb rgb = image.pixel(p);
        EXPECT_EQ(qRed(rgb) >> 3, (word >> 11) & 0x1F) << p.x() << "," << p.y();
        EXPECT_EQ(qGreen(rgb) >> 2, (word >> 5) & 0x3F) << p.x() << "," << p.y();
        EXPECT_EQ(qBlue(rgb) >> 3, word & 0x1F) << p.x() << "," << p.y();
    }
    // The screen frame is the command's only answer.
    EXPECT_TRUE(client.ReadFor(200).isEmpty());
}

TEST_F(PcDisplay, WithoutFrameBufferAndForOtherCodesNothingIsSent)
{
    frameBuffer.hasMemory = false;
    StartLink();
    // With no memory to hold, 0x0801 gets no answer, and the other codes get none either.
    for (const uint16_t code : { 0x0801, 0x0800, 0x080F, 0x0802, 0x08FF }) {
        ASSERT_TRUE(client.Write(k4test::PcClient::Frame(code, QByteArray())));
        EXPECT_TRUE(client.ReadFor(300).isEmpty()) << std::hex << code;
    }
    // The link still answers.
    QByteArray version;
    EXPECT_TRUE(client.Version(version)) << qPrintable(client.Error());
}

TEST_F(PcDisplay, VersionPaletteAndAcknowledgements)
{
    // The colour map holds bytes that also occur in the framing; the palette must still come
    // through intact.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/kantro/qt/lib/qt.cmap"), QByteArray("\x00\x10\x14\xFF\x0A map", 9)));
    StartLink();
    ASSERT_TRUE(client.Write(k4test::PcClient::Frame(0x0806, QByteArray())));
    const QByteArray version = Frame(Next(0x0825));
    EXPECT_EQ(version, DisplayFrame(0x0825, "HDRVER3.06"));
    // 29 = 9 fixed bytes + 4 code bytes + 10 payload bytes + 6 trailer bytes.
    EXPECT_EQ(version.size(), 29);
    // Each of these answers is followed by a code 0 frame with no payload.
    EXPECT_EQ(Frame(Next(0)), DisplayFrame(0, QByteArray()));

    QByteArray palette;
    ASSERT_TRUE(client.Palette(palette)) << qPrintable(client.Error());
    EXPECT_EQ(palette, QByteArray("\x00\x10\x14\xFF\x0A map", 9));
}

TEST_F(PcDisplay, PaletteWithoutColourMapIsTheHeaderAlone)
{
    StartLink();
    ASSERT_TRUE(client.Write(k4test::PcClient::Frame(0x0803, QByteArray())));
    EXPECT_EQ(Frame(Next(0x0822)), DisplayFrame(0x0822, "HDRCPL"));
    EXPECT_EQ(Frame(Next(0)), DisplayFrame(0, QByteArray()));
}

TEST_F(PcDisplay, LedsFromTheDaemon)
{
    const uint32_t steady = 0xFFFFFFFFu;
    daemon.SetAnswerData(0x0308, LedState({ 400, 0, 400, 0, steady, 100, 5 }, { 800, 0, 800, 0, steady, 100, 9 }));
    StartLink();
    QByteArray expected("HDRLED");
    for (const auto& led : { QPair<int, int>(2, 1), { 3, 0 }, { 4, 2 }, { 5, 2 }, { 6, 1 } })
        expected += QByteArray(1, char(led.first)) + '\0' + char(led.second) + '\0';
    ASSERT_TRUE(client.Write(k4test::PcClient::Frame(0x0805, QByteArray())));
    EXPECT_EQ(Frame(Next(0x0824)), DisplayFrame(0x0824, expected));
    EXPECT_EQ(Frame(Next(0)), DisplayFrame(0, QByteArray()));

    // Only the silent daemon's wait is shortened.
    msp_set_time_divisor(50);
    daemon.SetSilent(0x0308);
    QList<QPair<int, int>> leds { { 9, 9 } };
    ASSERT_TRUE(client.Leds(leds)) << qPrintable(client.Error());
    EXPECT_TRUE(leds.isEmpty());
}

TEST_F(PcDisplay, CombinedPollSendsLedsEveryEighthTime)
{
    StartLink();
    for (int poll = 1; poll <= 9; ++poll) {
        ASSERT_TRUE(client.Write(k4test::PcClient::Frame(0x080E, QByteArray())));
        // 6 + 153600: HDRSCR followed by the pixels.
        EXPECT_EQ(Next(0x0820).data.size(), 6 + 153600) << poll;
        // The answer when no key is queued.
        EXPECT_EQ(Next(0x0823).data, QByteArray("HDRKEY\xFF\xFF\xFF\xFF")) << poll;
        // Of these nine polls, only the eighth adds the LED frame.
        if (poll == 8) {
            EXPECT_TRUE(Next(0x0824).data.startsWith("HDRLED"));
        }
        EXPECT_EQ(Next(0x0825).data, QByteArray("HDRVER3.06")) << poll;
        // An empty 0x0823 frame closes each poll.
        EXPECT_EQ(Frame(Next(0x0823)), DisplayFrame(0x0823, QByteArray())) << poll;
    }
    EXPECT_TRUE(client.ReadFor(200).isEmpty());

    // The client's view of polls 10 to 16: the screen as the instrument shows it.
    for (int poll = 10; poll <= 16; ++poll) {
        k4test::PcClient::Poll seen;
        ASSERT_TRUE(client.CombinedPoll(seen)) << qPrintable(client.Error());
        EXPECT_EQ(seen.version, QByteArray("3.06"));
        EXPECT_EQ(seen.ledsSent, poll == 16) << poll;
        EXPECT_EQ(seen.leds.size(), poll == 16 ? 5 : 0) << poll;
        EXPECT_TRUE(seen.keys.isEmpty());
        ASSERT_EQ(seen.image.size(), QSize(320, 240));
        EXPECT_EQ(seen.image, k4test::PcClient::ScreenImage("HDRSCR" + frameBuffer.Bytes(), 320, 240));
    }
}

TEST_F(PcDisplay, KeysPressedOnTheInstrumentReachThePc)
{
    const QString device = k4test::SysPath("/dev/input/event0");
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/dev/input")));
    // A FIFO sits at the key device's path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    StartLink();
    QList<QPair<int, int>> keys;
    ASSERT_TRUE(client.LastKeys(keys)) << qPrintable(client.Error());
    EXPECT_TRUE(keys.isEmpty());
    ASSERT_TRUE(k4test::PcClient::WriteKeyRecords(k4test::PcClient::KeyPress(0x1C)));
    // The events reach the server through this thread's event loop.
    QList<QPair<int, int>> all;
    bool asked = true;
    // Asks until four events are in or a request fails; a failed request ends the wait and is
    // reported below.
    k4test::WaitFor([&] {
        if (all.size() < 4) {
            asked = client.LastKeys(keys);
            if (asked)
                all += keys;
        }
        return !asked || all.size() >= 4;
    });
    ASSERT_TRUE(asked) << qPrintable(client.Error());
    // A press, a zero event, a release and a zero event.
    EXPECT_EQ(all, (QList<QPair<int, int>> { { 0x1C, 1 }, { 0, 0 }, { 0x1C, 0 }, { 0, 0 } }));
}

// Whether the key listener has the key device open.
bool PcKeyDeviceRead(const QString& device)
{
    // A non-blocking write open of a FIFO fails while no process has it open for reading, so
    // success means the listener holds the read end.
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST_F(PcDisplay, SilentPcStopsTheKeyListenerBetweenPolls)
{
    // Short limits let the stop come within the test's wait.
    CPCLinkTiming::s_iKeyRequestTimeoutMs = 200;
    CPCLinkTiming::s_iInputWaits = 2;
    const QString device = k4test::SysPath("/dev/input/event0");
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/dev/input")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    StartLink();
    // The listener starts only with the first key request.
    EXPECT_FALSE(PcKeyDeviceRead(device));
    QList<QPair<int, int>> keys;
    ASSERT_TRUE(client.LastKeys(keys)) << qPrintable(client.Error());
    // A writer held open, as the device is: the probes' own ends are no end
    // of the device.
    const int writer = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_TRUE(PcKeyDeviceRead(device));
    // The connection thread's checks between two waits for input stop it.
    QElapsedTimer timer;
    timer.start();
    k4test::WaitFor([&] { return !PcKeyDeviceRead(device); });
    EXPECT_FALSE(PcKeyDeviceRead(device));
    // The timer started after the last request, so the stop came at least 150 ms after it, near
    // the 200 ms limit.
    EXPECT_GE(timer.elapsed(), 150);
    // The next poll starts it again. (Silence also has the port opened
    // again, which drops a request that arrives at that moment: ask again.)
    bool answered = false;
    for (int i = 0; i < 20 && !answered; ++i)
        answered = client.LastKeys(keys, 250);
    ASSERT_TRUE(answered) << qPrintable(client.Error());
    // The answered request has opened the device again.
    EXPECT_TRUE(PcKeyDeviceRead(device));
    ::close(writer);
}

TEST_F(PcDisplay, AboutToCloseNoticeOnlyWhenClosingWithAPc)
{
    CPCCommunicationManager* manager = StartLink();
    QByteArray version;
    ASSERT_TRUE(client.Version(version));
    // Without the about-to-close flag, Stop sends nothing.
    manager->Stop();
    EXPECT_TRUE(client.ReadFor(200).isEmpty());
    CPCCommunicationManager::DestroyInstance();

    manager = StartLink();
    ASSERT_TRUE(client.Version(version));
    manager->SetAppAboutToClose(true);
    manager->Stop();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(client.ReadAnswer(answer, 2000)) << qPrintable(client.Error());
    // 26 = 9 fixed bytes + 4 code bytes for 0x0826 + 7 bytes of HDRSTOP + 6 trailer bytes.
    EXPECT_EQ(Frame(answer), QByteArray("\x10XXXXXXXX\x26\x08\x00\x00HDRSTOP\x14\xFF\xFF\xFF\xFF\x0A", 26));
    // A second Stop sends no second notice.
    manager->Stop();
    EXPECT_TRUE(client.ReadFor(200).isEmpty());
}

TEST_F(PcDisplay, VersionNamesTheExEdition)
{
    // The edition is read once per process.
    const int code = k4test::RunInChild([] {
        // Set only in the child, so the edition read there cannot carry into the parent or into
        // later tests.
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        PcRecordingPort port;
        CPCDisplayServer server(&port);
        // HandleCommand writes the version frame to the port and returns the closing code 0 frame
        // for the caller to send.
        CPCByteBuffer* done = server.HandleCommand(0x0806);
        const bool ok = port.written == DisplayFrame(0x0825, "HDRVER3.06EX") && done
            && QByteArray(done->GetBuffer(), int(done->GetLength())) == DisplayFrame(0, QByteArray());
        return ok ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(PcDisplay, CompressedScreenInflatesToThePixels)
{
    PcRecordingPort port;
    CPCDisplayServer server(&port);
    CPCByteBuffer out;
    // A byte already in the buffer shows that GetCurrentScreen appends after it.
    out.Append("x", 1);
    ASSERT_TRUE(CPCDisplayServer::GetCurrentScreen(&out));
    EXPECT_FALSE(CPCDisplayServer::GetCurrentScreen(nullptr));
    // Everything after that byte must be one zlib stream that inflates to exactly the pixel bytes.
    QByteArray packed(out.GetBuffer() + 1, int(out.GetLength()) - 1);
    QByteArray inflated(153600, '\0');
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                  reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size())),
        Z_OK);
    EXPECT_EQ(inflated, frameBuffer.Bytes());
}

TEST_F(PcDisplay, NoCompressedScreenWithoutFrameBuffer)
{
    frameBuffer.hasMemory = false;
    PcRecordingPort port;
    CPCDisplayServer server(&port);
    CPCByteBuffer out;
    out.Append("x", 1);
    EXPECT_FALSE(CPCDisplayServer::GetCurrentScreen(&out));
    // Nothing was appended to the buffer.
    EXPECT_EQ(out.GetLength(), 1u);
    // The screen command then returns no closing frame and writes nothing to the port.
    EXPECT_EQ(server.HandleCommand(0x0801), nullptr);
    EXPECT_TRUE(port.written.isEmpty());
}

} // namespace
