#pragma once

// The caption/value table of tolerances, statistics and details and its row
// painter as both levelling programs have them; each program's test program
// instantiates the cases with its traits:
//   Fixture   the program's test fixture, with WritePicture(id, size, colour)
//   Widget, Delegate
//   Freeze(Widget&): the program's flag that stops the joystick

#include "frame/widgets/CJXPropertiesTable.h"

#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStandardItemModel>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace leveltolerancestable {

// Start, middle and end of the normal and the focused bar; the end picture is
// wider than the start picture so that a misplaced one shows.
const QColor kNormalPieces[3] = { QColor(10, 20, 30), QColor(11, 21, 31), QColor(12, 22, 32) };
const QColor kFocusedPieces[3] = { QColor(40, 50, 60), QColor(41, 51, 61), QColor(42, 52, 62) };
const int kStartWidth = 4;
const int kEndWidth = 6;
const QColor kHighlight(255, 0, 0);

} // namespace leveltolerancestable

template <class T> class LevelTolerancesTableTest : public T::Fixture {
protected:
    void SetUp() override
    {
        T::Fixture::SetUp();
        using namespace leveltolerancestable;
        const long normal[3] = { 0x900D00B, 0x900D00A, 0x900D009 };
        const long focused[3] = { 0x900D00E, 0x900D00D, 0x900D00C };
        const int widths[3] = { kStartWidth, 4, kEndWidth };
        for (int piece = 0; piece < 3; ++piece) {
            this->WritePicture(normal[piece], QSize(widths[piece], 30), kNormalPieces[piece]);
            this->WritePicture(focused[piece], QSize(widths[piece], 30), kFocusedPieces[piece]);
        }
    }

    // A cell painted over white, 120 x 30 at (10, 10).
    static QImage PaintCell(const QModelIndex& index, bool selected)
    {
        typename T::Delegate delegate(nullptr);
        QImage image(140, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 120, 30);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        option.palette.setColor(QPalette::Highlight, leveltolerancestable::kHighlight);
        delegate.paint(&painter, option, index);
        return image;
    }
    static bool HasColour(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour)
                    return true;
            }
        }
        return false;
    }
};

TYPED_TEST_SUITE_P(LevelTolerancesTableTest);

TYPED_TEST_P(LevelTolerancesTableTest, TheTableMovesRowByRowWithoutWrappingAndNotWhileFrozen)
{
    typename TypeParam::Widget table;
    table.setColumnCount(2);
    for (int i = 0; i < 3; ++i)
        table.AddRow(QString("name %1").arg(i), QPixmap(), QString("value %1").arg(i));
    table.setCurrentCell(0, 1);

    struct Step {
        int key;
        bool handled;
        int row;
    };
    // Up on the first row and down on the last are consumed in place; left
    // and right are the window's.
    const Step steps[] = { { 0x3002, true, 0 }, { 0x3003, true, 1 }, { 0x3003, true, 2 }, { 0x3003, true, 2 },
        { 0x3000, false, 2 }, { 0x3001, false, 2 }, { 0x3002, true, 1 } };
    for (const Step& step : steps) {
        EXPECT_EQ(table.OnJoystick(step.key), step.handled) << std::hex << step.key;
        EXPECT_EQ(table.currentRow(), step.row) << std::hex << step.key;
        EXPECT_EQ(table.currentColumn(), 1);
    }

    TypeParam::Freeze(table);
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 }) {
        EXPECT_TRUE(table.OnJoystick(key)) << key;
        EXPECT_EQ(table.currentRow(), 1) << key;
    }
    // Enter still reports the row.
    int returned = -1;
    QObject::connect(&table, &CJXPropertiesTable::signalReturnRow, [&returned](int row) { returned = row; });
    EXPECT_TRUE(table.OnHardKey(0x3008));
    EXPECT_EQ(returned, 1);
}

TYPED_TEST_P(LevelTolerancesTableTest, TheRowPainterShiftsTheBarAndDrawsNoHighlight)
{
    using namespace leveltolerancestable;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString());
    const QImage normal = this->PaintCell(model.index(0, 0), false);
    const QImage focused = this->PaintCell(model.index(0, 0), true);
    // The cell spans x 10 to 129; its bar x 12 to 130, the end picture ending
    // there.
    const struct {
        int x;
        int piece;
    } along[] = { { 12, 0 }, { 11 + kStartWidth, 0 }, { 12 + kStartWidth, 1 }, { 70, 1 },
        { 130 - kEndWidth, 1 }, { 131 - kEndWidth, 2 }, { 130, 2 } };
    for (const auto& at : along) {
        EXPECT_EQ(normal.pixelColor(at.x, 20), kNormalPieces[at.piece]) << at.x;
        EXPECT_EQ(focused.pixelColor(at.x, 20), kFocusedPieces[at.piece]) << at.x;
    }
    EXPECT_EQ(normal.pixelColor(11, 20), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(131, 20), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(70, 9), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(70, 40), QColor(Qt::white));
    EXPECT_FALSE(this->HasColour(focused, kHighlight));
}

REGISTER_TYPED_TEST_SUITE_P(LevelTolerancesTableTest, TheTableMovesRowByRowWithoutWrappingAndNotWhileFrozen,
    TheRowPainterShiftsTheBarAndDrawsNoHighlight);
