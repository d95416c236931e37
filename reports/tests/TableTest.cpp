/*
 * Tests of the tabular report section: its shape before drawing, how columns split the width, how
 * rows, picture cells and framed cells are drawn, and how a section moves to the next page. Cell
 * tests draw into white pictures through ReportsCellPage, which gives the table a viewport with
 * one throwaway draw and then offers a fresh painter with drawing on. Their pixels are read only
 * after Finish ends that painter. The last test prints a whole report to the fixture's PDF printer
 * and reads the pages back with poppler tools.
 */
#include "reports/tests/ReportsFixture.h"

#include "reports/CRReport.h"

#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// A table drawn once on a scratch page of that width, so that it has its
// viewport, and then a fresh white page with drawing on.
class ReportsCellPage {
public:
    // The first draw goes to a scratch picture so that image stays white; the braces destroy the
    // measuring painter before the real one is made.
    ReportsCellPage(ReportsTable& table, int width)
        : image(ReportsWhiteImage(width, 400))
    {
        QImage scratch = ReportsWhiteImage(width, 400);
        {
            CPSPainter measuring(&scratch, false);
            table.Draw(measuring);
        }
        painter = std::make_unique<CPSPainter>(&image, false);
        // Measuring an empty element switches drawing on for the new painter, leaving the table's
        // own viewport and y as the scratch draw left them.
        ReportsEnablePainting(*painter);
    }
    // The picture drawn so far.
    const QImage& Finish()
    {
        // Ends the device painter only when it is still active, so calling Finish a second time
        // does nothing more; after this the picture is complete.
        if (painter->GetDevicePainter()->isActive())
            painter->GetDevicePainter()->end();
        return image;
    }

    QImage image;
    std::unique_ptr<CPSPainter> painter;
};

} // namespace

using TableTest = ReportsFixture;

TEST_F(TableTest, NewTableHasTheDefaultShape)
{
    ReportsTable table(nullptr, 9001, 3, 18);
    // The class names and object name later sections are found by.
    EXPECT_EQ(table.objectName(), "CRSection");
    const QMetaObject* meta = table.metaObject();
    EXPECT_STREQ(meta->className(), "CRSectionTabular");
    EXPECT_STREQ(meta->superClass()->className(), "CRSection");
    EXPECT_STREQ(meta->superClass()->superClass()->className(), "CRElement");
    EXPECT_TRUE(table.inherits("CRElement"));
    // These counts differ from GetTableLayout (3 content rows): the layout is read only when the
    // table is measured or drawn, as the row-height test shows with 3 content rows drawn.
    EXPECT_EQ(table.GetRowsCount(CRSectionTabular::TABLE_HEADER), 1);
    EXPECT_EQ(table.GetRowsCount(CRSectionTabular::TABLE_CONTENT), 2);
    EXPECT_EQ(table.GetRowsCount(CRSectionTabular::TABLE_FOOTER), 0);
    EXPECT_EQ(table.GetColumnsCount(), 0);
    EXPECT_TRUE(table.GetColumns().isEmpty());
    EXPECT_EQ(table.GetRowsHeight(), CRSectionTabular::DEFAULT_TABLE_HEIGHT);
    EXPECT_EQ(table.GetFooterHeight(), 10);
    EXPECT_FALSE(table.IsDrawingTable());
    // A part that does not exist has no rows and takes none.
    table.SetRowsCount(7, CRSectionTabular::ETableSection(3));
    EXPECT_EQ(table.GetRowsCount(CRSectionTabular::ETableSection(3)), 0);
    EXPECT_EQ(table.GetRowsCount(CRSectionTabular::ETableSection(-1)), 0);
}

