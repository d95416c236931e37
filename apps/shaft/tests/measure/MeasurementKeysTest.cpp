// The measurement screen as the user works it: the window menu, the keys,
// stepping between couplings, the title, quitting; and the quick-check
// screen (window 13) built on it.

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHQuickCheckMeasurement.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace {

// Counts the key releases posted to a widget and keeps them from it.
class KeysPostedFilter : public QObject {
public:
    // Every key release is swallowed by returning true and is counted; any other event returns
    // false and reaches the widget as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyRelease)
            return false;
        ++count;
        return true;
    }
    // The number of key releases caught so far; the tests read it after
    // QCoreApplication::processEvents so that posted events have been delivered first.
    int count = 0;
};

// The screen with the extended-range popup's running mark reachable.
class HeldKeyScreen : public CSHMeasurement {
public:
    // Sets the inherited flag that makes the screen hold a menu key instead of acting on it while
    // the popup runs.
    void SetPopupRunning(bool running) { m_bPopupRunning = running; }
    // Lets a test stand in for the popup closing by calling ReplayHeldKey directly, with no popup
    // shown.
    void PopupClosed() { ReplayHeldKey(); }
};

} // namespace

// Fixture for the measurement screen's keys and menu; it relies on MeasureTest for the screen, the
// coupling, the fake window manager that records switches and the hint helpers.
class MeasurementKeysTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // Each text id that a test compares gets a recognisable string, so a hint or title can be
        // matched against Text(n).
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1811, 1812, 1813, 1815, 1817, 1818, 1819, 2346, 2507, 2711, 3315, 3389, 3390, 3391, 3392,
                 3557, 1924, 1925, 1928, 1929 })
            texts.insert(n, QString("text %1").arg(n));
        // Texts 1814 and 1816 keep a %1 placeholder, so the filled-in coupling number shows up, as
        // in "text 1814 2".
        for (int n : { 1814, 1816 })
            texts.insert(n, QString("text %1 %2").arg(n).arg("%1"));
        k4test::UseEnglishTexts(texts);
        // Quitting must not stop on the exit question. The flag is global, so TearDown switches it
        // back.
        CJXWindow::DisableExitApplicationQuestion(true);
        // Every distance of the coupling is known.
        Coupling()->SetDiameter(100.0, "100");
    }
    void TearDown() override
    {
        // The global flag is restored before the base teardown, so later tests start with the
        // question enabled.
        CJXWindow::DisableExitApplicationQuestion(false);
        MeasureTest::TearDown();
    }
    // The int is cast straight to the enum; the tests use modes 1 to 4.
    void SetMode(int mode) { Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode)); }
    // Dereferences screen, so it may only be called after MakeScreen or OpenScreen.
    CSHMeasurementOvalController* Current() { return screen->GetCurrentOvalController(); }
    // A third machine: the train has a second coupling at element 3.
    void AddSecondCoupling(bool withDistances)
    {
        // Appends a machine after the last element; the tests below then find the second coupling
        // at element 3. Without distances that coupling is incomplete, which the stepping test
        // needs.
        ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
        if (withDistances) {
            CouplingAt(3)->SetDistFromSensorToCoupling(100.0, "100");
            CouplingAt(3)->SetDistFromSensorToLaser(200.0, "200");
            CouplingAt(3)->SetDiameter(100.0, "100");
        }
    }
    // Ids are kept in list order, so comparing two lists also checks the order of the entries.
    static QList<int> Ids(const CJXOptionList& list)
    {
        QList<int> ids;
        for (const CJXOptionListItem& item : list.m_items)
            ids << item.m_iId;
        return ids;
    }
    // entries holds the top-level ids, modes the ids of the modes submenu, checked the id of the
    // last checked submenu item (0 if none), and preselected the menu's default item.
    struct MenuContent {
        QList<int> entries;
        QList<int> modes;
        int checked = 0;
        int preselected = 0;
    };
    MenuContent Menu()
    {
        // A fresh menu is built on each call, so it reflects the screen's state at that moment.
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        MenuContent content;
        content.entries = Ids(menu.GetOptions());
        content.preselected = menu.GetDefaultItem();
        // If there is no modes entry or it has no submenu, modes stays empty and checked stays 0;
        // the vertical-train test relies on this.
        if (const CJXOptionListItem* modes = menu.GetOptions().ItemById(CSHMeasurement::MENU_MODES)) {
            if (const CJXOptionList* sub = modes->GetSubItems()) {
                content.modes = Ids(*sub);
                for (const CJXOptionListItem& item : sub->m_items)
                    if (item.m_eCheckState == Qt::Checked)
                        content.checked = item.m_iId;
            }
        }
        return content;
    }
    // Returns an empty string when the screen has no title label.
    QString Title() const { return screen->GetTitleLabel() ? screen->GetTitleLabel()->text() : QString(); }
    // Waits for a switch of the window manager.
    bool WaitForSwitch(int id)
    {
        // Window switches may arrive later from queued calls, so the recorded switches are polled
        // instead of being read once.
        return k4test::WaitFor([&] { return manager->switches.contains(id); });
    }
};

