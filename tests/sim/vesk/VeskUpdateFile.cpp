/*
 * Builds update file text. Record formats one Intel HEX line from the count, the big-endian
 * address, the type, the data and a Checksum. SectionLines puts a section's header lines before
 * records cut from its blocks, and Bytes joins all the sections. Write stores Bytes on disk.
 */
#include "tests/sim/vesk/VeskUpdateFile.h"

#include <QDir>
#include <QFile>

namespace k4test {

quint8 VeskUpdateFile::Checksum(const QByteArray& bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<quint8>(c);
    // The result is the two's complement of the sum's low byte: the end-of-file fields 00 00 00 01
    // sum to 1 and give 0xFF, hence ":00000001FF".
    return static_cast<quint8>((0x100 - (sum & 0xFF)) & 0xFF);
}

QByteArray VeskUpdateFile::Record(quint8 type, quint16 address, const QByteArray& data)
{
    QByteArray fields;
    // The count is one byte, so longer data wraps it; SectionLines avoids this by capping records
    // at 255 bytes.
    fields.append(static_cast<char>(data.size() & 0xFF));
    fields.append(static_cast<char>(address >> 8));
    fields.append(static_cast<char>(address & 0xFF));
    fields.append(static_cast<char>(type));
    fields.append(data);
    fields.append(static_cast<char>(Checksum(fields)));
    return ":" + fields.toHex().toUpper();
}

QByteArray VeskUpdateFile::ExtendedAddressRecord(quint16 upper)
{
    QByteArray data;
    data.append(static_cast<char>(upper >> 8));
    data.append(static_cast<char>(upper & 0xFF));
    // Upper 0x0001 gives the fields 02 00 00 04 00 01, which sum to 7, so the record is
    // ":020000040001F9".
    return Record(0x04, 0, data);
}

QByteArray VeskUpdateFile::EndOfFileRecord()
{
    return Record(0x01, 0, QByteArray());
}

QString VeskUpdateFile::FileName(quint16 deviceClass, int bootVersion, int appVersion, bool threeDigits)
{
    const int width = threeDigits ? 3 : 2;
    // The class is written in lower-case hex padded to four digits. Class 0x4805, boot 1 and app
    // 12 give "Dev4805_001_012.upd", or "Dev4805_01_12.upd" with two digits.
    return QStringLiteral("Dev%1_%2_%3.upd")
        .arg(deviceClass, 4, 16, QLatin1Char('0'))
        .arg(bootVersion, width, 10, QLatin1Char('0'))
        .arg(appVersion, width, 10, QLatin1Char('0'));
}

VeskUpdateFile::Section VeskUpdateFile::MakeSection(
    const QByteArray& type, quint16 deviceClass, int version, const QList<Block>& blocks)
{
    Section section;
    section.type = type;
    // This is lower-case hex without padding, unlike FileName: class 0x0805 becomes "805".
    section.deviceId = QByteArray::number(deviceClass, 16);
    section.version = QByteArray::number(version);
    section.blocks = blocks;
    return section;
}

QByteArray VeskUpdateFile::Pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    // Byte 251 repeats byte 0, and the seed shifts every byte, wrapping at 256.
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i % 251 + seed) & 0xFF);
    return bytes;
}

QByteArray VeskUpdateFile::Line(const QByteArray& text) const
{
    return text + (crlf ? "\r\n" : "\n");
}

QByteArray VeskUpdateFile::SectionLines(const Section& section) const
{
    QByteArray lines = Line("#Section=" + section.type) + Line("#DeviceID=" + section.deviceId)
        + Line("#Version=" + section.version) + Line("#BuildDate=" + section.buildDate);
    // At least one byte keeps the loop advancing, and at most 255 fits the count field.
    const int perRecord = qBound(1, bytesPerRecord, 255);
    // This is reset for each section, so each section's data starts with its own extended address
    // record; an empty block writes nothing.
    bool haveUpper = false;
    quint16 upper = 0;
    for (const Block& block : section.blocks) {
        int offset = 0;
        while (offset < block.bytes.size()) {
            const quint32 address = block.address + quint32(offset);
            const quint16 blockUpper = static_cast<quint16>(address >> 16);
            if (!haveUpper || blockUpper != upper) {
                lines += Line(ExtendedAddressRecord(blockUpper));
                upper = blockUpper;
                haveUpper = true;
            }
            // A record never crosses into the next 64 KiB.
            const int toBoundary = int(0x10000 - (address & 0xFFFF));
            // For example, 16 bytes at 0x0000FFF8 give 8 bytes at FFF8, then an extended address
            // record 0001, then 8 bytes at 0000.
            const int length = qMin(qMin(perRecord, block.bytes.size() - offset), toBoundary);
            lines += Line(
                Record(0x00, static_cast<quint16>(address & 0xFFFF), block.bytes.mid(offset, length)));
            offset += length;
        }
    }
    if (section.endOfFile)
        lines += Line(EndOfFileRecord());
    return lines;
}

QByteArray VeskUpdateFile::Bytes() const
{
    QByteArray bytes;
    for (const Section& section : sections)
        bytes += SectionLines(section);
    return bytes;
}

QString VeskUpdateFile::Write(const QString& directory, const QString& name) const
{
    if (!QDir().mkpath(directory))
        return QString();
    const QString path = directory + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    const QByteArray bytes = Bytes();
    // A short write also yields an empty path; QFile closes the file when it goes out of scope.
    if (file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace k4test
