/*
 * Checks the prism, gyrenta and DORV adjust painters by painting them into a small host widget and
 * inspecting the resulting pixels and repaint regions. SetUp writes one flat-coloured picture for
 * each painter, so a sampled pixel shows which picture a painter loaded. The host widget hands
 * each of its paint events to the attached delegate after marking both axes dirty. A
 * LaserPaintRecorder collects the regions Qt repaints, and ShowAndSettle empties it after the
 * first show so only later updates are counted.
 */
#include "frame/tests/laser/LaserFixture.h"
#include "frame/widgets/CJXDORVAdjustDelegate.h"
#include "frame/widgets/CJXGyrentaAdjustDelegate.h"
#include "frame/widgets/CJXPrismAdjustDelegate.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <memory>

namespace {

// Distinct fill colours for the three pictures. None of them counts as arrow red, because their
// green and blue are at least 240.
const QColor kPrismPicture(255, 255, 255);
const QColor kGyrentaPicture(240, 240, 255);
const QColor kDorvPicture(255, 240, 240);

// A widget that lets its painter paint it, as the popup does.
class PrismPainterHost : public QWidget {
public:
    // Fixed at 190x170, which is also the popup's size hint, so the centring translations below
    // match the popup's own.
    PrismPainterHost() { setFixedSize(190, 170); }
    void paintEvent(QPaintEvent* event) override
    {
        // Without an attached delegate the widget paints nothing, not even the black background.
        if (!delegate)
            return;
        QPainter painter(this);
        // Black goes down first, so any arrow-red pixel found later must come from the delegate.
        painter.fillRect(rect(), Qt::black);
        // Both axis bits are set before every paint, so a grab is not limited by whatever dirty
        // state earlier paints left behind.
        delegate->m_iDirtyMask = CJXPrismAdjustDelegate::DIRTY_X | CJXPrismAdjustDelegate::DIRTY_Y;
        delegate->PaintEvent(event, painter);
    }
    // Not owned by the widget. The test holds the delegate and must keep it alive for as long as
    // the host can paint.
    CJXPrismAdjustDelegate* delegate = nullptr;
};

// Arrow red means red of at least 40 with green and blue both under 40. The black background (0,
// 0, 0) never matches.
bool PrismIsArrowRed(const QColor& colour)
{
    return colour.red() >= 40 && colour.green() < 40 && colour.blue() < 40;
}

// The area is clipped to the image, so an area that lies partly outside is counted only where it
// overlaps, and one wholly outside gives 0.
int PrismCountArrowRed(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (PrismIsArrowRed(image.pixelColor(x, y)))
                ++count;
    return count;
}

class PrismAdjustDelegateTest : public LaserFixture {
protected:
    void SetUp() override
    {
        LaserFixture::SetUp();
        // Prism is 160x100 while gyrenta and DORV are 160x120. Those sizes drive the centring
        // translations checked below.
        WritePicture(0x800300c, QSize(160, 100), kPrismPicture);
        WritePicture(0x8003019, QSize(160, 120), kGyrentaPicture);
        WritePicture(0x800301a, QSize(160, 120), kDorvPicture);
    }

    // Builds a T on the host and makes it the host's painter. The caller owns the returned
    // delegate and must keep it alive while the host can paint.
    template <typename T> std::unique_ptr<T> Attach(PrismPainterHost& host)
    {
        auto delegate = std::make_unique<T>(&host);
        host.delegate = delegate.get();
        return delegate;
    }

