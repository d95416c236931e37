/*
 * Checks a two-column properties table and its cell painter. Each test builds the table on a shown
 * screen that records the keys passed on to it and fills it with named rows. It then sends key
 * codes or paints, and checks the current cell, the emitted signal and the recorded keys. SetUp
 * writes solid-colour bar pictures, so a painted pixel shows which bar the painter chose. Key
 * clears the record before each send, so each check sees only that key's effect.
 */
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "frame/widgets/CJXPropertiesTableDelegate.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QSize>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// The table is created with the screen as its parent, so the fixture keeps only a raw pointer and
// never deletes it.
class PropertiesTableTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Selected rows green, opaque rows red, transparent rows blue.
        for (long id : { 0x3000021L, 0x3000022L, 0x3000023L })
            WritePicture(id, QSize(4, 30), QColor(0, 255, 0));
        // Each set of three pictures gets one colour, so a sampled pixel names the set without
        // telling which of the three was drawn.
        for (long id : { 0x300001eL, 0x300001fL, 0x3000020L })
            WritePicture(id, QSize(4, 30), QColor(255, 0, 0));
        for (long id : { 0x300001bL, 0x300001cL, 0x300001dL })
            WritePicture(id, QSize(4, 30), QColor(0, 0, 255));
        screen.show();
        table = new CJXPropertiesTable(&screen);
        table->setColumnCount(2);
        // At 200 pixels high, six 30-pixel rows fit (200 / 30 = 6.67).
        // RemoveAllLeavesEmptyRowsForTheHeight expects that count.
        table->setGeometry(0, 0, 200, 200);
        table->show();
    }
    // Numbering starts at 0 on every call, so a second Fill repeats the names "name 0" onward
    // below the existing rows.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            table->AddRow(QString("name %1").arg(i), QPixmap(), QString("value %1").arg(i));
    }
    // count goes straight to SendKeyEvent; LongPressesJumpToTheEnds passes 1, every other test 0.
    // Flushing posted events makes sure a key handed on toward the screen has arrived before
    // screen.keys is checked.
    void Key(int key, int count = 0)
    {
        screen.keys.clear();
        CJXWidgetInterface::SendKeyEvent(table, key, count);
        QCoreApplication::sendPostedEvents();
    }
    // These flags choose which kinds of key the screen records, so joystick, long joystick and
    // hard keys the table declines all show up in keys.
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::JoystickLong
        | KeyRecordingScreen::HardKey };
    CJXPropertiesTable* table = nullptr;
};

// After three rows the cursor sits on the value column of row 0. Key 0x3008 emits signalReturnRow
// with that row instead of reaching the screen.
TEST_F(PropertiesTableTest, AddRowAppendsThirtyPixelRowsAndGoesBackToTheFirstValue)
{
    Fill(3);
    EXPECT_EQ(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->rowHeight(row), 30);
        EXPECT_EQ(table->item(row, 0)->text(), QString("name %1").arg(row));
        EXPECT_EQ(table->item(row, 1)->text(), QString("value %1").arg(row));
        EXPECT_EQ(table->item(row, 1)->textAlignment(), Qt::AlignCenter);
    }
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 1);
    // The spy must exist before the key is sent, or the emission is missed.
    QSignalSpy returned(table, &CJXPropertiesTable::signalReturnRow);
    Key(0x3008);
    ASSERT_EQ(returned.count(), 1);
    EXPECT_EQ(returned.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(screen.keys.isEmpty());
}

// Each case hides some rows, places the cursor and sends one key. 0x3003 moves to the next shown
// row below and 0x3002 to the next shown row above, wrapping at the ends. For example, from 0 with
// rows 1 and 2 hidden, 0x3003 lands on 3. When all five rows are hidden the cursor stays put.
TEST_F(PropertiesTableTest, VerticalStepsWrapAndSkipHiddenRows)
{
    Fill(5);
    struct Case {
        QList<int> hidden;
        int from;
        int key;
        int to;
    } cases[] = {
        { {}, 4, 0x3003, 0 },
        { {}, 0, 0x3002, 4 },
        { {}, 2, 0x3003, 3 },
        { { 1, 2 }, 0, 0x3003, 3 },
        { { 1, 2 }, 3, 0x3002, 0 },
        { { 0 }, 1, 0x3002, 4 }, // wraps over a hidden first row
        { { 0, 1, 2, 3, 4 }, 2, 0x3003, 2 }, // nothing to stop at
        { { 0, 1, 2, 3, 4 }, 2, 0x3002, 2 },
    };
    for (const Case& c : cases) {
        // All five rows are reset on every case, so one case's hidden rows never carry into the
        // next.
        for (int row = 0; row < 5; ++row)
            table->setRowHidden(row, c.hidden.contains(row));
        table->setCurrentCell(c.from, 1);
        Key(c.key);
        EXPECT_EQ(table->currentRow(), c.to) << c.from << " key " << std::hex << c.key;
        EXPECT_EQ(table->currentColumn(), 1);
        EXPECT_TRUE(screen.keys.isEmpty()) << "consumed";
    }
}

