/*
 * Tests the laser position view against a 200 x 215 background and a 13 x 13 red dot written by
 * SetUp. It covers the view's fixed size, the rule from measured values to pixels, and which
 * positions show or hide the dot. It also covers the regions a move repaints, the trace trail and
 * the sensor name taken from a radio device. The remaining tests cover the axes, centred-area
 * marker, band, warning line and caption drawn from the device on channel 0. With a range of 22.5
 * over a half size of 90 pixels, one unit is 4 pixels and the origin is pixel (100, 100).
 */
#include "frame/tests/laser/LaserFixture.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <memory>

namespace {

// The pixel checks compare colours for equality, so the pictures are written in exactly these
// colours.
const QColor kPositionBackground(255, 255, 255);
const QColor kPositionDot(255, 0, 0);

class LaserPositionWidgetTest : public LaserFixture {
protected:
    void SetUp() override
    {
        LaserFixture::SetUp();
        // Half width and half height 90: (200 - 20) / 2 and (215 - 35) / 2.
        WritePicture(0x8003009, QSize(200, 215), kPositionBackground);
        // Drawn six pixels up and left of a position, this picture covers x - 6 to x + 6 and y - 6
        // to y + 6.
        WritePicture(0x8003000, QSize(13, 13), kPositionDot);
    }

    std::unique_ptr<CJXLaserPositionWidget> MakeView()
    {
        auto view = std::make_unique<CJXLaserPositionWidget>();
        // 22.5 units over the half size of 90 pixels gives the scale of 0.25 units per pixel that
        // the tests rely on.
        view->SetDisplayMaxValues(22.5, 22.5);
        return view;
    }

    static QImage Grab(CJXLaserPositionWidget& view) { return view.grab().toImage(); }

    // Shows the view and lets its first paints pass.
    static void ShowAndSettle(QWidget& widget, LaserPaintRecorder& recorder)
    {
        widget.show();
        // Two rounds let the show, the first resize and the paints they cause go by before the
        // recorder starts from empty.
        QApplication::processEvents();
        QApplication::processEvents();
        recorder.regions.clear();
    }

    static bool IsDot(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kPositionDot; }
    static bool IsBackground(const QImage& image, int x, int y)
    {
        return image.pixelColor(x, y) == kPositionBackground;
    }
};

TEST_F(LaserPositionWidgetTest, FixesItsSizeToTheBackgroundPicture)
{
    CJXLaserPositionWidget view;
    EXPECT_EQ(view.minimumSize(), QSize(200, 215));
    EXPECT_EQ(view.maximumSize(), QSize(200, 215));
}

TEST_F(LaserPositionWidgetTest, CoordinateRuleCutsToTheTenthGridAndThenToPixels)
{
    auto view = MakeView();
    ASSERT_DOUBLE_EQ(view->GetScale(), 0.25);
    struct Case {
        double value;
        int x;
        int y;
    };
    // Each value is cut toward zero to a tenth, then turned into pixels from the origin and cut
    // again. So 1.26 becomes 1.2, which is 4.8 pixels, giving x 104.8 cut to 104 and y 100 - 4.8 =
    // 95.2 cut to 95. Likewise -1.26 gives x 95 and y 104, 0.09 cuts to 0.0 and stays on the
    // centre, and 22.5 reaches 190 and 10.
    const Case cases[] = {
        { 1.0, 104, 96 },
        { -1.0, 96, 104 },
        { 1.26, 104, 95 },
        { -1.26, 95, 104 },
        { 0.09, 100, 100 },
        { -0.09, 100, 100 },
        { 22.5, 190, 10 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view->GetXInWidgetCoordinates(c.value), c.x) << c.value;
        EXPECT_EQ(view->GetYInWidgetCoordinates(c.value), c.y) << c.value;
    }
}

TEST_F(LaserPositionWidgetTest, PositionsBeforeAnyPositiveRangeAreIgnored)
{
    CJXLaserPositionWidget view;
    // Ranges of zero and below set no scale, so it stays 0 and the position that follows is not
    // shown.
    view.SetDisplayMaxValues(0.0, 5.0);
    view.SetDisplayMaxValues(-3.0, 5.0);
    view.SetLaserPosition(1.0, 1.0, CJXLaserPositionWidget::TRACINGCOLOR);
    EXPECT_EQ(view.GetScale(), 0.0);
    EXPECT_FALSE(view.IsLaserDotVisible());
}

TEST_F(LaserPositionWidgetTest, ARangeOfZeroKeepsTheScaleButReadsTheSensorAgain)
{
    auto view = MakeView();
    // No sensor yet: no axes in the background.
    EXPECT_TRUE(IsBackground(Grab(*view), 100, 30));

    PutCableSensor(Script(20.0, 10.0));
    // The zero range keeps the scale 0.25 set by MakeView, but makes the view read the device on
    // channel 0 again and rebuild its background with black axes.
    view->SetDisplayMaxValues(0.0, 5.0);
    EXPECT_DOUBLE_EQ(view->GetScale(), 0.25);
    view->SetLaserPosition(1.0, 0.0, CJXLaserPositionWidget::TRACINGCOLOR);
    EXPECT_TRUE(view->IsLaserDotVisible());
    // The background was rebuilt with the sensor's axes.
    const QImage image = Grab(*view);
    EXPECT_EQ(image.pixelColor(100, 30), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 100), QColor(Qt::black));
}

