#include "reports/tests/ReportsFixture.h"

#include "reports/CRFooter.h"
#include "reports/CRHeader.h"
#include "reports/CRReport.h"
#include "reports/CRSection.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QRgb>

namespace {

// What a print run left in its painter.
struct ReportsPrintRun {
    int measuredPages = 0;
    int pageAfterMeasuring = 0;
    int measuredHeight = 0;
    bool drawn = false;
    int pageCount = 0;
    int pageNumber = -1;
};

// Prints a report in the order the report screens follow.
ReportsPrintRun ReportsPrint(CRReport& report, QPrinter* printer, bool colour)
{
    ReportsPrintRun run;
    report.GetData();
    CPSPainter painter(printer, false);
    painter.SetFont(QFont(QStringLiteral("unicode"), 10));
    painter.SetColorPrinting(colour);
    run.measuredHeight = report.CalculateHeight(painter);
    run.measuredPages = painter.GetPageCount();
    run.pageAfterMeasuring = painter.GetPageNumber();
    run.drawn = report.Draw(painter);
    painter.EndPrinting();
    run.pageCount = painter.GetPageCount();
    run.pageNumber = painter.GetPageNumber();
    return run;
}

// How often a whole word sequence occurs in a text.
int ReportsCount(const QString& text, const QString& words)
{
    return text.count(QRegularExpression(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(words)
        + QStringLiteral("(?![\\w])")));
}

// A dark pixel within one pixel of (x, y).
bool ReportsDarkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 128)
                return true;
    return false;
}

} // namespace

using ReportTest = ReportsFixture;

TEST_F(ReportTest, TwoPassesPrintThePagesTheMeasuringPassCounted)
{
    UsePage(QSizeF(500, 700), 20);
    CRReport report(nullptr, 15, 15);
    report.SetTitle(QStringLiteral("Secret title"));
    report.SetDescription(QStringLiteral("Hidden description"));
    report.SetColor(QColor(255, 255, 127));
    auto* section = new CRSection(QFont(QStringLiteral("unicode"), 12), Qt::cyan, 9002, &report, 10, 10);
    auto* text = new ReportsProbe(section);
    text->before = [](ReportsProbe& self, CPSPainter& p) {
        return self.DrawText(p, QStringLiteral("Feet are level"), Qt::AlignLeft | Qt::AlignTop);
    };
    auto* table = new ReportsTable(&report, 9001, 120, 18);

    const ReportsPrintRun run = ReportsPrint(report, printer, true);
    ASSERT_TRUE(run.drawn);
    EXPECT_GE(run.measuredPages, 3);
    EXPECT_EQ(run.pageAfterMeasuring, 1);
    EXPECT_EQ(run.pageCount, run.measuredPages);
    EXPECT_EQ(run.pageNumber, 0);
    EXPECT_EQ(table->records.last().page, run.measuredPages);
    ASSERT_EQ(ReportsPdfPages(PdfPath()), run.measuredPages);

    const QString second = ReportsPdfText(PdfPath(), 2);
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Page 2 of %1").arg(run.measuredPages)), 1) << second.toStdString();
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Printed 2026-03-04, 05:06:07")), 1);
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Version 2.5.1")), 1);
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Serial K4SN1234")), 1);
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Report of Alignment Reports")), 1);
    EXPECT_EQ(ReportsCount(second, QStringLiteral("Coupling values continued")), 1);

    // Every row once, and never the title or description.
    const QString all = ReportsRunTool("pdftotext", { PdfPath(), "-" });
    for (int row = 1; row <= 120; ++row)
        ASSERT_EQ(ReportsCount(all, QStringLiteral("Row %1").arg(row)), 1) << row;
    EXPECT_EQ(ReportsCount(all, QStringLiteral("Feet are level")), 1);
    EXPECT_EQ(ReportsCount(all, QStringLiteral("Report of Alignment Reports")), run.measuredPages);
    EXPECT_FALSE(all.contains("Secret title"));
    EXPECT_FALSE(all.contains("Hidden description"));
}

