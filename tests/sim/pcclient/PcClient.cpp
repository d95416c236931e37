/*
 * Builds, sends and parses the PC-side frames of the instrument's link over a pseudo-terminal
 * whose master this object holds. Outgoing requests go through Frame, which hex-encodes the code,
 * escapes the data and appends a CRC, and Write pushes them onto the master. Incoming bytes
 * collect in m_Pending through Fill, and ReadAnswer cuts one ordinary or display frame at a time
 * off its front, leaving partial frames for the next call. The display, file and legacy helpers
 * pair one request with the answer frames that belong to it, and static helpers build or parse the
 * payloads.
 */
#include "tests/sim/pcclient/PcClient.h"

#include "platform/CJXPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <initializer_list>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace k4test {

namespace {

// Every frame starts with kStart; kEndOfData separates the body from the four checksum characters,
// kTerminator ends the frame, and kEscape marks the next byte of escaped data.
const char kStart = 0x10;
const char kEndOfData = 0x14;
const char kTerminator = 0x0A;
const char kEscape = 0x12;

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

using Clock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, clamped at 0, so a deadline less than a millisecond away
// already counts as passed.
int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

} // namespace

PcClient::PcClient() = default;

PcClient::~PcClient()
{
    Close();
}

// MSB-first CRC: each byte is XORed into the high byte, then eight shifts, each XORing 0x8005 when
// the bit shifted out was set. The result does not depend on the host's byte order.
uint16_t PcClient::Crc(const QByteArray& bytes)
{
    uint16_t crc = 0;
    for (const char c : bytes) {
        crc ^= uint16_t(uint8_t(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x8005) : uint16_t(crc << 1);
    }
    return crc;
}

// Each byte is sent as itself plus 0x40 (mod 256), unless that shifted value is in the framing
// set; then it goes out as kEscape and the byte plus 0x80. Example: 0x41 goes out as 0x81, while
// 0xD0 shifts to 0x10, which is in the set, so it goes out as 0x12, 0x50.
QByteArray PcClient::Escape(const QByteArray& data)
{
    static const QByteArray framing("\x00\x09\x0A\x0D\x10\x11\x12\x13\x14\x15\x1A\x20", 12);
    QByteArray out;
    for (const char c : data) {
        const char shifted = char(uint8_t(c) + 0x40);
        if (framing.contains(shifted)) {
            out.append(kEscape);
            out.append(char(uint8_t(c) + 0x80));
        } else {
            out.append(shifted);
        }
    }
    return out;
}

// Inverse of Escape: after kEscape the next byte loses 0x80, otherwise a byte loses 0x40. Example:
// 0x12, 0x50 gives 0x50 + 0x80 = 0xD0. A trailing kEscape with nothing after it yields no byte.
QByteArray PcClient::Unescape(const QByteArray& escaped)
{
    QByteArray out;
    bool pending = false;
    for (const char c : escaped) {
        if (c == kEscape) {
            pending = true;
        } else if (pending) {
            out.append(char(uint8_t(c) + 0x80));
            pending = false;
        } else {
            out.append(char(uint8_t(c) - 0x40));
        }
    }
    return out;
}

// The CRC covers the start byte, the device id, the four code characters and the escaped data, but
// not kEndOfData, the checksum or the terminator. Example: code 0x991 is written as "0991". A
// non-negative checksum is sent as given, so tests can send a wrong one.
QByteArray PcClient::Frame(uint16_t code, const QByteArray& data, int checksum, const QByteArray& deviceId)
{
    QByteArray frame;
    frame.append(kStart);
    frame.append(deviceId);
    frame.append(QByteArray::number(code, 16).rightJustified(4, '0').toUpper());
    frame.append(Escape(data));
    const uint16_t crc = checksum < 0 ? Crc(frame) : uint16_t(checksum);
    frame.append(kEndOfData);
    frame.append(QByteArray::number(crc, 16).rightJustified(4, '0').toUpper());
    frame.append(kTerminator);
    return frame;
}

// Seven 16-bit fields, low byte first, 14 bytes in all. Example: 300 becomes 0x2C, 0x01, and a
// zone of -60 becomes 0xC4, 0xFF through two's complement.
QByteArray PcClient::DateTimeData(const QDateTime& when, int zone)
{
    QByteArray data;
    for (const int field : { when.date().day(), when.date().month(), when.date().year(), when.time().hour(),
             when.time().minute(), when.time().second(), zone }) {
        data.append(char(field & 0xFF));
        data.append(char((field >> 8) & 0xFF));
    }
    return data;
}

// Close runs first, so reopening drops the old link, descriptors and pending bytes. The master is
// switched to raw mode so no byte is translated, and to non-blocking mode, which Write and Fill
// rely on by waiting with poll.
bool PcClient::Open(const QString& devicePath)
{
    Close();
    if (::openpty(&m_iMaster, &m_iSlave, nullptr, nullptr, nullptr) != 0)
        return false;
    termios settings {};
    ::tcgetattr(m_iMaster, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_iMaster, TCSANOW, &settings);
    ::fcntl(m_iMaster, F_SETFL, ::fcntl(m_iMaster, F_GETFL) | O_NONBLOCK);
    char name[256] = {};
    if (::ttyname_r(m_iSlave, name, sizeof name) != 0)
        return false;
    // The slave's name is linked at the device path that CJXPlatform::Path maps. Any existing
    // entry is removed first because QFile::link does not replace an existing file.
    m_Link = CJXPlatform::Path(devicePath);
    QDir().mkpath(QFileInfo(m_Link).path());
    QFile::remove(m_Link);
    return QFile::link(QString::fromLocal8Bit(name), m_Link);
}

// Every resource is reset after release, so calling Close twice, or before Open, does nothing
// harmful.
void PcClient::Close()
{
    if (!m_Link.isEmpty())
        QFile::remove(m_Link);
    m_Link.clear();
    if (m_iMaster >= 0)
        ::close(m_iMaster);
    if (m_iSlave >= 0)
        ::close(m_iSlave);
    m_iMaster = m_iSlave = -1;
    m_Pending.clear();
}

// The state is written as decimal text with a newline, replacing the file's content; the parent
// directories are created when missing.
bool PcClient::SetConnectionState(int state)
{
    const QString path = CJXPlatform::Path("/sys/devices/platform/pxa2xx-udc/gadget/connection");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QByteArray::number(state) + "\n") > 0;
}

