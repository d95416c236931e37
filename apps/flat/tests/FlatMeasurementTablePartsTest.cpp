// The info balloon, the measurement table widget and its cell painter.

#include "apps/flat/tests/FlatMeasurementTableFixture.h"

#include "apps/flat/measure/CFLMeasurementTableDelegate.h"
#include "apps/flat/views/CFLInfoBaloon.h"
#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "common/CJXUnit.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace {

using namespace flattable;

// Counts its deletions.
class FlatCountedBaloonItem : public CFLInfoBaloonItem {
public:
    FlatCountedBaloonItem(int* deletions)
        : CFLInfoBaloonItem("c", "v", "h")
        , m_pDeletions(deletions)
    {
    }
    ~FlatCountedBaloonItem() override { ++*m_pDeletions; }

private:
    int* m_pDeletions;
};

class FlatBalloonTest : public FlatMeasurementTableTest {
protected:
    void SetUp() override
    {
        FlatMeasurementTableTest::SetUp();
        window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        before = new QWidget;
        before->setFocusPolicy(Qt::StrongFocus);
        before->setFixedHeight(20);
        balloon = new CFLInfoBaloon;
        balloon->setFocusPolicy(Qt::StrongFocus);
        balloon->setFixedSize(200, 130);
        layout->addWidget(before);
        layout->addWidget(balloon);
    }
    void TearDown() override
    {
        delete window;
        FlatMeasurementTableTest::TearDown();
    }
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            balloon->AddItem(new CFLInfoBaloonItem(
                QString("row %1").arg(i), QString("value %1").arg(i), QString("hint %1").arg(i)));
    }
    void Focus(QWidget* widget, Qt::FocusReason reason)
    {
        window->show();
        QApplication::setActiveWindow(window);
        widget->setFocus(reason);
        ASSERT_TRUE(k4test::WaitFor([&] { return widget->hasFocus(); }));
    }
    // The balloon painted; the hint it shows reaches the status bar from
    // the event loop.
    QImage Image()
    {
        const QImage image = balloon->grab().toImage();
        QCoreApplication::processEvents();
        return image;
    }
    // A caption `pixels` wide, or the narrowest wider one, and its width.
    QString Caption(int pixels, int& width) const
    {
        const QFontMetrics metrics(balloon->font());
        QString best;
        width = 0;
        for (const char* wide : { "M", "a", "x" })
            for (const char* narrow : { "i", "l", "." })
                for (QString caption = QString::fromLatin1(wide); caption.size() < 80; caption += QLatin1String(narrow)) {
                    const int w = metrics.boundingRect(caption).width();
                    if (w >= pixels && (best.isEmpty() || w < width)) {
                        best = caption;
                        width = w;
                    }
                    if (w >= pixels)
                        break;
                }
        return best;
    }
    static CJXStatusBarWidget* Bar() { return CJXStatusBarWidget::GetInstance(); }

    QWidget* window = nullptr;
    QWidget* before = nullptr;
    CFLInfoBaloon* balloon = nullptr;
};

TEST_F(FlatBalloonTest, TheCaptionColumnIsOneAndAHalfTheWidestCaptionAtMostHalfTheBalloon)
{
    EXPECT_EQ(balloon->GetRowHeight(), 0);
    EXPECT_EQ(balloon->GetCaptionWidth(), 0);
    EXPECT_EQ(balloon->GetCurrentItem(), -1);

    int width = 0;
    const QString caption = Caption(40, width);
    balloon->AddItem(new CFLInfoBaloonItem(caption, "", ""));
    balloon->AddItem(nullptr);
    EXPECT_EQ(balloon->GetItemCount(), 1);
    EXPECT_EQ(balloon->GetRowHeight(), 20);
    EXPECT_EQ(balloon->GetCaptionWidth(), width * 3 / 2);

    // A caption of 40 pixels: a column of 60, a caption cell of 65 from
    // x 5 and a value cell of 125 from x 71.
    ASSERT_EQ(width, 40) << caption.toStdString();
    {
        window->show();
        const QImage image = Image();
        const int y = 55 + 1;
        EXPECT_EQ(image.pixelColor(4, y), kFrame);
        EXPECT_EQ(image.pixelColor(5, y), kRow);
        EXPECT_EQ(image.pixelColor(69, y), kRow);
        EXPECT_EQ(image.pixelColor(70, y), kFrame);
        EXPECT_EQ(image.pixelColor(71, y), kRow);
        EXPECT_EQ(image.pixelColor(195, y), kRow);
        EXPECT_EQ(image.pixelColor(196, y), kFrame);
    }

    int wide = 0;
    balloon->AddItem(new CFLInfoBaloonItem(Caption(150, wide), "", ""));
    EXPECT_EQ(balloon->GetCaptionWidth(), 100);

    balloon->Clear();
    EXPECT_EQ(balloon->GetItemCount(), 0);
    EXPECT_EQ(balloon->GetCaptionWidth(), 0);
    EXPECT_EQ(balloon->GetRowHeight(), 0);
}

