/*
 * Exercises CWEFileController, the file controller that saves, loads and autosaves the work held
 * by the CWEGridController singleton. Each test starts with the "straightness" profile, DBDIR
 * under the test sysroot, existing user and autosave folders, a window manager that only records
 * screen switches, and no registered file controller, so the first CWEFileController::GetInstance
 * makes a new one. The tests check how saving names the header and copies to the autosave file,
 * the file limit, that failed saves and loads leave the work, dates and current file as they were,
 * and which actions count as modifying the document.
 */
#include "LevelViewsTesting.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/tests/WindowManagerReset.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEViewRectangular.h"
#include "levelviews/CWEViewSingleLine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QVariant>
#include <QVector>

#include <memory>

using viewtest::ViewMm;

namespace {

// Records the screens the controller switches to instead of making windows.
class LevelFileTestWindows : public CJXWindowManager {
public:
    // Records the id in call order and ignores the other arguments; returning true reports every
    // switch as done.
    bool SwitchToMethod(int id, QVariant, int) override
    {
        switches.append(id);
        return true;
    }
    // Tests compare the whole vector, so an extra or missing switch fails them.
    QVector<int> switches;
};

// A file controller of another program.
class LevelFileTestForeignController : public CJXFileController {
public:
    // Every override refuses or does nothing: only the type matters, a CJXFileController that is
    // not a CWEFileController.
    bool CanOpenSave() override { return false; }
    int GetMaxFiles() override { return 1; }
    QString GetDataFileExtension() const override { return QStringLiteral("xyz"); }
    bool IsModified() override { return false; }
    bool LoadBusinessObject(const QString&) override { return false; }
    bool SaveBusinessObject(const QString&) override { return false; }
    bool LoadSampleBusinessObject() override { return false; }
    void SetCretionDateToNow() override { }
};

// The flatness program's kind of controller: a levelling one of its own.
class LevelFileTestDerivedController : public CWEFileController { };

} // namespace

// Each test gets a new application profile and no file controller; the base fixture resets the
// grid and view singletons.
class LevelFileControllerTest : public viewtest::ControllerTest {
protected:
    void SetUp() override
    {
        viewtest::ControllerTest::SetUp();
        // Set before Init so the profile is initialised with it; TearDown clears it again.
        qputenv("DBDIR", (k4test::Sysroot() + "/data").toLocal8Bit());
        // A fatal failure here ends SetUp early and gtest skips the test body.
        ASSERT_TRUE(CJXSingleton<CSAApplicationProfile>::GetInstance()->Init("straightness"));
        QDir().mkpath(CSAApplicationProfile::GetUserDirectory());
        QDir().mkpath(CSAApplicationProfile::GetAutosaveDirectory());
        // Set before any file controller runs, so every screen switch lands in this fixture's
        // windows.
        CJXWindowManager::s_pWindowManagerInstance = &windows;
        // Removes a controller left behind by an earlier test, so the test's GetInstance makes a
        // new one.
        DropFileController();
    }
    void TearDown() override
    {
        DropFileController();
        // The global pointer set in SetUp points at the member windows, which is destroyed with
        // the fixture.
        k4test::ForgetWindowManager(windows);
        // Destroyed so the next SetUp's Init works on a new profile.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
        viewtest::ControllerTest::TearDown();
    }

    static void DropFileController()
    {
        // Deleting a null pointer does nothing, so this also works when no controller is
        // registered; whatever is registered must come from new.
        delete CJXFileController::GetInstance();
        // Reset explicitly so the static never keeps the address just deleted.
        RegisterFileController(nullptr);
    }
    static void RegisterFileController(CJXFileController* controller)
    {
        // A class derived from CJXFileController can reach its static s_pInstance even where that
        // is protected; Registrar is never made as an object, only its static Set is called.
        struct Registrar : CJXFileController {
            static void Set(CJXFileController* c) { s_pInstance = c; }
        };
        // DropFileController deletes whatever is registered here, in TearDown at the latest, so
        // the test hands the object over.
        Registrar::Set(controller);
    }

    // A five-point line, not modified.
    static void MakeLine()
    {
        // An ASSERT in a helper returns only from the helper, so the calling test carries on after
        // a failure.
        ASSERT_TRUE(Controller().CreateSingleLineGrid(5, ViewMm(800), ViewMm(100)));
        ASSERT_FALSE(Controller().IsModified(false));
    }
    // The name is appended as it stands; AutosaveFile adds its own '/'.
    static QString UserFile(const QString& name) { return CSAApplicationProfile::GetUserDirectory() + name; }
    // The header of this file is named "autosave" after it, as AutosaveKeepsTheModifiedState
    // checks.
    static QString AutosaveFile() { return CSAApplicationProfile::GetAutosaveDirectory() + "/autosave.7td"; }