TEST_F(LaserPositionWidgetTest, APositionOnTheRangeLimitIsShownOneBeyondHidesTheDot)
{
    auto view = MakeView();
    LaserPaintRecorder recorder(view.get());
    ShowAndSettle(*view, recorder);

    // 22.5 lies exactly on the range limit and still shows the dot; 22.6 lies beyond it, hides the
    // dot and repaints the whole view.
    view->SetLaserPosition(22.5, -22.5, CJXLaserPositionWidget::TRACINGCOLOR);
    EXPECT_TRUE(view->IsLaserDotVisible());
    QApplication::processEvents();
    recorder.regions.clear();

    view->SetLaserPosition(22.6, 0.0, CJXLaserPositionWidget::TRACINGCOLOR);
    EXPECT_FALSE(view->IsLaserDotVisible());
    QApplication::processEvents();
    EXPECT_EQ(recorder.Painted(), QRegion(view->rect()));
}

TEST_F(LaserPositionWidgetTest, AMoveRepaintsExactlyTheOldAndTheNewSquare)
{
    auto view = MakeView();
    LaserPaintRecorder recorder(view.get());
    ShowAndSettle(*view, recorder);
    view->SetLaserPosition(0.0, 0.0, CJXLaserPositionWidget::TRACINGCOLOR);
    QApplication::processEvents();
    recorder.regions.clear();

    // 5 units is 20 pixels, so the dot moves from (100, 100) to (120, 120); each repainted square
    // spans 7 pixels before to 6 pixels after its position.
    view->SetLaserPosition(5.0, -5.0, CJXLaserPositionWidget::TRACINGCOLOR);
    QApplication::processEvents();
    // Old dot (100, 100), new dot (120, 120): the two squares, nothing between.
    const QRegion expected = QRegion(QRect(QPoint(93, 93), QPoint(106, 106)))
        + QRegion(QRect(QPoint(113, 113), QPoint(126, 126)));
    EXPECT_EQ(recorder.Painted(), expected);
}

TEST_F(LaserPositionWidgetTest, TheDotPictureIsDrawnSixPixelsUpAndLeftOfThePosition)
{
    auto view = MakeView();
    // x 5.0 adds 20 pixels to 100 while y 5.0 takes 20 from 100, since measured y grows upwards.
    view->SetLaserPosition(5.0, 5.0, CJXLaserPositionWidget::TRACINGCOLOR);
    const QImage image = Grab(*view);
    // Position (120, 80): the 13 x 13 picture covers 114..126 and 74..86.
    EXPECT_TRUE(IsDot(image, 114, 74));
    EXPECT_TRUE(IsDot(image, 126, 86));
    EXPECT_FALSE(IsDot(image, 113, 74));
    EXPECT_FALSE(IsDot(image, 127, 86));
}

