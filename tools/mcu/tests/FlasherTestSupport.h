#pragma once

// Helpers of the flasher and hwctl tests: HEX records from their layout, the
// register device as a sparse file in the sysroot, standard output caught.

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace k4flashtest {

// ":" count address type data checksum, upper-case.
inline QByteArray HexRecord(uint16_t address, uint8_t type, const QByteArray& data, int checksumDelta = 0)
{
    QByteArray fields;
    fields.append(char(data.size()))
        .append(char(address >> 8))
        .append(char(address & 0xFF))
        .append(char(type));
    fields.append(data);
    unsigned sum = 0;
    for (char c : fields)
        sum += uint8_t(c);
    fields.append(char(uint8_t(0x100 - (sum & 0xFF)) + checksumDelta));
    return ":" + fields.toHex().toUpper() + "\n";
}

inline QByteArray HexEnd()
{
    return ":00000001FF\n";
}

// The register device: a sparse file large enough for every page.
inline bool MakeRegisterFile()
{
    const QString path = k4test::SysPath("/dev/mem");
    if (!k4test::WriteFile(path, QByteArray()))
        return false;
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR);
    const bool made = fd >= 0 && ftruncate(fd, 0x41301000) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

inline uint32_t RegisterWord(uint32_t address)
{
    uint32_t value = 0;
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
    if (fd >= 0) {
        if (pread(fd, &value, 4, off_t(address)) != 4)
            value = 0xDEADBEEF;
        close(fd);
    }
    return value;
}

inline bool SetRegisterWord(uint32_t address, uint32_t value)
{
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_WRONLY);
    const bool ok = fd >= 0 && pwrite(fd, &value, 4, off_t(address)) == 4;
    if (fd >= 0)
        close(fd);
    return ok;
}

// Catches standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        m_path = QFile::encodeName(k4test::Sysroot() + "/stdout.txt");
        std::fflush(stdout);
        m_saved = dup(1);
        const int file = open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, 1);
        close(file);
    }
    ~StdoutCapture() { Text(); }
    QByteArray Text()
    {
        if (m_saved >= 0) {
            std::fflush(stdout);
            dup2(m_saved, 1);
            close(m_saved);
            m_saved = -1;
            m_text = k4test::ReadFile(QFile::decodeName(m_path));
        }
        return m_text;
    }

private:
    QByteArray m_path;
    int m_saved = -1;
    QByteArray m_text;
};

} // namespace k4flashtest
