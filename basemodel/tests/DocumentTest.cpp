/*
 * Tests saving and loading of a CBObject subclass whose file starts with a four-byte header,
 * written by SerializeHeader, ahead of the record written by Serialize. The test Document can be
 * told to fail in the header or part way through its record. It counts header calls and
 * LoadFinished calls, so a test can see how far Save or Load got. The fixture gives every test the
 * same folder and file name, and two helpers check the newest translator history entry. The tests
 * cover an exact-byte round trip, replacing a file, a missing file or folder, failures at each
 * step and size-limited writes, and check that the previous file survives a failed save.
 */
#include "ModelTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBObject.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A document with a small header in front of its record.
class Document : public CBObject {
    Q_OBJECT
public:
    // NONE saves normally; HEADER makes SerializeHeader refuse; MIDWAY closes the record under
    // another class ID, so the archive fails after the fields have been written.
    enum EFailure { NONE, HEADER, MIDWAY };

    int GetClassID() const override { return 314000; }

    // The counter goes up before the failure check, so a test can tell whether Save or Load
    // reached the header at all. Loading passes only when the first four bytes are exactly DOC1;
    // storing passes only when all four bytes were written.
    bool SerializeHeader(QFile& file, bool loading) override
    {
        ++m_iHeaderCalls;
        if (failure == HEADER)
            return false;
        if (loading)
            return file.read(4) == "DOC1";
        return file.write("DOC1") == 4;
    }

    // The fields go in the same order both ways (flag, name, number); a different order on loading
    // would put the values into the wrong fields. The result comes from the archive's error rather
    // than from End, so a failure anywhere in the record makes this false.
    bool Serialize(CBArchive& archive) override
    {
        if (!Begin(archive, GetClassID()))
            return false;
        if (archive.IsStoring())
            archive << flag << name << number;
        else
            archive >> flag >> name >> number;
        // Closing another class's record fails the archive half-way.
        End(archive, failure == MIDWAY ? 315000 : GetClassID());
        return archive.GetLastError(false) == 0;
    }

    // Keeps the archive's last object version as it stands when the hook runs, so the round trip
    // can check it.
    void LoadFinished(CBArchive& archive) override
    {
        ++m_iLoadFinished;
        m_iArchiveStack = archive.GetLastObjectVersion();
    }

    int State() const { return m_iState; }

    EFailure failure = NONE;
    bool flag = false;
    QString name;
    int number = 0;
    int m_iHeaderCalls = 0;
    int m_iLoadFinished = 0;
    // Starts at -2 so that a hook that never ran can be told apart from the -1 seen after a load.
    int m_iArchiveStack = -2;
};

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseModelTexts();
        m_dir = k4test::SysPath("/data/docs");
        QDir().mkpath(m_dir);
        m_path = m_dir + "/train.shf";
    }

    QStringList FilesInFolder() const
    {
        // Hidden and system entries are listed as well, so any extra file a save leaves behind
        // would break the single-file checks.
        return QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // Checks the newest history entry: main number 300007, sub number id, class Document, method
    // where, and info equal to the translator's text for id filled with the file name and folder.
    static void ExpectFileError(long id, const QString& where, const QString& fileName, const QString& folder)
    {
        const CJXError& newest = g_Translator.GetHistoryEntry(0);
        EXPECT_EQ(newest.GetNumber(), 300007);
        EXPECT_EQ(newest.GetSubNumber(), id);
        EXPECT_EQ(newest.GetClassName(), QString("Document"));
        EXPECT_EQ(newest.GetMethodName(), where);
        EXPECT_EQ(newest.GetInfo(), g_Translator.GetString(int(id)).arg(fileName, folder));
    }

    // Unlike ExpectFileError, this checks neither the main number nor the info text, only that
    // CBArchive reported id from where.
    static void ExpectArchiveFailure(long id, const QString& where)
    {
        const CJXError& newest = g_Translator.GetHistoryEntry(0);
        EXPECT_EQ(newest.GetSubNumber(), id);
        EXPECT_EQ(newest.GetClassName(), QString("CBArchive"));
        EXPECT_EQ(newest.GetMethodName(), where);
    }

    QString m_dir;
    QString m_path;
};

} // namespace

