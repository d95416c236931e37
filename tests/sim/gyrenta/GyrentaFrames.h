#pragma once

#include <QByteArray>

namespace k4test {

// The Gyrenta framing as a sensor writes and reads it, shared by the
// simulators of the sensors that speak it (Gyrenta, and Brixel for its
// type question, mode and internal parameters).

// An answer with the '+' sum tail: ';', the data length as two hexadecimal
// digits, 0x02, the address character, the data. damaged: a wrong sum.
QByteArray GyrentaSumFrame(char address, const QByteArray& data, bool damaged);
// An answer with the 0x40-marked CRC tail and the length bytes as given.
QByteArray GyrentaCrcFrame(char address, const QByteArray& lengthBytes, const QByteArray& data, bool damaged);

// One request at the front of the received bytes: 00 00 00, the length,
// 0x02, the address, the data and a '+' sum or CRC tail.
struct GyrentaRequestBytes {
    char address = 0;
    QByteArray data;
    bool checkOk = false;
};

enum class GyrentaSplit {
    NEED_MORE, // the request is not whole yet
    NOT_A_REQUEST, // the bytes at the front start no request
    REQUEST, // one request taken from the front
};

// Looks at the front of the bytes only; a whole request is removed.
GyrentaSplit GyrentaTakeRequest(QByteArray& unparsed, GyrentaRequestBytes& request);

} // namespace k4test