TEST_F(MeasurementKeysTest, MenuFollowsMeasuringStateModeAndSensor)
{
    // One case per combination of sensor type, mode and controller state, with the exact menu it
    // should produce.
    struct Case {
        CMDCommon::EDeviceType type;
        int mode;
        CJXMeasurementController::ESampleMeasurementState state;
        QList<int> entries;
        QList<int> modes;
        int checked;
        int preselected;
    };
    // For example, type 1 measuring in mode 3 lists {1, 2, 3}, but only {3} in mode 1; type 2 also
    // lists 9, and while waiting for data the menu is empty with no default item.
    const QList<Case> cases = {
        { CMDCommon::EDeviceType(1), 3, CJXMeasurementController::SMS_READY, { 5, 6, 7, 8, 9, 10, 12 },
            { 15, 14, 13 }, 14, 7 },
        { CMDCommon::EDeviceType(1), 1, CJXMeasurementController::SMS_NOT_READY, { 5, 6, 8, 10, 12 },
            { 15, 14, 13 }, 15, 0 },
        { CMDCommon::EDeviceType(1), 3, CJXMeasurementController::SMS_MEASURING, { 1, 2, 3 }, {}, 0, 3 },
        { CMDCommon::EDeviceType(1), 1, CJXMeasurementController::SMS_MEASURING, { 3 }, {}, 0, 3 },
        { CMDCommon::EDeviceType(1), 3, CJXMeasurementController::SMS_MEASURING_WAIT, {}, {}, 0, 0 },
        { CMDCommon::EDeviceType(2), 3, CJXMeasurementController::SMS_MEASURING, { 1, 2, 9, 3 }, {}, 0, 3 },
        { CMDCommon::EDeviceType(2), 2, CJXMeasurementController::SMS_FINISHED, { 5, 6, 7, 8, 9, 10, 12 },
            { 15, 14, 13, 16 }, 13, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << c.mode << ", state " << c.state);
        PutSensorOnChannel(c.type);
        SetMode(c.mode);
        // The screen is made on the first case only. Later cases count on SetupMeasurementMode to
        // take up the new sensor and mode.
        if (!screen) {
            ASSERT_NE(MakeScreen(), nullptr);
        }
        screen->SetupMeasurementMode(false);
        // The state is set after the setup, and the menu is read from it directly.
        Current()->SetState(c.state);
        const MenuContent menu = Menu();
        EXPECT_EQ(menu.entries, c.entries);
        EXPECT_EQ(menu.modes, c.modes);
        EXPECT_EQ(menu.checked, c.checked);
        EXPECT_EQ(menu.preselected, c.preselected);
    }
}

