// The thermal growth screen and its calculator popup: switching growth on,
// stepping between eligible machines, the direction entry, the calculator's
// keys and menu, and what an accepted calculation writes.

#include "apps/shaft/results/CSHMachineThermalGrowthControl.h"
#include "apps/shaft/setup/CSHThermalGrowth.h"
#include "apps/shaft/setup/CSHThermalGrowthCalculator.h"
#include "apps/shaft/tests/setup/SetupFixture.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXLabelWithFocus.h"
#include "shaftmodel/train/CBFixation.h"
#include "tests/support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Screens are opened on a chosen element through the train controller, which also reports where
// stepping lands.
class ThermalGrowthScreenTest : public SetupTest {
protected:
    // `machines` machines on two feet each; growth off everywhere.
    void FeetTrain(int machines)
    {
        BuildTrain(machines);
        // Machines sit at even indices. Each gets two feet, is made non-static and has growth
        // switched off, so a test sees what opening the screen turns on.
        for (long i = 0; i < Train()->GetNumberOfElements(); i += 2) {
            ASSERT_TRUE(MachineAt(i)->ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 2));
            MachineAt(i)->SetStatic(false);
            MachineAt(i)->SetThermalGrowth(false);
        }
    }
    CSHThermalGrowth* OpenOn(long index)
    {
        Controller()->SetCurrentElementIndex(index);
        return Open<CSHThermalGrowth>(CSHThermalGrowth::WINDOW_ID);
    }
    // The caller owns the menu; InitializeMenu fills it, and only the item ids come back for
    // contains checks.
    static QList<int> MenuIds(CSHThermalGrowth* screen, CJXMenu& menu)
    {
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    // The current element in the document view, which stepping moves.
    static int CurrentIndex() { return Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT); }
};

TEST_F(ThermalGrowthScreenTest, OpeningSwitchesGrowthOnWithoutMarkingTheDocument)
{
    FeetTrain(2);
    // The train is marked unmodified first, so the check after opening shows that switching growth
    // on automatically does not mark the document.
    Train()->ClearState(true);
    ASSERT_FALSE(Train()->IsModified());
    CSHThermalGrowth* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(MachineAt(2)->GetThermalGrowth());
    EXPECT_FALSE(Train()->IsModified());
    // With growth on, the enable button is enabled and shows text 1985. After growth is switched
    // off it shows text 1987, and the button's slot turns growth back on.
    EXPECT_TRUE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(1985));
    EXPECT_TRUE(screen->m_pThermalGrowthControl->m_bVerticalDirection);
    // The control holds both fixations of the machine and starts in the vertical direction.
    EXPECT_EQ(screen->m_pThermalGrowthControl->GetNumberOfElements(), 2);
    // The size its pictures are drawn for.
    EXPECT_EQ(screen->m_pThermalGrowthControl->size(), QSize(310, 192));
    // The letter of the machine, as on every other screen.
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1779 B");

    screen->OnMenu(CSHThermalGrowth::MENU_GROWTH_OFF);
    EXPECT_FALSE(MachineAt(2)->GetThermalGrowth());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(1987));
    screen->slotEnableButtonClicked();
    EXPECT_TRUE(MachineAt(2)->GetThermalGrowth());
    delete screen;
}

TEST_F(ThermalGrowthScreenTest, EditingAValueWhileOffSwitchesGrowthOn)
{
    FeetTrain(2);
    CSHThermalGrowth* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    screen->OnMenu(CSHThermalGrowth::MENU_GROWTH_OFF);
    // An edit of a dimension value while growth is off switches growth on again.
    screen->slotDimensionModified(0);
    EXPECT_TRUE(MachineAt(0)->GetThermalGrowth());
    delete screen;
}

