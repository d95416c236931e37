/*
 * Drives the sensor firmware upgrade wizard through its steps against a simulated Brixel sensor, a
 * battery answer served by the fixture's daemon and a firmware file under the system data path. A
 * subclass lifts the wizard's protected state into reach. Tests therefore set the step, versions
 * and pictures directly and judge drawing by pixels grabbed from the widget. The download runs on
 * the shared upgrade controller's thread. Tests wait for that thread and for the wizard's progress
 * timer to stop before reading the outcome. They clear the started flag before the wizard goes, so
 * leaving does not power off.
 */
#include "platform/CJXPlatform.h"
#include "devscreens/CMSSensorFirmwareUpgrade.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/WizardFixture.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

using Usc = CMSSensorUpgradeController;

// A version answer of the sensor's application.
QByteArray SfuVersionAnswer(const QByteArray& version)
{
    // Padded with spaces to 40 characters: the 30-character answer for "1.05" gets ten trailing
    // spaces.
    return QByteArray(";SN 12345 " + version + " DATE 2019-04-01").leftJustified(40, ' ');
}

} // namespace

// Opens the wizard's state to the tests.
class SfuWizard : public CMSSensorFirmwareUpgrade {
public:
    // Parentless, so the test's unique_ptr alone owns the wizard.
    SfuWizard()
        : CMSSensorFirmwareUpgrade(nullptr)
    {
    }
    using CMSSensorFirmwareUpgrade::m_iStep;
    using CMSSensorFirmwareUpgrade::m_strFileVersion;
    using CMSSensorFirmwareUpgrade::m_strSensorVersion;
    using CMSSensorFirmwareUpgrade::m_bUpgradeStarted;
    using CMSSensorFirmwareUpgrade::m_ConnectedPicture;
    using CMSSensorFirmwareUpgrade::m_NotConnectedPicture;
    using CMSSensorFirmwareUpgrade::m_ProgressFillPicture;
};

namespace {

// A one-colour picture lets a single sampled pixel tell which picture the wizard drew.
QPixmap SfuPicture(const QColor& colour, int width = 40, int height = 40)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

QColor SfuPixel(QWidget* widget, int x, int y)
{
    // Renders the widget into an image first, so the check sees what painting produced.
    return widget->grab().toImage().pixelColor(x, y);
}

} // namespace

class SensorFirmwareUpgradeTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // Version queries time out after 100 ms, so a silent sensor fails quickly.
        Lower(Usc::s_iVersionTimeoutMs, 100);
        // 80 percent clears the battery check, which 19 fails and 20 passes.
        Battery(80);
    }
    void TearDown() override
    {
        // The controller is a shared instance whose thread may still be downloading; the wait lets
        // it end before the wizard and the force marker are removed.
        if (Usc::s_pInstancePrivate)
            Usc::GetInstance()->wait(QDeadlineTimer(30000));
        wizard.reset();
        QFile::remove(k4test::SysPath(CMSSensorFirmwareUpgrade::FORCE_MARKER));
        WizardFixture::TearDown();
    }

    // The sensor answers every version query so from now on (empty: silent).
    void SensorAnswers(const QByteArray& version)
    {
        QList<QByteArray> answers;
        // Fifty answers cover the repeated connection checks of one test.
        for (int i = 0; i < 50; ++i)
            answers << (version.isEmpty() ? QByteArray() : SfuVersionAnswer(version));
        sensor().SetVersionAnswers(answers);
    }
    void Battery(int percent)
    {
        // A 28-byte answer with the percentage at byte 4 and zeros elsewhere.
        daemon().SetAnswerData(0x040B, QByteArray(4, '\0') + char(percent) + QByteArray(23, '\0'));
    }
    // A firmware file whose first line carries the two hexadecimal numbers.
    void FirmwareFile(const QByteArray& digits)
    {
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"),
            QByteArray(":0123456") + Usc::SENSORFIRMWAREFILEGURADIAN + digits + "\n:10000000AABBCC\n:00000001FF\n"));
    }
    void Open()
    {
        wizard.reset(new SfuWizard);
        OpenWizard(wizard.get());
    }
    // EnterTwice moves the wizard from its opening step to STEP_CONNECTION.
    void ToConnectionStep() { EnterTwice(wizard.get(), CMSSensorFirmwareUpgrade::STEP_CONNECTION); }
    // Lets the download thread end and the wizard see it.
    void FinishDownload()
    {
        // First the thread ends, then the progress slot notices it and stops the timer; only after
        // that has the wizard changed step.
        ASSERT_TRUE(Usc::GetInstance()->wait(QDeadlineTimer(30000)));
        ASSERT_TRUE(k4test::WaitFor([this] { return !wizard->GetProgressTimer().isActive(); }, 5000));
    }
    QString Title() const { return wizard->m_pLTitleMessage->text(); }
    QString Information() const { return wizard->m_pLInformation->text(); }

    std::unique_ptr<SfuWizard> wizard;
};

