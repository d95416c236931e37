// The straightness program's application object, its start-up steps and the
// program itself.

#include "apps/straight/tests/StraightFixture.h"
#include "apps/straight/tests/StraightLevelTraits.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include "apps/level/tests/LevelApplicationTests.h"
#include "apps/level/tests/LevelStartUp.h"
#include "apps/straight/app/CSTMain.h"
#include "apps/straight/setup/CSTButtonBar.h"
#include "apps/straight/setup/CSTNewLineWizard.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXBackgroundWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MessageLog.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTimer>

#include <atomic>

#include <unistd.h>

namespace {

// Runs the shared level-application typed tests with the straightness traits.
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelApplicationTest, StraightLevelTraits);

// Set only in the rerun's environment, so the rerun knows it is the child and does not start
// another one.
const char* const kStraightEditionChild = "K4_STRAIGHT_EDITION_ONE_CHILD";
// Put into the child's environment as the device type; SensorTypesTheProgramMeasuresWith asserts
// that the hardware then reports type 1.
const char* const kStraightEditionOne = "LUMOVEX Dezed Ex 2";

class StraightApplicationTest : public StraightTest {
protected:
    // This test again in a process of its own on an instrument of edition 1.
    static void RunOnEditionOne()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DodEziraz_TypeOfDevice", kStraightEditionOne);
        environment.insert(kStraightEditionChild, "1");
        // The sharding variables are removed so the child runs this one filtered test instead of a
        // shard, which could leave nothing to run.
        environment.remove("GTEST_TOTAL_SHARDS");
        environment.remove("GTEST_SHARD_INDEX");
        child.setProcessEnvironment(environment);
        // Builds "--gtest_filter=Suite.Name" from the test that is running now.
        const QString filter
            = QString("--gtest_filter=%1.%2")
                  .arg(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                  .arg(testing::UnitTest::GetInstance()->current_test_info()->name());
        child.start(QCoreApplication::applicationFilePath(), { filter });
        // A child that takes longer than 60 s fails the test here.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        // Exit code 0 also results when no test ran, so the output must also report exactly one
        // passed test.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    }
    static bool OnEditionOne() { return qEnvironmentVariableIsSet(kStraightEditionChild); }

    // Runs the built program with "-quit" on this test's data directory;
    // its exit code, -1 when it crashed or hung.
    int RunProgram(const QStringList& extra = QStringList(), const QByteArray& edition = QByteArray())
    {
        // The program needs the daemon simulator and the /tmp folder under the sysroot; if either
        // fails, the result is -1, the same as a crash.
        k4test::McuDaemonSimulator daemon;
        if (!QDir().mkpath(k4test::SysPath("/tmp")) || !daemon.Start())
            return -1;
        QProcess program;
        program.setWorkingDirectory(k4test::Sysroot());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!edition.isEmpty())
            environment.insert("DodEziraz_TypeOfDevice", edition);
        program.setProcessEnvironment(environment);
        program.start(K4_STRAIGHT_PROGRAM, QStringList { "-qws", "-nomouse", "-nokeyboard", "-quit" } + extra);
        const bool finished = program.waitForFinished(60000);
        // The daemon is stopped whether or not the program finished.
        daemon.Stop();
        // Standard error is kept so the caller can show it when its assertion fails.
        m_programErrors = program.readAllStandardError();
        if (!finished || program.exitStatus() != QProcess::NormalExit)
            return -1;
        return program.exitCode();
    }

    QByteArray m_programErrors;
};

TEST_F(StraightApplicationTest, SensorTypesTheProgramMeasuresWith)
{
    const bool editionOne = OnEditionOne();
    // Checks that the environment produced device type 1 in the child and a different type in the
    // parent.
    ASSERT_EQ(CJXHardware::GetDeviceType() == 1, editionOne);
    for (int type = 0; type <= 20; ++type) {
        // Of types 0 to 20, only type 1 is allowed everywhere; type 14 is allowed only when not on
        // edition 1.
        const bool allowed = type == 1 || (type == 14 && !editionOne);
        EXPECT_EQ(App()->IsSensorAllowedForMeasurementMethod(type), allowed) << type;
    }
    // Only the parent reruns the test on edition 1, so the child does not recurse.
    if (!editionOne)
        RunOnEditionOne();
}

