#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace k4test {

// The newer sensors' telegrams as they travel on the line, written from the
// protocol and independent of the telegram classes, so a fault in those
// cannot hide in the fixtures built here.
//
// A raw telegram is a 12-byte header (serial u32, device class u16, telegram
// id u16, TCN, three reserved bytes; little-endian), the data and a CRC-16
// (polynomial 0x8005, initial 0, unreflected) over both, little-endian. On
// the line it stands between 0x10 and 0x14; bytes 0x10..0x14 go as 0x12 and
// the byte + 0x40, and with zero-run escaping (the rotating-shaft sensors)
// the third of every three zeros goes as 0x12 0x40.
class VeskWire {
public:
    static constexpr quint16 CLASS_VESK = 0x4805;
    static constexpr quint16 CLASS_LASER = 0x4810;
    static constexpr quint16 CLASS_VESKGYR = 0x4815;
    static constexpr quint16 ID_ACK = 1;
    static constexpr quint16 ID_NACK = 2;

    struct Header {
        quint32 serial = 0;
        quint16 deviceClass = CLASS_VESK;
        quint16 telegramId = 0;
        quint8 tcn = 0;
        quint8 reserved[3] = { 0, 0, 0 };
    };

    static quint16 Crc16(const QByteArray& bytes);

    // Header, data and CRC.
    static QByteArray Raw(const Header& header, const QByteArray& data = QByteArray());
    // The raw telegram stuffed between start and end byte.
    static QByteArray Frame(const QByteArray& raw, bool zeroRunEscaping = false);
    // Frame(Raw(header, data)).
    static QByteArray Telegram(
        const Header& header, const QByteArray& data = QByteArray(), bool zeroRunEscaping = false);

    // The raw telegram of the first frame in the bytes (the first 0x10 up to
    // the next 0x14), unstuffed; false when there is none or an escape byte
    // has nothing behind it.
    static bool Unframe(const QByteArray& bytes, QByteArray& raw);
    // Splits a raw telegram; false when it is shorter than header and CRC or
    // the CRC does not match.
    static bool Split(const QByteArray& raw, Header& header, QByteArray& data);
    // Unframe and Split.
    static bool ReadRequest(const QByteArray& bytes, Header& header, QByteArray& data);

    // An answer header to a request: the request's device class and TCN, the
    // sensor's serial number and the answer id.
    static Header AnswerTo(const Header& request, quint16 answerId, quint32 sensorSerial);
    // Data of an ACK (two zero bytes) and of a NACK (code, detail, two zero bytes).
    static QByteArray AckData();
    static QByteArray NackData(qint16 code, qint16 detail);

    static QByteArray U16(quint16 value);
    static QByteArray U32(quint32 value);
};

} // namespace k4test
