// The cards, the card grid and the button bar of the new surface wizard.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/level/tests/LevelCardsTests.h"

#include "apps/flat/setup/CFLButtonBar.h"
#include "apps/flat/setup/CFLCard.h"
#include "apps/flat/setup/CFLCardButton.h"
#include "apps/flat/setup/CFLCardWidget.h"

#include <QFocusEvent>
#include <QObject>
#include <QSignalSpy>

namespace {

class FlatCardsTest : public FlatTest {
protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        grid.resize(302, 192);
    }
    // Cards 10, 11, ... (identifiers differ from the positions) with the
    // wizard's pictures, or a taller active picture (the straightness
    // wizard's 100 x 160 card).
    static void AddCards(CFLCardWidget& widget, int count, bool tallActive = false)
    {
        for (int i = 0; i < count; ++i)
            widget.AddCard(10 + i, 0x9014000 + 3 * i, 0x9014001 + 3 * i, tallActive ? TALL_ACTIVE : 0x9014002 + 3 * i,
                QString::number(i), QString("hint %1").arg(10 + i));
    }
    static constexpr long TALL_ACTIVE = 0x9001009;

    CFLCardWidget grid;
};

TEST_F(FlatCardsTest, TheJoystickWalksTheGridAndLeavesItAtItsEdges)
{
    AddCards(grid, 6);
    QSignalSpy tabs(&grid, &CFLCardWidget::signalTabChanged);
    struct Step {
        int key;
        bool consumed;
        int index;
    };
    // Up on the first row, down on the second, left on the first card and
    // right on the last are not consumed and keep the card.
    const Step steps[] = { { 0x3002, false, 0 }, { 0x3000, false, 0 }, { 0x3001, true, 1 }, { 0x3003, true, 4 },
        { 0x3003, false, 4 }, { 0x3001, true, 5 }, { 0x3001, false, 5 }, { 0x3002, true, 2 }, { 0x3002, false, 2 },
        { 0x3000, true, 1 }, { 0x3004, false, 1 } };
    int moves = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(QString("key %1 from %2").arg(step.key, 0, 16).arg(grid.GetCurrentIndex()).toStdString());
        EXPECT_EQ(grid.OnJoystick(step.key), step.consumed);
        EXPECT_EQ(grid.GetCurrentIndex(), step.index);
        moves += step.consumed ? 1 : 0;
    }
    EXPECT_EQ(tabs.size(), moves);
    EXPECT_EQ(tabs.first().first().value<QWidget*>(), &grid);
    EXPECT_EQ(grid.GetCurrentCardHint(), "hint 11");
}

TEST_F(FlatCardsTest, KeysAskForEditsByIdentifier)
{
    AddCards(grid, 6);
    QSignalSpy edits(&grid, &CFLCardWidget::signalEditRequest);
    grid.SetCurrentCard(13);
    EXPECT_TRUE(grid.OnHardKey(0x3008));
    EXPECT_TRUE(grid.IsEditRequested());
    EXPECT_TRUE(grid.OnHardKey(0x300E));
    EXPECT_TRUE(grid.OnNumericKey(0x3013));
    EXPECT_FALSE(grid.OnHardKey(0x300A));
    ASSERT_EQ(edits.size(), 3);
    EXPECT_EQ(edits[0], QList<QVariant>({ 13, 0 }));
    EXPECT_EQ(edits[1], QList<QVariant>({ 13, 0x300E }));
    EXPECT_EQ(edits[2], QList<QVariant>({ 13, 0x3013 }));
    // An index past the cards (down from an incomplete row) is clamped first.
    grid.SetCurrentIndex(9);
    EXPECT_TRUE(grid.OnHardKey(0x3008));
    EXPECT_EQ(edits.last(), QList<QVariant>({ 15, 0 }));

    // Without cards the keys are swallowed and ask for nothing.
    CFLCardWidget empty;
    QSignalSpy none(&empty, &CFLCardWidget::signalEditRequest);
    EXPECT_TRUE(empty.OnHardKey(0x3008));
    EXPECT_TRUE(empty.OnHardKey(0x300E));
    EXPECT_TRUE(empty.OnNumericKey(0x3010));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(empty.GetCurrentCardHint(), "");
    EXPECT_EQ(empty.GetCardGlobalCenter(3), QPoint(0, 0));
}

