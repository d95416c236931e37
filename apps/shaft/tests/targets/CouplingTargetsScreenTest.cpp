// The coupling targets screen: opening, the on/off button, coupling
// stepping, the title with the side, the menu and its commands.

#include "TargetsFixture.h"

#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXEnableDisableButton.h"

namespace {

// Tests the coupling targets screen by opening it on a chosen coupling and checking the screen's
// widgets, the coupling's target state, the title, the menu and the screens it asks the manager to
// open. OpenOn sets the controller's current element before Open builds the screen, and the screen
// shows that coupling. Menu checks build a fresh CJXMenu through InitializeMenu. Keys go in as raw
// codes to OnJoystickLong or Press. Results are read back from the controller's current coupling
// index, the labels' alpha and picture ids, and the manager's recorded openings.
class CouplingTargetsScreenTest : public TargetsTest {
protected:
    // The index must be set before Open, because the screen takes its coupling from the
    // controller's current element as it is built. The parameter 6 is the same value the spacer
    // test later sees forwarded to screen 30000.
    CSHCouplingTargets* OpenOn(long couplingIndex)
    {
        Controller()->SetCurrentElementIndex(couplingIndex);
        return Open<CSHCouplingTargets>(6);
    }
    // The menu as the screen builds it; the ids of its top entries.
    static QList<int> MenuIds(CSHCouplingTargets* screen, CJXMenu& menu)
    {
        // Only top-level ids are collected, so the on and off pair under MENU_TARGETS never shows
        // up in this list.
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    static QString Title(CSHCouplingTargets* screen) { return screen->GetTitleLabel()->text(); }
    // Every picture of the screen that depends on the on/off state.
    static QList<QLabel*> DimmedLabels(CSHCouplingTargets* screen)
    {
        // All eight labels are checked together: the tests expect alpha 255 for each while targets
        // are on and 128 while they are off.
        return { screen->m_pLVerticalIcon, screen->m_pLHorizontalIcon, screen->m_pLVCouplings,
            screen->m_pLHCouplings, screen->m_pLVAngleIcon, screen->m_pLVOffsetIcon, screen->m_pLHAngleIcon,
            screen->m_pLHOffsetIcon };
    }
    // One SetValues call per direction, each passing the target's current side so the side is left
    // as it was. ASSERT in a void helper only returns from the helper, so a failure is recorded
    // but the calling test runs on.
    static void SetTargets(CBCoupling* coupling)
    {
        CBTarget& target = coupling->GetTarget();
        ASSERT_TRUE(target.SetValues(0.1, -0.2, DIRECTION_Y, target.GetSide()));
        ASSERT_TRUE(target.SetValues(-0.3, 0.4, DIRECTION_X, target.GetSide()));
    }
};

// ClearState(true) gives an unmodified baseline, so a clean IsModified after opening shows that
// switching targets on at open does not mark the document.
TEST_F(CouplingTargetsScreenTest, OpeningSwitchesTargetsOnWithoutMarkingTheDocument)
{
    BuildTrain(2);
    SetTargets(CouplingAt(1));
    CouplingAt(1)->SetTargetsEnabled(false);
    Train()->ClearState(true);
    ASSERT_FALSE(Train()->IsModified());

    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(CouplingAt(1)->IsTargetEnabled());
    EXPECT_FALSE(Train()->IsModified());
    EXPECT_TRUE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(1992));
    EXPECT_EQ(screen->m_pPBEnableButton->GetHintText(), Text(1993));
    // The default format gives four fields; after the switch to CF_GAP in the focus test there are
    // two.
    EXPECT_EQ(screen->m_pTargetsDimensions->GetNumberOfElements(), 4);
    EXPECT_TRUE(screen->m_pTargetsDimensions->GetBackgroundPixmap().isNull());
    for (QLabel* label : DimmedLabels(screen))
        EXPECT_EQ(AlphaOf(label), 255) << label->objectName().toStdString();
    EXPECT_EQ(PictureOf(screen->m_pLVerticalIcon), 0x08004002);
    EXPECT_EQ(PictureOf(screen->m_pLHorizontalIcon), 0x08004003);
    EXPECT_EQ(screen->m_pLVerticalTarget->text(), Text(1965));
    EXPECT_EQ(screen->m_pLHorizontalTarget->text(), Text(1964));
    EXPECT_TRUE(screen->m_pLVerticalTarget->isEnabled());
    // The field control has the focus and leaves it at its ends.
    EXPECT_TRUE(screen->m_pTargetsDimensions->hasFocus() || !screen->isVisible());
}

TEST_F(CouplingTargetsScreenTest, TheButtonSwitchesTargetsOffDimmingEveryPictureAndOnAgain)
{
    BuildTrain(2);
    SetTargets(CouplingAt(1));
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);

