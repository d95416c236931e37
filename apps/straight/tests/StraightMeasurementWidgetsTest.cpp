// The measurement screen's widgets over one-colour pictures: the result
// value and name widgets, the result-type icons, the route and value
// indicators and the measuring line view.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/views/CSTLineMeasurementWidget.h"
#include "apps/straight/views/CSTResultNameWidget.h"
#include "apps/straight/views/CSTResultTypeIndicator.h"
#include "apps/straight/views/CSTResultWidget.h"
#include "apps/straight/views/CSTRouteControl.h"
#include "apps/straight/views/CSTValueIndicator.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "tests/support/EnglishTexts.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// Colour of the background picture the result and name widgets draw first; the ink checks compare
// against it.
const QColor kMeasureBackground(250, 250, 250);
// One colour per picture, so a pixel's colour tells which picture was drawn there.
const QColor kIcons[6] = { QColor(10, 0, 0), QColor(20, 0, 0), QColor(30, 0, 0), QColor(40, 0, 0),
    QColor(50, 0, 0), QColor(60, 0, 0) };
const QColor kRouteColours[3] = { QColor(0, 10, 0), QColor(0, 20, 0), QColor(0, 30, 0) };
const QColor kIndicatorColours[4]
    = { QColor(0, 0, 10), QColor(0, 0, 20), QColor(0, 0, 30), QColor(0, 0, 40) };
const QColor kMeasured(200, 0, 200);
const QColor kUnmeasured(100, 50, 0);
const QColor kMeasuredFixed(0, 50, 100);
const QColor kUnmeasuredFixed(50, 100, 0);

// The first and last column in the rows with a pixel other than the
// background, within [from, to]; (-1, -1) when none.
QPair<int, int> MeasureInkColumns(
    const QImage& image, int from, int to, int top, int bottom, const QColor& background)
{
    // Scans column by column. The first differing pixel counts its column and breaks to the next
    // one, so first is set once and second ends at the rightmost inked column. For example, ink in
    // columns 60 to 170 gives (60, 170).
    QPair<int, int> columns(-1, -1);
    for (int x = from; x <= to; ++x)
        for (int y = top; y <= bottom; ++y)
            if (image.pixelColor(x, y) != background) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
    return columns;
}

} // namespace

// SetUp writes one-colour pictures under the screen's picture ids. Each test can then tell from
// pixel colours which picture a widget drew and where.
class StraightMeasurementWidgetsTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // 180 by 30 is the background size the result widget test expects, so that widget's layout
        // rectangles follow from this picture.
        WritePicture(0x900A000, QSize(180, 30), kMeasureBackground);
        WritePicture(0x900A001, QSize(300, 30), kMeasureBackground);
        // Icons of different widths so that the order shows in the offsets.
        for (int i = 0; i < 6; ++i)
            WritePicture(0x900B000 + i, QSize(10 + i, 20), kIcons[i]);
        // Route pictures are 40 by 24 and indicator pictures 48 by 28. The centring and corner
        // offsets checked below are computed from these sizes.
        for (int i = 0; i < 3; ++i)
            WritePicture(0x9003000 + i, QSize(40, 24), kRouteColours[i]);
        for (int i = 0; i < 4; ++i)
            WritePicture(0x9004000 + i, QSize(48, 28), kIndicatorColours[i]);
        // The line view's pictures for measured and unmeasured points, plain and fixed, told apart
        // by colour.
        WritePicture(0x09000006, QSize(15, 15), kMeasured);
        WritePicture(0x09000005, QSize(15, 15), kUnmeasured);
        WritePicture(0x09000008, QSize(15, 15), kMeasuredFixed);
        WritePicture(0x09000007, QSize(15, 15), kUnmeasuredFixed);
    }
    static QImage PaintWidget(CJXWidget& widget, const QColor& background = straightview::kBackground)
    {
        // Prefilled with the given background, so pixels the widget leaves untouched keep that
        // colour. The widget's paint is called directly with its whole rectangle, without the
        // event loop.
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        widget.PaintWidget(painter, widget.rect());
        return image;
    }
    static CBWMeasurementParameters& Parameters()
    {
        // A reference into the current work, so changes made here are what the widgets read.
        return Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    }
};

