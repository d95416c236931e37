// The measurement table's widget and its cell painter: the cases shared with
// the flatness program and the straightness program's own.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/level/tests/LevelMeasurementTableTests.h"

#include "apps/straight/measure/CSTMeasurementTable.h"
#include "apps/straight/measure/CSTMeasurementTableDelegate.h"
#include "apps/straight/measure/CSTMeasurementTableWidget.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace {

using namespace straightview;

// Each picture is filled with its own plain colour, so the colour of a painted pixel tells which
// picture drew it.
const QColor kReadingsNormalBar(60, 80, 100);
const QColor kReadingsFocusedBar(100, 120, 140);
const QColor kReadingsAverage(200, 0, 0);
const QColor kReadingsManual(0, 200, 0);
const QColor kReadingsExtend(0, 0, 200);
const QColor kReadingsMove(200, 200, 0);

class StraightMeasurementTableTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // These three ids get 4 x 35 bars in the normal colour and the next three get bars in the
        // focused colour. Each mark is 16 x 16.
        for (long id : { 0x900200A, 0x900200B, 0x900200C })
            WritePicture(id, QSize(4, 35), kReadingsNormalBar);
        for (long id : { 0x9002007, 0x9002008, 0x9002009 })
            WritePicture(id, QSize(4, 35), kReadingsFocusedBar);
        WritePicture(0x9002003, QSize(16, 16), kReadingsAverage);
        WritePicture(0x9002001, QSize(16, 16), kReadingsManual);
        WritePicture(0x9002000, QSize(16, 16), kReadingsExtend);
        WritePicture(0x9002002, QSize(16, 16), kReadingsMove);
    }

    // The cell painted over white, 120 x 35 at (0, 0).
    static QImage PaintReadingCell(CSTMeasurementTableDelegate& delegate, const QModelIndex& index, bool selected)
    {
        // The image is 10 pixels larger than the cell each way. Anything painted outside the cell
        // would therefore land on white and not be lost.
        QImage image(130, 45, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 35);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        // A magenta highlight makes a selection fill stand out from every picture colour, so the
        // focused-bar checks would catch it.
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
        delegate.paint(&painter, option, index);
        return image;
    }
};

TEST_F(StraightMeasurementTableTest, UpdatingARowKeepsCellsWhoseTextIsEmpty)
{
    CSTMeasurementTableWidget table;
    for (int row = 0; row < 5; ++row)
        table.AddTextRow(QString::number(row), "v", "a", "t");
    // Five rows are added, and only the first three count as measurement rows.
    table.m_iMeasurementRowCount = 3;

    // Empty texts keep the cells, a blank blanks them.
    table.UpdateTextRow(2, "", " ", "", "w");
    // As the checks show, the four texts go to columns 0, 3, 2 and 1. An empty text leaves its
    // cell as it was, and " " replaces it.
    EXPECT_EQ(table.item(2, 0)->text(), "2");
    EXPECT_EQ(table.item(2, 1)->text(), "w");
    EXPECT_EQ(table.item(2, 2)->text(), "a");
    EXPECT_EQ(table.item(2, 3)->text(), " ");

    table.RemoveAllRows();
    // RemoveAllRows also resets the measurement row count, not just the rows.
    EXPECT_EQ(table.m_iMeasurementRowCount, 0);
}

TEST_F(StraightMeasurementTableTest, CellPainterDrawsTheExtensionAndMoveMarks)
{
    CSTMeasurementTableDelegate delegate(nullptr);
    QStandardItemModel model(1, 3);
    for (int column = 0; column < 3; ++column)
        model.setData(model.index(0, column), QString());
    // Column 1 carries the manual and extension marks, and column 2 the average and move marks.
    model.setData(model.index(0, 1), true, CSTMeasurementTableDelegate::ROLE_MANUAL_MEASUREMENT);
    model.setData(model.index(0, 1), true, CSTMeasurementTableDelegate::ROLE_EXTENDED_MEASUREMENT);
    model.setData(model.index(0, 2), true, CSTMeasurementTableDelegate::ROLE_USED_TO_AVERAGE);
    model.setData(model.index(0, 2), true, CSTMeasurementTableDelegate::ROLE_MOVE_MEASUREMENT);

    // The extension mark lies one pixel above the manual mark over it.
    const QImage both = PaintReadingCell(delegate, model.index(0, 1), false);
    // The extension mark starts at y = 8 and ends at y = 23, where the manual mark takes over for
    // one row (y = 24). Below that, the bar shows again.
    EXPECT_EQ(both.pixelColor(2, 2), kReadingsNormalBar);
    EXPECT_EQ(both.pixelColor(35, 7), kReadingsNormalBar);
    EXPECT_EQ(both.pixelColor(35, 8), kReadingsExtend);
    EXPECT_EQ(both.pixelColor(40, 23), kReadingsExtend);
    EXPECT_EQ(both.pixelColor(40, 24), kReadingsManual);
    EXPECT_EQ(both.pixelColor(40, 25), kReadingsNormalBar);

    const QImage used = PaintReadingCell(delegate, model.index(0, 2), true);
    // The cell is selected, so the background is the focused bar. The average mark starts at x =
    // 10, and the move mark spans x 33 to 48.
    EXPECT_EQ(used.pixelColor(10, 9), kReadingsAverage);
    EXPECT_EQ(used.pixelColor(9, 9), kReadingsFocusedBar);
    EXPECT_EQ(used.pixelColor(33, 7), kReadingsMove);
    EXPECT_EQ(used.pixelColor(48, 22), kReadingsMove);
    EXPECT_EQ(used.pixelColor(49, 22), kReadingsFocusedBar);
}

// The cases both programs share, with the straightness program's widget,
// painter and roles.
struct StraightMeasurementTableTraits {
    using Fixture = StraightViewTest;
    using Widget = CSTMeasurementTableWidget;
    using Delegate = CSTMeasurementTableDelegate;
    // These roles point the shared cases at the straightness painter's own data roles.
    static constexpr int kAverageRole = Delegate::ROLE_USED_TO_AVERAGE;
    static constexpr int kManualRole = Delegate::ROLE_MANUAL_MEASUREMENT;
    static constexpr int kCaptionRole = Delegate::ROLE_HEADER_ROW;
    using Screen = CSTMeasurementTable;
    using Form = Ui_CSTMeasurementTable;
    // The shared cases load this form by name and compare it against a size of 481 x 417.
    static constexpr const char* kFormName = "CSTMeasurementTable";
    static QSize FormSize() { return QSize(481, 417); }
};

} // namespace

// Runs the shared measurement-table cases with this program's types, under the prefix Straight.
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelMeasurementTableTest, StraightMeasurementTableTraits);
