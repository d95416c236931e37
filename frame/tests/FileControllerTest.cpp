/*
 * Exercises CJXFileController's document handling through a small subclass whose document is a
 * byte array. It covers saving, loading, autosave and restore, the resume policy, listing, removal
 * with one undo, renaming, copying, unique names and size text. The fixture initialises a profile
 * named frametest, creates the user and autosave folders, and registers the subclass as the
 * class-wide instance that GetInstance, GetJustInitialised and SetJustInitialised go through.
 * Results are checked on disk, in the settings file, and in the subclass's saves and creationDates
 * counters.
 */
#include "frame/tests/ProfileFixture.h"

#include "frame/popups/CJXFileController.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace {

// A program's controller on a document that is plain bytes: files that do
// not start with "DOC" are damaged.
class FileControllerTestController : public CJXFileController {
public:
    bool CanOpenSave() override { return true; }
    int GetMaxFiles() override { return maxFiles; }
    QString GetDataFileExtension() const override { return QStringLiteral("TST"); }
    bool IsModified() override { return modified; }
    // The document is replaced only when the bytes start with DOC, so a failed load leaves the
    // previous document as it was.
    bool LoadBusinessObject(const QString& name) override
    {
        const QByteArray bytes = k4test::ReadFile(name);
        if (!bytes.startsWith("DOC"))
            return false;
        document = bytes;
        return true;
    }
    bool SaveBusinessObject(const QString& name) override
    {
        // Every call is counted, written or not, so tests can see whether a save was attempted,
        // for example the fallback during Load.
        ++saves;
        // diskFull makes the save fail before anything is written, so the target file is never
        // created.
        const bool written = !diskFull && k4test::WriteFile(name, document);
        // As the models do: a written document counts as unchanged.
        if (written && saveClearsModified)
            modified = false;
        return written;
    }
    void SetModified() override { modified = true; }
    bool LoadSampleBusinessObject() override
    {
        // Setting sampleLoads to false makes New fail at its sample step.
        if (!sampleLoads)
            return false;
        document = "DOC sample";
        return true;
    }
    // Counts how often the controller stamps a creation date; the tests show this happens only
    // when the file name is new.
    void SetCretionDateToNow() override { ++creationDates; }

    // Sets the base class's static instance; the fixture registers the controller in SetUp and
    // unregisters it in TearDown.
    static void Register(CJXFileController* controller) { s_pInstance = controller; }

    // The initial document starts with DOC so that it can be loaded back.
    QByteArray document = "DOC first";
    // Feeds IsModified; tests set it directly to simulate unsaved edits.
    bool modified = false;
    // When true, a successful save clears modified as the models do. It is off by default so that
    // tests control the flag themselves.
    bool saveClearsModified = false;
    bool diskFull = false;
    bool sampleLoads = true;
    int maxFiles = 10;
    int saves = 0;
    int creationDates = 0;
};

class FileControllerTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, and the profile must be initialised before its
        // folders can be asked for.
        ProfileFixture::SetUp();
        ASSERT_TRUE(Profile()->Init("frametest"));
        // Both folders are created here so that Save and Autosave have somewhere to write.
        QDir().mkpath(CSAApplicationProfile::GetUserDirectory());
        QDir().mkpath(CSAApplicationProfile::GetAutosaveDirectory());
        FileControllerTestController::Register(&controller);
    }
    void TearDown() override
    {
        // The controller is unregistered before the base tears down, so the static pointer never
        // outlives the member.
        FileControllerTestController::Register(nullptr);
        ProfileFixture::TearDown();
    }
    QString Doc(const QString& base) const
    {
        // The user directory is joined without a separator, so it already ends with one;
        // Doc("pump") is the user directory followed by pump.TST.
        return CSAApplicationProfile::GetUserDirectory() + base + ".TST";
    }
    QByteArray Autosave() const { return k4test::ReadFile(controller.GetAutosaveFileName()); }
    // What another program reads from the settings file now.
    QString StoredLastFile() const
    {
        // The key is grouped under frametest, the profile name passed to Init.
        return Reader("settings")->value("frametest/SYS_LAST_FILE_NAME").toString();
    }

    FileControllerTestController controller;
};

} // namespace

