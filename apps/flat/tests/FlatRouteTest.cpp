/*
 * Tests the automatic route through a measurement grid and the control that shows it. A
 * CFLAutoRouteNavigator gets a primary and a secondary route mode and a grid size, and is then
 * asked for one next position after another. The tests check the whole walk, the wrap back to the
 * start, and the restart when it is handed a position other than its last answer. The
 * route-control tests set the modes on the work's measurement parameters and then read
 * CFLRouteControl's current picture id, paint the control, or grab it. That checks which picture
 * shows, that it is centred, where its start dot lies, and the routing-off caption.
 */
#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLAutoRouteNavigator.h"
#include "apps/flat/views/CFLRouteControl.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "tests/support/ShippedTexts.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

using RouteMode = CBWMeasurementParameters::ERouteMode;
using RoutePosition = QPair<int, int>;

TEST(FlatRouteNavigatorTest, RoutesVisitEveryPointAndReturnToTheStart)
{
    // One navigator setup plus the positions successive Next calls must return from start;
    // positions are (column, row), the first coordinate running up to columns - 1.
    struct Case {
        int primary;
        int secondary;
        int columns;
        int rows;
        RoutePosition start;
        std::vector<RoutePosition> route;
    };
    // First case: modes 0/2 on 3 x 2 from (0, 0) run along row 0 to (2, 0), jump to (0, 1), and
    // after (2, 1) wrap to (0, 0). With mode 6 the second row runs backwards instead, from (2, 1)
    // to (0, 1).
    const Case cases[] = {
        { 0, 2, 3, 2, { 0, 0 }, { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 0 } } },
        { 6, 2, 3, 2, { 0, 0 }, { { 1, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 0, 1 }, { 0, 0 } } },
        { 1, 3, 3, 2, { 2, 1 }, { { 1, 1 }, { 0, 1 }, { 2, 0 }, { 1, 0 }, { 0, 0 }, { 2, 1 } } },
        { 2, 0, 2, 3, { 0, 0 }, { { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 0, 0 } } },
        { 0, 14, 4, 1, { 3, 0 }, { { 0, 0 } } },
        // A meander on a single line wraps and turns round.
        { 6, 2, 3, 1, { 0, 0 }, { { 1, 0 }, { 2, 0 }, { 0, 0 }, { 2, 0 } } },
        // Every mode above 14 runs as mode 8: along the second coordinate.
        { 15, 0, 2, 2, { 0, 0 }, { { 0, 1 }, { 1, 0 } } },
        { 8, 0, 2, 2, { 0, 0 }, { { 0, 1 }, { 1, 0 } } },
    };
    for (const Case& c : cases) {
        CFLAutoRouteNavigator navigator;
        // The int is cast straight into the enum, so values outside the named modes, such as 15,
        // reach the navigator too.
        navigator.SetPrimaryMove(RouteMode(c.primary));
        navigator.SetSecondaryMove(RouteMode(c.secondary));
        navigator.SetGridSize(c.columns, c.rows);
        RoutePosition position = c.start;
        // Each call is fed the previous answer, so the navigator sees an unbroken walk and keeps
        // its direction.
        for (size_t i = 0; i < c.route.size(); ++i) {
            position = navigator.Next(position);
            EXPECT_EQ(position, c.route[i]) << "primary " << c.primary << " secondary " << c.secondary << " step " << i;
        }
    }
}

// The navigator keeps its last answer in m_LastPosition. Only a call with that same position
// continues a meander's current direction; any other position starts forwards again.
TEST(FlatRouteNavigatorTest, AnotherPositionThanTheLastAnswerRestartsWithTheInitialStep)
{
    CFLAutoRouteNavigator navigator;
    navigator.SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_6);
    navigator.SetSecondaryMove(CBWMeasurementParameters::ROUTE_MODE_2);
    navigator.SetGridSize(3, 3);
    EXPECT_EQ(navigator.Next({ 1, 0 }), RoutePosition(2, 0));
    // The meander turns round: running back on the next line.
    EXPECT_EQ(navigator.Next({ 2, 0 }), RoutePosition(2, 1));
    // (2, 1) was the last answer, so the backward run on row 1 continues to (1, 1).
    EXPECT_EQ(navigator.Next({ 2, 1 }), RoutePosition(1, 1));
    // Moved by hand: forwards again.
    EXPECT_EQ(navigator.Next({ 0, 2 }), RoutePosition(1, 2));
    // The same after SetPosition with another position.
    EXPECT_EQ(navigator.Next({ 2, 0 }), RoutePosition(2, 1));
    // After SetPosition to (0, 1), Next from there runs forwards to (1, 1), although row 1 ran
    // backwards earlier.
    navigator.SetPosition({ 0, 1 });
    EXPECT_EQ(navigator.Next({ 0, 1 }), RoutePosition(1, 1));
    // Reset forgets the last answer.
    navigator.Reset();
    // (-1, -1) lies outside any grid, so no position passed to Next can match it.
    EXPECT_EQ(navigator.m_LastPosition, RoutePosition(-1, -1));
}

