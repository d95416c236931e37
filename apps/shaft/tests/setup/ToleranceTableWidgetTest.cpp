// The tolerance table widget and its cell painter: rows, texts and the
// coupling left as it was, the spacer trimming, the check mark, keys, and
// the pieces the painter draws.

#include "apps/shaft/results/CSHToleranceTableDelegate.h"
#include "apps/shaft/tests/setup/ToleranceTableFixture.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

// Each test starts with a measured train of two machines (argument 2), element 1 as the current
// element, and a table of 318 by 170 pixels with no parent widget, so the unique_ptr is its only
// owner.
class ToleranceTableWidgetTest : public ToleranceTableTest {
protected:
    void SetUp() override
    {
        ToleranceTableTest::SetUp();
        BuildMeasuredTrain(2);
        Controller()->SetCurrentElementIndex(1);
        m_pTable = std::make_unique<CSHToleranceTable>(nullptr);
        m_pTable->resize(318, 170);
    }
    void TearDown() override
    {
        // The table is destroyed before the base fixture's own TearDown runs, so it never outlives
        // the state the base fixture set up.
        m_pTable.reset();
        ToleranceTableTest::TearDown();
    }
    // A key release as the key device sends it; whether the table took it.
    bool Release(int key)
    {
        // A newly built QEvent starts out accepted, so the flag is cleared first; a true result
        // then means the table's event handling accepted the release. sendEvent delivers the event
        // at once, so the flag can be read right after the call.
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(m_pTable.get(), &event);
        return event.isAccepted();
    }
    std::unique_ptr<CSHToleranceTable> m_pTable;
};

TEST_F(ToleranceTableWidgetTest, AHeadingTooWideBesideItsIconTakesASmallerFontInsteadOfLosingItsEnd)
{
    // At the screen's width the English heading and its icon do not fit at
    // the heading font of 10 points; in a wider table they do.
    const QString heading = QStringLiteral("Within tolerance");
    // At 300 pixels only the middle heading shrinks below 10 points. At 420 pixels every heading
    // keeps 10 points. In both cases the font never goes below 7 points.
    const struct {
        int width;
        bool smaller;
    } cases[] = { { 300, true }, { 420, false } };
    for (const auto& c : cases) {
        m_pTable->resize(c.width, 170);
        // The header is rebuilt and the heading set before SetColumnWidths, because the font is
        // chosen while the columns are laid out for the text they hold.
        m_pTable->InitHeaderRow();
        m_pTable->item(0, 1)->setText(heading);
        m_pTable->SetColumnWidths(90);
        EXPECT_EQ(m_pTable->item(0, 0)->font().pointSize(), 10) << c.width;
        EXPECT_EQ(m_pTable->item(0, 2)->font().pointSize(), 10) << c.width;
        const QFont font = m_pTable->item(0, 1)->font();
        EXPECT_EQ(font.pointSize() < 10, c.smaller) << c.width;
        EXPECT_GE(font.pointSize(), 7) << c.width;
        // The whole text beside the icon and the delegate's margins.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(heading) + 16 + 12, m_pTable->columnWidth(1)) << c.width;
    }
}

// The limits are no measured results: the shipped headings name the two
// levels as the report's tolerance table does.
TEST_F(ToleranceTableWidgetTest, TheShippedHeadingsNameTheLevelsOfTheLimitsAsTheReportDoes)
{
    const QMap<int, QString> shipped = k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR));
    // Only the four heading numbers are replaced by the shipped English texts; every other number
    // keeps the fixture's text from m_Texts.
    QMap<int, QString> texts = m_Texts;
    for (int n : { 1426, 1427, 2513, 2514 })
        texts.insert(n, shipped.value(n));
    k4test::UseEnglishTexts(texts);
    m_pTable->InitHeaderRow();
    EXPECT_EQ(m_pTable->item(0, 2)->text(), shipped.value(1426));
    EXPECT_EQ(m_pTable->item(0, 1)->text(), shipped.value(1427));
    // The equality checks above would also pass if both the shipped text and the item were empty;
    // this check rules that out.
    EXPECT_FALSE(m_pTable->item(0, 2)->text().isEmpty());
}