    LevelFileTestWindows windows;
};

TEST_F(LevelFileControllerTest, ControllerOfTheLevellingDocuments)
{
    // SetUp dropped any controller, so this call makes one, and the base class then reports the
    // same instance.
    CWEFileController* files = CWEFileController::GetInstance();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(CJXFileController::GetInstance(), files);
    EXPECT_EQ(files->GetDataFileExtension(), "7td");
    EXPECT_EQ(files->GetMaxFiles(), 50);
    EXPECT_TRUE(files->CanOpenSave());
    // With a controller in place, CreateInstance keeps it rather than making a second.
    CWEFileController::CreateInstance();
    EXPECT_EQ(CWEFileController::GetInstance(), files);
}

TEST_F(LevelFileControllerTest, AnExistingControllerIsKept)
{
    // A CWEFileController subclass counts as this program's own, so CreateInstance leaves it.
    auto* derived = new LevelFileTestDerivedController;
    RegisterFileController(derived);
    CWEFileController::CreateInstance();
    EXPECT_EQ(CWEFileController::GetInstance(), derived);
    // Deleted before the foreign controller is registered; TearDown deletes that one.
    DropFileController();

    auto* foreign = new LevelFileTestForeignController;
    RegisterFileController(foreign);
    // GetInstance neither replaces a foreign controller nor hands it out: it answers nullptr while
    // the base still holds the foreign one.
    EXPECT_EQ(CWEFileController::GetInstance(), nullptr);
    EXPECT_EQ(CJXFileController::GetInstance(), foreign);
}

TEST_F(LevelFileControllerTest, WithoutGridControllerTheWorkCountsAsModified)
{
    CWEFileController* files = CWEFileController::GetInstance();
    // With no grid controller there is no work to compare, and IsModified answers true.
    CJXSingleton<CWEGridController>::DestroyInstance();
    EXPECT_TRUE(files->IsModified());
    // SetCretionDateToNow must not bring the grid controller back as a side effect.
    files->SetCretionDateToNow();
    EXPECT_FALSE(CJXSingleton<CWEGridController>::CheckInstance());
}

TEST_F(LevelFileControllerTest, SavingNamesTheHeaderAfterTheFile)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    // Only the last extension is cut for the header: "a.b.7td" gives "a.b".
    const QString path = UserFile("a.b.7td");
    ASSERT_TRUE(files->Save(path));
    EXPECT_EQ(Controller().GetWork()->GetFileHeader().GetFileHeaderLongFileName(), "a.b");
    EXPECT_TRUE(QFile::exists(path));
    // The saved copy became the autosave file and the last file.
    EXPECT_EQ(k4test::ReadFile(AutosaveFile()), k4test::ReadFile(path));
    EXPECT_EQ(files->GetLastFileName(), path);

    // Destroyed first so Load reads into a new grid controller, and the checks see the file's
    // contents rather than what was in memory.
    CJXSingleton<CWEGridController>::DestroyInstance();
    ASSERT_TRUE(Controller().Load(path));
    EXPECT_EQ(Controller().GetWork()->GetFileHeader().GetFileHeaderLongFileName(), "a.b");
    EXPECT_EQ(Controller().GetPointCount(), 5u);
}

TEST_F(LevelFileControllerTest, AnEmptyWorkSavesWithoutAFile)
{
    // No MakeLine here, so there is no line to write.
    CWEFileController* files = CWEFileController::GetInstance();
    // SaveBusinessObject reports success for an empty work while writing nothing, which is why
    // Save has to refuse on its own.
    EXPECT_TRUE(files->SaveBusinessObject(UserFile("empty.7td")));
    EXPECT_FALSE(QFile::exists(UserFile("empty.7td")));
    // The user's save of it is refused, so the save window does not report a
    // file that does not exist; the current file stays as it was.
    const QString current = files->m_strCurrentFile;
    EXPECT_FALSE(files->Save(UserFile("empty.7td")));
    EXPECT_FALSE(QFile::exists(UserFile("empty.7td")));
    EXPECT_EQ(files->m_strCurrentFile, current);
}

TEST_F(LevelFileControllerTest, TheFileLimitHoldsForNewFilesOnly)
{
    MakeLine();
    // Fills the folder up to GetMaxFiles, 50 per the first test: i = 7 gives "job07.7td", each
    // with the content "x".
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(k4test::WriteFile(UserFile(QString("job%1.7td").arg(i, 2, 10, QChar('0'))), "x"));
    CWEFileController* files = CWEFileController::GetInstance();
    // A fifty-first name is refused and no file is written.
    EXPECT_FALSE(files->Save(UserFile("new.7td")));
    EXPECT_FALSE(QFile::exists(UserFile("new.7td")));
    // Overwriting one of the fifty adds no file, so it is allowed; content other than "x" shows it
    // was written.
    EXPECT_TRUE(files->Save(UserFile("job07.7td")));
    EXPECT_NE(k4test::ReadFile(UserFile("job07.7td")), QByteArray("x"));
}

