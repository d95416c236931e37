// The flange edit screen: standard bolt patterns, shapes, the bolt-pattern
// entries, the count the flange refuses, leaving the screen and stepping.

#include "apps/shaft/results/CSHFlangeControl.h"
#include "apps/shaft/setup/CSHFlangeEdit.h"
#include "apps/shaft/tests/setup/SetupFixture.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>

namespace {

class FlangeEditScreenTest : public SetupTest {
protected:
    // Machine A on feet, the others on a flange with sizes.
    void FlangeTrain(int machines)
    {
        BuildTrain(machines);
        // Elements alternate machine and coupling, so machines sit at even indices; starting at 2
        // leaves machine A on its feet.
        for (long i = 2; i < Train()->GetNumberOfElements(); i += 2) {
            ASSERT_TRUE(MachineAt(i)->ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, 1));
            MachineAt(i)->SetStatic(false);
            CBFlange* flange = FlangeOf(i);
            ASSERT_NE(flange, nullptr);
            for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
                // Both directions get the same flange and bolt sizes, so any later difference
                // between X and Y comes from the test itself.
                flange->GetFlangeSize(d).SetValueAndString(300.0, "300");
                flange->GetBoltsSize(d).SetValueAndString(200.0, "200");
            }
        }
    }
    static CBFlange* FlangeOf(long index)
    {
        // qobject_cast yields null when the first fixation is not a flange, which callers catch
        // with ASSERT_NE.
        return qobject_cast<CBFlange*>(MachineAt(index)->GetFixationAt(0));
    }
    CSHFlangeEdit* OpenOn(long index)
    {
        Controller()->SetCurrentElementIndex(index);
        return Open<CSHFlangeEdit>(CSHFlangeEdit::WINDOW_ID);
    }
    static QList<int> MenuIds(CSHFlangeEdit* screen)
    {
        // A parentless menu that the screen fills; only the item ids are kept, so tests can ask
        // whether an entry is offered.
        CJXMenu menu(nullptr);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
};

TEST_F(FlangeEditScreenTest, StandardPatternsSetCountAndFirstAngle)
{
    FlangeTrain(2);
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    // Each pattern comes in two forms: starting at 0 degrees, and turned by half the bolt spacing,
    // 360 / n / 2. For example, 4 bolts give 360 / 4 / 2 = 45 degrees. The flange stores the angle
    // in radians, so 45 degrees is checked as pi / 4.
    const struct {
        int command;
        long bolts;
        double degrees;
    } cases[] = { { 4, 2, 0 }, { 5, 2, 90 }, { 6, 3, 0 }, { 7, 3, 60 }, { 8, 4, 0 }, { 9, 4, 45 }, { 10, 6, 0 },
        { 11, 6, 30 } };
    for (const auto& c : cases) {
        screen->OnMenu(c.command);
        EXPECT_EQ(FlangeOf(2)->GetNumberOfBolts(), c.bolts) << c.command;
        EXPECT_NEAR(FlangeOf(2)->GetStartingAngle(), c.degrees * M_PI / 180.0, 1e-12) << c.command;
        // The bolt count on the screen's control follows the flange after every command.
        EXPECT_DOUBLE_EQ(screen->m_pFlangeControl->GetBoltsNumber().GetValue(), double(c.bolts));
    }
    delete screen;
}

TEST_F(FlangeEditScreenTest, ShapeChangesRegenerateTheBoltsAtTheSameAngle)
{
    FlangeTrain(2);
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    screen->OnMenu(9); // four bolts from 45 degrees
    // The address of the first bolt tells whether the bolts were rebuilt or kept.
    CBBoltPoint* before = FlangeOf(2)->GetBoltAt(0);
    // The current shapes: nothing happens, the bolts stay the same objects.
    screen->OnMenu(CSHFlangeEdit::MENU_SHAPE_ROUND);
    EXPECT_EQ(FlangeOf(2)->GetBoltAt(0), before);

    // Square bolts keep the count and the 45-degree start of the pattern chosen above, and the
    // bolt-pattern menu entry is withdrawn.
    screen->OnMenu(CSHFlangeEdit::MENU_SHAPE_SQUARE_BOLTS);
    EXPECT_EQ(FlangeOf(2)->GetNumberOfBolts(), 4);
    EXPECT_NEAR(FlangeOf(2)->GetStartingAngle(), M_PI / 4.0, 1e-12);
    EXPECT_FALSE(MenuIds(screen).contains(CSHFlangeEdit::MENU_BOLT_PATTERNS));
    // A square flange with a round bolt circle brings the bolt-pattern entry back.
    screen->OnMenu(CSHFlangeEdit::MENU_SHAPE_SQUARE);
    EXPECT_EQ(FlangeOf(2)->GetBoltsShape(), CBFlange::SHAPE_CIRCLE);
    EXPECT_EQ(FlangeOf(2)->GetFlangeShape(), CBFlange::SHAPE_RECTANGLE);
    EXPECT_TRUE(MenuIds(screen).contains(CSHFlangeEdit::MENU_BOLT_PATTERNS));
    delete screen;
}

