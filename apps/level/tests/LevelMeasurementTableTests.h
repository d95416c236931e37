#pragma once

// The measurement table's widget and cell painter as both levelling programs
// have them; each program's test program instantiates the cases with its
// traits:
//   Fixture   the program's test fixture, with WritePicture(id, size, colour)
//   Widget, Delegate
//   kAverageRole, kManualRole, kCaptionRole: the delegate's role numbers
//   Screen, Form: the table screen and its form class
//   kFormName, FormSize(): the name and size the form gives the screen

#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>
#include <QVariant>
#include <QWidget>

#include <type_traits>

#include <gtest/gtest.h>

namespace levelmeasurementtable {

// Start, middle and end pictures of each bar in colours of their own; the end
// picture is wider than the start picture so that a misplaced one shows.
const QColor kCaptionPieces[3] = { QColor(20, 40, 60), QColor(21, 41, 61), QColor(22, 42, 62) };
const QColor kNormalPieces[3] = { QColor(60, 80, 100), QColor(61, 81, 101), QColor(62, 82, 102) };
const QColor kFocusedPieces[3] = { QColor(100, 120, 140), QColor(101, 121, 141), QColor(102, 122, 142) };
const int kStartWidth = 4;
const int kEndWidth = 6;
const QColor kAverage(200, 0, 0);
const QColor kManual(0, 200, 0);
const QColor kSelectionColour(255, 0, 255);

} // namespace levelmeasurementtable

template <class T> class LevelMeasurementTableTest : public T::Fixture {
protected:
    void SetUp() override
    {
        T::Fixture::SetUp();
        using namespace levelmeasurementtable;
        // Start, middle, end of the caption, normal and focused bars.
        const long ids[3][3]
            = { { 0x9002006, 0x9002005, 0x9002004 }, { 0x900200C, 0x900200B, 0x900200A },
                  { 0x9002009, 0x9002008, 0x9002007 } };
        const QColor* colours[3] = { kCaptionPieces, kNormalPieces, kFocusedPieces };
        const int widths[3] = { kStartWidth, 4, kEndWidth };
        for (int bar = 0; bar < 3; ++bar)
            for (int piece = 0; piece < 3; ++piece)
                this->WritePicture(ids[bar][piece], QSize(widths[piece], 35), colours[bar][piece]);
        this->WritePicture(0x9002003, QSize(16, 16), kAverage);
        this->WritePicture(0x9002001, QSize(16, 16), kManual);
    }

    // The cell painted over white, 120 x 35 at (0, 0).
    static QImage PaintCell(typename T::Delegate& delegate, const QModelIndex& index, QStyle::State extra)
    {
        QImage image(130, 45, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 35);
        option.state = QStyle::State_Enabled | extra;
        option.palette.setColor(QPalette::Highlight, levelmeasurementtable::kSelectionColour);
        delegate.paint(&painter, option, index);
        return image;
    }
    // The bar's pictures end to end along row y: start, stretched middle, end
    // up to x 119, white beyond.
    static void ExpectBar(const QImage& image, const QColor (&pieces)[3], int y, const char* what)
    {
        using namespace levelmeasurementtable;
        EXPECT_EQ(image.pixelColor(0, y), pieces[0]) << what;
        EXPECT_EQ(image.pixelColor(kStartWidth - 1, y), pieces[0]) << what;
        EXPECT_EQ(image.pixelColor(kStartWidth, y), pieces[1]) << what;
        EXPECT_EQ(image.pixelColor(119 - kEndWidth, y), pieces[1]) << what;
        EXPECT_EQ(image.pixelColor(120 - kEndWidth, y), pieces[2]) << what;
        EXPECT_EQ(image.pixelColor(119, y), pieces[2]) << what;
        EXPECT_EQ(image.pixelColor(120, y), QColor(Qt::white)) << what;
    }
    // Whether every pixel of the cell is a picture of the bar or a mark.
    static bool OnlyBarAndMarks(const QImage& image, const QColor (&pieces)[3])
    {
        using namespace levelmeasurementtable;
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c != pieces[0] && c != pieces[1] && c != pieces[2] && c != kAverage && c != kManual)
                    return false;
            }
        return true;
    }
};