TEST_F(DocumentTest, SavesAndLoadsBehindTheHeader)
{
    Document out;
    out.flag = true;
    out.name = "A";
    out.number = 258;
    // Marks the document modified so that a successful save can be seen to leave it new again.
    out.SetState(CBObject::STATE_MODIFIED, false);
    ASSERT_TRUE(out.Save(m_path));
    EXPECT_TRUE(out.IsNew());
    EXPECT_EQ(out.m_iHeaderCalls, 1);

    // The header text followed by the record exactly as the archive writes it; comparing as hex
    // makes a mismatch readable.
    const QByteArray expected = QByteArray("DOC1")
        + QByteArray::fromHex("00000017"
                              "0004ca90"
                              "000001dc"
                              "01"
                              "00000002"
                              "0041"
                              "00000102");
    EXPECT_EQ(k4test::ReadFile(m_path).toHex(), expected.toHex());
    EXPECT_EQ(FilesInFolder(), QStringList { "train.shf" });

    Document in;
    // The child-modified state set before the load is expected to be gone after it, which IsNew
    // shows.
    in.SetState(CBObject::STATE_CHILD_MODIFIED, false);
    ASSERT_TRUE(in.Load(m_path));
    EXPECT_TRUE(in.flag);
    EXPECT_EQ(in.name, QString("A"));
    EXPECT_EQ(in.number, 258);
    EXPECT_TRUE(in.IsNew());
    EXPECT_EQ(in.m_iLoadFinished, 1);
    EXPECT_EQ(in.m_iArchiveStack, -1); // the hook sees the archive after the record
}

TEST_F(DocumentTest, SaveReplacesADocumentAndKeepsItsPermissions)
{
    // The old contents are longer than the new document, so a save that only overwrote in place
    // would leave a tail and fail the size check.
    ASSERT_TRUE(k4test::WriteFile(m_path, "old contents that are longer than the new document"));
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    Document doc;
    ASSERT_TRUE(doc.Save(m_path));
    EXPECT_EQ(k4test::ReadFile(m_path).left(4), QByteArray("DOC1"));
    EXPECT_EQ(k4test::ReadFile(m_path).size(), 4 + 12 + 1 + 4 + 4);
    const QFile::Permissions modes = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Only the owner, group and other bits are compared, so the user bits, which describe the
    // current user, play no part.
    EXPECT_EQ(QFile::permissions(m_path) & modes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(FilesInFolder(), QStringList { "train.shf" });
}

TEST_F(DocumentTest, LoadOfAMissingFile)
{
    Document doc;
    EXPECT_FALSE(doc.Load(m_dir + "/missing.shf"));
    EXPECT_EQ(doc.GetLastError(false), 300000);
    // The load stops before the header, so neither hook counter moves.
    EXPECT_EQ(doc.m_iHeaderCalls, 0);
    EXPECT_EQ(doc.m_iLoadFinished, 0);
    ExpectFileError(300000, "CBObject::Load()", "missing.shf", m_dir);
}

TEST_F(DocumentTest, SaveIntoAMissingFolder)
{
    Document doc;
    doc.SetState(CBObject::STATE_MODIFIED, false);
    EXPECT_FALSE(doc.Save(m_dir + "/nowhere/train.shf"));
    EXPECT_EQ(doc.GetLastError(false), 300001);
    EXPECT_EQ(doc.m_iHeaderCalls, 0);
    // A failed save leaves the document marked modified.
    EXPECT_TRUE(doc.IsModified());
    ExpectFileError(300001, "CBObject::Save()", "train.shf", m_dir + "/nowhere");
}

TEST_F(DocumentTest, FailedSaveLeavesThePreviousDocument)
{
    Document doc;
    doc.number = 1;
    ASSERT_TRUE(doc.Save(m_path));
    const QByteArray before = k4test::ReadFile(m_path);

    // One document is reused for both failures; state and error are reset on each pass so that
    // nothing carries over from the previous one.
    for (Document::EFailure failure : { Document::MIDWAY, Document::HEADER }) {
        doc.number = 2;
        doc.failure = failure;
        doc.SetState(CBObject::STATE_MODIFIED, false);
        doc.SetLastError(0);
        EXPECT_FALSE(doc.Save(m_path)) << failure;
        EXPECT_EQ(k4test::ReadFile(m_path), before) << failure;
        EXPECT_EQ(FilesInFolder(), QStringList { "train.shf" }) << failure;
        EXPECT_EQ(doc.State(), 2) << failure;
    }
    // The archive's error became the document's; its history entry stays.
    doc.failure = Document::MIDWAY;
    // The loop ended with HEADER, so MIDWAY is set again to see which error the archive failure
    // leaves on the document.
    EXPECT_FALSE(doc.Save(m_path));
    EXPECT_EQ(doc.GetLastError(false), 341004);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetClassName(), QString("CBArchive"));
}

