/*
 * Tests the graph data model and the graph widget that draws it. The model tests fill a
 * CJXGraphModel with GraphTestFill and read it back with GraphTestPoints. They check the saved
 * byte layout, the minimum, width and height, lookups outside the model, and that every malformed
 * file leaves the model as it was. GraphTestFile writes files by hand in the QDataStream Qt 4.6
 * format so the loader can be given broken input. The widget tests grab a 300 by 200 CJXGraph as
 * an ARGB32 image, then look for ink at the expected pixels or compare text lines with font
 * metrics of display font 9.
 */
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXGraph.h"
#include "frame/widgets/CJXGraphModel.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QFontMetrics>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdlib>

namespace {

struct GraphTestPoint {
    double x, y;
};

const QList<GraphTestPoint> GRAPH_TEST_FIVE
    = { { 0, 100 }, { 60, 80 }, { 120, 60 }, { 180, 40 }, { 240, 20 } };

void GraphTestFill(CJXGraphModel& model, const QList<GraphTestPoint>& points)
{
    for (GraphTestPoint point : points)
        model.AddPoint(point.x, point.y);
}

QList<GraphTestPoint> GraphTestPoints(CJXGraphModel& model)
{
    QList<GraphTestPoint> points;
    for (int i = 0; i < model.GetNumberOfPoints(); ++i) {
        GraphTestPoint point {};
        EXPECT_TRUE(model.GetPoint(i, point.x, point.y));
        points << point;
    }
    return points;
}

bool operator==(const GraphTestPoint& a, const GraphTestPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// A graph file written by hand: marker (length field, UTF-16), count, then
// the doubles given.
QByteArray GraphTestFile(const QString& marker, qint32 count, const QVector<double>& values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The loader tests compare hand-written files with saved ones, so this must use the same
    // stream format the model writes, which is big-endian QString and double encoding.
    out.setVersion(QDataStream::Qt_4_6);
    out << marker << count;
    for (double value : values)
        out << value;
    return bytes;
}

} // namespace

class GraphModelTest : public testing::Test {
protected:
    QString Path(const QString& name) const { return k4test::Sysroot() + "/" + name; }
};

TEST_F(GraphModelTest, FivePointsSaveAsTheFileBytesAndLoadBack)
{
    CJXGraphModel model;
    GraphTestFill(model, GRAPH_TEST_FIVE);
    ASSERT_TRUE(model.SaveModel(Path("graph.dat")));
    const QByteArray bytes = k4test::ReadFile(Path("graph.dat"));
    // 122 bytes = 4 (marker length field) + 34 (UTF-16 marker) + 4 (count) + 5 points × 2 doubles
    // × 8 bytes.
    ASSERT_EQ(bytes.size(), 122);
    // The length field 0x22 gives the marker size in bytes, 34, not in characters.
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("000000220043004a"));
    EXPECT_EQ(bytes.mid(4, 34).toHex(),
        QByteArray("0043004a005800470072006100700068004d006f00640065006c0044006100740061"));
    // Count 5, then the first point (0, 100) as big-endian doubles.
    EXPECT_EQ(bytes.mid(38, 20).toHex(),
        QByteArray("000000050000000000000000"
                   "4059000000000000"));

    CJXGraphModel loaded;
    ASSERT_TRUE(loaded.LoadModel(Path("graph.dat")));
    EXPECT_EQ(GraphTestPoints(loaded), GRAPH_TEST_FIVE);
    // Extremes of the five points: min (0, 20), width 240 − 0 = 240, height 100 − 20 = 80.
    double minX = 0, minY = 0;
    loaded.GetMinPoint(minX, minY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 20);
    EXPECT_EQ(loaded.GetWidth(), 240);
    EXPECT_EQ(loaded.GetHeight(), 80);
}