    // Drops the regions from the first show, so a test sees only the repaints caused by its own
    // later calls.
    static void ShowAndSettle(QWidget& widget, LaserPaintRecorder& recorder)
    {
        widget.show();
        QApplication::processEvents();
        recorder.regions.clear();
    }
};

TEST_F(PrismAdjustDelegateTest, EachPainterHasItsPictureAndCentresIt)
{
    PrismPainterHost host;
    CJXPrismAdjustDelegate prism(&host);
    CJXGyrentaAdjustDelegate gyrenta(&host);
    CJXDORVAdjustDelegate dorv(&host);
    EXPECT_EQ(prism.GetPrismPixmap().toImage().pixelColor(3, 3), kPrismPicture);
    EXPECT_EQ(gyrenta.GetPrismPixmap().toImage().pixelColor(3, 3), kGyrentaPicture);
    EXPECT_EQ(dorv.GetPrismPixmap().toImage().pixelColor(3, 3), kDorvPicture);
    // Centring the 160x100 prism picture in the 190x170 host gives (190-160)/2 = 15 and
    // (170-100)/2 = 35. Gyrenta's 160x120 picture gives (15, 25).
    EXPECT_EQ(prism.PaintTranslation(), QPoint(15, 35));
    EXPECT_EQ(gyrenta.PaintTranslation(), QPoint(15, 25));
    // Once enabled, the fixed offset replaces the centred translation.
    prism.m_FixedOffset = QPoint(160, 46);
    prism.m_bUseFixedOffset = true;
    EXPECT_EQ(prism.PaintTranslation(), QPoint(160, 46));
    // With no parent widget there is nothing to centre in, so the translation is (0, 0).
    CJXPrismAdjustDelegate alone(nullptr);
    EXPECT_EQ(alone.PaintTranslation(), QPoint(0, 0));
    // GetValue is static. It returns 0.2 for both axes and 0.0 for any other enum value, such as
    // 2.
    EXPECT_DOUBLE_EQ(CJXPrismAdjustDelegate::GetValue(CJXPrismAdjustDelegate::VALUE_X), 0.2);
    EXPECT_DOUBLE_EQ(CJXPrismAdjustDelegate::GetValue(CJXPrismAdjustDelegate::VALUE_Y), 0.2);
    EXPECT_DOUBLE_EQ(CJXPrismAdjustDelegate::GetValue(static_cast<CJXPrismAdjustDelegate::EValues>(2)), 0.0);
}

TEST_F(PrismAdjustDelegateTest, SmallChangesRepaintNothingAndValuesBeyondTheRangeShowNoArrow)
{
    PrismPainterHost host;
    auto prism = Attach<CJXPrismAdjustDelegate>(host);
    LaserPaintRecorder recorder(&host);
    ShowAndSettle(host, recorder);

    // Changes this small cause no repaint, leave the adjustment at 0 and leave the dirty mask
    // clear.
    prism->SetAdjustmentValues(0.02, -0.015);
    QApplication::processEvents();
    EXPECT_TRUE(recorder.regions.isEmpty());
    EXPECT_EQ(prism->GetXAdjustment(), 0.0);
    EXPECT_EQ(prism->m_iDirtyMask, 0);

    // The stored value is the input negated, so 0.5 gives -0.5. Only the X bit is set because Y
    // stays at 0.
    prism->SetAdjustmentValues(0.5, 0.0);
    EXPECT_DOUBLE_EQ(prism->GetXAdjustment(), -0.5);
    EXPECT_EQ(prism->m_iDirtyMask, CJXPrismAdjustDelegate::DIRTY_X);
    // Just past 0.5 the value still reads -0.5, unlike the 1.0 case below, which resets to 0.
    prism->SetAdjustmentValues(0.51, 0.0);
    EXPECT_DOUBLE_EQ(prism->GetXAdjustment(), -0.5);
    // A beam that crosses the centre turns the arrow round.
    prism->SetAdjustmentValues(-0.49, 0.0);
    EXPECT_DOUBLE_EQ(prism->GetXAdjustment(), 0.49);

    // At 1.0 and -1.5 both adjustments reset to 0, and the grab holds no arrow-red pixel.
    prism->SetAdjustmentValues(1.0, -1.5);
    EXPECT_EQ(prism->GetXAdjustment(), 0.0);
    EXPECT_EQ(prism->GetYAdjustment(), 0.0);
    EXPECT_EQ(PrismCountArrowRed(host.grab().toImage(), host.rect()), 0);
}

TEST_F(PrismAdjustDelegateTest, CurvedArrowsStartAboveTwoTenths)
{
    PrismPainterHost host;
    CJXPrismAdjustDelegate prism(&host);
    CJXGyrentaAdjustDelegate gyrenta(&host);
    struct Case {
        double adjustment;
        int prismSweep;
    };
    // The sweep is 0 up to a magnitude of 0.2 and grows beyond it: 0.21 gives 37 and 0.99 gives
    // 178. Its sign follows the adjustment.
    const Case cases[] = { { 0.2, 0 }, { -0.2, 0 }, { 0.21, 37 }, { -0.21, -37 }, { 0.99, 178 }, { 0.0, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(prism.CurvedArrowSweep(c.adjustment), c.prismSweep) << c.adjustment;
        // The gyrenta painter gives the same sweep with the opposite sign.
        EXPECT_EQ(gyrenta.CurvedArrowSweep(c.adjustment), -c.prismSweep) << c.adjustment;
    }
}

TEST_F(PrismAdjustDelegateTest, RepaintAreasFollowThePainterTableMovedByTheTranslation)
{
    struct Case {
        bool sensor;
        bool x;
        QRect area;
    };
    // Areas are in painter coordinates, and united() gives their bounding rectangle. For prism X,
    // (75,15)-(154,94) united with (5,63)-(154,92) is (5,15)-(154,94). Shifted by (30, 20), that
    // becomes (35,35)-(184,114), which fits in the widget.
    const Case cases[] = {
        { false, true, QRect(QPoint(75, 15), QPoint(154, 94)).united(QRect(QPoint(5, 63), QPoint(154, 92))) },
        { false, false,
            QRect(QPoint(-21, 13), QPoint(75, 92)).united(QRect(QPoint(5, 63), QPoint(154, 92))) },
        { true, true,
            QRect(QPoint(35, -25), QPoint(194, 134)).united(QRect(QPoint(5, 23), QPoint(154, 82))) },
        { true, false,
            QRect(QPoint(-61, -27), QPoint(98, 132)).united(QRect(QPoint(5, 23), QPoint(154, 82))) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << " x " << c.x);
        PrismPainterHost host;
        // A fixed offset that keeps the areas inside the widget as far as it can.
        std::unique_ptr<CJXPrismAdjustDelegate> delegate;
        if (c.sensor)
            delegate = Attach<CJXGyrentaAdjustDelegate>(host);
        else
            delegate = Attach<CJXPrismAdjustDelegate>(host);
        // The expected area is shifted by the same (30, 20) and clipped to the host. For sensor X,
        // (5,-25)-(194,134) becomes (35,-5)-(224,154), which clips to (35,0)-(189,154).
        delegate->m_FixedOffset = QPoint(30, 20);
        delegate->m_bUseFixedOffset = true;
        LaserPaintRecorder recorder(&host);
        ShowAndSettle(host, recorder);
        if (c.x)
            delegate->SetAdjustmentValues(0.5, 0.0);
        else
            delegate->SetAdjustmentValues(0.0, 0.5);
        QApplication::processEvents();
        EXPECT_EQ(recorder.Painted(), QRegion(c.area.translated(30, 20).intersected(host.rect())));
    }
}

TEST_F(PrismAdjustDelegateTest, PrismMessageFollowsTheLaserStateBeforeTheArrows)
{
    PrismPainterHost host;
    CJXPrismAdjustDelegate prism(&host);
    // With arrows shown and no laser state set, the message is text 2797. Hiding the arrows
    // empties it.
    prism.SetAdjustmentValues(0.5, 0.0);
    EXPECT_EQ(prism.MessageText(), CITranslator::Str(2797));
    prism.ShowAdjustmentArrows(false);
    EXPECT_TRUE(prism.MessageText().isEmpty());
    struct Case {
        int state;
        int text;
    };
    // States 1 and 5 give their own texts whether or not the arrows are shown, so the laser state
    // takes precedence over the arrows.
    const Case cases[] = { { 1, 183 }, { 5, 269 } };
    for (const Case& c : cases) {
        prism.m_iLaserState = c.state;
        for (bool arrows : { false, true }) {
            prism.ShowAdjustmentArrows(arrows);
            EXPECT_EQ(prism.MessageText(), CITranslator::Str(c.text)) << c.state << arrows;
        }
    }
    // State 4 has no text of its own here, and with adjustments of 0.1 the message stays empty.
    prism.m_iLaserState = 4;
    prism.SetAdjustmentValues(0.1, 0.1);
    EXPECT_TRUE(prism.MessageText().isEmpty());
}

TEST_F(PrismAdjustDelegateTest, SensorPainterDrawsStraightArrowsForTheOffset)
{
    // Length depends only on magnitude: ±0.5 gives 20 and 0.2 gives 0. Huge inputs such as 1e300
    // and 2e300 give equal lengths.
    EXPECT_EQ(CJXGyrentaAdjustDelegate::StraightArrowLength(0.5), 20);
    EXPECT_EQ(CJXGyrentaAdjustDelegate::StraightArrowLength(-0.5), 20);
    EXPECT_EQ(CJXGyrentaAdjustDelegate::StraightArrowLength(0.2), 0);
    EXPECT_EQ(CJXGyrentaAdjustDelegate::StraightArrowLength(1e300),
        CJXGyrentaAdjustDelegate::StraightArrowLength(2e300));

    PrismPainterHost host;
    auto gyrenta = Attach<CJXGyrentaAdjustDelegate>(host);
    // Translation (15, 25); down arrow at (76, 101), up arrow at (76, 14).
    const QPoint downShaft(76 + 15, 90 + 25);
    const QPoint upShaft(76 + 15, 25 + 25);
    EXPECT_TRUE(gyrenta->MessageText().isEmpty());

    // A positive vertical value draws only the down arrow. The -0.5 case below draws only the up
    // arrow.
    gyrenta->SetVerticalArrow(0.5);
    QImage image = host.grab().toImage();
    EXPECT_TRUE(PrismIsArrowRed(image.pixelColor(downShaft)));
    EXPECT_FALSE(PrismIsArrowRed(image.pixelColor(upShaft)));
    // The head ends 20 below the position.
    EXPECT_TRUE(PrismIsArrowRed(image.pixelColor(76 + 15, 101 + 25 + 18)));
    EXPECT_FALSE(PrismIsArrowRed(image.pixelColor(76 + 15, 101 + 25 + 22)));
    // While a straight arrow is shown, the sensor painter reports text 3520.
    EXPECT_EQ(gyrenta->MessageText(), CITranslator::Str(3520));

    gyrenta->SetVerticalArrow(-0.5);
    image = host.grab().toImage();
    EXPECT_FALSE(PrismIsArrowRed(image.pixelColor(downShaft)));
    EXPECT_TRUE(PrismIsArrowRed(image.pixelColor(upShaft)));

    // Clearing zeroes the vertical value, empties the message and removes every arrow-red pixel.
    gyrenta->ClearAdjustmentValues();
    EXPECT_EQ(gyrenta->GetVerticalArrow(), 0.0);
    EXPECT_TRUE(gyrenta->MessageText().isEmpty());
    EXPECT_EQ(PrismCountArrowRed(host.grab().toImage(), host.rect()), 0);
}

TEST_F(PrismAdjustDelegateTest, CurvedArrowIsPaintedInGradientRedInsideItsArea)
{
    PrismPainterHost host;
    auto prism = Attach<CJXPrismAdjustDelegate>(host);
    // -0.6 is stored as 0.6, which is past the 0.2 threshold. Every red pixel must then lie inside
    // the X arrow area moved by the translation.
    prism->SetAdjustmentValues(-0.6, 0.0);
    const QImage image = host.grab().toImage();
    const QRect xArea = QRect(QPoint(75, 15), QPoint(154, 94)).translated(prism->PaintTranslation());
    EXPECT_GT(PrismCountArrowRed(image, xArea), 50);
    EXPECT_EQ(PrismCountArrowRed(image, host.rect()), PrismCountArrowRed(image, xArea));

    // At -0.2 the sweep is 0, so nothing red is drawn.
    prism->SetAdjustmentValues(-0.2, 0.0);
    EXPECT_EQ(PrismCountArrowRed(host.grab().toImage(), host.rect()), 0);
}

TEST_F(PrismAdjustDelegateTest, APartialPaintWithNothingDirtyPaintsNothing)
{
    PrismPainterHost host;
    CJXPrismAdjustDelegate prism(&host);
    QImage canvas(190, 170, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // A partial paint event with an empty dirty mask draws nothing, and the centre pixel (95,
        // 85) stays transparent.
        QPaintEvent partial(QRect(0, 0, 10, 10));
        prism.PaintEvent(&partial, painter);
    }
    EXPECT_EQ(canvas.pixelColor(95, 85).alpha(), 0);
    {
        QPainter painter(&canvas);
        // A paint event covering the whole widget draws the picture even with nothing dirty, and
        // the mask is 0 afterwards.
        QPaintEvent whole(QRect(0, 0, 190, 170));
        prism.PaintEvent(&whole, painter);
    }
    EXPECT_EQ(canvas.pixelColor(95, 85), kPrismPicture);
    EXPECT_EQ(prism.m_iDirtyMask, 0);
}

} // namespace
