/*
 * Tests the full-machine train control: its areas, found by dimension prefix A, B or C, the
 * properties menu each area opens, and the jumps and edits those menus cause. Menus run as modal
 * popups, so each test arms a callback with k4test::WhenModalRuns or WhenFormatListRuns before the
 * call that opens the popup; the callback picks an entry or leaves with Back. Jump signals are
 * counted with QSignalSpy, and WaitFor is used where a signal arrives only after the menu has
 * closed. SetUp makes a fresh 320 by 200 control and clears the shared hint widget, which TearDown
 * deletes.
 */
#include "TrainControlFixture.h"

#include "apps/shaft/setup/CSHMachineSelection.h"
#include "apps/shaft/traincontrol/CSHFullMachineTrainControl.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXPropertiesListPopup.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <functional>

namespace {

// The ids of the running menu, in order.
QList<int> MenuIds(CJXListPopup* popup)
{
    // Reads the ids from the popup's list content, so they come in the list's order.
    QList<int> ids;
    for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items)
        ids.append(item.m_iId);
    return ids;
}

// Calls `act` once a plain list popup (not a properties menu) runs.
void WhenFormatListRuns(QObject* context, const std::function<void(CJXListPopup*)>& act)
{
    // The zero-delay timer fires once the event loop runs, which happens inside the modal popup;
    // if no matching popup is active yet, the function schedules itself again. Because context is
    // the timer's context object, destroying context stops the polling.
    QTimer::singleShot(0, context, [context, act] {
        for (QWidget* widget : QApplication::allWidgets()) {
            CJXListPopup* popup = qobject_cast<CJXListPopup*>(widget);
            // Properties menus are CJXListPopup subclasses too, so they are excluded; otherwise
            // the area menu itself would be taken for the format list.
            if (popup && !qobject_cast<CJXPropertiesListPopup*>(popup) && popup->IsModalWindowActive()) {
                act(popup);
                return;
            }
        }
        // Retries on every turn of the loop until a popup matches, with no limit on the number of
        // retries.
        WhenFormatListRuns(context, act);
    });
}

} // namespace

class FullMachineTrainControlTest : public TrainControlTest {
protected:
    void SetUp() override
    {
        TrainControlTest::SetUp();
        // Cleared so that the hint checks in each test see only hints shown during that test.
        CJXHintWidget::s_pCurrentHintWidget = nullptr;
        control = std::make_unique<CSHFullMachineTrainControl>();
        control->resize(320, 200);
    }
    void TearDown() override
    {
        // The control is destroyed before the hint widget is deleted and before the base teardown
        // runs.
        control.reset();
        delete CJXHintWidget::s_pCurrentHintWidget;
        CJXHintWidget::s_pCurrentHintWidget = nullptr;
        TrainControlTest::TearDown();
    }
    // Opens the area's menu; `choose` sees the ids and returns the one to
    // pick, or -1 to leave with Back. Returns the ids offered.
    QList<int> RunMenu(const QString& area, const std::function<int(const QList<int>&)>& choose)
    {
        QList<int> offered;
        QObject context;
        k4test::WhenModalRuns<CJXPropertiesListPopup>(&context, [&](CJXPropertiesListPopup* popup) {
            offered = MenuIds(popup);
            const int id = choose(offered);
            // A negative choice leaves with Back; otherwise the id is turned into its row with
            // indexOf.
            if (id < 0)
                popup->OnHardKey(0x3009);
            else
                popup->slotItemActivated(offered.indexOf(id));
        });
        control->ShowElementProperties(area);
        return offered;
    }
    // Finds an area by the dimension prefix GetBoundingRects reports for it, or returns -1 when no
    // area has that prefix.
    int AreaIndex(const char* prefix)
    {
        for (int i = 0; i < control->GetNumberOfElements(); ++i) {
            QRect frame, text;
            QString dimPrefix;
            control->GetBoundingRects(i, frame, text, dimPrefix);
            if (dimPrefix == prefix)
                return i;
        }
        return -1;
    }
    std::unique_ptr<CSHFullMachineTrainControl> control;
};