TEST_F(MeasurementKeysTest, DetailsFitUpToSevenEntriesPipeStrainUpToSix)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    AddSecondCoupling(true);
    SetMode(3);
    ASSERT_NE(MakeScreen(), nullptr);
    screen->SetupMeasurementMode(false);
    Current()->SetState(CJXMeasurementController::SMS_READY);
    // Compared with the single-coupling ready case {5, ..., 10, 12}, the stored model and the
    // second coupling bring in 4 and 11, and 12 is no longer listed.
    Current()->GetModel()->SetStored();
    // Entries 4 to 10 are seven already.
    EXPECT_EQ(Menu().entries, (QList<int> { 4, 5, 6, 7, 8, 9, 10, 11 }));
}

TEST_F(MeasurementKeysTest, AVerticalTrainHasNoModeEntries)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    // Train type 1 stands for the vertical train in this test; the mode entry and its submenu must
    // both be gone.
    Train()->SetTrainType(CBTrain::ETrainType(1));
    ASSERT_NE(MakeScreen(), nullptr);
    screen->SetupMeasurementMode(false);
    Current()->SetState(CJXMeasurementController::SMS_READY);
    const MenuContent menu = Menu();
    EXPECT_FALSE(menu.entries.contains(CSHMeasurement::MENU_MODES));
    EXPECT_TRUE(menu.modes.isEmpty());
}

TEST_F(MeasurementKeysTest, ModeCommandsShowTheirHintAndChangeTheMode)
{
    struct Case {
        CMDCommon::EDeviceType type;
        int command;
        int hint;
        int mode;
    };
    // Each command shows its hint and sets the mode both on the coupling and on the screen;
    // command 16 needs a type 2 sensor.
    const QList<Case> cases = {
        { CMDCommon::EDeviceType(1), 13, 1811, 2 },
        { CMDCommon::EDeviceType(1), 14, 1812, 3 },
        { CMDCommon::EDeviceType(1), 15, 1813, 1 },
        { CMDCommon::EDeviceType(2), 16, 3315, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        PutSensorOnChannel(c.type);
        // Each case starts in a mode other than its target (3 when the target is 2, otherwise 2),
        // so the command really changes the mode.
        SetMode(c.mode == 2 ? 3 : 2);
        if (!screen) {
            // The window is opened once and reused by all the cases.
            ASSERT_NE(OpenScreen(), nullptr);
        }
        screen->SetupMeasurementMode(false);
        screen->OnMenu(c.command);
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_EQ(int(Coupling()->GetMeasurementMode()), c.mode);
        EXPECT_EQ(screen->GetMeasurementMode(), c.mode);
    }
    // Pass mode does not exist for a default-family sensor.
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    screen->SetupMeasurementMode(false);
    // The previous case left hint 3315 on the screen; hiding it makes the EXPECT_NE below depend
    // on command 16 alone.
    CJXHintWidget::HideMessage();
    screen->OnMenu(16);
    EXPECT_EQ(int(Coupling()->GetMeasurementMode()), 3);
    EXPECT_NE(HintText(), Text(3315));
}

TEST_F(MeasurementKeysTest, LongLeftOnTheFirstCouplingSelectsTheLast)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    AddSecondCoupling(true);
    ASSERT_NE(OpenScreen(), nullptr);
    // The first coupling is element 1 and the added one is element 3.
    ASSERT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    // From the first coupling this key wraps to the last one; the hint and the title carry
    // coupling number 2 through their %1.
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    EXPECT_EQ(HintText(), "text 1814 2");
    EXPECT_EQ(Title(), "text 1816 2");
    // The opposite key goes back to element 1, and the hint now shows coupling 1.
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    EXPECT_EQ(HintText(), "text 1814 1");

    // While measuring nothing changes.
    Current()->SetState(CJXMeasurementController::SMS_MEASURING);
    // While measuring, the key is still consumed (returns true), but the coupling stays the same
    // and hint 2346 is shown instead.
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    EXPECT_EQ(HintText(), Text(2346));
    // SwitchToNextElement is also ignored while measuring, and no window switch is recorded.
    screen->SwitchToNextElement();
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(MeasurementKeysTest, SteppingToACouplingWithoutDistancesOpensTheDimensions)
{
    // The answerer answers message boxes and records their texts, so the test does not block;
    // Start must come before the action that opens a box.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    AddSecondCoupling(false);
    ASSERT_NE(OpenScreen(), nullptr);
    // Stepping reaches element 3 first, then reports text 1957 and switches to the dimensions
    // window, passing the measurement window id as its first parameter.
    screen->OnMenu(CSHMeasurement::MENU_NEXT_COUPLING);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    EXPECT_EQ(boxes.texts, QStringList { Text(1957) });
    ASSERT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_DIMENSIONS });
    EXPECT_EQ(manager->parameters.first(), QVariant(int(CSHWindow::WINDOW_MEASUREMENT)));
}

