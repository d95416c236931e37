/*
 * Tests of the vector laser view, built on LaserFixture. Each test writes three fixture pictures
 * (background, dot and begin marker) and builds a shown view through MakeView. It then checks the
 * dot coordinates, the validity of the begin marker, the regions that LaserPaintRecorder records
 * as repainted, and pixels of grabbed images. Positions map to pixels from the centre (60, 50) at
 * one pixel per 0.2 units, with y growing downwards, so (1, -1) lands on (65, 55).
 */
#include "frame/tests/laser/LaserFixture.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <memory>

namespace {

// Grabbed pixels are compared directly against these colours, so each fixture picture is a flat
// fill of one of them.
const QColor kVectorBackground(255, 255, 255);
const QColor kVectorDot(255, 0, 0);
const QColor kVectorBegin(0, 0, 255);

class VectorLaserPositionWidgetTest : public LaserFixture {
protected:
    void SetUp() override
    {
        // The background picture's 120 by 100 size becomes the view's minimum size, as the first
        // test checks.
        LaserFixture::SetUp();
        // Half width 50 and half height 40; centre (60, 50).
        WritePicture(0x800a002, QSize(120, 100), kVectorBackground);
        WritePicture(0x8003000, QSize(13, 13), kVectorDot);
        WritePicture(0x800a003, QSize(9, 9), kVectorBegin);
    }

    // Range (10, 8): scale 0.2 in both directions.
    static std::unique_ptr<CJXVectorLaserPositionWidget> MakeView(bool ranged = true)
    {
        // The view is shown and its events drained before the range is set, so each test starts
        // from a painted widget.
        auto view = std::make_unique<CJXVectorLaserPositionWidget>();
        view->show();
        QApplication::processEvents();
        if (ranged)
            view->SetDisplayMaxValues(10.0, 8.0);
        return view;
    }

    // Drains pending paints and then forgets them, so the recorder only holds regions caused by
    // what the test does next.
    static void Settle(LaserPaintRecorder& recorder)
    {
        QApplication::processEvents();
        recorder.regions.clear();
    }