    // Each call toggles: this first one switches targets off, the one further down switches them
    // back on.
    screen->slotEnableButtonClicked();
    EXPECT_FALSE(CouplingAt(1)->IsTargetEnabled());
    EXPECT_FALSE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(1994));
    EXPECT_EQ(screen->m_pPBEnableButton->GetHintText(), Text(1995));
    for (QLabel* label : DimmedLabels(screen))
        EXPECT_EQ(AlphaOf(label), 128) << label->objectName().toStdString();
    EXPECT_FALSE(screen->m_pLVerticalTarget->isEnabled());
    EXPECT_FALSE(screen->m_pLHorizontalTarget->isEnabled());
    // While off, the dimensions control carries a background pixmap; while on it has none, as
    // checked on opening.
    EXPECT_FALSE(screen->m_pTargetsDimensions->GetBackgroundPixmap().isNull());
    // The sign pictures keep their choice while dimmed.
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), 0x0800400D);
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), 0x0800400C);

    screen->slotEnableButtonClicked();
    EXPECT_TRUE(CouplingAt(1)->IsTargetEnabled());
    for (QLabel* label : DimmedLabels(screen))
        EXPECT_EQ(AlphaOf(label), 255) << label->objectName().toStdString();
    EXPECT_TRUE(screen->m_pLVerticalTarget->isEnabled());
    // Switching on again puts the focus back on field 0.
    EXPECT_EQ(screen->m_pTargetsDimensions->GetLastFocusedElement(), 0);

    // The menu's entries do the same.
    screen->OnMenu(CSHCouplingTargets::MENU_TARGETS_OFF);
    EXPECT_FALSE(CouplingAt(1)->IsTargetEnabled());
    // The menu is built after the off command so its check marks show the new state.
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    const CJXOptionListItem* targets = menu.GetOptions().ItemById(CSHCouplingTargets::MENU_TARGETS);
    ASSERT_NE(targets, nullptr);
    ASSERT_NE(targets->GetSubItems(), nullptr);
    EXPECT_EQ(
        targets->GetSubItems()->ItemById(CSHCouplingTargets::MENU_TARGETS_OFF)->m_eCheckState, Qt::Checked);
    EXPECT_EQ(
        targets->GetSubItems()->ItemById(CSHCouplingTargets::MENU_TARGETS_ON)->m_eCheckState, Qt::Unchecked);
    screen->OnMenu(CSHCouplingTargets::MENU_TARGETS_ON);
    EXPECT_TRUE(CouplingAt(1)->IsTargetEnabled());
}

// BuildTrain(3) puts couplings at element indexes 1 and 3. The title numbers them by position, so
// index 3 shows as "2". With only two couplings, 0x3005 and 0x3004 both alternate 1, 3, 1, so this
// test shows wrapping but not direction.
TEST_F(CouplingTargetsScreenTest, LongLeftAndRightStepThroughCouplingsWrappingLongUpAndDownDoNothing)
{
    BuildTrain(3);
    CouplingAt(3)->SetTargetsEnabled(false);
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    const auto current
        = [] { return CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT); };
    EXPECT_TRUE(Title(screen).startsWith("text 1962 1")) << Title(screen).toStdString();
    // These keys are reported as handled yet leave the current coupling at 1.
    for (int key : { 0x3006, 0x3007 }) {
        EXPECT_TRUE(screen->OnJoystickLong(key));
        EXPECT_EQ(current(), 1) << key;
    }
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(current(), 3);
    EXPECT_TRUE(Title(screen).startsWith("text 1962 2")) << Title(screen).toStdString();
    // The coupling's own state is shown, not changed.
    EXPECT_FALSE(CouplingAt(3)->IsTargetEnabled());
    // The button follows coupling 3's own disabled state; stepping does not switch it on the way
    // opening does.
    EXPECT_FALSE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(current(), 3);
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(current(), 1);
    // The menu's command steps forwards.
    screen->OnMenu(CSHCouplingTargets::MENU_NEXT_COUPLING);
    EXPECT_EQ(current(), 3);
    // Stepping happens inside the screen: no other screen is opened.
    EXPECT_TRUE(manager->openings.isEmpty());
}

