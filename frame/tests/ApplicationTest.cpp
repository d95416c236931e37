/*
 * Tests the application object on top of AppFixture, whose app, receiver, clock, frame-buffer and
 * stub-command fakes each test uses. A test drives the code by calling methods, emitting receiver
 * signals or sending events, then checks recorded calls, hardware state and files under the
 * sysroot. Tests that inspect the hardware singleton, sensor model or display scheme call
 * Initialize first. Fatal signals, program switching and exit need a process of their own: those
 * tests start K4_FRAME_APP_HELPER through RunHelper. They judge the helper by its exit code and by
 * the lines the stub commands log.
 */
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/AppSignalRecorder.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPalette>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextCodec>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Emits every signal of the mask table once.
void AppTestEmitAll(CJXApplication* app, CJXHardwareEventsReceiver* receiver)
{
    // The widget lives only for this call, so a slot that kept the pointer from the focus signal
    // would hold a dangling one after return.
    QWidget widget;
    // This emission order fixes the order of names in ConnectFollowsTheMaskTable's expected lists:
    // focus, units, language, sensor, battery, pendrive, keyboard, quit, sleep, hardkey.
    emit app->signalFocusChanged(&widget);
    emit app->signalUnitsChanged();
    emit app->signalLanguageChanged();
    emit receiver->signalSensorChanged(1, 2, CJXValueSet(), true);
    emit receiver->signalBatteryChanged(1);
    emit receiver->signalPendriveChanged(1);
    emit receiver->signalUSBKeyboardChanged(1);
    emit receiver->signalQuitApplication(false);
    emit receiver->signalChangeSleepMode();
    emit receiver->signalHardKeyPressed(0x3008, 1);
}

// Counts the application events delivered to it.
class AppTestEventCounter : public QObject {
public:
    // Only events of CJXEvent's type raise the count, and every event is still passed to
    // QObject::event.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Type(CJXEvent::EVENT_TYPE))
            ++count;
        return QObject::event(e);
    }
    // The filter test reads this as one per CJXEvent that reached the object, whatever its message
    // id.
    int count = 0;
};

} // namespace

class ApplicationTest : public AppFixture {
protected:
    // The helper program with these arguments; its exit code, or -1 when it
    // did not end by itself (crash or time-out).
    int RunHelper(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& workingDirectory = QString())
    {
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.setWorkingDirectory(workingDirectory);
        helper.setProgram(program);
        helper.setArguments(arguments);
        // The helper's output goes straight to the test's own stdout and stderr, so its messages
        // show in the test log.
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start();
        // The helper gets 30 seconds. Past that it is killed and reaped and -2 is returned, so a
        // hang never blocks the test run.
        if (!helper.waitForFinished(30000)) {
            helper.kill();
            helper.waitForFinished();
            return -2;
        }
        // Death by signal or a crash gives -1 whatever exit code Qt reports;
        // BreakLeavesTheDefaultAction relies on this.
        return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    }
};

