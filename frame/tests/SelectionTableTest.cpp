/*
 * Checks a one-column selection table and its cell painter. The table appends 30-pixel rows, moves
 * with the joystick without wrapping, reports the current row through signalReturnRow, and can
 * swallow hard keys entirely. The delegate draws a bar chosen by selection, column and its opaque
 * flag, plus a framed colour swatch and the row picture. SetUp writes solid-colour bars and a grey
 * frame with a transparent middle, so sampled pixels show which part was drawn. PaintCell paints
 * one cell through a delegate without any table.
 */
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "frame/widgets/CJXSelectionTableDelegate.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QSize>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

// A solid fill lets a test tell which of two pictures a cell holds by one pixel's colour.
QPixmap SelectionTestPixmap(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

class SelectionTableTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Selected bars green, opaque ones red, transparent ones blue; the
        // swatch frame grey with a transparent inside.
        for (long id : { 0x3000021L, 0x3000022L, 0x3000023L })
            WritePicture(id, QSize(4, 30), QColor(0, 255, 0));
        for (long id : { 0x300001eL, 0x300001fL, 0x3000020L })
            WritePicture(id, QSize(4, 30), QColor(255, 0, 0));
        for (long id : { 0x300001bL, 0x300001cL, 0x300001dL })
            WritePicture(id, QSize(4, 30), QColor(0, 0, 255));
        // The 12 x 12 grey frame has its inner 8 x 8 (x and y 2 to 9) cleared, leaving a 2-pixel
        // grey border with a swatch colour showing through the middle.
        QImage frame(12, 12, QImage::Format_ARGB32);
        frame.fill(QColor(128, 128, 128));
        for (int y = 2; y < 10; ++y)
            for (int x = 2; x < 10; ++x)
                frame.setPixelColor(x, y, Qt::transparent);
        // Saving at the path the skin resolves for picture 0x7003000 lets painting pick up this
        // frame.
        ASSERT_TRUE(frame.save(CDSDisplayScheme::ConvertPath(
            CDSDisplayScheme::GetPixmapPath(0x7003000).toLatin1().constData())));
        screen.show();
        table = new CJXSelectionTable(&screen);
        table->setColumnCount(1);
        table->setGeometry(0, 0, 200, 150);
        // The one column is set to the table's full 200-pixel width.
        table->SetColumnWidth(200);
        table->show();
    }
    // Every row gets opaque black, the one colour that gets no swatch, so filled rows show only
    // text and bar.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            table->AddRow(QString("row %1").arg(i), QPixmap(), QColor(0, 0, 0));
    }
    // Unlike the properties table, keys are always sent with count 0.
    void Key(int key)
    {
        screen.keys.clear();
        CJXWidgetInterface::SendKeyEvent(table, key, 0);
        QCoreApplication::sendPostedEvents();
    }
    // The colour goes under COLOUR_ROLE in the chosen column of a 1 x 2 model. The 30-pixel cell
    // is painted on a 34-pixel canvas so the shifted bar still lands on it.
    QImage PaintCell(
        CJXSelectionTableDelegate& delegate, const QColor& colour, QStyle::State state, int column = 0)
    {
        QStandardItemModel model(1, 2);
        model.setData(model.index(0, column), colour, CJXSelectionTableDelegate::COLOUR_ROLE);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 30);
        option.state = state;
        QImage image = Canvas(60, 34);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, column));
        return image;
    }
    // Without JoystickLong, only plain joystick and hard keys are recorded.
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::HardKey };
    CJXSelectionTable* table = nullptr;
};

// Removing the current last row 2 sends the cursor back to row 0, not row 1. RemoveAll also drops
// the column, so setColumnCount(1) must come before adding again.
TEST_F(SelectionTableTest, RowsAreAppendedAndTheFirstBecomesCurrent)
{
    Fill(3);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->columnWidth(0), 200);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->rowHeight(row), 30);
        EXPECT_EQ(table->item(row, 0)->text(), QString("row %1").arg(row));
    }
    table->setCurrentCell(2, 0);
    table->RemoveLastRow();
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->currentRow(), 0);
    table->RemoveAll();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->columnCount(), 0);
    EXPECT_EQ(table->GetRowCount(), 0);
    // Removing from an empty table keeps the count at 0.
    table->RemoveLastRow();
    EXPECT_EQ(table->GetRowCount(), 0);
    table->setColumnCount(1);
    table->AddRow("again", QPixmap(), Qt::black);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "again");
}

