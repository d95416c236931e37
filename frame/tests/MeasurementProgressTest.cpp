/*
 * Tests for the measurement progress dial. The fixture builds one shown 200 x 200 dial with a blue
 * 10 x 20 sensor picture, positioned with SetControlPosition(100, 100, 80). Each test drives the
 * dial's public setters and then checks one of two things: the state the dial stores (sensor
 * angle, point count, unusable-range pairs, covered sectors), or the pixels it paints onto a fresh
 * canvas. ProgressPoint turns a dial angle and a distance from the centre into the pixel the
 * assertions sample. ProgressPaintRecorder, installed as an event filter, collects the areas the
 * dial repaints.
 */
#include "common/CJXUnit.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXPainter.h"
#include "tests/support/EnglishTexts.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cmath>
#include <limits>

namespace {

// Keeps the regions of the paint events that reach the dial.
class ProgressPaintRecorder : public QObject {
public:
    // Only observes: returning false lets every event, paint included, go on to the dial as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QList<QRegion> regions;
};

// Puts 0 degrees straight up and counts clockwise, because Qt's y axis grows downward. For (100,
// 100, 90, 90.0), theta is 0, giving (190, 100) right of the centre. For a = 0, theta is -90
// degrees, giving (100, 10) above it. The coordinates are truncated, not rounded.
QPoint ProgressPoint(int cx, int cy, double d, double a)
{
    const double theta = (a - 90.0) * M_PI / 180.0;
    return QPoint(static_cast<int>(cx + d * std::cos(theta)), static_cast<int>(cy + d * std::sin(theta)));
}

class MeasurementProgressTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Gives text 3213 an English form with two placeholders; the label test expects it to
        // become "at 359" plus the unit text.
        k4test::UseEnglishTexts({ { 3213, "at %1 %2" } });
        // The sensor: a 10 x 20 picture of its own colour.
        WritePicture(0x8003001, QSize(10, 20), QColor(0, 0, 255));
        // The tests treat distance 78 from (100, 100) as the rim and distance 90 as outside the
        // disc, where the sensor picture stands.
        dial.SetControlPosition(100, 100, 80);
        // The layers come with the first resize, which a hidden widget gets when shown.
        dial.resize(200, 200);
        dial.show();
    }

    // What the dial paints, on a transparent picture.
    QImage Paint(CJXMeasurementProgressWidget& widget)
    {
        QImage image = Canvas(widget.width(), widget.height());
        QPainter painter(&image);
        // Calls PaintWidget directly rather than going through a paint event, so the picture does
        // not depend on the event loop.
        widget.PaintWidget(painter, image.rect());
        return image;
    }

    // Google Test builds a new fixture for each test, so every test starts with its own dial.
    CJXMeasurementProgressWidget dial;
};

// -999.666 and the three non-finite values are each tried with the sensor disconnected and
// connected; none may change the 40 degrees set first.
TEST_F(MeasurementProgressTest, UndefinedAndNonFiniteAnglesLeaveTheSensorAlone)
{
    // No sensor is connected yet, and this move still sets the angle, as the first check in the
    // loop shows.
    dial.MoveSensorToAngle(40.0);
    for (double angle : { -999.666, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() }) {
        dial.SetSensorConnected(false);
        dial.MoveSensorToAngle(angle);
        EXPECT_EQ(dial.GetSensorAngle(), 40.0) << angle;
        dial.SetSensorConnected(true);
        dial.MoveSensorToAngle(angle);
        EXPECT_EQ(dial.GetSensorAngle(), 40.0) << angle;
    }
    // A connected sensor still follows after them.
    dial.MoveSensorToAngle(50.0);
    EXPECT_EQ(dial.GetSensorAngle(), 50.0);
    // Neither are non-finite points drawn.
    dial.SetMeasuredPoint(std::numeric_limits<double>::quiet_NaN(), Qt::red);
    // A NaN reading must add no point at all.
    EXPECT_EQ(dial.GetNumberOfPoints(), 0);
}

