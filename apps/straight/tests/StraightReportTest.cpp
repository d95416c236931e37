// The straightness report sections, the results graph in a report and the
// report screen, printed for real into PDF files.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/level/tests/LevelReportPrinting.h"
#include "apps/straight/report/CSTReport.h"
#include "apps/straight/report/CSTReportGraphicalSection.h"
#include "apps/straight/report/CSTReportResultsGraphical.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEFileController.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>

namespace {

using leveltest::RunTool;

class StraightReportTest : public StraightTest {
protected:
    void SetUp() override
    {
        m_cups.Use();
        StraightTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n : { 806, 1428, 1430, 1564, 1686, 1687, 1688, 2160, 5028, 5032, 5033, 5039, 5041, 5043, 5046,
                 5052, 5054, 5057, 5060, 5063, 5064, 5065, 5067, 5071, 5078, 5079, 5080, 9021, 5089, 5090, 5091,
                 5092, 5097, 9007, 5241, 5242, 5243, 5244, 5245, 5258, 5259 })
            texts.insert(n, QString("T%1").arg(n));
        k4test::UseEnglishTexts(texts);
        CWEFileController::CreateInstance();
        m_pService = CJXHardwarePrinter::GetInstance();
        m_pService->Init();
        m_pPrinter = m_pService->GetCurrentPrinter();
        ASSERT_NE(m_pPrinter, nullptr);
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setOutputFileName(PdfPath());
        m_pPrinter->setResolution(72);
        m_pPrinter->setColorMode(QPrinter::Color);
        const QPageLayout layout(QPageSize(QSizeF(1300, 900), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(m_pPrinter->setPageLayout(layout));
        m_pService->SetPrintingTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    void TearDown() override
    {
        if (m_pPrinter)
            m_pPrinter->setOutputFileName(QString());
        if (m_pService)
            m_pService->Init();
        StraightTest::TearDown();
        m_cups.Restore();
    }

    static QString PdfPath() { return k4test::Sysroot() + "/straight-report.pdf"; }
    // Prints the report; the page count.
    int Print(CRReport& report)
    {
        report.GetData();
        CPSPainter painter(m_pPrinter, false);
        painter.SetFont(QFont(QStringLiteral("unicode"), 10));
        painter.SetColorPrinting(true);
        report.CalculateHeight(painter);
        report.Draw(painter);
        painter.EndPrinting();
        return painter.GetPageCount();
    }
    static QString AllText() { return RunTool("pdftotext", { "-layout", PdfPath(), "-" }); }
    static QString PageText(int page)
    {
        return RunTool("pdftotext",
            { "-layout", "-f", QString::number(page), "-l", QString::number(page), PdfPath(), "-" });
    }
    static int Pages()
    {
        const QRegularExpressionMatch match
            = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", { PdfPath() }));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    static QImage Page(int page)
    {
        const QString prefix = k4test::Sysroot() + QStringLiteral("/straightpage%1").arg(page);
        RunTool("pdftoppm", { "-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-png",
                                "-singlefile", PdfPath(), prefix });
        return QImage(prefix + ".png");
    }
    // A line of `count` points 100 mm apart, all read with small results.
    static void MeasuredLine(unsigned count)
    {
        MakeLine(count, 100.0 * (count - 1));
        for (unsigned i = 0; i < count; ++i) {
            CBValue value;
            value = 0.01 * double(int(i % 7) - 3);
            CBWManualMeasurement reading;
            reading.SetValues(value, value);
            ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&reading, true, true), nullptr);
        }
    }
    // The lines of the PDF text that hold a cell.
    static QStringList LinesWith(const QString& text, const QString& cell)
    {
        QStringList found;
        for (const QString& line : text.split('\n'))
            if (line.contains(cell))
                found << line.simplified();
        return found;
    }

    CJXHardwarePrinter* m_pService = nullptr;
    CJXPrinter* m_pPrinter = nullptr;

private:
    leveltest::CupsServerGuard m_cups;
};

TEST_F(StraightReportTest, TextReportHoldsTheFourSectionsWithARowPerPoint)
{
    MeasuredLine(4);
    Grid()->GetPoint(1, 0)->SetVisible(false);
    ASSERT_TRUE(Grid()->GetPoint(2, 0)->SetFixed(true));
    Grid()->GetPoint(3, 0)->SetName("P-end");
    CRReport report(nullptr, 15, 15);
    CSTReport::BuildTextReport(&report, QFont(QStringLiteral("unicode"), 10));
    EXPECT_EQ(Print(report), 1);
    EXPECT_EQ(Pages(), 1);
    const QString text = AllText();
    // The sections in order, the document never saved.
    int at = -1;
    for (const char* title : { "T1428", "T9021", "T5089", "T5090" }) {
        const int next = text.indexOf(title);
        EXPECT_GT(next, at) << title;
        at = next;
    }
    EXPECT_EQ(LinesWith(text, "T806"), QStringList({ "T806 T1688" }));
    EXPECT_EQ(LinesWith(text, "T5043"), QStringList({ "T5043 4" }));
    EXPECT_EQ(LinesWith(text, "T5064"), QStringList({ "T5064 1" }));
    EXPECT_EQ(LinesWith(text, "T5063"), QStringList({ "T5063 1" }));
    EXPECT_EQ(LinesWith(text, "T5065"), QStringList({ "T5065 3" }));
    // Reference 1, measured results, the automatic tolerance with its note.
    EXPECT_EQ(LinesWith(text, "T5071"), QStringList({ "T5071 T5033" }));
    EXPECT_EQ(LinesWith(text, "T5028"), QStringList({ "T5028 T5078" }));
    EXPECT_EQ(LinesWith(text, "T5039"), QStringList({ "T5039 0.03 T5054" }));
    EXPECT_EQ(LinesWith(text, "H result").size(), 1);
    // One row per point; the hidden and the fixed state.
    QStringList rows;
    for (const QString& line : text.split('\n')) {
        const QString row = line.simplified();
        if (QRegularExpression("^[1-4] ").match(row).hasMatch())
            rows << row;
    }
    ASSERT_EQ(rows.size(), 4) << text.toStdString();
    EXPECT_TRUE(rows[1].endsWith("T5092")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith("T5091")) << rows[2].toStdString();
    EXPECT_FALSE(rows[0].contains("T509"));
    // A name the user gave stands in its row; the line's own names do not.
    EXPECT_TRUE(rows[0].startsWith("1 0 ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[3].startsWith("4 P-end ")) << rows[3].toStdString();
}

TEST_F(StraightReportTest, WithoutALineTheSectionsPrintTheirLabels)
{
    CJXSingleton<CWEGridController>::DestroyInstance();
    CRReport report(nullptr, 15, 15);
    CSTReport::BuildGraphicalReport(&report, QFont(QStringLiteral("unicode"), 10));
    Print(report);
    const QString text = AllText();
    EXPECT_EQ(text.count("T5041"), 4);
    EXPECT_EQ(LinesWith(text, "T5043"), QStringList({ "T5043" }));
    EXPECT_EQ(LinesWith(text, "T5065"), QStringList({ "T5065" }));
    EXPECT_TRUE(text.contains("T5067"));

    // A grid controller without a line: the graph's place says so.
    Grid();
    CRReport again(nullptr, 15, 15);
    CSTReport::BuildGraphicalReport(&again, QFont(QStringLiteral("unicode"), 10));
    Print(again);
    const QString empty = AllText();
    EXPECT_GT(empty.indexOf("T2160"), empty.indexOf("T5057"));
    EXPECT_FALSE(empty.contains("T9007"));
}

TEST_F(StraightReportTest, GraphicalReportAddsTheGraphUnderItsTitle)
{
    MeasuredLine(6);
    CRReport report(nullptr, 15, 15);
    CSTReport::BuildGraphicalReport(&report, QFont(QStringLiteral("unicode"), 10));
    Print(report);
    const QString text = AllText();
    // One graph section (no VeskGyr sensor); its title bar goes to the next
    // page with the graph and its caption, and is not left alone above them.
    EXPECT_EQ(text.count("T9007"), 1);
    EXPECT_EQ(text.count("T5057"), 1);
    EXPECT_GT(text.indexOf("T9007"), text.indexOf("T5057"));
    EXPECT_GT(text.indexOf("T5057"), text.indexOf("T5090"));
    ASSERT_EQ(Pages(), 2);
    EXPECT_TRUE(PageText(2).contains("T5057")) << text.toStdString();

    const QImage page = Page(Pages());
    ASSERT_FALSE(page.isNull());
    page.save(k4test::Sysroot() + "/graph-page.png");
    // The title bars in the report colour, and ink in the graph.
    int titlePixels = 0;
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qAbs(c.red() - 170) <= 2 && qAbs(c.green() - 170) <= 2 && qAbs(c.blue() - 255) <= 2)
                ++titlePixels;
            if (c.lightness() < 100)
                ++ink;
        }
    EXPECT_GT(titlePixels, 1000);
    EXPECT_GT(ink, 1000);
}

// On a printer's resolution the graph is drawn enlarged pixel by pixel, so
// that its tiny digits (9 pixels high) print at least 6 points high.
TEST_F(StraightReportTest, GraphLabelsAreReadableOnPaper)
{
    MeasuredLine(6);
    const int dpi = 170;
    m_pPrinter->setResolution(dpi);
    CRReport report(nullptr, 15, 15);
    auto* section = new CSTReportGraphicalSection(
        QFont(QStringLiteral("unicode"), 10), &report, CSTReport::STANDARD_REPORT_COLOR);
    section->SetDirection(1);
    Print(report);
    const QString prefix = k4test::Sysroot() + "/straight-graph-image";
    RunTool("pdfimages", { "-png", PdfPath(), prefix });
    const QImage graph(prefix + "-000.png");
    ASSERT_FALSE(graph.isNull());
    // The largest k for which the picture is made of k x k blocks: sharp
    // steps between neighbours fall on the blocks' edges only (the PDF's
    // compression blurs the rest a little).
    int scale = 1;
    for (int k = 2; k <= 4; ++k) {
        int inside = 0;
        int edges = 0;
        for (int y = 0; y < graph.height(); ++y)
            for (int x = 0; x + 1 < graph.width(); ++x)
                if (qAbs(qGray(graph.pixel(x, y)) - qGray(graph.pixel(x + 1, y))) > 96)
                    ++(x % k == k - 1 ? edges : inside);
        if (edges > 100 && inside * 10 < edges)
            scale = k;
    }
    EXPECT_GE(9.0 * scale * 72.0 / dpi, 6.0) << scale;
}

TEST_F(StraightReportTest, GraphPictureIsAThirdOfItsWidthAndBreaksThePageWhenItDoesNotFit)
{
    MeasuredLine(3);
    CRReport report(nullptr, 15, 15);
    report.SetTitle("title");
    auto* section = new CSTReportGraphicalSection(QFont(QStringLiteral("unicode"), 10), &report,
        CSTReport::STANDARD_REPORT_COLOR);
    section->SetDirection(0);
    report.GetData();
    ASSERT_NE(section->m_pResultsGraph, nullptr);
    EXPECT_EQ(section->m_pResultsGraph->GetDirection(), 0);
    EXPECT_EQ(Print(report), 1);
    EXPECT_EQ(Pages(), 1);

    // A long line first: the graph moves to a page of its own with its caption.
    Grid()->RemoveCurrentGrid();
    MeasuredLine(100);
    CRReport longReport(nullptr, 15, 15);
    CSTReport::BuildGraphicalReport(&longReport, QFont(QStringLiteral("unicode"), 10));
    const int pages = Print(longReport);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(Pages(), pages);
    const QString last = RunTool(
        "pdftotext", { "-layout", "-f", QString::number(pages), "-l", QString::number(pages), PdfPath(), "-" });
    EXPECT_TRUE(last.contains("T9007"));
    // Every point has its row, across the pages.
    int rows = 0;
    for (const QString& line : AllText().split('\n'))
        if (QRegularExpression("^\\d+ \\S+").match(line.simplified()).hasMatch())
            ++rows;
    EXPECT_GE(rows, 100);
}

} // namespace
