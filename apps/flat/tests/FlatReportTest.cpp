// The flatness report sections, printed for real into PDF files.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/flat/report/CFLReportFileInfo.h"
#include "apps/flat/report/CFLReportGraphicalSection.h"
#include "apps/flat/report/CFLReportGridDescription.h"
#include "apps/flat/report/CFLReportResultsDetails.h"
#include "apps/flat/report/CFLReportResultsGraphical.h"
#include "apps/flat/report/CFLReportResultsTableRect.h"
#include "apps/flat/views/CFLHeightScale.h"
#include "apps/level/tests/LevelReportPrinting.h"
#include "frame/app/CJXDateTime.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/popups/CJXFileController.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QChar>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QPointF>
#include <QPrinter>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QTime>
#include <QVector>

#include <algorithm>

namespace {

using leveltest::RunTool;

// The results table at a given drawing width.
class FlatTableProbe : public CFLReportResultsTableRect {
public:
    explicit FlatTableProbe(int width)
        : CFLReportResultsTableRect(QFont(), nullptr, QColor())
    {
        m_rectViewport = QRect(0, 0, width + 2 * m_nMargin, 100);
        InitializeTable();
        InitializeColumns();
    }
    long ContentRows()
    {
        long columns = 0, header = 0, footer = 0, content = 0, height = 0;
        GetTableLayout(columns, header, footer, content, height);
        return content;
    }
};

class FlatReportTest : public FlatTest {
protected:
    void SetUp() override
    {
        m_cups.Use();
        FlatTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n : { 806, 1428, 1430, 1686, 1687, 1688, 2160, 5032, 5033, 5039, 5041, 5046, 5052, 5057, 5060,
                 5063, 5064, 5065, 5071, 5088, 5089, 5090, 5351, 5353, 5402, 5403, 5404 })
            texts.insert(n, QString("T%1").arg(n));
        texts.insert(5069, "Pos %1");
        k4test::UseEnglishTexts(texts);
        CFLFileController::CreateInstance();
        m_pService = CJXHardwarePrinter::GetInstance();
        m_pService->Init();
        ASSERT_NE(m_pService->GetCurrentPrinter(), nullptr);
    }
    void TearDown() override
    {
        if (QPrinter* printer = m_pService ? m_pService->GetCurrentPrinter() : nullptr)
            printer->setOutputFileName(QString());
        if (m_pService)
            m_pService->Init();
        FlatTest::TearDown();
        m_cups.Restore();
    }
    static QString PdfPath() { return k4test::Sysroot() + "/flat-report.pdf"; }
    // Prints the report on a page of the size in points at the printer's
    // resolution; the page count.
    int Print(CRReport& report, double width = 1300, double height = 900, int dpi = 72)
    {
        QPrinter& printer = *m_pService->GetCurrentPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
        printer.setResolution(dpi);
        printer.setColorMode(QPrinter::Color);
        const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        printer.setPageLayout(layout);
        report.GetData();
        CPSPainter painter(&printer, false);
        painter.SetFont(QFont(QStringLiteral("unicode"), 10));
        painter.SetColorPrinting(true);
        report.CalculateHeight(painter);
        report.Draw(painter);
        painter.EndPrinting();
        return painter.GetPageCount();
    }
    static QString AllText() { return RunTool("pdftotext", { "-layout", PdfPath(), "-" }); }
    static QStringList Lines(const QString& text, const QString& start)
    {
        QStringList lines;
        for (const QString& line : text.split('\n'))
            if (line.simplified().startsWith(start))
                lines << line.simplified();
        return lines;
    }
    static void Build(CRReport& report, bool graphical)
    {
        const QFont font(QStringLiteral("unicode"), 10);
        const QColor colour(170, 170, 255);
        new CFLReportFileInfo(font, &report, colour);
        new CFLReportGridDescription(font, &report, colour);
        new CFLReportResultsDetails(font, &report, colour);
        new CFLReportResultsTableRect(font, &report, colour);
        if (graphical)
            new CFLReportGraphicalSection(font, &report, colour);
    }