TEST_F(MeasurementKeysTest, F3AfterAFailedEvaluationAsksAndYesKeepsTheUserWithAnEmptyDial)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    ASSERT_NE(OpenScreen(), nullptr);
    // A finished run with a failed evaluation and one wrong range. The ASSERT makes sure the range
    // exists, so the later emptiness check proves it was cleared.
    Current()->SetState(CJXMeasurementController::SMS_FINISHED);
    Current()->GetModel()->SetEvaluationFailed();
    screen->m_pMeasurementStatus->AddMeasuredRangeWrong(10.0, 50.0);
    ASSERT_FALSE(screen->m_pMeasurementStatus->GetWrongRanges().isEmpty());
    // With the box answered, the key keeps the user on this screen, clears the wrong ranges and
    // shows hint 3392.
    EXPECT_TRUE(screen->OnHardKey(0x300C));
    EXPECT_EQ(boxes.texts, QStringList { Text(3389) });
    EXPECT_TRUE(manager->switches.isEmpty());
    EXPECT_TRUE(screen->m_pMeasurementStatus->GetWrongRanges().isEmpty());
    EXPECT_EQ(HintText(), Text(3392));

    // Without the failure F3 leaves for the results, asking nothing.
    boxes.texts.clear();
    // ModelRestart clears the failure; the same key then goes to the coupling results without any
    // box.
    Current()->GetModel()->ModelRestart();
    screen->OnHardKey(0x300C);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_COUPLING_RESULTS });
}

TEST_F(MeasurementKeysTest, LongDigitOneAsksForTheFirmwareUpdateOnlyInOvalMode)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(2);
    ASSERT_NE(OpenScreen(), nullptr);
    // In mode 2 the long key asks nothing.
    screen->OnNumericKey(0x301B);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // After switching to mode 3 and running the setup again, the key is handled, asks text 3557
    // and switches to the firmware update window.
    SetMode(3);
    screen->SetupMeasurementMode(false);
    EXPECT_TRUE(screen->OnNumericKey(0x301B));
    EXPECT_EQ(boxes.texts, QStringList { Text(3557) });
    EXPECT_TRUE(manager->switches.contains(CSHMeasurement::WINDOW_FIRMWARE_UPDATE));
}

TEST_F(MeasurementKeysTest, AMenuKeyDuringTheExtendedRangePopupIsHandledOnceAfterIt)
{
    // Built directly, without the fixture's screen or window manager, so only the held-key logic
    // is exercised.
    HeldKeyScreen held;
    KeysPostedFilter filter;
    // The filter is installed before any key arrives, so every release the screen posts to itself
    // is counted.
    held.installEventFilter(&filter);
    held.SetPopupRunning(true);
    // While the popup runs, both presses are accepted but nothing is posted yet.
    EXPECT_TRUE(held.OnHardKey(0x300D));
    EXPECT_TRUE(held.OnHardKey(0x300D));
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.count, 0);
    held.SetPopupRunning(false);
    // Closing replays the held key as one posted release, even though the key was pressed twice.
    held.PopupClosed();
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.count, 1);
    // A second close posts nothing, so the held key is replayed only once.
    held.PopupClosed();
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.count, 1);
}