TEST_F(ApplicationTest, StartUpBringsUpTheServicesInOrder)
{
    // The checks below expect the suspend mode 4 and the dim period 77 from this ini to come back
    // from the hardware.
    WriteIni("settings", "[General]\nSYS_SUSPEND_MODE=4\nSYS_DEFAULTSCREENDIMPERIOD=77\n");
    // The scheme is removed first, so IsSchemeInitialized below shows that Initialize itself set
    // it up.
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(app->Initialize());

    EXPECT_EQ(CSAApplicationProfile::GetApplicationName(), QString("frametest"));
    EXPECT_TRUE(CDSDisplayScheme::IsSchemeInitialized());

    // Initialize creates the hardware singleton but leaves its thread stopped and not allowed to
    // work.
    ASSERT_TRUE(CJXHardware::CheckInstance());
    CJXHardware* hardware = CJXHardware::GetInstance();
    EXPECT_NE(CJXHardware::GetHardwareUnit(), nullptr);
    EXPECT_NE(CJXHardware::GetHardwareIO(), nullptr);
    EXPECT_FALSE(hardware->isRunning());
    EXPECT_FALSE(hardware->GetThreadCanWork());
    EXPECT_EQ(hardware->GetJXEventTarget(), receiver);

    // The power settings: the user's profile with its dim time.
    EXPECT_EQ(hardware->GetCurrentPMProfile(), 4);
    // The dim period from the ini is written into entry 0 of profile 4 itself, not only into the
    // current time-out.
    EXPECT_EQ(CJXHardware::s_aPMProfiles[4][0], 77u);
    EXPECT_EQ(hardware->GetSleepModeTime(0), 77u);
    EXPECT_EQ(hardware->GetCurrentTimeOut(), 77);
    // Only the dim time came from the ini; the second sleep time of profile 4 is expected at 300.
    EXPECT_EQ(hardware->GetSleepModeTime(1), 300u);

    EXPECT_EQ(CITranslator::GetRootDataDirectory(), CSAApplicationProfile::GetCommonDataDirectory());
    // The data directory was fresh: the folders documents go into are made.
    for (const char* folder : { "datafiles", "autosave", "tolerances" })
        EXPECT_TRUE(QFileInfo(m_dataDir + "/userfiles/" + folder).isDir()) << folder;
    // Initialize also sets the application palette and font.
    EXPECT_EQ(app->palette().color(QPalette::Active, QPalette::Highlight), QColor("#ffa506"));
    EXPECT_EQ(app->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));
    EXPECT_EQ(app->font().family(), QString("unicode"));
    EXPECT_EQ(app->font().pointSize(), 9);
    ASSERT_TRUE(CPCCommunicationManager::CheckInstance());
    // The file server keeps the directory resolved.
    const QString userDirectory = CSAApplicationProfile::GetUserDirectory();
    // canonicalFilePath is empty when the path does not exist, so the expected value then falls
    // back to the cleaned path.
    const QString canonical = QFileInfo(userDirectory).canonicalFilePath();
    EXPECT_EQ(CPCCommunicationManager::GetInstance()->GetWorkingDirectory(),
        canonical.isEmpty() ? QDir::cleanPath(userDirectory) : canonical);

    // The three connections of the receiver to the application.
    emit receiver->signalPendriveUpgrade(3, 4);
    // The pendrive-upgrade signal reaches FirmwareUpgradeHandler with both of its arguments.
    EXPECT_TRUE(app->calls.contains("FirmwareUpgradeHandler 3 4"));
    emit receiver->signalQuitApplication(false);
    // Quitting with false writes the date-and-time stamp. 31 bytes is the length whose layout
    // ExitRefusedByPowerDownKeepsTheProgramWithoutHardware checks.
    EXPECT_EQ(k4test::ReadFile(k4test::SysPath("/data/lastDateAndTimeStamp.bin")).size(), 31);
    emit receiver->signalChangeSleepMode();
    // The sleep-mode signal moves the hardware to sleep mode 1.
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 1);
}