TYPED_TEST_SUITE_P(LevelMeasurementTableTest);

TYPED_TEST_P(LevelMeasurementTableTest, TheWidgetKeepsTheCursorOnTheReadingRows)
{
    using T = TypeParam;
    typename T::Widget table;
    for (int row = 0; row < 4; ++row)
        table.AddTextRow(QString::number(row), "a", "v", "t");
    ASSERT_EQ(table.columnCount(), 4);
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.item(2, 3)->text(), "t");
    EXPECT_EQ(table.item(2, 3)->data(Qt::TextAlignmentRole).toInt(), 0x84);
    EXPECT_EQ(qvariant_cast<QFont>(table.item(2, 3)->data(Qt::FontRole)), CDSDisplayScheme::GetFont(9));
    EXPECT_EQ(table.rowHeight(3), 30);

    struct Step {
        int rows;
        int from;
        int key;
        bool consumed;
        int row;
    };
    const Step steps[] = {
        { 0, 1, 0x3002, true, 1 }, // never into the column names
        { 0, 1, 0x3003, true, 1 },
        { 2, 2, 0x3003, true, 2 }, // no reading in row 3
        { 2, 1, 0x3002, true, 1 },
        { 2, 1, 0x3003, true, 2 },
        { 2, 2, 0x3002, true, 1 },
        { 3, 2, 0x3003, true, 3 },
        { 2, 1, 0x3000, false, 1 }, // left and right belong to the screen
        { 2, 1, 0x3001, false, 1 },
    };
    for (const Step& step : steps) {
        table.m_iMeasurementRowCount = step.rows;
        table.setCurrentCell(step.from, 1);
        EXPECT_EQ(table.OnJoystick(step.key), step.consumed) << step.rows << " " << step.from << " " << step.key;
        EXPECT_EQ(table.currentRow(), step.row) << step.rows << " " << step.from << " " << step.key;
    }
    // Long up and down are the base's: the column names and the last row.
    EXPECT_TRUE(table.OnJoystickLong(0x3006));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_TRUE(table.OnJoystickLong(0x3007));
    EXPECT_EQ(table.currentRow(), 3);

    table.RemoveAllRows();
    EXPECT_EQ(table.m_iMeasurementRowCount, 0);
    table.AddTextRow("h", "", "", "");
    table.AddTextRow("1", "", "", "");
    table.setCurrentCell(1, 1);
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 1);
}

TYPED_TEST_P(LevelMeasurementTableTest, BarsLieEndToEndAndTheSelectionWinsOverTheCaption)
{
    using namespace levelmeasurementtable;
    using T = TypeParam;
    typename T::Delegate delegate(nullptr);
    QStandardItemModel model(1, 2);
    for (int column = 0; column < 2; ++column)
        model.setData(model.index(0, column), QString());
    model.setData(model.index(0, 0), true, T::kCaptionRole);

    const QImage caption = this->PaintCell(delegate, model.index(0, 0), QStyle::State_None);
    this->ExpectBar(caption, kCaptionPieces, 0, "caption, top");
    this->ExpectBar(caption, kCaptionPieces, 34, "caption, bottom");
    EXPECT_EQ(caption.pixelColor(60, 35), QColor(Qt::white));
    this->ExpectBar(this->PaintCell(delegate, model.index(0, 1), QStyle::State_None), kNormalPieces, 17, "normal");
    // A selected caption cell is drawn as the focused row.
    const QImage selectedCaption = this->PaintCell(delegate, model.index(0, 0), QStyle::State_Selected);
    this->ExpectBar(selectedCaption, kFocusedPieces, 17, "selected caption");
    EXPECT_TRUE(this->OnlyBarAndMarks(selectedCaption, kFocusedPieces));
    this->ExpectBar(
        this->PaintCell(delegate, model.index(0, 1), QStyle::State_Selected), kFocusedPieces, 17, "selected");
}