TEST_F(ToleranceTableWidgetTest, RowsShowTheSpeedTheMarkAndBothLimitLinesAndLeaveTheCouplingAsItWas)
{
    CBCoupling* coupling = CouplingAt(1);
    CBToleranceTable* limits = UseTable(coupling, { 600, 1500, 3000 });
    ASSERT_NE(limits, nullptr);
    // Limits given with a sign at the first speed.
    CBToleranceTable::STableRow& signedRow = limits->GetAvailableTableRows().first();
    signedRow = { 600, -0.002, -0.02, -0.001, -0.01 };
    coupling->SetRPM(600, "600");
    QString t1, t2, w1, w2;
    ASSERT_TRUE(limits->GetTableToleranceInCurrentUnits(t1, t2, w1, w2));
    ASSERT_TRUE(t1.startsWith('-') && w2.startsWith('-')) << t1.toStdString();
    // These three values (type TOLERANCE_MAX_VALUE, 1480 and its entered text "1480") are checked
    // again after AddRow, to show the coupling ends up as it was.
    CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_MAX_VALUE);
    coupling->SetRPM(1480, "1480");
    // Before any AddRow the table holds only the header row, 25 pixels high, and no row is
    // current.
    EXPECT_EQ(m_pTable->rowCount(), 1);
    EXPECT_EQ(m_pTable->rowHeight(0), 25);
    EXPECT_EQ(m_pTable->item(0, 0)->text(), Text(1406));
    EXPECT_EQ(m_pTable->item(0, 1)->text(), Text(2514));
    EXPECT_EQ(m_pTable->item(0, 2)->text(), Text(2513));
    EXPECT_EQ(m_pTable->currentRow(), -1);

    // Only the row added with true is marked: the 1500 row, which lands at row 2. The speed 2000.5
    // is not one of the table's speeds, yet it still gets a row and keeps its decimal. Data rows
    // are 34 pixels high, and the first data row becomes current.
    m_pTable->AddRow(600, coupling, false);
    m_pTable->AddRow(1500, coupling, true);
    m_pTable->AddRow(2000.5, coupling, false);
    EXPECT_EQ(SpeedTexts(m_pTable.get()), QStringList({ "600 ", "1500 ", "2000.5 " }));
    EXPECT_EQ(MarkedRows(m_pTable.get()), QList<int> { 2 });
    EXPECT_EQ(m_pTable->rowHeight(1), 34);
    EXPECT_EQ(m_pTable->rowHeight(3), 34);
    EXPECT_EQ(m_pTable->GetFilledRowCount(), 4);
    EXPECT_EQ(m_pTable->currentRow(), 1);
    // Every line is a value name and a limit, without any minus sign.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 2; ++column)
            for (int line = 0; line < 2; ++line) {
                const QString text = Line(m_pTable.get(), row, column, line);
                EXPECT_TRUE(text.contains(": ")) << row << column << line << text.toStdString();
                EXPECT_FALSE(text.contains('-')) << text.toStdString();
            }
    // The wider limit (column 1) of a row is above its tighter one (column 2).
    const double wider = Line(m_pTable.get(), 2, 1, 0).section(": ", 1).toDouble();
    const double tighter = Line(m_pTable.get(), 2, 2, 0).section(": ", 1).toDouble();
    EXPECT_GT(wider, tighter);

    EXPECT_EQ(coupling->GetRPM().GetValue(), 1480);
    EXPECT_EQ(coupling->GetRPM().GetEnteredString(), "1480");
    EXPECT_EQ(coupling->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);

    // Rebuilding the header drops every data row and the current row, leaving only row 0.
    m_pTable->InitHeaderRow();
    EXPECT_EQ(m_pTable->rowCount(), 1);
    EXPECT_EQ(m_pTable->GetFilledRowCount(), 1);
    EXPECT_EQ(m_pTable->currentRow(), -1);
}

