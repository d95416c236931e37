// The info balloon, the measurement table widget and its cell painter (the
// cases shared with the straightness program run from one table).

#include "apps/flat/tests/FlatMeasurementTableFixture.h"

#include "apps/level/tests/LevelBalloonFixture.h"
#include "apps/level/tests/LevelMeasurementTableTests.h"

#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/measure/CFLMeasurementTableDelegate.h"
#include "apps/flat/views/CFLInfoBaloon.h"
#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "common/CJXUnit.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSize>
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

class FlatBalloonTest : public LevelBalloonTest<FlatMeasurementTableTest, CFLInfoBaloon, CFLInfoBaloonItem, 200> {
protected:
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

// The measurement table widget on its own.
class FlatTableCellTest : public FlatMeasurementTableTest { };

TEST_F(FlatTableCellTest, UpdateRowChangesOnlyTextsThatDiffer)
{
    CFLMeasurementTableWidget table;
    table.AddTextRow("h0", "h1", "h2", "h3");
    table.AddTextRow("1 ", "", "0.12 ", "2 ");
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

// The cases both programs share, with the flatness program's widget,
// painter and roles.
struct FlatMeasurementTableTraits {
    using Fixture = FlatMeasurementTableTest;
    using Widget = CFLMeasurementTableWidget;
    using Delegate = CFLMeasurementTableDelegate;
    static constexpr int kAverageRole = Delegate::ROLE_USED_TO_AVERAGE;
    static constexpr int kManualRole = Delegate::ROLE_MANUAL_MEASUREMENT;
    static constexpr int kCaptionRole = Delegate::ROLE_COLUMN_NAME;
    using Screen = CFLMeasurementTable;
    using Form = Ui_CFLMeasurementTable;
    static constexpr const char* kFormName = "CFLMeasurementTable";
    static QSize FormSize() { return QSize(417, 481); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelMeasurementTableTest, FlatMeasurementTableTraits);