TEST_F(ApplicationTest, FileNamesAreUtf8OnDisk)
{
    ASSERT_TRUE(app->Initialize());
    // After Initialize the locale codec is UTF-8.
    EXPECT_EQ(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    const QString name = k4test::Sysroot() + QString::fromUtf8("/Größe.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray utf8 = (k4test::Sysroot() + QString::fromUtf8("/Größe.txt")).toUtf8();
    // access() gets the UTF-8 bytes of the name, so success shows that QFile wrote the name
    // encoded as UTF-8.
    EXPECT_EQ(access(utf8.constData(), F_OK), 0);
}

TEST_F(ApplicationTest, ConnectFollowsTheMaskTable)
{
    // Each case names the AppSignalRecorder slots one Connect mask should run, listed in emission
    // order.
    struct Case {
        int mask;
        QStringList expected;
    } cases[] = {
        { 1, { "focus" } },
        { 2, { "units", "language" } },
        { 4, { "quit", "sleep" } },
        { 8, { "battery" } },
        { 16, { "sensor" } },
        { 32, { "pendrive" } },
        { 64, { "keyboard" } },
        { 128, { "hardkey" } },
        { 31, { "focus", "units", "language", "sensor", "battery", "quit", "sleep" } },
    };
    // The receiver's own connection to the application would run the sleep slot.
    receiver->disconnect();
    // A new recorder per case keeps one case's connections from leaking into the next.
    for (const Case& c : cases) {
        AppSignalRecorder recorder;
        app->Connect(&recorder, c.mask);
        AppTestEmitAll(app, receiver);
        // Mask 31 is 1+2+4+8+16, so it runs the slots of the first five rows in the order
        // AppTestEmitAll emits them. Pendrive, keyboard and hardkey (32, 64, 128) stay out.
        EXPECT_EQ(recorder.slotsRun, c.expected) << c.mask;
        // The list is cleared before Disconnect, so the next check sees only what runs after it.
        recorder.slotsRun.clear();
        app->Disconnect(&recorder, c.mask);
        AppTestEmitAll(app, receiver);
        // Disconnect with the same mask must remove every connection that Connect made.
        EXPECT_TRUE(recorder.slotsRun.isEmpty()) << c.mask;
    }
    // A null object with all eight mask bits is passed last; the test requires only that the call
    // returns.
    app->Connect(nullptr, 255);
}

TEST_F(ApplicationTest, TheFilterSetsTheClockFromThePcAndReportsFocus)
{
    ASSERT_TRUE(app->Initialize());
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    ASSERT_NE(unit, nullptr);
    // The zone starts at 0 so that any zone change made by the filter is visible.
    unit->SetTimeZone(0);
    const QDateTime when(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    // The date-time server holds the value the filter will apply; clock is the fixture's fake that
    // records each setting.
    CPCDateTimeServer::SetDateTimeToBeSet(when);

    // No time zone to set: only the date.
    CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
    AppTestEventCounter target;
    // DATE_TIME_EVENT as message id makes the filter apply the pending date and time.
    CJXEvent request(CJXApplication::DATE_TIME_EVENT, 0, 0, 0.0);
    QCoreApplication::sendEvent(&target, &request);
    EXPECT_EQ(unit->GetTimeZone(), 0);
    ASSERT_EQ(clock.settings.size(), 1);
    // The first element of a recorded setting is compared to seconds since the epoch.
    EXPECT_EQ(clock.settings[0].first, when.toSecsSinceEpoch());
    // Delivered all the same.
    EXPECT_EQ(target.count, 1);

    // With a real zone pending, the same event also sets the unit's zone and records a second
    // clock setting.
    CPCDateTimeServer::SetTimeZoneToBeSet(7);
    QCoreApplication::sendEvent(&target, &request);
    EXPECT_EQ(unit->GetTimeZone(), 7);
    EXPECT_EQ(clock.settings.size(), 2);

    // Another message id sets nothing.
    CJXEvent other(4999, 0, 0, 0.0);
    QCoreApplication::sendEvent(&target, &other);
    EXPECT_EQ(clock.settings.size(), 2);
    // Three events were sent and three counted: the filter applies the clock but lets every
    // CJXEvent through.
    EXPECT_EQ(target.count, 3);

    QSignalSpy focus(app, &CJXApplication::signalFocusChanged);
    QWidget widget;
    QObject object;
    QFocusEvent focusIn(QEvent::FocusIn);
    // Focus-in on an object that is not a widget emits no focus signal.
    QCoreApplication::sendEvent(&object, &focusIn);
    EXPECT_EQ(focus.count(), 0);
    QCoreApplication::sendEvent(&widget, &focusIn);
    ASSERT_EQ(focus.count(), 1);
    // For a widget, the signal carries that widget.
    EXPECT_EQ(focus[0][0].value<QWidget*>(), &widget);

    // The filter is called directly with a null event and is expected to return true.
    EXPECT_TRUE(app->eventFilter(&object, nullptr));
}

TEST_F(ApplicationTest, IdleTimeOutDimsAnAwakeScreen)
{
    ASSERT_TRUE(app->Initialize());
    // Levels written during Initialize are dropped, so only this test's writes count.
    frameBuffer.levels.clear();
    CJXHardware* hardware = CJXHardware::GetInstance();
    emit receiver->signalChangeSleepMode();
    // The first signal only dims: mode 1 and no frame-buffer level written.
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 1);
    EXPECT_TRUE(frameBuffer.levels.isEmpty());
    // Dimmed, but sleep not allowed: nothing changes.
    CJXApplication::s_bAllowSleepMode = false;
    emit receiver->signalChangeSleepMode();
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 1);
    EXPECT_TRUE(frameBuffer.levels.isEmpty());
    EXPECT_TRUE(CJXHardware::GetHardwareUnit()->IsEnabled());
    // No file is saved and the unit stays enabled: the second signal did nothing at all.
    EXPECT_FALSE(app->calls.contains("SaveAllFiles"));
}

TEST_F(ApplicationTest, SleepRefusedByPowerDownDisablesAndComesBackASecondLater)
{
    ASSERT_TRUE(app->Initialize());
    frameBuffer.levels.clear();
    // Re-enabling is shortened to 20 ms so that WaitFor below need not wait out the full delay.
    app->m_iEnableAfterSleepDelayMs = 20;
    CJXHardware* hardware = CJXHardware::GetInstance();
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    hardware->EnableAll(true);
    hardware->Enable(true);
    // Some LEDs are lit so the clearing of the 0x7C bits on sleep can be seen.
    ASSERT_TRUE(unit->SetLedsOn(0x14));
    ASSERT_NE(CMDSensorModel::GetInstance(), nullptr);
    // The screen is dimmed first, so the next signal is the step into sleep.
    ASSERT_TRUE(hardware->DimScreen());
    AppSignalRecorder window;
    // Mask 8 connects the recorder's battery slot, to show below that this connection is cut too.
    app->Connect(&window, 8);

    emit receiver->signalChangeSleepMode();
    // Sleep switches off the LEDs under mask 0x7C and writes frame-buffer level 3.
    EXPECT_EQ(unit->GetLedsOnMask() & 0x7C, 0);
    EXPECT_EQ(frameBuffer.levels, QList<int>({ 3 }));
    // Files are saved and the sensor model freed before PowerDown, which is the last recorded
    // call.
    EXPECT_TRUE(app->calls.contains("SaveAllFiles"));
    EXPECT_EQ(CMDSensorModel::s_pInstancePrivate, nullptr);
    EXPECT_EQ(app->calls.last(), QString("PowerDown"));
    // Not asleep: PowerDown said no.
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 1);
    // Though PowerDown refused, hardware and unit stay disabled and events have no target until
    // the delayed re-enable.
    EXPECT_FALSE(hardware->IsEnabled());
    EXPECT_FALSE(unit->IsEnabled());
    EXPECT_EQ(hardware->GetJXEventTarget(), nullptr);
    // Every connection of the receiver is gone, the window's too.
    emit receiver->signalBatteryChanged(1);
    emit receiver->signalPendriveUpgrade(1, 2);
    EXPECT_TRUE(window.slotsRun.isEmpty());
    EXPECT_FALSE(app->calls.contains("FirmwareUpgradeHandler 1 2"));

    // After the delay, hardware, unit and the receiver's target come back, and the pendrive signal
    // reaches the handler again.
    ASSERT_TRUE(WaitFor([&] { return hardware->IsEnabled(); }));
    EXPECT_TRUE(unit->IsEnabled());
    EXPECT_EQ(hardware->GetJXEventTarget(), receiver);
    emit receiver->signalPendriveUpgrade(1, 2);
    EXPECT_TRUE(app->calls.contains("FirmwareUpgradeHandler 1 2"));
    // The screen stays blank: waking it is not this slot's task.
    EXPECT_EQ(frameBuffer.levels, QList<int>({ 3 }));
}