TEST_F(MeasurementProgressTest, ConnectedSensorMovesOnlyBeyondOneDegreeAndRepaintsItsTwoPlaces)
{
    dial.SetSensorConnected(true);
    dial.MoveSensorToAngle(10.0);
    // Flushes the posted events and paints from the first move, so the recorder sees only what the
    // later moves cause.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    ProgressPaintRecorder recorder;
    dial.installEventFilter(&recorder);
    // 10.8 is 0.8 degrees from 10, below the one-degree step, so the angle stays and nothing is
    // repainted.
    dial.MoveSensorToAngle(10.8);
    QCoreApplication::processEvents();
    EXPECT_EQ(dial.GetSensorAngle(), 10.0);
    EXPECT_TRUE(recorder.regions.isEmpty());

    // 11.5 is 1.5 degrees away, so the sensor moves and repaints.
    dial.MoveSensorToAngle(11.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(dial.GetSensorAngle(), 11.5);
    ASSERT_FALSE(recorder.regions.isEmpty());
    QRegion painted;
    for (const QRegion& region : recorder.regions)
        painted += region;
    // Both sensor pictures on the rim, not the far side of the dial.
    EXPECT_TRUE(painted.contains(ProgressPoint(100, 100, 90, 10.0)));
    EXPECT_TRUE(painted.contains(ProgressPoint(100, 100, 90, 11.5)));
    // 190 degrees at distance 60 lies across the disc from both sensor spots; it must stay out of
    // the repainted area.
    EXPECT_FALSE(painted.contains(ProgressPoint(100, 100, 60, 190.0)));
    dial.removeEventFilter(&recorder);
}

TEST_F(MeasurementProgressTest, SensorIsDrawnOnTheRimWhileConnected)
{
    dial.MoveSensorToAngle(90.0);
    const QPoint rim = ProgressPoint(100, 100, 90, 90.0); // the picture stands outside the disc
    // Not yet connected: the blue picture must be absent at the rim.
    EXPECT_NE(Paint(dial).pixelColor(rim), QColor(0, 0, 255));
    dial.SetSensorConnected(true);
    EXPECT_EQ(Paint(dial).pixelColor(rim), QColor(0, 0, 255));
}

TEST_F(MeasurementProgressTest, AngleLabelTruncatesAndShowsOnlyZeroTo360)
{
    // Dial off the widget: only the label lands on the picture.
    dial.SetControlPosition(-100, 100, 0);
    // RepaintEmptyWidget(true) is called before drawing the label.
    dial.RepaintEmptyWidget(true);
    dial.SetSensorConnected(true);
    dial.ShowSensorAngle(true);
    auto label = [this](double angle) {
        dial.MoveSensorToAngle(angle);
        return Paint(dial);
    };
    // The reference is drawn with the same font and outline call, bottom-centred in a 200 x 175
    // box. Matching it for 359.7 shows the angle is truncated to 359, not rounded to 360.
    QImage expected = Canvas(200, 200);
    {
        QPainter painter(&expected);
        painter.setFont(CDSDisplayScheme::GetFont(9));
        CJXPainter::DrawOutlineText(painter, QRect(0, 0, 200, 175), Qt::AlignHCenter | Qt::AlignBottom,
            QString("at 359 %1").arg(CJXUnit::GetEnglishUnit(6)), Qt::white, Qt::black);
    }
    EXPECT_EQ(label(359.7), expected);
    EXPECT_NE(label(358.0), expected);
    // 360 draws the same picture as 0. The following lines show 0 still draws a label, while 361
    // and -1 leave the canvas empty.
    EXPECT_EQ(label(360.0), label(0.0));
    EXPECT_NE(label(0.0), Canvas(200, 200));
    EXPECT_EQ(label(361.0), Canvas(200, 200));
    EXPECT_EQ(label(-1.0), Canvas(200, 200));
    dial.ShowSensorAngle(false);
    EXPECT_EQ(label(100.0), Canvas(200, 200));
}

// A range from 300 to 30 runs clockwise through zero, so 345 lies inside it and 90 outside it.
TEST_F(MeasurementProgressTest, CoveredRangeColoursTheDiscClockwiseThroughZero)
{
    dial.SetMeasuredRange(300.0, 30.0, QColor(255, 0, 0));
    const QImage image = Paint(dial);
    const QColor inside = image.pixelColor(ProgressPoint(100, 100, 50, 345.0));
    const QColor outside = image.pixelColor(ProgressPoint(100, 100, 50, 90.0));
    EXPECT_GT(inside.red() - inside.green(), 40);
    // Outside the range the disc stays neutral, with equal red and green; inside it red leads
    // green by more than 40.
    EXPECT_EQ(outside.red(), outside.green());
    EXPECT_GT(outside.alpha(), 0); // the disc itself
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0); // nothing outside the disc
}