TEST_F(FileControllerTest, WithoutInstanceTheClassWideOperationsAnswerNothing)
{
    // Without an instance the static getter answers false and the setter does nothing, so the
    // member flag keeps its initial true.
    FileControllerTestController::Register(nullptr);
    EXPECT_EQ(CJXFileController::GetInstance(), nullptr);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    CJXFileController::SetJustInitialised(false);
    EXPECT_TRUE(controller.m_bJustInitialised);
    // Once the controller is registered, SetJustInitialised reaches it.
    FileControllerTestController::Register(&controller);
    EXPECT_EQ(CJXFileController::GetInstance(), &controller);
    CJXFileController::SetJustInitialised(false);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
}

TEST_F(FileControllerTest, SaveAndLoadKeepTheAutosaveCopyAndTheLastFile)
{
    EXPECT_EQ(
        controller.GetAutosaveFileName(), CSAApplicationProfile::GetAutosaveDirectory() + "/autosave.TST");
    // Saving to a new name stamps the creation date once, makes the name current, copies the
    // document to the autosave file and records the name as the last file.
    ASSERT_TRUE(controller.Save(Doc("pump")));
    EXPECT_EQ(controller.creationDates, 1);
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_EQ(k4test::ReadFile(Doc("pump")), "DOC first");
    EXPECT_EQ(Autosave(), "DOC first");
    EXPECT_EQ(StoredLastFile(), Doc("pump"));
    EXPECT_EQ(controller.GetLastFileName(), Doc("pump"));

    ASSERT_TRUE(k4test::WriteFile(Doc("fan"), "DOC fan"));
    // On success Load emits signalLoadedBusinessObject once and, like Save, refreshes the autosave
    // copy and the last file.
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    ASSERT_TRUE(controller.Load(Doc("fan")));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(controller.document, "DOC fan");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("fan"));
    EXPECT_EQ(Autosave(), "DOC fan");
    EXPECT_EQ(StoredLastFile(), Doc("fan"));
}

TEST_F(FileControllerTest, DamagedFileLeavesNameDocumentAndStateAsTheyWere)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    controller.document = "DOC edited";
    controller.modified = true;
    ASSERT_TRUE(k4test::WriteFile(Doc("broken"), "garbage"));
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    // A file without the DOC header and a file that does not exist both fail without the signal.
    // Neither touches the current name, the in-memory edits, the modified flag, the autosave copy
    // or the last file.
    EXPECT_FALSE(controller.Load(Doc("broken")));
    EXPECT_FALSE(controller.Load(Doc("missing")));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_EQ(controller.document, "DOC edited");
    EXPECT_TRUE(controller.IsModified());
    EXPECT_EQ(Autosave(), "DOC first");
    EXPECT_EQ(StoredLastFile(), Doc("pump"));

    // Saving under the current name goes to the open document's own file.
    ASSERT_TRUE(controller.Save(controller.m_strCurrentFile));
    // Only the current file changes; the damaged file is left as it was.
    EXPECT_EQ(k4test::ReadFile(Doc("pump")), "DOC edited");
    EXPECT_EQ(k4test::ReadFile(Doc("broken")), "garbage");
}

TEST_F(FileControllerTest, FailedSaveKeepsTheCurrentName)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    // The subclass now refuses every save. The failure must leave no new file, no new current name
    // and no new last file.
    controller.diskFull = true;
    EXPECT_FALSE(controller.Save(Doc("fan")));
    EXPECT_FALSE(QFile::exists(Doc("fan")));
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_EQ(StoredLastFile(), Doc("pump"));
}

