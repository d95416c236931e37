// The shaft program's application object, its start-up steps and the
// program itself.

#include "apps/shaft/tests/shell/ShellNavigationSupport.h"

#include "frame/app/CJXBackgroundWidget.h"
#include "apps/shaft/shell/CSHMain.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXWindowCache.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MessageLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <unistd.h>

namespace {

// When this variable is set, the process is the edition-1 rerun started by RunOnEditionOne.
const char* const kShellEditionChild = "K4_SHELL_EDITION_ONE_CHILD";

class ShellApplicationTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        ShellNavigationTest::SetUp();
        // The generic firmware upgrade opens the older sensors' wizard when
        // no VeskGyr sensor is on the channel.
        manager->ids << 40002;
    }

    // This test again in a process of its own on an instrument of edition 1.
    static void RunOnEditionOne()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex 2");
        environment.insert(kShellEditionChild, "1");
        // The one test runs whole, whichever shard asked for it.
        environment.remove("GTEST_TOTAL_SHARDS");
        environment.remove("GTEST_SHARD_INDEX");
        child.setProcessEnvironment(environment);
        const QString filter
            = QString("--gtest_filter=%1.%2")
                  .arg(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                  .arg(testing::UnitTest::GetInstance()->current_test_info()->name());
        child.start(QCoreApplication::applicationFilePath(), { filter });
        // The child must finish within 60 s, exit with 0, and report exactly one passed test.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    }
    static bool OnEditionOne() { return qEnvironmentVariableIsSet(kShellEditionChild); }

    // The changed two-machine train (750 rpm at the second coupling) is
    // backed up, replaced by a new document, and comes back with the resume
    // policy 4.
    void ExpectTheBackupResumedAtTheNextStart()
    {
        // The caller must already have added a machine and set 750 at coupling 3. Saving writes
        // the autosave, which must exist before a new document replaces the train and the load
        // with policy 4 brings the five elements back.
        EXPECT_TRUE(App()->SaveAllFiles());
        ASSERT_TRUE(QFile::exists(Files()->GetAutosaveFileName()));
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        SetProfileInt("SYS_RESUME_POLICY", 4);
        EXPECT_TRUE(App()->LoadApplicationInitialState(true));
        ASSERT_EQ(Train()->GetNumberOfElements(), 5);
        EXPECT_DOUBLE_EQ(CouplingAt(3)->GetRPM().GetUnitValue(), 750.0);
    }
};

TEST_F(ShellApplicationTest, IdentityOfTheProgram)
{
    CSHApplication* app = App();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->GetInternalName(), "shaftalignment");
    EXPECT_EQ(app->GetDisplayName(), Text(1));
    EXPECT_STREQ(app->GetVersion(), "3.10");
    EXPECT_EQ(app->GetVersionNumber(), 6648);
    EXPECT_STREQ(app->GetBuildDate(), "Mar 13 2015 07:29:50");
    double version = 0.0;
    ASSERT_TRUE(CSAApplicationProfile::GetApplicationVersion("shaftalignment", version));
    EXPECT_DOUBLE_EQ(version, 3.10);

    // The release state reads "BETA VERSION" until the release stamp file exists; after that it is
    // empty.
    EXPECT_STREQ(app->GetReleaseState(), "BETA VERSION");
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/ReleaseStampFile.txt"), "release\n"));
    EXPECT_STREQ(app->GetReleaseState(), "");
}

TEST_F(ShellApplicationTest, SensorTypesTheProgramMeasuresWith)
{
    // The parent run checks types 0 to 20, where only 1, 2 and 14 are allowed, and then reruns the
    // test on edition 1. The return keeps the checks below to the child, where 14 is refused.
    if (!OnEditionOne()) {
        const QList<int> allowed = { 1, 2, 14 };
        for (int type = 0; type <= 20; ++type)
            EXPECT_EQ(App()->IsSensorAllowedForMeasurementMethod(type), allowed.contains(type)) << type;
        RunOnEditionOne();
        return;
    }
    ASSERT_EQ(CJXHardware::GetDeviceType(), 1);
    EXPECT_TRUE(App()->IsSensorAllowedForMeasurementMethod(1));
    EXPECT_TRUE(App()->IsSensorAllowedForMeasurementMethod(2));
    EXPECT_FALSE(App()->IsSensorAllowedForMeasurementMethod(14));
    EXPECT_FALSE(App()->IsSensorAllowedForMeasurementMethod(12));
}

