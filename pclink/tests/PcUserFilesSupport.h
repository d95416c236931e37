#pragma once

#include "basemodel/CBKorvathenZorIrir.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/tests/PcBlockSupport.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// The data directory at its device place below the sysroot, emptied before
// and after each test, with a folder outside it for the paths that must not
// be reached, and the temporary folder in which the legacy server's own
// folder of writes is emptied too; TZ put back after.
class PcUserFilesTest : public PcDataDirectoryTest {
protected:
    void SetUp() override
    {
        PcDataDirectoryTest::SetUp();
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_savedTz = qgetenv("TZ");
        dataDir = k4test::SysPath("/data/kantro/db2");
        outsideDir = k4test::SysPath("/outside");
        collectingDir = k4test::SysPath("/tmp/.pccommunication.write");
        RemoveTrees();
        ASSERT_TRUE(QDir().mkpath(dataDir));
        ASSERT_TRUE(QDir().mkpath(outsideDir));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        qputenv("DBDIR", dataDir.toLocal8Bit());
        ResetLinkState();
    }
    void TearDown() override
    {
        RemoveTrees();
        CJXSystemClock::ApplyTimeZone(m_hadTz ? m_savedTz : QByteArray());
        PcDataDirectoryTest::TearDown();
    }
    void RemoveTrees()
    {
        // Files made unreadable by a test must be removable again.
        for (const QString& root : { dataDir, outsideDir, collectingDir }) {
            if (root.isEmpty())
                continue;
            // A link goes as a link, and nothing behind it.
            if (QFileInfo(root).isSymLink()) {
                QFile::remove(root);
                continue;
            }
            QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(root).removeRecursively();
            QFile::remove(root);
        }
    }

    // What a split answer may hold beyond its block size: one piece's header.
    // The header names the file by its path, which here lies below the
    // sysroot: the sysroot's folder (a temporary one, of any length) counts too.
    static int SplitPieceHeaderAllowance() { return 100 + QFile::encodeName(k4test::Sysroot()).size(); }

    // A file below the data directory.
    QString Put(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dataDir + QLatin1Char('/') + relative;
        EXPECT_TRUE(k4test::WriteFile(path, bytes)) << qPrintable(path);
        return path;
    }
    // A document as the instrument saves it: the header writer's bytes, then
    // some record bytes.
    QString PutDocument(const QString& relative, const std::function<void(CBKorvathenZorIrir&)>& fill = {})
    {
        const QString path = dataDir + QLatin1Char('/') + relative;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        CBKorvathenZorIrir header;
        header.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2011, 5, 17), QTime(8, 30), Qt::UTC));
        header.SetFileHeaderLongFileName(QStringLiteral("ignored long name"));
        header.SetFileHeaderUserName(QStringLiteral("Anna"));
        header.SetFileHeaderCompany(QStringLiteral("header company"));
        header.SetFileHeaderComment(QStringLiteral("pump side"));
        header.SetFileHeaderUrl(QStringLiteral("http://example.org/7"));
        header.SetUserInformationUser2(QStringLiteral("u2"));
        header.SetUserInformationUser8(QString::fromUtf8("\xe6\xb5\x8b"));
        if (fill)
            fill(header);
        EXPECT_TRUE(header.Save(path, true)) << qPrintable(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write("records");
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString outsideDir;
    // Where the legacy server collects a write (beside the link's lock file).
    QString collectingDir;

private:
    bool m_hadTz = false;
    QByteArray m_savedTz;
};

// A block of a super block's content: type, payload.
struct PcParsedBlock {
    char type = 0;
    QByteArray payload;
};

// The blocks one after the other in a buffer; false when the lengths do
// not add up.
inline bool PcSplitBlocks(const CPCByteBuffer& buffer, QList<PcParsedBlock>& blocks)
{
    const QByteArray bytes(buffer.GetBuffer(), int(buffer.GetLength()));
    int at = 0;
    while (at < bytes.size()) {
        if (at + 5 > bytes.size())
            return false;
        PcParsedBlock block;
        block.type = bytes[at];
        quint32 length = 0;
        for (int i = 0; i < 4; ++i)
            length |= quint32(quint8(bytes[at + 1 + i])) << (8 * i);
        if (at + 5 + int(length) > bytes.size())
            return false;
        block.payload = bytes.mid(at + 5, int(length));
        blocks.append(block);
        at += 5 + int(length);
    }
    return true;
}

// The name a raw or split raw block payload begins with.
inline QString PcBlockName(const QByteArray& payload)
{
    if (payload.size() < 2)
        return QString();
    const int count = quint8(payload[0]) | (quint8(payload[1]) << 8);
    return QString::fromUtf8(payload.mid(2, count));
}

// The content of a raw block payload: behind name, time and length.
inline QByteArray PcRawContent(const QByteArray& payload)
{
    const int count = quint8(payload[0]) | (quint8(payload[1]) << 8);
    return payload.mid(2 + count + 6 + 4);
}