TEST_F(ApplicationTest, SleepAllowedByPowerDownSleepsAndStartsAgain)
{
    ASSERT_TRUE(app->Initialize());
    // With powerDown true, PowerDown agrees. The sleep loop steps every millisecond so the test
    // runs fast.
    app->powerDown = true;
    app->m_iEnableAfterSleepDelayMs = 20;
    CJXHardware* hardware = CJXHardware::GetInstance();
    hardware->m_iSleepStepMs = 1;
    hardware->EnableAll(true);
    hardware->Enable(true);
    ASSERT_TRUE(hardware->SetCurrentPMProfile(2));
    ASSERT_TRUE(hardware->DimScreen());
    // Enter in the first second of the sleep wakes the device.
    app->onPowerDown = [this] {
        // The 16-byte record is written while PowerDown runs, so a key is already waiting when the
        // sleep starts.
        const QByteArray enter = InputRecord(100, 0, 1, 28, 1);
        EXPECT_EQ(write(keyWriter, enter.constData(), 16), 16);
    };

    emit receiver->signalChangeSleepMode();
    // Woken: mode 0. After PowerDown, the program restores its start state in exactly this order
    // of calls.
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 0);
    const int powerDown = app->calls.indexOf("PowerDown");
    ASSERT_GE(powerDown, 0);
    EXPECT_EQ(app->calls.mid(powerDown),
        QStringList({ "PowerDown", "LoadApplicationInitialState 0", "ClearWindowStackCache",
            "SwitchToTheFirstScreen" }));
    // Waking did not power off, since the stub log would hold a poweroff line.
    EXPECT_FALSE(k4test::StubLog().join("\n").contains("poweroff"));
    ASSERT_TRUE(WaitFor([&] { return hardware->IsEnabled(); }));
    EXPECT_EQ(hardware->GetJXEventTarget(), receiver);
}