TEST_F(FlatBalloonTest, OneRowIsCentredInTheFrameWithItsCells)
{
    int width = 0;
    balloon->AddItem(new CFLInfoBaloonItem(Caption(40, width), "", ""));
    const int column = balloon->GetCaptionWidth();
    window->show();
    const QImage image = Image();
    // One row of 20 in 130: from y 55 to 74.
    for (int x : { 5, column + 9, column + 11, 195 }) {
        EXPECT_EQ(image.pixelColor(x, 54), kFrame) << x;
        EXPECT_EQ(image.pixelColor(x, 55), kRow) << x;
        EXPECT_EQ(image.pixelColor(x, 74), kRow) << x;
        EXPECT_EQ(image.pixelColor(x, 75), kFrame) << x;
    }
    // The gap between the cells and the frame beside them.
    EXPECT_EQ(image.pixelColor(column + 10, 56), kFrame);
    EXPECT_EQ(image.pixelColor(4, 56), kFrame);
    EXPECT_EQ(image.pixelColor(196, 56), kFrame);
}

TEST_F(FlatBalloonTest, TheFocusMarksARowAndShowsItsHintUntilItGoes)
{
    Fill(3);
    const int stack = Bar()->GetMessageStackSize();
    const QString before = Bar()->GetCurrentMessage();

    // Without the focus: no row marked, the status bar untouched.
    window->show();
    QImage image = Image();
    EXPECT_FALSE(Contains(image, kRowFocused));
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack);
    EXPECT_EQ(Bar()->GetCurrentMessage(), before);

    // Back-tab marks the last row: three rows of 20 from y 35.
    Focus(balloon, Qt::BacktabFocusReason);
    EXPECT_EQ(balloon->GetCurrentItem(), 2);
    image = Image();
    EXPECT_EQ(image.pixelColor(7, 36), kRow);
    EXPECT_EQ(image.pixelColor(7, 76), kRowFocused);
    EXPECT_EQ(image.pixelColor(150, 76), kRowFocused);
    EXPECT_EQ(Bar()->GetCurrentMessage(), "hint 2");
    // Painting swaps the balloon's message, never adds one.
    Image();
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack + 1);

    // Losing the focus takes the hint away again.
    Focus(this->before, Qt::OtherFocusReason);
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack);
    EXPECT_EQ(Bar()->GetCurrentMessage(), before);
    EXPECT_FALSE(Contains(Image(), kRowFocused));

    // Tab marks the first; other reasons keep the row.
    Focus(balloon, Qt::TabFocusReason);
    EXPECT_EQ(balloon->GetCurrentItem(), 0);
    Focus(this->before, Qt::OtherFocusReason);
    Focus(balloon, Qt::OtherFocusReason);
    EXPECT_EQ(balloon->GetCurrentItem(), 0);

    // A current row beyond the rows shows the empty hint.
    balloon->Clear();
    Image();
    EXPECT_EQ(Bar()->GetCurrentMessage(), "");
    EXPECT_EQ(Bar()->GetMessageStackSize(), stack + 1);
}