// With three machines and element 3 current, the last three areas are A, C and B, and the coupling
// area C has the focus.
TEST_F(FullMachineTrainControlTest, AreasFollowTheDimensionsAndTakeTheFocus)
{
    Build(3);
    Controller()->SetCurrentElementIndex(3);
    control->RefreshFocusingCoupling();
    const int count = control->GetNumberOfElements();
    EXPECT_EQ(AreaIndex("A"), count - 3);
    EXPECT_EQ(AreaIndex("C"), count - 2);
    EXPECT_EQ(AreaIndex("B"), count - 1);
    EXPECT_EQ(control->GetLastFocusedElement(), count - 2);
    EXPECT_EQ(control->GetFocusedElementPrefix(), "C");
    control->RefreshFocusingRightMachine();
    EXPECT_EQ(control->GetFocusedElementPrefix(), "B");
    // The focus request lasts for one rebuild only.
    control->SetFocusedElement(0);
    control->Refresh();
    EXPECT_EQ(control->GetLastFocusedElement(), 0);
}

// Each case sets a coupling type and sensor, opens menu C and leaves with Back; entry 11 is not
// expected on device type 1.
TEST_F(FullMachineTrainControlTest, CouplingMenuEntriesFollowTypeAndSensor)
{
    const bool edition1 = CJXHardware::GetDeviceType() == 1;
    struct SCase {
        int type;
        int sensor;
        QList<int> ids;
    };
    const QList<SCase> cases = {
        { 3, 3, { 5, 12, 2, 1, 7, 10, 11, 13 } },
        { 2, 3, { 5, 12, 2, 3, 10, 11, 13 } },
        { 0, 6, { 5, 12, 3, 1, 8, 9, 10, 13 } },
        { 1, 1, { 5, 12, 3, 1, 9, 11, 13 } },
    };
    Build(2);
    for (const SCase& c : cases) {
        CouplingAt(1)->SetCouplingType(CBBaseCoupling::ECouplingType(c.type));
        CouplingAt(1)->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(c.sensor));
        control->Refresh();
        QList<int> expected = c.ids;
        if (edition1)
            expected.removeAll(11);
        const double lengthBefore = CouplingAt(1)->GetCouplingLength().GetValue();
        EXPECT_EQ(RunMenu("C", [](const QList<int>&) { return -1; }), expected) << c.type << "/" << c.sensor;
        // Leaving with Back must not change the coupling's type or length.
        EXPECT_EQ(CouplingAt(1)->GetCouplingType(), c.type);
        EXPECT_EQ(CouplingAt(1)->GetCouplingLength().GetValue(), lengthBefore);
    }
}

// Menu A depends on mounting: one list for two fixations, the flange list for one fixation on a
// static machine, and a third list for -1.
TEST_F(FullMachineTrainControlTest, MachineMenuEntriesFollowMounting)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    SetFixations(machine, 2);
    control->Refresh();
    EXPECT_EQ(RunMenu("A", [](const QList<int>&) { return -1; }), (QList<int> { 14, 17, 23, 20, 24, 19 }));

    SetFixations(machine, 1);
    machine->SetStatic(true);
    const bool placement = CSHTrainController::IsFlangePlacementSelectable(machine);
    // Entry 21 is expected only when IsFlangePlacementSelectable holds for the machine.
    QList<int> flange { 14, 18, 22, 21, 20, 19 };
    if (!placement)
        flange.removeAll(21);
    QString firstText;
    QObject context;
    // Armed directly rather than through RunMenu, so that the first entry's text can be read as
    // well as the ids.
    k4test::WhenModalRuns<CJXPropertiesListPopup>(&context, [&](CJXPropertiesListPopup* popup) {
        EXPECT_EQ(MenuIds(popup), flange);
        firstText = popup->GetList()->GetContent().m_items.first().m_strText;
        popup->OnHardKey(0x3009);
    });
    control->Refresh();
    control->ShowElementProperties("A");
    EXPECT_EQ(firstText, CITranslator::Str(3111));

    SetFixations(machine, -1);
    EXPECT_EQ(RunMenu("A", [](const QList<int>&) { return -1; }), (QList<int> { 15, 16, 20, 19 }));
}

