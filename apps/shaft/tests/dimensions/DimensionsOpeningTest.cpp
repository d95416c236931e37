// Opening the dimensions screen: the window parameter, the walk to the
// missing dimensions, completion and the next screen, keys and the commit
// of changed feet distances.

#include "DimensionsFixture.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBFoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <iterator>
#include <memory>

namespace {

// Inherits the fixture's setup: probes blocked, the recording window manager, and a new document
// with a test sensor on the channel.
class DimensionsOpeningTest : public DimensionsTest { };

TEST_F(DimensionsOpeningTest, TheProgramsFactoryMakesTheScreen)
{
    // The program's own window manager, not the test one, so the check covers the real factory;
    // the exact class name shows it built CSHDimensions itself and not the DimTestScreen subclass.
    CSHWindowManager real;
    std::unique_ptr<CJXWindow> window(real.CreateWindow(CSHWindowManager::WINDOW_DIMENSIONS));
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->metaObject()->className(), "CSHDimensions");
    auto* screen = qobject_cast<CSHDimensions*>(window.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "CSHDimensions");
    ASSERT_NE(screen->m_pTrainControl, nullptr);
    EXPECT_EQ(screen->m_pTrainControl->objectName(), "m_pTrainControl");
    ASSERT_NE(screen->gridLayout, nullptr);
    // Index 0 in the grid layout: the train control is the layout's first item.
    EXPECT_EQ(screen->gridLayout->indexOf(screen->m_pTrainControl), 0);
}

TEST_F(DimensionsOpeningTest, ResultsRequestWalksToTheMissingCouplingAndGoesOnOnceEntered)
{
    // Three machines give train elements machine, coupling 1, machine, coupling 3, machine;
    // undefining one distance of coupling 3 leaves it as the only missing dimension.
    ThreeCompleteMachines();
    CouplingAt(3)->GetDistFromSensorToLaser().SetUndefined();
    DimEditorAnswerer editors("250");

    // The view shows a coupling at m_nFirstShownElement + 1, so reaching coupling 3 means a first
    // shown element of 2.
    DimTestScreen* screen = Open(QVariant(30002));
    ASSERT_NE(screen, nullptr);
    // The second coupling is shown and its missing distance edited.
    EXPECT_EQ(Control()->m_nFirstShownElement, 2);
    // The editor is answered from a 5 ms timer, so the switch to 30002 can only be seen after the
    // event loop has run.
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->OpenedIds().contains(30002); }));
    ASSERT_EQ(editors.edited.size(), 1);
    EXPECT_EQ(editors.edited[0], &CouplingAt(3)->GetDistFromSensorToLaser());
    EXPECT_EQ(editors.firstShown[0], 2);
    EXPECT_DOUBLE_EQ(CouplingAt(3)->GetDistFromSensorToLaser().GetValue(), 250.0);
    // Exactly one opening: the walk and the editing open no other screen on the way.
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
}

TEST_F(DimensionsOpeningTest, SoftFootRequestGoesOnToTheSoftFootOfTheMachineInView)
{
    ThreeCompleteMachines();
    CouplingAt(3)->GetDistFromSensorToCoupling().SetUndefined();
    DimEditorAnswerer editors("90");
    DimTestScreen* screen = Open(QVariant(30003));
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->OpenedIds().contains(30003); }));
    EXPECT_EQ(editors.edited, QList<CBValue*> { &CouplingAt(3)->GetDistFromSensorToCoupling() });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30003 });
    // The soft-foot request outlives the switch.
    EXPECT_EQ(screen->m_nNextWindow, 30003);
}

TEST_F(DimensionsOpeningTest, AskingToChangeTheSensorMarksTheDistancesRedWithoutTheEditingHint)
{
    // One added machine gives couplings at elements 1 and 3, and both are checked.
    AddMachines(1);
    Controller()->SetCurrentElementIndex(1);
    Open(QVariant(QVariantList { 30001, QString("changesensor") }));
    CSHFullMachineTrainControl* control = Control();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetFocusedElementPrefix(), "C");
    EXPECT_EQ(Hint(), "text 3444");
    EXPECT_EQ(HintTimeout(), 10);
    for (int coupling : { 1, 3 }) {
        SCOPED_TRACE(coupling);
        // Steps the view on only when the coupling is not already shown, so each coupling is
        // checked in the view that shows it.
        if (control->m_nFirstShownElement + 1 != coupling)
            Screen()->OnJoystickLong(0x3005);
        ASSERT_EQ(control->m_nFirstShownElement + 1, coupling);
        EXPECT_TRUE(FlagsOf(control, &CouplingAt(coupling)->GetDistFromSensorToLaser()) & 0x4000);
        EXPECT_TRUE(FlagsOf(control, &CouplingAt(coupling)->GetDistFromSensorToCoupling()) & 0x4000);
    }
    // No editing hint follows, though the new document misses dimensions.
    Screen()->OnJoystickLong(0x3005);
    // The predicate is never true, so this only lets events run for 300 ms, giving a late editing
    // hint time to replace the sensor hint.
    k4test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(Hint(), "text 3444");

    // "sensorchanged" marks the same and says so.
    CJXHintWidget::HideMessage();
    // Switching away first makes the next Open a fresh switch into the screen with the new
    // parameter.
    manager->SwitchToMethod(
        CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS);
    Open(QVariant(QVariantList { 30001, QString("sensorchanged") }));
    EXPECT_EQ(Hint(), "text 3430");
    EXPECT_TRUE(
        FlagsOf(Control(), &CouplingAt(Control()->m_nFirstShownElement + 1)->GetDistFromSensorToLaser())
        & 0x4000);
}