TEST_F(SensorFirmwareUpgradeTest, WithoutASensorTheWizardSaysSoAndFailsInStepTwo)
{
    SensorAnswers(QByteArray());
    Open();
    EXPECT_EQ(wizard->GetStep(), 0);
    EXPECT_EQ(Title(), "T2597");
    EXPECT_EQ(Information(), "T2633");
    EXPECT_EQ(wizard->windowTitle().isEmpty(), false);
    ToConnectionStep();
    EXPECT_EQ(Title(), "T2601");
    EXPECT_TRUE(wizard->GetConnectionTimer().isActive());
    // In step 2 the connection is rechecked every 3000 ms.
    EXPECT_EQ(wizard->GetConnectionTimer().interval(), 3000);
    EXPECT_FALSE(wizard->IsSensorConnected());

    // Continue with a silent sensor: no answer, step 5.
    wizard->OnHardKey(0x3008);
    // With no answer, 0x3008 goes straight to the failure step and stops the timer.
    EXPECT_EQ(wizard->GetStep(), CMSSensorFirmwareUpgrade::STEP_FAILED);
    EXPECT_EQ(Title(), "T2607");
    EXPECT_FALSE(wizard->GetConnectionTimer().isActive());
    // Again: back to step 2, checking anew.
    wizard->OnMenuOption(CMSSensorFirmwareUpgrade::MENU_AGAIN);
    EXPECT_EQ(wizard->GetStep(), CMSSensorFirmwareUpgrade::STEP_CONNECTION);
    EXPECT_TRUE(wizard->GetConnectionTimer().isActive());
}

TEST_F(SensorFirmwareUpgradeTest, StepTwoPictureFollowsTheConnectionWithinOneCheck)
{
    SensorAnswers("1.05");
    FirmwareFile("0106");
    Open();
    // Sensor 1.05 and file 0106 are shown as 1.5 and 1.6.
    EXPECT_EQ(Information(), "T2598 1.5 1.6");
    wizard->m_ConnectedPicture = SfuPicture(Qt::green);
    wizard->m_NotConnectedPicture = SfuPicture(Qt::red);
    SensorAnswers(QByteArray());
    ToConnectionStep();
    EXPECT_FALSE(wizard->IsSensorConnected());
    // Pixel (10,30) lies inside the connection picture, red while not connected.
    EXPECT_EQ(SfuPixel(wizard.get(), 10, 30), QColor(Qt::red));

    SensorAnswers("1.05");
    // The 4000 ms wait spans one 3000 ms check, so the picture follows the answers within a single
    // check.
    EXPECT_TRUE(k4test::WaitFor([this] { return wizard->IsSensorConnected(); }, 4000));
    EXPECT_EQ(SfuPixel(wizard.get(), 10, 30), QColor(Qt::green));

    SensorAnswers(QByteArray());
    EXPECT_TRUE(k4test::WaitFor([this] { return !wizard->IsSensorConnected(); }, 4000));
    EXPECT_EQ(SfuPixel(wizard.get(), 10, 30), QColor(Qt::red));
}

TEST_F(SensorFirmwareUpgradeTest, TheProgressBarIsCutToTheProgress)
{
    SensorAnswers(QByteArray());
    Open();
    wizard->m_ProgressFillPicture = SfuPicture(Qt::blue, 100, 10);
    // Step 3 followed by ReadSettings puts the wizard in the download view, where the bar is
    // drawn.
    wizard->m_iStep = 3;
    wizard->ReadSettings();
    struct Case {
        double progress;
        int lastBlue; // -1: none
    };
    // The bar starts at x 6 and the 100-pixel fill is cut to the percentage. At 50, columns 6 to
    // 55 are blue and 56 is not. 0, anything over 100 and negative values draw nothing.
    for (const Case& c : QList<Case> { { 0.0, -1 }, { 50.0, 49 }, { 100.0, 99 }, { 101.0, -1 }, { -1.0, -1 } }) {
        SCOPED_TRACE(c.progress);
        Usc::GetInstance()->ModifyProgress(c.progress);
        const QImage image = wizard->grab().toImage();
        EXPECT_EQ(image.pixelColor(6, 30) == QColor(Qt::blue), c.lastBlue >= 0);
        if (c.lastBlue >= 0) {
            EXPECT_EQ(image.pixelColor(6 + c.lastBlue, 30), QColor(Qt::blue));
            EXPECT_NE(image.pixelColor(6 + c.lastBlue + 1, 30), QColor(Qt::blue));
        }
    }
    wizard->m_bUpgradeStarted = false;
}