TEST_F(ToleranceTableWidgetTest, SecondLinesFollowTheCouplingType)
{
    CBCoupling* coupling = CouplingAt(1);
    UseTable(coupling, { 600, 3000 });
    // The coupling length is set once, before the loop, and stays in force for every type.
    coupling->SetCouplingLength(300, "300");
    struct SCase {
        CBBaseCoupling::ECouplingType type;
        bool secondLine;
    };
    const SCase cases[] = {
        { CBBaseCoupling::CT_SHORT_FLEX, true },
        { CBBaseCoupling::CT_SINGLE_PLAIN, false },
        { CBBaseCoupling::CT_CARDAN, false },
        { CBBaseCoupling::CT_SPACER, true },
    };
    for (const SCase& c : cases) {
        coupling->SetCouplingType(c.type);
        // The table is attached again after each change of type, and then one row is added at 600.
        // Short flex and spacer couplings fill both lines of each value cell; single plain and
        // cardan couplings leave the second line as "---".
        UseTable(coupling, { 600, 3000 });
        m_pTable->InitHeaderRow();
        m_pTable->AddRow(600, coupling, false);
        for (int column = 1; column <= 2; ++column) {
            EXPECT_NE(Line(m_pTable.get(), 1, column, 0), "---") << c.type;
            EXPECT_EQ(Line(m_pTable.get(), 1, column, 1) != "---", c.secondLine) << c.type << " " << column;
        }
    }
    QString a, b, c, d;
    // For a cardan coupling only the first value name is filled. This matches the single line its
    // cells show.
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CSHToleranceTable::GetValueNames(coupling, a, b, c, d);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_TRUE(b.isEmpty());
    EXPECT_TRUE(d.isEmpty());
}

TEST_F(ToleranceTableWidgetTest, BadInputGivesEmptyResults)
{
    // No coupling: nothing added.
    m_pTable->AddRow(600, nullptr, true);
    EXPECT_EQ(m_pTable->rowCount(), 1);
    EXPECT_EQ(m_pTable->GetFilledRowCount(), 1);
    // The "x" presets show that GetToleranceTexts writes all four outputs on a null coupling
    // instead of leaving them as they were.
    QString a = "x", b = "x", c = "x", d = "x";
    CSHToleranceTable::GetToleranceTexts(nullptr, a, b, c, d);
    EXPECT_EQ(QStringList({ a, b, c, d }), QStringList({ "---", "---", "---", "---" }));
    CSHToleranceTable::GetValueNames(nullptr, a, b, c, d);
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());

    // A table without rows: every line reads "---", the coupling keeps its speed.
    CBCoupling* coupling = CouplingAt(1);
    UseTable(coupling, {});
    m_pTable->AddRow(1500, coupling, false);
    ASSERT_EQ(m_pTable->rowCount(), 2);
    for (int column = 1; column <= 2; ++column)
        for (int line = 0; line < 2; ++line)
            EXPECT_EQ(Line(m_pTable.get(), 1, column, line), "---");
    EXPECT_EQ(coupling->GetRPM().GetValue(), 1500);

    // Speed texts that are not numbers match no speed.
    m_pTable->item(1, 0)->setText("fast");
    m_pTable->MarkCurrentSpeed();
    EXPECT_TRUE(MarkedRows(m_pTable.get()).isEmpty());
}

