/*
 * Pixel tests of the move line widget and the move information strip. SetUp writes solid-colour
 * pictures under fixed ids: the 174 x 134 chart background, 15 x 15 markers for the focused point,
 * 9 x 9 markers for neighbours, column pieces and one 174 x 20 strip per state. A pixel's colour
 * then shows which picture was drawn there. ReadLine builds a line with zero readings and sets the
 * view. PaintMove paints a fresh widget at chart size, and the tests read pixels at computed
 * places, mostly on x 103 and the zero line at y 68.
 */
#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/views/CSTLineMoveWidget.h"
#include "apps/straight/views/CSTMoveInfoWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"

#include <QImage>
#include <QPainter>
#include <QSize>

namespace {

// Each picture kind has its own colour so At() can tell them apart. Two strip ids share
// kMoveStripOther.
const QColor kMoveChart(0, 0, 128);
const QColor kMoveBig(200, 0, 200);
const QColor kMoveSmall(0, 200, 0);
const QColor kMoveColumn(90, 60, 30);
const QColor kMoveStripDefault(10, 20, 30);
const QColor kMoveStripGreen(0, 255, 0);
const QColor kMoveStripYellow(255, 255, 0);
const QColor kMoveStripOther(60, 60, 60);

} // namespace

class StraightMoveViewTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // Chart background, the widget's full size.
        WritePicture(0x09011000, QSize(174, 134), kMoveChart);
        // The focused point's pictures (also the moved ones and the marks).
        for (long id = 0x09000000; id <= 0x0900001B; ++id)
            WritePicture(id, QSize(15, 15), kMoveBig);
        for (long id = 0x0900002D; id <= 0x09000045; ++id)
            WritePicture(id, QSize(9, 9), kMoveSmall);
        WritePicture(0x09000025, QSize(9, 7), kMoveColumn);
        WritePicture(0x09000026, QSize(9, 3), kMoveColumn);
        WritePicture(0x09000027, QSize(9, 4), kMoveColumn);
        WritePicture(0x09011001, QSize(174, 20), kMoveStripDefault);
        WritePicture(0x09011002, QSize(174, 20), kMoveStripGreen);
        WritePicture(0x09011003, QSize(174, 20), kMoveStripOther);
        WritePicture(0x09011004, QSize(174, 20), kMoveStripOther);
        WritePicture(0x09011005, QSize(174, 20), kMoveStripYellow);
        QMap<int, QString> texts = Texts();
        for (int n : { 5313, 5314, 5315 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
    }
    // A line of n points 100 mm apart, each read with the same value,
    // focused on `focused`.
    static void ReadLine(int n, int focused)
    {
        // Positions 0, 100, 200, and so on. Every point is read with 0.0.
        QList<double> positions;
        for (int i = 0; i < n; ++i)
            positions << 100.0 * i;
        MakeLineAt(positions);
        CBValue reading;
        reading = 0.0;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        for (int i = 0; i < n; ++i)
            ASSERT_NE(Grid()->GetPoint(i, 0)->AddMeasurement(&measurement, true, true), nullptr);
        // Sets the view with the focused point given as the third argument.
        SetView(0.5f, 0.0f, focused);
    }
    static CBWResultsParameters& Results() { return Grid()->GetWork()->GetParameters().m_ResultsParameters; }
    static QImage PaintMove(CSTLineMoveWidget& widget)
    {
        // Sets the redraw flag before painting. Every test paints a new widget at the chart's 174
        // x 134.
        widget.resize(174, 134);
        widget.m_bRedrawLayers = true;
        return Paint(widget);
    }
    // Loose bounds, so the yellow arrow is found even in pixels that are not exactly 255, 255, 0.
    static bool IsYellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; }
};