// Reads at most 16 bytes; a missing file or text that is not a number gives 0.
int PcClient::ConnectionState()
{
    QFile file(CJXPlatform::Path("/sys/devices/platform/pxa2xx-udc/gadget/connection"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.read(16).trimmed().toInt();
}

// A write failure ends at once, while a time-out only moves on to the next attempt. With attempts
// of 0 or less, no request is sent and the result is "no answer".
bool PcClient::Connect(int attemptMs, int attempts)
{
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        Answer answer;
        if (!Write(Frame(0x0991, QByteArray())))
            return Fail("cannot write to the port");
        if (!ReadAnswer(answer, attemptMs))
            continue;
        // The program may have read more than one copy: their answers come
        // at once after the first.
        if (attempt > 1)
            while (ReadAnswer(answer, 500)) { }
        // The pending bytes and the error left by the final drain read are discarded, so the
        // caller starts from an empty line and no error.
        m_Pending.clear();
        m_Error.clear();
        return true;
    }
    return Fail("no answer");
}

// Partial and refused writes are retried: when write takes nothing, the loop waits up to 50 ms for
// the master to become writable, and it gives up only when the 30-second deadline has passed.
bool PcClient::Write(const QByteArray& bytes)
{
    // The link takes every byte in the end; on a loaded machine a megabyte
    // took it longer than five seconds.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    int written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_iMaster, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (MsLeft(deadline) == 0)
            return false;
        pollfd descriptor { m_iMaster, POLLOUT, 0 };
        ::poll(&descriptor, 1, 50);
    }
    return true;
}

// At most one read of up to 4096 bytes per call. While StopReading is on, nothing is taken off the
// line, so the other side's output backs up in the pseudo-terminal.
bool PcClient::Fill(int timeoutMs)
{
    if (m_bNotReading || m_iMaster < 0)
        return false;
    pollfd descriptor { m_iMaster, POLLIN, 0 };
    if (::poll(&descriptor, 1, timeoutMs) <= 0)
        return false;
    char chunk[4096];
    const ssize_t n = ::read(m_iMaster, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    m_Pending.append(chunk, int(n));
    return true;
}

// Returns fewer than count bytes when the time runs out. Bytes beyond count stay pending for later
// reads.
QByteArray PcClient::ReadAtMost(int count, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_Pending.size() < count && MsLeft(deadline) > 0)
        Fill(MsLeft(deadline));
    const QByteArray read = m_Pending.left(count);
    m_Pending.remove(0, read.size());
    return read;
}

