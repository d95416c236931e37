#include "tests/sim/pcclient/PcClient.h"

#include "common/CJXPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace k4test {

namespace {

const char kStart = 0x10;
const char kEndOfData = 0x14;
const char kTerminator = 0x0A;
const char kEscape = 0x12;

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

using Clock = std::chrono::steady_clock;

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
    m_Link = CJXPlatform::Path(devicePath);
    QDir().mkpath(QFileInfo(m_Link).path());
    QFile::remove(m_Link);
    return QFile::link(QString::fromLocal8Bit(name), m_Link);
}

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

bool PcClient::SetConnectionState(int state)
{
    const QString path = CJXPlatform::Path("/sys/devices/platform/pxa2xx-udc/gadget/connection");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QByteArray::number(state) + "\n") > 0;
}

bool PcClient::Write(const QByteArray& bytes)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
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
                // Display frame: binary code, payload, 14 FF FF FF FF 0A.
                static const QByteArray trailer("\x14\xFF\xFF\xFF\xFF\x0A", 6);
                const int end = m_Pending.indexOf(trailer, start + 13);
                if (end >= 0) {
                    answer.display = true;
                    const auto* code = reinterpret_cast<const uint8_t*>(m_Pending.constData() + start + 9);
                    answer.code = uint32_t(code[0]) | uint32_t(code[1]) << 8 | uint32_t(code[2]) << 16
                        | uint32_t(code[3]) << 24;
                    answer.data = m_Pending.mid(start + 13, end - start - 13);
                    answer.raw = m_Pending.left(end + trailer.size());
                    m_Pending.remove(0, end + trailer.size());
                    return true;
                }
            } else {
                const int end = m_Pending.indexOf(kEndOfData, start + 13);
                if (end >= 0 && m_Pending.size() >= end + 6) {
                    answer.raw = m_Pending.left(end + 6);
                    const QByteArray frame = m_Pending.mid(start, end - start);
                    const QByteArray checksum = m_Pending.mid(end + 1, 4);
                    const char terminator = m_Pending.at(end + 5);
                    m_Pending.remove(0, end + 6);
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
        const int left = MsLeft(deadline);
        if (left == 0 || !Fill(left))
            return Fail("no answer");
    }
}

bool PcClient::Request(uint16_t code, const QByteArray& data, Answer& answer, int timeoutMs)
{
    return Write(Frame(code, data)) && ReadAnswer(answer, timeoutMs);
}

} // namespace k4test