TEST_F(StraightMeasurementWidgetsTest, ResultValueShrinksOnlyWhenItDoesNotFit)
{
    CSTResultWidget widget;
    // Sized to its background picture. This gives a value rectangle 120 pixels wide (56 to 175)
    // and a caption 30 wide (11 to 40).
    widget.resize(widget.GetBackgroundSize());
    widget.show();
    EXPECT_EQ(widget.GetBackgroundSize(), QSize(180, 30));
    EXPECT_EQ(widget.m_rectValue, QRect(QPoint(56, 5), QPoint(175, 24)));
    EXPECT_EQ(widget.m_rectCaption, QRect(QPoint(11, 5), QPoint(40, 24)));
    EXPECT_EQ(widget.font().pixelSize(), 14);

    // A short value keeps the full size: the picture is as high as the text at 14.
    widget.SetValue(1.25);
    const QString text = widget.m_Value.GetString(true);
    QFont font = widget.font();
    font.setPixelSize(14);
    // At 14 pixels the short value fits, so the picture is exactly the text's height and no wider
    // than the 120-pixel value rectangle.
    QPixmap picture = widget.MakeValuePixmap(widget.m_rectValue);
    EXPECT_EQ(picture.height(), QFontMetrics(font).boundingRect(text).height());
    EXPECT_LE(picture.width(), 120);

    // A large font shrinks one pixel at a time until the picture fits.
    font.setPixelSize(40);
    widget.setFont(font);
    picture = widget.MakeValuePixmap(widget.m_rectValue);
    EXPECT_LE(picture.width(), 120);
    // Works out the expected size. The value font steps down from 40 and the unit font is half of
    // it, with the unit's width capped at 60. A size fits when value width + 5 gap + unit width ≤
    // 120 (e.g. 100 + 5 + 15 = 120 fits).
    int fitting = 40;
    for (; fitting > 5; --fitting) {
        QFont value = font;
        value.setPixelSize(fitting);
        QFont unit = font;
        unit.setPixelSize(fitting / 2);
        const QRect bounds = QFontMetrics(value).boundingRect(text);
        const int unitWidth = qMin(QFontMetrics(unit).horizontalAdvance("mm"), 60);
        if (bounds.right() + 5 + unitWidth - bounds.left() + 1 <= 120)
            break;
    }
    // Ensures that 40 really did not fit, so the test checks shrinking and not the unchanged size.
    ASSERT_LT(fitting, 40);
    QFont expected = font;
    expected.setPixelSize(fitting);
    EXPECT_EQ(picture.height(), QFontMetrics(expected).boundingRect(text).height());

    // An undefined value shows its unit only: the picture is no wider than
    // the gap and the unit.
    font.setPixelSize(14);
    widget.setFont(font);
    // For the undefined marker no number is drawn, only the 5-pixel gap and the unit at 7 pixels
    // (half of 14). The picture still keeps the full font height.
    widget.SetValue(-999.666);
    QFont unit = font;
    unit.setPixelSize(7);
    picture = widget.MakeValuePixmap(widget.m_rectValue);
    EXPECT_LE(picture.width(), 5 + QFontMetrics(unit).horizontalAdvance("mm") + 1);
    EXPECT_EQ(picture.height(), QFontMetrics(font).height());
    const QImage drawn = picture.toImage();
    // The picture is transparent where nothing is drawn, so any non-zero alpha shows that the unit
    // was drawn.
    bool ink = false;
    for (int y = 0; y < drawn.height() && !ink; ++y)
        for (int x = 0; x < drawn.width() && !ink; ++x)
            ink = qAlpha(drawn.pixel(x, y)) != 0;
    EXPECT_TRUE(ink);
}

TEST_F(StraightMeasurementWidgetsTest, TheValueEndsFivePixelsInsideItsRectangle)
{
    CSTResultWidget widget;
    widget.resize(widget.GetBackgroundSize());
    widget.show();
    widget.SetValue(1.25);
    widget.SetCaption("Y=");
    // Painted on white, but the background picture covers the widget, so ink is measured against
    // that picture's colour.
    const QImage image = PaintWidget(widget, QColor(255, 255, 255));
    const QPair<int, int> value = MeasureInkColumns(image, 56, 179, 5, 24, kMeasureBackground);
    ASSERT_GE(value.first, 56);
    // The value's last ink column lies between 168 and 170: five pixels inside the right edge at
    // 175, with two pixels allowed for the glyph's side bearing.
    EXPECT_LE(value.second, 175 - 5);
    EXPECT_GE(value.second, 175 - 5 - 2);
    // The caption is right-aligned in its 30 pixels.
    const QPair<int, int> caption = MeasureInkColumns(image, 0, 55, 5, 24, kMeasureBackground);
    EXPECT_GE(caption.first, 11);
    EXPECT_LE(caption.second, 40);
    EXPECT_GE(caption.second, 36);
}