TEST_F(ThermalGrowthScreenTest, OneEligibleMachineOffersNoStepping)
{
    FeetTrain(2);
    // With B static, A is the only eligible machine.
    MachineAt(2)->SetStatic(true);
    CSHThermalGrowth* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    {
        CJXMenu menu(screen);
        EXPECT_FALSE(MenuIds(screen, menu).contains(CSHThermalGrowth::MENU_NEXT_MACHINE));
    }
    // Both long joystick keys are consumed but move nowhere: the index stays 0.
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(CurrentIndex(), 0);
    // Still the growths of one machine, which the title names.
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1779 A");
    delete screen;
}

// The shipped title says which screen this is, as the menu entry that opens
// it does, and names the machine whose growths it shows: also in a train of
// two where the other machine is static, so that there is nothing to step to.
TEST_F(ThermalGrowthScreenTest, TheShippedTitleNamesTheScreenAndTheMachine)
{
    // The shipped texts 1719, 1779 and 1780 replace the fixture's "text n" strings, so the title
    // is checked with real wording.
    const QMap<int, QString> shipped = k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR));
    QMap<int, QString> texts = SetupTexts();
    for (int n : { 1719, 1779, 1780 })
        texts.insert(n, shipped.value(n));
    k4test::UseEnglishTexts(texts);
    const QString screenName = shipped.value(1719);
    ASSERT_FALSE(screenName.isEmpty());
    for (const bool firstStatic : { false, true }) {
        // BuildTrain only adds elements while the train is short, so the second pass reuses the
        // train. FeetTrain then just resets its machines before A's static flag is set.
        FeetTrain(2);
        MachineAt(0)->SetStatic(firstStatic);
        CSHThermalGrowth* screen = OpenOn(2);
        ASSERT_NE(screen, nullptr);
        const QString title = screen->GetTitleLabel()->text();
        // The title must contain text 1719 in any letter case and end with B's letter, whether or
        // not A is static.
        EXPECT_TRUE(title.contains(screenName, Qt::CaseInsensitive)) << title.toStdString();
        EXPECT_TRUE(title.endsWith(" B")) << firstStatic << ": " << title.toStdString();
        delete screen;
    }
}

TEST_F(ThermalGrowthScreenTest, SteppingVisitsEligibleMachinesOnly)
{
    FeetTrain(4);
    // The machines A to D sit at indices 0, 2, 4 and 6. B is static and C stands on a single
    // flange, so only A and D are eligible.
    MachineAt(2)->SetStatic(true);
    ASSERT_TRUE(MachineAt(4)->ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, 1));
    MachineAt(4)->SetStatic(false);
    CSHThermalGrowth* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    {
        CJXMenu menu(screen);
        EXPECT_TRUE(MenuIds(screen, menu).contains(CSHThermalGrowth::MENU_NEXT_MACHINE));
    }
    // A step from A skips B and C and lands on D. The enable button follows D's growth state, and
    // the title names D.
    screen->OnMenu(CSHThermalGrowth::MENU_NEXT_MACHINE);
    EXPECT_EQ(CurrentIndex(), 6);
    EXPECT_TRUE(MachineAt(6)->GetThermalGrowth() == screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1779 D");
    // Long joystick 0x3004 from D returns to A.
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(CurrentIndex(), 0);

    // Alone among the eligible: the hint says there is none other.
    MachineAt(6)->SetStatic(true);
    // Now A and B are the eligible pair, so a step from B goes to A and the next one goes back to
    // B.
    MachineAt(2)->SetStatic(false);
    ASSERT_TRUE(Controller()->HasSeveralTwoFixationMachines());
    Controller()->SetCurrentElementIndex(2);
    screen->OnMenu(CSHThermalGrowth::MENU_NEXT_MACHINE);
    EXPECT_EQ(CurrentIndex(), 0);
    screen->OnMenu(CSHThermalGrowth::MENU_NEXT_MACHINE);
    EXPECT_EQ(CurrentIndex(), 2);
    delete screen;
}