TYPED_TEST_P(LevelMeasurementTableTest, MarksFollowTheRolesWithoutSelectionColourOrFocusFrame)
{
    using namespace levelmeasurementtable;
    using T = TypeParam;
    typename T::Delegate delegate(nullptr);
    QStandardItemModel model(1, 3);
    for (int column = 0; column < 3; ++column)
        model.setData(model.index(0, column), QString());
    model.setData(model.index(0, 0), true, T::kAverageRole);
    model.setData(model.index(0, 1), true, T::kManualRole);
    model.setData(model.index(0, 2), true, T::kAverageRole);
    model.setData(model.index(0, 2), true, T::kManualRole);
    const QColor band = kNormalPieces[1];

    // The average mark at (10, 9), the manual one at (35, 9), 16 x 16.
    const QImage used = this->PaintCell(delegate, model.index(0, 0), QStyle::State_None);
    EXPECT_EQ(used.pixelColor(9, 9), band);
    EXPECT_EQ(used.pixelColor(10, 8), band);
    EXPECT_EQ(used.pixelColor(10, 9), kAverage);
    EXPECT_EQ(used.pixelColor(25, 24), kAverage);
    EXPECT_EQ(used.pixelColor(26, 24), band);
    EXPECT_EQ(used.pixelColor(35, 9), band);
    const QImage manual = this->PaintCell(delegate, model.index(0, 1), QStyle::State_None);
    EXPECT_EQ(manual.pixelColor(10, 9), band);
    EXPECT_EQ(manual.pixelColor(34, 9), band);
    EXPECT_EQ(manual.pixelColor(35, 9), kManual);
    EXPECT_EQ(manual.pixelColor(50, 24), kManual);
    // Both: side by side, 25 pixels apart, on the focused band.
    const QImage both = this->PaintCell(delegate, model.index(0, 2), QStyle::State_Selected);
    EXPECT_EQ(both.pixelColor(10, 9), kAverage);
    EXPECT_EQ(both.pixelColor(35, 9), kManual);
    EXPECT_EQ(both.pixelColor(30, 9), kFocusedPieces[1]);

    // Neither selection colour nor a focus rectangle over the bar.
    EXPECT_TRUE(this->OnlyBarAndMarks(
        this->PaintCell(delegate, model.index(0, 2), QStyle::State_Selected | QStyle::State_HasFocus),
        kFocusedPieces));
    EXPECT_TRUE(
        this->OnlyBarAndMarks(this->PaintCell(delegate, model.index(0, 0), QStyle::State_HasFocus), kNormalPieces));
}

TYPED_TEST_P(LevelMeasurementTableTest, TheFormPutsTheBalloonAboveTheReadingsTable)
{
    using T = TypeParam;
    static_assert(std::is_base_of<typename T::Form, typename T::Screen>::value, "the screen is built on its form");
    QWidget window;
    typename T::Form form;
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), QString(T::kFormName));
    EXPECT_EQ(window.windowTitle(), QCoreApplication::translate(T::kFormName, "MyWindow"));
    EXPECT_EQ(window.size(), T::FormSize().expandedTo(window.minimumSizeHint()));
    ASSERT_NE(form.m_pTableWidget, nullptr);
    ASSERT_NE(form.m_pInfoBaloon, nullptr);
    EXPECT_EQ(form.m_pTableWidget->parentWidget(), &window);
    EXPECT_EQ(form.m_pTableWidget->rowCount(), 1);
    EXPECT_EQ(form.m_pTableWidget->columnCount(), 4);
    EXPECT_EQ(form.m_pInfoBaloon->minimumSize(), QSize(300, 35));
    // Spacer, balloon, table, spacer from the top, one column.
    ASSERT_EQ(window.layout(), form.gridLayout);
    int row = -1;
    int column = -1;
    int rows = 0;
    int columns = 0;
    form.gridLayout->getItemPosition(form.gridLayout->indexOf(form.m_pInfoBaloon), &row, &column, &rows, &columns);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    form.gridLayout->getItemPosition(form.gridLayout->indexOf(form.m_pTableWidget), &row, &column, &rows, &columns);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(form.gridLayout->rowCount(), 4);
}

REGISTER_TYPED_TEST_SUITE_P(LevelMeasurementTableTest, TheWidgetKeepsTheCursorOnTheReadingRows,
    BarsLieEndToEndAndTheSelectionWinsOverTheCaption, MarksFollowTheRolesWithoutSelectionColourOrFocusFrame,
    TheFormPutsTheBalloonAboveTheReadingsTable);
