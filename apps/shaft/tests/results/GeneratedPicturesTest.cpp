#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace {

QImage GeneratedPicture(long id)
{
    return QImage(CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData()));
}

// Pixels of a clear green or red, the colours of a judged result.
int JudgedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128 || c.hsvSaturation() < 100)
                continue;
            count += (c.hue() >= 80 && c.hue() <= 160) || c.hue() <= 15 || c.hue() >= 345;
        }
    return count;
}

} // namespace

// The smiley of a coupling that is not evaluated (no measurement, no speed,
// tolerances off) must not look like a judged one: a green face tells the
// technician the coupling is in tolerance.
TEST(SmileyPictures, NotEvaluatedDiffersFromEveryJudgement)
{
    k4test::UseGeneratedData();
    struct SCase {
        long notEvaluated;
        long judged[3];
    };
    // The coupling results and feet results, then the overview and report.
    for (const SCase& c :
        { SCase { 0x8004058, { 0x8004004, 0x8004067, 0x8004005 } },
            SCase { 0x800406B, { 0x80050B4, 0x80050BF, 0x80050B5 } } }) {
        const QImage off = GeneratedPicture(c.notEvaluated);
        ASSERT_FALSE(off.isNull()) << std::hex << c.notEvaluated;
        EXPECT_EQ(JudgedPixels(off), 0) << std::hex << c.notEvaluated;
        for (long judged : c.judged) {
            const QImage image = GeneratedPicture(judged);
            ASSERT_FALSE(image.isNull()) << std::hex << judged;
            EXPECT_NE(image, off) << std::hex << judged;
        }
        EXPECT_GT(JudgedPixels(GeneratedPicture(c.judged[0])), 20) << std::hex << c.judged[0];
    }
}

// The soft-foot drawing lays every highlight over its whole canvas at one
// origin; the highlight of the result position must ring the result face,
// which it draws at (140, 179), as the foot highlights mark their feet.
TEST(SoftFootPictures, ResultHighlightRingsTheResultFace)
{
    k4test::UseGeneratedData();
    const QImage footHighlight = GeneratedPicture(0x8006001);
    const QImage resultHighlight = GeneratedPicture(0x8006014);
    const QImage face = GeneratedPicture(0x8004004);
    ASSERT_FALSE(footHighlight.isNull());
    ASSERT_FALSE(resultHighlight.isNull());
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(resultHighlight.size(), footHighlight.size());
    // The face on the canvas, whose origin lies at (2, 25) of the drawing.
    const QRect faceOnCanvas(QPoint(140 - 2, 179 - 25), face.size());
    QRect painted;
    for (int y = 0; y < resultHighlight.height(); ++y)
        for (int x = 0; x < resultHighlight.width(); ++x)
            if (qAlpha(resultHighlight.pixel(x, y)) > 0)
                painted |= QRect(x, y, 1, 1);
    EXPECT_TRUE(painted.contains(faceOnCanvas)) << painted.x() << "," << painted.y() << " " << painted.width()
                                                << "x" << painted.height();
    EXPECT_TRUE(faceOnCanvas.adjusted(-12, -12, 12, 12).contains(painted))
        << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
    // The face itself stays visible through the ring.
    EXPECT_EQ(qAlpha(resultHighlight.pixel(faceOnCanvas.center())), 0);
}

// The thermal growth values are right-aligned in their focus picture, less
// 12 px: a growth with its unit must fit there in the control's own font,
// or only the unit shows.
TEST(ThermalGrowthPictures, ValueFocusHoldsAGrowthWithItsUnit)
{
    k4test::UseGeneratedData();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    const QImage focus = GeneratedPicture(0x8002001);
    ASSERT_FALSE(focus.isNull());
    const QFontMetrics metrics(CDSDisplayScheme::GetFont(12));
    for (const char* text : { "-0.25 mm", "-12.50 mm", "-9.9 mils", "--- mm" })
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(text)), focus.width() - 12) << text;
    CDSDisplayScheme::RemoveScheme();
}

// The pipe-strain measurement screen writes its title in white into the
// rectangle (143, 22, 170, 45) of its background: the background must be dark
// there, or the title cannot be read.
TEST(PipeStrainPictures, MeasurementBackgroundCarriesTheWhiteTitle)
{
    k4test::UseGeneratedData();
    const QImage background = GeneratedPicture(0x801300A);
    ASSERT_FALSE(background.isNull());
    const QRect title(143, 22, 170, 45);
    ASSERT_TRUE(background.rect().contains(title));
    qint64 lightness = 0;
    for (int y = title.top() + 8; y <= title.bottom() - 8; ++y)
        for (int x = title.left() + 8; x <= title.right() - 8; ++x)
            lightness += background.pixelColor(x, y).lightness();
    const qint64 pixels = qint64(title.width() - 16) * (title.height() - 16);
    EXPECT_LT(lightness / pixels, 128);
    // Elsewhere the screen stays a light surface for the dial and the key.
    EXPECT_GT(background.pixelColor(20, 120).lightness(), 180);
}

// The on/off buttons of the targets, tolerances and thermal growth screens
// draw their on or off picture over the focus picture: a focused button
// must look other than an unfocused one, or the user cannot see where the
// focus is once it leaves the value fields.
TEST(OnOffButtonPictures, FocusShowsThroughTheOnAndOffPictures)
{
    k4test::UseGeneratedData();
    struct SCase {
        long enabled;
        long disabled;
        long focused;
    };
    for (const SCase& c : { SCase { 0x8008005, 0x8008004, 0x8008006 }, SCase { 0x8008008, 0x8008007, 0x8008009 },
             SCase { 0x800200D, 0x800200C, 0x800200E } }) {
        SCOPED_TRACE(c.focused);
        const QImage focus = GeneratedPicture(c.focused);
        ASSERT_FALSE(focus.isNull());
        for (long state : { c.enabled, c.disabled }) {
            const QImage picture = GeneratedPicture(state);
            ASSERT_FALSE(picture.isNull()) << std::hex << state;
            QImage unfocused(focus.size(), QImage::Format_ARGB32);
            unfocused.fill(Qt::white);
            QImage focused = unfocused;
            QPainter(&unfocused).drawImage(0, 0, picture);
            {
                QPainter painter(&focused);
                painter.drawImage(0, 0, focus);
                painter.drawImage(0, 0, picture);
            }
            int differing = 0;
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    differing += focused.pixel(x, y) != unfocused.pixel(x, y);
            EXPECT_GT(differing, focused.width() * focused.height() / 4) << std::hex << state;
        }
    }
}
