#pragma once

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>

// A data directory of the test's own below the sysroot, the split state and
// the shared path list idle, the current directory and DBDIR put back after.
class PcDataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hadDbDir = qEnvironmentVariableIsSet("DBDIR");
        m_savedDbDir = qgetenv("DBDIR");
        m_savedCurrent = QDir::currentPath();
        dataDir = k4test::SysPath("/data");
        ASSERT_TRUE(QDir().mkpath(dataDir));
        qputenv("DBDIR", dataDir.toLocal8Bit());
        ResetLinkState();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedCurrent);
        if (m_hadDbDir)
            qputenv("DBDIR", m_savedDbDir);
        else
            qunsetenv("DBDIR");
        ResetLinkState();
    }
    static void ResetLinkState()
    {
        CPCNewPcCommunicationServer::s_strDBDir.clear();
        CPCSplitRawBlock::s_bFileSplit = false;
        CPCSplitRawBlock::s_iSplitBeginIndex = -1;
        CPCSplitRawBlock::s_strFileName.clear();
        CPCSplitRawBlock::s_bSplitReceiving = false;
        CPCSplitRawBlock::s_strPartialFileName.clear();
        CPCSplitRawBlock::s_PartialFileIdentity = CPCSplitRawBlock::FileIdentity();
        CPCSplitRawBlock::ResetGivenUpMemory();
        CPCFileListBlock::s_aListOfElements.clear();
    }

    static QByteArray Bytes(const CPCByteBuffer& buffer)
    {
        return QByteArray(buffer.GetBuffer(), int(buffer.GetLength()));
    }
    static void Fill(CPCByteBuffer& buffer, const QByteArray& bytes)
    {
        buffer.Clear();
        buffer.Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
    }
    static QByteArray Le16(int value)
    {
        return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
    }
    static QByteArray Le32(uint32_t value)
    {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
        return bytes;
    }
    static QByteArray Text(const QByteArray& utf8) { return Le16(utf8.size()) + utf8; }
    // Day, month, year, hour, minute of a time in the past.
    static QByteArray OldTime() { return QByteArray("\x01\x02", 2) + Le16(2009) + QByteArray("\x03\x04", 2); }
    // A raw block payload as the PC writes it.
    static QByteArray RawPayload(const QByteArray& name, const QByteArray& content)
    {
        return Text(name) + OldTime() + Le32(uint32_t(content.size())) + content;
    }
    // A split raw block payload as the PC writes it.
    static QByteArray SplitPayload(const QByteArray& name, int units, uint32_t rest, const QByteArray& data)
    {
        return Text(name) + OldTime() + QByteArray(6, '\0') + Le16(units) + Le32(rest) + Le32(uint32_t(data.size()))
            + data;
    }

    QString dataDir;

private:
    bool m_hadDbDir = false;
    QByteArray m_savedDbDir;
    QString m_savedCurrent;
};
