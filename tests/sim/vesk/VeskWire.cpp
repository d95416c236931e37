/*
 * Encodes and decodes Vesk telegrams. Raw lays out the 12-byte header, the data and a CRC, Frame
 * wraps that between 0x10 and 0x14 with byte stuffing, and Telegram chains the two. ReadRequest
 * runs the reverse path: Unframe removes the stuffing, and Split checks the CRC and takes the
 * header apart. Every multi-byte field is little-endian.
 */
#include "tests/sim/vesk/VeskWire.h"

namespace k4test {

namespace {

const char VESKWIRE_START = 0x10;
const char VESKWIRE_END = 0x14;
const char VESKWIRE_ESCAPE = 0x12;

bool VeskWireStuffed(quint8 byte)
{
    // This range covers the start, end and escape bytes and the two between them; each is sent as
    // 0x12 followed by the byte plus 0x40.
    return byte >= 0x10 && byte <= 0x14;
}

} // namespace

quint16 VeskWire::Crc16(const QByteArray& bytes)
{
    // The CRC is computed MSB first with polynomial 0x8005, initial value 0 and no final XOR.
    quint16 crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<quint16>(static_cast<quint8>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x8005) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

QByteArray VeskWire::U16(quint16 value)
{
    QByteArray bytes;
    // The low byte goes first: 0x1234 goes out as 34 12.
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
    return bytes;
}

QByteArray VeskWire::U32(quint32 value)
{
    // The low word goes first, so all four bytes are little-endian.
    return U16(static_cast<quint16>(value & 0xFFFF)) + U16(static_cast<quint16>(value >> 16));
}

QByteArray VeskWire::Raw(const Header& header, const QByteArray& data)
{
    QByteArray raw = U32(header.serial) + U16(header.deviceClass) + U16(header.telegramId);
    raw.append(static_cast<char>(header.tcn));
    for (quint8 r : header.reserved)
        raw.append(static_cast<char>(r));
    raw += data;
    // The CRC covers the header and the data and is appended little-endian; Split checks it over
    // the same span.
    return raw + U16(Crc16(raw));
}

QByteArray VeskWire::Frame(const QByteArray& raw, bool zeroRunEscaping)
{
    QByteArray frame(1, VESKWIRE_START);
    for (int i = 0; i < raw.size();) {
        // Three zero bytes become 00 00 12 40. Unframe's single unescape rule turns 12 40 back
        // into a zero, which restores all three.
        if (zeroRunEscaping && i + 2 < raw.size() && raw[i] == 0 && raw[i + 1] == 0 && raw[i + 2] == 0) {
            frame.append(2, '\0');
            frame.append(VESKWIRE_ESCAPE);
            frame.append(0x40);
            i += 3;
            continue;
        }
        const quint8 byte = static_cast<quint8>(raw[i++]);
        if (VeskWireStuffed(byte)) {
            frame.append(VESKWIRE_ESCAPE);
            // For example, 0x10 in the data is sent as 12 50.
            frame.append(static_cast<char>(byte + 0x40));
        } else {
            frame.append(static_cast<char>(byte));
        }
    }
    frame.append(VESKWIRE_END);
    return frame;
}

QByteArray VeskWire::Telegram(const Header& header, const QByteArray& data, bool zeroRunEscaping)
{
    return Frame(Raw(header, data), zeroRunEscaping);
}

bool VeskWire::Unframe(const QByteArray& bytes, QByteArray& raw)
{
    // Only the first frame in bytes is read; anything after its end byte is ignored.
    const int start = bytes.indexOf(VESKWIRE_START);
    if (start < 0)
        return false;
    const int end = bytes.indexOf(VESKWIRE_END, start + 1);
    if (end < 0)
        return false;
    raw.clear();
    for (int i = start + 1; i < end; ++i) {
        if (bytes[i] != VESKWIRE_ESCAPE) {
            raw.append(bytes[i]);
            continue;
        }
        // An escape byte with nothing after it before the end byte makes the frame invalid.
        if (++i >= end)
            return false;
        raw.append(static_cast<char>(static_cast<quint8>(bytes[i]) - 0x40));
    }
    return true;
}

bool VeskWire::Split(const QByteArray& raw, Header& header, QByteArray& data)
{
    // The minimum is the 12-byte header plus the 2-byte CRC, so the data may be empty.
    if (raw.size() < 14)
        return false;
    const auto byte = [&raw](int i) { return static_cast<quint8>(raw[i]); };
    if (Crc16(raw.left(raw.size() - 2)) != (byte(raw.size() - 2) | (byte(raw.size() - 1) << 8)))
        return false;
    header.serial
        = quint32(byte(0)) | (quint32(byte(1)) << 8) | (quint32(byte(2)) << 16) | (quint32(byte(3)) << 24);
    header.deviceClass = static_cast<quint16>(byte(4) | (byte(5) << 8));
    header.telegramId = static_cast<quint16>(byte(6) | (byte(7) << 8));
    header.tcn = byte(8);
    for (int i = 0; i < 3; ++i)
        header.reserved[i] = byte(9 + i);
    data = raw.mid(12, raw.size() - 14);
    return true;
}

bool VeskWire::ReadRequest(const QByteArray& bytes, Header& header, QByteArray& data)
{
    QByteArray raw;
    return Unframe(bytes, raw) && Split(raw, header, data);
}

VeskWire::Header VeskWire::AnswerTo(const Header& request, quint16 answerId, quint32 sensorSerial)
{
    Header answer;
    answer.serial = sensorSerial;
    // The answer echoes the request's class and tcn but carries the sensor's own serial.
    answer.deviceClass = request.deviceClass;
    answer.telegramId = answerId;
    answer.tcn = request.tcn;
    return answer;
}

QByteArray VeskWire::AckData()
{
    return QByteArray(2, '\0');
}

QByteArray VeskWire::NackData(qint16 code, qint16 detail)
{
    // This gives six bytes: the code and the detail little-endian, then two zero bytes.
    return U16(static_cast<quint16>(code)) + U16(static_cast<quint16>(detail)) + QByteArray(2, '\0');
}

} // namespace k4test