TEST_F(FileControllerTest, NewFilesStopAtTheLimitButOverwritingDoesNot)
{
    // With the limit at 2, a third new name is refused before the creation date is stamped, as the
    // counter shows.
    controller.maxFiles = 2;
    ASSERT_TRUE(controller.Save(Doc("a")));
    ASSERT_TRUE(controller.Save(Doc("b")));
    controller.document = "DOC third";
    EXPECT_FALSE(controller.Save(Doc("c")));
    EXPECT_FALSE(QFile::exists(Doc("c")));
    // The refused document keeps its name and its date.
    EXPECT_EQ(controller.creationDates, 2);
    EXPECT_EQ(controller.m_strCurrentFile, Doc("b"));
    // Overwriting an existing file is allowed at the limit and stamps no new creation date, so the
    // count stays at 2.
    EXPECT_TRUE(controller.Save(Doc("a")));
    EXPECT_EQ(k4test::ReadFile(Doc("a")), "DOC third");
    EXPECT_EQ(controller.creationDates, 2);
}

TEST_F(FileControllerTest, NewAutosavesChangedWorkAndClearsTheCurrentFile)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    controller.m_bJustInitialised = false;
    controller.document = "DOC edited";
    controller.modified = true;
    // When New runs with modified work, that work goes to the autosave file and the
    // just-initialised flag comes back. The current name becomes null, not just empty, and the
    // sample document is loaded.
    ASSERT_TRUE(controller.New());
    EXPECT_TRUE(CJXFileController::GetJustInitialised());
    EXPECT_TRUE(controller.m_strCurrentFile.isNull());
    EXPECT_EQ(controller.document, "DOC sample");
    // The replaced work is in the autosave file; the last file still names its file.
    EXPECT_EQ(Autosave(), "DOC edited");
    EXPECT_EQ(StoredLastFile(), Doc("pump"));

    // Unmodified and equal to the saved file: nothing is autosaved.
    ASSERT_TRUE(controller.Load(Doc("pump")));
    controller.modified = false;
    const int saves = controller.saves;
    controller.sampleLoads = false;
    // New fails when the sample cannot be loaded, and the current name stays in place.
    EXPECT_FALSE(controller.New());
    EXPECT_EQ(controller.saves, saves);
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
}

TEST_F(FileControllerTest, AutosaveLeavesChangedWorkChanged)
{
    // Saves now clear modified as the models do, so Autosave has to keep the flag set on its own.
    controller.saveClearsModified = true;
    ASSERT_TRUE(controller.Save(Doc("pump")));
    EXPECT_FALSE(controller.IsModified());
    controller.document = "DOC edited";
    controller.modified = true;
    // Autosave writes the edited document only to the autosave file; the user's file keeps its
    // saved contents.
    controller.Autosave();
    EXPECT_EQ(Autosave(), "DOC edited");
    EXPECT_TRUE(controller.IsModified());
    EXPECT_EQ(k4test::ReadFile(Doc("pump")), "DOC first");

    // Unchanged work stays unchanged.
    ASSERT_TRUE(controller.Save(Doc("pump")));
    controller.Autosave();
    EXPECT_FALSE(controller.IsModified());
}

TEST_F(FileControllerTest, RestoreAutosaveMakesTheLastFileCurrent)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    controller.document = "DOC unsaved";
    // The autosave holds unsaved work, then the document and the current name are changed so that
    // the restore can be seen.
    controller.Autosave();
    controller.document = "DOC other";
    controller.m_strCurrentFile.clear();
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    // A successful restore loads the autosave bytes and emits the load signal once. It takes the
    // last file from the settings as the current name and clears the just-initialised flag.
    ASSERT_TRUE(controller.RestoreAutosave());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(controller.document, "DOC unsaved");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_FALSE(CJXFileController::GetJustInitialised());

    ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "damaged"));
    controller.m_bJustInitialised = true;
    controller.m_strCurrentFile = "kept";
    // A damaged autosave fails and keeps the current name, the flag and the signal count as they
    // were.
    EXPECT_FALSE(controller.RestoreAutosave());
    EXPECT_EQ(controller.m_strCurrentFile, "kept");
    EXPECT_TRUE(controller.m_bJustInitialised);
    EXPECT_EQ(loaded.count(), 1);
}