// Always waits the whole time, then returns everything, including bytes that were already pending
// before the call.
QByteArray PcClient::ReadFor(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (MsLeft(deadline) > 0)
        Fill(MsLeft(deadline));
    QByteArray all = m_Pending;
    m_Pending.clear();
    return all;
}

bool PcClient::Fail(const QString& error)
{
    m_Error = error;
    return false;
}

// The header is 13 bytes: start byte, eight id characters at start+1 and four code bytes at
// start+9. Until a whole frame is present, the loop fills and retries, so a frame that arrives in
// pieces is kept across calls. Example: an ordinary frame with kEndOfData at index 20 has its
// checksum at 21..24 and its terminator at 25, and takes 26 bytes off the buffer.
bool PcClient::ReadAnswer(Answer& answer, int timeoutMs)
{
    answer = Answer();
    m_Error.clear();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int start = m_Pending.indexOf(kStart);
        if (start >= 0 && m_Pending.size() >= start + 13) {
            const QByteArray id = m_Pending.mid(start + 1, 8);
            if (id == "XXXXXXXX") {
                // Display frame: binary code, payload, 14 FF FF FF FF 0A. The
                // payload is not escaped, so its length comes from the code.
                static const QByteArray trailer("\x14\xFF\xFF\xFF\xFF\x0A", 6);
                // A length of -2 means the code does not fix the length, so the trailer is
                // searched for. When no trailer has arrived yet, the length stays -1 and the loop
                // reads more.
                int length = DisplayPayloadLength(start);
                if (length == -2) {
                    const int end = m_Pending.indexOf(trailer, start + 13);
                    length = end >= 0 ? end - start - 13 : -1;
                }
                if (length >= 0 && m_Pending.size() >= start + 13 + length + 6) {
                    const int end = start + 13 + length;
                    // A frame whose trailer is not where the length says is dropped up to its
                    // payload end, so the next read does not parse it again.
                    if (m_Pending.mid(end, 6) != trailer) {
                        m_Pending.remove(0, end);
                        return Fail("display frame without its trailer");
                    }
                    answer.display = true;
                    const auto* code = reinterpret_cast<const uint8_t*>(m_Pending.constData() + start + 9);
                    answer.code = uint32_t(code[0]) | uint32_t(code[1]) << 8 | uint32_t(code[2]) << 16
                        | uint32_t(code[3]) << 24;
                    answer.data = m_Pending.mid(start + 13, length);
                    // raw includes any bytes before the start byte, so noise ahead of a frame is
                    // taken off the line together with it.
                    answer.raw = m_Pending.left(end + trailer.size());
                    m_Pending.remove(0, end + trailer.size());
                    return true;
                }
            } else {
                const int end = m_Pending.indexOf(kEndOfData, start + 13);
                if (end >= 0 && m_Pending.size() >= end + 6) {
                    // The frame is removed before its checks, so a damaged frame is consumed and
                    // the next call starts after it.
                    answer.raw = m_Pending.left(end + 6);
                    const QByteArray frame = m_Pending.mid(start, end - start);
                    const QByteArray checksum = m_Pending.mid(end + 1, 4);
                    const char terminator = m_Pending.at(end + 5);
                    m_Pending.remove(0, end + 6);
                    // The id, the code and the checksum must all be hexadecimal characters; the
                    // escaped data is not checked here.
                    for (const char c : id + frame.mid(9, 4) + checksum)
                        if (!IsHex(c))
                            return Fail("not hexadecimal: " + QString::fromLatin1(answer.raw.toHex(' ')));
                    if (terminator != kTerminator)
                        return Fail("no terminator");
                    if (checksum.toUInt(nullptr, 16) != Crc(frame))
                        return Fail("wrong checksum " + QString::fromLatin1(checksum));
                    answer.deviceId = id.toUInt(nullptr, 16);
                    if (m_iExpectedId >= 0 && answer.deviceId != uint32_t(m_iExpectedId))
                        return Fail("device id " + QString::fromLatin1(id));
                    answer.code = frame.mid(9, 4).toUInt(nullptr, 16);
                    answer.data = Unescape(frame.mid(13));
                    return true;
                }
            }
        }
        // No complete frame yet: the loop waits for more bytes with the time left. Partial bytes
        // stay pending when it gives up.
        const int left = MsLeft(deadline);
        if (left == 0 || !Fill(left))
            return Fail("no answer");
    }
}