    static bool IsBackground(const QImage& image, int x, int y)
    {
        return image.pixelColor(x, y) == kVectorBackground;
    }
};

TEST_F(VectorLaserPositionWidgetTest, SizeScaleAndDotPositionAfterConstructionAndReset)
{
    // Without a range the dot sits at (-100, -100), which the test also expects after ResetLaser.
    auto view = MakeView(false);
    EXPECT_EQ(view->minimumSize(), QSize(120, 100));
    int x = 0;
    int y = 0;
    view->GetLaserDotPosition(x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(-100, -100));

    view->SetDisplayMaxValues(10.0, 8.0);
    EXPECT_DOUBLE_EQ(view->GetScale(), 0.2);
    view->SetLaserPosition(1.0, -1.0, CJXLaserPositionWidget::LASERCOLOR);
    view->GetLaserDotPosition(x, y);
    // x = 60 + 1 / 0.2 = 65 and y = 50 + 1 / 0.2 = 55, with the negative y going down.
    EXPECT_EQ(QPoint(x, y), QPoint(65, 55));

    view->ResetLaser();
    view->GetLaserDotPosition(x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(-100, -100));
}

TEST_F(VectorLaserPositionWidgetTest, BeginPositionNeedsARangeAndIsClearedByAPositionOutsideIt)
{
    auto view = MakeView(false);
    // Before any range is set, the begin position is refused.
    view->SetBeginPosition(1.0, 1.0);
    EXPECT_FALSE(view->IsBeginValid());

    view->SetDisplayMaxValues(10.0, 8.0);
    LaserPaintRecorder recorder(view.get());
    Settle(recorder);
    // Ignored without a begin marker: nothing repainted.
    view->SetBeginPosition(-999.666, -999.666);
    QApplication::processEvents();
    EXPECT_TRUE(recorder.regions.isEmpty());

    view->SetBeginPosition(-5.0, 4.0);
    EXPECT_TRUE(view->IsBeginValid());
    QApplication::processEvents();
    // (-5, 4) maps to (60 - 25, 50 - 20) = (35, 30), and only the box around the 9 by 9 marker is
    // repainted.
    EXPECT_EQ(recorder.Painted(), QRegion(QRect(QPoint(30, 25), QPoint(39, 34))));
    EXPECT_EQ(view->grab().toImage().pixelColor(35, 30), kVectorBegin);
    recorder.regions.clear();

    // A position outside the range clears a valid begin marker and repaints the whole view,
    // leaving background where the marker was.
    view->SetBeginPosition(-999.666, 0.0);
    EXPECT_FALSE(view->IsBeginValid());
    QApplication::processEvents();
    EXPECT_EQ(recorder.Painted(), QRegion(view->rect()));
    EXPECT_TRUE(IsBackground(view->grab().toImage(), 35, 30));
}

TEST_F(VectorLaserPositionWidgetTest, MovesRepaintNothingOnTheSamePixelAndTheWholeLineBoxOtherwise)
{
    auto view = MakeView();
    view->SetBeginPosition(0.0, 0.0);
    view->SetLaserPosition(1.0, 0.0, CJXLaserPositionWidget::LASERCOLOR);
    LaserPaintRecorder recorder(view.get());
    Settle(recorder);

    // 1.05 is cut to 1.0: the same pixel.
    view->SetLaserPosition(1.05, 0.0, CJXLaserPositionWidget::LASERCOLOR);
    QApplication::processEvents();
    EXPECT_TRUE(recorder.regions.isEmpty());

    // From (65, 50) to (66, 50) with the begin marker at (60, 50).
    view->SetLaserPosition(1.2, 0.0, CJXLaserPositionWidget::LASERCOLOR);
    QApplication::processEvents();
    // The box covers the begin marker and both the old and the new dot.
    EXPECT_EQ(recorder.Painted(), QRegion(QRect(QPoint(55, 43), QPoint(72, 56))));
}

TEST_F(VectorLaserPositionWidgetTest, WithoutABeginPointEveryMoveRepaintsTheWholeView)
{
    auto view = MakeView();
    view->SetLaserPosition(1.0, 0.0, CJXLaserPositionWidget::LASERCOLOR);
    LaserPaintRecorder recorder(view.get());
    Settle(recorder);
    // With no begin marker, even a one-unit move invalidates the entire rectangle.
    view->SetLaserPosition(2.0, 0.0, CJXLaserPositionWidget::LASERCOLOR);
    QApplication::processEvents();
    EXPECT_EQ(recorder.Painted(), QRegion(view->rect()));
}

TEST_F(VectorLaserPositionWidgetTest, TheGrabShowsTheLineFromTheBeginMarkerToTheDot)
{
    auto view = MakeView();
    view->SetBeginPosition(-5.0, 4.0);
    view->SetLaserPosition(5.0, -4.0, CJXLaserPositionWidget::LASERCOLOR);
    // From (35, 30) to (85, 70); a point a quarter of the way, off the axes.
    auto lineNear = [](const QImage& image) {
        // Looks for a dark pixel in the 3 by 3 neighbourhood of (47, 40), since the exact point is
        // (47.5, 40) and the line may fall on either neighbour.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(47 + dx, 40 + dy).lightness() < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(lineNear(view->grab().toImage()));

    // Hiding the begin marker through the member removes the line; it is then restored so the next
    // check sees only the effect of the out-of-range dot.
    view->m_iBeginHidden = 1;
    EXPECT_FALSE(lineNear(view->grab().toImage()));
    view->m_iBeginHidden = 0;
    view->SetLaserPositionOutOfRange();
    EXPECT_FALSE(lineNear(view->grab().toImage()));
}

TEST_F(VectorLaserPositionWidgetTest, CentredMarkerFollowsTheScaleAndIsTenPixelsWithoutOne)
{
    PutCableSensor(Script(20.0, 6.0, CMDCommon::AREA_SHAPE_RECTANGLE));
    auto view = MakeView(false);
    view->ResetLaser();
    // Scale 0: radius 10, the square from (50, 40) to (69, 59).
    QImage image = view->grab().toImage();
    // (51, 41) lies just inside the square's corner and (48, 41) just outside it.
    EXPECT_FALSE(IsBackground(image, 51, 41));
    EXPECT_TRUE(IsBackground(image, 48, 41));

    // Radius 6 * 0.5 / 0.2 = 15: the square from (45, 35) to (74, 64).
    view->SetDisplayMaxValues(10.0, 8.0);
    image = view->grab().toImage();
    EXPECT_FALSE(IsBackground(image, 46, 36));
    EXPECT_TRUE(IsBackground(image, 43, 36));
    // (20, 50) lies on the horizontal axis through the centre row.
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::black));
}

TEST_F(VectorLaserPositionWidgetTest, CentredWidthThatIsNotFiniteDrawsAxesOnly)
{
    PutCableSensor(Script(20.0, NaN(), CMDCommon::AREA_SHAPE_RECTANGLE));
    auto view = MakeView();
    const QImage image = view->grab().toImage();
    // Both axes are drawn, (20, 50) on the horizontal one and (60, 20) on the vertical one, while
    // (58, 48) near the centre stays background, so no marker is drawn.
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::black));
    EXPECT_TRUE(IsBackground(image, 58, 48));

    // NaN in either coordinate is refused for the begin marker and leaves the dot hidden.
    view->SetBeginPosition(NaN(), 1.0);
    EXPECT_FALSE(view->IsBeginValid());
    view->SetLaserPosition(1.0, NaN(), CJXLaserPositionWidget::LASERCOLOR);
    EXPECT_FALSE(view->IsLaserDotVisible());
}

} // namespace
