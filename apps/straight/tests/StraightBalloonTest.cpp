// The info balloon: its rows and columns, the arrow, the highlight walked by
// the joystick with the row's hint on the status bar, and the edit requests.

#include "apps/level/tests/LevelBalloonFixture.h"
#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "common/CJXUnit.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using namespace straightview;

// Uses the shared balloon fixture with this program's balloon and row classes; the caption limit
// of 150 checked below is half of the 300 passed here.
class StraightBalloonTest : public LevelBalloonTest<StraightViewTest, CSTInfoBaloon, CSTInfoBaloonItem, 300> {
protected:
    void FocusBalloon(Qt::FocusReason reason) { Focus(balloon, reason); }
};

TEST_F(StraightBalloonTest, TheCaptionColumnIsOneAndAHalfTheWidestCaptionAtMostHalfTheBalloon)
{
    const QFontMetrics metrics(balloon->font());
    QString caption = "M";
    // Grows a string of M characters until it is at least 40 px wide, so the expected values
    // follow from the measured font.
    while (metrics.boundingRect(caption).width() < 40)
        caption += "M";
    const int width = metrics.boundingRect(caption).width();
    balloon->AddItem(new CSTInfoBaloonItem("i", "", ""));
    balloon->AddItem(new CSTInfoBaloonItem(caption, "", ""));
    balloon->AddItem(new CSTInfoBaloonItem("i", "", ""));
    // The caption column is 1.5 times the widest caption; a 44 px caption gives 66. The row height
    // is 20.
    EXPECT_EQ(balloon->GetCaptionWidth(), width * 3 / 2);
    EXPECT_EQ(balloon->GetRowHeight(), 20);
    // A null item is ignored, so the count stays at 3.
    balloon->AddItem(nullptr);
    EXPECT_EQ(balloon->GetItemCount(), 3);

    balloon->AddItem(new CSTInfoBaloonItem(caption + caption + caption + caption, "", ""));
    // Four copies of the caption would exceed the limit, so the width stops at 150.
    EXPECT_EQ(balloon->GetCaptionWidth(), 150);

    // A clear forgets the widest caption.
    balloon->Clear();
    EXPECT_EQ(balloon->GetItemCount(), 0);
    EXPECT_EQ(balloon->GetCaptionWidth(), 0);
    balloon->AddItem(new CSTInfoBaloonItem(caption, "", ""));
    // After the clear, the width is measured again from the remaining caption. With a 44 px
    // caption, the first row's editor is expected at (300 - 33 - 18, 3 + 20) = (249, 23).
    EXPECT_EQ(balloon->GetCaptionWidth(), width * 3 / 2);
    // An editor of a row is centred on the value column's centre, below the row.
    EXPECT_EQ(balloon->GetItemPosition(0), QPoint(300 - width * 3 / 4 - 2 * 9, 3 + 20));
    // A row past the end, or -1, gives (0, 0).
    EXPECT_EQ(balloon->GetItemPosition(1), QPoint(0, 0));
    EXPECT_EQ(balloon->GetItemPosition(-1), QPoint(0, 0));
}

TEST_F(StraightBalloonTest, AValueRowShowsTheValueWithItsEnglishUnit)
{
    CBValue value;
    value = 12.5;
    value.SetPrecision(1);
    CSTInfoBaloonItem row("Offset", value, "hint");
    // The value text is the value string, a space, and the English name of its unit.
    EXPECT_EQ(row.GetValueText(), value.GetString(true) + " " + CJXUnit::GetEnglishUnit(value.SelectUnit()));
    EXPECT_EQ(row.GetValueText(), "12.5 mm");
    // The row keeps its own copy.
    value = 3.0;
    EXPECT_EQ(row.GetValueText(), "12.5 mm");
    // A text row shows its text unchanged.
    EXPECT_EQ(CSTInfoBaloonItem("Name", "P1", "").GetValueText(), "P1");
}