TEST_F(DocumentTest, RefusedWriteLeavesThePreviousDocument)
{
    Document doc;
    // A name of 3000 characters makes the record large enough for the size limits below to cut it
    // at different places.
    doc.name = QString(3000, QChar('n'));
    ASSERT_TRUE(doc.Save(m_path));
    const QByteArray before = k4test::ReadFile(m_path);

    // A medium that takes the header, part of the record or all but its
    // last byte.
    for (const rlim_t room : { rlim_t(4), rlim_t(100), rlim_t(before.size() - 1) }) {
        doc.number = 7;
        doc.SetState(CBObject::STATE_MODIFIED, false);
        doc.SetLastError(0);
        {
            // The limit lives only inside this block, so it is lifted before the file is read back
            // for comparison.
            k4test::FileSizeLimit limit(room);
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(doc.Save(m_path)) << room;
        }
        // Whichever step the limit cuts into, the document carries the archive's error raised in
        // EndOfObject.
        EXPECT_EQ(doc.GetLastError(false), 341004) << room;
        ExpectArchiveFailure(341004, "CBArchive::EndOfObject()");
        EXPECT_EQ(k4test::ReadFile(m_path), before) << room;
        EXPECT_EQ(FilesInFolder(), QStringList { "train.shf" }) << room;
        EXPECT_EQ(doc.State(), 2) << room;
    }
}

TEST_F(DocumentTest, LoadOfADamagedDocument)
{
    Document doc;
    doc.number = 5;
    doc.SetState(CBObject::STATE_MODIFIED, false);

    // Another class's record behind the header.
    ASSERT_TRUE(
        k4test::WriteFile(m_path, QByteArray("DOC1") + QByteArray::fromHex("0000000c0004ce78000001dc")));
    // The class mismatch makes the load fail, yet LoadFinished still ran once.
    EXPECT_FALSE(doc.Load(m_path));
    EXPECT_EQ(doc.GetLastError(false), 341003);
    EXPECT_EQ(doc.State(), 2);
    EXPECT_EQ(doc.m_iLoadFinished, 1);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), 341003);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetClassName(), QString("CBArchive"));

    // A header that cannot be read: nothing is recorded here.
    ASSERT_TRUE(k4test::WriteFile(m_path, QByteArray("XXXX")));
    doc.SetLastError(0);
    EXPECT_FALSE(doc.Load(m_path));
    EXPECT_EQ(doc.GetLastError(false), 0);
    // The counter is still 1 from the earlier load, so the hook did not run after a bad header.
    EXPECT_EQ(doc.m_iLoadFinished, 1);
}

#include "DocumentTest.moc"