TEST_F(StraightMoveViewTest, FocusedPointAndNeighboursStandInTheirColumns)
{
    struct Case {
        int points;
        int focused;
        QList<int> columns; // focused column first
    };
    // Three points use columns 43, 103 and 158. A focused first or last point takes the left or
    // right column, and any other point takes the middle one. Two points use 68 and 134, and a
    // single point uses 101.
    const Case cases[] = {
        { 1, 0, { 101 } },
        { 2, 0, { 68, 134 } },
        { 2, 1, { 134, 68 } },
        { 5, 0, { 43, 103, 158 } },
        { 5, 4, { 158, 43, 103 } },
        { 5, 2, { 103, 43, 158 } },
        { 3, 1, { 103, 43, 158 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, focus " << c.focused);
        ReadLine(c.points, c.focused);
        CSTLineMoveWidget widget;
        const QImage image = PaintMove(widget);
        // On the zero line at y 68 the focused marker is big, and its neighbours' markers are
        // small.
        EXPECT_EQ(At(image, c.columns[0], 68), kMoveBig);
        for (int i = 1; i < c.columns.size(); ++i)
            EXPECT_EQ(At(image, c.columns[i], 68), kMoveSmall);
        // The background stays where no marker is.
        EXPECT_EQ(At(image, 20, 100), kMoveChart);
    }
}

TEST_F(StraightMoveViewTest, LiveValueIsScaledAgainstTheNeighboursAndTheLeastScale)
{
    struct Case {
        const char* unit;
        double live;
        int markerY;
    };
    const Case cases[] = {
        // Twice the largest neighbour (0): the live value is the scale.
        { "1", 0.2, 15 },
        { "1", -0.2, 121 },
        // Below the least scale: 0.05 / 0.1 x 53 = 26.5, 0.05 / 0.127 x 53 = 20.9.
        { "1", 0.05, 68 - 26 },
        { "2", 0.05, 68 - 20 },
        { "1", -0.05, 68 + 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.live);
        // Unit 2 gives a least scale of 0.127 instead of 0.1, so the same 0.05 sits closer to
        // zero.
        UseSettings({ { "JX_CURRENT_LENGTH_UNIT", c.unit } });
        ReadLine(3, 1);
        CSTLineMoveWidget widget;
        widget.m_dCurrentValue = c.live;
        const QImage image = PaintMove(widget);
        // Zero is at y 68 and a full scale spans 53 pixels: 68 - 53 = 15 and 68 + 53 = 121.
        EXPECT_EQ(At(image, 103, c.markerY), kMoveBig);
        EXPECT_NE(At(image, 103, 68), kMoveBig);
        // The move column runs from the marker to the bottom.
        EXPECT_EQ(At(image, 103, 130), kMoveColumn);
    }
}

TEST_F(StraightMoveViewTest, ArrowPointsTowardsZeroOnlyForAValueAwayFromIt)
{
    ReadLine(3, 1);
    struct Case {
        double live;
        int arrowY; // a pixel inside the arrowhead, or -1 for none
    };
    // 0.05: marker at 42, anchor 36 above it (6), tip 28 further down;
    // -0.05: marker at 94, anchor 34 below (128), tip 28 up.
    const Case cases[] = { { 0.05, 6 + 20 }, { -0.05, 128 - 20 }, { 0.0, -1 }, { 0.000009, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live);
        CSTLineMoveWidget widget;
        widget.m_dCurrentValue = c.live;
        const QImage image = PaintMove(widget);
        if (c.arrowY >= 0) {
            EXPECT_TRUE(IsYellow(At(image, 103, c.arrowY)));
        } else {
            // With no arrow, no pixel in the whole column may be yellow.
            for (int y = 0; y < 134; ++y)
                ASSERT_FALSE(IsYellow(At(image, 103, y))) << y;
        }
    }
}

TEST_F(StraightMoveViewTest, NoEntrySignMarksAPointThatCannotBeMoved)
{
    enum Kind { MOVABLE, HIDDEN, UNMEASURED, FIXED_REFERENCE_2, FIXED_REFERENCE_1 };
    struct Case {
        Kind kind;
        bool sign;
    };
    // A fixed point gets the sign only with REFERENCE_PLANE. Under REFERENCE_POINTS it stays
    // movable.
    const Case cases[] = { { MOVABLE, false }, { HIDDEN, true }, { UNMEASURED, true },
        { FIXED_REFERENCE_2, true }, { FIXED_REFERENCE_1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        if (c.kind == UNMEASURED) {
            // The points are laid out with no readings at all.
            MakeLineAt({ 0, 100, 200 });
            SetView(0.5f, 0.0f, 1);
        } else {
            ReadLine(3, 1);
        }
        CBWPoint* point = Grid()->GetPoint(1, 0);
        if (c.kind == HIDDEN)
            point->SetVisible(false);
        if (c.kind == FIXED_REFERENCE_2 || c.kind == FIXED_REFERENCE_1) {
            point->SetFixed(true);
            Results().SetReferenceType(c.kind == FIXED_REFERENCE_2 ? CBWResultsParameters::REFERENCE_PLANE
                                                                   : CBWResultsParameters::REFERENCE_POINTS);
        }
        CSTLineMoveWidget widget;
        const QImage image = PaintMove(widget);
        // The red disc with its white bar, centred at y 45.
        EXPECT_EQ(At(image, 103, 38) == QColor(Qt::red), c.sign);
        EXPECT_EQ(At(image, 103, 45) == QColor(Qt::white), c.sign);
        // Restores REFERENCE_POINTS so the next row starts from it.
        Results().SetReferenceType(CBWResultsParameters::REFERENCE_POINTS);
    }
}

TEST_F(StraightMoveViewTest, PointsAreJoinedUnlessTheSettingSaysNot)
{
    for (auto setting : { CBWResultsParameters::POINTS_CONNECTED, CBWResultsParameters::POINTS_NOT_CONNECTED }) {
        SCOPED_TRACE(int(setting));
        ReadLine(2, 0);
        Results().SetPointsConnectingLine(setting);
        CSTLineMoveWidget widget;
        // The focused point at (68, 15), its neighbour at (134, 68).
        widget.m_dCurrentValue = 0.2;
        const QImage image = PaintMove(widget);
        bool ink = false;
        for (int y = 38; y <= 45; ++y)
            ink = ink || At(image, 101, y).lightness() < 40;
        EXPECT_EQ(ink, setting == CBWResultsParameters::POINTS_CONNECTED);
    }
}

TEST_F(StraightMoveViewTest, ScaleLabelsOfTheLeastMetricScale)
{
    ReadLine(3, 1);
    CSTLineMoveWidget widget;
    const QImage image = PaintMove(widget);
    // The top label left of the axis near y 12, the bottom one near y 115.
    auto inkIn = [&](int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 35; ++x)
                if (At(image, x, y) != kMoveChart)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(8, 24));
    EXPECT_TRUE(inkIn(111, 127));
    // Between the labels there is no ink at all.
    EXPECT_FALSE(inkIn(40, 90));
    // The least metric scale prints with two decimals.
    EXPECT_EQ(CSTLineMoveWidget::ScaleLabel(0.1f, true), QString("0.10"));
}

TEST_F(StraightMoveViewTest, InformationStripColourAndText)
{
    struct Case {
        int state;
        QColor colour;
        QString text;
    };
    // States 1, 2 and 3 set texts and colours. States 0 and 7 both give the default colour and no
    // text.
    const Case cases[] = { { 0, kMoveStripDefault, QString() }, { 1, kMoveStripDefault, Text(5313) },
        { 2, kMoveStripYellow, Text(5314) }, { 3, kMoveStripGreen, Text(5315) }, { 7, kMoveStripDefault, QString() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CSTMoveInfoWidget strip;
        // The strip's size is fixed at 174 x 20.
        EXPECT_EQ(strip.minimumSize(), QSize(174, 20));
        EXPECT_EQ(strip.maximumSize(), QSize(174, 20));
        strip.SetState(c.state, true);
        EXPECT_EQ(strip.m_strText, c.text);
        strip.resize(174, 20);
        QImage image(strip.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        strip.PaintWidget(painter, strip.rect());
        // Pixel (2, 2) shows the state's colour.
        EXPECT_EQ(image.pixelColor(2, 2), c.colour);
        // Without the text flag only the state changes.
        strip.SetState(1, false);
        EXPECT_EQ(strip.m_strText, c.text);
    }
}

TEST_F(StraightMoveViewTest, UnmeasuredNeighboursDoNotStretchTheScale)
{
    // Only point 1 gets a reading. Its neighbours stay unmeasured.
    MakeLineAt({ 0, 100, 200 });
    CBValue reading;
    reading = 0.0;
    CBWManualMeasurement measurement;
    measurement.SetValues(reading, reading);
    ASSERT_NE(Grid()->GetPoint(1, 0)->AddMeasurement(&measurement, true, true), nullptr);
    SetView(0.5f, 0.0f, 1);
    CSTLineMoveWidget widget;
    // With the least scale of 0.1: 0.05 / 0.1 x 53 = 26.5, so the marker sits at 68 - 26.
    widget.m_dCurrentValue = 0.05;
    const QImage image = PaintMove(widget);
    // The least scale 0.1 holds: 0.05 is 26 pixels above the zero line.
    EXPECT_EQ(At(image, 103, 68 - 26), kMoveBig);
}