TEST_F(LaserPositionWidgetTest, TraceModeLeavesOneDotLessThanMovesUntilTheNextReset)
{
    auto view = MakeView();
    view->m_bTraceMode = true;
    const QColor green = CJXLaserPositionWidget::TRACINGCOLOR;
    // Laid out first: its first resize rebuilds the background.
    view->show();
    QApplication::processEvents();
    view->ResetLaser();
    // Moves far apart, so that each dot stands alone; the last one is
    // covered by the dot picture.
    const double positions[] = { -15.0, -5.0, 5.0, 15.0 };
    for (double x : positions)
        view->SetLaserPosition(x, 0.0, green);
    view->SetLaserPositionOutOfRange();
    QImage image = Grab(*view);
    int trail = 0;
    for (double x : positions) {
        const int px = view->GetXInWidgetCoordinates(x);
        // A trail dot counts when both its position and the pixel two left and two up are green,
        // which its own 6 x 6 square covers.
        if (image.pixelColor(px, 100) == green && image.pixelColor(px - 2, 98) == green)
            ++trail;
    }
    EXPECT_EQ(trail, 3);
    // 6 x 6: from x - 3 to x + 2.
    const int first = view->GetXInWidgetCoordinates(-15.0);
    // x - 4 lies one pixel left of the first dot's square, so it must still be background.
    EXPECT_EQ(image.pixelColor(first - 4, 100), kPositionBackground);

    view->ResetLaser();
    image = Grab(*view);
    for (double x : positions)
        EXPECT_NE(image.pixelColor(view->GetXInWidgetCoordinates(x), 100), green) << x;
}

TEST_F(LaserPositionWidgetTest, SensorNameComesFromTheBluetoothNameOfARadioSensor)
{
    struct Case {
        const char* bluetoothName;
        bool changes;
        const char* digits;
    };
    // "SENSALIGN", a space and five digits, or digits before a dash, turn the name into "Sensor"
    // and those digits; four digits or no space leave the name as it was.
    const Case cases[] = {
        { "SENSALIGN 12345", true, "12345" },
        { "7654321-X", true, "7654321" },
        { "SENSALIGN 1234", false, "" },
        { "SENSALIGN12345", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bluetoothName);
        PutRadioSensor(Script(20.0, 10.0), c.bluetoothName);
        CJXLaserPositionWidget view;
        view.SetDisplayMaxValues(22.5, 22.5);
        const QString old = view.GetSensorName();
        view.SetAutoSensorName();
        if (c.changes)
            EXPECT_EQ(view.GetSensorName(), CITranslator::Str(2582).arg(c.digits));
        else
            EXPECT_EQ(view.GetSensorName(), old);
        // Each case removes the device layer, so the next one starts from an empty layer with its
        // own radio device.
        devtest::DeleteDeviceLayer();
    }
}

TEST_F(LaserPositionWidgetTest, SensorNameIsDrawnInBlueAtTheBottom)
{
    PutRadioSensor(Script(20.0, 10.0), "SENSALIGN 12345");
    auto view = MakeView();
    view->SetAutoSensorName();
    ASSERT_EQ(view->GetSensorName(), "Sensor 12345");
    // Counts the pixels whose blue exceeds their red by more than 100 and returns, through top and
    // bottom, the first and last rows that hold one.
    auto bluish = [](const QImage& image, int& top, int& bottom) {
        int count = 0;
        top = 1000;
        bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).blue() - image.pixelColor(x, y).red() > 100) {
                    ++count;
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        return count;
    };
    int top = 0;
    int bottom = 0;
    ASSERT_GT(bluish(Grab(*view), top, bottom), 0);
    // The name lies in the lower part: below row 150 and no lower than row 189, 26 rows above the
    // bottom edge.
    EXPECT_GT(top, 150);
    EXPECT_LE(bottom, 215 - 26);

    // The owner may switch it off.
    view->m_bShowSensorName = false;
    view->ResetLaser();
    EXPECT_EQ(bluish(Grab(*view), top, bottom), 0);
}