namespace {

// The id CurrentPictureId gives while auto routing is off, and also for mode pairs that have no
// picture of their own (8/2 and 14/14 below).
const long kRoutePictureOff = 0x09015010;

} // namespace

class FlatRouteControlTest : public FlatSurfaceTest {
protected:
    // The base SetUp must run first: WritePicture resolves its paths through the display scheme
    // that the base initialises.
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        // Each route picture 60 x 30 in a colour of its own.
        for (int i = 0; i < CFLRouteControl::PIXMAP_COUNT; ++i)
            WritePicture(CFLRouteControl::PictureId(i), QSize(60, 30), RouteColour(i));
    }
    // Red rises by 10 and blue falls by 5 per index, so each route picture has a distinct colour;
    // index 2 gives (30, 100, 190).
    static QColor RouteColour(int index) { return QColor(10 + index * 10, 100, 200 - index * 5); }
    static CBWMeasurementParameters* Parameters()
    {
        CBWFlamiroWork* work = Grid()->GetWork();
        // Null when the grid holds no work; callers assert before using it.
        return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
    }
};

TEST_F(FlatRouteControlTest, PictureFollowsTheRouteOrSaysRoutingOff)
{
    // Even before any surface exists, the control reports routing off.
    EXPECT_EQ(CFLRouteControl::CurrentPictureId(), kRoutePictureOff);
    MakeSurface(3, 2, 2000.0, 600.0);
    CBWMeasurementParameters* parameters = Parameters();
    ASSERT_NE(parameters, nullptr);
    struct Case {
        int primary;
        int secondary;
        long picture;
    };
    const Case cases[] = {
        { 0, 2, 0x09015002 }, { 0, 3, 0x09015003 }, { 1, 2, 0x09015004 }, { 1, 3, 0x09015005 },
        { 2, 0, 0x09015007 }, { 2, 1, 0x09015006 }, { 3, 0, 0x09015001 }, { 3, 1, 0x09015000 },
        { 4, 0, 0x0901500E }, { 4, 1, 0x0901500F }, { 5, 0, 0x0901500C }, { 5, 1, 0x0901500D },
        { 6, 2, 0x09015009 }, { 6, 3, 0x09015008 }, { 7, 2, 0x0901500B }, { 7, 3, 0x0901500A },
        { 8, 2, kRoutePictureOff }, { 14, 14, kRoutePictureOff },
    };
    for (const Case& c : cases) {
        // Routing is switched on and off around each pair, which shows that switching it off alone
        // brings back the off picture, whatever the modes.
        parameters->SetAutoRoutingEnabled(true);
        parameters->SetPrimaryMove(RouteMode(c.primary));
        parameters->SetSecondaryMove(RouteMode(c.secondary));
        EXPECT_EQ(CFLRouteControl::CurrentPictureId(), c.picture) << c.primary << "/" << c.secondary;
        parameters->SetAutoRoutingEnabled(false);
        EXPECT_EQ(CFLRouteControl::CurrentPictureId(), kRoutePictureOff);
    }
}

TEST_F(FlatRouteControlTest, PictureIsCentredAlsoInASmallerWidget)
{
    MakeSurface(3, 2, 2000.0, 600.0);
    CBWMeasurementParameters* parameters = Parameters();
    ASSERT_NE(parameters, nullptr);
    parameters->SetAutoRoutingEnabled(true);
    parameters->SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
    parameters->SetSecondaryMove(CBWMeasurementParameters::ROUTE_MODE_3);
    const QColor shown = RouteColour(2); // 0x09015003
    for (const QSize& size : { QSize(80, 40), QSize(40, 20) }) {
        CFLRouteControl control;
        control.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(flatsurface::kBackground);
        QPainter painter(&image);
        control.PaintWidget(painter, control.rect());
        painter.end();
        // Centring offsets: 80 x 40 gives left 10, top 5. 40 x 20 gives -10 and -5, so the 60 x 30
        // picture overhangs on every side and every pixel must show its colour.
        const int left = (size.width() - 60) / 2;
        const int top = (size.height() - 30) / 2;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool inside = x >= left && x < left + 60 && y >= top && y < top + 30;
                // ASSERT stops at the first wrong pixel instead of reporting each of up to 3200.
                ASSERT_EQ(image.pixelColor(x, y) == shown, inside) << size.width() << ": " << x << "," << y;
            }
        }
    }
}