// Work restored from the autosave file that no saved file holds exists
// nowhere else: it counts as changed until it is saved or replaced.
TEST_F(FileControllerTest, RestoredWorkThatNoSavedFileHoldsCountsAsChanged)
{
    struct Row {
        const char* what;
        QByteArray saved; // empty: no saved file
        const char* lastFile; // null: no last file recorded
        bool changed;
    } rows[] = {
        { "copy of the saved file", "DOC resumed", "pump", false },
        { "differs from the saved file", "DOC saved", "pump", true },
        { "never saved", "", nullptr, true },
        { "saved file deleted", "", "pump", true },
    };
    // Each row rebuilds the saved file and the last file from scratch, while the autosave always
    // holds DOC resumed. Only the first row, where the saved file has the same bytes, is unchanged
    // after the restore.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(Doc("pump"));
        if (!row.saved.isEmpty()) {
            ASSERT_TRUE(k4test::WriteFile(Doc("pump"), row.saved));
        }
        // An empty name clears any last file left by an earlier row.
        controller.SetLastFileName(row.lastFile ? Doc(row.lastFile) : QString());
        ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "DOC resumed"));
        controller.modified = false;
        // Both flags are reset before each restore, so the row's result comes only from the
        // comparison.
        controller.m_bJustInitialised = true;
        ASSERT_TRUE(controller.RestoreAutosave());
        EXPECT_EQ(controller.document, "DOC resumed");
        EXPECT_EQ(controller.IsModified(), row.changed);
        // The restore itself leaves the autosave file as it was.
        EXPECT_EQ(Autosave(), "DOC resumed");
    }

    // A restore that fails changes nothing.
    ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "damaged"));
    controller.modified = false;
    EXPECT_FALSE(controller.RestoreAutosave());
    EXPECT_FALSE(controller.IsModified());
}

TEST_F(FileControllerTest, CompareAutosaveWithTheSavedFile)
{
    // No last file: equal only while nothing was done yet.
    EXPECT_TRUE(controller.CompareAutosaveFileWithSavedOne());
    // Once something has been done with no last file, the autosave holds work saved nowhere, so it
    // does not count as equal.
    controller.m_bJustInitialised = false;
    EXPECT_FALSE(controller.CompareAutosaveFileWithSavedOne());

    ASSERT_TRUE(controller.Save(Doc("pump")));
    // Right after Save the autosave is a copy of the saved file.
    EXPECT_TRUE(controller.CompareAutosaveFileWithSavedOne());
    struct Row {
        QByteArray autosave;
        bool equal;
    } rows[] = { { "DOC first", true }, { "DOC firsT", false }, { "DOC first!", false }, { "", false } };
    // One changed letter, one extra byte and an empty autosave each differ, so the comparison
    // covers both content and length.
    for (const Row& row : rows) {
        ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), row.autosave));
        EXPECT_EQ(controller.CompareAutosaveFileWithSavedOne(), row.equal) << row.autosave.constData();
    }
    // A last file deleted outside the program counts as equal, as does a missing autosave.
    ASSERT_TRUE(QFile::remove(Doc("pump")));
    EXPECT_TRUE(controller.CompareAutosaveFileWithSavedOne());
    // Save again so that both files exist before the autosave is removed.
    ASSERT_TRUE(controller.Save(Doc("pump")));
    ASSERT_TRUE(QFile::remove(controller.GetAutosaveFileName()));
    EXPECT_TRUE(controller.CompareAutosaveFileWithSavedOne());
}

TEST_F(FileControllerTest, LastFileOfAnotherProgramIsIgnored)
{
    // GetLastFileName answers empty for a name without this controller's extension, while the
    // settings still hold that name.
    controller.SetLastFileName("/data/userfiles/datafiles/pump.LVL");
    EXPECT_EQ(controller.GetLastFileName(), "");
    EXPECT_EQ(StoredLastFile(), "/data/userfiles/datafiles/pump.LVL");
    // Without the profile instance the last file can be neither stored nor read, so the getter
    // answers empty even for this program's own name.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    controller.SetLastFileName(Doc("pump"));
    EXPECT_EQ(controller.GetLastFileName(), "");
}

