#pragma once

#include <QByteArray>

#include <cstdint>

namespace k4test {

// One record of the hot-plug pipe: type byte, two words, the sender name,
// the command and the command again, each text behind its length (32-bit
// little-endian, counting the text's zero byte), then the check byte, the
// sum of all bytes before it. The fields can be set apart to build faulty
// records.
struct HotplugRecord {
    explicit HotplugRecord(const QByteArray& command = QByteArray());

    // The record's bytes.
    QByteArray Bytes() const;

    char type = 'C';
    uint32_t first = 0;
    uint32_t second = 0;
    // Texts as written, with their zero byte.
    QByteArray sender;
    QByteArray command;
    QByteArray repeated;
    // Lengths written in place of the texts' own (the texts stay as they are).
    bool overrideLengths = false;
    int32_t senderLength = 0;
    int32_t commandLength = 0;
    int32_t repeatedLength = 0;
    // Added to the correct check byte.
    uint8_t checkOffset = 0;
};

// The record the notifier writes for a command ("ADDUSBPENDRIVE", ...).
QByteArray HotplugBytes(const QByteArray& command);

} // namespace k4test
