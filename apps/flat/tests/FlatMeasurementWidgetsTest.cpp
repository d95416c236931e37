/*
 * Tests the flatness surface and result widgets by painting them into images and checking pixels.
 * SetUp writes solid-colour pictures under fixed IDs, so a painted picture is recognised by its
 * colour alone. AddReading adds a manual reading and can take it out of the average. Place gives a
 * widget its size together with a resize event, so that it lays out its field rectangles.
 * PaintWidget draws a widget onto a background-filled image without showing it. FlatInkColumns
 * finds the horizontal extent of dark text within a band of rows, which lets the tests check
 * alignment and shrinking.
 */
#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/views/CFLResultNameWidget.h"
#include "apps/flat/views/CFLResultTypeIndicator.h"
#include "apps/flat/views/CFLResultWidget.h"
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWValue.h"

#include <QFont>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QSignalSpy>

namespace {

// Each colour is distinct from the others, so one sampled pixel tells which of the pictures
// written in SetUp was drawn there.
const QColor kMeasuredColour(250, 10, 10);
const QColor kResultlessColour(10, 250, 10);
const QColor kLaserIcon(200, 0, 100);
const QColor kBestFitIcon(0, 200, 100);
const QColor kManualIcon(100, 0, 200);
const QColor kAutoIcon(100, 200, 0);

// The leftmost and rightmost columns that hold a dark pixel inside rows
// [top, bottom]; (-1, -1) when none.
QPair<int, int> FlatInkColumns(const QImage& image, int top, int bottom)
{
    // Both stay -1 when no column in the band holds a dark pixel.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y <= bottom; ++y) {
            // The alpha test keeps transparent pixels out: a fully transparent black pixel has a
            // grey of 0 and would otherwise count as ink.
            if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel is enough to mark a column. Because x rises, first is set once
                // and last ends at the rightmost marked column.
                break;
            }
        }
    }
    return qMakePair(first, last);
}

} // namespace

class FlatMeasurementWidgetsTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        // The point pictures come in a 15x15 and a 9x9 size, each written in the measured and
        // resultless colours. A point's own pixel then shows which picture was used.
        WritePicture(0x9013026, QSize(15, 15), kMeasuredColour);
        WritePicture(0x9013027, QSize(15, 15), kResultlessColour);
        WritePicture(0x9013031, QSize(9, 9), kMeasuredColour);
        WritePicture(0x9013030, QSize(9, 9), kResultlessColour);
        // These white pictures have the same sizes as the result widget (240x34) and the name
        // widget (300x30) placed in the tests below.
        WritePicture(0x9018002, QSize(240, 34), QColor(255, 255, 255));
        WritePicture(0x900A001, QSize(300, 30), QColor(255, 255, 255));
        // The four 24x20 icons that the indicator test tells apart by colour.
        WritePicture(0x900B001, QSize(24, 20), kLaserIcon);
        WritePicture(0x900B002, QSize(24, 20), kBestFitIcon);
        WritePicture(0x900B004, QSize(24, 20), kManualIcon);
        WritePicture(0x900B005, QSize(24, 20), kAutoIcon);
    }
    static void AddReading(CBWPoint* point, bool used)
    {
        CBWManualMeasurement reading;
        // The returned pointer is passed on, not the local reading. An ASSERT in this void helper
        // ends only the helper, not the calling test.
        CBWMeasurement* added = point->AddMeasurement(&reading, true, false);
        ASSERT_NE(added, nullptr);
        if (!used) {
            // Excluding every reading of a point leaves it not measured, as the assertion in the
            // first test checks.
            ASSERT_TRUE(point->SetMeasurementUsedToAverage(added, false));
        }
    }
    // Resized as on the screen: the widget gets its resize event.
    static void Place(QWidget& widget, const QSize& size)
    {
        widget.resize(size);
        // An invalid old size, as with a widget's first resize.
        QResizeEvent event(size, QSize());
        QCoreApplication::sendEvent(&widget, &event);
    }
    static QImage PaintWidget(CJXWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        // Pixels the widget leaves unpainted keep the fixture's background colour.
        image.fill(flatsurface::kBackground);
        QPainter painter(&image);
        widget.PaintWidget(painter, widget.rect());
        return image;
    }
};