// The stored start is lowered by 0.5 (10 to 9.5, 0 to -0.5). A range over zero is split into
// (349.5, 360) and (0, 10). Both orders of 10 and 350 take the 20-degree arc through zero rather
// than the 340-degree one. With two 180-degree arcs, the direct one is kept.
TEST_F(MeasurementProgressTest, UnusableRangesTakeTheShorterArc)
{
    struct Case {
        double a, b;
        QList<double> stored;
    } cases[] = {
        { 350, 10, { 349.5, 360.0, 0.0, 10.0 } }, { 10, 350, { 349.5, 360.0, 0.0, 10.0 } },
        { 10, 100, { 9.5, 100.0 } }, { 0, 180, { -0.5, 180.0 } }, // equal arcs: the direct one
    };
    for (const Case& c : cases) {
        dial.ClearMeasuredRanges();
        dial.AddMeasuredRangeWrong(c.a, c.b);
        EXPECT_EQ(dial.GetWrongRanges(), c.stored) << c.a << " " << c.b;
        // Deleting the same angles empties every pair.
        dial.DeleteWrongRanges(c.a, c.b);
        const QList<double>& left = dial.GetWrongRanges();
        // Deleting does not remove pairs; it only shrinks them, so the count stays the same.
        ASSERT_EQ(left.size(), c.stored.size());
        for (int i = 0; i + 1 < left.size(); i += 2)
            EXPECT_EQ(left[i], left[i + 1]) << c.a << " " << c.b << " pair " << i / 2;
    }
}

// From the pair (30, 90), a cut keeps the pair in place with a shortened end, and any remainder
// beyond the cut is appended as a new pair. For example, 40..60 gives (30, 40) plus (60, 90), and
// 20..60 gives the emptied (30, 30) plus (60, 90). A cut that misses the pair on either side
// leaves it as it is.
TEST_F(MeasurementProgressTest, DeletingCutsPairsAndKeepsEmptiedOnes)
{
    struct Case {
        double x, y;
        QList<double> after;
    } cases[] = {
        { 40, 60, { 30, 40, 60, 90 } }, // inside: split
        { 20, 60, { 30, 30, 60, 90 } }, // over the start
        { 40, 95, { 30, 40 } }, // over the end
        { 20, 95, { 30, 30 } }, // over all of it
        { 95, 99, { 30, 90 } }, // after it
        { 10, 20, { 30, 90 } }, // before it
    };
    for (const Case& c : cases) {
        dial.ClearMeasuredRanges();
        dial.AddMeasuredRangeWrong(30.5, 90.0); // stored as (30, 90)
        dial.DeleteWrongRange(c.x, c.y);
        EXPECT_EQ(dial.GetWrongRanges(), c.after) << c.x << " " << c.y;
    }
    // A second cut empties the pair the first appended and appends anew.
    dial.ClearMeasuredRanges();
    dial.AddMeasuredRangeWrong(30.5, 90.0);
    dial.DeleteWrongRange(40, 60);
    // 50..70 misses (30, 40) and reaches over the start of (60, 90), which becomes (60, 60); (70,
    // 90) is appended.
    dial.DeleteWrongRange(50, 70);
    EXPECT_EQ(dial.GetWrongRanges(), (QList<double> { 30, 40, 60, 60, 70, 90 }));
}

TEST_F(MeasurementProgressTest, SweepModeDrawsAPointOncePerColourAndDegree)
{
    dial.SetMeasurementType(static_cast<CBBaseMeasurement::EMeasurementMode>(1));
    const QPoint onTick = ProgressPoint(100, 100, 40, 45.7);
    dial.SetMeasuredPoint(45.7, QColor(255, 0, 0));
    // 45.2 truncates to the same degree 45 as 45.7 and has the same colour, so no second point is
    // added.
    dial.SetMeasuredPoint(45.2, QColor(255, 0, 0)); // same whole degree
    EXPECT_EQ(dial.GetNumberOfPoints(), 1);
    EXPECT_GT(Paint(dial).pixelColor(onTick).red(), 150);
    // Same degree but a new colour: a second point, drawn over the red one.
    dial.SetMeasuredPoint(45.7, QColor(0, 255, 0));
    EXPECT_EQ(dial.GetNumberOfPoints(), 2);
    const QColor now = Paint(dial).pixelColor(onTick);
    EXPECT_GT(now.green(), now.red());

    // Multi-point mode draws every call.
    dial.SetMeasurementType(static_cast<CBBaseMeasurement::EMeasurementMode>(3));
    dial.SetMeasuredPoint(45.7, QColor(255, 0, 0));
    dial.SetMeasuredPoint(45.7, QColor(255, 0, 0));
    // Changing the mode clears the dial, so these two points are the only ones, and both count.
    EXPECT_EQ(dial.GetNumberOfPoints(), 2);
}