TEST_F(TableTest, ColumnsShareTheWidthBetweenTheMargins)
{
    // The expected width is (picture width − 20 − (columns − 1) × spacing) / columns, truncated
    // and never below 0. For 420, 3 columns and spacing 6: (400 − 12) / 3 = 129. Each x is the
    // previous x plus width plus spacing: 10, 145, 280. For 30 and 3 columns, 10 − 12 is below 0,
    // so the columns are 0 wide at 10, 16 and 22.
    struct Case {
        int viewportWidth;
        long columns;
        int spacing;
        long width;
        QList<int> x;
    } cases[] = {
        { 420, 3, 6, 129, { 10, 145, 280 } },
        { 420, 3, 0, 133, { 10, 143, 276 } },
        { 420, 1, 6, 400, { 10 } },
        { 421, 2, 6, 197, { 10, 213 } },
        // Less room than spacing: nothing is left for the columns.
        { 30, 3, 6, 0, { 10, 16, 22 } },
        { 15, 2, 6, 0, { 10, 16 } },
    };
    for (const Case& c : cases) {
        // COLUMN_SPACING is static; TearDown puts it back to 6 so later tests see the default.
        CRSectionTabular::COLUMN_SPACING = c.spacing;
        ReportsTable table(nullptr, 9001, 1, 18);
        table.columnCount = c.columns;
        ReportsCellPage page(table, c.viewportWidth);
        ASSERT_EQ(table.GetColumnsCount(), c.columns);
        for (int column = 0; column < c.columns; ++column) {
            EXPECT_EQ(table.GetColumns()[column].width, c.width) << c.viewportWidth << " " << c.columns;
            EXPECT_EQ(table.GetColumns()[column].flags, 0x481);
            EXPECT_EQ(table.GetColumnX(column), c.x[column]) << c.viewportWidth << " " << column;
        }
    }
}

TEST_F(TableTest, ColumnListNeverShrinks)
{
    ReportsTable table(nullptr, 9001, 1, 18);
    ReportsCellPage page(table, 420);
    table.SetColumnsCount(4);
    ASSERT_EQ(table.GetColumns().size(), 4);
    // New entries: 20 wide, single line.
    EXPECT_EQ(table.GetColumns()[2].width, 20);
    EXPECT_EQ(table.GetColumns()[3].flags, 0x581);
    table.SetColumnProperties(0, 50, 0x481);
    table.SetColumnProperties(1, 60, 0x481);
    table.SetColumnProperties(2, 70, 0x481);
    table.SetColumnProperties(3, 80, 0x481);
    table.SetColumnsCount(2);
    EXPECT_EQ(table.GetColumnsCount(), 2);
    ASSERT_EQ(table.GetColumns().size(), 4);
    // GetColumnX adds width plus spacing of every entry before the column, even entries past the
    // count of 2: 10 + 126 + 76 = 212.
    EXPECT_EQ(table.GetColumnX(3), 10 + 50 + 6 + 60 + 6 + 70 + 6);
    // Only existing entries count.
    EXPECT_EQ(table.GetColumnX(9), 10 + 50 + 6 + 60 + 6 + 70 + 6 + 80 + 6);
    EXPECT_EQ(table.GetColumnX(0), 10);
    EXPECT_EQ(table.GetColumnX(-2), 10);
    // Out of range: ignored.
    table.SetColumnProperties(4, 1, 1);
    table.SetColumnProperties(-1, 1, 1);
    EXPECT_EQ(table.GetColumns().size(), 4);
    EXPECT_EQ(table.GetColumns()[3].width, 80);
    table.SetColumnsCount(-3);
    EXPECT_EQ(table.GetColumnsCount(), 0);
    EXPECT_EQ(table.GetColumns().size(), 4);

    // A cell beyond the count but within the list is still drawn; beyond
    // the list nothing is.
    table.SetY(100);
    table.DrawCell(*page.painter, 4, QStringLiteral("none"), true);
    table.DrawCell(*page.painter, -1, QStringLiteral("none"), true);
    table.DrawCell(*page.painter, 4, QPixmap(5, 5));
    EXPECT_EQ(page.image, ReportsWhiteImage(420, 400));
    table.DrawCell(*page.painter, 3, QString(), true);
    const QImage& image = page.Finish();
    const int x = table.GetColumnX(3);
    EXPECT_LT(qGray(image.pixel(x, 100)), 128);
    EXPECT_LT(qGray(image.pixel(x + 79, 110)), 128);
}