TEST_F(DimensionsOpeningTest, ParametersOfOtherFormsCountAsNone)
{
    ThreeCompleteMachines();
    CouplingAt(3)->GetDistFromSensorToLaser().SetUndefined();
    const QVariant parameters[]
        = { QVariant(), QVariant(QString("30002")), QVariant(30002.0), QVariant(QVariantList { 30002 }),
              QVariant(QVariantList { 30002, QString("other") }), QVariant(QVariantList { 30002, 5 }),
              QVariant(-3), QVariant(QStringList { "30002", "changesensor" }) };
    for (const QVariant& parameter : parameters) {
        // The index of the parameter, from pointer difference, names the failing case.
        SCOPED_TRACE(testing::Message() << &parameter - parameters);
        // Resets the current element so that a first shown element of 0 proves no walk took place.
        Controller()->SetCurrentElementIndex(0);
        CJXHintWidget::HideMessage();
        DimEditorAnswerer editors("250");
        DimTestScreen* screen = Open(parameter);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_nNextWindow, -1);
        // No walk, no editor, no red marks, no sensor hint.
        EXPECT_EQ(Control()->m_nFirstShownElement, 0);
        // Waits 250 ms without a condition, so that an editor opened late would still be answered
        // and recorded.
        k4test::WaitFor([] { return false; }, 250);
        EXPECT_TRUE(editors.edited.isEmpty());
        EXPECT_FALSE(FlagsOf(Control(), &CouplingAt(1)->GetDistFromSensorToLaser()) & 0x4000);
        EXPECT_NE(Hint(), "text 3444");
        EXPECT_NE(Hint(), "text 3430");
        // Leaves to window 1 so that every parameter opens the screen anew; each round adds one
        // opening of 1, which the list below expects.
        ASSERT_TRUE(manager->SwitchToMethod(1, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    }
    // Nothing but the test's own switches.
    QList<int> left;
    for (size_t i = 0; i < std::size(parameters); ++i)
        left << 1;
    EXPECT_EQ(manager->OpenedIds(), left);
}

TEST_F(DimensionsOpeningTest, BackFromTolerancesEditsTheMissingSpacerLength)
{
    struct Case {
        int sensorType;
        int dimension;
    };
    // Where the coupling length sits among the control's dimensions depends on the sensor type:
    // index 2 for type 3, index 1 for type 1.
    for (const Case& c : { Case { 3, 2 }, Case { 1, 1 } }) {
        SCOPED_TRACE(c.sensorType);
        CBCoupling* coupling = CouplingAt(1);
        CSHTrainController::SetCouplingsSensorType(c.sensorType);
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SPACER);
        coupling->GetCouplingLength().SetUndefined();
        Controller()->SetCurrentElementIndex(1);
        // Cleared so that OpenedIds counts only this round's openings.
        manager->openings.clear();
        DimEditorAnswerer editors("300");
        Open(QVariant(11));
        ASSERT_TRUE(k4test::WaitFor([&] { return manager->OpenedIds().contains(11); }));
        ASSERT_EQ(editors.edited.size(), 1);
        EXPECT_EQ(editors.edited[0], &coupling->GetCouplingLength());
        EXPECT_EQ(ValueAt(Control(), c.dimension), &coupling->GetCouplingLength());
        EXPECT_DOUBLE_EQ(coupling->GetCouplingLength().GetValue(), 300.0);
        EXPECT_EQ(manager->OpenedIds(), QList<int> { 11 });
    }
}