TEST_F(ApplicationTest, QuitArgumentEndsAfterStartingTheHardwareThread)
{
    ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/tools/k3cups.sh"));
    // With -quit the helper ends with 0 after starting the hardware thread.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "-quit" }), 0);
}

TEST_F(ApplicationTest, FatalSignalRunsTheSplashAndEndsWithOne)
{
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    // With term the helper ends with 1, and the splash stub logs system_error.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "term" }), 1);
    EXPECT_TRUE(WaitForStubLine("splashcast.sh system_error"));
}

TEST_F(ApplicationTest, FatalSignalStartsTheSplashByItsPathWhateverTheDataRootIsCalled)
{
    // The same root under a name a shell would split and run commands from.
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    // The link gives the sysroot a second name containing a blank and semicolons. The helper runs
    // in work, so a shell-run touch would leave injected there.
    const QString root = k4test::Sysroot() + "/k4 root;touch injected;";
    ASSERT_TRUE(QFile::link(k4test::Sysroot(), root));
    const QString work = k4test::Sysroot() + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("K4_SYSROOT", root);
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "term" }, environment, work), 1);
    EXPECT_TRUE(WaitForStubLine("splashcast.sh system_error"));
    // There is no injected file, so the splash path was not handed to a shell for splitting.
    EXPECT_FALSE(QFileInfo::exists(work + "/injected"));
}

TEST_F(ApplicationTest, FatalSignalRunsASplashScriptWithoutInterpreterLine)
{
    // The stub's own text without its first line: a plain shell script.
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    const QString script = k4test::SysPath("/usb/splashcast.sh");
    QByteArray text = k4test::ReadFile(script);
    ASSERT_TRUE(text.startsWith("#!"));
    // Everything up to and including the first newline is cut, which removes the #! line.
    text.remove(0, text.indexOf('\n') + 1);
    ASSERT_TRUE(k4test::WriteFile(script, text));
    // Permissions are set again after the rewrite, so the script stays executable for its owner.
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "term" }), 1);
    EXPECT_TRUE(WaitForStubLine("splashcast.sh system_error"));
}

TEST_F(ApplicationTest, BreakAsProgramNameStillInstallsTheHandler)
{
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    // bash's exec -a sets the program name the helper sees.
    EXPECT_EQ(RunHelper("/bin/bash", { "-c", "exec -a -break \"$0\" term", K4_FRAME_APP_HELPER }), 1);
    EXPECT_TRUE(WaitForStubLine("splashcast.sh system_error"));
}