TEST_F(LevelFileControllerTest, AFailedSaveLeavesNameDatesAndStateAsTheyWere)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    const QString path = UserFile("line.7td");
    ASSERT_TRUE(files->Save(path));
    // Loaded back so the dates are as stored, per the comment below.
    ASSERT_TRUE(files->Load(path));
    CBWFlamiroWork* work = Controller().GetWork();
    // As stored: whole seconds, so a new stamp of now differs.
    const QDateTime created = work->GetCreationDate();
    const QDateTime modified = work->GetModificationDate();
    // Captured rather than asserted: the test only needs the failed save not to change it.
    const bool changedSinceLoaded = work->IsModified(true);
    ASSERT_FALSE(files->IsModified());

    // A new file in a folder that is not there: the save fails.
    EXPECT_FALSE(files->Save(UserFile("gone/other.7td")));
    // Still named after line.7td, not after other.7td.
    EXPECT_EQ(work->GetFileHeader().GetFileHeaderLongFileName(), "line");
    EXPECT_EQ(work->GetCreationDate(), created);
    EXPECT_EQ(work->GetModificationDate(), modified);
    EXPECT_FALSE(files->IsModified());
    EXPECT_EQ(work->IsModified(true), changedSinceLoaded);
    EXPECT_EQ(files->m_strCurrentFile, path);

    // A real modification must also survive a failed save rather than being cleared by the
    // attempt.
    Controller().SetModified();
    EXPECT_FALSE(files->Save(UserFile("gone/other.7td")));
    EXPECT_TRUE(files->IsModified());
}

TEST_F(LevelFileControllerTest, AutosaveKeepsTheModifiedState)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    files->Autosave();
    EXPECT_TRUE(QFile::exists(AutosaveFile()));
    // An autosave is not a save: it writes the file without touching the modified state either
    // way.
    EXPECT_FALSE(files->IsModified());

    Controller().SetModified();
    // Removed so that exists() shows the second Autosave wrote the file again.
    QFile::remove(AutosaveFile());
    files->Autosave();
    EXPECT_TRUE(QFile::exists(AutosaveFile()));
    EXPECT_TRUE(files->IsModified());
    // The autosave file names itself in its header.
    CJXSingleton<CWEGridController>::DestroyInstance();
    ASSERT_TRUE(Controller().Load(AutosaveFile()));
    EXPECT_EQ(Controller().GetWork()->GetFileHeader().GetFileHeaderLongFileName(), "autosave");
}

TEST_F(LevelFileControllerTest, NewKeepsAModifiedWorkAndOpensTheWizard)
{
    MakeLine();
    Controller().SetModified();
    CWEFileController* files = CWEFileController::GetInstance();
    // Cleared first so the check below shows that New set it.
    files->SetJustInitialised(false);
    // With a modified work, New autosaves it and keeps it modified rather than discarding it, then
    // records one switch, to id 0.
    EXPECT_TRUE(files->New());
    EXPECT_TRUE(QFile::exists(AutosaveFile()));
    EXPECT_TRUE(files->IsModified());
    EXPECT_TRUE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(windows.switches, QVector<int>({ 0 }));
}

// New over a saved line that has no changes leaves its autosave file the copy
// of the saved one, so a New that follows (after the wizard was left) has
// nothing to ask about; the document keeps its own name.
TEST_F(LevelFileControllerTest, NewOverAnUnchangedSavedLineKeepsItsAutosaveCopy)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    const QString path = UserFile("line.7td");
    ASSERT_TRUE(files->Save(path));
    ASSERT_FALSE(files->IsModified());
    // Right after Save the autosave file matches the saved one.
    ASSERT_TRUE(files->CompareAutosaveFileWithSavedOne());
    EXPECT_TRUE(files->New());
    EXPECT_EQ(windows.switches, QVector<int>({ 0 }));
    // New does not mark the unchanged line as modified.
    EXPECT_FALSE(files->IsModified());
    files->SetJustInitialised(false);
    EXPECT_TRUE(files->CompareAutosaveFileWithSavedOne());
    EXPECT_EQ(Controller().GetWork()->GetFileHeader().GetFileHeaderLongFileName(), "line");
}

