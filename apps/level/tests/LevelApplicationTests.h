/*
 * Defines a typed, parameterised GoogleTest suite that each program instantiates with its traits.
 * It checks the identity strings, that the window manager is made once, the questions asked
 * through modal message boxes, autosave of a modified document, and the main steps' exit codes.
 * Message boxes are answered by callbacks registered with WhenModalRuns. Tests that end or replace
 * the process run in a child, whose exit code carries the verdict.
 */
#pragma once

// The application object's steps that the straightness and flatness programs
// share, run once per program. Traits: `Fixture` (the program's test
// fixture), `Application`, `WindowManager`, `Main(Application*)`,
// `ProgramName`, `InternalName`, `DisplayText`, `Version`, `BuildDate`,
// `MakeDocument()` and `MakeFileController()`.

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/ModalTestSupport.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <unistd.h>

// Adds nothing to the program's fixture, so the tests can use its helpers such as App, Text and
// Grid while being parameterised by the traits.
template <class Traits> class LevelApplicationTest : public Traits::Fixture {
};

// Fails its initialisation, for the program's main steps.
template <class Application> class LevelFailingApplication : public Application {
public:
    using Application::Application;
    // Returning false leads Main to its -3 return and its logged initialisation error.
    bool Initialize() override { return false; }
};

TYPED_TEST_SUITE_P(LevelApplicationTest);

TYPED_TEST_P(LevelApplicationTest, IdentityOfTheProgram)
{
    auto* app = this->App();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->GetInternalName(), TypeParam::InternalName);
    EXPECT_EQ(app->GetDisplayName(), this->Text(TypeParam::DisplayText));
    EXPECT_STREQ(app->GetVersion(), TypeParam::Version);
    EXPECT_EQ(app->GetVersionNumber(), 6648);
    EXPECT_STREQ(app->GetBuildDate(), TypeParam::BuildDate);
    double version = 0.0;
    ASSERT_TRUE(CSAApplicationProfile::GetApplicationVersion(TypeParam::InternalName, version));
    EXPECT_DOUBLE_EQ(version, QString::fromLatin1(TypeParam::Version).toDouble());

    // The release state reads "BETA VERSION" until the release stamp file exists under the system
    // path; after that it reads as empty.
    EXPECT_STREQ(app->GetReleaseState(), "BETA VERSION");
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/ReleaseStampFile.txt"), "release\n"));
    EXPECT_STREQ(app->GetReleaseState(), "");
}

TYPED_TEST_P(LevelApplicationTest, TheWindowManagerIsMadeOnceAndHidesTheShaftRows)
{
    // Shaft alignment mode is switched on first so the test shows that making the window manager
    // turns it off; the second call must return the same object.
    CJXMainApplicationSettings::SetShaftAlignmentMode(true);
    CJXWindowManager* made = this->App()->GetWindowManager();
    EXPECT_NE(dynamic_cast<typename TypeParam::WindowManager*>(made), nullptr);
    EXPECT_EQ(this->App()->GetWindowManager(), made);
    EXPECT_FALSE(CJXMainApplicationSettings::IsShaftAlignmentMode());
}

TYPED_TEST_P(LevelApplicationTest, SensorFirmwareUpdateIsOpenedOnlyOnYes)
{
    auto* manager = this->UseTestManager();
    // The generic upgrade of the older sensors.
    manager->screens << 40002;
    this->StartOn(manager, 1);
    // Answering no and then yes checks both outcomes: the same single question each time, and
    // window 40002 on top only after yes.
    for (int answer : { int(CJXMessageBox::BUTTON_NO), int(CJXMessageBox::BUTTON_YES) }) {
        SCOPED_TRACE(answer);
        QStringList texts;
        k4test::WhenModalRuns<CJXMessageBox>(this->App(), [&texts, answer](CJXMessageBox* box) {
            texts << box->GetText();
            box->ModalExit(answer);
        });
        this->App()->OfferSensorFirmwareUpdate();
        EXPECT_EQ(texts, QStringList { this->Text(2754) });
        EXPECT_EQ(CJXWindowManager::GetTopWindowId() == 40002, answer == CJXMessageBox::BUTTON_YES);
    }
}

