// The commands of the dimensions screen: its menu, adding, deleting and
// flipping machines, the pipe-strain start and the sensor-family list.

#include "DimensionsFixture.h"

#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMovieMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "tests/support/ChildRun.h"

#include <QObject>

namespace {

// Adds helpers that read the screen's menu and drive its sensor list popup.
class DimensionsCommandsTest : public DimensionsTest {
protected:
    // Entry id to text of the screen's menu now.
    QMap<int, QString> MenuEntries()
    {
        // A fresh menu on each call, so the entries reflect the current train and focus.
        CJXMenu menu(Screen());
        Screen()->InitializeMenu(menu);
        QMap<int, QString> entries;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            entries.insert(item.m_iId, item.m_strText);
        return entries;
    }
    // Runs the sensor list; the ids offered, leaving with `choose` (-1 Back).
    QList<int> RunSensorList(int choose, QList<Qt::CheckState>* marks = nullptr)
    {
        QList<int> offered;
        QObject context;
        // The handler is installed before OnMenu, because the popup runs modally inside that call.
        k4test::WhenModalRuns<CJXListPopup>(&context, [&](CJXListPopup* popup) {
            for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items) {
                offered << item.m_iId;
                if (marks)
                    *marks << item.m_eCheckState;
            }
            // A negative choice leaves with hard key 0x3009; otherwise the row whose id matches is
            // activated.
            if (choose < 0)
                popup->OnHardKey(0x3009);
            else
                popup->slotItemActivated(offered.indexOf(choose));
        });
        Screen()->OnMenu(CSHDimensions::MENU_SENSOR_LIST);
        return offered;
    }
};