TEST_F(ApplicationTest, BreakLeavesTheDefaultAction)
{
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    // With -break no handler is installed, so the default action kills the helper, RunHelper gives
    // -1 and no splash runs.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "-break", "term" }), -1);
    EXPECT_FALSE(k4test::StubLog().join("\n").contains("splashcast"));
}

TEST_F(ApplicationTest, UnknownEventsAreConsumedWithoutASignal)
{
    // The receiver is disconnected so its own connections to the application cannot run slots.
    receiver->disconnect();
    AppSignalRecorder window;
    app->Connect(&window, 255);
    CJXEvent unknown(4999, 1, 2, 0.0);
    // event returns true, so the event is consumed even when its id is unknown.
    EXPECT_TRUE(receiver->event(&unknown));
    // Of the sensor-event type, but not a sensor event.
    QEvent notSensor(QEvent::Type(34000));
    EXPECT_TRUE(receiver->event(&notSensor));
    EXPECT_TRUE(window.slotsRun.isEmpty());
    app->Disconnect(&window, 255);
}

TEST_F(ApplicationTest, TheStartUpSensorFirmwareStepAsksNothing)
{
    // Widgets and stub log are captured first; equal values afterwards show that no box stayed
    // open and no command ran.
    const QWidgetList before = QApplication::topLevelWidgets();
    const QStringList stubs = k4test::StubLog();
    app->AskAboutSensorFirmware();
    // No upgrade offered, no box, no command run.
    EXPECT_TRUE(app->calls.isEmpty()) << app->calls.join(", ").toStdString();
    EXPECT_EQ(QApplication::topLevelWidgets(), before);
    EXPECT_EQ(k4test::StubLog(), stubs);
}

TEST_F(ApplicationTest, ExitRefusedByPowerDownKeepsTheProgramWithoutHardware)
{
    ASSERT_TRUE(app->Initialize());
    frameBuffer.levels.clear();
    CJXHardware* hardware = CJXHardware::GetInstance();
    hardware->EnableAll(true);
    hardware->Enable(true);
    ASSERT_NE(CMDSensorModel::GetInstance(), nullptr);
    // ExitApplication returns true. It writes levels 3 then 0, removes the scheme, frees the
    // sensor model and disables the hardware, with no poweroff.
    EXPECT_TRUE(app->ExitApplication());
    EXPECT_EQ(frameBuffer.levels, QList<int>({ 3, 0 }));
    EXPECT_FALSE(CDSDisplayScheme::IsSchemeInitialized());
    EXPECT_EQ(CMDSensorModel::s_pInstancePrivate, nullptr);
    EXPECT_FALSE(hardware->IsEnabled());
    EXPECT_EQ(hardware->GetJXEventTarget(), nullptr);
    EXPECT_FALSE(k4test::StubLog().join("\n").contains("poweroff"));

    // The stamp: tag, Julian day and milliseconds of the clock in UTC, time spec 2.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.now, Qt::UTC);
    // The prefix is 4 plus 18 bytes. The two words add 8 and the spec byte adds 1, giving the 31
    // bytes the other tests check.
    QByteArray expected = QByteArray::fromHex("00000012") + QByteArray("\0D\0A\0T\0E\0/\0T\0I\0M\0E", 18);
    // Each word is written most significant byte first: 0x01020304 becomes 01 02 03 04.
    for (quint32 word : { quint32(now.date().toJulianDay()), quint32(now.time().msecsSinceStartOfDay()) })
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.append(char((word >> shift) & 0xFF));
    expected.append('\x02');
    EXPECT_EQ(k4test::ReadFile(k4test::SysPath("/data/lastDateAndTimeStamp.bin")), expected);
}