TEST_F(SensorFirmwareUpgradeTest, ChecksBeforeTheDownload)
{
    struct Case {
        const char* name;
        QByteArray sensor;
        QByteArray file; // empty: none
        int battery;
        bool skip; // key 1 held long first
        bool marker; // the force marker exists
        QStringList boxes;
        bool started;
    };
    // A too new sensor gets 2649; an equal or newer one, or a missing file, gets 2749; a battery
    // below 20 gets 2750. Skipping the checks shows 3447 and starts anyway, even at 10 percent.
    // The force marker starts an up-to-date sensor without any box.
    const QList<Case> cases = {
        { "too new a sensor", "2.01", "0106", 80, false, false, { "T2649" }, false },
        { "up to date", "1.06", "0106", 80, false, false, { "T2749" }, false },
        { "newer than the file", "1.07", "0106", 80, false, false, { "T2749" }, false },
        { "up to date, checks skipped", "1.06", "0106", 80, true, false, { "T3447", "T2749" }, true },
        { "up to date, force marker", "1.06", "0106", 80, false, true, {}, true },
        { "battery low", "1.05", "0106", 19, false, false, { "T2750" }, false },
        { "battery low, checks skipped", "1.05", "0106", 10, true, false, { "T3447" }, true },
        { "older sensor", "1.05", "0106", 20, false, false, {}, true },
        { "no firmware file", "1.05", "", 80, false, false, { "T2749" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sensor: a download leaves it in its boot loader.
        TearDown();
        SetUp();
        QFile::remove(k4test::SysPath("/data/lumvara.upg"));
        QFile::remove(k4test::SysPath(CMSSensorFirmwareUpgrade::FORCE_MARKER));
        if (!c.file.isEmpty()) {
            FirmwareFile(c.file);
        }
        if (c.marker) {
            ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(CMSSensorFirmwareUpgrade::FORCE_MARKER), ""));
        }
        Battery(c.battery);
        SensorAnswers(c.sensor);
        Open();
        ToConnectionStep();
        MvBoxAnswerer boxes;
        if (c.skip)
            wizard->OnNumericKey(0x301B);
        EXPECT_EQ(wizard->IsSkippingChecks(), c.skip);
        wizard->OnHardKey(0x3008);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(wizard->IsUpgradeStarted(), c.started);
        // A start moves to step 3 and a refusal stays in step 2; either way the connection timer
        // stops.
        EXPECT_EQ(wizard->GetStep(), c.started ? 3 : 2);
        EXPECT_FALSE(wizard->GetConnectionTimer().isActive());
        if (c.started) {
            EXPECT_EQ(Title(), "T2603");
            EXPECT_TRUE(wizard->GetProgressTimer().isActive());
            FinishDownload();
            wizard->m_bUpgradeStarted = false; // leave without powering off
        }
        wizard.reset();
    }
    // No case powered off, since each cleared the started flag before its wizard went.
    EXPECT_EQ(PowerOffs(), 0);
}

TEST_F(SensorFirmwareUpgradeTest, ARealDownloadEndsFinishedAndANothingSentOneFailed)
{
    SensorAnswers("1.05");
    FirmwareFile("0106");
    // Reset answers come first from the application, then from the boot loader.
    sensor().SetResetAnswers({ k4test::BrixelSimulator::ApplicationAnswer(), k4test::BrixelSimulator::BootAnswer() });
    Open();
    ToConnectionStep();
    wizard->OnHardKey(0x3008);
    ASSERT_EQ(wizard->GetStep(), 3);
    FinishDownload();
    // A full download ends at 100 percent, in the finished step with the left option selected.
    EXPECT_DOUBLE_EQ(Usc::GetInstance()->GetProgress(), 100.0);
    EXPECT_EQ(wizard->GetStep(), CMSSensorFirmwareUpgrade::STEP_FINISHED);
    EXPECT_EQ(wizard->GetSelectedOption(), CMSSensorFirmwareUpgrade::OPTION_LEFT);
    EXPECT_EQ(Title(), "T2605");
    wizard->m_bUpgradeStarted = false;
    wizard.reset();

    // No file and the checks skipped: the thread sends nothing and ends at 0.
    TearDown();
    SetUp();
    QFile::remove(k4test::SysPath("/data/lumvara.upg"));
    SensorAnswers("1.05");
    Open();
    ToConnectionStep();
    MvBoxAnswerer boxes;
    wizard->OnNumericKey(0x301B);
    wizard->OnHardKey(0x3008);
    ASSERT_EQ(wizard->GetStep(), 3);
    FinishDownload();
    EXPECT_DOUBLE_EQ(Usc::GetInstance()->GetProgress(), 0.0);
    EXPECT_EQ(wizard->GetStep(), CMSSensorFirmwareUpgrade::STEP_FAILED);
    EXPECT_EQ(Title(), "T2607");
    wizard->m_bUpgradeStarted = false;
}