TEST_F(ToleranceTableWidgetTest, SpacerTextsLoseTheirFinalZeroOnceOneWasLongEnough)
{
    struct SCase {
        const char* name;
        QStringList texts; // c, d, a, b in the order they are trimmed
        QStringList trimmed;
    };
    const SCase cases[] = {
        { "thousand first", { "1000.0", "5.0", "10.0", "3.5" }, { "1000.", "5.", "10.", "3.5" } },
        { "all short", { "10.0", "5.0", "10.0", "0.0" }, { "10.0", "5.0", "10.0", "0.0" } },
        { "long without .0", { "1000.5", "10.0", "5.0", "1.0" }, { "1000.5", "10.0", "5.0", "1.0" } },
        { "long later", { "10.0", "1200.0", "5.0", "---" }, { "10.0", "1200.", "5.", "---" } },
    };
    // The flag starts false for each case and carries from one text to the next. In "long later",
    // "10.0" comes before the flag is set and stays as it is. "1200.0" sets the flag and becomes
    // "1200.". "5.0" then becomes "5.", and "---" is unchanged. A long text that does not end in
    // ".0", such as "1000.5", never sets the flag.
    for (const SCase& c : cases) {
        QStringList texts = c.texts;
        bool trimming = false;
        for (QString& text : texts)
            CSHToleranceTable::TrimTrailingZero(text, trimming);
        EXPECT_EQ(texts, c.trimmed) << c.name;
    }
}

TEST_F(ToleranceTableWidgetTest, TheCheckMarkFollowsTheWholeSpeedOfTheCoupling)
{
    CBCoupling* coupling = CouplingAt(1);
    UseTable(coupling, { 300, 301, 900 });
    // Rows 1 to 3 hold 300, 301 and 900, and 900 starts out marked.
    for (double speed : { 300.0, 301.0, 900.0 })
        m_pTable->AddRow(speed, coupling, speed == 900);
    // 300.7 marks the 300 row, not the 301 row it is nearer to. Only the whole part of the speed
    // is compared.
    coupling->SetRPM(300.7, "300.7");
    m_pTable->MarkCurrentSpeed();
    EXPECT_EQ(MarkedRows(m_pTable.get()), QList<int> { 1 });
    // An undefined speed clears every mark, including the one set a moment ago.
    coupling->SetRPM(CJXUnit::UNDEFINED_VALUE, "");
    m_pTable->MarkCurrentSpeed();
    EXPECT_TRUE(MarkedRows(m_pTable.get()).isEmpty());
}

TEST_F(ToleranceTableWidgetTest, TheJoystickWrapsAroundTheDataRowsAndEnterReportsTheRow)
{
    CBCoupling* coupling = CouplingAt(1);
    UseTable(coupling, { 600, 900, 1200, 1800, 3600 });
    QSignalSpy rows(m_pTable.get(), &CSHToleranceTable::signalReturnRow);
    // With only the header row, the key that reports the row still emits signalReturnRow, carrying
    // -1.
    EXPECT_TRUE(Release(0x3008));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.takeFirst().at(0).toInt(), -1);

    for (double speed : { 600, 900, 1200, 1800, 3600 })
        m_pTable->AddRow(speed, coupling, false);
    ASSERT_EQ(m_pTable->currentRow(), 1);
    struct SStep {
        int key;
        int row;
    };
    // Traced from row 1: 0x3002 goes to 5, 0x3003 to 1 and then 2, 0x3000 to 1 and then 5, and
    // 0x3001 to 1 and then 2. So 0x3000 and 0x3002 move up, 0x3003 and 0x3001 move down, and each
    // wraps between rows 1 and 5 without landing on header row 0.
    const SStep steps[] = { { 0x3002, 5 }, { 0x3003, 1 }, { 0x3003, 2 }, { 0x3000, 1 }, { 0x3000, 5 },
        { 0x3001, 1 }, { 0x3001, 2 } };
    for (const SStep& step : steps) {
        EXPECT_TRUE(Release(step.key)) << std::hex << step.key;
        EXPECT_EQ(m_pTable->currentRow(), step.row) << std::hex << step.key;
    }
    EXPECT_TRUE(Release(0x3008));
    // takeFirst empties the spy, so the count of 0 at the end means the keys below emitted no row
    // at all.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.takeFirst().at(0).toInt(), 2);
    // Long joystick keys, numbers and the other hard keys go on to the screen.
    for (int key : { 0x3004, 0x3005, 0x3010, 0x3009, 0x300A })
        EXPECT_FALSE(Release(key)) << std::hex << key;
    EXPECT_EQ(rows.count(), 0);
}