TEST_F(ThermalGrowthScreenTest, DirectionEntryNamesTheTrainKind)
{
    FeetTrain(2);
    CSHThermalGrowth* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    // The entry's text depends on both the train type and the direction. A vertical train shows
    // text 5286 or 5288 and a horizontal one text 5290 or 5292, the first of each for the vertical
    // direction.
    for (bool vertical : { false, true }) {
        Train()->SetTrainType(vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        for (bool verticalDirection : { true, false }) {
            screen->m_pThermalGrowthControl->SetVerticalDirection(verticalDirection);
            CJXMenu menu(screen);
            screen->InitializeMenu(menu);
            const CJXOptionListItem* item = menu.GetOptions().ItemById(CSHThermalGrowth::MENU_DIRECTION);
            ASSERT_NE(item, nullptr);
            const int expected = vertical ? (verticalDirection ? 5286 : 5288) : (verticalDirection ? 5290 : 5292);
            EXPECT_EQ(item->m_strText, Text(expected)) << vertical << verticalDirection;
        }
    }
    // The loop left the direction horizontal, and the menu command switches it back to vertical.
    screen->OnMenu(CSHThermalGrowth::MENU_DIRECTION);
    EXPECT_TRUE(screen->m_pThermalGrowthControl->m_bVerticalDirection);
    delete screen;
}

TEST_F(ThermalGrowthScreenTest, BackReturnsToTheDimensions)
{
    FeetTrain(2);
    CSHThermalGrowth* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    // Key 0x3009 opens window 30000 and no other recorded window.
    Press(screen, 0x3009);
    EXPECT_EQ(manager->OpenedIds(), QList<int>({ 30000 }));
    delete screen;
}

TEST_F(ThermalGrowthScreenTest, CalculatorAcceptsWithBackAndCancelsWithF1)
{
    FeetTrain(2);
    Controller()->SetCurrentElementIndex(0);
    SetInputs(20.0, 70.0, 1000.0, 2);
    // The calculator is a modal popup on a shown parent. EditGrowthValue blocks until the popup
    // exits, so the key is pressed from the WhenShown timer once the popup is active.
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    double value = 1.5;
    {
        CSHThermalGrowthCalculator popup(&parent);
        WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) { Press(p, 0x3009); });
        // Accepting writes the calculated 0.567 over the 1.5 passed in. The result label shows
        // text 3348 and the value rounded to 0.57.
        popup.EditGrowthValue(value, 1, 1);
        EXPECT_NEAR(value, 0.567, 1e-9);
        EXPECT_EQ(popup.m_pLResult->text(), Text(3348) + " 0.57 " + CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_METRIC));
    }
    {
        CSHThermalGrowthCalculator popup(&parent);
        value = 1.5;
        bool consumed = true;
        WhenShown<CSHThermalGrowthCalculator>([&consumed](CSHThermalGrowthCalculator* p) {
            // Key 0x300A is reported as not consumed, and the value passed in stays at 1.5.
            consumed = p->OnHardKey(0x300A);
        });
        popup.EditGrowthValue(value, 0, 0);
        EXPECT_EQ(value, 1.5);
        EXPECT_FALSE(consumed);
    }
    {
        // Accepted from the menu: written into the last foot's vertical growth.
        MachineAt(0)->GetFixationAt(0)->SetYThermalGrowth(0.1, "0.1");
        CSHThermalGrowthCalculator popup(&parent);
        WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) { Press(p, 0x3009); });
        // Here (1, 1) reaches fixation 1's Y growth, while fixation 0's Y value of 0.1 is left
        // alone.
        popup.EditFixationGrowth(1, 1);
        EXPECT_NEAR(MachineAt(0)->GetFixationAt(1)->GetYThermalGrowth().GetValue(), 0.567, 1e-9);
        EXPECT_DOUBLE_EQ(MachineAt(0)->GetFixationAt(0)->GetYThermalGrowth().GetValue(), 0.1);
    }
}