TEST_F(SensorFirmwareUpgradeTest, TheEndOfTheThreadDecidesTheStep)
{
    struct Case {
        double progress;
        int step;
        int option;
    };
    // 100, and partial positive progress such as 57.5, finish with option 1. -2 goes to step 6.
    // -1, -3 and 0 fail with option 0.
    const QList<Case> cases = {
        { 100.0, 4, 1 },
        { 57.5, 4, 1 },
        { -2.0, 6, 0 },
        { -1.0, 5, 0 },
        { -3.0, 5, 0 },
        { 0.0, 5, 0 },
    };
    SensorAnswers(QByteArray());
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        wizard->m_iStep = 3;
        Usc::GetInstance()->ModifyProgress(c.progress);
        // Started so the test can see the slot stop it.
        wizard->GetProgressTimer().start();
        wizard->slotUpdateProgress();
        EXPECT_EQ(wizard->GetStep(), c.step);
        EXPECT_EQ(wizard->GetSelectedOption(), c.option);
        EXPECT_FALSE(wizard->GetProgressTimer().isActive());
        wizard->WindowOpen();
    }
    // The thread's end after the user stopped: the step stays.
    wizard->m_iStep = 6;
    Usc::GetInstance()->ModifyProgress(100.0);
    wizard->slotUpdateProgress();
    EXPECT_EQ(wizard->GetStep(), 6);
}

TEST_F(SensorFirmwareUpgradeTest, LedsStartBlinkingOnceAtEachQuarter)
{
    SensorAnswers(QByteArray());
    Open();
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    Usc* controller = Usc::GetInstance();
    struct Step {
        double progress;
        int mask;
    };
    // Each quarter adds one LED bit. 0 gives 0x04, and 24.9 stays there; 25 adds 0x08 (0x0C); 60
    // shows 0x10 added (0x1C); 75 adds 0x40 (0x5C). -1 lights none.
    const QList<Step> steps = { { -1.0, 0 }, { 0.0, 0x04 }, { 24.9, 0x04 }, { 25.0, 0x0C }, { 60.0, 0x1C },
        { 75.0, 0x5C }, { 100.0, 0x5C } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.progress);
        controller->ModifyProgress(s.progress);
        wizard->UpdateLEDs();
        EXPECT_EQ(wizard->GetLedMask(), s.mask);
        // Only the four upgrade LEDs, mask 0x5C, are compared with what blinks.
        EXPECT_EQ(LedsBlinking() & 0x5C, s.mask);
    }
    // Each only once: one switched off stays off.
    unit->SetLedsOff(0x04);
    wizard->UpdateLEDs();
    // 0x5C without 0x04 leaves 0x58.
    EXPECT_EQ(LedsBlinking() & 0x5C, 0x58);
    // The next step's texts switch them off.
    wizard->ReadSettings();
    EXPECT_EQ((LedsBlinking() | LedsOn()) & 0x5C, 0);
}