TEST_F(ShellApplicationTest, DefaultSensorOfTheProfileSetsEveryCoupling)
{
    // A second machine is added so that couplings 1 and 3 both exist.
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    struct Case {
        const char* stored;
        int sensorType;
        int sensorTypeOnEditionOne;
    };
    // Sensor types 3, 1 and 6 are device types 1, 2 and 14.
    const Case cases[] = { { "2", 6, 1 }, { "1", 1, 1 }, { "-1", 6, 1 }, { "0", 3, 3 }, { "3", 3, 3 },
        { nullptr, 3, 3 }, { "x", 3, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Each case destroys the profile singleton and its file before writing the stored value,
        // so no value from an earlier case carries over.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        if (c.stored)
            SetProfileText("SYS_DETAILS_DEFAULT_SENSOR", c.stored);
        Profile();
        EXPECT_TRUE(App()->SetDefaultDeviceInDataSetAccordingToProfile());
        const int expected = OnEditionOne() ? c.sensorTypeOnEditionOne : c.sensorType;
        EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), expected);
        EXPECT_EQ(int(CouplingAt(3)->GetCouplingSensorType()), expected);
    }
    if (!OnEditionOne())
        RunOnEditionOne();
}

TEST_F(ShellApplicationTest, SensorFirmwareUpdateIsOfferedAndOpenedOnlyOnYes)
{
    StartOn(CSHWindowManager::WINDOW_DIMENSIONS);
    struct Case {
        int answer;
        bool opened;
    };
    // -1: nobody answers and the question times out.
    for (const Case& c : { Case { CJXMessageBox::BUTTON_NO, false }, Case { -1, false },
             Case { CJXMessageBox::BUTTON_YES, true } }) {
        SCOPED_TRACE(c.answer);
        manager->openings.clear();
        QStringList texts;
        // The handler records each question. It answers when the case has an answer, and otherwise
        // ends the box as timed out. Only Yes opens window 40002.
        k4test::WhenModalRuns<CJXMessageBox>(App(), [&texts, c](CJXMessageBox* box) {
            texts << box->GetText();
            if (c.answer >= 0)
                box->ModalExit(c.answer);
            else
                EXPECT_TRUE(k4test::EndAsTimedOut(box));
        });
        App()->OfferSensorFirmwareUpdate();
        EXPECT_EQ(texts, QStringList { Text(2754) });
        EXPECT_EQ(manager->OpenedIds(), c.opened ? QList<int> { 40002 } : QList<int>());
    }
}

TEST_F(ShellApplicationTest, TheFirstScreenIsTheDimensionsScreen)
{
    // The first call opens window 30000. A second call opens nothing, because that screen is
    // already shown.
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30000 });
    manager->openings.clear();
    App()->SwitchToTheFirstScreen();
    EXPECT_TRUE(manager->openings.isEmpty());
    EXPECT_EQ(App()->GetWindowManager(), manager);
}

TEST_F(ShellApplicationTest, TheWindowManagerIsMadeOnce)
{
    ResetProgramSingletons();
    // After the reset, the first call makes a CSHWindowManager and registers it as the static
    // instance. Later calls return that same object.
    CJXWindowManager* made = App()->GetWindowManager();
    EXPECT_NE(dynamic_cast<CSHWindowManager*>(made), nullptr);
    EXPECT_EQ(CJXWindowManager::s_pWindowManagerInstance, made);
    EXPECT_EQ(App()->GetWindowManager(), made);
    manager = nullptr;
}