// Movement stops at the ends without wrapping. 0x3002 at row 0 and 0x3003 at row 2 are still taken
// without moving, while 0x3000 and 0x3001 reach the screen.
TEST_F(SelectionTableTest, JoystickMovesWithoutWrapping)
{
    Fill(3);
    struct Case {
        int from, key, to;
        bool consumed;
    } cases[] = {
        { 0, 0x3002, 0, true },
        { 2, 0x3003, 2, true },
        { 1, 0x3002, 0, true },
        { 1, 0x3003, 2, true },
        { 1, 0x3000, 1, false },
        { 1, 0x3001, 1, false },
    };
    for (const Case& c : cases) {
        table->setCurrentCell(c.from, 0);
        Key(c.key);
        EXPECT_EQ(table->currentRow(), c.to) << c.from << " " << std::hex << c.key;
        EXPECT_EQ(screen.keys.isEmpty(), c.consumed) << c.from << " " << std::hex << c.key;
    }
}

// 0x3008 emits the current row, 1, and 0x3009 reaches the screen. With hard keys disabled, every
// tested key is swallowed: no signal, no move, nothing at the screen. With no current cell, 0x3008
// reports -1.
TEST_F(SelectionTableTest, EnterReportsTheRowUnlessKeysAreDisabled)
{
    Fill(3);
    table->setCurrentCell(1, 0);
    QSignalSpy returned(table, &CJXSelectionTable::signalReturnRow);
    Key(0x3008);
    ASSERT_EQ(returned.count(), 1);
    EXPECT_EQ(returned.at(0).at(0).toInt(), 1);
    Key(0x3009);
    EXPECT_EQ(screen.keys, QList<int> { 0x3009 });

    table->SetHardKeysDisabled(true);
    for (int key : { 0x3008, 0x3009, 0x3003, 0x3002, 0x3000 }) {
        Key(key);
        EXPECT_TRUE(screen.keys.isEmpty()) << std::hex << key;
    }
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(table->currentRow(), 1);

    table->SetHardKeysDisabled(false);
    table->setCurrentCell(-1, -1);
    Key(0x3008);
    ASSERT_EQ(returned.count(), 2);
    EXPECT_EQ(returned.at(1).at(0).toInt(), -1);
}

// UpdateRow changes only the text and keeps the yellow picture. UpdatePixmap replaces the picture,
// and the check reads it back as a QIcon. Row 5 has no item, so both calls leave the table at one
// row.
TEST_F(SelectionTableTest, UpdateRowKeepsThePicture)
{
    table->AddRow("first", SelectionTestPixmap(8, 8, Qt::yellow), Qt::black);
    table->UpdateRow(0, "changed", SelectionTestPixmap(8, 8, Qt::cyan));
    EXPECT_EQ(table->item(0, 0)->text(), "changed");
    EXPECT_EQ(table->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0),
        QColor(Qt::yellow));
    table->UpdatePixmap(0, SelectionTestPixmap(8, 8, Qt::cyan));
    EXPECT_EQ(
        table->item(0, 0)->data(Qt::DecorationRole).value<QIcon>().pixmap(8, 8).toImage().pixelColor(0, 0),
        QColor(Qt::cyan));
    table->UpdateRow(5, "none", QPixmap()); // a row without an item
    table->UpdatePixmap(5, QPixmap());
    EXPECT_EQ(table->rowCount(), 1);
}