    CJXHardwarePrinter* m_pService = nullptr;
    leveltest::CupsServerGuard m_cups;
    // A surface whose point (c, r) reads 0.01 (c + 1) (r + 1).
    static void MeasuredSurface(unsigned columns, unsigned rows)
    {
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                y = 0.01 * (c + 1) * (r + 1);
                reading.SetValues(x, y);
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
};

TEST_F(FlatReportTest, ResultsTableSplitsTheGridColumnsIntoBlocksThatFitThePage)
{
    struct {
        unsigned gridColumns;
        int width;
        int blocks;
        int perBlock;
        long tableColumns;
        long dataWidth;
    } cases[] = {
        { 10, 1000, 2, 5, 7, 142 },
        { 4, 1000, 1, 4, 6, 180 },
        // Too narrow for one 125-unit column: one per block, no division by zero.
        { 3, 300, 3, 1, 3, 38 },
        // No room at all: one block of every data column, none wide.
        { 3, 250, 1, 3, 5, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gridColumns << " columns at " << c.width);
        ResetProgramSingletons();
        MakeSurface(c.gridColumns, 3, 1000.0, 500.0);
        FlatTableProbe table(c.width);
        EXPECT_EQ(table.m_iBlocks, c.blocks);
        EXPECT_EQ(table.m_iColumnsPerBlock, c.perBlock);
        EXPECT_EQ(table.GetColumnsCount(), c.tableColumns);
        ASSERT_EQ(table.GetColumns().size(), int(c.tableColumns));
        EXPECT_EQ(table.GetColumns()[0].width, 50);
        EXPECT_EQ(table.GetColumns()[1].width, 200);
        for (int i = 2; i < table.GetColumns().size(); ++i) {
            EXPECT_EQ(table.GetColumns()[i].width, c.dataWidth);
            EXPECT_EQ(table.GetColumns()[i].flags, long(Qt::AlignRight));
        }
        EXPECT_EQ(table.ContentRows(), c.blocks * 3);
        // The last column ends within the drawing width, off the margin.
        if (c.dataWidth > 0) {
            const long last = table.GetColumnsCount() - 1;
            EXPECT_LE(table.GetColumnX(last) + table.GetColumns()[int(last)].width, table.GetMargin() + c.width);
        }
    }
}

TEST_F(FlatReportTest, TextReportHoldsTheSectionsAndEveryBlockRestartsItsRows)
{
    MeasuredSurface(9, 2);
    Grid()->GetPoint(1, 1)->SetVisible(false);
    ASSERT_TRUE(Grid()->GetPoint(2, 0)->SetFixed(true));
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    CRReport report(nullptr, 15, 15);
    Build(report, false);
    // 700 points: room for two data columns, so five blocks.
    EXPECT_EQ(Print(report, 700, 1200), 1);
    const QString text = AllText();
    int at = -1;
    for (const char* title : { "T1428", "T5088", "T5089", "T5090" }) {
        const int next = text.indexOf(title);
        EXPECT_GT(next, at) << title;
        at = next;
    }
    EXPECT_EQ(Lines(text, "T806"), QStringList({ "T806 T1688" }));
    EXPECT_EQ(Lines(text, "T5402"), QStringList({ "T5402 9" }));
    EXPECT_EQ(Lines(text, "T5403"), QStringList({ "T5403 2" }));
    EXPECT_EQ(Lines(text, "T5064"), QStringList({ "T5064 1" }));
    EXPECT_EQ(Lines(text, "T5063"), QStringList({ "T5063 1" }));
    EXPECT_EQ(Lines(text, "T5065"), QStringList({ QString("T5065 %1").arg(Grid()->GetMeasuredPointCount()) }));
    EXPECT_EQ(Lines(text, "T5071"), QStringList({ "T5071 T5033" }));
    // Every block: its header rows and its rows numbered from 1.
    EXPECT_EQ(Lines(text, "T5351").size(), 5) << text.toStdString();
    EXPECT_EQ(Lines(text, "T5353").size(), 5);
    QStringList numbers;
    for (const QString& line : text.split('\n')) {
        const QString row = line.simplified();
        if (QRegularExpression("^[12] ").match(row).hasMatch())
            numbers << row.left(1);
    }
    EXPECT_EQ(numbers, QStringList({ "1", "2", "1", "2", "1", "2", "1", "2", "1", "2" })) << text.toStdString();
    // The last block holds the ninth column only.
    const QStringList headers = Lines(text, "T5351");
    EXPECT_EQ(headers.last().split(' ').size(), 2) << headers.last().toStdString();
}

// The File row: a name longer than its cell is shortened in the middle with
// an ellipsis (the cell's clip cut it inside a letter) and keeps both ends.
TEST_F(FlatReportTest, ALongFileNameIsShortenedInItsMiddleAndKeepsBothEnds)
{
    MeasuredSurface(3, 2);
    const QString name = QStringLiteral("Surface plate of the north hall beside the second grinding machine, "
                                        "measured again after the repair of its left support in December 2026");
    CJXFileController* files = CJXFileController::GetInstance();
    ASSERT_NE(files, nullptr);
    const QString saved = files->m_strCurrentFile;
    files->m_strCurrentFile = k4test::Sysroot() + "/" + name + ".7ld";
    CRReport report(nullptr, 15, 15);
    Build(report, false);
    Print(report);
    files->m_strCurrentFile = saved;
    const QStringList lines = Lines(AllText(), "T806");
    ASSERT_EQ(lines.size(), 1);
    const QString shown = lines.first().mid(QStringLiteral("T806 ").size());
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Surface plate"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("2026"))) << shown.toStdString();
    EXPECT_LT(shown.size(), name.size());

    // A short name stands whole.
    files->m_strCurrentFile = k4test::Sysroot() + "/Plate 7.7ld";
    CRReport again(nullptr, 15, 15);
    Build(again, false);
    Print(again);
    files->m_strCurrentFile = saved;
    EXPECT_EQ(Lines(AllText(), "T806"), QStringList({ "T806 Plate 7" }));
}

// Whatever the page height, a block's two header rows stand on the page of
// its first row: neither is left alone at the bottom of a page. The table
// alone, on pages from 11 down to 2: the heights step by less than a row
// (16 points), so every count of rows a page holds is met, and with it every
// place of a page break in a block. pdftotext reads each document once, its
// pages apart at the form feeds.
TEST_F(FlatReportTest, ABlockHeaderStaysOnThePageOfItsFirstRow)
{
    MeasuredSurface(9, 3);
    for (int height = 268; height <= 452; height += 12) {
        CRReport report(nullptr, 15, 15);
        new CFLReportResultsTableRect(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
        // 700 points: room for two data columns, so five blocks.
        const int pages = Print(report, 700, height);
        ASSERT_GT(pages, 1) << height;
        const QStringList texts = AllText().split('\f');
        ASSERT_GE(texts.size(), pages) << height;
        int headers = 0;
        for (int page = 0; page < pages; ++page) {
            QStringList rows;
            for (const QString& line : texts[page].split('\n'))
                if (!line.simplified().isEmpty())
                    rows << line.simplified();
            for (int i = 0; i < rows.size(); ++i) {
                if (!rows[i].startsWith("T5351"))
                    continue;
                ++headers;
                EXPECT_TRUE(rows.value(i + 1).startsWith("T5353")) << height << " page " << page + 1;
                EXPECT_TRUE(rows.value(i + 2).startsWith("1 ")) << height << " page " << page + 1;
            }
        }
        EXPECT_EQ(headers, 5) << height;
    }
}

TEST_F(FlatReportTest, DetailsFollowTheReferenceAndTheToleranceAxis)
{
    MeasuredSurface(3, 2);
    Grid()->SetCurrentToleranceAuto(false);
    CBValue tolerance;
    tolerance = 0.5;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    struct {
        CBWResultsParameters::EResultReference reference;
        CBWTolerance::EToleranceAxis axis;
        QString referenceText;
        bool toleranceShown;
    } cases[] = {
        { CBWResultsParameters::REFERENCE_POINTS, CBWTolerance::AXIS_SECOND, "T5033", true },
        { CBWResultsParameters::REFERENCE_PLANE, CBWTolerance::AXIS_BOTH, "T5032", true },
        { CBWResultsParameters::REFERENCE_PLANE, CBWTolerance::AXIS_FIRST, "T5032", false },
    };
    for (const auto& c : cases) {
        Grid()->SetResultReference(c.reference);
        Grid()->GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(c.axis);
        CRReport report(nullptr, 15, 15);
        new CFLReportResultsDetails(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
        Print(report);
        const QString text = AllText();
        EXPECT_EQ(Lines(text, "T5071"), QStringList({ "T5071 " + c.referenceText }));
        const QStringList tolerances = Lines(text, "T5052");
        ASSERT_EQ(tolerances.size(), 1) << text.toStdString();
        EXPECT_EQ(tolerances[0].contains("T5046"), !c.toleranceShown) << tolerances[0].toStdString();
        const QString value = Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).GetString(true) + " "
            + CJXUnit::GetResultsUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit());
        EXPECT_EQ(tolerances[0] == ("T5052 " + value).simplified(), c.toleranceShown) << tolerances[0].toStdString();
    }
}

TEST_F(FlatReportTest, DetailsShowAManualToleranceAsTyped)
{
    MeasuredSurface(3, 2);
    Grid()->SetCurrentToleranceAuto(false);
    Grid()->GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_SECOND);
    const QString unit = CJXUnit::GetResultsUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit());
    for (const char* typed : { "0.5", "0.05", "1.25", "12.5" }) {
        SCOPED_TRACE(typed);
        // As the tolerance screen's editor hands it over.
        CBWTolerance* tolerance = Grid()->GetWork()->GetCurrentGrid()->GetCurrentTolerance();
        ASSERT_NE(tolerance, nullptr);
        CBValue value;
        value = tolerance->GetToleranceManualValue(CBWTolerance::STORED_SECOND);
        value.SetValueAndString(QString(typed).toDouble(), typed);
        tolerance->SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
        CRReport report(nullptr, 15, 15);
        new CFLReportResultsDetails(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
        Print(report);
        EXPECT_EQ(Lines(AllText(), "T5052"), QStringList({ QStringLiteral("T5052 %1 %2").arg(typed, unit).simplified() }));
    }
}