TEST_F(StraightBalloonTest, TheArrowSitsOnTheBottomEdgeOnlyWhenPlaced)
{
    Fill(2);
    window->show();
    QImage image = Image();
    // No arrow yet: the frame fills the balloon.
    EXPECT_EQ(balloon->GetArrowX(), -1);
    // With no arrow placed, the frame colour reaches pixel row 129 near the bottom.
    EXPECT_EQ(At(image, 150, 129), kFrame);
    EXPECT_FALSE(Contains(image, kBalloonArrow));

    // SetArrowPosition takes a global x, so balloon-local x 100 is mapped to global first.
    const int globalX = balloon->mapToGlobal(QPoint(100, 0)).x();
    balloon->SetArrowPosition(globalX);
    // The stored arrow x is 6 left of the given point: 100 - 6 = 94.
    EXPECT_EQ(balloon->GetArrowX(), 100 - 6);
    image = Image();
    EXPECT_EQ(At(image, 100, 126), kBalloonArrow);
    EXPECT_EQ(At(image, 150, 122), kFrame);
    // With the arrow the frame ends higher: pixel row 122 is still frame, row 125 is not.
    EXPECT_NE(At(image, 150, 125), kFrame);

    // Placed at 0 or left of the balloon: none.
    balloon->SetArrowPosition(balloon->mapToGlobal(QPoint(6, 0)).x());
    // Local x 6 minus 6 gives 0, which draws no arrow, just like -1.
    EXPECT_EQ(balloon->GetArrowX(), 0);
    image = Image();
    EXPECT_FALSE(Contains(image, kBalloonArrow));
    EXPECT_EQ(At(image, 150, 129), kFrame);
}

TEST_F(StraightBalloonTest, RowsAreCentredAndOnlyTheFocusedOneIsHighlighted)
{
    Fill(3);
    window->show();
    // Three rows of 20 in a frame of 130: the first at (130 - 60) / 2.
    QImage image = Image();
    const int capX = 7;
    // The value column starts 14 px right of the caption column.
    const int valueX = balloon->GetCaptionWidth() + 14;
    // (130 - 60) / 2 = 35, so pixel row 34 is frame, 36 is inside the first row, and the third row
    // ends before 96.
    EXPECT_EQ(At(image, capX, 34), kFrame);
    EXPECT_EQ(At(image, capX, 36), kRow);
    EXPECT_EQ(At(image, valueX, 36), kRow);
    EXPECT_EQ(At(image, capX, 94), kRow);
    EXPECT_EQ(At(image, capX, 96), kFrame);
    // No row is highlighted before the balloon has focus.
    EXPECT_FALSE(Contains(image, kRowFocused));

    // Focus for a reason other than back-tab highlights the first row.
    FocusBalloon(Qt::OtherFocusReason);
    image = Image();
    EXPECT_EQ(At(image, capX, 36), kRowFocused);
    EXPECT_EQ(At(image, valueX, 36), kRowFocused);
    EXPECT_EQ(At(image, capX, 56), kRow);
}