TEST_F(SensorFirmwareUpgradeTest, LeavingAfterTheStartPowersOffAndNeverCloses)
{
    SensorAnswers(QByteArray());
    Open();
    {
        // Not started: leaving is asked once and done on Yes.
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 }, { 0x3008 } });
        // 0x3009 asks 2641; the first answer declines, and the second leaves through one
        // previous-screen switch.
        wizard->OnHardKey(0x3009);
        EXPECT_EQ(manager.previousSwitches, 0);
        wizard->OnHardKey(0x3009);
        EXPECT_EQ(manager.previousSwitches, 1);
        EXPECT_EQ(boxes.texts, QStringList({ "T2641", "T2641" }));
    }
    wizard->m_iStep = 3;
    wizard->ReadSettings();
    ASSERT_TRUE(wizard->IsUpgradeStarted());
    // From the start on, leaving asks and then powers off instead of closing.
    ExpectBackAsksThenPowersOff(wizard.get());
    if (HasFatalFailure())
        return;

    // Finished: its own question; Enter on the left option powers off at once.
    service.ClearCommands();
    wizard->m_iStep = 4;
    {
        MvBoxAnswerer boxes;
        wizard->OnHardKey(0x3009);
        EXPECT_EQ(boxes.texts, QStringList { "T2642" });
        // The first command reaches the service after question 2642. The menu stop with option 0
        // then sends a second command without a new box.
        ASSERT_TRUE(service.WaitForCommands(1));
        wizard->OnJoystick(0x3000);
        EXPECT_EQ(wizard->GetSelectedOption(), 0);
        wizard->OnMenuOption(CMSSensorFirmwareUpgrade::MENU_STOP);
        EXPECT_EQ(boxes.texts.size(), 1);
        ASSERT_TRUE(service.WaitForCommands(2));
    }
    // Elsewhere the left option asks first.
    service.ClearCommands();
    wizard->m_iStep = 6;
    // 0x3001 selects option 1, and 0x3000 selects option 0.
    wizard->OnJoystick(0x3001);
    ASSERT_EQ(wizard->GetSelectedOption(), 1);
    {
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 } });
        wizard->OnHardKey(0x3008);
        EXPECT_EQ(boxes.texts, QStringList { "T2643" });
    }
    // The declined question 2643 leaves no power-off and no further switch.
    EXPECT_EQ(PowerOffs(), 0);
    EXPECT_EQ(manager.previousSwitches, 1);
    wizard->m_bUpgradeStarted = false;
}

TEST_F(SensorFirmwareUpgradeTest, StoppingTheDownloadFromTheMenu)
{
    SensorAnswers(QByteArray());
    Open();
    wizard->m_iStep = 3;
    wizard->ReadSettings();
    CJXMenu menu(wizard.get());
    wizard->InitializeMenu(menu);
    // While downloading, the menu holds a single item.
    EXPECT_EQ(menu.GetItemCount(), 1);
    {
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 } });
        // Declining 2640 keeps step 3 and leaves the stop flag clear. Accepting below moves to
        // step 6 and sets the controller's static stop flag.
        wizard->OnMenuOption(CMSSensorFirmwareUpgrade::MENU_CANCEL_DOWNLOAD);
        EXPECT_EQ(boxes.texts, QStringList { "T2640" });
    }
    EXPECT_EQ(wizard->GetStep(), 3);
    EXPECT_FALSE(Usc::s_bStopUpgradingNow);
    {
        MvBoxAnswerer boxes;
        wizard->OnMenuOption(CMSSensorFirmwareUpgrade::MENU_CANCEL_DOWNLOAD);
    }
    EXPECT_EQ(wizard->GetStep(), 6);
    EXPECT_TRUE(Usc::s_bStopUpgradingNow);
    // Left and right do nothing while downloading and when finished.
    for (int step : { 3, 4 }) {
        wizard->m_iStep = step;
        // The joystick returns false and the option stays 0.
        EXPECT_FALSE(wizard->OnJoystick(0x3001));
        EXPECT_EQ(wizard->GetSelectedOption(), 0);
    }
    wizard->m_bUpgradeStarted = false;
}

TEST_F(SensorFirmwareUpgradeTest, TheVersionTextBuildsUpAndWearsOffEveryNineteenFrames)
{
    SensorAnswers(QByteArray());
    Open();
    auto frame = [this] {
        QString sensor, arrow, file;
        wizard->GetAnimatedProgressText(sensor, arrow, file);
        return QStringList { sensor, arrow, file };
    };
    // Either version missing: nothing.
    wizard->m_strSensorVersion = "1.5";
    EXPECT_EQ(frame(), QStringList({ "", "", "" }));
    wizard->m_strFileVersion = "1.6";
    QList<QStringList> frames;
    // 38 frames cover two full cycles.
    for (int i = 0; i < 38; ++i)
        frames << frame();
    const QStringList s { "1.5", "", "" }, sa { "1.5", " -> ", "" }, saf { "1.5", " -> ", "1.6" },
        af { "", " -> ", "1.6" }, f { "", "", "1.6" }, none { "", "", "" };
    // One cycle is 19 frames: five phases of three frames each, building up and wearing off, then
    // four empty frames. The next cycle repeats it exactly.
    const QList<QStringList> expected { s, s, s, sa, sa, sa, saf, saf, saf, af, af, af, f, f, f, none, none, none,
        none };
    EXPECT_EQ(frames.mid(0, 19), expected);
    EXPECT_EQ(frames.mid(19, 19), expected);
}
