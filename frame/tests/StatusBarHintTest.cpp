/*
 * Tests the status bar singleton and the hint bubbles. The bar keeps a current message and a stack
 * of saved ones, shows a battery warning from status bits, turns $KEY_ placeholders into texts or
 * pictures, and ignores message calls while hints are hidden. Bubbles are reached through
 * CJXHintWidget::s_pCurrentHintWidget, which holds at most the newest one. A closed bubble is
 * deleted later, so tests flush deferred deletes before checking a QPointer. HintTest gives the
 * bubbles a shown 320x240 parent to place them within.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/AppFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QSignalSpy>
#include <QWidget>

namespace {

// Deletes the bubbles closed so far.
void StatusBarHintDeleteClosed()
{
    // Closed bubbles are only queued for deletion; sending the posted DeferredDelete events
    // deletes them now, without entering an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class StatusBarTest : public AppFixture {
protected:
    CJXStatusBarWidget* Bar() { return CJXStatusBarWidget::GetInstance(); }
};

TEST_F(StatusBarTest, MessagesStackAndRestore)
{
    // ShowMessage replaces the current message, AddMessage saves it on the stack first, and
    // RestoreMessage pops it back: Z, then A and B give the stack [Z, A] with current B.
    CJXStatusBarWidget::ShowMessage("Z");
    CJXStatusBarWidget::AddMessage("A");
    CJXStatusBarWidget::AddMessage("B");
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("B"));
    CJXStatusBarWidget::RestoreMessage();
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("A"));
    CJXStatusBarWidget::RestoreMessage();
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("Z"));
    // Nothing left to restore.
    CJXStatusBarWidget::RestoreMessage();
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("Z"));

    CJXStatusBarWidget::AddMessage("C");
    // AddMessage saved Z; RemoveRestoredMessage drops that saved entry without changing the
    // current C.
    CJXStatusBarWidget::RemoveRestoredMessage();
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("C"));
    EXPECT_EQ(Bar()->GetMessageStackSize(), 0);

    // Hidden hints change nothing.
    CJXStatusBarWidget::SetHintVisible(false);
    CJXStatusBarWidget::AddMessage("D");
    CJXStatusBarWidget::ShowMessage("E");
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("C"));
    EXPECT_EQ(Bar()->GetMessageStackSize(), 0);
    CJXStatusBarWidget::SetHintVisible(true);
    CJXStatusBarWidget::AddMessage("D");
    CJXStatusBarWidget::SetHintVisible(false);
    CJXStatusBarWidget::RestoreMessage();
    CJXStatusBarWidget::RemoveRestoredMessage();
    // D saved C while hints were visible; once they are hidden, neither RestoreMessage nor
    // RemoveRestoredMessage touches the stack.
    EXPECT_EQ(Bar()->GetMessageStackSize(), 1);
    EXPECT_EQ(Bar()->GetCurrentMessage(), QString("D"));
}

TEST_F(StatusBarTest, BatteryWarningOnlyWithoutSupply)
{
    struct Case {
        int status;
        bool shown;
    } cases[] = {
        { 0x01, true },
        { 0x02, true },
        { 0x03, true },
        { 0x00, false },
        { 0x01 | 0x08, false },
        { 0x02 | 0x10, false },
        { 0x04, false },
    };
    // Bits 0x01 and 0x02 show the warning alone or together; adding 0x08 or 0x10 suppresses it,
    // and 0x04 or 0 shows none.
    for (const Case& c : cases) {
        Bar()->OnBattery(c.status);
        EXPECT_EQ(Bar()->IsBatteryWarningShown(), c.shown) << c.status;
    }
    // The bar follows the battery signal while it is shown.
    Bar()->show();
    emit receiver->signalBatteryChanged(1);
    EXPECT_TRUE(Bar()->IsBatteryWarningShown());
    Bar()->hide();
    emit receiver->signalBatteryChanged(0);
    // While hidden, the bar no longer follows the signal, so status 0 leaves the warning shown.
    EXPECT_TRUE(Bar()->IsBatteryWarningShown());
}

TEST_F(StatusBarTest, KeyNamesBecomeTexts)
{
    QString text = "$KEY_ENTER $KEY_CLR $KEY_DIM $KEY_MEAS $KEY_RES $KEY_MENU $KEY_BACK $KEY_UP $key_enter";
    CJXStatusBarWidget::TranlateKeyPixampsToText(text);
    // Only the listed upper-case names are replaced; $KEY_UP and the lower-case name stay as
    // written.
    EXPECT_EQ(text, QString("Enter CLR DIM MEAS RESULT Menu Back $KEY_UP $key_enter"));

    QPixmap picture;
    EXPECT_TRUE(Bar()->GetInfoPixmap(picture, "KEY_BACK"));
    // A picture is found by key name or by number string; -1 and KEY_NONE find none.
    EXPECT_TRUE(Bar()->GetInfoPixmap(picture, "67108896"));
    EXPECT_FALSE(Bar()->GetInfoPixmap(picture, "-1"));
    EXPECT_FALSE(Bar()->GetInfoPixmap(picture, "KEY_NONE"));
}

TEST_F(StatusBarTest, ADollarWithoutANameIsDrawnAsText)
{
    // Drawn as the bar draws a text without placeholders.
    auto render = [this](const QString& text) {
        CJXStatusBarWidget::ShowMessage(text);
        QImage image(Bar()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Bar()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage dollar = render("Costs $ 5");
    QImage expected(Bar()->size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(CDSDisplayScheme::GetFont(10));
        // The expected image uses font 10, left-aligned and vertically centred in a 310x19 box 5
        // px from the left, the way the bar draws plain text.
        painter.drawText(QRect(5, 0, 310, 19), Qt::AlignLeft | Qt::AlignVCenter, "Costs $ 5");
    }
    EXPECT_EQ(dollar, expected);
    // A placeholder without a picture leaves the text around it.
    const QImage named = render("Costs $KEY_NONE5");
    EXPECT_NE(named, expected);
}

class HintTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The placement cases compute positions from this 320x240 size.
        parent.setFixedSize(320, 240);
        parent.show();
    }
    CJXHintWidget* Current() { return CJXHintWidget::s_pCurrentHintWidget; }
    QWidget parent;
};

TEST_F(HintTest, ASecondBubbleClosesTheFirst)
{
    CJXHintWidget::ShowMessage(&parent, "first", Qt::TopLeftCorner, 0, true);
    QPointer<CJXHintWidget> first = Current();
    ASSERT_NE(first, nullptr);
    CJXHintWidget::ShowWarning(&parent, "second", Qt::TopLeftCorner, 0, true);
    StatusBarHintDeleteClosed();
    // The second call closed the first bubble, which is gone once deferred deletes run.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetText(), QString("second"));
    // An empty text shows nothing.
    CJXHintWidget::ShowError(&parent, "", Qt::TopLeftCorner, 0, true);
    EXPECT_EQ(Current()->GetText(), QString("second"));
    CJXHintWidget::HideMessage();
    // HideMessage clears the current pointer at once, before any deferred delete.
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(HintTest, ClosesOnItsTimeOut)
{
    CJXHintWidget::ShowMessage2(&parent, "soon gone", Qt::TopLeftCorner, 1, true);
    ASSERT_NE(Current(), nullptr);
    QSignalSpy destroyed(Current(), &QObject::destroyed);
    // wait() runs the event loop so that the timeout can fire and the deferred delete can run; the
    // bubble must be gone within 5 s.
    EXPECT_TRUE(destroyed.wait(5000));
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(HintTest, ClosesAtTheNextHardKeyNotTheOneThatOpenedIt)
{
    CJXHintWidget::ShowMessage(&parent, "press a key", false, 0, false);
    QPointer<CJXHintWidget> hint = Current();
    ASSERT_NE(hint, nullptr);
    // The key that made the bubble is still being handled.
    emit receiver->signalHardKeyPressed(0x3008, 1);
    StatusBarHintDeleteClosed();
    ASSERT_FALSE(hint.isNull());
    // After the pending events run, the next key press closes the bubble.
    QCoreApplication::processEvents();
    emit receiver->signalHardKeyPressed(0x3008, 1);
    StatusBarHintDeleteClosed();
    EXPECT_TRUE(hint.isNull());

    // With noKeyClose the keys leave it alone.
    CJXHintWidget::ShowMessage(&parent, "stays", false, 0, true);
    // Passing true as the last argument keeps the bubble open on keys, where the false passed
    // above let them close it.
    hint = Current();
    QCoreApplication::processEvents();
    emit receiver->signalHardKeyPressed(0x3008, 1);
    StatusBarHintDeleteClosed();
    EXPECT_FALSE(hint.isNull());
}

TEST_F(HintTest, PlacementNextToARectangle)
{
    CJXHintWidget::ShowMessage(&parent, "Hint", QRect(150, 50, 100, 20), 0, true);
    ASSERT_NE(Current(), nullptr);
    const int w = Current()->width();
    const int h = Current()->height();
    // With w below 100, a right-aligned bubble stays inside a 100-wide rectangle, which the first
    // case relies on.
    ASSERT_LT(w, 100);
    struct Case {
        QRect rect;
        QPoint expected;
    } cases[] = {
        // Below, right-aligned.
        { QRect(150, 50, 100, 20), QPoint(250 - w, 70) },
        // Below, left-aligned: no room to the left of the right edge.
        { QRect(5, 50, 10, 10), QPoint(5, 60) },
        // Above, right-aligned: no room below.
        { QRect(150, 230, 100, 10), QPoint(250 - w, 230 - h) },
        // Above, left-aligned.
        { QRect(0, 230, 10, 10), QPoint(0, 230 - h) },
        // Room neither above nor below.
        { QRect(0, 5, 320, 234), QPoint(0, 240 - h - 19) },
    };
    for (const Case& c : cases) {
        CJXHintWidget::ShowMessage(&parent, "Hint", c.rect, 0, true);
        EXPECT_EQ(Current()->pos(), c.expected) << c.rect.x() << "," << c.rect.y();
    }
}

TEST_F(HintTest, CornersStripAndCentre)
{
    CJXHintWidget::ShowMessage(&parent, "Hint", Qt::TopLeftCorner, 0, true);
    const int w = Current()->width();
    const int h = Current()->height();
    // Corner bubbles sit 19 px in from the top or bottom edge and flush with the side.
    EXPECT_EQ(Current()->pos(), QPoint(0, 19));
    CJXHintWidget::ShowMessage(&parent, "Hint", Qt::TopRightCorner, 0, true);
    EXPECT_EQ(Current()->pos(), QPoint(320 - w, 19));
    CJXHintWidget::ShowMessage(&parent, "Hint", Qt::BottomRightCorner, 0, true);
    EXPECT_EQ(Current()->pos(), QPoint(320 - w, 240 - h - 19));
    CJXHintWidget::ShowMessage(&parent, "Hint", Qt::BottomLeftCorner, 0, true);
    EXPECT_EQ(Current()->pos(), QPoint(0, 240 - h - 19));
    CJXHintWidget::ShowMessage(&parent, "Hint", false, 0, true);
    // false gives a full-width strip at the bottom position, and true centres the bubble.
    EXPECT_EQ(Current()->geometry(), QRect(0, 240 - h - 19, 320, h));
    CJXHintWidget::ShowMessage(&parent, "Hint", true, 0, true);
    EXPECT_EQ(Current()->pos(), QPoint((320 - w) / 2, (240 - h) / 2));
}

TEST_F(HintTest, WidthFollowsTheText)
{
    const QFontMetrics metrics(CDSDisplayScheme::GetFont(CJXHintWidget::HINT_FONT));
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    CJXHintWidget::ShowError(&parent, "Hi", Qt::TopLeftCorner, 0, true);
    const QMargins margins = Current()->contentsMargins();
    EXPECT_GT(margins.left(), 0);
    const QRect narrow = metrics.boundingRect(QRect(0, 0, 210, 1000), flags, "Hi");
    // The size is the text's bounding box in a 210 px wide column with the hint font, plus the
    // contents margins.
    EXPECT_EQ(Current()->width(), narrow.width() + margins.left() + margins.right());
    EXPECT_EQ(Current()->height(), narrow.height() + margins.top() + margins.bottom());
    // A long text wraps within the maximum width.
    const QString longText = QString("word ").repeated(40);
    CJXHintWidget::ShowError(&parent, longText, Qt::TopLeftCorner, 0, true);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, 210, 1000), flags, longText);
    EXPECT_LE(wrapped.width(), 210);
    EXPECT_EQ(Current()->width(), wrapped.width() + margins.left() + margins.right());
    EXPECT_EQ(Current()->height(), wrapped.height() + margins.top() + margins.bottom());
    // Forty words cannot fit on one line of 210 px, so the wrapped box is more than two lines
    // high.
    EXPECT_GT(Current()->height(), narrow.height() * 2);
    // The strip is as wide as the screen.
    CJXHintWidget::ShowError(&parent, "Hi", false, 0, true);
    EXPECT_EQ(Current()->width(), 320);
}