class ToleranceTablePainterTest : public ToleranceTableWidgetTest {
protected:
    void SetUp() override
    {
        ToleranceTableWidgetTest::SetUp();
        // Each set in a colour of its own; the start pieces tell the set.
        const long sets[4][3] = { { 0x0300001B, 0x0300001C, 0x0300001D }, { 0x0300001E, 0x0300001F, 0x03000020 },
            { 0x03000021, 0x03000022, 0x03000023 }, { 0x08012006, 0x08012007, 0x08012008 } };
        for (int set = 0; set < 4; ++set)
            for (int piece = 0; piece < 3; ++piece)
                WritePicture(sets[set][piece], QSize(6, 34), SetColour(set, piece));
        // The table from the base SetUp is replaced by one built after the pictures have been
        // written. It gets one data row at 600, so row 1 exists.
        m_pTable = std::make_unique<CSHToleranceTable>(nullptr);
        m_pTable->resize(318, 170);
        CBCoupling* coupling = CouplingAt(1);
        UseTable(coupling, { 600, 900 });
        m_pTable->AddRow(600, coupling, false);
    }
    // Every set and piece gets its own colour. For example, set 1 piece 2 is (100, 220, 160) and
    // set 3 piece 0 is (220, 20, 80).
    static QColor SetColour(int set, int piece) { return QColor(40 + 60 * set, 20 + 100 * piece, 200 - 40 * set); }
    QImage Paint(const QAbstractItemDelegate& painter, int row, int column, QStyle::State state) const
    {
        // The image is 40 pixels high but the cell only 34, so rows 34 to 39 stay white.
        // Highlighted text is red and plain text black, so HasColour can tell which one was used.
        // State_Enabled is always added.
        QImage image(100, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 34);
        option.state = state | QStyle::State_Enabled;
        option.palette.setColor(QPalette::HighlightedText, Qt::red);
        option.palette.setColor(QPalette::Text, Qt::black);
        QPainter on(&image);
        painter.paint(&on, option, m_pTable->model()->index(row, column));
        return image;
    }
    // Which set's start piece is at the left edge (-1: none).
    static int SetAt(const QImage& image)
    {
        // The pixel (1, 12) lies inside the 6-pixel start piece and below the bar's top. Exact
        // equality is required, so a blended or scaled pixel yields -1.
        const QColor colour = image.pixelColor(1, 12);
        for (int set = 0; set < 4; ++set)
            if (colour == SetColour(set, 0))
                return set;
        return -1;
    }
    static bool HasColour(const QImage& image, const QColor& colour)
    {
        // The scan stops at the first matching pixel. It returns false only after checking every
        // pixel.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    enum { TRANSPARENT_SET, OPAQUE_SET, SELECTED_SET, HEADING_SET };
};

TEST_F(ToleranceTablePainterTest, EachCellDrawsTheSetOfItsStateRowAndColumn)
{
    // The table's own delegate picks the set from the row, the column and the selection. A
    // delegate built with true as its second argument draws the transparent set even in the speed
    // column.
    const QAbstractItemDelegate& own = *m_pTable->itemDelegate();
    CSHToleranceTableDelegate transparent(nullptr, true);
    struct SCase {
        const QAbstractItemDelegate* painter;
        int row;
        int column;
        bool selected;
        int set;
    };
    const SCase cases[] = {
        { &own, 0, 1, true, SELECTED_SET },
        { &own, 0, 1, false, HEADING_SET },
        { &own, 0, 0, false, HEADING_SET },
        { &own, 1, 0, false, OPAQUE_SET },
        { &own, 1, 1, false, TRANSPARENT_SET },
        { &own, 1, 2, false, TRANSPARENT_SET },
        { &own, 1, 2, true, SELECTED_SET },
        { &transparent, 1, 0, false, TRANSPARENT_SET },
    };
    for (const SCase& c : cases) {
        const QImage image = Paint(*c.painter, c.row, c.column, c.selected ? QStyle::State_Selected : QStyle::State_None);
        // In the header row, both the heading and the speed column draw the heading set. In a data
        // row, column 0 is opaque and the value columns are transparent. Selection switches any
        // cell to the selected set.
        EXPECT_EQ(SetAt(image), c.set) << c.row << " " << c.column << " " << c.selected;
        // The bar starts 2 pixels down; its end piece is flush right.
        EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
        // The end piece covers x 94 to 99, and the middle piece at x 50 fills the space between
        // the two ends.
        EXPECT_EQ(image.pixelColor(98, 12), SetColour(c.set, 2));
        EXPECT_EQ(image.pixelColor(50, 3), SetColour(c.set, 1));
    }
}

TEST_F(ToleranceTablePainterTest, ValueLinesOnlyInValueCellsNoFocusNoCheckNoHighlightColour)
{
    const QAbstractItemDelegate& own = *m_pTable->itemDelegate();
    // Lines are drawn in the value cells only.
    const QImage withLines = Paint(own, 1, 1, QStyle::State_None);
    QTableWidgetItem* value = m_pTable->item(1, 1);
    // UserRole + 10 and + 11 hold a value cell's two lines. Clearing both changes the drawing but
    // not the set drawn.
    const QVariant first = value->data(Qt::UserRole + 10);
    value->setData(Qt::UserRole + 10, QString());
    value->setData(Qt::UserRole + 11, QString());
    const QImage withoutLines = Paint(own, 1, 1, QStyle::State_None);
    EXPECT_NE(withLines, withoutLines);
    EXPECT_EQ(SetAt(withoutLines), TRANSPARENT_SET);
    // Each point is read as (row, column): the two header cells and the speed cell of row 1.
    // Giving them line data leaves their drawing unchanged.
    for (const QPoint cell : { QPoint(0, 0), QPoint(0, 1), QPoint(1, 0) }) {
        const QImage before = Paint(own, cell.x(), cell.y(), QStyle::State_None);
        QTableWidgetItem* item = m_pTable->item(cell.x(), cell.y());
        item->setData(Qt::UserRole + 10, first);
        item->setData(Qt::UserRole + 11, first);
        EXPECT_EQ(Paint(own, cell.x(), cell.y(), QStyle::State_None), before) << cell.x() << cell.y();
        // Neither a focus rectangle nor a check indicator (checked and
        // unchecked items look alike).
        EXPECT_EQ(Paint(own, cell.x(), cell.y(), QStyle::State_HasFocus), before) << cell.x() << cell.y();
        item->setData(Qt::CheckStateRole, Qt::Checked);
        const QImage checked = Paint(own, cell.x(), cell.y(), QStyle::State_None);
        item->setData(Qt::CheckStateRole, Qt::Unchecked);
        EXPECT_EQ(Paint(own, cell.x(), cell.y(), QStyle::State_None), checked) << cell.x() << cell.y();
        // The check state is removed again so that the cell is left as it was before the loop.
        item->setData(Qt::CheckStateRole, QVariant());
    }
    // A selected cell keeps the ordinary text colour.
    value->setData(Qt::UserRole + 10, first);
    // The lines are restored and text is set so that there is something to draw. A selected cell
    // must not draw it in the palette's red highlighted-text colour.
    value->setText("1234");
    EXPECT_FALSE(HasColour(Paint(own, 1, 1, QStyle::State_Selected), Qt::red));
}

} // namespace