TEST_F(GraphModelTest, ExtremesFollowEveryPointAndStayUndefinedWhileEmpty)
{
    CJXGraphModel model;
    // An empty model reports UNDEFINED_VALUE rather than zero, and GetMinPoint overwrites the
    // callers' 1s with it.
    EXPECT_EQ(model.GetWidth(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(model.GetHeight(), CJXUnit::UNDEFINED_VALUE);
    double x = 1, y = 1;
    model.GetMinPoint(x, y);
    EXPECT_EQ(x, CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(y, CJXUnit::UNDEFINED_VALUE);

    // Negative values and a first point that is no extreme later.
    GraphTestFill(model, { { 5, -3 }, { -2, 7 }, { 9, 1 } });
    // x runs from −2 to 9 and y from −3 to 7, so width = 11 and height = 10; the first point (5,
    // −3) is still the y minimum.
    model.GetMinPoint(x, y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -3);
    EXPECT_EQ(model.GetWidth(), 11);
    EXPECT_EQ(model.GetHeight(), 10);

    model.RemoveAllPoints();
    EXPECT_EQ(model.GetNumberOfPoints(), 0);
    EXPECT_EQ(model.GetWidth(), CJXUnit::UNDEFINED_VALUE);
}

TEST_F(GraphModelTest, GetPointOutsideTheModelAnswersUndefined)
{
    CJXGraphModel model;
    GraphTestFill(model, GRAPH_TEST_FIVE);
    // −1 is below the range, 5 is one past the last of five points, and 1000 is far out; the
    // outputs must be overwritten even when the call fails.
    for (int index : { -1, 5, 1000 }) {
        double x = 3, y = 4;
        EXPECT_FALSE(model.GetPoint(index, x, y)) << index;
        EXPECT_EQ(x, CJXUnit::UNDEFINED_VALUE) << index;
        EXPECT_EQ(y, CJXUnit::UNDEFINED_VALUE) << index;
    }
    int last = 4;
    double x = 0, y = 0;
    EXPECT_TRUE(model.GetPoint(last, x, y));
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 20);
}

TEST_F(GraphModelTest, BadFilesLeaveTheModelAsItWas)
{
    // A model of four points is saved but never loaded back.
    CJXGraphModel four;
    GraphTestFill(four, { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } });
    ASSERT_TRUE(four.SaveModel(Path("four.dat")));

    CJXGraphModel five;
    GraphTestFill(five, GRAPH_TEST_FIVE);
    ASSERT_TRUE(five.SaveModel(Path("five.dat")));
    const QByteArray good = k4test::ReadFile(Path("five.dat"));

    // Six doubles make only three points, while the count field below claims a billion.
    QVector<double> threePoints = { 1, 2, 3, 4, 5, 6 };
    QByteArray hugeMarker = good;
    // Raising the top byte of the marker length field makes the stated marker far longer than the
    // file.
    hugeMarker[0] = char(0x7F);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "four points", k4test::ReadFile(Path("four.dat")) },
        { "foreign marker", GraphTestFile("CJXGraphModelDatb", 5, QVector<double>(10, 1.0)) },
        { "other marker length", GraphTestFile("CJXGraphModel", 5, QVector<double>(10, 1.0)) },
        { "marker length past the file", hugeMarker },
        { "a billion points and three",
            GraphTestFile(CJXGraphModel::s_strFileGuardian, 1000000000, threePoints) },
        { "negative count", GraphTestFile(CJXGraphModel::s_strFileGuardian, -5, QVector<double>(10, 1.0)) },
        { "cut in a point", good.left(good.size() - 3) },
        { "cut in the count", good.left(40) },
        { "cut in the marker", good.left(20) },
        { "one point too many", good + QByteArray(16, '\0') },
        { "empty", QByteArray() },
    };
    for (const auto& c : cases) {
        CJXGraphModel model;
        // The model starts with two known points, so a load that fails part way through would show
        // up as changed points or a width other than 9 − 7 = 2.
        GraphTestFill(model, { { 7, 8 }, { 9, 10 } });
        // Every case overwrites the same file before it is loaded.
        ASSERT_TRUE(k4test::WriteFile(Path("bad.dat"), c.bytes));
        EXPECT_FALSE(model.LoadModel(Path("bad.dat"))) << c.what;
        EXPECT_EQ(GraphTestPoints(model), QList<GraphTestPoint>({ { 7, 8 }, { 9, 10 } })) << c.what;
        EXPECT_EQ(model.GetWidth(), 2) << c.what;
    }
    CJXGraphModel model;
    EXPECT_FALSE(model.LoadModel(Path("missing.dat")));
    // A file that is missing and a folder that does not exist must both fail without needing a
    // model with points.
    EXPECT_FALSE(model.SaveModel(Path("no/such/folder/graph.dat")));
}

class GraphTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Texts of different lengths tell the lines apart.
        k4test::UseEnglishTexts({ { 2501, "t" }, { 2503, "%" }, { 2504, "MMMMMMMMMMMMMMMMMMMM" },
            { 2505, "MM" }, { 2506, "MMMMMMMMMM" }, { 2507, "MMMMMM" } });
        graph.resize(300, 200);
    }

    // Converting to one fixed format lets pixel() and image equality compare grabs consistently.
    QImage Grab() { return graph.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // The columns with ink in the rows of a text line whose baseline is y.
    static QRect InkAround(const QImage& image, int baseline)
    {
        // Scans the rows from baseline − ascent down to the baseline across the whole width, and
        // joins every pixel that differs from the top-left pixel into one bounding rectangle.
        const QFontMetrics metrics(CDSDisplayScheme::GetFont(9));
        const QRgb background = image.pixel(0, 0);
        QRect ink;
        for (int y = std::max(0, baseline - metrics.ascent()); y <= baseline; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }
    static int TextWidth(const QString& text)
    {
        return QFontMetrics(CDSDisplayScheme::GetFont(9)).horizontalAdvance(text);
    }

    // Whether a pixel within one of (x, y) differs clearly from the background.
    static bool InkNear(const QImage& image, int x, int y)
    {
        // Checks the 3×3 block around (x, y). An alpha or grey difference above 60 ignores faint
        // antialiasing, and the points checked stay one pixel inside the image.
        const QRgb background = image.pixel(0, 0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb pixel = image.pixel(x + dx, y + dy);
                if (std::abs(qAlpha(pixel) - qAlpha(background)) > 60
                    || std::abs(qGray(pixel) - qGray(background)) > 60)
                    return true;
            }
        return false;
    }

    CJXGraph graph;
};

TEST_F(GraphTest, WithoutModelThreeLinesAndWithAnEmptyModelOne)
{
    // With no model, the widget draws three text lines at baselines 80, 100 and 120, each starting
    // near x = 60.
    const QImage without = Grab();
    const struct {
        int baseline;
        int text;
    } lines[] = { { 80, 2505 }, { 100, 2506 }, { 120, 2507 } };
    for (const auto& line : lines) {
        const QRect ink = InkAround(without, line.baseline);
        ASSERT_FALSE(ink.isEmpty()) << line.text;
        EXPECT_NEAR(ink.left(), 60, 3) << line.text;
        EXPECT_NEAR(ink.width(), TextWidth(CITranslator::Str(line.text)), 4) << line.text;
    }

    // An empty model replaces the three lines with the single 2504 text at baseline 100.
    CJXGraphModel empty;
    graph.SetModel(&empty);
    graph.update();
    const QImage withEmpty = Grab();
    const QRect ink = InkAround(withEmpty, 100);
    EXPECT_NEAR(ink.left(), 60, 3);
    EXPECT_NEAR(ink.width(), TextWidth(CITranslator::Str(2504)), 4);
    EXPECT_TRUE(InkAround(withEmpty, 80).isEmpty());
    EXPECT_TRUE(InkAround(withEmpty, 120).isEmpty());
}

TEST_F(GraphTest, FivePointsArePlottedOnThePartScale)
{
    CJXGraphModel model;
    GraphTestFill(model, GRAPH_TEST_FIVE);
    graph.SetModel(&model);
    const QImage image = Grab();
    // sx = (300 - 60) / 240 = 1, sy = (200 - 45) / 100 = 1.55.
    const QPoint pixels[] = { { 45, 15 }, { 105, 46 }, { 165, 77 }, { 225, 108 }, { 285, 139 } };
    for (const QPoint& pixel : pixels)
        EXPECT_TRUE(InkNear(image, pixel.x(), pixel.y())) << pixel.x() << "," << pixel.y();
    // Lines between them, and nothing far from them.
    EXPECT_TRUE(InkNear(image, 75, 30));
    EXPECT_TRUE(InkNear(image, 255, 123));
    // Both pixels lie well off the plotted line, one above it and one below.
    EXPECT_FALSE(InkNear(image, 165, 30));
    EXPECT_FALSE(InkNear(image, 105, 108));
    // The x labels start at 35 on the baseline 190.
    EXPECT_NEAR(InkAround(image, 190).left(), 35, 3);
}

TEST_F(GraphTest, PointsOfOneXStandAtTheLeftEdge)
{
    CJXGraphModel model;
    // All x values are equal, so the model width is 0; the test expects every point in the x = 45
    // column, with y mapped as usual.
    GraphTestFill(model, { { 30, 0 }, { 30, 20 }, { 30, 40 }, { 30, 60 }, { 30, 100 } });
    graph.SetModel(&model);
    const QImage image = Grab();
    EXPECT_TRUE(InkNear(image, 45, 139));
    EXPECT_TRUE(InkNear(image, 45, 15));
    // Where x = 60 would be drawn for a spread of points, nothing must appear.
    EXPECT_FALSE(InkNear(image, 105, 77));
}

TEST_F(GraphTest, ChartIsDrawnAgainOnlyWhenInvalidated)
{
    CJXGraphModel model;
    graph.SetModel(&model);
    const QImage empty = Grab();
    // Adding points to a model the graph already holds must not change the cached chart.
    GraphTestFill(model, GRAPH_TEST_FIVE);
    EXPECT_EQ(Grab(), empty);
    // Only after this call does the next grab redraw the chart, with the middle point appearing at
    // (165, 77).
    graph.InvalidateGraphData();
    EXPECT_NE(Grab(), empty);
    EXPECT_TRUE(InkNear(Grab(), 165, 77));
}
