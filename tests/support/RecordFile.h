#pragma once

#include "basemodel/CBArchive.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <functional>

namespace k4test {

// Records written by one archive and read back by another, through a file
// in the test's sysroot.
class RecordFile {
public:
    explicit RecordFile(const QString& name = "records.bin")
        : m_strPath(Sysroot() + "/" + name)
    {
    }

    // The archive's error after the writer ran; 0 on success.
    long Store(const std::function<void(CBArchive&)>& writer)
    {
        QFile file(m_strPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return -1;
        CBArchive archive(file, CBArchive::STORE);
        writer(archive);
        return archive.GetLastError(false);
    }

    long Load(const std::function<void(CBArchive&)>& reader)
    {
        QFile file(m_strPath);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        CBArchive archive(file, CBArchive::LOAD);
        reader(archive);
        return archive.GetLastError(false);
    }

    QByteArray Bytes() const { return ReadFile(m_strPath); }
    bool SetBytes(const QByteArray& bytes) { return WriteFile(m_strPath, bytes); }

private:
    QString m_strPath;
};

} // namespace k4test