TEST_F(StraightApplicationTest, DefaultSensorOfTheProfileIsPutOnTheChannel)
{
    struct Case {
        const char* stored;
        int type;
        int typeOnEditionOne;
    };
    // Each case gives the stored profile value (nullptr means the key is absent), the type
    // expected off edition 1, and the type expected on it. Off edition 1, "0" and "7" select type
    // 1 and every other value selects 14; on edition 1 every case selects 1.
    const Case cases[] = { { nullptr, 14, 1 }, { "-1", 14, 1 }, { "1", 14, 1 }, { "2", 14, 1 }, { "0", 1, 1 },
        { "7", 1, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        devtest::DeleteDeviceLayer();
        // A sensor of the other kind waits on the channel.
        const int expected = OnEditionOne() ? c.typeOnEditionOne : c.type;
        // The sensor of the opposite type starts on the channel, so a pass shows that the call
        // replaced it.
        PutSensorOnChannel(expected == 1 ? 14 : 1);
        InstallFamily(expected);
        QMap<QString, QString> keys;
        if (c.stored)
            keys.insert(CSTApplication::DEFAULT_SENSOR_KEY, c.stored);
        UseSettings(keys);
        EXPECT_TRUE(App()->SetDefaultDeviceInDataSetAccordingToProfile());
        EXPECT_EQ(ChannelDeviceType(), expected);
        // Afterwards the channel's interface must be on the first RS-232 port.
        EXPECT_EQ(CMDSensorModel::GetInstance()->GetInterfaceFromChannel(0)->GetCommunicationPort(), CJXPort::PORT_RS232_1);
    }
    // Without a profile the default sensor.
    devtest::DeleteDeviceLayer();
    PutSensorOnChannel(OnEditionOne() ? 14 : 1);
    InstallFamily(OnEditionOne() ? 1 : 14);
    // The fallback is again the opposite of the waiting sensor: type 14 off edition 1 and type 1
    // on it.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    EXPECT_TRUE(App()->SetDefaultDeviceInDataSetAccordingToProfile());
    EXPECT_EQ(ChannelDeviceType(), OnEditionOne() ? 1 : 14);
    if (!OnEditionOne())
        RunOnEditionOne();
}

TEST_F(StraightApplicationTest, SelectingTheSensorAlreadyThereWritesOnlyTheProfile)
{
    PutSensorOnChannel(1);
    UseSettings({ { CSTApplication::DEFAULT_SENSOR_KEY, "0" } });
    // Returns false because the profile's sensor is already on the channel; the profile value 0 is
    // written anyway.
    EXPECT_FALSE(CSTApplication::SelectBrixelSensor());
    EXPECT_EQ(ChannelDeviceType(), 1);
    QSettings settings(m_dataDir + "/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(settings.value(CSTApplication::DEFAULT_SENSOR_KEY).toInt(), 0);
    EXPECT_FALSE(CSTApplication::IsVeskGyrSensor());

    // The other sensor comes, and is reported.
    InstallFamily(14);
    // Switching to the type-14 sensor returns true and stores 2 in the profile.
    EXPECT_TRUE(CSTApplication::SelectVeskGyrSensor());
    EXPECT_TRUE(CSTApplication::IsVeskGyrSensor());
    EXPECT_EQ(QSettings(m_dataDir + "/settings.ini", QSettings::IniFormat)
                  .value(CSTApplication::DEFAULT_SENSOR_KEY)
                  .toInt(),
        2);
}

TEST_F(StraightApplicationTest, SelectionWithoutASensorOnTheChannelChangesNothing)
{
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    // With no profile, no sensor is on the channel, which reads as type -1.
    ASSERT_EQ(ChannelDeviceType(), -1);
    EXPECT_FALSE(CSTApplication::SelectVeskGyrSensor());
    EXPECT_FALSE(CSTApplication::IsVeskGyrSensor());
    EXPECT_EQ(ChannelDeviceType(), -1);
}

TEST_F(StraightApplicationTest, FirstScreenDependsOnTheLineAndTheTopWindow)
{
    // The test manager records every window it opens in openings.
    StraightTestWindowManager* manager = UseTestManager();
    // No line: the wizard.
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    // A line: the dimensions screen, and from there the wizard.
    MakeLine(3, 1000.0);
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    // A second call with window 30000 already on top opens the wizard, and 30000 appears only once
    // in the openings.
    App()->SwitchToTheFirstScreen();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_EQ(manager->openings, QList<int> { 30000 });
}

TEST_F(StraightApplicationTest, InitialStateWithoutAutosaveRemovesTheLine)
{
    CWEFileController::CreateInstance();
    MakeLine(4, 900.0);
    // The four-point line created above is gone after loading the initial state.
    EXPECT_TRUE(App()->LoadApplicationInitialState(true));
    EXPECT_EQ(Grid()->GetGridCount(), 0);
}

TEST_F(StraightApplicationTest, BackgroundShowsTheSplashPictureOrGrey)
{
    const QString saved = QDir::currentPath();
    // The splash picture is looked up relative to the current directory, so the sysroot is made
    // current and the old directory is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(k4test::Sysroot()));
    {
        CJXBackgroundWidget grey;
        grey.resize(40, 30);
        // Without a picture, the centre pixel is mid grey (128, 128, 128).
        EXPECT_EQ(grey.grab().toImage().pixelColor(20, 15), QColor(128, 128, 128));
    }
    ASSERT_TRUE(k4test::WriteImage(k4test::Sysroot() + "/data/splash.png", QSize(16, 16), QColor(20, 160, 90)));
    {
        CJXBackgroundWidget splash;
        splash.resize(40, 30);
        const QImage shown = splash.grab().toImage();
        // A 16x16 picture shows at both opposite corners of a 40x30 widget, so it covers the whole
        // widget.
        EXPECT_EQ(shown.pixelColor(3, 3), QColor(20, 160, 90));
        EXPECT_EQ(shown.pixelColor(35, 25), QColor(20, 160, 90));
    }
    QDir::setCurrent(saved);
}

TEST_F(StraightApplicationTest, StartUpInitialisesThenOpensTheWizardFirst)
{
    // The straightness model's defaults and the line file controller.
    k4leveltest::ExpectStartUpOpensTheWizard(
        [] {
            return CBBusinessSettings::GetInstance()->GetUserName() == "LUMOVEX"
                && CBBusinessSettings::GetInstance()->GetSettingLong(10) == 2
                && CWEFileController::GetInstance() != nullptr;
        },
        5209);
}

// Monotonic time that moves only when the test moves it.
class StraightStartClock : public CJXSystemClock {
public:
    // Returns only the stored value, so the default-device wait ends only when the test adds to
    // now.
    qint64 MonotonicMs() override { return now.load(); }
    // The fake clock starts at 1000 ms.
    std::atomic<qint64> now { 1000 };
};

TEST_F(StraightApplicationTest, TheFirstStartDrawsAndTakesKeysWhileTheDefaultSensorsWait)
{
    k4test::McuDaemonSimulator daemon;
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
    ASSERT_TRUE(daemon.Start());
    // A fresh data folder without a device list; the profile names the Brixel sensor,
    // where the first start alone would put the VeskGyr one.
    const QString list = m_dataDir + "/devicelist.ini";
    QFile::remove(list);
    UseSettings({ { CSTApplication::DEFAULT_SENSOR_KEY, "0" } });
    InstallFamily(1);
    InstallFamily(14);
    // The body's return value or _exit code becomes the test's result; only 7 means success.
    const int code = k4test::RunInChild([list] {
        static StraightStartClock clock;
        CJXSystemClock::SetInstance(&clock);
        // The default devices wait 4000 ms on the fake clock, exactly the amount step 1 adds
        // later.
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
        // The settings model, window manager and grid controller are cleared so Initialize builds
        // them as on a first start.
        CBBusinessSettings::GetInstance()->DeleteModel();
        CJXWindowManager::s_pWindowManagerInstance = nullptr;
        CJXSingleton<CWEGridController>::DestroyInstance();
        if (!App()->Initialize())
            return 2;
        // Right after Initialize the devices must still be pending with no device list written;
        // otherwise the result is 3.
        if (!CJXSensorApplication::DevicesPending() || QFile::exists(list))
            return 3;
        // In the event loop: the wizard is up and a key moves it while the
        // sensors wait; the clock then ends their wait.
        static int step = 0;
        static bool onBar = false;
        // The timer's parent is the application so it lives through Run.
        auto* check = new QTimer(App());
        // Runs every 10 ms. Step 0 checks that nothing is settled yet and posts a key. Step 1
        // waits for the focus to move, then advances the clock. Later ticks wait until the devices
        // are no longer pending.
        QObject::connect(check, &QTimer::timeout, [list] {
            auto* wizard = qobject_cast<CSTNewLineWizard*>(QApplication::activeWindow());
            if (!wizard || !wizard->isVisible())
                _exit(4);
            const bool pending = CJXSensorApplication::DevicesPending();
            if (step == 0) {
                if (!pending || QFile::exists(list) || CJXSensorApplication::GetCurrentDescription())
                    _exit(5);
                // Down moves between the cards and the button bar.
                onBar = wizard->m_pButtonBar->hasFocus();
                k4test::PostKeys(wizard, { CJXWidgetInterface::WIDGET_KEY_DOWN });
                step = 1;
            } else if (step == 1) {
                // Returns and tries again on the next tick until the key has moved the focus.
                if (wizard->m_pButtonBar->hasFocus() == onBar)
                    return;
                if (!pending || CJXSensorApplication::GetCurrentDescription())
                    _exit(6);
                // Adding the full wait length ends the pending state on a later tick.
                clock.now += 4000;
                step = 2;
            } else if (!pending) {
                // The profile's sensor on the channel, and the list written.
                const CMDDeviceDescription* channel = CJXSensorApplication::GetCurrentDescription();
                // Success requires the profile's type-1 sensor, not the type-14 one, on the
                // channel and the list on disk; otherwise the timer keeps checking.
                if (channel && int(channel->m_eDeviceType) == 1 && QFile::exists(list))
                    _exit(7);
            }
        });
        check->start(10);
        // If Run returns at all, no check succeeded, so the result is 9 or 10.
        return App()->Run() == 0 ? 9 : 10;
    });
    daemon.Stop();
    EXPECT_EQ(code, 7);
}

TEST_F(StraightApplicationTest, TheProgramStartsAndWritesTheDefaultSensor)
{
    // A settings file of the user's without the default sensor.
    const QByteArray settingsWithoutSensor = "[General]\nJX_CURRENT_LENGTH_UNIT=1\n";
    ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini", settingsWithoutSensor));
    ASSERT_EQ(RunProgram(), 0) << m_programErrors.constData();
    QSettings settings(m_dataDir + "/settings.ini", QSettings::IniFormat);
    // Off edition 1 the program writes 2 and records itself as LAST_APP.
    EXPECT_EQ(settings.value(CSTApplication::DEFAULT_SENSOR_KEY).toInt(), 2);
    EXPECT_EQ(settings.value("LAST_APP"), QVariant("straightness"));

    // The file is written again so the second run also starts without the key.
    ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini", settingsWithoutSensor));
    // The same start on edition 1 writes 0.
    ASSERT_EQ(RunProgram(QStringList(), kStraightEditionOne), 0) << m_programErrors.constData();
    QSettings editionOne(m_dataDir + "/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(editionOne.value(CSTApplication::DEFAULT_SENSOR_KEY).toInt(), 0);
}

} // namespace
