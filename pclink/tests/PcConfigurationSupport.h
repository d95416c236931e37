#pragma once

#include "frame/app/CJXHardwarePrinter.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCConfigurationSection.h"
#include "pclink/CPCIniBlock.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

#include <cstdint>

// Ini blocks as the PC sends them and the pairs a section holds.
namespace pcconfig {

using Pairs = QList<QPair<QString, QString>>;

// The payload of an ini block (what a section's SetConfiguration gets).
inline void IniPayload(CPCByteBuffer& out, const QString& name, const Pairs& pairs)
{
    CPCIniBlock block;
    block.SetFileName(name);
    for (const auto& pair : pairs)
        block.Append(pair.first, pair.second);
    CPCByteBuffer framed;
    block.SaveToBlock(&framed);
    out.Clear();
    out.Append(framed.GetBuffer() + 5, framed.GetLength() - 5);
}

// Qt keeps parsed settings files and reads one again only when its size or
// modification time changed: every file written here gets a time of its own.
inline bool WriteSettings(const QString& path, const QByteArray& text)
{
    static qint64 s_written = 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        return false;
    return file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++s_written), QFileDevice::FileModificationTime);
}

inline QStringList Keys(const CPCConfigurationSection& section)
{
    QStringList keys;
    for (int i = 0; i < section.GetNumberOfPairs(); ++i)
        keys << section.GetKey(i);
    return keys;
}

// The value of the first pair with that key; a null string when missing.
inline QString Value(const CPCConfigurationSection& section, const QString& key)
{
    for (int i = 0; i < section.GetNumberOfPairs(); ++i)
        if (section.GetKey(i) == key)
            return section.GetValue(i);
    return QString();
}

inline QByteArray Le16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

inline QByteArray Le32(uint32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

inline QByteArray Text(const QByteArray& utf8)
{
    return Le16(utf8.size()) + utf8;
}

// The file names of the framed ini blocks in out, read without the link's
// own block classes; "bad" for anything that is not a whole ini block.
inline QStringList BlockNames(const CPCByteBuffer& out)
{
    const QByteArray bytes(out.GetBuffer(), int(out.GetLength()));
    QStringList names;
    int at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 7 || uint8_t(bytes[at]) != 0x70)
            return names << "bad";
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= uint32_t(uint8_t(bytes[at + 1 + i])) << (8 * i);
        const int nameLength = uint8_t(bytes[at + 5]) | (uint8_t(bytes[at + 6]) << 8);
        if (uint32_t(bytes.size() - at - 5) < length || uint32_t(nameLength) + 2 > length)
            return names << "bad";
        names << QString::fromUtf8(bytes.mid(at + 7, nameLength));
        at += 5 + int(length);
    }
    return names;
}

// The printing system of the tests is a socket path in the sysroot where
// nothing listens; the printer service the sections create is dropped after.
class PrinterService : public CJXHardwarePrinter {
public:
    static void UseNoPrintingSystem(const QString& socketPath)
    {
        qputenv("CUPS_SERVER", QFile::encodeName(socketPath));
        // The client library keeps the server it found first.
        cupsSetServer(nullptr);
    }
    static void Drop()
    {
        {
            QMutexLocker lock(&s_LockPrivate);
            delete s_pInstancePrivate;
            s_pInstancePrivate = nullptr;
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

} // namespace pcconfig