TEST_F(LaserPositionWidgetTest, CableSensorGetsAnEmptyNameAndNoSensorKeepsTheName)
{
    PutRadioSensor(Script(20.0, 10.0), "SENSALIGN 12345");
    auto view = MakeView();
    view->SetAutoSensorName();
    ASSERT_FALSE(view->GetSensorName().isEmpty());

    // Interface -1 leaves channel 0 without a device; the view then keeps the name it had.
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, -1));
    view->SetAutoSensorName();
    EXPECT_EQ(view->GetSensorName(), "Sensor 12345");

    devtest::DeleteDeviceLayer();
    PutCableSensor(Script(20.0, 10.0));
    view->SetAutoSensorName();
    // A cable device has no radio name, and the view clears the name rather than keeping the radio
    // one.
    EXPECT_TRUE(view->GetSensorName().isEmpty());
}

TEST_F(LaserPositionWidgetTest, WithoutASensorNeitherAxesNorMarkerAreDrawn)
{
    auto view = MakeView();
    const QImage image = Grab(*view);
    // The row and column through the centre, inside the margins, show only background: no axes
    // without a device.
    for (int x = 10; x < 190; ++x)
        ASSERT_TRUE(IsBackground(image, x, 100)) << x;
    for (int y = 13; y < 187; ++y)
        ASSERT_TRUE(IsBackground(image, 100, y)) << y;
}

TEST_F(LaserPositionWidgetTest, CentredAreaMarkerFollowsTheAreaShape)
{
    // Radius 90 * 10 / 20 = 45 around (100, 100).
    struct Case {
        CMDCommon::EAreaShape shape;
        bool band;
        bool cornerFilled;
    };
    const Case cases[] = {
        { CMDCommon::AREA_SHAPE_RECTANGLE, false, true },
        { CMDCommon::AREA_SHAPE_CIRCLE, false, false },
        { CMDCommon::AREA_SHAPE_NONE, false, false },
        { CMDCommon::AREA_SHAPE_CIRCLE, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " band " << c.band);
        // End width 20 and centred width 10 give the centred area half the half size of 90, so the
        // marker spans 55 to 145 around the centre.
        PutCableSensor(Script(20.0, 10.0, c.shape));
        auto view = MakeView();
        view->m_bBandMode = c.band;
        view->ResetLaser();
        const QImage image = Grab(*view);
        // Inside the marker near the centre: tinted in every form.
        EXPECT_FALSE(IsBackground(image, 90, 90));
        // Near the square's corner, outside the circle.
        EXPECT_EQ(!IsBackground(image, 58, 58), c.cornerFilled);
        // Outside the marker.
        EXPECT_TRUE(IsBackground(image, 50, 90));
        // The band runs over the target's whole height.
        EXPECT_EQ(!IsBackground(image, 90, 20), c.band);
        devtest::DeleteDeviceLayer();
    }
}

TEST_F(LaserPositionWidgetTest, WarningLineAndCaption)
{
    auto view = MakeView();
    const QImage plain = Grab(*view);
    auto countRed = [](const QImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red))
                    ++count;
        return count;
    };
    EXPECT_EQ(countRed(plain, 0, 215), 0);

    view->m_bWarningShown = true;
    const QImage warned = Grab(*view);
    EXPECT_GT(countRed(warned, 8, 30), 0);
    EXPECT_EQ(countRed(warned, 30, 215), 0);
    // Only the first 14 characters: the 15th and later are not drawn.
    int rightmost = 0;
    for (int y = 8; y < 30; ++y)
        for (int x = 0; x < warned.width(); ++x)
            if (warned.pixelColor(x, y) == QColor(Qt::red))
                rightmost = qMax(rightmost, x);
    QFontMetrics metrics(CDSDisplayScheme::GetFont(0x109));
    const int width14 = metrics.horizontalAdvance(CITranslator::Str(1852).left(14));
    EXPECT_LE(rightmost, (200 + width14) / 2 + 1);

    view->SetInitializing();
    EXPECT_FALSE(view->m_bWarningShown);

    view->m_sCaption = "CAPTION";
    const QImage captioned = Grab(*view);
    int changedRows = 0;
    int lowest = 0;
    for (int y = 0; y < 215; ++y)
        for (int x = 0; x < 200; ++x)
            if (captioned.pixelColor(x, y) != plain.pixelColor(x, y)) {
                ++changedRows;
                lowest = qMax(lowest, y);
            }
    EXPECT_GT(changedRows, 0);
    EXPECT_GT(lowest, 195);
    EXPECT_LE(lowest, 211);
}