TEST_F(StraightBalloonTest, TheHighlightLeavesTheRowsAtBothEndsWithTheEmptyHint)
{
    Fill(2);
    const int stack = Bar()->GetMessageStackSize();
    // Tab focus highlights row 0 and pushes exactly one message onto the status bar.
    FocusBalloon(Qt::TabFocusReason);
    EXPECT_EQ(balloon->GetFocusedItem(), 0);
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack + 1);
    // The hint reaches the bar only when the balloon paints.
    Image();
    EXPECT_EQ(Bar()->GetCurrentMessage(), "hint 0");

    EXPECT_TRUE(balloon->OnJoystick(0x3003));
    Image();
    EXPECT_EQ(Bar()->GetCurrentMessage(), "hint 1");
    // Moving past the last row returns false and leaves the index at 2, one past the end, with an
    // empty hint; more presses keep it there.
    EXPECT_FALSE(balloon->OnJoystick(0x3003));
    EXPECT_EQ(balloon->GetFocusedItem(), 2);
    EXPECT_FALSE(balloon->OnJoystick(0x3003));
    EXPECT_EQ(balloon->GetFocusedItem(), 2);
    Image();
    EXPECT_EQ(Bar()->GetCurrentMessage(), "");

    EXPECT_TRUE(balloon->OnJoystick(0x3002));
    EXPECT_TRUE(balloon->OnJoystick(0x3002));
    // Moving above the first row sets the index to -1 and does not consume the key.
    EXPECT_FALSE(balloon->OnJoystick(0x3002));
    EXPECT_EQ(balloon->GetFocusedItem(), -1);
    EXPECT_FALSE(balloon->OnJoystick(0x3002));
    EXPECT_EQ(balloon->GetFocusedItem(), -1);
    const QImage image = Image();
    EXPECT_FALSE(Contains(image, kRowFocused));
    EXPECT_EQ(Bar()->GetCurrentMessage(), "");
    // Painting swaps its message, never adds one.
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack + 1);

    // Enter with no row highlighted still asks, with -1.
    QSignalSpy edits(balloon, &CSTInfoBaloon::signalEdit);
    EXPECT_TRUE(balloon->OnHardKey(0x3008));
    ASSERT_EQ(edits.size(), 1);
    // The edit signal carries the row and the key; Enter sends 0 as the key.
    EXPECT_EQ(edits[0], QList<QVariant>({ -1, 0 }));

    // Focus out pops the balloon's message.
    before->setFocus();
    ASSERT_TRUE(k4test::WaitFor([&] { return before->hasFocus(); }));
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack);

    // Back-tab highlights the last row; the index survives a clear.
    balloon->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(k4test::WaitFor([&] { return balloon->hasFocus(); }));
    // The index stays at 1 after the clear even though no rows remain, and the hint becomes empty.
    EXPECT_EQ(balloon->GetFocusedItem(), 1);
    balloon->Clear();
    EXPECT_EQ(balloon->GetFocusedItem(), 1);
    Image();
    EXPECT_EQ(Bar()->GetCurrentMessage(), "");
}

TEST_F(StraightBalloonTest, EnterClearAndNumberKeysAskForAnEditOfTheRow)
{
    Fill(4);
    QSignalSpy edits(balloon, &CSTInfoBaloon::signalEdit);
    EXPECT_TRUE(balloon->OnJoystick(0x3003));
    EXPECT_TRUE(balloon->OnJoystick(0x3003));
    EXPECT_TRUE(balloon->OnHardKey(0x3008));
    EXPECT_TRUE(balloon->OnHardKey(0x300E));
    EXPECT_TRUE(balloon->OnNumericKey(0x3013));
    // Key 0x300A is not consumed and emits nothing, so there are three signals, not four.
    EXPECT_FALSE(balloon->OnHardKey(0x300A));
    ASSERT_EQ(edits.size(), 3);
    // Two moves from the start reach row 2; Enter sends key 0 and the other keys send their own
    // codes.
    EXPECT_EQ(edits[0], QList<QVariant>({ 2, 0 }));
    EXPECT_EQ(edits[1], QList<QVariant>({ 2, 0x300E }));
    EXPECT_EQ(edits[2], QList<QVariant>({ 2, 0x3013 }));
}

TEST_F(StraightBalloonTest, TheJoystickWalksAndZoomsTheLine)
{
    MakeLineAt({ 0, 100, 200, 300 });
    CWEViewSingleLine* view = SetView(0.8f, 0.0f, 1);
    EXPECT_TRUE(balloon->OnJoystick(0x3001));
    // From focused point 1, key 0x3001 moves to 2 and 0x3000 back to 1; the long keys 0x3005 and
    // 0x3004 jump to the last and first of the four points.
    EXPECT_EQ(view->GetFocusedPosition().first, 2);
    EXPECT_TRUE(balloon->OnJoystick(0x3000));
    EXPECT_EQ(view->GetFocusedPosition().first, 1);
    EXPECT_TRUE(balloon->OnJoystickLong(0x3005));
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    EXPECT_TRUE(balloon->OnJoystickLong(0x3004));
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    EXPECT_TRUE(balloon->OnJoystickLong(0x3006));
    // Long 0x3006 multiplies the scale by 1.6 and long 0x3007 divides it back.
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.8f * 1.6f);
    EXPECT_TRUE(balloon->OnJoystickLong(0x3007));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.8f);

    // Without a single-line view the keys are consumed and do nothing.
    CWEViewController::DeleteInstance();
    CJXSingleton<CWEGridController>::DestroyInstance();
    EXPECT_TRUE(balloon->OnJoystickLong(0x3005));
    EXPECT_TRUE(balloon->OnJoystick(0x3000));
}

} // namespace
