#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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

// The smallest rectangle holding every pixel of `image` that is not clear,
// within `area`.
QRect PaintedArea(const QImage& image, const QRect& area)
{
    QRect painted;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) > 0)
                painted |= QRect(x, y, 1, 1);
    return painted;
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

// The thermal growth control lays its pictures centred over each other and
// writes the two growth values centred at (63, h - 17) and (w - 63, h - 17),
// each in a field as large as its focus picture. The places of the values
// must lie behind them and leave the machine clear, and the growth arrows of
// the feet, drawn before the machine, must not vanish under it.
TEST(ThermalGrowthPictures, ValuePlacesLieBehindTheValuesAndTheArrowsBesideTheMachine)
{
    k4test::UseGeneratedData();
    // The control on its screen: the window's area less the layout's margins.
    const QSize control(310, 192);
    auto placed = [&control](const QImage& picture) {
        return QPoint((control.width() - picture.width()) / 2, (control.height() - picture.height()) / 2);
    };
    const QImage focus = GeneratedPicture(0x8002001);
    const QImage labels = GeneratedPicture(0x800200A);
    ASSERT_FALSE(focus.isNull());
    ASSERT_FALSE(labels.isNull());
    for (long machineId : { 0x800200F, 0x8002010, 0x8002011, 0x8002012, 0x8002015, 0x8002018 }) {
        SCOPED_TRACE(machineId);
        const QImage machine = GeneratedPicture(machineId);
        ASSERT_FALSE(machine.isNull());
        const QRect machineRect(placed(machine), machine.size());
        const QRect onMachine = PaintedArea(labels, machineRect.translated(-placed(labels)));
        EXPECT_TRUE(onMachine.isEmpty()) << onMachine.x() << "," << onMachine.y() << " " << onMachine.width() << "x"
                                         << onMachine.height();
        for (long arrowId = 0x8002002; arrowId <= 0x8002009; ++arrowId) {
            const QImage arrow = GeneratedPicture(arrowId);
            ASSERT_FALSE(arrow.isNull()) << arrowId;
            const QPoint origin = placed(arrow);
            int seen = 0;
            for (int y = 0; y < arrow.height(); ++y)
                for (int x = 0; x < arrow.width(); ++x) {
                    if (qAlpha(arrow.pixel(x, y)) == 0)
                        continue;
                    const QPoint at = QPoint(x, y) + origin - machineRect.topLeft();
                    seen += !machine.rect().contains(at) || qAlpha(machine.pixel(at)) == 0;
                }
            EXPECT_GT(seen, 20) << arrowId;
        }
    }
    const int valueY = qMin(179, control.height() - 17);
    for (int valueX : { 63, control.width() - 63 }) {
        const QRect field(valueX - focus.width() / 2 + 1, valueY - focus.height() / 2, focus.width(), focus.height());
        const QRect panel = PaintedArea(labels, field.translated(-placed(labels)));
        EXPECT_GE(panel.width(), field.width() - 4) << valueX;
        EXPECT_GE(panel.height(), field.height() - 4) << valueX;
    }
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

// The flange screens lay their bolts at fixed points of the flange picture:
// the set-up control centres its layers in itself (320 x 202 under the
// title) and puts the bolts on an ellipse of radii 50 and 55 around
// (128, 121); the corrections screen shows its picture in a 90 x 90 label
// with the bolts around (51, 44), radii 30 and 33. Every bolt must land on
// the flange face, and the picture must fit where it is shown.
TEST(FlangePictures, BoltsLandOnTheFaceThePictureFitsItsPlace)
{
    k4test::UseGeneratedData();
    struct SCase {
        long flange;
        QSize place;
        QPointF centre;
        QSizeF radii;
    };
    const SCase cases[] = {
        { 0x8001001, QSize(320, 202), QPointF(128, 121), QSizeF(50, 55) },
        { 0x8001008, QSize(320, 202), QPointF(128, 121), QSizeF(50, 55) },
        { 0x800F000, QSize(90, 90), QPointF(51, 44), QSizeF(30, 33) },
        { 0x800F003, QSize(90, 90), QPointF(51, 44), QSizeF(30, 33) },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.flange);
        const QImage flange = GeneratedPicture(c.flange);
        ASSERT_FALSE(flange.isNull());
        // Centred in the set-up control, at the top left of the label.
        EXPECT_LE(flange.width(), c.place.width());
        EXPECT_LE(flange.height(), c.place.height());
        const QPoint origin = c.place == QSize(90, 90)
            ? QPoint()
            : QPoint((c.place.width() - flange.width()) / 2, (c.place.height() - flange.height()) / 2);
        for (int i = 0; i < 12; ++i) {
            const double angle = 2 * M_PI * i / 12;
            const QPoint bolt(int(std::cos(angle) * c.radii.width() + c.centre.x()) - origin.x(),
                int(std::sin(angle) * c.radii.height() + c.centre.y()) - origin.y());
            ASSERT_TRUE(flange.rect().contains(bolt)) << bolt.x() << "," << bolt.y();
            EXPECT_EQ(qAlpha(flange.pixel(bolt)), 255) << bolt.x() << "," << bolt.y();
        }
    }
}

