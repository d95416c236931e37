// The flatness program's application object, its start-up steps and the
// program itself.

#include "apps/flat/tests/FlatFixture.h"
#include "apps/flat/tests/FlatLevelTraits.h"

#include "apps/flat/app/CFLMain.h"
#include "apps/level/tests/LevelApplicationTests.h"
#include "apps/level/tests/LevelStartUp.h"
#include "devscreens/CMSMeasurementView.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MessageLog.h"

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSettings>

#include <unistd.h>

namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelApplicationTest, FlatLevelTraits);

class FlatApplicationTest : public FlatTest {
protected:
    // Runs the built program with "-quit" on this test's data directory;
    // its exit code, -1 when it crashed or hung.
    int RunProgram()
    {
        k4test::McuDaemonSimulator daemon;
        if (!QDir().mkpath(k4test::SysPath("/tmp")) || !daemon.Start())
            return -1;
        QProcess program;
        program.setWorkingDirectory(k4test::Sysroot());
        program.start(K4_FLAT_PROGRAM, QStringList { "-qws", "-nomouse", "-nokeyboard", "-quit" });
        const bool finished = program.waitForFinished(60000);
        daemon.Stop();
        m_programErrors = program.readAllStandardError();
        if (!finished || program.exitStatus() != QProcess::NormalExit)
            return -1;
        return program.exitCode();
    }

    QByteArray m_programErrors;
};

TEST_F(FlatApplicationTest, FirstScreenDependsOnTheSurfaceAndTheTopWindow)
{
    FlatTestWindowManager* manager = UseTestManager();
    // No grid controller, then no surface: the wizard.
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    Grid();
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    // A surface: the dimensions screen, and from there the wizard.
    MakeSurface(3, 2, 200.0, 100.0);
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_EQ(manager->openings, (QList<int> { 0, 30000 }));
}

TEST_F(FlatApplicationTest, StartUpInitialisesThenOpensTheWizardFirst)
{
    // The flatness model's defaults and the program's own file controller.
    k4leveltest::ExpectStartUpOpensTheWizard(
        [] {
            CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
            return settings->GetSettingLong(9) == 100 && settings->GetSettingLong(14) == 99
                && settings->GetSettingLong(15) == 5
                && qobject_cast<CFLFileController*>(CJXFileController::GetInstance()) != nullptr;
        },
        5339);
}

TEST_F(FlatApplicationTest, StartWithTheLastSurfaceOpensTheDimensionsAfterTheWizard)
{
    k4test::McuDaemonSimulator daemon;
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
    ASSERT_TRUE(daemon.Start());
    // The last document of the user, resumed without a question.
    CFLFileController::CreateInstance();
    MakeSurface(4, 3, 300.0, 200.0);
    ASSERT_TRUE(Files()->Save(m_dataDir + "/userfiles/datafiles/Plate.7ld"));
    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    profile->SetParam("SYS_RESUME_POLICY", 4);
    profile->StoreAllChangedParams();
    const int code = k4test::RunInChild([] {
        CJXSingleton<CWEGridController>::DestroyInstance();
        CWEViewController::DeleteInstance();
        CJXFileController::SetJustInitialised(true);
        auto* manager = new FlatTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        if (!App()->Initialize())
            return 2;
        if (Grid()->GetPointCount() != 12)
            return 3;
        manager->requested.clear();
        // The first pass of event processing sees only the wizard; the
        // dimensions come after it.
        QTimer::singleShot(0, [manager] {
            const bool wizardFirst = manager->requested == QList<int> { 0 };
            QTimer::singleShot(20, [manager, wizardFirst] {
                const bool then = manager->requested == QList<int> { 0, 30000 };
                _exit(wizardFirst && then && CJXWindowManager::GetTopWindowId() == 30000 ? 7 : 8);
            });
        });
        return App()->Run() == 0 ? 9 : 10;
    });
    daemon.Stop();
    EXPECT_EQ(code, 7);
}

TEST_F(FlatApplicationTest, TheProgramStartsAndQuits)
{
    ASSERT_EQ(RunProgram(), 0) << m_programErrors.constData();
    // The profile was set up on the way.
    EXPECT_TRUE(QFile::exists(m_dataDir + "/settings.ini"));
}

} // namespace