TEST_F(FlatMeasurementWidgetsTest, PointsTellWhetherTheyHoldMeasurements)
{
    MakeSurface(3, 2, 2000.0, 600.0);
    CFLSurfaceMeasurementWidget widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(2, 1), 220, 133);
    // (0, 0) measured; (1, 0) measured but every reading excluded; (2, 0)
    // hidden with a reading; (0, 1) without readings.
    AddReading(Grid()->GetPoint(0, 0), true);
    AddReading(Grid()->GetPoint(1, 0), false);
    AddReading(Grid()->GetPoint(1, 0), false);
    AddReading(Grid()->GetPoint(2, 0), true);
    Grid()->GetPoint(2, 0)->SetVisible(false);
    ASSERT_FALSE(Grid()->GetPoint(2, 0)->IsVisible());
    ASSERT_TRUE(Grid()->GetPoint(0, 0)->IsMeasured());
    ASSERT_FALSE(Grid()->GetPoint(1, 0)->IsMeasured());

    const QImage image = Paint(widget);
    // Samples the pixel at each point: (0, 0) shows the measured picture, (1, 0) the resultless
    // one, and (2, 0) and (0, 1) the hidden and plain pictures.
    EXPECT_EQ(At(image, Pixel(widget, 0, 0).x(), Pixel(widget, 0, 0).y()), kMeasuredColour);
    EXPECT_EQ(At(image, Pixel(widget, 1, 0).x(), Pixel(widget, 1, 0).y()), kResultlessColour);
    EXPECT_EQ(At(image, Pixel(widget, 2, 0).x(), Pixel(widget, 2, 0).y()), Pic(CFLSurfaceWidget::PIX_POINT_HIDDEN));
    EXPECT_EQ(At(image, Pixel(widget, 0, 1).x(), Pixel(widget, 0, 1).y()), Pic(CFLSurfaceWidget::PIX_POINT));
}

TEST_F(FlatMeasurementWidgetsTest, EnterIsNeverTakenByTheMeasurementSurface)
{
    MakeSurface(3, 2, 2000.0, 600.0);
    CFLSurfaceMeasurementWidget widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 220, 133);
    QSignalSpy selected(View(), SIGNAL(signalPointSelected()));
    // The key 0x3008 is not consumed in normal or edit mode, so it passes on to the screen and no
    // point selection is signalled.
    EXPECT_FALSE(widget.OnHardKey(0x3008));
    widget.EnterEditMode();
    EXPECT_FALSE(widget.OnHardKey(0x3008));
    widget.LeaveEditMode();
    EXPECT_EQ(selected.count(), 0);
    // The joystick still walks as on the plain surface, and the view lets
    // the user zoom out fully.
    EXPECT_TRUE(widget.OnJoystick(0x3001));
    EXPECT_FALSE(View()->m_bZoomOutLimited);
}

TEST_F(FlatMeasurementWidgetsTest, LongNumbersShrinkToPixelSizeFiveThenOverflowLeft)
{
    CFLResultWidget widget;
    Place(widget, QSize(240, 34));
    // With inclusive corners, the value field is 100 px wide (137 to 236) and the caption field 27
    // px wide (109 to 135). Both are 15 px high.
    EXPECT_EQ(widget.m_rectValue, QRect(QPoint(137, 10), QPoint(236, 24)));
    EXPECT_EQ(widget.m_rectCaption, QRect(QPoint(109, 10), QPoint(135, 24)));
    const QRect field = widget.m_rectValue;
    QFont font = widget.font();
    ASSERT_EQ(font.pixelSize(), 14);
    CBWValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);

    // A short number keeps the full size: the picture is one line of 14 px.
    value = 1.5;
    // The rendered picture is as tall as one text line at the font's size.
    QPixmap picture = CFLResultWidget::RenderValue(value, field, font);
    EXPECT_LE(picture.width(), field.width());
    QFont at14 = font;
    EXPECT_EQ(picture.height(), QFontMetrics(at14).boundingRect(value.GetString(true)).height());

    // Longer numbers shrink until they fit.
    value = 123456789.125;
    const QString text = value.GetString(true);
    picture = CFLResultWidget::RenderValue(value, field, font);
    EXPECT_LE(picture.width(), field.width());
    // A picture lower than a 14-px line shows that a smaller font was used.
    EXPECT_LT(picture.height(), QFontMetrics(at14).boundingRect(text).height());

    // In a rectangle no font fits, the last size tried is 5.
    const QRect narrow(0, 0, 10, 15);
    // In a 10-px-wide rectangle the shrinking stops at 5 px, and the picture is left wider than
    // the rectangle.
    picture = CFLResultWidget::RenderValue(value, narrow, font);
    QFont at5 = font;
    at5.setPixelSize(5);
    EXPECT_EQ(picture.height(), QFontMetrics(at5).boundingRect(text).height());
    EXPECT_GT(picture.width(), narrow.width());

    // On the widget the overflowing picture stays right-aligned, 5 pixels
    // inside the field.
    widget.SetValue(1e12);
    const QImage image = PaintWidget(widget);
    // With field.right() at 236, the ink must end between x 224 and 231.
    const QPair<int, int> ink = FlatInkColumns(image, field.top(), field.bottom());
    EXPECT_LE(ink.second, field.right() - 5);
    EXPECT_GE(ink.second, field.right() - 12);
}