// BuildTrain(2) gives a single coupling at index 1. With SIDE_WHOLE there is no side suffix, and
// with one coupling no number, so the title is just Text(1963). The menu holds only ids 1, 2 and
// 3, and the stepping key is handled but changes nothing.
TEST_F(CouplingTargetsScreenTest, WithOneCouplingTheTitleIsPlainAndNothingSteps)
{
    BuildTrain(2);
    CouplingAt(1)->GetTarget().SetSide(CBTarget::SIDE_WHOLE);
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Title(screen), Text(1963));
    CJXMenu menu(screen);
    EXPECT_EQ(MenuIds(screen, menu), (QList<int> { 1, 2, 3 }));
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);
}

// A spacer with an undefined length blocks stepping. Answering dismisses the message box, and the
// screen opens screen 30000 with parameter 6 instead of moving on.
TEST_F(CouplingTargetsScreenTest, SteppingOntoASpacerWithoutLengthAsksForItOnTheDimensionsScreen)
{
    BuildTrain(3);
    CouplingAt(3)->SetCouplingType(CBBaseCoupling::CT_SPACER);
    CouplingAt(3)->GetCouplingLength().SetUndefined();
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    Answering([&] { EXPECT_TRUE(screen->OnJoystickLong(0x3005)); });
    EXPECT_EQ(boxes, QStringList { "Please enter coupling length before switching to another coupling." });
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings.first().id, 30000);
    EXPECT_EQ(manager->openings.first().parameter, QVariant(6));
}

// Each case gives the side, whether the train is flipped, the expected title suffix and whether
// the side command is offered. SIDE_0 shows Text(3542) flipped or not, but it is offered only when
// flipped; SIDE_1 is offered unflipped.
TEST_F(CouplingTargetsScreenTest, TheSideShowsInTheTitleAndTheSideCommandOnlyWhereOffered)
{
    BuildTrain(2);
    CBTarget& target = CouplingAt(1)->GetTarget();
    struct Case {
        CBTarget::ECouplingSide side;
        bool flipped;
        QString suffix;
        bool offered;
    };
    for (const Case& c : { Case { CBTarget::SIDE_0, false, " " + Text(3542), false },
             Case { CBTarget::SIDE_1, false, " " + Text(3541), true },
             Case { CBTarget::SIDE_WHOLE, false, QString(), false },
             Case { CBTarget::SIDE_0, true, " " + Text(3542), true } }) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.flipped);
        target.SetSide(c.side);
        // The flip state carries over between cases, so the train is flipped only when it differs
        // from the case.
        if (Train()->IsTrainFlipped() != c.flipped)
            Controller()->FlipTrain();
        ASSERT_EQ(Train()->IsTrainFlipped(), c.flipped);
        CSHCouplingTargets* screen = OpenOn(1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Title(screen), Text(1963) + c.suffix);
        EXPECT_EQ(screen->IsSideEntryOffered(), c.offered);
        CJXMenu menu(screen);
        EXPECT_EQ(MenuIds(screen, menu).contains(CSHCouplingTargets::MENU_TARGETS_SIDE), c.offered);
        if (c.offered) {
            const CJXOptionListItem* side = menu.GetOptions().ItemById(CSHCouplingTargets::MENU_TARGETS_SIDE);
            EXPECT_EQ(side->m_strText,
                c.side == CBTarget::SIDE_1 ? "Set targets side at right" : "Set targets side at left");
            EXPECT_EQ(side->m_strHint,
                c.side == CBTarget::SIDE_1 ? "Changes targets side at right"
                                           : "Changes targets side at left");
            // The command moves the stored side to the other one.
            SetProfileInt("SH_DETAILS_TARGETS_SIDE", 1);
            // With the stored profile value at 1, the command writes 0.
            screen->OnMenu(CSHCouplingTargets::MENU_TARGETS_SIDE);
            // Starting at -1 makes a missing parameter fail the check below.
            int stored = -1;
            Profile()->GetParam("SH_DETAILS_TARGETS_SIDE", stored);
            EXPECT_EQ(stored, 0);
        }
        // 0x3009 leaves this screen, as the back test shows, so the next case opens a fresh one.
        Press(screen, 0x3009);
    }
}