// The caller has already ensured at least 13 bytes from start. The code is the little-endian
// 32-bit value at start+9, and have counts the bytes from the payload on.
int PcClient::DisplayPayloadLength(int start) const
{
    static const QByteArray trailer("\x14\xFF\xFF\xFF\xFF\x0A", 6);
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_Pending.constData());
    const uint32_t code = uint32_t(bytes[start + 9]) | uint32_t(bytes[start + 10]) << 8
        | uint32_t(bytes[start + 11]) << 16 | uint32_t(bytes[start + 12]) << 24;
    const int payload = start + 13;
    const int have = m_Pending.size() - payload;
    // The first of the lengths a frame of this code can have that is followed
    // by the trailer.
    auto firstOf = [&](std::initializer_list<int> lengths) {
        for (const int length : lengths) {
            if (have < length + 6)
                return -1;
            if (m_Pending.mid(payload + length, 6) == trailer)
                return length;
        }
        return -2;
    };
    switch (code) {
    // The screen length comes from SetScreenBytes, and the trailer is checked later by ReadAnswer.
    // Example: the default 320 x 240 x 2 gives 153,600 pixel bytes plus the 6-byte header,
    // 153,606.
    case 0x0820:
        return 6 + m_iScreenBytes;
    case 0x0823: {
        // "HDRKEY" FF FF FF FF alone, or "HDRKEY" and two bytes per event.
        int at = 0;
        // Walks 8-byte "HDRKEY" records until the trailer. Example: two events give a trailer at
        // 16, so the length is 16. A trailer at 0 gives the empty payload that ends a combined
        // poll.
        for (;;) {
            if (have < at + 6)
                return -1;
            if (m_Pending.mid(payload + at, 6) == trailer)
                return at;
            if (m_Pending.mid(payload + at, 6) != "HDRKEY")
                return -2;
            if (at == 0 && have >= 10 + 6 && m_Pending.mid(payload + 6, 4) == QByteArray(4, char(0xFF))
                && m_Pending.mid(payload + 10, 6) == trailer)
                return 10;
            at += 8;
        }
    }
    case 0x0824:
        // 6 bytes for the header alone, or 26 for the header followed by five 4-byte entries.
        return firstOf({ 6, 6 + 5 * 4 });
    case 0x0825:
        return firstOf({ 10, 12 });
    case 0x0826:
        return firstOf({ 7 });
    case 0:
        // Code 0 is the empty frame that closes a palette, LED or version answer.
        return firstOf({ 0 });
    default:
        return -2;
    }
}

// An ordinary answer, or a display frame with another code, fails, and the message shows both
// codes in hexadecimal. The frame is consumed either way.
bool PcClient::ReadDisplay(uint32_t code, Answer& answer, int timeoutMs)
{
    if (!ReadAnswer(answer, timeoutMs))
        return false;
    if (!answer.display || answer.code != code)
        return Fail(QStringLiteral("answer %1 where %2 was expected").arg(answer.code, 4, 16).arg(code, 4, 16));
    return true;
}

bool PcClient::Screen(QImage& image, int width, int height, int timeoutMs)
{
    // The screen length is set before reading so that DisplayPayloadLength cuts the frame at the
    // right place. The value stays set after the call.
    SetScreenBytes(width * height * 2);
    Answer answer;
    if (!Write(Frame(0x0801, QByteArray())) || !ReadDisplay(0x0820, answer, timeoutMs))
        return false;
    if (!answer.data.startsWith("HDRSCR"))
        return Fail("screen frame without its header");
    image = ScreenImage(answer.data, width, height);
    return true;
}