TEST_F(ReportTest, KeepTogetherBreaksCountInThePagesOfTheFooter)
{
    // A table that starts low on a page moves to the next one whole; every
    // page's "of M" must be the number of pages printed. Fillers of several
    // heights leave the table more or less room.
    UsePage(QSizeF(500, 700), 20);
    bool movedWhole = false;
    for (int filler = 340; filler <= 620; filler += 40) {
        SCOPED_TRACE(filler);
        CRReport report(nullptr, 15, 15);
        report.SetColor(QColor(255, 255, 127));
        auto* above = new ReportsProbe(&report);
        above->before = [filler](ReportsProbe& self, CPSPainter&) {
            self.SetY(filler);
            return true;
        };
        auto* table = new ReportsTable(&report, 9001, 26, 18);
        const ReportsPrintRun run = ReportsPrint(report, printer, true);
        ASSERT_TRUE(run.drawn);
        ASSERT_FALSE(table->records.isEmpty());
        movedWhole = movedWhole || table->records.first().page == 2;
        const int pages = ReportsPdfPages(PdfPath());
        EXPECT_EQ(run.measuredPages, pages);
        const QString all = ReportsRunTool("pdftotext", { PdfPath(), "-" });
        EXPECT_EQ(ReportsCount(all, QStringLiteral("of %1").arg(pages)), pages) << all.toStdString();
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(ReportsCount(all, QStringLiteral("Page %1 of %2").arg(page).arg(pages)), 1) << page;
    }
    // Some filler left the table too little room to start on the first page.
    EXPECT_TRUE(movedWhole);
}

TEST_F(ReportTest, TableRowThatDoesNotFitContinuesOnTheNextPage)
{
    const qreal margin = 20;
    // Rows of 40 units: a page on which four content rows fit, the fifth not.
    int deviceHeight = 0;
    for (int height = 300; height < 600 && !deviceHeight; ++height) {
        UsePage(QSizeF(400, height + 50 + 2 * margin), margin);
        CRReport report(nullptr, 15, 15);
        auto* table = new ReportsTable(&report, 9001, 12, 40);
        report.GetData();
        CPSPainter painter(printer, false);
        report.CalculateHeight(painter);
        if (table->RowsOnPage(CRSectionTabular::TABLE_CONTENT, 1) == QList<long>({ 0, 1, 2, 3 }))
            deviceHeight = height;
    }
    ASSERT_GT(deviceHeight, 0);
    UsePage(QSizeF(400, deviceHeight + 50 + 2 * margin), margin);
    CRReport report(nullptr, 15, 15);
    auto* table = new ReportsTable(&report, 9001, 12, 40);
    report.GetData();
    CPSPainter painter(printer, false);
    ASSERT_EQ(painter.GetDeviceHeight(), deviceHeight);
    report.CalculateHeight(painter);
    table->records.clear();
    ASSERT_TRUE(report.Draw(painter));
    painter.EndPrinting();
    EXPECT_EQ(table->RowsOnPage(CRSectionTabular::TABLE_CONTENT, 1), QList<long>({ 0, 1, 2, 3 }));
    EXPECT_EQ(table->RowsOnPage(CRSectionTabular::TABLE_CONTENT, 2).value(0), 4);
    // Below the repeated header row.
    const QList<long> headers = table->RowsOnPage(CRSectionTabular::TABLE_HEADER, 2);
    EXPECT_EQ(headers, QList<long>({ 0 }));
    for (const auto& record : table->records)
        if (record.page == 2 && record.part == CRSectionTabular::TABLE_CONTENT && record.row == 4) {
            EXPECT_EQ(record.y, int(table->records[0].y + table->GetRowsHeight()));
        }

    const QString first = ReportsPdfText(PdfPath(), 1);
    EXPECT_EQ(ReportsCount(first, "Row 4"), 1);
    EXPECT_EQ(ReportsCount(first, "Row 5"), 0);
    EXPECT_FALSE(first.contains("continued"));
    const QString second = ReportsPdfText(PdfPath(), 2);
    const int header = second.indexOf("Report of Alignment Reports");
    const int title = second.indexOf("Coupling values continued");
    const int head = second.indexOf("Head 0");
    const int fifth = second.indexOf("Row 5");
    EXPECT_GE(header, 0) << second.toStdString();
    EXPECT_GT(title, header) << second.toStdString();
    EXPECT_GT(head, title) << second.toStdString();
    EXPECT_GT(fifth, head) << second.toStdString();
    EXPECT_EQ(ReportsCount(second, "Row 4"), 0);

    // The section's frame is closed at the bottom of the first page: its
    // sides and bottom line 10 units above the page footer row.
    const QImage page = ReportsRenderPage(PdfPath(), 1);
    ASSERT_FALSE(page.isNull());
    // The root keeps the footer row's height free.
    const int footerHeight = report.GetFooterHeight();
    ASSERT_GT(footerHeight, 20);
    const int bottom = int(margin) + deviceHeight - footerHeight - 10;
    const int left = int(margin) + 15;
    for (const int x : { left + 50, left + 200, left + 340 })
        EXPECT_TRUE(ReportsDarkNear(page, x, bottom)) << x;
    EXPECT_TRUE(ReportsDarkNear(page, left, bottom - 5));
    EXPECT_FALSE(ReportsDarkNear(page, left + 200, bottom + 5));
    // The last row drawn on the page lies above that line.
    EXPECT_FALSE(ReportsDarkNear(page, left + 200, bottom - 4));
    // The report's own frame goes on down to the footer row.
    EXPECT_TRUE(ReportsDarkNear(page, int(margin), bottom + 5));
}