TEST_F(DimensionsCommandsTest, AddEntryFollowsTheTrainsLength)
{
    struct Case {
        int machines;
        QString text;
    };
    // The add entry's text changes from 5 machines on and disappears at 6.
    const Case cases[] = { { 2, "text 3440" }, { 4, "text 3440" }, { 5, "text 1904" }, { 6, QString() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machines);
        // Each case resets to a new file's train, adds machines to reach the count, and leaves the
        // screen at the end so the next Open starts over.
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        AddMachines(c.machines - 2);
        Open();
        const QMap<int, QString> entries = MenuEntries();
        EXPECT_EQ(entries.value(CSHDimensions::MENU_ADD_MACHINE), c.text);
        // QMap::value gives an empty QString for a missing id, so an empty text also requires the
        // entry to be absent.
        EXPECT_EQ(entries.contains(CSHDimensions::MENU_ADD_MACHINE), !c.text.isEmpty());
        ASSERT_TRUE(manager->SwitchToMethod(
            CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    }
}

TEST_F(DimensionsCommandsTest, DeleteEntryOnlyOnAMachineAreaOfALongerTrain)
{
    struct Case {
        int machines;
        char area;
        bool offered;
    };
    // Area A focuses the left machine, B the right machine and C the coupling. Delete is offered
    // only on a machine area of a train with more than two machines.
    const Case cases[] = { { 2, 'A', false }, { 3, 'A', true }, { 3, 'B', true }, { 3, 'C', false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machines << c.area);
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        AddMachines(c.machines - 2);
        Open();
        if (c.area == 'A')
            Control()->RefreshFocusingLeftMachine();
        else if (c.area == 'B')
            Control()->RefreshFocusingRightMachine();
        else
            Control()->RefreshFocusingCoupling();
        const QMap<int, QString> entries = MenuEntries();
        EXPECT_EQ(entries.contains(CSHDimensions::MENU_DELETE_MACHINE), c.offered);
        // The menu's sensor entry on this edition is the list.
        EXPECT_TRUE(entries.contains(CSHDimensions::MENU_SENSOR_LIST));
        ASSERT_TRUE(manager->SwitchToMethod(
            CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    }
}

TEST_F(DimensionsCommandsTest, EditionOneOffersTheOtherOlderFamilyAndTwoSensors)
{
    // Key 0 is written before the child runs, so the child starts from it.
    SetProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0);
    Open();
    const int code = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        // Return codes in the child mark the step that failed.
        if (CJXHardware::GetDeviceType() != 1)
            return 1;
        // Sensor type 3 on the coupling: the Gyrenta is offered.
        QMap<int, QString> entries = MenuEntries();
        if (!entries.contains(CSHDimensions::MENU_GYRENTA) || entries.contains(CSHDimensions::MENU_LUMOVEX)
            || entries.contains(CSHDimensions::MENU_SENSOR_LIST))
            return 2;
        // Switching every coupling to type 1 swaps the offered family entry.
        CSHTrainController::SetCouplingsSensorType(1);
        entries = MenuEntries();
        if (!entries.contains(CSHDimensions::MENU_LUMOVEX) || entries.contains(CSHDimensions::MENU_GYRENTA))
            return 3;
        if (RunSensorList(-1) != QList<int> { 0, 1 })
            return 4;
        // Nor is the cable probed on this edition.
        if (!manager->SwitchToMethod(1, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS) || !Open()
            || Screen()->m_nProbeTimerId != 0)
            return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(DimensionsCommandsTest, SensorListSwitchesEveryCoupling)
{
    AddMachines(1);
    SetProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0);
    Open();
    QList<Qt::CheckState> marks;
    // Key 0 marks id 0 as checked. Choosing id 1 switches both couplings and shows hint text 3430.
    EXPECT_EQ(RunSensorList(1, &marks), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(marks, (QList<Qt::CheckState> { Qt::Checked, Qt::Unchecked, Qt::Unchecked }));
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 1);
    EXPECT_EQ(int(CouplingAt(3)->GetCouplingSensorType()), 1);
    EXPECT_EQ(Hint(), "text 3430");
    EXPECT_TRUE(
        FlagsOf(Control(), &CouplingAt(Control()->m_nFirstShownElement + 1)->GetDistFromSensorToLaser())
        & 0x4000);
    EXPECT_EQ(Control()->GetFocusedElementPrefix(), "C");

    // Choosing the family in use again changes nothing.
    CSHTrainController::SetCouplingsSensorType(3);
    SetProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0);
    // Hiding the hint first lets the last check show that no new hint appeared.
    CJXHintWidget::HideMessage();
    RunSensorList(0);
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 3);
    EXPECT_NE(Hint(), "text 3430");
}

TEST_F(DimensionsCommandsTest, AddedMachineTakesTheProfilesDefaults)
{
    struct Case {
        const char* mode;
        int expectedMode;
        int lengthUnit;
        double diameterInUnit;
    };
    // Without "SH_DEFAULT_DIAMETER_VALUE" the model's own default: 100 mm
    // or 10 inch, never 100 of the display unit.
    const Case cases[] = { { nullptr, 1, 1, 100.0 }, { "2", 3, 1, 100.0 }, { "3", 2, 1, 100.0 },
        { "4", 4, 1, 100.0 }, { "9", 1, 2, 10.0 } };
    // Only the first case runs before the mode key exists. Each later case overwrites it, and mode
    // "9" gives mode 1 like the missing key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "none");
        // The first case runs before the key exists.
        if (c.mode)
            SetProfileText("SH_DEFAULT_MEASUREMENT_MODE", c.mode);
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.lengthUnit);
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        DimTestScreen* screen = Open();
        // Cleared before adding, so the check below shows that adding a machine turned probing on
        // again.
        screen->m_bCableProbing = false;
        screen->OnMenu(CSHDimensions::MENU_ADD_MACHINE);
        // Adding to two machines gives five elements; the new coupling is 3 and the new machine 4.
        ASSERT_EQ(Train()->GetNumberOfElements(), 5);
        CBCoupling* coupling = CouplingAt(3);
        EXPECT_EQ(int(coupling->GetMeasurementMode()), c.expectedMode);
        EXPECT_NEAR(coupling->GetDiameter().GetUnitValue(), c.diameterInUnit, 1e-9);
        EXPECT_NEAR(coupling->GetLeftDiameter().GetUnitValue(), c.diameterInUnit, 1e-9);
        EXPECT_DOUBLE_EQ(coupling->GetRPM().GetValue(), 1500.0);
        EXPECT_EQ(int(coupling->GetCouplingSensorType()), 3);
        CBMachine* added = MachineAt(4);
        EXPECT_EQ(added->GetNumberOfFixations(), 2);
        EXPECT_FALSE(added->IsStatic());
        // Shown as the right machine of the new coupling, focused.
        EXPECT_EQ(Control()->m_nFirstShownElement, 2);
        EXPECT_EQ(Control()->GetFocusedElementPrefix(), "B");
        EXPECT_TRUE(screen->m_bCableProbing);
        ASSERT_TRUE(manager->SwitchToMethod(
            CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    }
}

TEST_F(DimensionsCommandsTest, DeletingAskesAndRenamesTheDefaultNamedMachines)
{
    DimTestScreen* screen = Open();
    screen->OnMenu(CSHDimensions::MENU_ADD_MACHINE);
    ASSERT_EQ(Train()->GetNumberOfElements(), 5);
    const QString lastName = MachineAt(4)->GetName();
    ASSERT_TRUE(lastName.endsWith(" C")) << lastName.toStdString();

    // The coupling area deletes nothing and asks nothing.
    {
        DimBoxAnswerer boxes;
        Control()->RefreshFocusingCoupling();
        // Key 0x300E on the coupling area is still handled, but it shows no box.
        EXPECT_TRUE(screen->OnHardKey(0x300E));
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(Train()->GetNumberOfElements(), 5);
    }
    // Declined: nothing either.
    {
        // Answering no to text 2746 keeps all five elements.
        DimBoxAnswerer boxes(CJXMessageBox::BUTTON_NO);
        Control()->RefreshFocusingRightMachine();
        screen->OnMenu(CSHDimensions::MENU_DELETE_MACHINE);
        EXPECT_EQ(boxes.texts, QStringList { "text 2746" });
        EXPECT_EQ(Train()->GetNumberOfElements(), 5);
    }
    // The new coupling is shown: its left machine is the middle one, whose
    // place the last one takes.
    ASSERT_EQ(Control()->m_nFirstShownElement, 2);
    Control()->RefreshFocusingLeftMachine();
    // The default answerer lets the delete go through.
    DimBoxAnswerer boxes;
    screen->OnMenu(CSHDimensions::MENU_DELETE_MACHINE);
    EXPECT_EQ(boxes.texts, QStringList { "text 2746" });
    ASSERT_EQ(Train()->GetNumberOfElements(), 3);
    EXPECT_TRUE(MachineAt(2)->GetName().endsWith(" B")) << MachineAt(2)->GetName().toStdString();
    // Three elements remain, the former last machine is renamed to B, and the view returns to the
    // first coupling.
    EXPECT_EQ(Control()->m_nFirstShownElement, 0);
}

TEST_F(DimensionsCommandsTest, FlippingTurnsTheSelectionAndTheView)
{
    AddMachines(1);
    // Coupling 1 is current before the flip.
    Controller()->SetCurrentElementIndex(1);
    DimTestScreen* screen = Open();
    ASSERT_EQ(Control()->m_nFirstShownElement, 0);
    bool shown = false;
    QObject context;
    k4test::WhenModalRuns<CJXMovieMessageBox>(&context, [&](CJXMovieMessageBox* box) {
        shown = true;
        box->ModalExit(0);
    });
    screen->OnMenu(CSHDimensions::MENU_FLIP);
    EXPECT_TRUE(shown);
    // After the flip the coupling is at 4 − 1 = 3, and the view moves to show it.
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    EXPECT_EQ(Control()->m_nFirstShownElement, 2);
    EXPECT_TRUE(FlagsOf(Control(), &CouplingAt(3)->GetDistFromSensorToLaser()) & 0x4000);
}

TEST_F(DimensionsCommandsTest, PipeStrainWithMissingDistancesLeadsThroughThemToTheWizard)
{
    CouplingAt(1)->GetDistFromSensorToLaser().SetUndefined();
    CouplingAt(1)->GetDistFromSensorToCoupling().SetUndefined();
    CompleteCoupling(1);
    // CompleteCoupling fills the distances, and the laser distance is cleared again so it is the
    // only one missing.
    CouplingAt(1)->GetDistFromSensorToLaser().SetUndefined();
    Controller()->SetCurrentElementIndex(1);
    DimTestScreen* screen = Open();
    ASSERT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    DimBoxAnswerer boxes;
    DimEditorAnswerer editors("300");
    screen->OnMenu(CSHDimensions::MENU_PIPE_STRAIN);
    // Waits until window 15 opens, since the distance editing runs before it.
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->OpenedIds().contains(15); }));
    EXPECT_EQ(boxes.texts, QStringList { "text 2623" });
    // One box with text 2623 is shown, and only the missing laser distance is edited, with "300".
    EXPECT_EQ(editors.edited, QList<CBValue*> { &CouplingAt(1)->GetDistFromSensorToLaser() });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 15 });

    // With the distances there the wizard opens at once.
    manager->openings.clear();
    // With the distance now set, the wizard opens at once with no box.
    Open()->OnMenu(CSHDimensions::MENU_PIPE_STRAIN);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 15 });
}

TEST_F(DimensionsCommandsTest, CommandsWithoutTrainOrControlDoNothing)
{
    DimTestScreen* screen = Open();
    // Without the control.
    CSHFullMachineTrainControl* control = screen->m_pTrainControl;
    // The control is taken away so the commands run with no control, and it is put back before the
    // controller is removed.
    screen->m_pTrainControl = nullptr;
    DimBoxAnswerer boxes;
    for (int command : { 4, 5, 7, 11, 12, 13, 14 })
        screen->OnMenu(command);
    screen->OnHardKey(0x300E);
    EXPECT_EQ(Train()->GetNumberOfElements(), 3);
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 3);
    screen->m_pTrainControl = control;
    // Without the train controller.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    // Without the controller the same commands still run, and the menu is still built with
    // entries.
    for (int command : { 4, 5, 7, 8, 9, 11 })
        screen->OnMenu(command);
    screen->OnHardKey(0x300E);
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    EXPECT_GT(menu.GetItemCount(), 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

} // namespace
