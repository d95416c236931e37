/*
 * Tests for CJXListWidget built on SkinFixture. Each test fills one list that sits inside a
 * KeyRecordingScreen parent, sends it key events and processes the posted events. It then checks
 * the selection, the emitted signals, the keys the list passed up to the parent, and pixels from a
 * grab of the widget. SetUp writes the selection-bar pictures in a single green, so pixel checks
 * can tell the bar apart from text and digits. TearDown resets the class-wide shortcut flag and
 * the status-bar singleton so that no test leaks state into the next. Every check of parent.keys
 * comes after a Deliver() call.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace {

class ListWidgetTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // The blue selection bar in a colour of its own.
        WritePicture(0x400002E, QSize(6, 20), QColor(0, 200, 0));
        WritePicture(0x400002F, QSize(8, 20), QColor(0, 200, 0));
        WritePicture(0x4000030, QSize(6, 20), QColor(0, 200, 0));
        parent.show();
        list = new CJXListWidget(&parent);
    }
    void TearDown() override
    {
        // ShowNumericalShortcuts is static and shared by all lists.
        // HiddenShortcutsAreNeitherDrawnNorHandled turns it off, so it is restored here even when
        // that test stops part way through.
        CJXListWidget::ShowNumericalShortcuts(true);
        // The status bar singleton is created by GetInstance in
        // SelectedItemsHintGoesToTheStatusBar. Destroying it means the next test does not start
        // from an old message.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }

    // Builds content whose ids run 100, 101, … in text order and gives the list a fixed 200x100
    // geometry. The tests' numbers depend on that size: ten 20 px rows make a 200 px content
    // height, and four stretched columns are 50 px each. Calling Fill again replaces the content
    // of the same list.
    void Fill(
        const QStringList& texts, Qt::Orientation orientation = Qt::Vertical, bool withShortcuts = false)
    {
        CJXOptionList content;
        int id = 100;
        for (const QString& text : texts) {
            if (withShortcuts)
                content.AddItemWithNumericalShortcut(id++, text);
            else
                content.AddItem(id++, text);
        }
        list->SetContent(content, orientation);
        list->setGeometry(0, 0, 200, 100);
        list->show();
    }
    // count defaults to 0; the tests pass 1 for the held variants of a key, which the comments
    // call long presses.
    void Key(int key, int count = 0) { CJXWidgetInterface::SendKeyEvent(list, key, count); }
    void Deliver() { QCoreApplication::sendPostedEvents(); }

    // The widget around a list: records the keys the list passes on.
    KeyRecordingScreen parent { KeyRecordingScreen::Joystick | KeyRecordingScreen::NumericKey };
    CJXListWidget* list = nullptr;
};

} // namespace

// Traced: selecting 1 from no selection emits (1, -1), and selecting 5 in a three-item list clears
// the selection and emits (-1, 1). The later 5 and -3 find it already at -1 and emit nothing, so
// there are exactly two signals.
TEST_F(ListWidgetTest, SelectionOutsideTheListSelectsNothingOnce)
{
    Fill({ "a", "b", "c" });
    QSignalSpy changes(list, &CJXListWidget::signalSelectionChanged);
    list->SetSelectedItem(1);
    list->SetSelectedItem(5);
    EXPECT_EQ(list->GetSelectedItem(), -1);
    list->SetSelectedItem(5);
    list->SetSelectedItem(-3);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0), QVariantList({ 1, -1 }));
    EXPECT_EQ(changes.at(1), QVariantList({ -1, 1 }));

    // SetItem outside the list changes nothing.
    list->SetItem(3, CJXOptionListItem(9, "x", QIcon(), nullptr, 0, -1));
    list->SetItem(-1, CJXOptionListItem(9, "x", QIcon(), nullptr, 0, -1));
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetContent().IndexById(9), -1);
    list->SetItem(2, CJXOptionListItem(9, "x", QIcon(), nullptr, 0, -1));
    EXPECT_EQ(list->GetContent().IndexById(9), 2);
}

TEST_F(ListWidgetTest, JoystickMovesTheSelectionAndPassesAtTheEnds)
{
    Fill({ "a", "b", "c" });
    list->SetSelectedItem(0);
    // Item 0 is the first item, so this key has nowhere to go in the list and is passed to the
    // parent.
    Key(0x3002);
    Deliver();
    EXPECT_EQ(parent.keys, QList<int>({ 0x3002 }));
    // These two keys stay in the list (parent.keys does not grow) and move the selection from 0 to
    // the last item, 2.
    Key(0x3003);
    Key(0x3007, 1);
    Deliver();
    EXPECT_EQ(list->GetSelectedItem(), 2);
    // At the last item this key passes on as well; it is the single 0x3003 in the expected list
    // below.
    Key(0x3003);
    // The other axis is the parent's.
    Key(0x3001);
    Deliver();
    EXPECT_EQ(parent.keys, QList<int>({ 0x3002, 0x3003, 0x3001 }));
    EXPECT_EQ(list->GetSelectedItem(), 2);
    // Long left and right stop at the list.
    Key(0x3004, 1);
    Deliver();
    EXPECT_EQ(parent.keys.size(), 3);

    Fill({ "a", "b", "c", "d" }, Qt::Horizontal);
    list->SetCyclic(true);
    // Cyclic horizontal list of 4: from 3, 0x3001 wraps to 0 and 0x3000 wraps back to 3.
    list->SetSelectedItem(3);
    Key(0x3001);
    Deliver();
    EXPECT_EQ(list->GetSelectedItem(), 0);
    Key(0x3000);
    Deliver();
    EXPECT_EQ(list->GetSelectedItem(), 3);
    // From no selection "previous" lands on n - 2.
    list->SetSelectedItem(-1);
    Key(0x3000);
    Deliver();
    EXPECT_EQ(list->GetSelectedItem(), 2);
}

TEST_F(ListWidgetTest, DigitsSelectOrActivate)
{
    // Items 1 and 4 carry the digit 2.
    Fill({ "Alpha", "Delta", "Bravo", "Echo", "Charlie" });
    // The content is copied, its shortcut numbers are overwritten by hand and set back. This
    // overrides what AddItem gave, so two items share one digit.
    CJXOptionList content = list->GetContent();
    const int shortcuts[] = { 7, 2, 3, 3, 2 };
    for (int i = 0; i < content.m_items.size(); ++i)
        content.m_items[i].m_iShortcut = shortcuts[i];
    list->SetContent(content, Qt::Vertical);

    // In this mode a digit only moves the selection. Each press of 0x3010 goes to the next item
    // carrying the matching shortcut and wraps: 1, 4, then 1 again.
    list->SetShortcutForSelectionOnly();
    QList<int> selected;
    for (int press = 0; press < 3; ++press) {
        Key(0x3010);
        Deliver();
        selected << list->GetSelectedItem();
    }
    EXPECT_EQ(selected, QList<int>({ 1, 4, 1 }));
    // A digit that no item carries is still consumed.
    Key(0x3017);
    // Minus and point are consumed in this mode only.
    Key(0x3019);
    Deliver();
    // Both keys were consumed, so nothing at all reached the parent.
    EXPECT_TRUE(parent.keys.isEmpty());
}

TEST_F(ListWidgetTest, DigitActivatesAfterADelay)
{
    Fill({ "Alpha", "Bravo", "Delta", "Charlie" }, Qt::Vertical, true);
    QSignalSpy activated(list, &CJXListWidget::signalItemActivated);
    QElapsedTimer clock;
    clock.start();
    Key(0x3011); // 3
    Deliver();
    // The digit selects item 2 at once, but activation is deferred, so no signal has come yet.
    EXPECT_EQ(list->GetSelectedItem(), 2);
    EXPECT_TRUE(activated.isEmpty());
    ASSERT_TRUE(activated.wait(2000));
    // The signal arrives after at least 140 ms; the 2000 ms wait only bounds the test.
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_EQ(activated.first(), QVariantList({ 2 }));

    Key(0x3019);
    Deliver();
    // Outside the selection-only mode of DigitsSelectOrActivate, 0x3019 is not consumed and
    // reaches the parent.
    EXPECT_EQ(parent.keys, QList<int>({ 0x3019 }));

    // Enter activates at once.
    Key(0x3008);
    Deliver();
    EXPECT_EQ(activated.size(), 2);
}

TEST_F(ListWidgetTest, HiddenShortcutsAreNeitherDrawnNorHandled)
{
    Fill({ "Alpha", "Bravo" }, Qt::Vertical, true);
    // Counts pure blue pixels in a fresh grab; the digits are the list's blue drawing.
    const auto bluePixels = [this] {
        const QImage image = list->grab().toImage();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::blue))
                    ++blue;
        return blue;
    };
    EXPECT_GT(bluePixels(), 0);
    CJXListWidget::ShowNumericalShortcuts(false);
    // Called after the static flag changes so that the next grab reflects it.
    list->InvalidateCache();
    EXPECT_EQ(bluePixels(), 0);
    Key(0x3010);
    Deliver();
    // With shortcuts hidden the digit selects nothing and goes to the parent.
    EXPECT_EQ(list->GetSelectedItem(), -1);
    EXPECT_EQ(parent.keys, QList<int>({ 0x3010 }));

    // Greyed digits are drawn grey and keys pass on as well.
    CJXListWidget::ShowNumericalShortcuts(true);
    list->GrayNumericalShortcuts(true);
    EXPECT_EQ(bluePixels(), 0);
    Key(0x3010);
    Deliver();
    // Greyed digits are drawn but not handled, so the parent gets its second key.
    EXPECT_EQ(parent.keys.size(), 2);
}

TEST_F(ListWidgetTest, SelectedItemsHintGoesToTheStatusBar)
{
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    ASSERT_NE(bar, nullptr);
    CJXOptionList content;
    content.AddItem(1, "open", QIcon(), nullptr, 0x4002000).m_strHint = "Opens a file";
    content.AddItem(2, "plain", QIcon(), nullptr, 0).m_strHint = "No picture";
    content.AddItem(3, "none", QIcon(), nullptr, -1).m_strHint = "Nothing";
    list->SetContent(content, Qt::Vertical);
    list->setGeometry(0, 0, 200, 100);
    list->show();
    list->SetSelectedItem(0);
    // An item with a picture value prefixes its hint with "$" and that value in decimal: 0x4002000
    // is 67117056. Items with 0 or -1 show the hint alone.
    EXPECT_EQ(bar->GetCurrentMessage(), "$67117056 Opens a file");
    list->SetSelectedItem(1);
    EXPECT_EQ(bar->GetCurrentMessage(), "No picture");
    list->SetSelectedItem(2);
    EXPECT_EQ(bar->GetCurrentMessage(), "Nothing");
    // A hidden list writes nothing.
    list->hide();
    list->SetSelectedItem(0);
    // The hidden list's selection change left the previous message in place.
    EXPECT_EQ(bar->GetCurrentMessage(), "Nothing");
}

TEST_F(ListWidgetTest, ScrolledListPullsBackWhenItGrows)
{
    Fill({ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
    ASSERT_EQ(list->GetContentSize().height(), 200);
    list->SetSelectedItem(6);
    // Ten 20 px rows in a 100 px view: row 6 spans 120–140, so an offset of -40 puts its bottom at
    // the view's bottom edge. That shifts row 0 to -40..-20, out of view.
    EXPECT_EQ(list->GetScrollOffset(), QPoint(0, -40));
    EXPECT_TRUE(list->IsItemVisible(6));
    EXPECT_FALSE(list->IsItemVisible(0));
    list->resize(200, 300);
    // At 300 px the view is taller than the 200 px content, so no offset is needed and it returns
    // to 0.
    EXPECT_EQ(list->GetScrollOffset(), QPoint(0, 0));
}

TEST_F(ListWidgetTest, SelectedItemLiesOnTheBarAndDigitsAreBlue)
{
    Fill({ "Alpha", "Bravo", "Delta" }, Qt::Vertical, true);
    list->SetSelectedItem(1);
    const QImage image = list->grab().toImage();
    const QRect item = list->ItemRect(1);
    // One pixel inside item 1's rect shows the green bar; the same column in item 0 does not.
    EXPECT_EQ(image.pixelColor(item.left() + 1, item.top() + 1), QColor(0, 200, 0));
    EXPECT_NE(image.pixelColor(item.left() + 1, list->ItemRect(0).top() + 1), QColor(0, 200, 0));
    // The digit of item 0 starts 10 pixels left of its right edge.
    const QRect first = list->ItemRect(0);
    int blueColumns = 0;
    int leftmost = first.right();
    // Scans item 0's rect column by column. The break leaves only the y loop, so each column with
    // blue is counted once and leftmost ends as the first such column.
    for (int x = first.left(); x <= first.right(); ++x)
        for (int y = first.top(); y <= first.bottom(); ++y)
            if (image.pixelColor(x, y) == QColor(Qt::blue)) {
                leftmost = qMin(leftmost, x);
                ++blueColumns;
                break;
            }
    EXPECT_GT(blueColumns, 0);
    // Where the same digit's first blue column lies when drawn at x = 0.
    QImage probe(20, 20, QImage::Format_ARGB32);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        painter.setPen(Qt::blue);
        CJXPainter::DrawTinyNumber(painter, 0, 0, "2");
    }
    int glyphStart = -1;
    for (int x = 0; x < probe.width() && glyphStart < 0; ++x)
        for (int y = 0; y < probe.height(); ++y)
            if (probe.pixelColor(x, y) == QColor(Qt::blue)) {
                glyphStart = x;
                break;
            }
    ASSERT_GE(glyphStart, 0);
    // Worked: if first.right() were 199 and glyphStart 1, the digit's first blue column would be
    // at 190, meaning the number is drawn from 10 px left of the right edge.
    EXPECT_EQ(leftmost, first.right() - 10 + glyphStart);
}

TEST_F(ListWidgetTest, EmptyListStretchesToNothingAndPassesKeys)
{
    Fill({});
    // With no items, stretching yields row height 0 while the content width still fills the 200 px
    // widget.
    list->StretchContent();
    EXPECT_EQ(list->GetRowHeight(), 0);
    EXPECT_EQ(list->GetContentWidth(), 200);
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 })
        Key(key);
    Deliver();
    // An empty list consumes none of the four movement keys.
    EXPECT_EQ(parent.keys, QList<int>({ 0x3000, 0x3001, 0x3002, 0x3003 }));
    const QImage image = list->grab().toImage();
    // Nothing of the list's own: the grab shows the plain background.
    EXPECT_EQ(image.pixelColor(5, 5), image.pixelColor(150, 80));

    Fill({ "a", "b", "c", "d" }, Qt::Horizontal);
    list->StretchContent();
    // Four horizontal items stretched across 200 px get 50 px each, and the row takes the full 100
    // px height.
    EXPECT_EQ(list->GetItemWidths(), QVector<int>({ 50, 50, 50, 50 }));
    EXPECT_EQ(list->GetRowHeight(), 100);
}