TEST_F(ReportTest, HeaderAndFooterRowsFrameEveryPage)
{
    const qreal margin = 20;
    UsePage(QSizeF(500, 600), margin);
    CRReport report(nullptr, 15, 15);
    auto* first = new ReportsProbe(&report);
    first->before = [](ReportsProbe& self, CPSPainter& p) {
        // Content on two pages.
        self.SetY(100);
        const bool broken = self.BreakPage(p);
        self.SetY(100);
        return broken;
    };
    const ReportsPrintRun run = ReportsPrint(report, printer, true);
    ASSERT_TRUE(run.drawn);
    ASSERT_EQ(ReportsPdfPages(PdfPath()), run.measuredPages);
    ASSERT_GE(run.measuredPages, 2);

    const int headerBottom = report.GetHeaderBottom();
    const CPSPainter measuring;
    const int deviceHeight = measuring.GetDeviceHeight();
    // The content starts below the header row and the report's spacing.
    EXPECT_EQ(first->startViewports.value(1).top(), headerBottom + 15);
    EXPECT_GT(headerBottom, CRHeader::TOP_OFFSET + QFontMetrics(report.GetHeader()->GetFont()).height());
    for (int pageNumber = 1; pageNumber <= run.measuredPages; ++pageNumber) {
        const QImage page = ReportsRenderPage(PdfPath(), pageNumber);
        ASSERT_FALSE(page.isNull());
        const int top = int(margin) + CRHeader::TOP_OFFSET;
        EXPECT_TRUE(ReportsDarkNear(page, int(margin) + 250, top)) << pageNumber;
        EXPECT_FALSE(ReportsDarkNear(page, int(margin) + 250, top - 5)) << pageNumber;
        EXPECT_TRUE(ReportsDarkNear(page, int(margin) + 250, int(margin) + headerBottom)) << pageNumber;
        // The footer row ends 50 units above the bottom of the page rectangle.
        EXPECT_TRUE(ReportsDarkNear(page, int(margin) + 250, int(margin) + deviceHeight)) << pageNumber;
        for (int y = int(margin) + deviceHeight + 3; y < page.height(); ++y)
            ASSERT_FALSE(ReportsDarkNear(page, int(margin) + 250, y)) << pageNumber << " " << y;
    }
}

TEST_F(ReportTest, RootHeaderAndFooterCarryTheirNames)
{
    CRReport report(nullptr, 15, 15);
    EXPECT_STREQ(report.metaObject()->className(), "CRReport");
    EXPECT_EQ(report.objectName(), "CReport");
    EXPECT_STREQ(report.GetHeader()->metaObject()->className(), "CRHeader");
    EXPECT_EQ(report.GetHeader()->objectName(), "ReportHeader");
    EXPECT_STREQ(report.GetFooter()->metaObject()->className(), "CRFooter");
    EXPECT_EQ(report.GetFooter()->objectName(), "ReportFooter");
    // Header and footer are not among the sections.
    EXPECT_TRUE(report.children().isEmpty());
    EXPECT_EQ(report.GetHeader()->parent(), nullptr);
    EXPECT_EQ(report.GetHeader()->GetMargin(), 10);
    EXPECT_EQ(report.GetFooter()->GetSpacing(), 10);
    EXPECT_EQ(report.GetHeader()->GetFont().family(), "unicode");
    EXPECT_EQ(report.GetFooter()->GetFont().pointSize(), 14);
    CRSection section(QFont(), Qt::red, 9001, nullptr, 0, 0);
    EXPECT_STREQ(section.metaObject()->className(), "CRSection");
    EXPECT_EQ(section.objectName(), "CRSection");
}