bool PcClient::CombinedPoll(Poll& poll, int width, int height, int timeoutMs)
{
    poll = Poll();
    SetScreenBytes(width * height * 2);
    if (!Write(Frame(0x080E, QByteArray())))
        return false;
    // The first 0x0823 frame carries the keys and must parse as a key payload, so an empty one
    // fails. A later empty 0x0823 ends the poll, and any other frame, including a second non-empty
    // 0x0823, fails. Each frame gets the whole timeoutMs, so the poll as a whole can take longer.
    bool keysRead = false;
    for (;;) {
        Answer answer;
        if (!ReadAnswer(answer, timeoutMs))
            return false;
        if (!answer.display)
            return Fail("not a display frame");
        if (answer.code == 0x0820 && answer.data.startsWith("HDRSCR")) {
            poll.image = ScreenImage(answer.data, width, height);
        } else if (answer.code == 0x0823 && !keysRead) {
            if (!ParseKeys(answer.data, poll.keys))
                return Fail("not a last-key payload");
            keysRead = true;
        } else if (answer.code == 0x0823 && answer.data.isEmpty()) {
            return true;
        } else if (answer.code == 0x0824 && answer.data.startsWith("HDRLED")) {
            poll.ledsSent = true;
            for (int at = 6; at + 4 <= answer.data.size(); at += 4)
                poll.leds.append({ uint8_t(answer.data[at]) | uint8_t(answer.data[at + 1]) << 8,
                    uint8_t(answer.data[at + 2]) | uint8_t(answer.data[at + 3]) << 8 });
        } else if (answer.code == 0x0825 && answer.data.startsWith("HDRVER")) {
            poll.version = answer.data.mid(6);
        } else {
            return Fail(QStringLiteral("unexpected frame %1 in a poll").arg(answer.code, 4, 16));
        }
    }
}

// The pixel memory is column-major: the word of pixel (x, y) starts at byte 2 * (x * height + y).
// Example: at a height of 240, pixel (1, 0) starts at byte 480. Words past the end of the payload
// become black.
QImage PcClient::ScreenImage(const QByteArray& payload, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QByteArray pixels = payload.mid(6);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int at = 2 * (x * height + y);
            const uint16_t word = at + 1 < pixels.size()
                ? uint16_t(uint8_t(pixels[at]) | uint8_t(pixels[at + 1]) << 8)
                : 0;
            // RGB565 channels are widened by repeating their top bits in the low bits, so full
            // scale maps to 255. Example: red 31 gives 248 | 7 = 255, and green 63 gives 252 | 3 =
            // 255.
            const int red = (word >> 11) & 0x1F;
            const int green = (word >> 5) & 0x3F;
            const int blue = word & 0x1F;
            image.setPixel(x, y, qRgb(red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2));
        }
    }
    return image;
}

bool PcClient::Palette(QByteArray& bytes, int timeoutMs)
{
    Answer answer;
    if (!Write(Frame(0x0803, QByteArray())) || !ReadDisplay(0x0822, answer, timeoutMs))
        return false;
    if (!answer.data.startsWith("HDRCPL"))
        return Fail("palette frame without its header");
    // The bytes are taken before the closing frame is read, so they are set even when that final
    // read fails.
    bytes = answer.data.mid(6);
    Answer done;
    return ReadDisplay(0, done, timeoutMs);
}

bool PcClient::Leds(QList<QPair<int, int>>& leds, int timeoutMs)
{
    leds.clear();
    Answer answer;
    if (!Write(Frame(0x0805, QByteArray())) || !ReadDisplay(0x0824, answer, timeoutMs))
        return false;
    if (!answer.data.startsWith("HDRLED"))
        return Fail("LED frame without its header");
    // Each 4-byte entry after the header is two little-endian words, LED number then state. A
    // trailing piece shorter than 4 bytes is ignored.
    for (int at = 6; at + 4 <= answer.data.size(); at += 4) {
        auto word = [&](int i) { return int(uint8_t(answer.data[i]) | uint8_t(answer.data[i + 1]) << 8); };
        leds.append({ word(at), word(at + 2) });
    }
    Answer done;
    return ReadDisplay(0, done, timeoutMs);
}

bool PcClient::Version(QByteArray& version, int timeoutMs)
{
    Answer answer;
    if (!Write(Frame(0x0806, QByteArray())) || !ReadDisplay(0x0825, answer, timeoutMs))
        return false;
    if (!answer.data.startsWith("HDRVER"))
        return Fail("version frame without its header");
    version = answer.data.mid(6);
    Answer done;
    return ReadDisplay(0, done, timeoutMs);
}