TEST_F(FlatBalloonTest, ValueRowsShowTheirUnitAndTheBalloonDeletesItsRows)
{
    CBValue value;
    value = 12.5;
    value.SetPrecision(1);
    CFLInfoBaloonItem row("Offset", value, "hint");
    EXPECT_EQ(row.GetValueText(), "12.5 " + CJXUnit::GetEnglishUnit(value.SelectUnit()));
    value = 3.0;
    EXPECT_EQ(row.GetValueText(), "12.5 " + CJXUnit::GetEnglishUnit(value.SelectUnit()));
    EXPECT_EQ(CFLInfoBaloonItem("Name", "P1", "").GetValueText(), "P1");
    EXPECT_EQ(row.GetHint(), "hint");

    int deletions = 0;
    auto* own = new CFLInfoBaloon;
    own->AddItem(new FlatCountedBaloonItem(&deletions));
    own->AddItem(new FlatCountedBaloonItem(&deletions));
    own->Clear();
    EXPECT_EQ(deletions, 2);
    own->AddItem(new FlatCountedBaloonItem(&deletions));
    delete own;
    EXPECT_EQ(deletions, 3);
}

// The cell painter over a 120 x 35 cell at (0, 0) on white.
class FlatTableCellTest : public FlatMeasurementTableTest {
protected:
    static QImage PaintCell(CFLMeasurementTableDelegate& delegate, const QModelIndex& index, QStyle::State extra)
    {
        QImage image(130, 45, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 35);
        option.state = QStyle::State_Enabled | extra;
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
        delegate.paint(&painter, option, index);
        return image;
    }
    // Whether every pixel of the cell is the band or a mark.
    static bool OnlyBandAndMarks(const QImage& image, const QColor& band)
    {
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c != band && c != kAverageMark && c != kManualMark)
                    return false;
            }
        return true;
    }
};

TEST_F(FlatTableCellTest, BandsAndMarksFollowTheRoles)
{
    using D = CFLMeasurementTableDelegate;
    D delegate(nullptr);
    QStandardItemModel model(1, 4);
    for (int column = 0; column < 4; ++column)
        model.setData(model.index(0, column), QString());
    model.setData(model.index(0, 0), true, D::ROLE_COLUMN_NAME);
    model.setData(model.index(0, 1), true, D::ROLE_USED_TO_AVERAGE);
    model.setData(model.index(0, 2), true, D::ROLE_MANUAL_MEASUREMENT);
    model.setData(model.index(0, 3), true, D::ROLE_USED_TO_AVERAGE);
    model.setData(model.index(0, 3), true, D::ROLE_MANUAL_MEASUREMENT);

    const QImage names = PaintCell(delegate, model.index(0, 0), QStyle::State_None);
    EXPECT_EQ(names.pixelColor(0, 0), kColumnNameBand);
    EXPECT_EQ(names.pixelColor(119, 34), kColumnNameBand);
    EXPECT_EQ(names.pixelColor(120, 34), QColor(Qt::white));
    EXPECT_EQ(names.pixelColor(60, 35), QColor(Qt::white));
    // A selected caption cell is drawn as the focused row.
    EXPECT_TRUE(OnlyBandAndMarks(PaintCell(delegate, model.index(0, 0), QStyle::State_Selected), kFocusedBand));

    // The average mark at (10, 9), the manual one at (35, 9), 16 x 16.
    const QImage used = PaintCell(delegate, model.index(0, 1), QStyle::State_None);
    EXPECT_EQ(used.pixelColor(9, 9), kNormalBand);
    EXPECT_EQ(used.pixelColor(10, 8), kNormalBand);
    EXPECT_EQ(used.pixelColor(10, 9), kAverageMark);
    EXPECT_EQ(used.pixelColor(25, 24), kAverageMark);
    EXPECT_EQ(used.pixelColor(26, 24), kNormalBand);
    EXPECT_EQ(used.pixelColor(35, 9), kNormalBand);
    const QImage manual = PaintCell(delegate, model.index(0, 2), QStyle::State_None);
    EXPECT_EQ(manual.pixelColor(10, 9), kNormalBand);
    EXPECT_EQ(manual.pixelColor(35, 9), kManualMark);
    EXPECT_EQ(manual.pixelColor(50, 24), kManualMark);
    EXPECT_EQ(manual.pixelColor(34, 9), kNormalBand);
    // Both: side by side, 25 pixels apart, on the focused band.
    const QImage both = PaintCell(delegate, model.index(0, 3), QStyle::State_Selected);
    EXPECT_EQ(both.pixelColor(10, 9), kAverageMark);
    EXPECT_EQ(both.pixelColor(35, 9), kManualMark);
    EXPECT_EQ(both.pixelColor(30, 9), kFocusedBand);

    // Neither selection colour nor a focus rectangle over the band.
    EXPECT_TRUE(OnlyBandAndMarks(
        PaintCell(delegate, model.index(0, 3), QStyle::State_Selected | QStyle::State_HasFocus), kFocusedBand));
    EXPECT_TRUE(OnlyBandAndMarks(PaintCell(delegate, model.index(0, 1), QStyle::State_HasFocus), kNormalBand));
}