TEST_F(ShellApplicationTest, InitialStateResumesTheAutosaveOrStartsANewDocument)
{
    // Without an autosave: the new document.
    Train()->RemoveAllTrainElements();
    EXPECT_TRUE(App()->LoadApplicationInitialState(true));
    EXPECT_EQ(Train()->GetNumberOfElements(), 3);

    // With one and the resume policy 4: it comes back.
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    CouplingAt(3)->SetRPM(750, QString());
    ASSERT_TRUE(Files()->IsModified());
    ASSERT_NO_FATAL_FAILURE(ExpectTheBackupResumedAtTheNextStart());
}

TEST_F(ShellApplicationTest, AFreshDataDirectoryGetsItsUserFoldersAndKeepsTheWork)
{
    // Removing userfiles lets the test show that MakeUserDirectories creates all three folders.
    ASSERT_TRUE(QDir(m_dataDir + "/userfiles").removeRecursively());
    // The program's start makes them.
    ASSERT_TRUE(CSAApplicationProfile::MakeUserDirectories());
    for (const char* folder : { "datafiles", "autosave", "tolerances" })
        EXPECT_TRUE(QFileInfo(m_dataDir + "/userfiles/" + folder).isDir()) << folder;

    ASSERT_TRUE(Files()->SetNewFileDefaults());
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    const QString path = CSAApplicationProfile::GetUserDirectory() + "Pump.7sd";
    ASSERT_TRUE(Files()->Save(path));
    ASSERT_EQ(Files()->GetFiles().size(), 1);
    EXPECT_EQ(Files()->GetFiles().first().fileName(), QString("Pump.7sd"));

    // The backup of unsaved work, resumed at the next start.
    CouplingAt(3)->SetRPM(750, QString());
    ASSERT_NO_FATAL_FAILURE(ExpectTheBackupResumedAtTheNextStart());

    // A folder that cannot be made is a failure, not a silent success.
    ASSERT_TRUE(QDir(m_dataDir + "/userfiles").removeRecursively());
    // A plain file named userfiles blocks the folders, so both making them and saving fail.
    ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/userfiles", "a file in the way"));
    EXPECT_FALSE(CSAApplicationProfile::MakeUserDirectories());
    EXPECT_FALSE(Files()->Save(path));
}

TEST_F(ShellApplicationTest, ChangedSettingsReachTheAngleFlag)
{
    // An angle unit of 1 turns degrees on, and 2 turns them off again.
    SetProfileInt("SYS_CARDAN_ANGLE_UNIT", 1);
    App()->ChangeBusinessSettings();
    EXPECT_TRUE(CSHBusinessSettingsModel::IsDegreesUnitsForAngleFormatInUse());
    SetProfileInt("SYS_CARDAN_ANGLE_UNIT", 2);
    App()->ChangeBusinessSettings();
    EXPECT_FALSE(CSHBusinessSettingsModel::IsDegreesUnitsForAngleFormatInUse());
}

TEST_F(ShellApplicationTest, DateWarningEnablesSwitchingAgain)
{
    QStringList texts;
    bool switchingDuringQuestion = true;
    k4test::WhenModalRuns<CJXMessageBox>(App(), [&](CJXMessageBox* box) {
        texts << box->GetText();
        // Window switching is read while the question is open. It must be off then and on again
        // after the No.
        switchingDuringQuestion = CJXWindowManager::IsWindowSwitchingEnabled();
        box->ModalExit(CJXMessageBox::BUTTON_NO);
    });
    App()->DisplayDateTimeWarning();
    EXPECT_EQ(texts, QStringList { Text(2441) });
    EXPECT_FALSE(switchingDuringQuestion);
    EXPECT_TRUE(CJXWindowManager::IsWindowSwitchingEnabled());
}