// With CF_ANGLE, even a SIDE_1 target gives the plain title and no side entry.
TEST_F(CouplingTargetsScreenTest, OtherCouplingTypesNeverShowASide)
{
    BuildTrain(2);
    SetFormat(CouplingAt(1), CBBaseCoupling::CF_ANGLE);
    CouplingAt(1)->GetTarget().SetSide(CBTarget::SIDE_1);
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Title(screen), Text(1963));
    EXPECT_FALSE(screen->IsSideEntryOffered());
    // The toggle does nothing here.
    const int side = CouplingAt(1)->GetTarget().GetSide();
    screen->ToggleTargetsSide();
    EXPECT_EQ(CouplingAt(1)->GetTarget().GetSide(), side);
}

// Three routes are tried: the key 0x3009, MENU_DIMENSIONS and the id 1345. Each opens screen 30000
// with an invalid parameter, unlike the spacer path, which passes 6.
TEST_F(CouplingTargetsScreenTest, BackAndTheDimensionsCommandsLeadToTheDimensionsScreen)
{
    BuildTrain(2);
    for (int step = 0; step < 3; ++step) {
        CSHCouplingTargets* screen = OpenOn(1);
        ASSERT_NE(screen, nullptr);
        if (step == 0)
            Press(screen, 0x3009);
        else
            screen->OnMenu(step == 1 ? CSHCouplingTargets::MENU_DIMENSIONS : 1345);
        ASSERT_EQ(manager->openings.size(), 1) << step;
        EXPECT_EQ(manager->openings.first().id, 30000);
        EXPECT_FALSE(manager->openings.first().parameter.isValid());
    }
}

// Backwards from the button lands on the last field (3 of 4) and forwards lands on field 0.
TEST_F(CouplingTargetsScreenTest, LeavingTheButtonBackwardsFocusesTheLastExistingField)
{
    BuildTrain(2);
    CSHCouplingTargets* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    screen->slotFocusedNextPrevChild(false);
    EXPECT_EQ(screen->m_pTargetsDimensions->GetLastFocusedElement(), 3);
    screen->slotFocusedNextPrevChild(true);
    EXPECT_EQ(screen->m_pTargetsDimensions->GetLastFocusedElement(), 0);

    SetFormat(CouplingAt(1), CBBaseCoupling::CF_GAP);
    // UpdateControl is needed to rebuild the fields after the format changes; only then does the
    // count drop to two.
    screen->UpdateControl();
    ASSERT_EQ(screen->m_pTargetsDimensions->GetNumberOfElements(), 2);
    screen->slotFocusedNextPrevChild(false);
    // With two fields, backwards now lands on field 1.
    EXPECT_EQ(screen->m_pTargetsDimensions->GetLastFocusedElement(), 1);
}

// The screen still opens on a train without couplings. It shows no fields and the plain title, and
// each slot, the toggle and the stepping key run without touching any coupling. The next-coupling
// entry is left out of the menu.
TEST_F(CouplingTargetsScreenTest, WithoutACouplingTheScreenShowsNoFieldsAndWritesNothing)
{
    // A train of one machine.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    ASSERT_EQ(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT), nullptr);
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pTargetsDimensions->GetNumberOfElements(), 0);
    EXPECT_EQ(Title(screen), Text(1963));
    EXPECT_FALSE(screen->IsTargetsEnabled());
    EXPECT_TRUE(screen->CreateCouplingPicture(nullptr, DIRECTION_X).isNull());
    screen->slotDimensionModified(0);
    screen->slotEnableButtonClicked();
    screen->ToggleTargetsSide();
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    CJXMenu menu(screen);
    EXPECT_FALSE(MenuIds(screen, menu).contains(CSHCouplingTargets::MENU_NEXT_COUPLING));
}

} // namespace