// Keys the table does not handle reach the screen exactly once and leave the cursor on (1, 1).
TEST_F(PropertiesTableTest, LeftRightAndOtherHardKeysGoToTheWindow)
{
    Fill(3);
    table->setCurrentCell(1, 1);
    for (int key : { 0x3000, 0x3001, 0x3009, 0x300E, 0x300A, 0x300D }) {
        Key(key);
        EXPECT_EQ(screen.keys, QList<int> { key }) << std::hex << key;
        EXPECT_EQ(table->currentRow(), 1);
        EXPECT_EQ(table->currentColumn(), 1);
    }
    // A PC keyboard letter stops at the table.
    screen.keys.clear();
    // This is a plain Qt key release, not a SendKeyEvent code. Calling ignore() first means
    // isAccepted can only come back true if the table accepted it.
    QKeyEvent letter(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    letter.ignore();
    QCoreApplication::sendEvent(table, &letter);
    EXPECT_TRUE(letter.isAccepted());
    EXPECT_TRUE(screen.keys.isEmpty());
}

// A count of 1 marks the long press. 0x3007 jumps to the last shown row and 0x3006 to the first
// shown row, skipping hidden ones.
TEST_F(PropertiesTableTest, LongPressesJumpToTheEnds)
{
    Fill(2);
    Key(0x3007, 1);
    EXPECT_EQ(screen.keys, QList<int> { 0x3007 }); // too short a table
    // Three more rows make five, indexes 0 to 4, so the last row is 4.
    Fill(3);
    table->setCurrentCell(2, 1);
    Key(0x3007, 1);
    EXPECT_EQ(table->currentRow(), 4);
    EXPECT_TRUE(screen.keys.isEmpty());
    Key(0x3006, 1);
    EXPECT_EQ(table->currentRow(), 0);
    // With rows 0 and 4 hidden, the ends become 3 and 1.
    table->setRowHidden(4, true);
    table->setRowHidden(0, true);
    Key(0x3007, 1);
    EXPECT_EQ(table->currentRow(), 3);
    Key(0x3006, 1);
    EXPECT_EQ(table->currentRow(), 1);
    // With every row hidden, 0x3007 leaves the cursor on row 1, where 0x3006 put it.
    for (int row = 0; row < 5; ++row)
        table->setRowHidden(row, true);
    Key(0x3007, 1);
    EXPECT_EQ(table->currentRow(), 1);
    // 0x3004 with count 1 is not taken by the table, so it is passed to the screen.
    Key(0x3004, 1);
    EXPECT_EQ(screen.keys, QList<int> { 0x3004 });
}

// RemoveAll leaves six item-less rows, the number of 30-pixel rows that fit the height, and
// GetFilledRowCount reports 0. The next AddRow drops those empty rows and starts again at row 0.
TEST_F(PropertiesTableTest, RemoveAllLeavesEmptyRowsForTheHeight)
{
    Fill(3);
    table->RemoveAll();
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->item(0, 0), nullptr);
    EXPECT_EQ(table->GetFilledRowCount(), 0);
    table->AddRow("first", QPixmap(), "1");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "first");
}

// An empty name leaves the name cell as it was, while the value is always replaced. Row 7 has no
// items, so that call changes nothing and adds no row.
TEST_F(PropertiesTableTest, UpdateRowChangesTheValueAndANonEmptyName)
{
    Fill(2);
    table->UpdateRow(1, QPixmap(), "new value", QString());
    EXPECT_EQ(table->item(1, 1)->text(), "new value");
    EXPECT_EQ(table->item(1, 0)->text(), "name 1");
    table->UpdateRow(1, QPixmap(), "again", "new name");
    EXPECT_EQ(table->item(1, 0)->text(), "new name");
    table->UpdateRow(7, QPixmap(), "nowhere", "none"); // a row without items
    EXPECT_EQ(table->rowCount(), 2);
}

// With the first column at 100 the value column gets 96, so x 150 lies in the value column and x
// 50 in the name column. y 5 is row 0 and y 35 is row 1.
TEST_F(PropertiesTableTest, RowsArePaintedOverTheirBars)
{
    Fill(3);
    table->SetFirstColumnWidth(100);
    EXPECT_EQ(table->columnWidth(1), 96);
    const QImage image = table->grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 5), QColor(0, 255, 0)); // the current value
    EXPECT_EQ(image.pixelColor(50, 5), QColor(255, 0, 0)); // a name
    EXPECT_EQ(image.pixelColor(150, 35), QColor(0, 0, 255)); // another value
}

// Paints one cell straight through the delegate, without a table, for each mix of the delegate
// flag, column and state. The bar colour tells which picture set it used.
TEST_F(PropertiesTableTest, PainterChoosesTheBarByStateColumnAndStyle)
{
    QStandardItemModel model(1, 2);
    struct Case {
        bool style;
        int column;
        QStyle::State state;
        QColor bar;
    } cases[] = {
        { false, 0, QStyle::State_Selected | QStyle::State_Enabled, QColor(0, 255, 0) },
        { false, 1, QStyle::State_Selected | QStyle::State_Enabled, QColor(0, 255, 0) },
        { false, 0, QStyle::State_Selected, QColor(255, 0, 0) }, // selected but disabled
        { false, 1, QStyle::State_Selected, QColor(0, 0, 255) },
        { false, 0, QStyle::State_Enabled, QColor(255, 0, 0) },
        { true, 0, QStyle::State_Enabled, QColor(0, 0, 255) },
    };
    for (const Case& c : cases) {
        // With the flag true, an enabled, unselected name cell gets the transparent (blue) bar
        // instead of the opaque (red) one.
        CJXPropertiesTableDelegate delegate(nullptr, c.style);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 30);
        option.state = c.state;
        // The canvas is 4 pixels taller than the 30-pixel cell, so a bar shifted down still lands
        // on the image.
        QImage image = Canvas(60, 34);
        {
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, c.column));
        }
        // Two pixels down, over the whole width.
        EXPECT_EQ(image.pixelColor(1, 2), c.bar) << c.style << " " << c.column << " " << c.state;
        EXPECT_EQ(image.pixelColor(30, 31), c.bar);
        EXPECT_EQ(image.pixelColor(58, 20), c.bar);
        // Row 1 lies above the shifted bar, so it must stay fully transparent.
        EXPECT_EQ(image.pixelColor(30, 1).alpha(), 0);
    }
}

} // namespace