TEST_F(ReportTest, ColourIconHasTheHueAtFullSaturation)
{
    struct Case {
        QColor colour;
        QRgb icon;
    } cases[] = {
        { QColor(255, 128, 128), qRgb(255, 0, 0) },
        { QColor(128, 128, 128), qRgb(128, 128, 128) },
        { QColor(255, 255, 127), qRgb(255, 255, 0) },
        { QColor(0, 0, 100), qRgb(0, 0, 100) },
    };
    for (const Case& c : cases) {
        CRReport report(nullptr, 15, 15);
        EXPECT_TRUE(report.GetColorIcon().isNull());
        EXPECT_EQ(report.GetHeader()->GetColor(), QColor(Qt::white));
        report.SetColor(c.colour);
        const QImage icon = report.GetColorIcon().toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16));
        EXPECT_EQ(icon.pixel(8, 8), c.icon) << c.colour.name().toStdString();
        EXPECT_EQ(icon.pixel(1, 14), c.icon);
        for (const QPoint corner : { QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15), QPoint(7, 15) })
            EXPECT_EQ(icon.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
        EXPECT_EQ(report.GetColor(), c.colour);
        EXPECT_EQ(report.GetHeader()->GetColor(), c.colour);
        EXPECT_EQ(report.GetFooter()->GetColor(), c.colour);
    }

    // The colour it already has: the icon stays, header and footer follow.
    CRReport report(nullptr, 15, 15);
    report.SetColor(QColor(255, 128, 128));
    const qint64 icon = report.GetColorIcon().cacheKey();
    report.GetHeader()->SetColor(Qt::green);
    report.GetFooter()->SetColor(Qt::blue);
    report.SetColor(QColor(255, 128, 128));
    EXPECT_EQ(report.GetColorIcon().cacheKey(), icon);
    EXPECT_EQ(report.GetHeader()->GetColor(), QColor(255, 128, 128));
    EXPECT_EQ(report.GetFooter()->GetColor(), QColor(255, 128, 128));
    report.SetColor(QColor(0, 255, 0));
    EXPECT_NE(report.GetColorIcon().cacheKey(), icon);
}

TEST_F(ReportTest, ReportColourPrintsGreyWithoutColourPrinting)
{
    const qreal margin = 20;
    UsePage(QSizeF(500, 600), margin);
    // The printer itself prints colours: any grey comes from the report.
    printer->setColorMode(QPrinter::Color);
    for (const bool colour : { false, true }) {
        CRReport report(nullptr, 15, 15);
        report.SetColor(QColor(255, 255, 127));
        new CRSection(QFont(QStringLiteral("unicode"), 12), QColor(0, 255, 255), 9002, &report, 10, 10);
        ASSERT_TRUE(ReportsPrint(report, printer, colour).drawn);
        const QImage page = ReportsRenderPage(PdfPath(), 1);
        ASSERT_FALSE(page.isNull());
        const int headerY = int(margin) + CRHeader::TOP_OFFSET + 4;
        const int titleY = int(margin) + report.GetHeaderBottom() + 15 + 4;
        // Right ends of the header row and of the title bar hold no text.
        const QRgb headerPixel = page.pixel(int(margin) + 440, headerY);
        const QRgb titlePixel = page.pixel(int(margin) + 430, titleY);
        if (colour) {
            EXPECT_EQ(headerPixel, qRgb(255, 255, 127));
            EXPECT_EQ(titlePixel, qRgb(0, 255, 255));
        } else {
            EXPECT_EQ(headerPixel, qRgb(235, 235, 235));
            EXPECT_EQ(titlePixel, qRgb(167, 167, 167));
        }
    }
}