TEST_F(MeasurementKeysTest, QuittingDuringAMeasurementAsksFirst)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    ASSERT_NE(OpenScreen(), nullptr);
    Current()->SetState(CJXMeasurementController::SMS_MEASURING);
    // Quitting while measuring asks text 1863 and stops the run, which ends in SMS_FINISHED.
    screen->OnQuitApplication(false);
    EXPECT_EQ(boxes.texts, QStringList { Text(1863) });
    EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_FINISHED);
    // Not measuring: no question.
    boxes.texts.clear();
    // The run is now finished, so quitting asks nothing.
    screen->OnQuitApplication(false);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MeasurementKeysTest, TitleFollowsTheModeWithoutCouplingNavigation)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    ASSERT_NE(OpenScreen(), nullptr);
    // One coupling: no coupling navigation.
    ASSERT_FALSE(Controller()->IsSelectionTypeAvailable());
    for (int mode : { 1, 2, 3 }) {
        SetMode(mode);
        screen->SetupMeasurementMode(false);
        // OnLanguageChange rebuilds the title. With one coupling, modes 1, 2 and 3 show 1819, 1818
        // and 1817.
        screen->OnLanguageChange();
        EXPECT_EQ(Title(), Text(mode == 1 ? 1819 : mode == 2 ? 1818 : 1817)) << mode;
    }
}

// ---- quick check ----------------------------------------------------------------

class QuickCheckTest : public MeasurementKeysTest {
protected:
    // Opens window 13 through the manager and returns null if the window made is not a quick
    // check.
    CSHQuickCheckMeasurement* OpenQuickCheck()
    {
        screen = dynamic_cast<CSHQuickCheckMeasurement*>(manager->CreateWindow(CSHWindowManager::WINDOW_QUICK_CHECK));
        if (!screen)
            return nullptr;
        // The window is created, then shown, then opened, as when the window manager opens it.
        screen->WindowCreated();
        // The first battery check is pushed out to 60 s, so it does not fire during a test.
        screen->m_iFirstBatteryCheckMs = 60000;
        screen->show();
        screen->WindowOpen();
        // The dynamic_cast above already checked the type, so the static_cast only restores the
        // narrower pointer.
        return static_cast<CSHQuickCheckMeasurement*>(screen);
    }
    void RemoveDistances()
    {
        // Both distances are set to -999.666 with an empty text; the test below asserts that the
        // coupling's distances then count as undefined.
        Coupling()->SetDistFromSensorToCoupling(-999.666, QString());
        Coupling()->SetDistFromSensorToLaser(-999.666, QString());
    }
};

TEST_F(QuickCheckTest, WithDistancesTheMeasurementScreenTakesOver)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    CSHQuickCheckMeasurement* quick = OpenQuickCheck();
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(manager->switches.isEmpty());
    // Opening records no switch at once; the switch to the measurement window comes later, so it
    // is waited for.
    EXPECT_TRUE(WaitForSwitch(CSHWindow::WINDOW_MEASUREMENT));
    EXPECT_FALSE(quick->IsQuickCheckMode());
}