TEST_F(ThermalGrowthScreenTest, IncompleteInputsWriteNothing)
{
    FeetTrain(2);
    Controller()->SetCurrentElementIndex(0);
    MachineAt(0)->GetFixationAt(0)->SetXThermalGrowth(0.25, "0.25");
    SetInputs(20.0, 70.0, 1000.0, 2);
    // A temporary data object is enough to clear the length, because the inputs are shared
    // statics.
    CSHThermalGrowthData().GetLength()->SetUndefined();
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    CSHThermalGrowthCalculator popup(&parent);
    WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) { Press(p, 0x3009); });
    // Accepting without a length writes nothing: fixation 0's X growth keeps 0.25, and the label
    // shows "---".
    popup.EditFixationGrowth(0, 0);
    EXPECT_DOUBLE_EQ(MachineAt(0)->GetFixationAt(0)->GetXThermalGrowth().GetValue(), 0.25);
    EXPECT_EQ(popup.m_pLResult->text(), Text(3348) + " --- " + CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_METRIC));
}

TEST_F(ThermalGrowthScreenTest, MenuClearEmptiesTheInputsAndAMaterialCancelKeepsTheMaterial)
{
    SetInputs(20.0, 70.0, 1000.0, 4);
    QWidget parent;
    parent.resize(320, 240);
    parent.show();
    {
        CSHThermalGrowthCalculator popup(&parent);
        double value = 0.0;
        // The list popup's handler is armed before slotShowMaterialPopUp, which blocks on the
        // list. Exiting the list with -1 keeps material 4, which is named by text 3301.
        WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) {
            // The material list, cancelled.
            WhenShown<CJXListPopup>([](CJXListPopup* list) { list->ModalExit(-1); });
            p->slotShowMaterialPopUp();
            Press(p, 0x3009);
        });
        popup.EditGrowthValue(value, 0, 0);
        EXPECT_EQ(popup.GetData().GetMaterialIndex(), 4);
        EXPECT_EQ(popup.m_pLMaterialSelection->text(), Text(3301));
    }
    {
        // A second calculator starts with the first one's inputs.
        CSHThermalGrowthCalculator popup(&parent);
        double value = 0.0;
        WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) { Press(p, 0x3009); });
        // The new calculator starts from the inputs the first one left: material 4 gives 12.96e-6
        // × 1000 × 50 = 0.648.
        popup.EditGrowthValue(value, 0, 0);
        EXPECT_NEAR(value, 12.96e-6 * 1000.0 * 50.0, 1e-9);
        EXPECT_EQ(popup.m_pLMaterialSelection->text(), Text(3301));
        EXPECT_DOUBLE_EQ(popup.GetData().GetInitialTemperature()->GetValue(), 20.0);
    }
    {
        CSHThermalGrowthCalculator popup(&parent);
        double value = 0.3;
        WhenShown<CSHThermalGrowthCalculator>([](CSHThermalGrowthCalculator* p) {
            // MENU_CLEAR, chosen from the calculator's own menu, undefines all three inputs before
            // the popup is accepted.
            WhenShown<CJXListPopup>([](CJXListPopup* menu) { menu->ModalExit(CSHThermalGrowthCalculator::MENU_CLEAR); });
            p->ShowMenu();
            Press(p, 0x3009);
        });
        popup.EditGrowthValue(value, 0, 0);
        // Accepted without inputs: the growth entered before stays.
        EXPECT_EQ(value, 0.3);
        EXPECT_FALSE(popup.GetData().GetInitialTemperature()->IsDefined());
        EXPECT_FALSE(popup.GetData().GetTargetTemperature()->IsDefined());
        EXPECT_FALSE(popup.GetData().GetLength()->IsDefined());
        // With the inputs cleared, the result label shows no value.
        EXPECT_EQ(popup.m_pLResult->text(), Text(3348) + " --- " + CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_METRIC));
    }
}

} // namespace