// Every save writes a new file and renames it over the old one: the file's
// own birth is the last save. The document's creation date is printed.
TEST_F(FlatReportTest, CreationDateIsTheDocumentsAcrossSavesAndLoads)
{
    MeasuredSurface(2, 2);
    const QString directory = Files()->GetFilesDirectory();
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString path = directory + "/P." + Files()->GetDataFileExtension();
    ASSERT_TRUE(Files()->Save(path));
    CBWFlamiroWork* work = Grid()->GetWork();
    ASSERT_NE(work, nullptr);
    // As if made long ago; saved again and loaded, it keeps that date.
    CBMeasurementWork::SSaveStamp stamp = work->GetSaveStamp();
    const QDateTime created(QDate(2020, 1, 2), QTime(3, 4, 5));
    stamp.creationDate = created;
    work->RestoreSaveStamp(stamp);
    ASSERT_TRUE(Files()->Save(path));
    ASSERT_TRUE(Files()->Load(path));
    CRReport report(nullptr, 15, 15);
    new CFLReportFileInfo(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
    Print(report);
    const QString text = AllText();
    EXPECT_EQ(Lines(text, "T1430"), QStringList({ ("T1430 " + CJXDateTime::ToString(created, true)).simplified() }))
        << text.toStdString();
    EXPECT_EQ(Lines(text, "T1686"),
        QStringList({ ("T1686 " + CJXDateTime::ToString(QFileInfo(path).lastModified(), true)).simplified() }));
}

TEST_F(FlatReportTest, WithoutASurfaceTheSectionsPrintTheirLabels)
{
    CJXSingleton<CWEGridController>::DestroyInstance();
    {
        CRReport report(nullptr, 15, 15);
        Build(report, true);
        Print(report);
        const QString text = AllText();
        EXPECT_EQ(text.count("T5041"), 4);
        EXPECT_EQ(Lines(text, "T5402"), QStringList({ "T5402" })) << text.toStdString();
        EXPECT_EQ(Lines(text, "T5065"), QStringList({ "T5065" }));
        EXPECT_FALSE(text.contains("T5351"));
    }
    // A grid controller without a surface: the picture's place says so.
    Grid();
    CRReport report(nullptr, 15, 15);
    Build(report, true);
    Print(report);
    const QString text = AllText();
    EXPECT_GT(text.indexOf("T2160"), text.indexOf("T5057"));
    EXPECT_EQ(Lines(text, "T5351"), QStringList({ "T5351" }));
}

TEST_F(FlatReportTest, SurfacePictureMovesWholeToTheNextPageUnderItsTitle)
{
    MeasuredSurface(5, 3);
    CRReport report(nullptr, 15, 15);
    Build(report, true);
    // A page that holds the tables but not the picture beneath them.
    const int pages = Print(report, 900, 560);
    ASSERT_GE(pages, 2);
    // The surface's grey: on the last page, none before.
    auto surfaceBox = [this](int number) {
        const QString prefix = k4test::Sysroot() + QString("/flatpage%1").arg(number);
        RunTool("pdftoppm", { "-f", QString::number(number), "-l", QString::number(number), "-r", "72", "-png",
                                "-singlefile", PdfPath(), prefix });
        const QImage page(prefix + ".png");
        if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
            page.save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + QString::number(number) + ".png");
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (qAbs(c.red() - 196) <= 3 && qAbs(c.green() - 204) <= 3 && qAbs(c.blue() - 214) <= 3)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    EXPECT_TRUE(surfaceBox(pages - 1).isEmpty());
    const QRect box = surfaceBox(pages);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LT(box.height(), 900 / 3);
    EXPECT_GT(box.width(), box.height());
    // The title bar goes along with the picture instead of staying behind
    // empty.
    EXPECT_EQ(AllText().count("T5057"), 1);
    const QString last = RunTool("pdftotext",
        { "-layout", "-f", QString::number(pages), "-l", QString::number(pages), PdfPath(), "-" });
    EXPECT_TRUE(last.contains("T5057")) << AllText().toStdString();
}

// A picture's pixels per pixel of the drawing: the largest k for which it
// is made of k x k blocks, sharp steps between neighbours falling on the
// blocks' edges only (the PDF's compression blurs the rest a little).
int FlatBlockScale(const QImage& picture)
{
    int scale = 1;
    for (int k = 2; k <= 4; ++k) {
        int inside = 0;
        int edges = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x + 1 < picture.width(); ++x)
                if (qAbs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(x + 1, y))) > 96)
                    ++(x % k == k - 1 ? edges : inside);
        if (edges > 100 && inside * 10 < edges)
            scale = k;
    }
    return scale;
}