TEST_F(TableTest, RowsAreAtLeastAsHighAsTheFontsText)
{
    // A row height of 0, one below the text height and one above it show that the larger of the
    // two is kept.
    for (const long asked : { 0L, 5L, 60L }) {
        QImage image = ReportsWhiteImage(420, 1000);
        CPSPainter painter(&image, false);
        painter.SetFont(QFont(QStringLiteral("unicode"), 30));
        // The text height under the 30-point font, measured with the same flags the columns get,
        // is the least a row can be.
        const int textHeight = painter.GetDevicePainter()->fontMetrics()
                                   .boundingRect(QRect(0, 0, 420, 1000), 0x481, QStringLiteral("HIgy"))
                                   .height();
        ASSERT_GT(textHeight, CRSectionTabular::DEFAULT_TABLE_HEIGHT);
        ReportsTable table(nullptr, 9001, 3, asked);
        table.footerRowCount = 1;
        table.CalculateHeight(painter);
        const long expected = std::max<long>(asked, textHeight);
        EXPECT_EQ(table.GetRowsHeight(), expected) << asked;
        // Header, content and footer rows one below the other.
        ASSERT_EQ(table.records.size(), 5);
        EXPECT_EQ(table.records[0].part, CRSectionTabular::TABLE_HEADER);
        EXPECT_EQ(table.records[4].part, CRSectionTabular::TABLE_FOOTER);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(table.records[i].y - table.records[i - 1].y, expected) << asked << " " << i;
        // The frame closes 5 units below the last row.
        EXPECT_EQ(table.GetHeight(), table.records[4].y + expected + 5);
    }
}

TEST_F(TableTest, PictureCellsAreCutToTheCell)
{
    struct Case {
        QSize picture;
        QSize drawn;
    } cases[] = {
        { QSize(50, 30), QSize(40, 18) },
        { QSize(30, 30), QSize(30, 18) },
        { QSize(50, 10), QSize(40, 10) },
        { QSize(20, 10), QSize(20, 10) },
        { QSize(40, 18), QSize(40, 18) },
    };
    for (const Case& c : cases) {
        ReportsTable table(nullptr, 9001, 1, 18);
        ReportsCellPage page(table, 420);
        table.SetColumnProperties(0, 40, 0x481);
        table.SetRowsHeight(18);
        table.SetY(100);
        // Red in the cell's top-left 40 x 18, blue beyond.
        QImage source(c.picture, QImage::Format_ARGB32);
        source.fill(Qt::blue);
        for (int y = 0; y < std::min(18, c.picture.height()); ++y)
            for (int x = 0; x < std::min(40, c.picture.width()); ++x)
                source.setPixel(x, y, qRgb(255, 0, 0));
        table.DrawCell(*page.painter, 0, QPixmap::fromImage(source));
        const QImage& image = page.Finish();
        const int left = table.GetColumnX(0);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The drawn part starts at the column's x and at y 100, at the picture's own size.
                // For 50 × 30 it is cut to 40 × 18; for 20 × 10 it is left whole.
                const bool inside = x >= left && x < left + c.drawn.width() && y >= 100 && y < 100 + c.drawn.height();
                const QRgb pixel = image.pixel(x, y);
                if (inside) {
                    ASSERT_EQ(pixel, qRgb(255, 0, 0)) << c.picture.width() << "x" << c.picture.height();
                    ++red;
                } else {
                    ASSERT_EQ(pixel, qRgb(255, 255, 255)) << c.picture.width() << "x" << c.picture.height() << " at "
                                                          << x << "," << y;
                }
            }
        EXPECT_EQ(red, c.drawn.width() * c.drawn.height());
    }

    // No room or no picture: nothing.
    ReportsTable table(nullptr, 9001, 1, 18);
    ReportsCellPage page(table, 420);
    // A 0-wide column, a 0 row height and an empty pixmap each draw nothing and leave the table's
    // y where it was.
    const int y = table.GetCurrentY();
    table.SetColumnProperties(0, 0, 0x481);
    table.DrawCell(*page.painter, 0, QPixmap(10, 10));
    table.SetColumnProperties(0, 40, 0x481);
    table.SetRowsHeight(0);
    table.DrawCell(*page.painter, 0, QPixmap(10, 10));
    table.SetRowsHeight(18);
    table.DrawCell(*page.painter, 0, QPixmap());
    EXPECT_EQ(page.Finish(), ReportsWhiteImage(420, 400));
    EXPECT_EQ(table.GetCurrentY(), y);
}