TEST_F(FlatCardsTest, CardsFillTheGridAndTheCurrentOneLiesOnTop)
{
    AddCards(grid, 6, true);
    grid.SetCurrentCard(14);
    const QSize normal = grid.GetCard(0)->GetNormalSize();
    ASSERT_EQ(normal, QSize(100, 75));
    // Corners of the grid.
    EXPECT_EQ(grid.GetCard(0)->pos(), QPoint(0, 0));
    EXPECT_EQ(grid.GetCard(2)->geometry().right(), grid.width() - 1);
    EXPECT_EQ(grid.GetCard(5)->geometry().bottom(), grid.height() - 1);
    EXPECT_EQ(grid.GetCard(3)->x(), 0);
    // Between them evenly: the middle column's centre in the middle.
    const int step = (302 - 50 - 50) / 2;
    EXPECT_EQ(grid.GetCard(1)->x(), step + 50 - 50);
    // The current card in its active picture, centred on its place, raised.
    EXPECT_EQ(grid.GetCard(4)->GetState(), 1);
    EXPECT_EQ(grid.GetCard(4)->size(), QSize(100, 75));
    EXPECT_EQ(grid.GetCard(3)->GetState(), 0);
    EXPECT_EQ(grid.children().last(), grid.GetCard(4));
    // The others go down in their order: the last card lies lowest.
    const QObjectList order = grid.children();
    for (int i : { 0, 1, 2 })
        EXPECT_LT(order.indexOf(grid.GetCard(i + 1)), order.indexOf(grid.GetCard(i))) << i;
    EXPECT_LT(order.indexOf(grid.GetCard(5)), order.indexOf(grid.GetCard(3)));
    // Asked for an edit, it shows its active picture, a large one kept
    // inside the grid.
    EXPECT_TRUE(grid.OnHardKey(0x3008));
    grid.UpdateCardStates();
    EXPECT_EQ(grid.GetCard(4)->GetState(), 2);
    EXPECT_EQ(grid.GetCard(4)->size(), QSize(100, 160));
    EXPECT_EQ(grid.GetCard(4)->geometry().bottom(), grid.height() - 1);
    EXPECT_EQ(grid.GetCard(4)->x(), grid.GetCard(1)->x());
}

TEST_F(FlatCardsTest, OneRowOrOneColumnIsLaidOutWithoutSteps)
{
    struct Case {
        int columns;
        int rows;
    };
    for (const Case& c : { Case { 1, 3 }, Case { 3, 1 }, Case { 1, 1 } }) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.columns).arg(c.rows).toStdString());
        CFLCardWidget widget;
        widget.resize(302, 192);
        ASSERT_TRUE(widget.SetColumns(c.columns));
        ASSERT_TRUE(widget.SetRows(c.rows));
        AddCards(widget, 3);
        widget.UpdateCardStates();
        for (int i = 0; i < 3; ++i) {
            const QRect placed = widget.GetCard(i)->geometry();
            EXPECT_TRUE(QRect(0, 0, 302, 192).contains(placed)) << i;
        }
        // The single column or row keeps its cards on one line.
        if (c.columns == 1) {
            EXPECT_EQ(widget.GetCard(0)->x(), widget.GetCard(2)->x());
        }
        if (c.rows == 1) {
            EXPECT_EQ(widget.GetCard(0)->y(), widget.GetCard(2)->y());
        }
        // Counts are fixed once cards exist.
        EXPECT_FALSE(widget.SetColumns(3));
        EXPECT_FALSE(widget.SetRows(2));
        EXPECT_EQ(widget.GetColumns(), c.columns);
    }
}

TEST_F(FlatCardsTest, FocusChangesPickAndDrawTheCurrentCard)
{
    AddCards(grid, 6);
    grid.SetCurrentCard(12);
    QSignalSpy tabs(&grid, &CFLCardWidget::signalTabChanged);
    // Arriving backwards: the last card.
    QFocusEvent backwards(QEvent::FocusIn, Qt::BacktabFocusReason);
    QCoreApplication::sendEvent(&grid, &backwards);
    EXPECT_EQ(grid.GetCurrentIndex(), 5);
    EXPECT_EQ(tabs.size(), 1);
    // Forwards: the current card stays.
    grid.SetCurrentIndex(2);
    QFocusEvent forwards(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&grid, &forwards);
    EXPECT_EQ(grid.GetCurrentIndex(), 2);
    // Leaving for an editor keeps the card active; leaving otherwise not.
    EXPECT_TRUE(grid.OnNumericKey(0x3010));
    QFocusEvent toEditor(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&grid, &toEditor);
    EXPECT_EQ(grid.GetCard(2)->GetState(), 2);
    EXPECT_EQ(grid.GetCard(1)->GetState(), 0);
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&grid, &away);
    EXPECT_EQ(grid.GetCard(2)->GetState(), 1);
    // Arriving clears the edit request.
    QCoreApplication::sendEvent(&grid, &forwards);
    EXPECT_FALSE(grid.IsEditRequested());
}