// A clock that only records, so that no editor can set this machine's.
class ShellRecordingClock : public CJXSystemClock {
public:
    // The time returned is fixed. SetTime reports success but changes nothing.
    qint64 NowMs() override { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)).toMSecsSinceEpoch(); }
    bool SetTime(qint64, qint64) override { return true; }
};

TEST_F(ShellApplicationTest, DateWarningAnsweredYesOpensTheDateThenTheTimeEditor)
{
    ShellRecordingClock clock;
    CJXSystemClock::SetInstance(&clock);
    QStringList opened;
    QPoint datePosition;
    k4test::WhenModalRuns<CJXMessageBox>(
        App(), [&](CJXMessageBox* box) { box->ModalExit(CJXMessageBox::BUTTON_YES); });
    k4test::WhenModalRuns<CJXEditDate>(App(), [&](CJXEditDate* editor) {
        opened << "date";
        datePosition = editor->pos();
        // Key 0x300E closes each editor. The date editor must open at (70, 25) and be followed by
        // the time editor.
        k4test::PostKeys(editor, { 0x300E });
    });
    k4test::WhenModalRuns<CJXEditTime>(App(), [&](CJXEditTime* editor) {
        opened << "time";
        k4test::PostKeys(editor, { 0x300E });
    });
    App()->DisplayDateTimeWarning();
    // The global clock is reset so that no later test uses this stack object.
    CJXSystemClock::SetInstance(nullptr);
    EXPECT_EQ(opened, QStringList({ "date", "time" }));
    EXPECT_EQ(datePosition, QPoint(70, 25));
    EXPECT_TRUE(CJXWindowManager::IsWindowSwitchingEnabled());
}

TEST_F(ShellApplicationTest, AfterFlashingThePanelStaysForGood)
{
    StartOn(CSHWindowManager::WINDOW_DIMENSIONS);
    // The child ends through _exit after 200 ms: 7 if the message box is shown, switching and
    // sleep are off and the exit question flag is set, 8 otherwise. The code 9 comes back only if
    // RestartAfterFlashing returns before the timer fires.
    const int code = k4test::RunInChild([] {
        QTimer::singleShot(200, [] {
            const bool held = CJXMessageBox::IsVisible() && !CJXWindowManager::IsWindowSwitchingEnabled()
                && !CJXApplication::s_bAllowSleepMode && CJXApplication::GetExitApplicationQuestionFlag();
            _exit(held ? 7 : 8);
        });
        App()->RestartAfterFlashing();
        return 9;
    });
    EXPECT_EQ(code, 7);
}

TEST_F(ShellApplicationTest, StartUpFlagsFollowTheProfile)
{
    struct Case {
        const char* table;
        const char* angle;
        bool sixtyHz;
        bool degrees;
    };
    // A table value of "60" or "55" turns on the 60 Hz table; "50" or an absent value does not.
    // Only angle "1" gives degrees.
    const Case cases[] = { { nullptr, nullptr, false, false }, { "60", "1", true, true },
        { "50", "0", false, false }, { "55", "2", true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table ? c.table : "absent");
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        if (c.table)
            SetProfileText("SH_DEFAULT_TOLERANCE_TABLE", c.table);
        if (c.angle)
            SetProfileText("SYS_CARDAN_ANGLE_UNIT", c.angle);
        Profile();
        // In a child: the framework's start-up changes the whole process.
        const int flags = k4test::RunInChild([] {
            CBBusinessSettings::GetInstance()->DeleteModel();
            App()->Initialize();
            const bool model = CBBusinessSettings::GetInstance()->GetUserName() == "LUMOVEX"
                && CBBusinessSettings::GetInstance()->GetSettingLong(6) == 11;
            const bool averaging = CMSMeasurementView::s_dMinimumAveragingLevel == 0.39
                && CMSMeasurementView::s_dMaximumAveragingLevel == 13.0;
            // The bits are 1 for the 60 Hz table, 2 for degrees, 4 for the model and 8 for the
            // averaging levels. Bits 4 and 8 must be set in every case.
            return (model ? 4 : 0) | (averaging ? 8 : 0)
                | (CSHBusinessSettingsModel::Is60HzToleranceTableInUse() ? 1 : 0)
                | (CSHBusinessSettingsModel::IsDegreesUnitsForAngleFormatInUse() ? 2 : 0);
        });
        EXPECT_EQ(flags, 8 | 4 | (c.sixtyHz ? 1 : 0) | (c.degrees ? 2 : 0));
    }
}

