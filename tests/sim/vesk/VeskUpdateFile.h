#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace k4test {

// Writes Vesk firmware update files from byte arrays, as the vendor's tool
// lays them out: per section the "#Key=Value" header lines, then Intel HEX
// records (an extended linear address record wherever the upper half of the
// address changes, data records with their checksums, the end-of-file
// record). Tests build the malformed variants they need from the pieces.
class VeskUpdateFile {
public:
    // A run of bytes at a 32-bit address.
    struct Block {
        quint32 address = 0;
        QByteArray bytes;
    };

    struct Section {
        QByteArray type = "APP"; // the "Section" value: "BOOT" or "APP"
        QByteArray deviceId = "4805"; // hexadecimal, as written
        QByteArray version = "1"; // decimal, as written
        QByteArray buildDate = "2026-12-14";
        QList<Block> blocks;
        bool endOfFile = true; // close the section's data with a type 01 record
    };

    QList<Section> sections;
    int bytesPerRecord = 16;
    bool crlf = false;

    // The whole file.
    QByteArray Bytes() const;
    // Bytes() written to directory/name; the path, or an empty text when it
    // could not be written.
    QString Write(const QString& directory, const QString& name) const;

    // One record: ":", count, address, type, data and checksum in upper-case
    // hexadecimal, without a line end.
    static QByteArray Record(quint8 type, quint16 address, const QByteArray& data);
    // The two's complement of the byte sum.
    static quint8 Checksum(const QByteArray& bytes);
    static QByteArray ExtendedAddressRecord(quint16 upper);
    static QByteArray EndOfFileRecord();
    // "Dev<class>_<boot>_<app>.upd" with two- or three-digit versions.
    static QString FileName(quint16 deviceClass, int bootVersion, int appVersion, bool threeDigits = true);
    // A section of the given type, class and version holding the blocks.
    static Section MakeSection(
        const QByteArray& type, quint16 deviceClass, int version, const QList<Block>& blocks);
    // Bytes 0, 1, 2, ... (mod 251, so runs do not repeat every 256 bytes)
    // plus a seed: distinct test firmware of any length.
    static QByteArray Pattern(int length, int seed = 0);

private:
    QByteArray SectionLines(const Section& section) const;
    QByteArray Line(const QByteArray& text) const;
};

} // namespace k4test