// On an A4 page at the printer's resolution the surface picture is drawn
// enlarged pixel by pixel, so that its values (tiny digits 9 pixels high)
// print at least 6 points high, and the plate fills the picture, which
// takes the page's width.
TEST_F(FlatReportTest, SurfacePictureIsReadableOnPaperAndThePlateFillsIt)
{
    MakeSurface(4, 3, 1200.0, 800.0);
    for (unsigned c = 0; c < 4; ++c)
        for (unsigned r = 0; r < 3; ++r) {
            CBWManualMeasurement reading;
            CBValue x;
            CBValue y;
            x = 0.0;
            y = 0.01 * (c + 1) * (r + 1);
            reading.SetValues(x, y);
            ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
        }
    const int dpi = 170;
    CRReport report(nullptr, 15, 15);
    new CFLReportGraphicalSection(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
    Print(report, 595, 842, dpi);
    const QString prefix = k4test::Sysroot() + "/flat-surface-image";
    RunTool("pdfimages", { "-png", PdfPath(), prefix });
    const QImage picture(prefix + "-000.png");
    ASSERT_FALSE(picture.isNull());
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        picture.save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + "surface.png");
    const int scale = FlatBlockScale(picture);
    EXPECT_GE(9.0 * scale * 72.0 / dpi, 6.0) << scale;
    // Nearly the page's width (its margins aside) ...
    const int page = 595 * dpi / 72;
    EXPECT_GT(picture.width(), page * 8 / 10) << picture.width() << " of " << page;
    // ... filled by the plate's grey.
    QRect plate;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (qAbs(c.red() - 196) <= 8 && qAbs(c.green() - 204) <= 8 && qAbs(c.blue() - 214) <= 8)
                plate |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(plate.isEmpty());
    EXPECT_GT(plate.width(), picture.width() * 85 / 100) << plate.width() << " of " << picture.width();
    EXPECT_GT(plate.height(), picture.height() * 75 / 100) << plate.height() << " of " << picture.height();
}

} // namespace