// Entries 23 and 24 signal their jumps only after the menu has closed, and entry 23 also makes
// element 2 current.
TEST_F(FullMachineTrainControlTest, MachineJumpsLeaveAfterTheMenuClosed)
{
    Build(2);
    SetFixations(MachineAt(2), 2);
    control->Refresh();
    QSignalSpy thermal(control.get(), &CSHFullMachineTrainControl::signalSwitchToThermalGrowth);
    QSignalSpy softFoot(control.get(), &CSHFullMachineTrainControl::signalSwitchToSoftFoot);
    RunMenu("B", [](const QList<int>&) { return 23; });
    // Still 0 when RunMenu returns; the signal arrives only while WaitFor runs the event loop.
    EXPECT_EQ(thermal.count(), 0);
    EXPECT_TRUE(k4test::WaitFor([&] { return thermal.count() == 1; }));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 2);
    RunMenu("B", [](const QList<int>&) { return 24; });
    EXPECT_TRUE(k4test::WaitFor([&] { return softFoot.count() == 1; }));

    // Feet to flange: the flange edit screen follows.
    QSignalSpy flange(control.get(), &CSHFullMachineTrainControl::signalSwitchToFlangeEdit);
    RunMenu("B", [](const QList<int>&) { return 17; });
    // Entry 17 changes the machine to one fixation before the flange edit is signalled.
    EXPECT_EQ(MachineAt(2)->GetNumberOfFixations(), 1);
    EXPECT_TRUE(k4test::WaitFor([&] { return flange.count() == 1; }));
}

// For a cardan coupling without a length, entry 12 shows the length message and opens the length
// editor with element 2 focused; the tolerance jump follows only if a length is entered.
TEST_F(FullMachineTrainControlTest, ToleranceJumpWaitsForCouplingLength)
{
    Build(2);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CouplingAt(1)->GetCouplingLength().SetUndefined();
    control->Refresh();
    QSignalSpy tolerances(control.get(), &CSHFullMachineTrainControl::signalSwitchToToleranceTable);
    for (bool enter : { false, true }) {
        QObject context;
        QString message;
        bool edited = false;
        k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) {
            message = box->GetText();
            box->ModalExit(0);
        });
        k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(&context, [&](CJXBDimensionsEditorPopup* editor) {
            // Records whether the coupling area had the focus while the editor ran.
            edited = control->GetLastFocusedElement() == 2;
            // Typed and accepted, or left with Back.
            if (enter && editor->GetLineEditor()) {
                editor->GetLineEditor()->setText("250");
                editor->OnHardKey(0x3008);
            } else {
                editor->OnHardKey(0x3009);
            }
        });
        RunMenu("C", [](const QList<int>&) { return 12; });
        EXPECT_EQ(message, "Please enter coupling length before going to Tolerances screen.");
        EXPECT_TRUE(edited);
        // The wait is long when a jump is expected and short when none should come.
        k4test::WaitFor([&] { return tolerances.count() > 0; }, enter ? 30000 : 100);
        EXPECT_EQ(tolerances.count(), enter ? 1 : 0);
        EXPECT_EQ(CouplingAt(1)->GetCouplingLength().IsDefined(), enter);
    }
    // With a length the jump goes at once.
    QSignalSpy targets(control.get(), &CSHFullMachineTrainControl::signalSwitchToCouplingTargets);
    // The second pass entered 250, so entry 5 jumps to the coupling targets without asking.
    RunMenu("C", [](const QList<int>&) { return 5; });
    EXPECT_TRUE(k4test::WaitFor([&] { return targets.count() == 1; }));
}

// The spacer format list opens with profile value 2 checked; choosing row 2 leaves the profile at
// 2, shows no hint and keeps the focus on C.
TEST_F(FullMachineTrainControlTest, SameSpacerFormatChangesNothing)
{
    Build(2);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_SPACER);
    SetProfileInt("SH_DETAILS_SPACER_FORMAT", 2);
    control->Refresh();
    QObject context;
    int checked = -1;
    WhenFormatListRuns(&context, [&](CJXListPopup* popup) {
        const QList<CJXOptionListItem>& items = popup->GetList()->GetContent().m_items;
        for (int i = 0; i < items.count(); ++i)
            if (items[i].m_eCheckState == Qt::Checked)
                checked = items[i].m_iId;
        popup->slotItemActivated(2);
    });
    // Entry 7 leads to the format list, which the callback armed above answers.
    RunMenu("C", [](const QList<int>&) { return 7; });
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(ProfileInt("SH_DETAILS_SPACER_FORMAT"), 2);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(control->GetFocusedElementPrefix(), "C");
}