// CoveredSectors works on whole degrees, with 10.9 becoming 10. Readings join into one sector
// across a 14-degree gap (12 to 26) but not across 16 (12 to 28). A sector may wrap, as in (350,
// 5). Readings are mapped onto 0..359 (360 to 0, -1 to 359). NaN adds nothing. The full circle
// comes out as (0, 359), not as a wrap.
TEST_F(MeasurementProgressTest, CoveredDegreesFormSectorsAlsoThroughZero)
{
    using Sectors = QList<QPair<int, int>>;
    QList<double> whole;
    for (int d = 0; d < 360; ++d)
        whole << d + 0.5;
    // Readings of a turning shaft a few degrees apart.
    QList<double> turning;
    // The readings 30.3, 37.7, … end at 244.9, so the expected sector ends at degree 244.
    for (double d = 30.3; d < 250.0; d += 7.4)
        turning << d;
    QList<double> apart;
    for (int d = 0; d < 360; d += 18)
        apart << d;
    struct Case {
        QList<double> angles;
        Sectors sectors;
    } cases[] = {
        { {}, {} },
        { { 12.0, 10.9, 11.0, 28.0, 12.4, 29.0, 45.0 }, { { 10, 12 }, { 28, 29 }, { 45, 45 } } },
        { { 12.0, 10.9, 26.0 }, { { 10, 26 } } },
        { { 350.0, 359.5, 0.0, 5.2, 90.0 }, { { 350, 5 }, { 90, 90 } } },
        { { 340.0, 10.0 }, { { 10, 10 }, { 340, 340 } } },
        { turning, { { 30, 244 } } },
        { { 359.0, 0.0 }, { { 359, 0 } } },
        { { 360.0, -1.0, std::numeric_limits<double>::quiet_NaN() }, { { 359, 0 } } },
        { whole, { { 0, 359 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJXMeasurementProgressWidget::CoveredSectors(c.angles), c.sectors) << c.angles.size();
    // 0, 18, …, 342 gives 20 readings, each alone, since 18-degree gaps are too wide to join.
    EXPECT_EQ(CJXMeasurementProgressWidget::CoveredSectors(apart).size(), 20);
}

TEST_F(MeasurementProgressTest, AWholeTurnIsDrawnAsItsSectorNotAsADarkDisc)
{
    dial.SetMeasurementType(static_cast<CBBaseMeasurement::EMeasurementMode>(1));
    // Counts opaque pixels with lightness below 80 in the 140 x 140 square around the centre. A
    // filled black disc would far exceed 1000.
    auto darkInDisc = [this] {
        const QImage image = Paint(dial);
        int dark = 0;
        for (int y = 30; y < 170; ++y)
            for (int x = 30; x < 170; ++x)
                dark += image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).lightness() < 80;
        return dark;
    };
    // Half a turn of whole degrees: the two edges and the rim between them.
    QList<double> half;
    for (int d = 90; d < 270; ++d)
        half << d;
    dial.SetMeasuredSectors(half, QColor(0, 0, 0));
    const QImage image = Paint(dial);
    // At 180, inside the half turn, the interior is left mostly see-through. The edge at 90.5 and
    // the rim at distance 78 are drawn solid.
    EXPECT_LT(image.pixelColor(ProgressPoint(100, 100, 40, 180.0)).alpha(), 200); // inside: not drawn over
    EXPECT_GT(image.pixelColor(ProgressPoint(100, 100, 40, 90.5)).alpha(), 200); // its edge
    EXPECT_GT(image.pixelColor(ProgressPoint(100, 100, 78, 180.0)).alpha(), 200); // its rim
    EXPECT_LT(darkInDisc(), 1000);

    // A whole turn: the rim only.
    dial.RepaintEmptyWidget(false);
    half.clear();
    for (int d = 0; d < 360; ++d)
        half << d;
    dial.SetMeasuredSectors(half, QColor(0, 0, 0));
    EXPECT_LT(darkInDisc(), 1000);
    // A full turn is stored as one point.
    EXPECT_EQ(dial.GetNumberOfPoints(), 1);

    // Readings every few degrees of a whole turn: the same.
    dial.RepaintEmptyWidget(false);
    half.clear();
    for (double d = 0.5; d < 360.0; d += 3.7)
        half << d;
    dial.SetMeasuredSectors(half, QColor(0, 0, 0));
    EXPECT_LT(darkInDisc(), 1000);
    // Readings 3.7 degrees apart over the whole turn also end up as one point.
    EXPECT_EQ(dial.GetNumberOfPoints(), 1);
}

TEST_F(MeasurementProgressTest, OnlyTheFirstNineteenPointsAreNumbered)
{
    // Point n at 90 degrees after n - 1 points on the left half.
    auto blackNearTick = [this](int n) {
        dial.RepaintEmptyWidget(false);
        dial.ShowMeasuredPointsNumbers(true);
        for (int i = 1; i < n; ++i)
            dial.SetMeasuredPoint(190.0 + 8.0 * i, QColor(0, 200, 0));
        dial.SetMeasuredPoint(90.0, QColor(0, 200, 0));
        const QImage image = Paint(dial);
        const QPoint end = ProgressPoint(100, 100, 78, 90.0);
        int black = 0;
        for (int y = end.y() + 1; y < end.y() + 14; ++y)
            for (int x = end.x() + 1; x < end.x() + 20; ++x)
                if (image.pixelColor(x, y) == QColor(0, 0, 0))
                    ++black;
        return black;
    };
    EXPECT_GT(blackNearTick(1), 0);
    EXPECT_GT(blackNearTick(19), 0);
    // With 19 points before it, point 20 gets no number.
    EXPECT_EQ(blackNearTick(20), 0);
}

TEST_F(MeasurementProgressTest, ChangingTheModeClearsTheDialAndHidesTheSensor)
{
    dial.SetSensorConnected(true);
    dial.SetMeasuredPoint(10.0, Qt::red);
    dial.AddMeasuredRangeWrong(10, 20);
    dial.SetMeasurementType(static_cast<CBBaseMeasurement::EMeasurementMode>(2));
    // The mode change also disconnects the sensor.
    EXPECT_FALSE(dial.IsSensorConnected());
    EXPECT_EQ(dial.GetNumberOfPoints(), 0);
    EXPECT_TRUE(dial.GetWrongRanges().isEmpty());
    const QImage image = Paint(dial);
    // Equal colours at 10 and 200 show that the red unusable range is no longer painted.
    EXPECT_EQ(image.pixelColor(ProgressPoint(100, 100, 40, 10.0)),
        image.pixelColor(ProgressPoint(100, 100, 40, 200.0)));
    dial.SetSensorConnected(true);
    EXPECT_TRUE(dial.IsSensorConnected());
}

// This dial is never resized, so it never gets the layers the first resize builds. Points and
// ranges set on it leave the canvas untouched.
TEST_F(MeasurementProgressTest, DialWithoutLayersPaintsNothing)
{
    CJXMeasurementProgressWidget fresh;
    fresh.SetControlPosition(50, 50, 40);
    fresh.RepaintEmptyWidget(true);
    fresh.SetMeasuredPoint(30.0, Qt::red);
    fresh.SetMeasuredRange(10.0, 50.0, Qt::red);
    fresh.SetPassModeMeasuredRange(10.0, 50.0, Qt::red);
    QImage image = Canvas(100, 100);
    {
        QPainter painter(&image);
        fresh.PaintWidget(painter, image.rect());
    }
    EXPECT_EQ(image, Canvas(100, 100));
}

TEST_F(MeasurementProgressTest, PassModeLeavesTheUnusablePartsOut)
{
    // The stored unusable range is (89.5, 120).
    dial.AddMeasuredRangeWrong(90, 120); // (89.5, 120)
    dial.SetPassModeMeasuredRange(30.0, 200.0, QColor(255, 0, 0));
    const QImage image = Paint(dial);
    auto reddish = [&](double a) {
        const QColor c = image.pixelColor(ProgressPoint(100, 100, 50, a));
        return c.red() - c.green() > 40;
    };
    EXPECT_TRUE(reddish(60.0));
    // 105 falls in the unusable range and 250 is past the 200 end; 60 and 160 stay red.
    EXPECT_FALSE(reddish(105.0));
    EXPECT_TRUE(reddish(160.0));
    EXPECT_FALSE(reddish(250.0));
}

} // namespace