TEST_F(DimensionsOpeningTest, CompletingTheLastDimensionAnnouncesItByTheAssistantsLevel)
{
    struct Case {
        int level;
        QStringList boxes;
        QString hint;
        QList<int> opened;
    };
    // Levels 0 and 1 only show hint 2691; level 2 shows box 2690 instead and goes on to window
    // 30001.
    const Case cases[] = { { 0, {}, "text 2691", {} }, { 1, {}, "text 2691", {} },
        { 2, { "text 2690" }, QString(), { 30001 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetProfileInt("SYS_WORKFLOWASSISTANT", c.level);
        // Completing coupling 1 and then undefining its speed leaves the speed as the one missing
        // dimension.
        CompleteCoupling(1);
        Controller()->SetCurrentElementIndex(1);
        CBValue& speed = CouplingAt(1)->GetRPM();
        speed.SetUndefined();
        manager->openings.clear();
        DimTestScreen* screen = Open();
        // Completion is announced only when the screen opened with something missing, which the
        // undefined speed ensures.
        ASSERT_TRUE(screen->m_bAnnounceCompletion);
        CSHFullMachineTrainControl* control = Control();
        int index = -1;
        // Finds the element that edits the speed; if several did, the last one would be used.
        for (int i = 0; i < control->GetNumberOfElements(); ++i) {
            if (ValueAt(control, i) == &speed)
                index = i;
        }
        ASSERT_GE(index, 0);
        CJXHintWidget::HideMessage();
        DimBoxAnswerer boxes;
        DimEditorAnswerer editors("1500");
        control->SetFocusedElement(index);
        control->EditDimension();
        ASSERT_TRUE(k4test::WaitFor([&] { return !editors.edited.isEmpty() && speed.IsDefined(); }));
        // Waits at most 1 s for either a switch or a hint, because which one follows depends on
        // the level.
        k4test::WaitFor([&] { return !manager->openings.isEmpty() || !Hint().isEmpty(); }, 1000);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(manager->OpenedIds(), c.opened);
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(Hint(), c.hint);
            EXPECT_EQ(HintTimeout(), 4);
        }
        if (!c.opened.isEmpty()) {
            // Closes the opened window so that the next level starts from the same top window.
            ASSERT_TRUE(manager->SwitchToMethod(1, QVariant(), CSHWindowManager::WINDOW_MEASUREMENT));
        }
    }
}

TEST_F(DimensionsOpeningTest, ResultsKeyWithMissingDimensionsLeadsThroughThemToTheResults)
{
    ThreeCompleteMachines();
    CouplingAt(3)->GetDistFromSensorToLaser().SetUndefined();
    DimTestScreen* screen = Open();
    ASSERT_EQ(Control()->m_nFirstShownElement, 0);
    DimBoxAnswerer boxes;
    DimEditorAnswerer editors("280");
    // Per the test name this is the results key. It is refused once with box 2769 before the walk
    // to the missing distance begins.
    CJXWidgetInterface::SendKeyEvent(screen, 0x300C, 0);
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->OpenedIds().contains(30002); }));
    // Refused once with the manager's information, then walked and entered.
    EXPECT_EQ(boxes.texts, QStringList { "text 2769" });
    ASSERT_EQ(editors.edited.size(), 1);
    EXPECT_EQ(editors.edited[0], &CouplingAt(3)->GetDistFromSensorToLaser());
    EXPECT_EQ(editors.firstShown[0], 2);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
}