// Every colour except fully opaque black gets a swatch: the grey frame at (0, 2) with the colour
// at (5, 7) over the blue bar. Black at alpha 128 still gets one.
TEST_F(SelectionTableTest, SwatchForEveryColourButOpaqueBlack)
{
    CJXSelectionTableDelegate delegate(nullptr, false);
    struct Case {
        QColor colour;
        bool swatch;
    } cases[] = {
        { QColor(0, 0, 0, 255), false }, { QColor(255, 255, 0), true },
        { QColor(0, 0, 0, 128), true }, // translucent black still counts
    };
    for (const Case& c : cases) {
        const QImage image = PaintCell(delegate, c.colour, QStyle::State_Enabled);
        // The frame at the bar's top left, two pixels down.
        EXPECT_EQ(image.pixelColor(0, 2) == QColor(128, 128, 128), c.swatch)
            << c.colour.name(QColor::HexArgb).toStdString();
        if (c.swatch)
            EXPECT_NE(image.pixelColor(5, 7), QColor(0, 0, 255));
        else
            EXPECT_EQ(image.pixelColor(5, 7), QColor(0, 0, 255));
    }
    // Yellow shows through the frame's transparent middle unchanged.
    EXPECT_EQ(PaintCell(delegate, QColor(255, 255, 0), QStyle::State_Enabled).pixelColor(5, 7),
        QColor(255, 255, 0));
}

// A selected cell gets green and an unselected plain cell gets blue. With the opaque flag, column
// 0 gets red while column 1 stays blue. The bar is shifted two pixels down, so row 1 stays empty
// and row 31 is still bar.
TEST_F(SelectionTableTest, BarsFollowSelectionAndTheOpaqueColumn)
{
    CJXSelectionTableDelegate plain(nullptr, false);
    CJXSelectionTableDelegate opaque(nullptr, true);
    EXPECT_EQ(PaintCell(plain, Qt::black, QStyle::State_Selected).pixelColor(30, 20), QColor(0, 255, 0));
    EXPECT_EQ(PaintCell(plain, Qt::black, QStyle::State_None).pixelColor(30, 20), QColor(0, 0, 255));
    EXPECT_EQ(PaintCell(opaque, Qt::black, QStyle::State_None).pixelColor(30, 20), QColor(255, 0, 0));
    EXPECT_EQ(PaintCell(opaque, Qt::black, QStyle::State_None, 1).pixelColor(30, 20), QColor(0, 0, 255));
    const QImage bar = PaintCell(plain, Qt::black, QStyle::State_None);
    EXPECT_EQ(bar.pixelColor(30, 1).alpha(), 0);
    EXPECT_EQ(bar.pixelColor(30, 31), QColor(0, 0, 255));
    EXPECT_EQ(bar.pixelColor(58, 20), QColor(0, 0, 255));

    // In the table: the current row green, the others blue.
    Fill(3);
    table->setCurrentCell(1, 0);
    const QImage image = table->grab().toImage();
    // Row 1 spans y 30 to 59, so y 45 is the current row and y 15 is row 0.
    EXPECT_EQ(image.pixelColor(10, 45), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(10, 15), QColor(0, 0, 255));
}

TEST_F(SelectionTableTest, PictureStandsAtTheLeftAndShrinksToTheCell)
{
    CJXSelectionTableDelegate delegate(nullptr, false);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QColor(Qt::black), CJXSelectionTableDelegate::COLOUR_ROLE);
    model.setData(model.index(0, 0), SelectionTestPixmap(120, 20, Qt::magenta), Qt::DecorationRole);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 30);
    // decorationSize asks for the picture's full size, yet the delegate still fits it into the
    // cell.
    option.decorationSize = QSize(120, 20);
    QImage image = Canvas(70, 34);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // 120 x 20 scaled to 60 x 10 at (3, 0), clipped to the cell.
    EXPECT_EQ(image.pixelColor(3, 0), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(59, 9), QColor(Qt::magenta));
    // (3, 11) lies below the scaled 10-pixel height, and (2, 5) lies left of where the picture
    // starts.
    EXPECT_NE(image.pixelColor(3, 11), QColor(Qt::magenta));
    EXPECT_NE(image.pixelColor(2, 5), QColor(Qt::magenta));
}

} // namespace
