/*
 * Checks that restores of raw and split blocks write only where a name resolves inside the data
 * directory. The fixture adds an outside folder and three links: escape points at outside,
 * dangling points at a file not yet made in outside, and inner points back at projects.
 * RestoreBoth runs both restores on one name and reports each result, so every case covers both
 * paths. OutsideIsEmpty shows that nothing landed outside.
 */
#include "pclink/CPCDataPath.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/tests/PcBlockSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PcDataPath : public PcDataDirectoryTest {
protected:
    void SetUp() override
    {
        // Runs first: dataDir, used by every path below, comes from the base fixture.
        PcDataDirectoryTest::SetUp();
        outside = k4test::SysPath("/outside");
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(QDir().mkpath(dataDir + "/projects"));
        ASSERT_TRUE(QFile::link(outside, dataDir + "/escape"));
        // The target does not exist yet: a restore through this link would create new.txt in
        // outside.
        ASSERT_TRUE(QFile::link(outside + "/new.txt", dataDir + "/dangling"));
        ASSERT_TRUE(QFile::link(dataDir + "/projects", dataDir + "/inner"));
    }
    // Both restores of one name; whether each was applied.
    QPair<bool, bool> RestoreBoth(const QString& name)
    {
        // Both restores run whatever the first returned, and the split one runs last, so a file
        // that both reach ends up holding "piece".
        CPCByteBuffer raw;
        Fill(raw, RawPayload(name.toUtf8(), "raw"));
        const bool rawApplied = CPCRawBlock::RestoreFileFromBlock(&raw);
        CPCByteBuffer piece;
        Fill(piece, SplitPayload(name.toUtf8(), 0, 0, "piece"));
        const bool pieceApplied = CPCSplitRawBlock::RestoreSplitFileFromBlock(&piece);
        return { rawApplied, pieceApplied };
    }
    bool OutsideIsEmpty() const
    {
        // System also lists broken links, so a dangling link made in outside would count too.
        return QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty();
    }

    QString outside;
};

TEST_F(PcDataPath, RefusedNamesWriteNothing)
{
    // Each name resolves outside by its own route: climbing past dataDir, climbing through
    // projects, naming outside directly, a sibling that shares dataDir's text as a prefix, the
    // escape link, the dangling link, and an absolute system path.
    const QString refused[] = {
        dataDir + "/../x",
        dataDir + "/projects/../../outside/x",
        outside + "/x",
        dataDir + "x", // a sibling whose name begins like the data directory
        dataDir + "/escape/x",
        dataDir + "/dangling",
        QStringLiteral("/etc/k4-refused"),
    };
    for (const QString& name : refused) {
        EXPECT_FALSE(CPCDataPath::IsInside(name)) << qPrintable(name);
        EXPECT_EQ(RestoreBoth(name), qMakePair(false, false)) << qPrintable(name);
    }
    EXPECT_TRUE(OutsideIsEmpty());
    EXPECT_FALSE(QFileInfo::exists(k4test::SysPath("/x")));
    EXPECT_FALSE(QFileInfo::exists(dataDir + "x"));
    EXPECT_FALSE(QFileInfo::exists("/etc/k4-refused"));
    // A refused split restore must not leave the split flag set.
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);

    // A relative name while the current directory is outside.
    ASSERT_TRUE(QDir::setCurrent(outside));
    // Resolved against the current directory, which is now outside.
    EXPECT_EQ(RestoreBoth("relative.txt"), qMakePair(false, false));
    EXPECT_TRUE(OutsideIsEmpty());
}

TEST_F(PcDataPath, NamesInsideAreWrittenWhereTheyResolve)
{
    QString resolved;
    EXPECT_TRUE(CPCDataPath::Resolve(dataDir, resolved));
    // Resolve answers with the canonical path, so links in dataDir's own path are followed too.
    EXPECT_EQ(resolved, QFileInfo(dataDir).canonicalFilePath());

    // Folders that are missing are made.
    EXPECT_EQ(RestoreBoth(dataDir + "/new/folder/file.txt"), qMakePair(true, true));
    EXPECT_EQ(k4test::ReadFile(dataDir + "/new/folder/file.txt"), QByteArray("piece"));

    // "." and ".." that stay inside, and a link that stays inside.
    EXPECT_EQ(RestoreBoth(dataDir + "/./projects/../projects/a.txt"), qMakePair(true, true));
    EXPECT_TRUE(QFileInfo::exists(dataDir + "/projects/a.txt"));
    EXPECT_TRUE(CPCDataPath::Resolve(dataDir + "/inner/b.txt", resolved));
    EXPECT_EQ(resolved, QFileInfo(dataDir).canonicalFilePath() + "/projects/b.txt");

    // A relative name from a current directory inside.
    ASSERT_TRUE(QDir::setCurrent(dataDir + "/projects"));
    EXPECT_EQ(RestoreBoth("c.txt"), qMakePair(true, true));
    EXPECT_TRUE(QFileInfo::exists(dataDir + "/projects/c.txt"));
    EXPECT_TRUE(OutsideIsEmpty());
}

TEST_F(PcDataPath, WithoutDataDirectoryEverythingIsRefused)
{
    for (const char* value : { static_cast<const char*>(nullptr), "" }) {
        // DBDIR is kept once read, so the link state is reset before each setting.
        ResetLinkState();
        if (value)
            qputenv("DBDIR", value);
        else
            qunsetenv("DBDIR");
        EXPECT_FALSE(CPCDataPath::IsInside(dataDir + "/file.txt"));
        EXPECT_EQ(RestoreBoth(dataDir + "/file.txt"), qMakePair(false, false));
        EXPECT_FALSE(QFileInfo::exists(dataDir + "/file.txt"));
    }
}

TEST_F(PcDataPath, DataDirectoryIsReadOnceSet)
{
    // Unset gives an empty path, and an empty result is not kept: the next read takes the new
    // value. A third read after DBDIR changes still gives dataDir.
    qunsetenv("DBDIR");
    EXPECT_TRUE(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath().isEmpty());
    qputenv("DBDIR", dataDir.toLocal8Bit());
    EXPECT_EQ(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath(), dataDir);
    qputenv("DBDIR", outside.toLocal8Bit());
    EXPECT_EQ(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath(), dataDir);
}

} // namespace