TEST_F(DimensionsOpeningTest, TheEditingHintOfANewDocumentFollowsTheFirmwareQuestionKey)
{
    struct Case {
        const char* key;
        bool hint;
    };
    // The first case runs before the key exists.
    for (const Case& c :
        { Case { nullptr, true }, Case { "1", true }, Case { "0", false }, Case { "2", false } }) {
        SCOPED_TRACE(c.key ? c.key : "none");
        if (c.key)
            SetProfileText("SYS_ASKSENSORFIRMWARE", c.key);
        CJXHintWidget::HideMessage();
        // Set again each round because only a just initialised document gets the hint, as the last
        // check shows.
        CJXFileController::SetJustInitialised(true);
        DimTestScreen* screen = Open();
        // Waits up to 30 s when the hint is expected, and only 300 ms to confirm its absence.
        k4test::WaitFor([] { return !Hint().isEmpty(); }, c.hint ? 30000 : 300);
        EXPECT_EQ(Hint(), c.hint ? "text 1885" : "");
        if (c.hint) {
            EXPECT_EQ(HintTimeout(), 180);
        }
        EXPECT_TRUE(screen->m_bAnnounceCompletion);
        ASSERT_TRUE(manager->SwitchToMethod(1, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    }
    // A document that is not new gets no hint.
    CJXHintWidget::HideMessage();
    CJXFileController::SetJustInitialised(false);
    SetProfileText("SYS_ASKSENSORFIRMWARE", "1");
    Open();
    k4test::WaitFor([] { return !Hint().isEmpty(); }, 300);
    EXPECT_EQ(Hint(), "");
}

TEST_F(DimensionsOpeningTest, BackAndFirstFunctionKeyDoNothing)
{
    DimTestScreen* screen = Open();
    for (int key : { 0x3009, 0x300A }) {
        // Per the test name these are Back and the first function key. OnHardKey reports them
        // handled, yet nothing opens and the screen stays on top.
        EXPECT_TRUE(screen->OnHardKey(key));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(manager->openings.isEmpty());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(DimensionsOpeningTest, ChangedFeetDistancesRescaleTheSoftFootOnceOnStepping)
{
    struct Case {
        int sensorType;
        bool undefine;
        double expected;
    };
    // Type 3 with a new distance rescales the soft foot by 500/400: 0.10 × 1.25 = 0.125. An
    // undefined distance or sensor type 1 leaves it at 0.10.
    for (const Case& c : { Case { 3, false, 0.125 }, Case { 3, true, 0.10 }, Case { 1, false, 0.10 } }) {
        SCOPED_TRACE(testing::Message() << c.sensorType << " " << c.undefine);
        // Fresh defaults each round, so the previous case's rescaled foot and distances do not
        // carry over.
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        CSHTrainController::SetCouplingsSensorType(c.sensorType);
        CBMachine* machine = MachineAt(2);
        ASSERT_EQ(machine->GetNumberOfFixations(), 2);
        machine->GetFixationAt(1)->GetReferenceDistance().SetValueAndString(400.0, "400");
        machine->RemoveAllSoftFootMeasurements();
        ASSERT_TRUE(machine->AddSoftFoot(CBSFFeetState(machine, nullptr, nullptr)));
        CBSFFoot* foot = machine->GetCurrentSoftFoot()->GetFootAt(CBFoot::LOCATION_CLOSER, 0);
        ASSERT_NE(foot, nullptr);
        foot->SetSF(0.10);
        Controller()->SetCurrentElementIndex(1);
        DimTestScreen* screen = Open();
        // The right span is taken when the screen opens, from the distance set to 400 above.
        EXPECT_DOUBLE_EQ(screen->m_dRightMachineSpan, 400.0);
        EXPECT_EQ(screen->m_dLeftMachineSpan, CJXUnit::UNDEFINED_VALUE);

        if (c.undefine)
            machine->GetFixationAt(1)->GetReferenceDistance().SetUndefined();
        else
            machine->GetFixationAt(1)->GetReferenceDistance().SetValueAndString(500.0, "500");
        screen->OnJoystickLong(0x3005);
        // The second step must not rescale again; a repeat would give 0.125 × 1.25 = 0.15625.
        screen->OnJoystickLong(0x3005);
        EXPECT_NEAR(foot->GetSF(), c.expected, 1e-12);
        ASSERT_TRUE(manager->SwitchToMethod(
            CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
        // Leaving the screen must not apply the rescaling a further time either.
        EXPECT_NEAR(foot->GetSF(), c.expected, 1e-12);
    }
}

TEST_F(DimensionsOpeningTest, TheTitleNamesTheShownMachines)
{
    AddMachines(1);
    DimTestScreen* screen = Open();
    // The title's two placeholders hold the letters of the two machines in view; stepping moves
    // both by one.
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1883 A B");
    screen->OnJoystickLong(0x3005);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1883 B C");
    screen->OnJoystickLong(0x3004);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1883 A B");
}

// The screen of a new document as the user sees it, written to
// K4_SCREENSHOT_DIR when that is set.
TEST_F(DimensionsOpeningTest, TheFirstScreenShowsTheTrainAboveTheStatusBar)
{
    CJXStatusBarWidget* bar = CJXSingleton<CJXStatusBarWidget>::GetInstance();
    ASSERT_NE(bar, nullptr);
    DimTestScreen* screen = Open();
    QCoreApplication::processEvents();
    // The grab is the screen as drawn, at the fixed 320 × 240 size.
    const QImage shown = screen->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(320, 240));
    const QByteArray folder = qgetenv("K4_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        shown.save(QDir(QString::fromLocal8Bit(folder)).filePath("dimensions.png"));
    // The control fills the space between the title line and the status bar.
    const QRect area = Control()->geometry();
    EXPECT_GE(area.top(), CJXWindow::TITLE_HEIGHT);
    EXPECT_LE(area.bottom(), int(CJXWindow::STATUS_BAR_TOP));
    EXPECT_GT(area.width(), 300);
    // The status bar singleton is placed on the open screen at its fixed top.
    EXPECT_EQ(bar->parentWidget(), screen);
    EXPECT_EQ(bar->geometry().top(), int(CJXWindow::STATUS_BAR_TOP));
    // Resets the program singletons first, then destroys the status bar instance that this test
    // fetched.
    ResetProgramSingletons();
    CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
}

} // namespace