TEST_F(FlatCardsTest, RemovingTheCurrentLastCardMakesThePreviousOneCurrent)
{
    AddCards(grid, 4);
    grid.SetCurrentCard(13);
    QSignalSpy tabs(&grid, &CFLCardWidget::signalTabChanged);
    grid.RemoveCard(13);
    EXPECT_EQ(grid.GetCurrentIndex(), 2);
    EXPECT_EQ(grid.GetCurrentCardHint(), "hint 12");
    EXPECT_EQ(tabs.size(), 1);
    grid.RemoveCard(99);
    EXPECT_EQ(grid.GetCardCount(), 3);
    EXPECT_EQ(tabs.size(), 1);
    // Down from a row of two cards stays.
    CFLCardWidget two;
    AddCards(two, 2);
    EXPECT_FALSE(two.OnJoystick(0x3003));
}

TEST_F(FlatCardsTest, ACaptionIsCentredBelowSixtyOrBelowOneHundredAndTwoWhileActive)
{
    AddCards(grid, 6, true);
    grid.show();
    CFLCard* card = grid.GetCard(0);
    // A short caption centred below y 60.
    grid.SetCardText(10, "1000.00 mm");
    card->grab();
    EXPECT_EQ(card->GetTextRect().center().y(), QRect(QPoint(0, 60), QPoint(99, 74)).center().y());
    // A large active card's caption below y 102.
    card->SetState(2);
    card->resize(card->GetCardSize());
    card->grab();
    EXPECT_EQ(card->GetTextRect().center().y(), QRect(QPoint(0, 102), QPoint(99, 159)).center().y());
    // Where an editor opens: the caption's centre on the screen.
    EXPECT_EQ(grid.GetCardGlobalCenter(10), card->mapToGlobal(card->GetTextRect().center()));

    // An active picture too low for that keeps the caption in its lowest
    // band, on the card (the wizard's own, as large as the others).
    CFLCardWidget wizardCards;
    wizardCards.resize(302, 192);
    AddCards(wizardCards, 1);
    CFLCard* low = wizardCards.GetCard(0);
    low->SetState(2);
    low->resize(low->GetCardSize());
    ASSERT_LT(low->height(), 102 + CFLCard::CAPTION_HEIGHT);
    low->grab();
    EXPECT_TRUE(low->rect().contains(low->GetTextRect()));
    EXPECT_EQ(low->GetTextRect().center().y(),
        QRect(QPoint(0, low->height() - CFLCard::CAPTION_HEIGHT), QPoint(99, low->height() - 1)).center().y());
}

TEST_F(FlatCardsTest, TheJoystickStopsAtTheEndButtonsAndNeverGoesDownInTheBar)
{
    CFLButtonBar bar;
    bar.resize(302, 20);
    bar.AddCard(new CFLCardButton(7, 0x9001005, 0x9001005, 0x9001006, "go", 0x82, "hint 7"));
    // Not even with one button, which a grid of three columns would step
    // past.
    EXPECT_FALSE(bar.OnJoystick(0x3003));
    EXPECT_FALSE(bar.OnJoystick(0x3002));
    EXPECT_EQ(bar.GetCurrentIndex(), 0);

    bar.InsertCard(0, 6, 0x9001003, 0x9001003, 0x9001004, "back", "hint 6");
    bar.SetCurrentCard(7);
    EXPECT_FALSE(bar.OnJoystick(0x3001));
    EXPECT_EQ(bar.GetCurrentIndex(), 1);
    EXPECT_TRUE(bar.OnJoystick(0x3000));
    EXPECT_FALSE(bar.OnJoystick(0x3000));
    EXPECT_EQ(bar.GetCurrentIndex(), 0);
    EXPECT_EQ(bar.GetCurrentCardHint(), "hint 6");
    // The inserted card is placed as a button.
    EXPECT_EQ(bar.GetCard(0)->geometry(), QRect(0, 0, 151, 20));
}

// The card and button bar cases both programs share, with the flatness
// program's classes.
struct FlatCardTraits {
    using Fixture = FlatTest;
    using Card = CFLCard;
    static constexpr long kPictures[3] = { 0x9014000, 0x9014001, 0x9014002 };
    using Bar = CFLButtonBar;
    using Button = CFLCardButton;
    static void AddButton(CFLButtonBar& bar, CFLCardButton* button) { bar.AddCard(button); }
    static constexpr long kButtonPictures[3] = { 0x9001003, 0x9001003, 0x9001004 };
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelCardTest, FlatCardTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelButtonBarTest, FlatCardTraits);