// The soft-foot drawing centres a value's focus box on the value, as the
// labels picture rings it: the box must enclose the value's label, not sit
// small and off inside it. The wrench of a foot being measured holds the
// foot's bolt and is drawn 2 px left of the feet.
TEST(SoftFootPictures, FocusEnclosesTheLabelAndTheWrenchHoldsTheBolt)
{
    k4test::UseGeneratedData();
    const QImage labels = GeneratedPicture(0x800600A);
    const QImage focus = GeneratedPicture(0x800600B);
    ASSERT_FALSE(labels.isNull());
    ASSERT_FALSE(focus.isNull());
    // The left back value's centre (48, 36); the canvas lies at (2, 25).
    const QRect label = PaintedArea(labels, QRect(0, 0, 100, 40)).translated(2, 25);
    ASSERT_FALSE(label.isEmpty());
    const QRect box(48 - focus.width() / 2 + 1, 36 - focus.height() / 2, focus.width(), focus.height());
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(label))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    EXPECT_TRUE(label.adjusted(-8, -8, 8, 8).contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();

    struct SFoot {
        long foot;
        long wrench;
    };
    for (const SFoot& c : { SFoot { 0x8006002, 0x800600D }, SFoot { 0x8006004, 0x800600E },
             SFoot { 0x8006006, 0x800600F }, SFoot { 0x8006008, 0x8006010 } }) {
        SCOPED_TRACE(c.wrench);
        const QImage foot = GeneratedPicture(c.foot);
        const QImage wrench = GeneratedPicture(c.wrench);
        ASSERT_FALSE(foot.isNull());
        ASSERT_FALSE(wrench.isNull());
        const QRect footArea = PaintedArea(foot, foot.rect()).translated(2, 0);
        const QRect wrenchArea = PaintedArea(wrench, wrench.rect());
        ASSERT_FALSE(footArea.isEmpty());
        EXPECT_TRUE(wrenchArea.intersects(footArea));
        EXPECT_GE(qMax(wrenchArea.width(), wrenchArea.height()), 30);
    }
}

// The Gyrenta and VeskGyr laser adjustment popups draw their sensor picture
// and the arrows over it: a plain surface leaves the user grey frames only.
TEST(LaserAdjustmentPictures, SensorShowsItsLaserWindow)
{
    k4test::UseGeneratedData();
    for (long id : { 0x8003019L, 0x800301AL }) {
        const QImage sensor = GeneratedPicture(id);
        ASSERT_FALSE(sensor.isNull()) << std::hex << id;
        const QColor middle = sensor.pixelColor(sensor.width() / 2, sensor.height() / 2);
        EXPECT_GT(middle.red(), 150) << std::hex << id;
        EXPECT_LT(middle.green(), 100) << std::hex << id;
    }
}