TEST_F(TableTest, FramedCellsGetADoubleFrameEvenWhenEmpty)
{
    ReportsTable table(nullptr, 9001, 1, 18);
    ReportsCellPage page(table, 420);
    table.SetColumnProperties(0, 40, 0x481);
    table.SetColumnProperties(1, 40, 0x481);
    table.SetRowsHeight(18);
    table.SetY(100);
    table.DrawCell(*page.painter, 0, QString(), true);
    // Not framed and empty: nothing at all.
    table.DrawCell(*page.painter, 1, QString(), false);
    const QImage& image = page.Finish();
    const int x = table.GetColumnX(0);
    // Two rings: the outer one at x, 100, the inner one a pixel in, with white from x + 2, 102
    // inward.
    EXPECT_LT(qGray(image.pixel(x, 100)), 128);
    EXPECT_LT(qGray(image.pixel(x + 1, 101)), 128);
    EXPECT_EQ(qGray(image.pixel(x + 2, 102)), 255);
    // Both rings inside the cell: nothing on its right or below it.
    EXPECT_LT(qGray(image.pixel(x + 39, 109)), 128);
    EXPECT_LT(qGray(image.pixel(x + 38, 109)), 128);
    EXPECT_EQ(qGray(image.pixel(x + 37, 109)), 255);
    EXPECT_EQ(qGray(image.pixel(x + 40, 109)), 255);
    EXPECT_LT(qGray(image.pixel(x + 20, 117)), 128);
    EXPECT_LT(qGray(image.pixel(x + 20, 116)), 128);
    EXPECT_EQ(qGray(image.pixel(x + 20, 118)), 255);
    EXPECT_EQ(qGray(image.pixel(x + 20, 109)), 255);
    const int second = table.GetColumnX(1);
    // The unframed empty cell leaves its whole area white, with a few units of slack around it.
    for (int y = 95; y < 125; ++y)
        for (int column = second + 2; column < second + 45; ++column)
            ASSERT_EQ(qGray(image.pixel(column, y)), 255) << column << "," << y;
}

TEST_F(TableTest, NewLineMovesDownWithoutDrawing)
{
    ReportsTable table(nullptr, 9001, 1, 18);
    ReportsCellPage page(table, 420);
    table.SetRowsHeight(25);
    table.SetY(100);
    page.painter->SetCurrentY(300);
    // NewLine adds the row height to both the table's y (100 → 125) and the painter's y (300 →
    // 325).
    table.NewLine(*page.painter);
    EXPECT_EQ(table.GetCurrentY(), 125);
    EXPECT_EQ(page.painter->GetCurrentY(), 325);
    EXPECT_EQ(page.Finish(), ReportsWhiteImage(420, 400));
}

// A section whose title bar does not fit at the bottom of a page starts on
// the next page as a whole: its title is not marked continued, nothing of it
// is left on the page before, and its table is drawn once.
TEST_F(TableTest, SectionWhoseTitleDoesNotFitMovesToTheNextPage)
{
    // A 500 × 700 page with 20-unit margins; the report has margin and spacing 15.
    UsePage(QSizeF(500, 700), 20);
    CRReport report(nullptr, 15, 15);
    auto* filler = new ReportsProbe(&report);
    filler->before = [&report](ReportsProbe& self, CPSPainter& p) {
        // 10 units remain above the page footer after the report's spacing.
        self.SetY(p.GetDeviceHeight() - report.GetFooterHeight() - self.GetViewport().top() - 15 - 10);
        return true;
    };
    auto* table = new ReportsTable(&report, 9001, 3, 18);
    report.GetData();
    // The painter prints to the fixture's printer, which writes the PDF at PdfPath.
    CPSPainter painter(printer, false);
    report.CalculateHeight(painter);
    EXPECT_EQ(painter.GetPageCount(), 2);
    // Each measuring pass draws the table's four rows, all on the second page.
    const auto measured = table->records;
    ASSERT_FALSE(measured.isEmpty());
    // The header and three content rows make four rows per measuring pass; there may be more than
    // one pass.
    EXPECT_EQ(measured.size() % 4, 0);
    for (const auto& record : measured)
        EXPECT_EQ(record.page, 2);
    // Cleared so the count below covers only the draw, which must draw the four rows once.
    table->records.clear();
    ASSERT_TRUE(report.Draw(painter));
    // The PDF is read only after EndPrinting, so pdfinfo and pdftotext see the whole document.
    painter.EndPrinting();
    EXPECT_EQ(table->records.size(), 4);
    ASSERT_EQ(ReportsPdfPages(PdfPath()), 2);
    EXPECT_FALSE(ReportsPdfText(PdfPath(), 1).contains("Coupling values"));
    const QString second = ReportsPdfText(PdfPath(), 2);
    EXPECT_TRUE(second.contains("Coupling values"));
    EXPECT_FALSE(second.contains("continued"));
    // "Head 0" appears only once, so the table's header was not drawn both on page 1 and again on
    // page 2.
    EXPECT_EQ(second.count("Head 0"), 1);
}