TEST_F(FlangeEditScreenTest, ARefusedCountWarnsAndShowsTheFlangesCount)
{
    FlangeTrain(2);
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    screen->OnMenu(8);
    // A count of zero and one far above the range are both refused. Each raises exactly one
    // message box with text 1703, and the flange and the control keep the four bolts that command
    // 8 set.
    for (int count : { 0, 500 }) {
        Answering([&] { screen->m_pFlangeControl->SetNumberOfBolts(count); });
        EXPECT_EQ(boxes, QStringList({ Text(1703) })) << count;
        EXPECT_EQ(FlangeOf(2)->GetNumberOfBolts(), 4) << count;
        EXPECT_DOUBLE_EQ(screen->m_pFlangeControl->GetBoltsNumber().GetValue(), 4.0) << count;
    }
    delete screen;
}

TEST_F(FlangeEditScreenTest, LeavingCopiesTheSizesAndMarksThemEntered)
{
    FlangeTrain(2);
    CBFlange* flange = FlangeOf(2);
    flange->GetFlangeSize(DIRECTION_Y).SetValueAndString(111.0, "111");
    flange->GetBoltsSize(DIRECTION_Y).SetValueAndString(99.0, "99");
    flange->SetManualInputFlag(CBFlange::EManualInputMode(0));
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    // CanClose overwrites the edited Y sizes (111 and 99) with 300 and 200, the values the fixture
    // gave both directions. It also raises the manual input flag from 0 to 1.
    EXPECT_TRUE(screen->CanClose());
    EXPECT_DOUBLE_EQ(flange->GetFlangeSize(DIRECTION_Y).GetValue(), 300.0);
    EXPECT_DOUBLE_EQ(flange->GetBoltsSize(DIRECTION_Y).GetValue(), 200.0);
    EXPECT_EQ(int(flange->GetManualInputFlag()), 1);
    delete screen;
}

TEST_F(FlangeEditScreenTest, SteppingIsOfferedForSeveralFlangeMachinesOnly)
{
    FlangeTrain(3);
    // With machine C static, B is the only non-static flange machine. No next-machine entry is
    // offered, and a step stays on B at index 2.
    MachineAt(4)->SetStatic(true);
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(MenuIds(screen).contains(CSHFlangeEdit::MENU_NEXT_MACHINE));
    screen->SwitchToNextElement();
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);

    // With C free again, a step goes from B to C at index 4, and the title names C through the
    // placeholder of text 1859. The next step wraps back to B and skips A, which stands on its
    // feet.
    MachineAt(4)->SetStatic(false);
    EXPECT_TRUE(MenuIds(screen).contains(CSHFlangeEdit::MENU_NEXT_MACHINE));
    screen->OnMenu(CSHFlangeEdit::MENU_NEXT_MACHINE);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 4);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1859 C");
    screen->OnMenu(CSHFlangeEdit::MENU_NEXT_MACHINE);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);
    delete screen;
}

TEST_F(FlangeEditScreenTest, BackReturnsToTheDimensions)
{
    FlangeTrain(2);
    CSHFlangeEdit* screen = OpenOn(2);
    ASSERT_NE(screen, nullptr);
    // Key 0x3009 opens window 30000 and no other recorded window.
    Press(screen, 0x3009);
    EXPECT_EQ(manager->OpenedIds(), QList<int>({ 30000 }));
    delete screen;
}

} // namespace

TEST_F(FlangeEditScreenTest, BoltCountsOutsideOneToTheLimitAreRefused)
{
    const struct {
        double count;
        bool accepted;
    } cases[] = { { 0.0, false }, { 0.5, false }, { 1.0, true }, { 2.5, true }, { 36.0, true }, { 37.0, false } };
    for (const auto& c : cases) {
        QString message;
        double count = c.count;
        EXPECT_EQ(CSHFlangeControl::ValidateBoltsNumber(&count, nullptr, message), c.accepted) << c.count;
        EXPECT_EQ(message.isEmpty(), c.accepted) << c.count;
    }
}