TEST_F(FlatMeasurementWidgetsTest, UnitCountsAtMostHalfTheFieldAndAnUndefinedValueShowsOnlyIt)
{
    QFont font;
    font.setPixelSize(14);
    CBWValue value;
    value = -999.666;
    const QString unit = CJXUnit::GetEnglishUnit(value.SelectUnit());
    QFont unitFont = font;
    // The unit is drawn at half the value's pixel size, 7 of 14.
    unitFont.setPixelSize(7);
    const int unitWidth = QFontMetrics(unitFont).horizontalAdvance(unit);
    // A unit wider than 5 px is needed here; otherwise the half-field limit in the next check
    // would make no difference.
    ASSERT_GT(unitWidth, 5) << unit.toStdString();
    // 10 wide: the unit counts 5, so the 14-pixel line already fits.
    const QPixmap picture = CFLResultWidget::RenderValue(value, QRect(0, 0, 10, 15), font);
    EXPECT_EQ(picture.height(), QFontMetrics(font).height());
    EXPECT_LE(picture.width(), 10);
    // An undefined value draws its unit and no number.
    const QPixmap wide = CFLResultWidget::RenderValue(value, QRect(0, 0, 100, 15), font);
    const QImage image = wide.toImage();
    const QPair<int, int> ink = FlatInkColumns(image, 0, image.height() - 1);
    EXPECT_GE(ink.first, 4);
    // The ink starts at x 4 or later and spans at most the unit's width plus one pixel, so no
    // digits are drawn.
    EXPECT_LE(ink.second - ink.first + 1, unitWidth + 1);
}

TEST_F(FlatMeasurementWidgetsTest, CaptionEndsAtItsFieldsRightEdgeAndAnotherValueGivesOnlyItsNumber)
{
    CFLResultWidget widget;
    Place(widget, QSize(240, 34));
    widget.SetText("Z=");
    widget.SetValue(1.5);
    const QImage image = PaintWidget(widget);
    // The caption field is x 109 to 135, left of the value's from 137.
    const QPair<int, int> caption = FlatInkColumns(image.copy(0, 0, 137, 34), 10, 24);
    EXPECT_GE(caption.first, 109);
    EXPECT_LE(caption.second, 135);
    // A right edge at 131 or beyond means the caption is right-aligned within the last 5 columns
    // of its field.
    EXPECT_GE(caption.second, 131);

    // An angle of 2.5: the widget shows 2.5 as its own small distance.
    CBValue other;
    other.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    other = 2.5;
    widget.SetValue(other);
    EXPECT_DOUBLE_EQ(widget.m_Value.GetValue(), 2.5);
    // The number is kept, but the representation is replaced by the widget's own.
    EXPECT_EQ(widget.m_Value.GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
}

TEST_F(FlatMeasurementWidgetsTest, NameWidgetAlignsShortNamesRightAndLongOnesLeft)
{
    CFLResultNameWidget widget;
    Place(widget, QSize(300, 30));
    // The name field spans x 40 to 139, the caption field 141 to 170 and the value field 196 to
    // 295.
    EXPECT_EQ(widget.m_rectName, QRect(QPoint(40, 4), QPoint(139, 23)));
    EXPECT_EQ(widget.m_rectValue, QRect(QPoint(196, 5), QPoint(295, 24)));
    EXPECT_EQ(widget.m_rectCaption, QRect(QPoint(141, 5), QPoint(170, 24)));
    widget.SetValue(-999.666);
    widget.SetName("A1");
    QImage image = PaintWidget(widget);
    // The copy ends before x 141, so caption and value ink are left out.
    QPair<int, int> ink = FlatInkColumns(image.copy(0, 0, 141, 30), 4, 23);
    EXPECT_GE(ink.second, 130);
    EXPECT_LE(ink.second, 139);
    EXPECT_GT(ink.first, 100);

    // Wider than the field: starts at its left edge.
    QString name;
    // Adds W's until the name is at least 140 px wide, more than the 100-px name field.
    while (QFontMetrics(widget.font()).horizontalAdvance(name) < 140)
        name += "W";
    widget.SetName(name);
    image = PaintWidget(widget);
    ink = FlatInkColumns(image.copy(0, 0, 141, 30), 4, 23);
    EXPECT_GE(ink.first, 40);
    // The overflowing name starts within 3 px of the field's left edge at 40.
    EXPECT_LE(ink.first, 43);
}

TEST_F(FlatMeasurementWidgetsTest, IndicatorShowsReferenceAndToleranceIcons)
{
    CFLResultTypeIndicator indicator;
    indicator.resize(60, 20);
    auto colours = [&] {
        const QImage image = PaintWidget(indicator);
        // Right icon from x 35 (r 59 - 24), left icon from 11.
        return qMakePair(image.pixelColor(40, 10), image.pixelColor(20, 10));
    };
    // No work: laser and manual.
    EXPECT_EQ(colours(), qMakePair(kLaserIcon, kManualIcon));
    MakeSurface(3, 2, 2000.0, 600.0);
    // Only the right icon (the first of the pair) is checked against the reference type: both
    // point references give the laser icon, and the plane reference gives the best-fit icon.
    CBWResultsParameters& results = Grid()->GetWork()->GetParameters().m_ResultsParameters;
    struct Case {
        CBWResultsParameters::EResultReference reference;
        QColor icon;
    };
    for (const Case& c : { Case { CBWResultsParameters::REFERENCE_POINTS, kLaserIcon },
             Case { CBWResultsParameters::REFERENCE_PLANE, kBestFitIcon },
             Case { CBWResultsParameters::REFERENCE_POINTS_ZERO, kLaserIcon } }) {
        results.SetReferenceType(c.reference);
        EXPECT_EQ(colours().first, c.icon) << int(c.reference);
    }
}