TEST_F(QuickCheckTest, WithoutDistancesItBecomesAQuickCheck)
{
    // The switches' information boxes are answered, not waited out.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    RemoveDistances();
    ASSERT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    CSHQuickCheckMeasurement* quick = OpenQuickCheck();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(Title(), Text(1815));
    // The private slot is invoked by name through the meta-object system, just as the screen's own
    // queued call would run it.
    QMetaObject::invokeMethod(quick, "slotShowQuickCheckQuestion");
    EXPECT_TRUE(quick->IsQuickCheckMode());
    EXPECT_EQ(Title(), Text(2711));
    EXPECT_TRUE(manager->switches.isEmpty());

    // F2 stays; F3 asks for the results, or the overview with the setting.
    EXPECT_TRUE(quick->OnHardKey(0x300B));
    EXPECT_TRUE(manager->switches.isEmpty());
    // This key records the results request id as the switch.
    EXPECT_TRUE(quick->OnHardKey(0x300C));
    EXPECT_EQ(manager->switches, QList<int> { CSHQuickCheckMeasurement::RESULTS_REQUEST });
    // With SH_DETAILS_RESULTS_OVERVIEW set to 1, the third-screen menu command leads to the
    // all-in-one results instead.
    ASSERT_TRUE(Profile()->SetParam(QStringLiteral("SH_DETAILS_RESULTS_OVERVIEW"), 1));
    quick->OnMenu(CJXWindow::MENU_THIRD_SCREEN);
    EXPECT_EQ(manager->switches.last(), int(CSHQuickCheckMeasurement::WINDOW_ALL_IN_ONE_RESULTS));

    // Closing ends the quick check.
    quick->WindowClose();
    EXPECT_FALSE(quick->IsQuickCheckMode());
}

TEST_F(QuickCheckTest, QuittingAsksNothingAndTheMenuIsReduced)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    RemoveDistances();
    AddSecondCoupling(true);
    SetMode(3);
    CSHQuickCheckMeasurement* quick = OpenQuickCheck();
    ASSERT_NE(quick, nullptr);
    Current()->SetState(CJXMeasurementController::SMS_MEASURING);
    // In the quick check, quitting during a measurement asks nothing, unlike on the measurement
    // screen.
    quick->OnQuitApplication(false);
    EXPECT_TRUE(boxes.texts.isEmpty());

    Current()->GetModel()->SetStored();
    // Ids that must appear in no state, whether as top-level entries or as mode items.
    const QList<int> never = { 2, 4, 11, 12, 16 };
    struct Case {
        CJXMeasurementController::ESampleMeasurementState state;
        bool start;
    };
    // The start entry is listed only in the ready and finished states.
    for (const Case& c : { Case { CJXMeasurementController::SMS_NOT_READY, false },
             Case { CJXMeasurementController::SMS_READY, true }, Case { CJXMeasurementController::SMS_MEASURING, false },
             Case { CJXMeasurementController::SMS_FINISHED, true } }) {
        Current()->SetState(c.state);
        const MenuContent menu = Menu();
        for (int id : never) {
            EXPECT_FALSE(menu.entries.contains(id)) << c.state << " " << id;
            EXPECT_FALSE(menu.modes.contains(id)) << c.state << " " << id;
        }
        EXPECT_EQ(menu.entries.contains(CSHMeasurement::MENU_START_MEASUREMENT), c.start) << c.state;
    }
    // The quick check does not step to another coupling from the menu.
    Current()->SetState(CJXMeasurementController::SMS_READY);
    // Even when ready and with a second coupling, stepping keeps element 1.
    quick->SwitchToNextElement();
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
}

TEST_F(QuickCheckTest, MetaObjectHasItsOneSlot)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    CSHQuickCheckMeasurement* quick = OpenQuickCheck();
    ASSERT_NE(quick, nullptr);
    const QMetaObject& meta = CSHQuickCheckMeasurement::staticMetaObject;
    EXPECT_STREQ(meta.className(), "CSHQuickCheckMeasurement");
    // Exactly one method is declared by the class itself, the private slot at methodOffset.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 1);
    EXPECT_EQ(meta.indexOfSlot("slotShowQuickCheckQuestion()"), meta.methodOffset());
    EXPECT_EQ(meta.method(meta.methodOffset()).access(), QMetaMethod::Private);
    // Its own index 0 runs the slot (the distances are there: on to 30001).
    EXPECT_EQ(quick->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset(), nullptr), -1);
    EXPECT_TRUE(manager->switches.contains(CSHWindow::WINDOW_MEASUREMENT));
    // Casting by its own class name returns the object itself.
    EXPECT_EQ(quick->qt_metacast("CSHQuickCheckMeasurement"), quick);
}