TEST_F(FileControllerTest, CopyFileCopiesEveryByteAndReportsFailures)
{
    // 10000 bytes that vary along the file, so a short or shifted copy compares unequal.
    QByteArray big;
    for (int i = 0; i < 10000; ++i)
        big.append(char(i * 7));
    const QString source = k4test::SysPath("/data/source.bin");
    const QString target = k4test::SysPath("/data/target.bin");
    ASSERT_TRUE(k4test::WriteFile(source, big));
    // The target starts out twice as long, so the copy must also shorten it.
    ASSERT_TRUE(k4test::WriteFile(target, QByteArray(20000, 'x')));
    EXPECT_TRUE(CJXFileController::CopyFile(source, target));
    EXPECT_EQ(k4test::ReadFile(target), big);

    // A missing source and a target folder that does not exist both make the copy fail.
    EXPECT_FALSE(CJXFileController::CopyFile(k4test::SysPath("/data/missing.bin"), target));
    EXPECT_FALSE(CJXFileController::CopyFile(source, k4test::SysPath("/nodir/target.bin")));

    // A medium that takes only part of the copy: the copy fails, the old
    // target stays whole and no temporary file is left beside it.
    ASSERT_TRUE(k4test::WriteFile(target, "old backup"));
    {
        // While limit is alive, writes stop at 4096 bytes, fewer than the 10000 to copy; Active
        // confirms the limit took effect.
        k4test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(CJXFileController::CopyFile(source, target));
    }
    EXPECT_EQ(k4test::ReadFile(target), "old backup");
    // The pattern target.bin?* matches any name that extends the target's name, and Hidden also
    // includes names that start with a dot.
    EXPECT_TRUE(
        QDir(k4test::SysPath("/data")).entryList({ "target.bin?*" }, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FileControllerTest, FailedAutosaveCopyFallsBackToSavingTheDocument)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    // The autosave folder's entry is a file: no copy can be renamed there.
    QString folder = CSAApplicationProfile::GetAutosaveDirectory();
    // The directory path ends with a separator. Chopping it gives the entry itself, which is then
    // replaced by a plain file.
    folder.chop(1);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(k4test::WriteFile(folder, "x"));
    const int saves = controller.saves;
    // Load still succeeds; the failed copy makes it call SaveBusinessObject once instead, as the
    // save counter shows.
    ASSERT_TRUE(controller.Load(Doc("pump")));
    EXPECT_EQ(controller.saves, saves + 1);
}

TEST_F(FileControllerTest, ResumePolicyFourAloneRestoresAtStart)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    controller.document = "DOC unsaved";
    controller.Autosave();
    controller.document = "DOC other";
    controller.m_strCurrentFile.clear();
    // Unsaved work sits in the autosave file and the document now differs, so any restore would be
    // visible.
    ASSERT_TRUE(controller.IsAutosaveAvailable());
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    // Policies 0 to 3 each refuse to restore, even though an autosave exists.
    for (int policy = 0; policy < 4; ++policy) {
        ASSERT_TRUE(Profile()->SetParam("SYS_RESUME_POLICY", policy));
        EXPECT_FALSE(controller.RestoreAutosaveAccordingToResumePolicy()) << policy;
    }
    EXPECT_EQ(controller.document, "DOC other");
    EXPECT_EQ(loaded.count(), 0);

    ASSERT_TRUE(Profile()->SetParam("SYS_RESUME_POLICY", 4));
    // Policy 4 restores as RestoreAutosave does: the document, the current name taken from the
    // last file, the flag cleared and one signal.
    ASSERT_TRUE(controller.RestoreAutosaveAccordingToResumePolicy());
    EXPECT_EQ(controller.document, "DOC unsaved");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_FALSE(controller.m_bJustInitialised);
    EXPECT_EQ(loaded.count(), 1);

    // Without an autosave file nothing is restored, whatever the policy.
    ASSERT_TRUE(QFile::remove(controller.GetAutosaveFileName()));
    EXPECT_FALSE(controller.IsAutosaveAvailable());
    EXPECT_FALSE(controller.RestoreAutosaveAccordingToResumePolicy());
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(FileControllerTest, ListingHoldsPlainDocumentFilesInNameOrder)
{
    // The name editor accepts names that begin with a dot: their documents
    // are listed too, or they could never be opened again.
    for (const char* name : { "b", "A", "c", ".", ".pump" })
        ASSERT_TRUE(k4test::WriteFile(Doc(name), "DOC"));
    // A folder named like a document, a removed document's name and a file with another extension
    // must all stay out of the list.
    ASSERT_TRUE(QDir().mkpath(Doc("folder")));
    ASSERT_TRUE(k4test::WriteFile(Doc("z") + "deleted", "DOC"));
    ASSERT_TRUE(k4test::WriteFile(CSAApplicationProfile::GetUserDirectory() + "other.LVL", "DOC"));
    QStringList names;
    for (const QFileInfo& file : controller.GetFiles())
        names << file.fileName();
    // The name "." becomes ..TST. In the expected order the dot names come first, then A, b and c.
    EXPECT_EQ(names, QStringList({ "..TST", ".pump.TST", "A.TST", "b.TST", "c.TST" }));
    ASSERT_TRUE(controller.RemoveFile(Doc(".pump")));
    // FileToRestore gives the removed name without folder or extension and keeps its leading dot.
    EXPECT_EQ(controller.FileToRestore(), ".pump");
}

TEST_F(FileControllerTest, RemovalKeepsOneUndo)
{
    ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "DOC pump"));
    ASSERT_TRUE(k4test::WriteFile(Doc("fan"), "DOC fan"));
    // Before any removal there is nothing to restore.
    EXPECT_EQ(controller.FileToRestore(), "");
    EXPECT_FALSE(controller.RestoreFile());

    // Removing renames pump.TST to pump.TSTdeleted, which keeps its contents and makes pump the
    // name to restore.
    ASSERT_TRUE(controller.RemoveFile(Doc("pump")));
    EXPECT_FALSE(QFile::exists(Doc("pump")));
    EXPECT_EQ(k4test::ReadFile(Doc("pump") + "deleted"), "DOC pump");
    EXPECT_EQ(controller.FileToRestore(), "pump");

    // The second removal deletes the first removed document for good.
    ASSERT_TRUE(controller.RemoveFile(Doc("fan")));
    EXPECT_FALSE(QFile::exists(Doc("pump") + "deleted"));
    EXPECT_EQ(controller.FileToRestore(), "fan");
    // RestoreFile renames fan.TSTdeleted back and empties the undo.
    ASSERT_TRUE(controller.RestoreFile());
    EXPECT_EQ(k4test::ReadFile(Doc("fan")), "DOC fan");
    EXPECT_EQ(controller.FileToRestore(), "");

    // A restored name never overwrites: pump.TST and pump1.TST exist.
    ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "DOC new pump"));
    ASSERT_TRUE(k4test::WriteFile(Doc("pump1"), "DOC pump1"));
    ASSERT_TRUE(k4test::WriteFile(Doc("pump") + "deleted", "DOC old pump"));
    // RestoreFile finds pump.TSTdeleted written straight to disk. Since pump.TST and pump1.TST are
    // taken, the next candidate, pump12.TST, receives it.
    ASSERT_TRUE(controller.RestoreFile());
    EXPECT_EQ(k4test::ReadFile(Doc("pump12")), "DOC old pump");
    EXPECT_EQ(k4test::ReadFile(Doc("pump")), "DOC new pump");
    EXPECT_EQ(k4test::ReadFile(Doc("pump1")), "DOC pump1");
}