TEST_F(LevelFileControllerTest, LoadingRenewsTheViewAndOpensTheGridScreen)
{
    MakeLine();
    Controller().GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_FIRST);
    const QString path = UserFile("line.7td");
    // Saved through the grid controller, so the file controller's instance and signal only come in
    // below.
    ASSERT_TRUE(Controller().Save(path));
    // A rectangular view is in place before a line is loaded; after Load only a single-line one
    // is.
    ASSERT_NE(CWEViewRectangular::GetInstance(), nullptr);

    CWEFileController* files = CWEFileController::GetInstance();
    files->SetJustInitialised(false);
    // Connected before Load; exactly one emission is expected.
    QSignalSpy loaded(files, &CJXFileController::signalLoadedBusinessObject);
    ASSERT_TRUE(files->Load(path));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_NE(CWEViewSingleLine::GetInstance(), nullptr);
    EXPECT_EQ(CWEViewRectangular::GetInstance(), nullptr);
    // Saved with AXIS_FIRST, the line comes back with AXIS_SECOND: loading sets the one-axis
    // view's axis.
    EXPECT_EQ(Controller().GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis(),
        CBWTolerance::AXIS_SECOND);
    EXPECT_TRUE(CJXFileController::GetJustInitialised());
    // A successful Load records exactly one switch, to id 30000, and marks the controller as just
    // initialised.
    EXPECT_EQ(windows.switches, QVector<int>({ 30000 }));
    EXPECT_EQ(files->m_strCurrentFile, path);
}

TEST_F(LevelFileControllerTest, AFailedLoadKeepsTheWork)
{
    MakeLine();
    CBWFlamiroWork* work = Controller().GetWork();
    // The bytes written here make Load fail, as the expectations below require.
    ASSERT_TRUE(k4test::WriteFile(UserFile("broken.7td"), QByteArray(40, '\x7F')));
    CWEFileController* files = CWEFileController::GetInstance();
    files->SetJustInitialised(false);
    // Taken before the failed Load, to show that the view instance is not replaced.
    CWEViewController* view = CWEViewSingleLine::GetInstance();
    EXPECT_FALSE(files->Load(UserFile("broken.7td")));
    EXPECT_EQ(Controller().GetWork(), work);
    EXPECT_EQ(CWEViewController::GetInstance(), view);
    // A failed Load neither marks the controller as just initialised nor switches screens.
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    EXPECT_TRUE(windows.switches.isEmpty());
}

TEST_F(LevelFileControllerTest, OpeningAndViewingChangeNothingARealChangeDoes)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    // Saved while a two-axis view showed both axes.
    Controller().GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
    const QString path = UserFile("viewed.7td");
    ASSERT_TRUE(files->Save(path));
    ASSERT_FALSE(files->IsModified());

    // Opening sets the one-axis view.
    ASSERT_TRUE(files->LoadBusinessObject(path));
    EXPECT_EQ(Controller().GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis(),
        CBWTolerance::AXIS_SECOND);
    EXPECT_FALSE(files->IsModified());
    // A screen's choice of axis neither.
    Controller().ShowToleranceAxis(CBWTolerance::AXIS_BOTH);
    EXPECT_FALSE(files->IsModified());
    // A change of the document still counts, also in the parameters the
    // view changed.
    Controller().SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
    EXPECT_TRUE(files->IsModified());
    // A modified document stays modified through a view change.
    Controller().ShowToleranceAxis(CBWTolerance::AXIS_SECOND);
    EXPECT_TRUE(files->IsModified());
}

// Work restored from the autosave file that the saved line lacks counts as
// changed, so that opening another file or leaving asks for it; a restored
// copy of the saved line does not.
TEST_F(LevelFileControllerTest, RestoredWorkThatTheSavedLineLacksCountsAsChanged)
{
    MakeLine();
    CWEFileController* files = CWEFileController::GetInstance();
    const QString path = UserFile("line.7td");
    ASSERT_TRUE(files->Save(path));
    // Right after Save the autosave file is the saved line, so restoring it changes nothing.
    ASSERT_TRUE(files->RestoreAutosave());
    EXPECT_FALSE(files->IsModified());

    Controller().SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
    ASSERT_TRUE(files->IsModified());
    // The autosave file now holds the change while the saved line lacks it.
    files->Autosave();
    // As at the next start: the saved line, then Resume.
    ASSERT_TRUE(files->LoadBusinessObject(path));
    ASSERT_FALSE(files->IsModified());
    ASSERT_TRUE(files->RestoreAutosave());
    EXPECT_EQ(Controller().GetResultReference(), CBWResultsParameters::REFERENCE_PLANE);
    // The restored work differs from the saved line, so it counts as modified, while the current
    // file stays the saved path.
    EXPECT_TRUE(files->IsModified());
    EXPECT_EQ(files->m_strCurrentFile, path);

    // Saved, it is the saved line again.
    ASSERT_TRUE(files->Save(path));
    EXPECT_FALSE(files->IsModified());
}