TEST_F(StraightMeasurementWidgetsTest, ALongNameStartsAtTheLeftAShortOneEndsAtTheRight)
{
    CSTResultNameWidget widget;
    widget.resize(widget.GetBackgroundSize());
    widget.show();
    // The name rectangle is 100 pixels wide (40 to 139). Names at least that wide start at its
    // left; shorter ones are right-aligned.
    EXPECT_EQ(widget.m_rectName, QRect(QPoint(40, 5), QPoint(139, 24)));
    EXPECT_EQ(widget.m_rectValue, QRect(QPoint(196, 5), QPoint(295, 24)));
    struct Case {
        QString name;
        bool fromLeft;
    };
    const Case cases[] = { { "P1", false }, { "A very long point name indeed", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        widget.SetName(c.name);
        // Guards the case table: the long name must really reach 100 pixels in this font, and the
        // short one must not.
        ASSERT_EQ(QFontMetrics(widget.font()).horizontalAdvance(c.name) >= 100, c.fromLeft);
        const QImage image = PaintWidget(widget);
        const QPair<int, int> ink = MeasureInkColumns(image, 0, 139, 5, 24, kMeasureBackground);
        ASSERT_GE(ink.first, 0);
        if (c.fromLeft) {
            EXPECT_LE(ink.first, 42);
        } else {
            EXPECT_LE(ink.second, 139);
            EXPECT_GE(ink.second, 135);
        }
    }
}

TEST_F(StraightMeasurementWidgetsTest, ResultTypeIconsRunFromTheRightEdge)
{
    // Widths: laser 10, reference laser 11, best fit 12, targets 13, manual 14, automatic 15.
    struct Case {
        const char* what;
        bool work;
        int type;
        int reference;
        bool automatic;
        QList<int> icons; // from the right
    };
    // In the first case icon 1 spans columns 88 to 98, icon 3 spans 75 to 87, icon 0 spans 65 to
    // 74 and icon 4 spans 51 to 64; column 50 stays white.
    const Case cases[] = {
        { "no work", false, 0, 0, false, { 1, 3, 0, 4 } },
        { "type 3, best fit, automatic", true, 3, 2, true, { 2, 3, 5 } },
        { "type 2, laser", true, 2, 1, false, { 1, 0, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping the grid controller gives each case a fresh start; the no-work case relies on
        // there being no line.
        CJXSingleton<CWEGridController>::DestroyInstance();
        if (c.work) {
            MakeLineAt({ 0, 100 });
            CBWResultsParameters& results = Grid()->GetWork()->GetParameters().m_ResultsParameters;
            results.SetResultType(CBWResultsParameters::EResultType(c.type));
            results.SetReferenceType(CBWResultsParameters::EResultReference(c.reference));
            CBWGrid* grid = Grid()->GetWork()->GetCurrentGrid();
            ASSERT_NE(grid, nullptr);
            // A tolerance is added when the grid has none, so SetAuto has one to change.
            if (!grid->GetCurrentTolerance())
                grid->GetToleranceTable().AddTolerance(CBWTolerance());
            ASSERT_NE(grid->GetCurrentTolerance(), nullptr);
            grid->GetCurrentTolerance()->SetAuto(c.automatic);
        }
        QImage image(100, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CSTResultTypeIndicator indicator;
        indicator.Paint(painter, QRect(QPoint(0, 0), QPoint(99, 19)));
        painter.end();
        int right = 99;
        for (int icon : c.icons) {
            // The chain maps icon n to a width of 10 + n, matching the widths written in SetUp.
            const int width = 10
                + (icon == 0        ? 0
                        : icon == 1 ? 1
                        : icon == 2 ? 2
                        : icon == 3 ? 3
                        : icon == 4 ? 4
                                    : 5);
            // Checks the top-left and bottom-right pixels of the icon's span, which runs from
            // right - width to right - 1.
            EXPECT_EQ(image.pixelColor(right - width, 0), kIcons[icon]) << icon;
            EXPECT_EQ(image.pixelColor(right - 1, 19), kIcons[icon]) << icon;
            right -= width;
        }
        // Nothing is drawn left of the last icon, so the row holds no extra icon.
        EXPECT_EQ(image.pixelColor(right - 1, 0), QColor(Qt::white));
    }
}

TEST_F(StraightMeasurementWidgetsTest, RouteControlShowsTheDirectionOrOff)
{
    CSTRouteControl route;
    route.resize(60, 30);
    // Without a work: off.
    EXPECT_EQ(PaintWidget(route).pixelColor(30, 15), kRouteColours[2]);
    MakeLineAt({ 0, 100, 200 });
    struct Case {
        bool on;
        int mode;
        int picture;
    };
    // Modes 0 and 1 each have their own picture. Mode 2, mode 14 and routing switched off all show
    // picture 2.
    const Case cases[] = { { true, 0, 0 }, { true, 1, 1 }, { true, 2, 2 }, { true, 14, 2 }, { false, 0, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Parameters().SetAutoRoutingEnabled(c.on);
        Parameters().SetPrimaryMove(CBWMeasurementParameters::ERouteMode(c.mode));
        const QImage image = PaintWidget(route);
        // Centred: (60 - 40) / 2 and (30 - 24) / 2.
        EXPECT_EQ(image.pixelColor(10, 3), kRouteColours[c.picture]);
        EXPECT_EQ(image.pixelColor(49, 26), kRouteColours[c.picture]);
        // The column just left of the centred picture keeps the background.
        EXPECT_EQ(image.pixelColor(9, 3), straightview::kBackground);
    }
}

TEST_F(StraightMeasurementWidgetsTest, OffsetIndicatorShowsTheValueInTheCorner)
{
    MakeLineAt({ 0, 100 });
    CSTValueIndicator indicator;
    indicator.resize(60, 36);
    indicator.SetType(CSTValueIndicator::TYPE_EXTEND);
    indicator.SetType(CSTValueIndicator::TYPE_AUTO_OFFSET);
    CBValue offset;
    offset = 0.25;
    Parameters().SetAutoOffset(offset);

    Parameters().SetAutoOffsetEnabled(false);
    // Update runs after each parameter change, so the indicator takes up the new state before it
    // is painted.
    indicator.Update();
    QImage image = PaintWidget(indicator);
    // Off: the disabled picture only, at (6, 4).
    EXPECT_EQ(image.pixelColor(6, 4), kIndicatorColours[3]);
    EXPECT_EQ(image.pixelColor(48, 26), kIndicatorColours[3]);

    Parameters().SetAutoOffsetEnabled(true);
    indicator.Update();
    image = PaintWidget(indicator);
    EXPECT_EQ(image.pixelColor(6, 4), kIndicatorColours[1]);
    const QString text = indicator.m_Value.GetString(true);
    EXPECT_EQ(text, offset.GetString(true));
    const QSize size = CJXPainter::GetTinyNumberSize(text);
    // The number's rectangle ends 5 pixels inside the picture's bottom right.
    const QPoint bottomRight(6 + 48 - 5, 4 + 28 - 5);
    EXPECT_EQ(image.pixelColor(bottomRight + QPoint(1, 1)), kIndicatorColours[1]);
    EXPECT_EQ(image.pixelColor(bottomRight.x() - size.width(), bottomRight.y()), kIndicatorColours[1]);
    bool white = false;
    bool ink = false;
    // Inside the number's box the picture colour never appears; the box holds both white and
    // non-white pixels, so the number is drawn on white.
    for (int x = bottomRight.x() - size.width() + 1; x <= bottomRight.x(); ++x)
        for (int y = bottomRight.y() - size.height() + 1; y <= bottomRight.y(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            white |= colour == QColor(Qt::white);
            ink |= colour != QColor(Qt::white);
            EXPECT_NE(colour, kIndicatorColours[1]);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(ink);
}

// Under each of the three pictures its caption, the option's name of the
// measurement options: the picture moves up to make room.
TEST_F(StraightMeasurementWidgetsTest, RoutingOffsetAndExtensionPicturesStandAboveTheirCaptions)
{
    // English captions give the rows below each picture text to find.
    k4test::UseEnglishTexts({ { 5007, "Routing" }, { 5008, "Offset" }, { 5009, "Extension" } });
    MakeLineAt({ 0, 100 });
    CSTRouteControl route;
    CSTValueIndicator offset;
    offset.SetType(CSTValueIndicator::TYPE_AUTO_OFFSET);
    CSTValueIndicator extension;
    extension.SetType(CSTValueIndicator::TYPE_EXTEND);
    const struct {
        CJXWidget* widget;
        QColor picture;
        int pictureHeight;
    } cases[] = { { &route, kRouteColours[2], 24 }, { &offset, kIndicatorColours[3], 28 },
        { &extension, kIndicatorColours[2], 28 } };
    for (const auto& c : cases) {
        c.widget->resize(60, 36);
        const QImage image = PaintWidget(*c.widget);
        // The picture's top row is the widget's first.
        EXPECT_EQ(image.pixelColor(30, 0), c.picture) << c.pictureHeight;
        // Ink of the caption in the rows below the picture.
        int ink = 0;
        // Rows from the picture's height down belong to the caption; more than ten off-background
        // pixels show that it was drawn.
        for (int y = c.pictureHeight; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y) != straightview::kBackground ? 1 : 0;
        EXPECT_GT(ink, 10) << c.pictureHeight;
    }
}

TEST_F(StraightMeasurementWidgetsTest, MeasuredPointsGetTheirOwnPicturesAndZoomKeysAreUsed)
{
    using namespace straightview;
    MakeLineAt({ 0, 100, 200, 300 });
    CSTLineMeasurementWidget widget;
    widget.resize(320, 70);
    SetView(0.8f, 0.0f, 0);
    CBValue value;
    value = 0.1;
    CBWManualMeasurement reading;
    reading.SetValues(CBValue(), value);
    // The same manual reading goes to points 1 to 3. Point 2 is then fixed and point 3 hidden, so
    // each kind of picture appears once.
    for (int i : { 1, 2, 3 })
        ASSERT_NE(Grid()->GetPoint(i, 0)->AddMeasurement(&reading, true, true), nullptr);
    Grid()->GetPoint(2, 0)->SetFixed(true);
    Grid()->GetPoint(3, 0)->SetVisible(false);
    const QImage image = Paint(widget);
    EXPECT_EQ(At(image, ExpectedX(0), 10), kPoint);
    // A point with a reading gets the measured picture chosen by IsMeasured, and fixed points get
    // the fixed pair. Point 0 has no reading and keeps the base point colour.
    EXPECT_EQ(At(image, ExpectedX(100), 10), Grid()->GetPoint(1, 0)->IsMeasured() ? kMeasured : kUnmeasured);
    EXPECT_EQ(At(image, ExpectedX(200), 10),
        Grid()->GetPoint(2, 0)->IsMeasured() ? kMeasuredFixed : kUnmeasuredFixed);
    // A hidden point with readings is drawn as the base draws it.
    EXPECT_EQ(At(image, ExpectedX(300), 10), kPointHidden);

    // Saved so the zoom keys can be checked against it.
    const float scale = CWEViewController::s_fPixelPerMm;
    // This key must raise the scale, and the numeric key below must bring it back within a
    // relative 1e-5.
    EXPECT_TRUE(widget.OnJoystick(0x3002));
    EXPECT_GT(CWEViewController::s_fPixelPerMm, scale);
    EXPECT_TRUE(widget.OnNumericKey(0x3019));
    EXPECT_NEAR(CWEViewController::s_fPixelPerMm, scale, scale * 1e-5f);
    EXPECT_TRUE(widget.OnJoystickLong(0x3006));
    EXPECT_TRUE(widget.OnJoystick(0x3003));
    EXPECT_TRUE(widget.OnNumericKey(0x301A));
    // The last two keys return false, so the line view leaves them to its caller.
    EXPECT_FALSE(widget.OnNumericKey(0x300F));
    EXPECT_FALSE(widget.OnHardKey(0x3008));
}