TYPED_TEST_P(LevelApplicationTest, DeclinedDateQuestionChangesNothingAndSwitchingComesBack)
{
    // Starts true so the check fails if the callback never runs; inside the callback it records
    // switching while the question is modal.
    bool switchingDuringQuestion = true;
    QStringList texts;
    k4test::WhenModalRuns<CJXMessageBox>(this->App(), [&](CJXMessageBox* box) {
        texts << box->GetText();
        switchingDuringQuestion = CJXWindowManager::IsWindowSwitchingEnabled();
        box->ModalExit(CJXMessageBox::BUTTON_NO);
    });
    this->App()->DisplayDateTimeWarning();
    EXPECT_EQ(texts, QStringList { this->Text(2441) });
    EXPECT_FALSE(switchingDuringQuestion);
    EXPECT_TRUE(CJXWindowManager::IsWindowSwitchingEnabled());
}

TYPED_TEST_P(LevelApplicationTest, AfterFlashingTheMessageStaysForGood)
{
    auto* manager = this->UseTestManager();
    this->StartOn(manager, 1);
    // In a child process, a timer fires 200 ms into the event loop. It exits 7 when the box is
    // visible, switching and sleep are off and the exit question flag is set, and 8 otherwise; 9
    // means the call returned.
    const int code = k4test::RunInChild([this] {
        QTimer::singleShot(200, [] {
            const bool held = CJXMessageBox::IsVisible() && !CJXWindowManager::IsWindowSwitchingEnabled()
                && !CJXApplication::s_bAllowSleepMode && CJXApplication::GetExitApplicationQuestionFlag();
            _exit(held ? 7 : 8);
        });
        this->App()->RestartAfterFlashing();
        return 9;
    });
    EXPECT_EQ(code, 7);
}

TYPED_TEST_P(LevelApplicationTest, SavingAllFilesAutosavesAModifiedDocument)
{
    TypeParam::MakeFileController();
    CJXFileController* files = CJXFileController::GetInstance();
    ASSERT_NE(files, nullptr);
    // Removing the autosave file first lets its absence after the first save show that an
    // unmodified document is not autosaved.
    QFile::remove(files->GetAutosaveFileName());
    EXPECT_TRUE(this->App()->SaveAllFiles());
    EXPECT_FALSE(QFile::exists(files->GetAutosaveFileName()));
    TypeParam::MakeDocument();
    this->Grid()->SetModified();
    ASSERT_TRUE(files->IsModified());
    EXPECT_TRUE(this->App()->SaveAllFiles());
    EXPECT_TRUE(files->GetAutosaveFileName().endsWith(TypeParam::AutosaveName));
    EXPECT_TRUE(QFile::exists(files->GetAutosaveFileName()));
}

TYPED_TEST_P(LevelApplicationTest, MainStepsReportWhatFailed)
{
    // A null application object gives -2 without a child process.
    EXPECT_EQ(TypeParam::Main(nullptr), -2);
    const int code = k4test::RunInChild([this] {
        // One application object per process: the test's goes first.
        this->ResetProgramSingletons();
        delete QCoreApplication::instance();
        // Static because QCoreApplication takes argc by reference and needs argc and argv to stay
        // valid while it lives.
        static int argc = 1;
        static QByteArray name = TypeParam::ProgramName;
        static char* argv[] = { name.data(), nullptr };
        k4test::MessageLog log;
        const int result
            = TypeParam::Main(new LevelFailingApplication<typename TypeParam::Application>(argc, argv));
        // The child exits 3 only when Main returns -3 and logs the initialisation error, else 4.
        return result == -3 && log.Contains("ERROR: cannot initialize application") ? 3 : 4;
    });
    EXPECT_EQ(code, 3);
}

REGISTER_TYPED_TEST_SUITE_P(LevelApplicationTest, IdentityOfTheProgram, TheWindowManagerIsMadeOnceAndHidesTheShaftRows,
    SensorFirmwareUpdateIsOpenedOnlyOnYes, DeclinedDateQuestionChangesNothingAndSwitchingComesBack,
    AfterFlashingTheMessageStaysForGood, SavingAllFilesAutosavesAModifiedDocument, MainStepsReportWhatFailed);