TEST_F(ApplicationTest, SwitchingStartsTheOtherProgramUnderTheFirstPrefix)
{
    // Programs of this name exist under two prefixes; the stub under /data/kantro/app is the one
    // expected to run.
    const QString first = "/data/kantro/app/k4shaftalignment.exe";
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    ASSERT_TRUE(k4test::PlaceStubCommand(first + "/k4shaftalignment.exe"));
    // Under the second prefix a file that cannot run: starting it logs nothing.
    ASSERT_TRUE(
        k4test::WriteFile(k4test::SysPath("/kantro/app/k4shaftalignment.exe/k4shaftalignment.exe"), "x"));
    // switch ends with 0 once the other program is started.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "switch", "shaftalignment" }), 0);
    EXPECT_TRUE(WaitForStubLine("k4shaftalignment.exe "));
    EXPECT_TRUE(WaitForStubLine("splashcast.sh "));
    const QStringList log = k4test::StubLog();
    // The splash shown is the data/splash of the chosen program's folder.
    EXPECT_TRUE(log.contains("splashcast.sh " + k4test::SysPath(first + "/data/splash")))
        << log.join("\n").toStdString();
    EXPECT_TRUE(log.contains("k4shaftalignment.exe -qws -nomouse -nokeyboard"))
        << log.join("\n").toStdString();
    // Switching writes the 31-byte stamp, as quitting does.
    EXPECT_EQ(k4test::ReadFile(k4test::SysPath("/data/lastDateAndTimeStamp.bin")).size(), 31);
}

TEST_F(ApplicationTest, SwitchingStartsTheProgramFromAFolderWithBlanksAndQuotes)
{
    const QByteArray saved = qgetenv("K4_SYSROOT");
    // The sysroot gets a blank, both kinds of quote and a semicolon, and all of them end up in the
    // paths the helper passes on.
    qputenv("K4_SYSROOT", saved + "/a b'c\";d");
    const QString odd = k4test::Sysroot();
    const QString folder = "/data/kantro/app/k4shaftalignment.exe";
    const bool placed = k4test::PlaceStubCommand("/usb/splashcast.sh")
        && k4test::PlaceStubCommand(folder + "/k4shaftalignment.exe");
    // -3 marks that placing failed. The environment is restored before any ASSERT can end the test
    // early.
    const int code = placed ? RunHelper(K4_FRAME_APP_HELPER, { "switch", "shaftalignment" }) : -3;
    qputenv("K4_SYSROOT", saved);
    ASSERT_TRUE(placed);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(WaitForStubLine("k4shaftalignment.exe "));
    EXPECT_TRUE(WaitForStubLine("splashcast.sh "));
    const QStringList log = k4test::StubLog();
    // The splash argument arrives whole, odd characters and all.
    EXPECT_TRUE(log.contains("splashcast.sh " + odd + folder + "/data/splash")) << log.join("\n").toStdString();
    EXPECT_TRUE(log.contains("k4shaftalignment.exe -qws -nomouse -nokeyboard")) << log.join("\n").toStdString();
}

TEST_F(ApplicationTest, SwitchingToNoInstalledProgramChangesNothing)
{
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/app/k4x;touch.exe/k4x;touch.exe"));
    // An empty name, a program not installed and a name with a semicolon all end with 4, though a
    // stub exists at the path the third would give.
    for (const char* name : { "", "straightness", "x;touch" })
        EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "switch", name }), 4) << name;
    // Nothing was started and no stamp was written.
    EXPECT_TRUE(k4test::StubLog().isEmpty());
    EXPECT_FALSE(QFile::exists(k4test::SysPath("/data/lastDateAndTimeStamp.bin")));
}

TEST_F(ApplicationTest, ExitPowersOffOnlyWhenPowerDownAgrees)
{
    // With 0 the helper ends with 5 and runs no stub.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "exit", "0" }), 5);
    EXPECT_TRUE(k4test::StubLog().isEmpty());
    // With 1 it ends with 0, and the log shows the link closed first and then poweroff.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "exit", "1" }), 0);
    // The PC link is closed before the instrument goes off: an upload under
    // way is given up while the process can still remove its pieces.
    EXPECT_EQ(k4test::StubLog(), QStringList({ "link close", "poweroff " }));
}

TEST_F(ApplicationTest, WithoutApplicationObjectTheSensorLayerAllowsOnlyTheBrixel)
{
    // Without an application object the helper makes its own checks; exit code 0 means they
    // passed.
    EXPECT_EQ(RunHelper(K4_FRAME_APP_HELPER, { "noapp" }), 0);
}