TEST_F(FileControllerTest, RemovalThatCannotKeepTheDocumentLeavesIt)
{
    ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "DOC pump"));
    // A folder where the removed document would go: the rename fails.
    ASSERT_TRUE(QDir().mkpath(Doc("pump") + "deleted/inner"));
    // The directory occupies the removed-document path, so the rename fails and RemoveFile answers
    // false.
    EXPECT_FALSE(controller.RemoveFile(Doc("pump")));
    EXPECT_EQ(k4test::ReadFile(Doc("pump")), "DOC pump");
    // The folder is no removed document: nothing to restore, nothing deleted.
    EXPECT_EQ(controller.FileToRestore(), "");
    EXPECT_FALSE(controller.RestoreFile());
    EXPECT_TRUE(QFileInfo(Doc("pump") + "deleted/inner").isDir());
}

TEST_F(FileControllerTest, RenameChangesNeitherCurrentNorLastFile)
{
    ASSERT_TRUE(controller.Save(Doc("pump")));
    // Renaming only moves the file; the controller still names pump as both current and last file.
    ASSERT_TRUE(controller.RenameFile(Doc("pump"), Doc("fan")));
    EXPECT_EQ(k4test::ReadFile(Doc("fan")), "DOC first");
    EXPECT_FALSE(QFile::exists(Doc("pump")));
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    EXPECT_EQ(StoredLastFile(), Doc("pump"));
    // A name the file system refuses fails and keeps the file.
    EXPECT_FALSE(controller.RenameFile(Doc("fan"), Doc(QString(300, 'n'))));
    EXPECT_TRUE(QFile::exists(Doc("fan")));
}