// The two tolerance kinds of the tolerance screens' menu must tell apart at
// a glance.
TEST(TolerancePictures, SymmetricalAndNonSymmetricalKeysDiffer)
{
    k4test::UseGeneratedData();
    const QImage symmetrical = GeneratedPicture(0x8009037);
    const QImage nonSymmetrical = GeneratedPicture(0x8009036);
    ASSERT_FALSE(symmetrical.isNull());
    ASSERT_EQ(symmetrical.size(), nonSymmetrical.size());
    int differing = 0;
    for (int y = 0; y < symmetrical.height(); ++y)
        for (int x = 0; x < symmetrical.width(); ++x)
            differing += symmetrical.pixelColor(x, y) != nonSymmetrical.pixelColor(x, y);
    EXPECT_GT(differing, symmetrical.width() * symmetrical.height() / 4) << differing;
}

// Turning the results view shows the train turning between its two still
// views, in the same place: frames as large as the stills, the first like
// the still before it and the last like the still after it.
TEST(RotateViewAnimations, TurnTheTrainFromOneStillToTheOther)
{
    k4test::UseGeneratedData();
    struct SCase {
        int animation;
        long start;
        long end;
    };
    for (const SCase& c : { SCase { 0x3000, 0x800003D, 0x800003F }, SCase { 0x3001, 0x800003E, 0x8000040 } }) {
        SCOPED_TRACE(c.animation);
        const QImage start = GeneratedPicture(c.start).convertToFormat(QImage::Format_ARGB32);
        const QImage end = GeneratedPicture(c.end).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(start.isNull());
        ASSERT_EQ(start.size(), end.size());
        EXPECT_NE(start, end);
        QMovie movie(CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetAnimPath(c.animation).toLatin1().constData()));
        ASSERT_TRUE(movie.isValid());
        QList<QImage> frames;
        // The movie loops: its frames run until the number starts again.
        int last = -1;
        while (frames.size() < 100 && movie.jumpToNextFrame() && movie.currentFrameNumber() > last) {
            last = movie.currentFrameNumber();
            frames.append(movie.currentImage().convertToFormat(QImage::Format_ARGB32));
        }
        ASSERT_GE(frames.size(), 3);
        EXPECT_EQ(frames.first().size(), start.size());
        EXPECT_EQ(frames.first(), start);
        EXPECT_EQ(frames.last(), end);
    }
}

// The feet results and move screens lay their value row with its bottom
// edge on the window's bottom edge: its panels must lie behind the values
// (y 190 to 215) and leave the status bar (from y 221) clear.
TEST(FeetResultsPictures, ValueRowLiesBehindTheValuesAboveTheStatusBar)
{
    k4test::UseGeneratedData();
    struct SCase {
        long row;
        QRect value; // in the window, with the row at x 0
    };
    for (const SCase& c : { SCase { 0x80050C3, QRect(5, 190, 128, 29) }, SCase { 0x80050C3, QRect(137, 190, 128, 29) },
             SCase { 0x80050C4, QRect(4, 193, 76, 23) }, SCase { 0x80050C4, QRect(239, 193, 76, 23) } }) {
        SCOPED_TRACE(c.row);
        const QImage row = GeneratedPicture(c.row);
        ASSERT_FALSE(row.isNull());
        const int top = 240 - row.height();
        for (int y = qMax(221, top); y < 240; ++y)
            for (int x = 0; x < row.width(); ++x)
                ASSERT_EQ(qAlpha(row.pixel(x, y - top)), 0) << x << "," << y;
        const QRect panel = PaintedArea(row, c.value.translated(0, -top));
        EXPECT_GE(panel.width(), c.value.width() - 4);
        EXPECT_GE(panel.height(), c.value.height() - 4);
    }
}