// The header followed by four 0xFF bytes means no keys and gives an empty list. Otherwise the
// payload must be a non-empty sequence of 8-byte "HDRKEY" records, each ending in a key byte and a
// status byte.
bool PcClient::ParseKeys(const QByteArray& payload, QList<QPair<int, int>>& keys)
{
    keys.clear();
    if (payload == QByteArray("HDRKEY") + QByteArray(4, char(0xFF)))
        return true;
    if (payload.isEmpty() || payload.size() % 8 != 0)
        return false;
    for (int at = 0; at < payload.size(); at += 8) {
        if (payload.mid(at, 6) != "HDRKEY")
            return false;
        keys.append({ uint8_t(payload[at + 6]), uint8_t(payload[at + 7]) });
    }
    return true;
}

bool PcClient::LastKeys(QList<QPair<int, int>>& keys, int timeoutMs)
{
    Answer answer;
    if (!Write(Frame(0x0804, QByteArray())) || !ReadDisplay(0x0823, answer, timeoutMs))
        return false;
    // Fail records the error and returns false, so a payload that does not parse leaves Error()
    // set.
    return ParseKeys(answer.data, keys) || Fail("not a last-key payload");
}

// 16 bytes in the layout of a Linux input_event with 32-bit time fields. Example: 1234 ms after
// the epoch gives 1 second and 234,000 microseconds.
QByteArray PcClient::InputRecord(uint16_t type, uint16_t code, int32_t value)
{
    QByteArray record(16, '\0');
    auto put = [&record](int at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    put(0, uint32_t(now / 1000), 4);
    put(4, uint32_t(now % 1000 * 1000), 4);
    put(8, type, 2);
    put(10, code, 2);
    put(12, uint32_t(value), 4);
    return record;
}

// Four records, 64 bytes: press (value 1), sync, release (value 0), sync.
QByteArray PcClient::KeyPress(uint16_t code)
{
    const uint16_t keyType = 1;
    return InputRecord(keyType, code, 1) + InputRecord(0, 0, 0) + InputRecord(keyType, code, 0)
        + InputRecord(0, 0, 0);
}

bool PcClient::WriteKeyRecords(const QByteArray& records, const QString& devicePath)
{
    // Non-blocking: a key device that nobody reads takes no keys.
    const int fd = ::open(QFile::encodeName(CJXPlatform::Path(devicePath)).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One write must take every byte; a short write counts as failure and is not retried.
    const bool written = ::write(fd, records.constData(), size_t(records.size())) == records.size();
    ::close(fd);
    return written;
}

// Reads the next answer whatever its code; each caller checks the code itself.
bool PcClient::Request(uint16_t code, const QByteArray& data, Answer& answer, int timeoutMs)
{
    return Write(Frame(code, data)) && ReadAnswer(answer, timeoutMs);
}

// Example: "a/b" becomes "a#%b" followed by a zero byte.
QByteArray PcClient::LegacyName(const QString& relative)
{
    QByteArray name = relative.toUtf8();
    name.replace("/", "#%");
    name.append('\0');
    return name;
}

// Signed: bytes 0xFF, 0xFF give -1. A field reaching past the end gives 0.
int PcClient::Field16(const QByteArray& data, int at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return int16_t(uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8));
}

uint32_t PcClient::Field32(const QByteArray& data, int at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(data[at + i])) << (8 * i);
    return value;
}

// Low byte first; only the low 16 bits of value are used.
static QByteArray PcClientLe16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

static QByteArray PcClientLe32(uint32_t value)
{
    return PcClientLe16(int(value & 0xFFFF)) + PcClientLe16(int(value >> 16));
}

bool PcClient::DriveInfo(Drive& drive, int timeoutMs)
{
    Answer answer;
    if (!Request(0x0600, QByteArray(), answer, timeoutMs))
        return false;
    // Exactly 26 bytes: three 32-bit words followed by a 14-byte label that is cut at its first
    // zero byte.
    if (answer.code != 0x0601 || answer.data.size() != 26)
        return Fail(QStringLiteral("no drive answer"));
    drive.total = Field32(answer.data, 0);
    drive.free = Field32(answer.data, 4);
    drive.blockSize = Field32(answer.data, 8);
    drive.label = answer.data.mid(12, 14);
    const int zero = drive.label.indexOf('\0');
    if (zero >= 0)
        drive.label.truncate(zero);
    return true;
}