class ShellFailingApplication : public CSHApplication {
public:
    using CSHApplication::CSHApplication;
    bool Initialize() override { return false; }
};

TEST_F(ShellApplicationTest, MainStepsReportWhatFailed)
{
    // A null application makes CSHMain return -2.
    EXPECT_EQ(CSHMain(nullptr), -2);
    const int code = k4test::RunInChild([] {
        // One application object per process: the test's goes first.
        ResetProgramSingletons();
        delete QCoreApplication::instance();
        static int argc = 1;
        static char name[] = "k4shaftalignment";
        static char* argv[] = { name, nullptr };
        k4test::MessageLog log;
        const int result = CSHMain(new ShellFailingApplication(argc, argv));
        // The child exits with 3 only if CSHMain returns -3 and logs the initialization error;
        // anything else gives 4.
        return result == -3 && log.Contains("ERROR: cannot initialize application") ? 3 : 4;
    });
    EXPECT_EQ(code, 3);
}

TEST_F(ShellApplicationTest, BackgroundShowsTheSplashPictureOrGrey)
{
    const QString saved = QDir::currentPath();
    // The current directory is moved to the sysroot, where the splash picture is written below. It
    // is restored at the end of the test.
    ASSERT_TRUE(QDir::setCurrent(k4test::Sysroot()));
    {
        CJXBackgroundWidget grey;
        grey.resize(40, 30);
        // With no picture, the background is grey (128, 128, 128).
        EXPECT_EQ(grey.grab().toImage().pixelColor(20, 15), QColor(128, 128, 128));
    }
    ASSERT_TRUE(
        k4test::WriteImage(k4test::Sysroot() + "/data/splash.png", QSize(16, 16), QColor(20, 160, 90)));
    {
        CJXBackgroundWidget splash;
        splash.resize(40, 30);
        const QImage shown = splash.grab().toImage();
        // The 16 by 16 picture's colour shows at (3, 3) and at (35, 25), so it covers the 40 by 30
        // widget.
        EXPECT_EQ(shown.pixelColor(3, 3), QColor(20, 160, 90));
        EXPECT_EQ(shown.pixelColor(35, 25), QColor(20, 160, 90));
    }
    QDir::setCurrent(saved);
}

TEST_F(ShellApplicationTest, TheProgramStartsAndQuits)
{
    // A fresh data directory: the program makes the folders it writes into.
    ASSERT_TRUE(QDir(m_dataDir + "/userfiles").removeRecursively());
    k4test::McuDaemonSimulator daemon;
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
    // The simulator runs before the program starts and is stopped once the program has finished.
    ASSERT_TRUE(daemon.Start());
    QProcess program;
    program.setWorkingDirectory(k4test::Sysroot());
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // With "-quit" the program starts and ends by itself. It must exit normally with code 0, leave
    // these two settings in settings.ini, and create the three user folders.
    program.start(K4_SHAFT_PROGRAM, { "-qws", "-nomouse", "-nokeyboard", "-quit" });
    ASSERT_TRUE(program.waitForFinished(60000));
    daemon.Stop();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    QSettings settings(m_dataDir + "/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(settings.value("SH_DETAILS_TARGETS_SIDE"), QVariant("0"));
    EXPECT_EQ(settings.value("LAST_APP"), QVariant("shaftalignment"));
    for (const char* folder : { "datafiles", "autosave", "tolerances" })
        EXPECT_TRUE(QFileInfo(m_dataDir + "/userfiles/" + folder).isDir()) << folder;
}

} // namespace