// The instrument's own route pictures: the green start dot lies in the
// corner where the route starts, for every routing the route control shows.
class FlatRoutePictureTest : public FlatTest { };

TEST_F(FlatRoutePictureTest, EachRoutePictureStartsInTheCornerOfItsRoute)
{
    // FlatTest writes no pictures, so CurrentPictureId resolves to the instrument's own route
    // pictures.
    MakeSurface(3, 3, 200.0, 200.0);
    CBWMeasurementParameters& parameters = Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    parameters.SetAutoRoutingEnabled(true);
    struct Case {
        int primary;
        int secondary;
        bool left;
        bool top;
    };
    // Along the rows (0, 1) or down and up the columns (2, 3); the meanders
    // 4 to 7 likewise; the secondary move says where the next line lies.
    const Case cases[] = {
        { 0, 2, true, true }, { 0, 3, true, false }, { 1, 2, false, true }, { 1, 3, false, false },
        { 2, 0, true, true }, { 2, 1, false, true }, { 3, 0, true, false }, { 3, 1, false, false },
        { 4, 0, true, true }, { 4, 1, false, true }, { 5, 0, true, false }, { 5, 1, false, false },
        { 6, 2, true, true }, { 6, 3, true, false }, { 7, 2, false, true }, { 7, 3, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.primary << "/" << c.secondary);
        parameters.SetPrimaryMove(RouteMode(c.primary));
        parameters.SetSecondaryMove(RouteMode(c.secondary));
        const QImage picture = CDSDisplayScheme::GetPixmap(CFLRouteControl::CurrentPictureId()).toImage();
        ASSERT_FALSE(picture.isNull());
        // Sums the coordinates of the start dot's pixels to find its centroid.
        double x = 0.0;
        double y = 0.0;
        int count = 0;
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                const QColor colour = picture.pixelColor(px, py);
                // Opaque, strongly green pixels with little red or blue count as the start dot.
                if (colour.alpha() > 200 && colour.green() > 140 && colour.red() < 100 && colour.blue() < 100) {
                    x += px;
                    y += py;
                    ++count;
                }
            }
        ASSERT_GT(count, 0);
        // A centroid left of or above the picture's middle places the dot in that half.
        EXPECT_EQ(x / count < picture.width() / 2.0, c.left);
        EXPECT_EQ(y / count < picture.height() / 2.0, c.top);
    }
}

// Routing off is captioned below its picture, in the measurement screen's
// 30-pixel route place (at least 41 wide) as in the routing options'
// indicator; a route's own picture needs no caption.
TEST_F(FlatRoutePictureTest, RoutingOffIsCaptionedBelowItsPictureWhereverTheControlStands)
{
    // English texts are loaded so that OFF_CAPTION_TEXT has a real width to measure against the
    // caption.
    k4test::UseEnglishTexts(k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR)));
    MakeSurface(3, 3, 200.0, 200.0);
    CBWMeasurementParameters& parameters = Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    const QPixmap off = CDSDisplayScheme::GetPixmap(CFLRouteControl::PictureId(CFLRouteControl::PIX_ROUTING_OFF));
    ASSERT_FALSE(off.isNull());
    // 41 x 30 is the smallest route place named above; 88 x 50 is a roomier one.
    for (const QSize& size : { QSize(41, 30), QSize(88, 50) }) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        CFLRouteControl control;
        control.resize(size);
        parameters.SetAutoRoutingEnabled(false);
        // grab paints the control, and GetCaptionRect reports what the last paint laid out.
        control.grab();
        const QRect caption = control.GetCaptionRect();
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_TRUE(control.rect().contains(caption));
        // The off picture is centred horizontally with its bottom on the caption's top edge; both
        // must fit inside the control.
        const QRect picture(QPoint((size.width() - off.width()) / 2, caption.top() - off.height()), off.size());
        EXPECT_TRUE(control.rect().contains(picture));
        QFont font = control.font();
        // The caption is measured at the control's fixed caption pixel size, not the default font
        // size.
        font.setPixelSize(CFLRouteControl::CAPTION_PIXEL_SIZE);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(CITranslator::Str(CFLRouteControl::OFF_CAPTION_TEXT)),
            caption.width());
        EXPECT_LE(QFontMetrics(font).height(), caption.height());

        parameters.SetAutoRoutingEnabled(true);
        parameters.SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
        parameters.SetSecondaryMove(CBWMeasurementParameters::ROUTE_MODE_2);
        control.grab();
        // With a route shown, the paint lays out no caption, so the rect is empty.
        EXPECT_TRUE(control.GetCaptionRect().isEmpty());
    }
}
