// The flatness file controller: ".7ld" documents, what a loaded document
// sets up, the name in the header, and a new document.

#include "apps/flat/tests/FlatFixture.h"

#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEViewRectangular.h"
#include "levelviews/CWEViewSingleLine.h"

namespace {

class FlatFileControllerTest : public FlatTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the test manager. The flatness file controller and
        // the grid controller are created so every test finds both.
        FlatTest::SetUp();
        manager = UseTestManager();
        CFLFileController::CreateInstance();
        Grid();
    }
    QString DataFile(const QString& name) const { return m_dataDir + "/userfiles/datafiles/" + name; }
    // Returns a reference, so setting the tolerance axis through it changes the work that Save
    // writes.
    static CBWResultsParameters& Results() { return Grid()->GetWork()->GetParameters().m_ResultsParameters; }
    static QString LongName() { return Grid()->GetWork()->GetFileHeader().GetFileHeaderLongFileName(); }

    FlatTestWindowManager* manager = nullptr;
};

TEST_F(FlatFileControllerTest, DocumentsAreSevenLdFiles)
{
    EXPECT_EQ(Files()->GetDataFileExtension(), "7ld");
    EXPECT_TRUE(Files()->GetAutosaveFileName().endsWith("/autosave.7ld"));
    // The program's controller is made once and answered as the levelling one.
    CJXFileController* made = Files();
    // A second CreateInstance keeps the controller already made, so both getters return that same
    // object.
    CFLFileController::CreateInstance();
    EXPECT_EQ(CFLFileController::GetInstance(), made);
    EXPECT_EQ(CWEFileController::GetInstance(), made);
}

TEST_F(FlatFileControllerTest, LoadingSetsUpTheSecondAxisARectangularViewAndTheDimensions)
{
    // Whichever axis is saved, loading gives AXIS_SECOND.
    for (auto axis : { CBWTolerance::AXIS_FIRST, CBWTolerance::AXIS_BOTH, CBWTolerance::AXIS_SECOND }) {
        SCOPED_TRACE(int(axis));
        MakeSurface(3, 2, 200.0, 100.0);
        Results().SetToleranceAxis(axis);
        // Saved through the grid directly, so the file controller's own Save does not run.
        ASSERT_TRUE(Grid()->Save(DataFile("Axis.7ld")));
        StartOn(manager, 4);
        // Makes the single-line view current, so the load's switch to a rectangular view can be
        // seen.
        CWEViewSingleLine::GetInstance();
        // Cleared first, so the check below shows that the load set it.
        CJXFileController::SetJustInitialised(false);

        ASSERT_TRUE(Files()->Load(DataFile("Axis.7ld")));
        EXPECT_EQ(Results().GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
        EXPECT_NE(qobject_cast<CWEViewRectangular*>(CWEViewController::GetInstance()), nullptr);
        EXPECT_TRUE(CJXFileController::GetJustInitialised());
        // StartOn cleared `requested`, so this shows that the load asked for 30000 exactly once.
        EXPECT_EQ(manager->requested, QList<int> { 30000 });
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
        EXPECT_EQ(Grid()->GetPointCount(), 6u);
    }
}

TEST_F(FlatFileControllerTest, ADamagedFileLeavesTheWorkAndTheWindow)
{
    MakeSurface(4, 2, 300.0, 100.0);
    // Twenty repeats of plain text stand in for a damaged file. Load must fail and keep the 4 x 2
    // grid of 8 points, the window and the flag.
    ASSERT_TRUE(k4test::WriteFile(DataFile("Bad.7ld"), QByteArray("not a levelling document").repeated(20)));
    StartOn(manager, 4);
    CJXFileController::SetJustInitialised(false);
    EXPECT_FALSE(Files()->Load(DataFile("Bad.7ld")));
    EXPECT_EQ(Grid()->GetPointCount(), 8u);
    EXPECT_TRUE(manager->requested.isEmpty());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 4);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
}

TEST_F(FlatFileControllerTest, SavingNamesTheDocumentAfterItsFile)
{
    MakeSurface(2, 2, 100.0, 100.0);
    // The header takes the file's base name without the extension. Autosave overwrites it with
    // "autosave", and reloading the file brings "Plate A" back.
    ASSERT_TRUE(Files()->Save(DataFile("Plate A.7ld")));
    EXPECT_EQ(LongName(), "Plate A");
    Files()->Autosave();
    EXPECT_EQ(LongName(), "autosave");
    // The name is in the file.
    ASSERT_TRUE(Grid()->Load(DataFile("Plate A.7ld")));
    EXPECT_EQ(LongName(), "Plate A");
}

TEST_F(FlatFileControllerTest, NewKeepsAModifiedDocumentInTheAutosaveAndOpensTheWizard)
{
    // A stand-in for the wizard, which marks the work modified itself.
    manager->screens << 0;
    MakeSurface(3, 3, 200.0, 200.0);
    Grid()->SetModified();
    StartOn(manager, 4);
    // The autosave is removed first, so its existence afterwards shows that New wrote it.
    QFile::remove(Files()->GetAutosaveFileName());
    CJXFileController::SetJustInitialised(false);
    EXPECT_TRUE(Files()->New());
    EXPECT_TRUE(QFile::exists(Files()->GetAutosaveFileName()));
    // IsModified(false) still reports modified after New.
    EXPECT_TRUE(Grid()->IsModified(false));
    EXPECT_TRUE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    // The work itself is still there for the wizard to replace.
    EXPECT_EQ(Grid()->GetPointCount(), 9u);
}

} // namespace

namespace {

// Save, Open and New leave an unchanged document unchanged: nothing asks to
// save it afterwards.
TEST_F(FlatFileControllerTest, SaveOpenAndNewLeaveAnUnchangedDocumentUnmodified)
{
    manager->screens << 0;
    MakeSurface(3, 2, 200.0, 100.0);
    Grid()->SetModified();
    StartOn(manager, 4);
    // After Save, the work is unmodified and the autosave matches the saved file.
    ASSERT_TRUE(Files()->Save(DataFile("Plate.7ld")));
    EXPECT_FALSE(Files()->IsModified());
    EXPECT_TRUE(Files()->CompareAutosaveFileWithSavedOne());

    ASSERT_TRUE(Files()->Load(DataFile("Plate.7ld")));
    EXPECT_FALSE(Files()->IsModified());
    EXPECT_TRUE(Files()->CompareAutosaveFileWithSavedOne());

    // New on the unchanged document leaves it unmodified.
    EXPECT_TRUE(Files()->New());
    EXPECT_FALSE(Files()->IsModified());
}

} // namespace