TEST_F(LaserPositionWidgetTest, AreaWidthsOfZeroOrNotANumberDrawAxesWithoutMarker)
{
    // Widths of zero, not a number, negative or far too large each leave no usable marker, yet the
    // axes must still appear.
    const double widths[][2]
        = { { 0.0, 0.0 }, { NaN(), 5.0 }, { 20.0, NaN() }, { -20.0, 5.0 }, { 1e300, 5.0 } };
    for (const auto& w : widths) {
        SCOPED_TRACE(testing::Message() << w[0] << " " << w[1]);
        PutCableSensor(Script(w[0], w[1], CMDCommon::AREA_SHAPE_RECTANGLE));
        auto view = MakeView();
        view->m_bBandMode = false;
        const QImage image = Grab(*view);
        EXPECT_EQ(image.pixelColor(100, 30), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(30, 100), QColor(Qt::black));
        // (97, 97) lies just off the centre and off both axes, inside any marker that would be
        // drawn.
        EXPECT_TRUE(IsBackground(image, 97, 97));
        view->m_bBandMode = true;
        view->ResetLaser();
        // Band mode, redrawn through ResetLaser, draws no band either.
        EXPECT_TRUE(IsBackground(Grab(*view), 97, 30));
        devtest::DeleteDeviceLayer();
    }
}

TEST_F(LaserPositionWidgetTest, UndefinedAndNonFinitePositionsHideTheDot)
{
    auto view = MakeView();
    const double bad[] = { -999.666, NaN(), 1e300, -std::numeric_limits<double>::infinity() };
    for (double value : bad) {
        // Each value is tried as x and then as y, each time right after a valid position, so every
        // check starts from a shown dot.
        view->SetLaserPosition(1.0, 1.0, CJXLaserPositionWidget::TRACINGCOLOR);
        ASSERT_TRUE(view->IsLaserDotVisible());
        view->SetLaserPosition(value, 1.0, CJXLaserPositionWidget::TRACINGCOLOR);
        EXPECT_FALSE(view->IsLaserDotVisible()) << value;
        view->SetLaserPosition(1.0, 1.0, CJXLaserPositionWidget::TRACINGCOLOR);
        view->SetLaserPosition(1.0, value, CJXLaserPositionWidget::TRACINGCOLOR);
        EXPECT_FALSE(view->IsLaserDotVisible()) << value;
    }
    // A huge range: the pixel rule must not overflow.
    view->SetDisplayMaxValues(1e301, 1e301);
    // 1e300 lies within the range of 1e301, so the dot is shown; the grab then paints it at that
    // position.
    view->SetLaserPosition(1e300, -1e300, CJXLaserPositionWidget::TRACINGCOLOR);
    EXPECT_TRUE(view->IsLaserDotVisible());
    Grab(*view);
}

TEST_F(LaserPositionWidgetTest, WithoutItsBackgroundPictureTheViewKeepsTheFallbackSize)
{
    // Both the file and the cached pixmap go, so the view cannot find its background picture.
    QFile::remove(
        CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(0x8003009).toLatin1().constData()));
    CDSDisplayScheme::RemovePixmapCache();
    PutCableSensor(Script(20.0, 10.0));
    CJXLaserPositionWidget view;
    // 8 x 8 is the size of the picture the fixture wrote for id 0.
    EXPECT_EQ(view.minimumSize(), QSize(8, 8));
    view.SetDisplayMaxValues(22.5, 22.5);
    view.SetLaserPosition(1.0, 1.0, CJXLaserPositionWidget::TRACINGCOLOR);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.grab().size(), QSize(8, 8));
}

} // namespace