TEST_F(FlatTableCellTest, TheWidgetKeepsTheCursorOnTheReadingRows)
{
    CFLMeasurementTableWidget table;
    for (int row = 0; row < 4; ++row)
        table.AddRow(QString::number(row), "a", "v", "t");
    ASSERT_EQ(table.columnCount(), 4);
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.item(2, 3)->text(), "t");
    EXPECT_EQ(table.item(2, 3)->data(Qt::TextAlignmentRole).toInt(), 0x84);
    EXPECT_EQ(table.item(2, 3)->data(Qt::FontRole).value<QFont>(), CDSDisplayScheme::GetFont(9));
    EXPECT_EQ(table.rowHeight(3), 30);

    struct Step {
        int rows;
        int from;
        int key;
        bool consumed;
        int row;
    };
    const Step steps[] = {
        { 0, 1, 0x3002, true, 1 },
        { 0, 1, 0x3003, true, 1 },
        { 2, 2, 0x3003, true, 2 },
        { 2, 1, 0x3002, true, 1 },
        { 2, 1, 0x3003, true, 2 },
        { 2, 2, 0x3002, true, 1 },
        { 3, 2, 0x3003, true, 3 },
        { 2, 1, 0x3000, false, 1 },
        { 2, 1, 0x3001, false, 1 },
    };
    for (const Step& step : steps) {
        table.m_iMeasurementRows = step.rows;
        table.setCurrentCell(step.from, 1);
        EXPECT_EQ(table.OnJoystick(step.key), step.consumed) << step.rows << " " << step.from << " " << step.key;
        EXPECT_EQ(table.currentRow(), step.row) << step.rows << " " << step.from << " " << step.key;
    }
    // Long up and down are the base's: the column names and the last row.
    EXPECT_TRUE(table.OnJoystickLong(0x3006));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_TRUE(table.OnJoystickLong(0x3007));
    EXPECT_EQ(table.currentRow(), 3);

    table.RemoveAll();
    EXPECT_EQ(table.m_iMeasurementRows, 0);
}

TEST_F(FlatTableCellTest, UpdateRowChangesOnlyTextsThatDiffer)
{
    CFLMeasurementTableWidget table;
    table.AddRow("h0", "h1", "h2", "h3");
    table.AddRow("1 ", "", "0.12 ", "2 ");
    table.item(1, 1)->setData(CFLMeasurementTableDelegate::ROLE_USED_TO_AVERAGE, true);
    QSignalSpy changes(table.model(), &QAbstractItemModel::dataChanged);

    table.UpdateRow(1, "1 ", "", "0.12 ", "2 ");
    EXPECT_EQ(changes.size(), 0);

    table.UpdateRow(1, "1 ", "", "0.25 ", "2 ");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), table.model()->index(1, 2));
    EXPECT_EQ(table.item(1, 2)->text(), "0.25 ");
    // Marks and fonts stay; rows without cells are skipped.
    EXPECT_TRUE(table.item(1, 1)->data(CFLMeasurementTableDelegate::ROLE_USED_TO_AVERAGE).toBool());
    EXPECT_EQ(table.item(1, 2)->data(Qt::FontRole).value<QFont>(), CDSDisplayScheme::GetFont(9));
    table.UpdateRow(7, "x", "x", "x", "x");
    EXPECT_EQ(table.rowCount(), 2);
}

} // namespace