// Layout: entry count, last flag (1), 16-bit page index, then per entry a zero-ended name and
// extension, 3 skipped bytes, a DOS time and a size. Example: an entry at 4 of "A\0TXT\0" ends its
// extension at 9, reads the time at 13 and the size at 17, and moves on to 21.
bool PcClient::ParsePage(const QByteArray& data, Page& page)
{
    page = Page();
    if (data.size() < 4)
        return false;
    const int count = uint8_t(data[0]);
    page.last = data[1] == 1;
    page.index = Field16(data, 2);
    int at = 4;
    for (int i = 0; i < count; ++i) {
        Entry entry;
        const int nameEnd = data.indexOf('\0', at);
        if (nameEnd < 0)
            return false;
        entry.name = data.mid(at, nameEnd - at);
        const int extensionEnd = data.indexOf('\0', nameEnd + 1);
        if (extensionEnd < 0 || extensionEnd + 12 > data.size())
            return false;
        entry.extension = data.mid(nameEnd + 1, extensionEnd - nameEnd - 1);
        at = extensionEnd + 1 + 3;
        entry.dosTime = Field32(data, at);
        entry.size = Field32(data, at + 4);
        at += 8;
        page.entries.append(entry);
    }
    // The entries must use up the data exactly; extra bytes make the page invalid.
    return at == data.size();
}

bool PcClient::ListPage(const QString& directory, Page& page, Answer& answer, int timeoutMs)
{
    if (!Request(0x0604, LegacyName(directory), answer, timeoutMs))
        return false;
    // On a wrong code or a damaged page, the answer still holds what arrived.
    return answer.code == 0x0605 && ParsePage(answer.data, page);
}

bool PcClient::ReadFile(const QString& name, Received& file, Answer& last, int timeoutMs)
{
    file = Received();
    QByteArray request = LegacyName(name);
    uint32_t total = 0;
    for (int piece = 0;; ++piece) {
        if (!Request(0x060A, request, last, timeoutMs))
            return false;
        if (last.code != 0x060B)
            return Fail(QStringLiteral("read answered %1").arg(last.code));
        const uint32_t header = Field32(last.data, 0);
        // The first piece's length word sits at 16, after the header word, total size, date and
        // time. A later piece's length sits at 4. The piece number follows the length word, and
        // the data begins 4 bytes after it.
        const int at = piece == 0 ? 16 : 4;
        if ((piece == 0 && header != 16) || (piece > 0 && header != 4) || Field16(last.data, at + 2) != piece)
            return Fail(QStringLiteral("piece %1 out of order").arg(piece));
        const int length = Field16(last.data, at);
        if (at + 4 + length != last.data.size())
            return Fail(QStringLiteral("piece length"));
        if (piece == 0) {
            file.date = uint16_t(Field16(last.data, 8));
            file.time = uint16_t(Field16(last.data, 10));
        }
        file.pieces.append(length);
        file.content += last.data.mid(at + 4, length);
        if (piece == 0)
            total = Field32(last.data, 4);
        // Complete once the joined content reaches the total from the first piece; a total of 0
        // ends after the first piece.
        if (uint32_t(file.content.size()) >= total)
            return true;
        // Later pieces carry no name.
        request = QByteArray(1, '\0');
    }
}

QByteArray PcClient::FirstPiece(
    const QString& name, uint16_t date, uint16_t time, const QByteArray& data, int64_t announced)
{
    const QByteArray encoded = LegacyName(name);
    const uint32_t size = announced < 0 ? uint32_t(data.size()) : uint32_t(announced);
    // The first word is the offset of the piece's length field: 4 + 4 + 2 + 2 + 4 = 16 header
    // bytes plus the encoded name. The length is followed by a zero word and the data.
    return PcClientLe32(uint32_t(16 + encoded.size())) + PcClientLe32(size) + PcClientLe16(date)
        + PcClientLe16(time) + PcClientLe32(0) + encoded + PcClientLe16(data.size()) + PcClientLe16(0) + data;
}

QByteArray PcClient::LaterPiece(int number, const QByteArray& data)
{
    // The same 8-byte header as a later answer piece: 4, data length, piece number.
    return PcClientLe32(4) + PcClientLe16(data.size()) + PcClientLe16(number) + data;
}

QByteArray PcClient::RenameData(const QString& from, const QString& to)
{
    const QByteArray target = LegacyName(to);
    // The target's length, including its zero byte, comes first, then a zero word, the target and
    // the source name.
    return PcClientLe16(target.size()) + PcClientLe16(0) + target + LegacyName(from);
}

} // namespace k4test
