/*
 * Builds the bytes of one hot-plug pipe record. The constructor fills the three texts, each with a
 * zero byte appended. Bytes() then writes the type byte, two 32-bit words, and each text behind
 * its length, followed by a one-byte sum of everything before it. HotplugBytes does both steps for
 * a default record.
 */
#include "tests/sim/hotplug/HotplugRecord.h"

namespace k4test {

namespace {

// Writes the low byte first, so 0x00000011 becomes the bytes 11 00 00 00.
void HotplugRecordPut32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The appended zero byte is counted in the written length, so "ABC" becomes 4 bytes with length 4.
QByteArray HotplugRecordText(const QByteArray& text)
{
    QByteArray withZero = text;
    withZero.append('\0');
    return withZero;
}

} // namespace

// The repeated text starts as a copy of the command, so a default record carries the command
// twice.
HotplugRecord::HotplugRecord(const QByteArray& command)
    : sender(HotplugRecordText("hotplugnotify.exe"))
    , command(HotplugRecordText(command))
    , repeated(HotplugRecordText(command))
{
}

QByteArray HotplugRecord::Bytes() const
{
    QByteArray out;
    out.append(type);
    HotplugRecordPut32(out, first);
    HotplugRecordPut32(out, second);
    // The lengths are always taken from the fields, whatever size the texts have; only
    // overrideLengths decides which is used.
    HotplugRecordPut32(out, uint32_t(overrideLengths ? senderLength : int32_t(sender.size())));
    out.append(sender);
    HotplugRecordPut32(out, uint32_t(overrideLengths ? commandLength : int32_t(command.size())));
    out.append(command);
    HotplugRecordPut32(out, uint32_t(overrideLengths ? repeatedLength : int32_t(repeated.size())));
    out.append(repeated);
    // The check byte is the byte sum modulo 256. A sum of 0x1F3 writes 0xF3, and a nonzero
    // checkOffset shifts that value to give a wrong check.
    uint8_t sum = 0;
    for (const char c : out)
        sum = uint8_t(sum + uint8_t(c));
    out.append(char(uint8_t(sum + checkOffset)));
    return out;
}

QByteArray HotplugBytes(const QByteArray& command)
{
    return HotplugRecord(command).Bytes();
}

} // namespace k4test