namespace {

// The words of the PDF's first page with their boxes, in points.
QList<QPair<QString, QRectF>> FlatPdfWords(const QString& pdf)
{
    const QString html = RunTool("pdftotext", { "-bbox", "-f", "1", "-l", "1", pdf, "-" });
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QPair<QString, QRectF>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({ m.captured(5),
            QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())) });
    }
    return words;
}

} // namespace

// The paper says what the plate's colours mean: beside the plate stand the
// results screen's band lamps from the highest heights down, the heights
// that part them and their unit, as text.
TEST_F(FlatReportTest, SurfacePictureHasTheScreensHeightScaleBesideThePlate)
{
    MakeSurface(4, 3, 1200.0, 800.0);
    ReadEveryPoint([](int c, int r) { return 0.03 * c - 0.02 * r; });
    SetTolerance(0.2);
    const int dpi = 170;
    CRReport report(nullptr, 15, 15);
    new CFLReportGraphicalSection(QFont(QStringLiteral("unicode"), 10), &report, QColor(170, 170, 255));
    Print(report, 595, 842, dpi);
    const QString prefix = k4test::Sysroot() + "/flat-key-page";
    RunTool("pdftoppm", { "-f", "1", "-l", "1", "-r", QString::number(dpi), "-png", "-singlefile", PdfPath(), prefix });
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        page.save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + "key.png");
    // The plate: the columns and rows mostly of its grey (a rim of a lamp
    // may come near it).
    QVector<int> columns(page.width());
    QVector<int> rows(page.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qAbs(c.red() - 196) <= 8 && qAbs(c.green() - 204) <= 8 && qAbs(c.blue() - 214) <= 8) {
                ++columns[x];
                ++rows[y];
            }
        }
    const auto span = [](const QVector<int>& counts) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < counts.size(); ++i)
            if (counts[i] > 100) {
                first = first < 0 ? i : first;
                last = i;
            }
        return qMakePair(first, last);
    };
    const QRect plate(QPoint(span(columns).first, span(rows).first), QPoint(span(columns).second, span(rows).second));
    ASSERT_GE(plate.left(), 0);

    // The texts beside the plate, from the top down, in page pixels.
    QStringList texts;
    QList<QRect> boxes;
    const double pixels = dpi / 72.0;
    for (const auto& word : FlatPdfWords(PdfPath())) {
        const QRectF& r = word.second;
        const QRect box(QPoint(qRound(r.left() * pixels), qRound(r.top() * pixels)),
            QPoint(qRound(r.right() * pixels), qRound(r.bottom() * pixels)));
        if (box.left() <= plate.right() || box.bottom() < plate.top() - 40 || box.top() > plate.bottom())
            continue;
        texts << word.first;
        boxes << box;
    }
    ASSERT_EQ(texts,
        QStringList({ "mm", "0.20", "0.10", "0.05", "0.02", "-0.02", "-0.05", "-0.10", "-0.20" }))
        << AllText().toStdString();
    for (int i = 1; i < boxes.size(); ++i)
        EXPECT_GE(boxes[i].top(), boxes[i - 1].bottom() - 1) << texts[i].toStdString();
    EXPECT_LT(boxes.last().right(), page.width());

    // Each lamp left of the heights, between the two that bound its band:
    // the top one above the highest, the last one below the lowest.
    int textsLeft = page.width();
    for (const QRect& box : boxes)
        textsLeft = std::min(textsLeft, box.left());
    const int step = boxes[8].center().y() - boxes[7].center().y();
    const CFLHeightScale screenScale;
    for (int i = 0; i < CFLHeightScale::LAMPS; ++i) {
        SCOPED_TRACE(i);
        const QImage lamp = screenScale.m_aLamps[i].toImage();
        ASSERT_FALSE(lamp.isNull());
        const QColor colour = lamp.pixelColor(lamp.width() / 2, lamp.height() / 2);
        const int top = boxes[i].center().y();
        const int bottom = i + 1 < boxes.size() ? boxes[i + 1].center().y() : top + step;
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = plate.right() + 1; x < textsLeft; ++x) {
                const QColor c = page.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) <= 6 && qAbs(c.green() - colour.green()) <= 6
                    && qAbs(c.blue() - colour.blue()) <= 6)
                    ++found;
            }
        EXPECT_GT(found, 4) << colour.name().toStdString();
    }
}
