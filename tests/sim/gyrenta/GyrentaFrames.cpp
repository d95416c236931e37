/*
 * Builds the two kinds of answer frame a Gyrenta sensor sends, and splits one request off the
 * front of received bytes while checking its '+' sum or CRC tail; no state is kept here.
 */
#include "tests/sim/gyrenta/GyrentaFrames.h"

#include "devproto/CMDCrcChecksum.h"

namespace k4test {

QByteArray GyrentaSumFrame(char address, const QByteArray& data, bool damaged)
{
    // The length is the data size as uppercase hexadecimal, padded to two digits but never cut, so
    // 300 data bytes give three digits.
    QByteArray frame = ";" + QByteArray::number(data.size(), 16).toUpper().rightJustified(2, '0');
    frame += '\x02';
    frame += address;
    frame += data;
    unsigned int sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    if (damaged)
        sum += 1;
    // The sum is taken over every byte from ';' through the data, and only its low byte is sent:
    // ';', '0', '1', 0x02, '0', 'v' sum to 0x144, giving "+44".
    return frame + '+' + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

QByteArray GyrentaCrcFrame(char address, const QByteArray& lengthBytes, const QByteArray& data, bool damaged)
{
    QByteArray frame = ";" + lengthBytes + '\x02';
    frame += address;
    frame += data;
    unsigned short crc = CMDCrcChecksum::ComputeCrc(frame, 0, frame.size());
    if (damaged)
        crc ^= 0x0001;
    // The CRC is split into bits 10 and up, bits 5 to 9 and bits 0 to 4, each ORed with 0x40:
    // 0x1234 gives 'D', 'Q', 'T'. A damaged frame flips bit 0, so only the last character changes.
    frame += char(0x40 | (crc >> 10));
    frame += char(0x40 | ((crc >> 5) & 0x1F));
    frame += char(0x40 | (crc & 0x1F));
    return frame;
}

GyrentaSplit GyrentaTakeRequest(QByteArray& unparsed, GyrentaRequestBytes& request)
{
    // When fewer than three bytes have arrived, they are still checked as far as they go, so a
    // non-zero byte rejects at once instead of waiting for more.
    const int known = qMin(unparsed.size(), 3);
    if (unparsed.left(known) != QByteArray(known, '\0'))
        return GyrentaSplit::NOT_A_REQUEST;
    if (unparsed.size() < 6)
        return GyrentaSplit::NEED_MORE;
    if (unparsed.at(4) != 0x02)
        return GyrentaSplit::NOT_A_REQUEST;
    const int n = static_cast<unsigned char>(unparsed.at(3));
    // Byte 3 is a raw binary length, unlike the hexadecimal digits of an answer. A whole request
    // is 6 header bytes, n data bytes and a 3-byte tail.
    if (unparsed.size() < 6 + n + 3)
        return GyrentaSplit::NEED_MORE;
    request.address = unparsed.at(5);
    request.data = unparsed.mid(6, n);
    const QByteArray tail = unparsed.mid(6 + n, 3);
    if (tail.at(0) == '+') {
        unsigned int sum = 0;
        for (int i = 0; i < 6 + n; ++i)
            sum += static_cast<unsigned char>(unparsed.at(i));
        request.checkOk = tail.mid(1) == QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
    } else {
        const unsigned short crc = CMDCrcChecksum::ComputeCrc(unparsed, 0, 6 + n);
        request.checkOk = static_cast<unsigned char>(tail.at(0)) == (0x40 | (crc >> 10))
            && static_cast<unsigned char>(tail.at(1)) == (0x40 | ((crc >> 5) & 0x1F))
            && static_cast<unsigned char>(tail.at(2)) == (0x40 | (crc & 0x1F));
    }
    // A request with a bad tail is still removed and returned as REQUEST, with checkOk false.
    unparsed.remove(0, 6 + n + 3);
    return GyrentaSplit::REQUEST;
}

} // namespace k4test
