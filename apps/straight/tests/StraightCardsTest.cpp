// The card row and the button bar of the new line wizard.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/level/tests/LevelCardsTests.h"

#include "apps/straight/setup/CSTButtonBar.h"
#include "apps/straight/setup/CSTCard.h"
#include "apps/straight/setup/CSTCardButton.h"
#include "apps/straight/setup/CSTCardWidget.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QObject>
#include <QSignalSpy>

namespace {

class StraightCardsTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        // The cards get ids 10, 11 and 12 at positions 0, 1 and 2, so any mix-up between id and
        // position shows in the expectations.
        row.resize(310, 170);
        // Identifiers differ from the positions.
        for (int id : { 10, 11, 12 })
            row.AddCard(id, 0x09001010, 0x0900100F, 0x09001011, QString::number(id), QString("hint %1").arg(id));
    }
    CSTCardWidget row;
};

TEST_F(StraightCardsTest, KeysAskForEditsByIdentifierOrPosition)
{
    QSignalSpy edits(&row, &CSTCardWidget::signalEditRequest);
    row.SetCurrentCard(11);
    EXPECT_TRUE(row.OnHardKey(0x3008));
    EXPECT_TRUE(row.IsEditRequested());
    EXPECT_TRUE(row.OnHardKey(0x300E));
    EXPECT_TRUE(row.OnNumericKey(0x3013));
    EXPECT_FALSE(row.OnHardKey(0x300A));
    ASSERT_EQ(edits.size(), 3);
    // Enter and 0x300E report card id 11, while the numeric key reports position 1.
    EXPECT_EQ(edits[0], QList<QVariant>({ 11, 0 }));
    EXPECT_EQ(edits[1], QList<QVariant>({ 11, 0x300E }));
    EXPECT_EQ(edits[2], QList<QVariant>({ 1, 0x3013 }));
    EXPECT_EQ(row.GetCurrentCardHint(), "hint 11");
}

TEST_F(StraightCardsTest, TheJoystickLeavesTheRowAtItsEnds)
{
    row.SetCurrentCard(12);
    // Moving right past the last card returns false and sets position 3, one past the end, with no
    // hint.
    EXPECT_FALSE(row.OnJoystick(0x3001));
    EXPECT_EQ(row.GetCurrentPosition(), 3);
    EXPECT_EQ(row.GetCurrentCardHint(), "");
    EXPECT_TRUE(row.OnJoystick(0x3000));
    EXPECT_EQ(row.GetCurrentPosition(), 1);
    EXPECT_TRUE(row.OnJoystick(0x3000));
    EXPECT_FALSE(row.OnJoystick(0x3000));
    // Moving left past the first card sets position -1 and returns false.
    EXPECT_EQ(row.GetCurrentPosition(), -1);
    EXPECT_TRUE(row.OnJoystick(0x3001));
    EXPECT_EQ(row.GetCurrentPosition(), 1);
    // Key 0x3002 is not consumed by the row.
    EXPECT_FALSE(row.OnJoystick(0x3002));

    // Enter after leaving the row clamps back to the last card.
    row.SetCurrentPosition(3);
    QSignalSpy edits(&row, &CSTCardWidget::signalEditRequest);
    EXPECT_TRUE(row.OnHardKey(0x3008));
    ASSERT_EQ(edits.size(), 1);
    // From position 3, past the end, Enter clamps to the last card and reports id 12.
    EXPECT_EQ(edits[0][0].toInt(), 12);
}

TEST_F(StraightCardsTest, RemovingCardsKeepsTheCurrentPositionOnARowCard)
{
    row.SetCurrentCard(12);
    row.RemoveCard(12);
    // Removing the current last card moves the position to the new last card, position 1.
    EXPECT_EQ(row.GetCurrentPosition(), 1);
    row.RemoveCard(10);
    row.RemoveCard(11);
    // An unknown id is ignored.
    row.RemoveCard(99);
    EXPECT_EQ(row.GetCardCount(), 0);
    QSignalSpy edits(&row, &CSTCardWidget::signalEditRequest);
    EXPECT_TRUE(row.OnHardKey(0x3008));
    // With no cards left, Enter is still consumed but requests no edit.
    EXPECT_TRUE(edits.isEmpty());
}

TEST_F(StraightCardsTest, CardsSpanTheRowAndTheCurrentOneLiesOnTop)
{
    row.SetCurrentCard(11);
    const int w = row.GetCard(0)->width();
    EXPECT_EQ(row.GetCard(0)->x(), 0);
    // The first card starts at x 0 and the last ends at the row's right edge.
    EXPECT_EQ(row.GetCard(2)->x() + w, row.width());
    // The current card has state 1 and the others state 0.
    EXPECT_EQ(row.GetCard(1)->GetState(), 1);
    EXPECT_EQ(row.GetCard(0)->GetState(), 0);
    // The current card is the last child, drawn above its neighbours.
    EXPECT_EQ(row.children().last(), row.GetCard(1));
}

TEST_F(StraightCardsTest, NearerTheCurrentCardLiesHigherAndOnlyAnEditorKeepsItActive)
{
    row.SetCurrentCard(11);
    // Bottom to top: the leftmost card, the one right of the current, the current.
    const QObjectList order = row.children();
    EXPECT_LT(order.indexOf(row.GetCard(0)), order.indexOf(row.GetCard(2)));
    EXPECT_LT(order.indexOf(row.GetCard(2)), order.indexOf(row.GetCard(1)));

    struct Case {
        Qt::FocusReason reason;
        bool editing;
        int state;
    };
    // After focus out, the current card keeps state 2 only when a numeric key started an edit and
    // focus left with OtherFocusReason. Without an edit it keeps 1, and losing focus to another
    // window or by tab drops it to 0.
    const Case cases[] = {
        { Qt::OtherFocusReason, true, 2 },
        { Qt::OtherFocusReason, false, 1 },
        { Qt::ActiveWindowFocusReason, true, 0 },
        { Qt::TabFocusReason, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reason << " " << c.editing);
        // Each case first gives the row tab focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&row, &in);
        if (c.editing)
            row.OnNumericKey(0x3011);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(&row, &out);
        EXPECT_EQ(row.GetCard(1)->GetState(), c.state);
        EXPECT_EQ(row.GetCard(0)->GetState(), 0);
    }
}

TEST_F(StraightCardsTest, ALabelIsCentredBelowItsTop)
{
    CSTCard* card = row.GetCard(0);
    row.show();
    card->SetText("1 mm");
    card->grab();
    // The label's vertical centre lies halfway between y 138 and the card's bottom pixel.
    EXPECT_EQ(card->GetTextRect().center().y(), (138 + card->height() - 1) / 2);
}

// The card and button bar cases both programs share, with the
// straightness program's classes.
struct StraightCardTraits {
    using Fixture = StraightTest;
    using Card = CSTCard;
    // The same picture ids that SetUp passes to AddCard, in the same order.
    static constexpr long kPictures[3] = { 0x09001010, 0x0900100F, 0x09001011 };
    using Bar = CSTButtonBar;
    using Button = CSTCardButton;
    // The shared tests add buttons through this hook, which calls AddCardWidget.
    static void AddButton(CSTButtonBar& bar, CSTCardButton* button) { bar.AddCardWidget(button); }
    static constexpr long kButtonPictures[3] = { 0x09001003, 0x09001003, 0x09001004 };
};

} // namespace

// Runs the shared card and button bar typed tests with these traits.
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelCardTest, StraightCardTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelButtonBarTest, StraightCardTraits);