TEST_F(ReportTest, WithoutCurrentPrinterTheReportDrawsNothing)
{
    RemoveCurrentPrinter();
    CRReport report(nullptr, 15, 15);
    auto* section = new CRSection(QFont(QStringLiteral("unicode"), 12), Qt::cyan, 9002, &report, 10, 10);
    auto* text = new ReportsProbe(section);
    text->before = [](ReportsProbe& self, CPSPainter& p) {
        return self.DrawText(p, QStringLiteral("Feet are level"), Qt::AlignLeft);
    };
    new ReportsTable(&report, 9001, 30, 18);
    const ReportsPrintRun run = ReportsPrint(report, CPSPainter::CurrentPrinter(), true);
    EXPECT_FALSE(run.drawn);
    // Counting pages without a page ends, however many it counts.
    EXPECT_GE(run.measuredPages, 1);
    EXPECT_EQ(run.pageNumber, 0);

    // Also on a picture, where the page breaks cannot happen.
    QImage image = ReportsWhiteImage(300, 300);
    CPSPainter painter(&image, false);
    report.CalculateHeight(painter);
    EXPECT_FALSE(report.Draw(painter));
    EXPECT_EQ(painter.GetPageNumber(), 1);
}

// The printer's page at 170 dots per inch without margins, as the PDF output
// of the instrument, drawn on a picture of the page's size and resolution:
// the frames' right sides lie on the page's last column, and a section font
// of 18 points is 18 units high, as the report's row heights and column
// widths expect.
TEST_F(ReportTest, AtThePrintersResolutionTheReportFitsThePageInItsOwnUnits)
{
    UsePage(QSizeF(500, 700), 0);
    printer->setResolution(170);
    const CPSPainter measuring;
    const int width = measuring.GetDeviceWidth();
    ASSERT_GT(width, 1000);
    QImage page = ReportsWhiteImage(width, measuring.GetDeviceHeight() + 50);
    page.setDotsPerMeterX(qRound(170 / 0.0254));
    page.setDotsPerMeterY(qRound(170 / 0.0254));

    CRReport report(nullptr, 15, 15);
    report.SetColor(QColor(255, 255, 127));
    const QFont sectionFont(QStringLiteral("unicode"), 18);
    new CRSection(sectionFont, QColor(0, 255, 255), 9002, &report, 10, 10);
    report.GetData();
    {
        CPSPainter painter(&page, false);
        painter.SetFont(sectionFont);
        painter.SetColorPrinting(true);
        report.CalculateHeight(painter);
        ASSERT_TRUE(report.Draw(painter));
        painter.EndPrinting();
    }

    // The title bar: its coloured rows between the frame's top and bottom
    // lines. One line of 18-unit text and the bar's 10 units; the same font
    // in points at 170 dots per inch would be 42 units high.
    int barTop = -1;
    int barBottom = -1;
    for (int y = 0; y < page.height(); ++y)
        if (page.pixel(width / 2 - 200, y) == qRgb(0, 255, 255)) {
            if (barTop < 0)
                barTop = y;
            barBottom = y;
        }
    ASSERT_GE(barTop, 0);
    const int barHeight = barBottom - barTop + 3;
    EXPECT_GE(barHeight, 18 + 10);
    EXPECT_LT(barHeight, 2 * 18 + 10);

    // From the header row's top line to the footer row's bottom line every
    // row of the page's last column is a frame line: root, header, footer
    // and section alike.
    int first = -1;
    int last = -1;
    for (int y = 0; y < page.height(); ++y)
        if (qGray(page.pixel(width / 2 - 200, y)) < 128 || page.pixel(width / 2 - 200, y) == qRgb(255, 255, 127)) {
            if (first < 0)
                first = y;
            last = y;
        }
    ASSERT_EQ(first, CRHeader::TOP_OFFSET);
    EXPECT_EQ(last, measuring.GetDeviceHeight() - 1);
    int openRows = 0;
    for (int y = first; y <= last; ++y)
        if (qGray(page.pixel(width - 1, y)) >= 128)
            ++openRows;
    EXPECT_EQ(openRows, 0);
    // The section's title bar is framed on the right as well as the left.
    EXPECT_LT(qGray(page.pixel(width - 1, (barTop + barBottom) / 2)), 128);
    EXPECT_LT(qGray(page.pixel(15, (barTop + barBottom) / 2)), 128);
}