TEST(FileControllerNames, UniqueNameAndFileSize)
{
    const QString dir = k4test::SysPath("/names");
    ASSERT_TRUE(QDir().mkpath(dir));
    // A name that is free comes back unchanged.
    EXPECT_EQ(CJXFileController::UniqueName(dir + "/pump.E"), dir + "/pump.E");
    ASSERT_TRUE(k4test::WriteFile(dir + "/pump.E", "x"));
    EXPECT_EQ(CJXFileController::UniqueName(dir + "/pump.E"), dir + "/pump1.E");
    ASSERT_TRUE(k4test::WriteFile(dir + "/pump1.E", "x"));
    ASSERT_TRUE(k4test::WriteFile(dir + "/pump12.E", "x"));
    // Each candidate appends the next digit to the one before: pump1, then pump12, then pump123,
    // which is the first free name.
    EXPECT_EQ(CJXFileController::UniqueName(dir + "/pump.E"), dir + "/pump123.E");
    ASSERT_TRUE(k4test::WriteFile(dir + "/pump", "x"));
    // A name without an extension still gets a dot after the digit, so pump becomes pump1 followed
    // by a dot.
    EXPECT_EQ(CJXFileController::UniqueName(dir + "/pump"), dir + "/pump1.");

    const struct {
        qint64 size;
        const char* text;
    } sizes[] = { { 0, "0 B" }, { 1000, "1000 B" }, { 1023, "1023 B" }, { 1024, "1 kB" }, { 1536, "1 kB" },
        { 1023000, "0.98 MB" }, { 999 * 1024 + 1, "0.98 MB" }, { 999 * 1024, "999 kB" },
        { 1048576, "1.00 MB" }, { 5LL * 1024 * 1024 * 1024, "5.00 GB" },
        { 2000LL * 1024 * 1024 * 1024, "2000.00 GB" } };
    // Worked: below 1024 the bytes are shown, and kB values are whole, so 1536 shows 1 kB. The
    // largest kB value is 999 kB (1022976 bytes); one byte more, 1022977 / 1048576 = 0.9756, shows
    // as 0.98 MB. MB and GB take two decimals, and GB is the largest unit, so 2000 GiB shows
    // 2000.00 GB.
    for (const auto& row : sizes)
        EXPECT_EQ(CJXFileController::FileSizeToString(row.size), row.text) << row.size;
}