// The coupling tolerances control draws a field's focus picture centred on
// the field (the diameter's on the point (137, 88)) and its value inside:
// the box must hold a four-figure speed in the control's font, the
// diameter's box its whole row, caption and value. The on/off button lies at
// (67, 79) over the diameter caption: its pictures must leave that row clear.
TEST(TolerancePictures, FocusBoxesHoldTheirFieldsTheButtonLeavesTheDiameterRow)
{
    k4test::UseGeneratedData();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    const QFontMetrics metrics(CDSDisplayScheme::GetFont(265));
    for (long id : { 0x8015007L, 0x801500AL, 0x801500CL }) {
        const QImage focus = GeneratedPicture(id);
        ASSERT_FALSE(focus.isNull()) << std::hex << id;
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("1500")) + 8, focus.width()) << std::hex << id;
        EXPECT_LE(focus.width(), 75) << std::hex << id;
        EXPECT_LE(focus.height(), 38) << std::hex << id;
    }
    const QImage diameter = GeneratedPicture(0x8015008);
    ASSERT_FALSE(diameter.isNull());
    const QRect box(137 - diameter.width() / 2 + 1, 88 - diameter.height() / 2, diameter.width(), diameter.height());
    const int caption = metrics.horizontalAdvance(QStringLiteral("Diameter"));
    EXPECT_TRUE(box.contains(QRect(89 - caption / 2, 84, caption, 10))) << box.x() << " " << box.width();
    EXPECT_TRUE(box.contains(QRect(181, 84, 80, 12))) << box.x() << " " << box.width();

    for (long id : { 0x8008007L, 0x8008008L, 0x8008009L }) {
        const QImage button = GeneratedPicture(id);
        ASSERT_FALSE(button.isNull()) << std::hex << id;
        // The diameter row, 79 to 92 in the control, is 0 to 13 in the button.
        const QRect row(0, 0, button.width(), qMin(13, button.height()));
        EXPECT_TRUE(PaintedArea(button, row).isEmpty()) << std::hex << id;
    }
    CDSDisplayScheme::RemoveScheme();
}

// The tolerance table screen writes its coupling-type caption and its units
// in light grey (230, 230, 230) on the row above the table; its background,
// centred in the window at (5, 25), must be dark behind that row.
TEST(TolerancePictures, TableBackgroundCarriesTheLightCaptions)
{
    k4test::UseGeneratedData();
    const QImage background = GeneratedPicture(0x8012005);
    ASSERT_FALSE(background.isNull());
    ASSERT_EQ(background.size(), QSize(310, 190));
    // The caption row at window y 30 to 42, from the caption to the units.
    for (const QPoint& window : { QPoint(12, 33), QPoint(60, 38), QPoint(250, 36), QPoint(290, 40) }) {
        const QColor c = background.pixelColor(window - QPoint(5, 25));
        EXPECT_EQ(c.alpha(), 255) << window.x() << "," << window.y();
        EXPECT_LT(c.lightness(), 140) << window.x() << "," << window.y();
    }
    // The table's heading row writes its captions in (233, 233, 233) on
    // these pieces.
    for (long id : { 0x8012006L, 0x8012007L, 0x8012008L }) {
        const QImage piece = GeneratedPicture(id);
        ASSERT_FALSE(piece.isNull()) << std::hex << id;
        const QColor c = piece.pixelColor(piece.width() / 2, piece.height() / 2);
        EXPECT_EQ(c.alpha(), 255) << std::hex << id;
        EXPECT_LT(c.lightness(), 140) << std::hex << id;
    }
}

// The live move's small laser indicator shows picture 0x8003012 until it
// knows a laser state: the lamp that the coloured animations light, unlit,
// and no empty frame that shows nothing.
TEST(LaserIndicatorPictures, TheInactiveIndicatorIsTheLampUnlit)
{
    k4test::UseGeneratedData();
    const QImage inactive = GeneratedPicture(0x8003012).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(inactive.isNull());
    std::unique_ptr<QMovie> green(CDSDisplayScheme::GetAnim(0, false));
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(green->jumpToFrame(0));
    const QImage lit = green->currentImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(lit.isNull());
    // A lamp: filled in its middle, as the lit one.
    const QPoint middle(inactive.width() / 2, inactive.height() / 2);
    EXPECT_GT(qAlpha(lit.pixel(lit.width() / 2, lit.height() / 2)), 200);
    EXPECT_GT(qAlpha(inactive.pixel(middle)), 200);
    // Unlit: grey, none of the colours of a state.
    EXPECT_LT(inactive.pixelColor(middle).hsvSaturation(), 40);
    EXPECT_EQ(JudgedPixels(inactive), 0);
}
