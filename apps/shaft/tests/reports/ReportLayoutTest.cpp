// Every report kind of the report screen as the user sees its pages: the
// frames inside the page and every word clear of its neighbours.

#include "apps/shaft/tests/reports/ReportScreenFixture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

// A word of pdftotext's bounding boxes, in points.
struct SLayoutWord {
    // Page coordinates in points as pdftotext gives them, with y growing down the page.
    double xMin;
    double yMin;
    double xMax;
    double yMax;
    QString text;
};

// Collects every word element of the pdftotext -bbox output, in page order. An element whose
// attributes come in another order, or whose text holds a tag, is skipped, so empty or unexpected
// input gives an empty list.
QList<SLayoutWord> LayoutWords(const QString& html)
{
    // Static, so the pattern is compiled once for all pages of all cases.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<SLayoutWord> words;
    QRegularExpressionMatchIterator it = word.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words << SLayoutWord { m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble(), m.captured(5) };
    }
    return words;
}

// True when each channel of the pixel is within 8 levels of the colour, so softened edges still
// count; for example (250, 255, 127) matches (255, 255, 127).
bool LayoutNearColour(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 8 && std::abs(qGreen(pixel) - colour.green()) <= 8
        && std::abs(qBlue(pixel) - colour.blue()) <= 8;
}

} // namespace

TEST_F(ReportScreenTest, EveryReportKindLiesInsideThePageWithWordsClearOfEachOther)
{
    struct SCase {
        int row;
        QColor colour;
    };
    // Each report row with the colour its header and footer rows are filled with.
    const SCase cases[] = {
        { CSHReport::ROW_FULL, QColor(255, 255, 127) },
        { CSHReport::ROW_GRAPHIC, QColor(255, 127, 127) },
        { CSHReport::ROW_TEXT, QColor(127, 255, 127) },
        { CSHReport::ROW_PIPE_STRAIN, QColor(127, 255, 255) },
    };
    BuildMeasuredTrain(3);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // It has no answers, so any message box is only recorded and left to its time-out.
    ReportScreenAnswerer answerer;
    for (const SCase& c : cases) {
        // Cleared so the folder comes only from this case's mount.
        mounts.stickDirectory.clear();
        Choose(screen, c.row);
        ASSERT_TRUE(WaitUntilIdle(screen));
        const QStringList files = PdfFiles(mounts.stickDirectory);
        // Exactly one PDF per case, which holds because the case before removed its own.
        ASSERT_EQ(files.size(), 1) << c.row;
        const QString pdf = mounts.stickDirectory + "/" + files.first();
        const int pages = PagesOf(pdf);
        ASSERT_GE(pages, 1) << c.row;

        for (int page = 1; page <= pages; ++page) {
            // The page as a user sees it on a screen, 60 dots per inch.
            const QString prefix = k4test::Sysroot() + QStringLiteral("/layout%1-%2").arg(c.row).arg(page);
            RunTool("pdftoppm",
                { "-f", QString::number(page), "-l", QString::number(page), "-r", "60", "-png", "-singlefile",
                    pdf, prefix });
            const QImage image(prefix + ".png");
            ASSERT_FALSE(image.isNull()) << c.row << " " << page;
            // From the header row to the footer row (the report's colour)
            // the frame closes every row at the page's right edge.
            int first = -1;
            int last = -1;
            // Two columns are scanned, the page's middle and x = 20, to find the first and last
            // rows of the report's colour.
            for (int y = 0; y < image.height(); ++y)
                if (LayoutNearColour(image.pixel(image.width() / 2, y), c.colour)
                    || LayoutNearColour(image.pixel(20, y), c.colour)) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            ASSERT_GE(first, 0) << c.row << " " << page;
            // The coloured span must cover more than half the page height, so a lone header is not
            // enough.
            EXPECT_GT(last - first, image.height() / 2) << c.row << " " << page;
            int openRows = 0;
            for (int y = first; y <= last; ++y) {
                bool closed = false;
                // A row counts as closed when any of its last three pixels is darker than grey
                // level 160, the frame's right line.
                for (int x = image.width() - 3; x < image.width(); ++x)
                    closed = closed || qGray(image.pixel(x, y)) < 160;
                if (!closed)
                    ++openRows;
            }
            EXPECT_EQ(openRows, 0) << c.row << " " << page;

            // No word runs into the next one on its line, nor off the page.
            const QString html = RunTool("pdftotext",
                { "-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
            const QList<SLayoutWord> words = LayoutWords(html);
            ASSERT_FALSE(words.isEmpty()) << c.row << " " << page;
            for (int i = 0; i < words.size(); ++i) {
                const SLayoutWord& a = words.at(i);
                // 595.3 points is just over the width of an A4 page.
                EXPECT_LE(a.xMax, 595.3) << a.text.toStdString();
                for (int j = i + 1; j < words.size(); ++j) {
                    const SLayoutWord& b = words.at(j);
                    // Two words share a line when their heights overlap by more than 1 point. For
                    // example, a at y 100 to 110 and b at 109.5 to 120 do not, since 109.5 is not
                    // below 110 - 1.
                    const bool sameLine = a.yMin < b.yMax - 1 && b.yMin < a.yMax - 1;
                    // They run into each other when their widths overlap by more than half a
                    // point.
                    const bool overlap = a.xMin < b.xMax - 0.5 && b.xMin < a.xMax - 0.5;
                    EXPECT_FALSE(sameLine && overlap)
                        << c.row << " page " << page << ": \"" << a.text.toStdString() << "\" and \""
                        << b.text.toStdString() << "\"";
                }
            }
            // The file information shows only on the first page.
            if (page == 1) {
                // The file information's labels, whole, left of their values.
                QStringList texts;
                for (const SLayoutWord& w : words)
                    texts << w.text;
                // Each label must be a word on its own, so a label clipped or run into its value
                // fails.
                for (const char* label : { "Created", "Measured" })
                    EXPECT_TRUE(texts.contains(label)) << c.row << " " << label;
            }
        }
        // Removed so the next case's stick folder holds only that case's PDF.
        QFile::remove(pdf);
    }
}