// With only a default speed in the profile, entry 13 sets the coupling's RPM to 2950 and shows no
// hint.
TEST_F(FullMachineTrainControlTest, DefaultsWithOnlySpeedSetTheSpeedWithoutHint)
{
    Build(2);
    SetProfileInt("SH_DEFAULT_RPM_VALUE", 2950);
    control->Refresh();
    RunMenu("C", [](const QList<int>&) { return 13; });
    EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetValue(), 2950.0);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
}

// On the left machine, key 0x300E is not handled but the numeric key is; on the coupling, 0x300E
// is handled and the train keeps its three elements.
TEST_F(FullMachineTrainControlTest, ClearAndDigitsOnAreas)
{
    Build(2);
    control->RefreshFocusingLeftMachine();
    EXPECT_FALSE(control->OnHardKey(0x300E));
    EXPECT_TRUE(control->OnNumericKey(0x3015));
    control->RefreshFocusingCoupling();
    EXPECT_TRUE(control->OnHardKey(0x300E));
    EXPECT_EQ(Train()->GetNumberOfElements(), 3);
}

// With a single machine, prefixes B, C and X open no menu, and once the controller singleton is
// gone A opens none either.
TEST_F(FullMachineTrainControlTest, NoMenuOutsideTheTrainOrForOtherPrefixes)
{
    Build(1);
    control->Refresh();
    bool opened = false;
    QObject context;
    k4test::WhenModalRuns<CJXPropertiesListPopup>(&context, [&](CJXPropertiesListPopup* popup) {
        opened = true;
        popup->OnHardKey(0x3009);
    });
    control->ShowElementProperties("B");
    control->ShowElementProperties("C");
    control->ShowElementProperties("X");
    // processEvents lets a queued callback fire, so opened is checked only after any popup would
    // have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    CJXSingleton<CSHTrainController>::DestroyInstance();
    control->ShowElementProperties("A");
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

// Entry 19 opens a name editor: a typed name is stored as given, and an empty one gives a default
// name that is not itself empty.
TEST_F(FullMachineTrainControlTest, RenameStoresTheNameAndEmptyGivesTheDefault)
{
    Build(2);
    control->Refresh();
    for (const QString& typed : { QString("Feed pump"), QString() }) {
        QObject context;
        k4test::WhenModalRuns<CJXEditorPopup>(&context, [&](CJXEditorPopup* editor) {
            ASSERT_NE(editor->GetLineEditor(), nullptr);
            editor->GetLineEditor()->setText(typed);
            editor->OnHardKey(0x3008);
        });
        RunMenu("A", [](const QList<int>&) { return 19; });
        if (typed.isEmpty()) {
            EXPECT_TRUE(CSHTrainController::IsDefaultMachineName(Train(), MachineAt(0)));
            EXPECT_FALSE(MachineAt(0)->GetName().isEmpty());
        } else {
            EXPECT_EQ(MachineAt(0)->GetName(), typed);
        }
    }
}

// Entry 20 runs the machine selection; one joystick step and accept leave machine 2 with a type
// other than the default.
TEST_F(FullMachineTrainControlTest, MachineTypeEntryRunsTheSelection)
{
    Build(2);
    control->Refresh();
    QObject context;
    bool ran = false;
    k4test::WhenModalRuns<CSHMachineSelection>(&context, [&](CSHMachineSelection* selection) {
        ran = true;
        selection->OnJoystick(0x3002);
        selection->OnHardKey(0x3008);
    });
    RunMenu("B", [](const QList<int>&) { return 20; });
    EXPECT_TRUE(ran);
    EXPECT_NE(MachineAt(2)->GetMachineType(), CBMachine::MACHINE_TYPE_DEFAULT);
}
