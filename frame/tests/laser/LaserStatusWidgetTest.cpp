/*
 * Tests the laser status bar and its mini version. The bar is built from a 110 x 30 background,
 * five 16 x 16 lamps and two 12 x 12 icons, each written in one colour so pixels can be counted by
 * colour. The tests drive SetStatus, SetText, SetAveraging and the paint timer directly, then read
 * the sweep position and length, the chosen font and the off-screen picture. A sweep restarts at
 * -1 and counts up to its length. It then starts again at 0 with the plain bar, each tick laying
 * one strip of the lamp's look back over it from the left. The picture tests and the mini widget
 * use the generated scheme instead of the written pictures.
 */
#include "frame/tests/laser/LaserFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXMiniLaserStatusWidget.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMovie>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// StatusCount counts only pixels equal to these colours.
const QColor kStatusBar(200, 200, 200);
const QColor kLampDefault(90, 30, 160);
const QColor kLampGreen(0, 200, 0);
const QColor kLampOrange(255, 160, 0);
const QColor kLampRed(210, 0, 0);
const QColor kLampYellow(250, 250, 0);
const QColor kIconTemperature(0, 250, 250);
const QColor kIconAveraging(10, 20, 130);

// Runs the event loop until the condition holds.
bool StatusSpinUntil(const std::function<bool()>& condition)
{
    // Returns false if the condition does not hold before WaitFor gives up, which the callers turn
    // into a failed assertion.
    return k4test::WaitFor(condition);
}

int StatusCount(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++count;
    return count;
}

class LaserStatusWidgetTest : public LaserFixture {
protected:
    // Shown, as on the instrument: the first resize drops the off-screen
    // picture.
    static void Show(QWidget& widget)
    {
        widget.show();
        QApplication::processEvents();
    }

    void SetUp() override
    {
        LaserFixture::SetUp();
        WritePicture(0x800300a, QSize(110, 30), kStatusBar);
        // A 16 x 16 lamp centred on the 110-pixel bar covers x 47 to 62.
        WritePicture(0x8003004, QSize(16, 16), kLampDefault);
        WritePicture(0x8003005, QSize(16, 16), kLampGreen);
        WritePicture(0x8003006, QSize(16, 16), kLampOrange);
        WritePicture(0x8003007, QSize(16, 16), kLampRed);
        WritePicture(0x8003008, QSize(16, 16), kLampYellow);
        WritePicture(0x800301b, QSize(12, 12), kIconTemperature);
        WritePicture(0x4005000, QSize(12, 12), kIconAveraging);
    }
};

// A receiver that notes when it got its event.
class StatusEventProbe : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            // Marks the user event as handled and consumes it; all other events go on to QObject.
            handled = true;
            return true;
        }
        return QObject::event(event);
    }
    bool handled = false;
};

TEST_F(LaserStatusWidgetTest, ANewBarShowsTheOrangeLampAndTheInitialisingText)
{
    CJXLaserStatusWidget bar;
    // A new bar takes the background picture's size and starts in the initialising look:
    // "Initialising" text and the orange lamp, not the default one.
    EXPECT_EQ(bar.size(), QSize(110, 30));
    EXPECT_EQ(bar.GetText(), CITranslator::Str(268));
    EXPECT_TRUE(bar.IsInitializing());
    const QImage image = bar.grab().toImage();
    EXPECT_GT(StatusCount(image, kLampOrange), 0);
    EXPECT_EQ(StatusCount(image, kLampDefault), 0);
}

TEST_F(LaserStatusWidgetTest, SetStatusRestartsTheSweepOnlyWhenTheLampChanges)
{
    CJXLaserStatusWidget bar;
    bar.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    EXPECT_TRUE(bar.IsAnimationRunning());
    EXPECT_EQ(bar.GetSweepPosition(), -1);
    EXPECT_GT(StatusCount(bar.GetStateBackground().toImage(), kLampGreen), 0);
    // The wait lets the sweep pass 1, so a restart back to -1 can be told apart from no restart.
    ASSERT_TRUE(StatusSpinUntil([&] { return bar.GetSweepPosition() >= 1; }));

    struct Step {
        CMDCommon::ELaserPosition position;
        bool restarts;
    };
    // Each row sets a status on a running sweep: OK after OK and centred after OK keep the
    // position, OFF restarts even after OFF, END after END keeps it, and END_LINEAR and then OK
    // restart it.
    const Step steps[] = {
        { CMDCommon::LASER_POSITION_OK, false },
        { CMDCommon::LASER_POSITION_CENTERED, false },
        { CMDCommon::LASER_POSITION_OFF, true },
        { CMDCommon::LASER_POSITION_OFF, true },
        { CMDCommon::LASER_POSITION_END, true },
        { CMDCommon::LASER_POSITION_END, false },
        { CMDCommon::LASER_POSITION_END_LINEAR, true },
        { CMDCommon::LASER_POSITION_OK, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        ASSERT_TRUE(StatusSpinUntil([&] { return bar.GetSweepPosition() >= 1; }));
        const int before = bar.GetSweepPosition();
        bar.SetStatus(step.position, false);
        EXPECT_EQ(bar.GetSweepPosition(), step.restarts ? -1 : before);
        // Without the error flag the bar never goes steady.
        EXPECT_FALSE(bar.IsSteady());
    }
}

TEST_F(LaserStatusWidgetTest, SetStatusHandlesPendingEventsBeforeRestarting)
{
    CJXLaserStatusWidget bar;
    StatusEventProbe probe;
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    bar.SetStatus(CMDCommon::LASER_POSITION_OFF, false);
    EXPECT_TRUE(probe.handled);
}

TEST_F(LaserStatusWidgetTest, StatusesSetWhileEventsAreHandledDoNotNest)
{
    // A stream of sensor events, each arriving while the one before is being
    // handled and each setting a status that restarts the sweep: handled one
    // after the other, not each inside the one before.
    CJXLaserStatusWidget bar;
    int depth = 0;
    int deepest = 0;
    int handled = 0;
    const int events = 200;
    // Each queued call posts the next before it sets its status; since SetStatus handles pending
    // events, the next call could run inside this one, and depth tracks how far that goes.
    std::function<void(int)> post = [&](int i) {
        QMetaObject::invokeMethod(
            &bar,
            [&, i] {
                ++depth;
                deepest = std::max(deepest, depth);
                if (i + 1 < events)
                    post(i + 1);
                bar.SetStatus(i % 2 ? CMDCommon::LASER_POSITION_OK : CMDCommon::LASER_POSITION_OFF, false);
                ++handled;
                --depth;
            },
            Qt::QueuedConnection);
    };
    post(0);
    // At most one round per event, so a stall ends the loop and the count check fails.
    for (int round = 0; round < events && handled < events; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(handled, events);
    // Depth 2 allows the next call to start inside this one but no third one inside that.
    EXPECT_LE(deepest, 2);
}

TEST_F(LaserStatusWidgetTest, ErrorsShowARedLampSteadily)
{
    CJXLaserStatusWidget bar;
    Show(bar);
    // The error flag alone makes the lamp red and the bar steady, even with an OK position.
    bar.SetStatus(CMDCommon::LASER_POSITION_OK, true);
    EXPECT_TRUE(bar.IsSteady());
    EXPECT_GT(StatusCount(bar.GetStateBackground().toImage(), kLampRed), 0);
    // A sweep tick never falls back to the plain background.
    bar.slotPaintTimer();
    EXPECT_GT(StatusCount(bar.grab().toImage(), kLampRed), 0);
    EXPECT_EQ(StatusCount(bar.grab().toImage(), kLampDefault), 0);
}

TEST_F(LaserStatusWidgetTest, LaserTooBrightTextSwitchesToTheSteadyOrangeLook)
{
    CJXLaserStatusWidget bar;
    Show(bar);
    bar.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    // Text 1846 is "Laser too bright"; passed with true it makes the bar steady and orange and
    // stops the sweep, while with false the same text leaves the sweep running.
    bar.SetText(CITranslator::Str(1846), true);
    EXPECT_TRUE(bar.IsSteady());
    EXPECT_FALSE(bar.IsAnimationRunning());
    EXPECT_EQ(bar.GetText(), CITranslator::Str(1846));
    EXPECT_GT(StatusCount(bar.grab().toImage(), kLampOrange), 0);

    CJXLaserStatusWidget plain;
    plain.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    plain.SetText(CITranslator::Str(1846), false);
    EXPECT_FALSE(plain.IsSteady());
    EXPECT_TRUE(plain.IsAnimationRunning());
    EXPECT_EQ(plain.GetText(), CITranslator::Str(1846));
}

TEST_F(LaserStatusWidgetTest, AveragingSetsTheSweepLength)
{
    struct Case {
        double seconds;
        int ticks;
    };
    // The length matches the seconds divided by 0.15, with at least 10: 3.0 gives 20 and 1.65
    // gives 11, while 0.05, zero, negatives and NaN fall to 10.
    const Case cases[] = { { 0.05, 10 }, { 1.5, 10 }, { 1.65, 11 }, { 3.0, 20 }, { 0.0, 10 }, { -2.0, 10 },
        { std::numeric_limits<double>::quiet_NaN(), 10 } };
    for (const Case& c : cases) {
        CJXLaserStatusWidget bar;
        // The initialising look has no icons.
        bar.SetStatus(CMDCommon::LASER_POSITION_OK, false);
        bar.SetAveraging(c.seconds);
        EXPECT_EQ(bar.GetSweepLength(), c.ticks) << c.seconds;
        // Setting the averaging puts the sweep at 0 and shows the averaging icon.
        EXPECT_EQ(bar.GetSweepPosition(), 0);
        EXPECT_TRUE(bar.IsAveragingIconShown());
    }
}

TEST_F(LaserStatusWidgetTest, ATextTooWideForTheBarIsShownAtTheSmallerFont)
{
    CJXLaserStatusWidget bar;
    const QString wide(40, QChar('W'));
    // At font 10 the text plus 20 pixels is wider than the bar, which makes SetText pick font 9
    // and reset the sweep to 0.
    ASSERT_GT(QFontMetrics(CDSDisplayScheme::GetFont(10)).horizontalAdvance(wide) + 20, bar.width());
    bar.SetText(wide, true);
    EXPECT_EQ(bar.font().pointSize(), CDSDisplayScheme::GetFont(9).pointSize());
    EXPECT_EQ(bar.GetSweepPosition(), 0);
    // "OK" fits at font 10, so the bar goes back to it.
    bar.SetText("OK", true);
    EXPECT_EQ(bar.font().pointSize(), CDSDisplayScheme::GetFont(10).pointSize());
    // The same text in the same font is no change: the sweep goes on.
    bar.StartAnimation();
    bar.SetText("OK", true);
    EXPECT_EQ(bar.GetSweepPosition(), -1);
}

TEST_F(LaserStatusWidgetTest, ATextCutAtTheSmallerFontIsShownOneSizeSmallerWhereThatFitsIt)
{
    CJXLaserStatusWidget bar;
    // The text's room: the bar less six pixels at either end.
    const int room = bar.width() - 12;
    const QFontMetrics nine(CDSDisplayScheme::GetFont(9));
    const QFontMetrics eight(CDSDisplayScheme::GetFont(8));
    QString text("Searching");
    // Grows the text one letter at a time until font 9 no longer fits it in the 98 pixels of the
    // 110-pixel bar, while font 8 still does.
    while (nine.horizontalAdvance(text) <= room)
        text += "e";
    ASSERT_LE(eight.horizontalAdvance(text), room);
    bar.SetText(text, true);
    EXPECT_EQ(bar.font().pointSize(), CDSDisplayScheme::GetFont(8).pointSize());
    // What fits at the smaller font keeps it.
    text.chop(2);
    ASSERT_LE(nine.horizontalAdvance(text), room);
    ASSERT_GT(QFontMetrics(CDSDisplayScheme::GetFont(10)).horizontalAdvance(text) + 20, bar.width());
    bar.SetText(text, true);
    EXPECT_EQ(bar.font().pointSize(), CDSDisplayScheme::GetFont(9).pointSize());
}

TEST_F(LaserStatusWidgetTest, TheTemperatureIconHidesTheAveragingIcon)
{
    CJXLaserStatusWidget bar;
    Show(bar);
    bar.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    // With the averaging icon on, only it is drawn; the temperature warning then takes its place.
    bar.ShowAveragingIcon(true);
    QImage image = bar.grab().toImage();
    EXPECT_GT(StatusCount(image, kIconAveraging), 0);
    EXPECT_EQ(StatusCount(image, kIconTemperature), 0);

    bar.ShowTemperatureWarning(true);
    image = bar.grab().toImage();
    EXPECT_EQ(StatusCount(image, kIconAveraging), 0);
    EXPECT_GT(StatusCount(image, kIconTemperature), 0);

    // SetInitializing clears both icons and brings back the initialising text and the orange lamp.
    bar.SetInitializing();
    EXPECT_FALSE(bar.IsAveragingIconShown());
    EXPECT_FALSE(bar.IsTemperatureWarningShown());
    EXPECT_EQ(bar.GetText(), CITranslator::Str(268));
    image = bar.grab().toImage();
    EXPECT_EQ(StatusCount(image, kIconTemperature), 0);
    EXPECT_GT(StatusCount(image, kLampOrange), 0);
}

TEST_F(LaserStatusWidgetTest, ACycleFallsBackToThePlainBarAndLaysTheLampOverItFromTheLeft)
{
    CJXLaserStatusWidget bar;
    Show(bar);
    bar.SetText("", false);
    bar.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    // Stopping and starting again puts the sweep at -1 with the lamp's full look in the off-screen
    // picture.
    bar.StopAnimation();
    bar.StartAnimation();
    // Reads row 8 of the off-screen picture, which crosses the lamp.
    auto lamp = [&](int x) { return bar.GetOffscreenPixmap().toImage().pixelColor(x, 8); };
    // The lamp covers x 47 to 62.
    EXPECT_EQ(lamp(48), kLampGreen);
    // From position -1 to the end of a cycle of 10 ticks, then back to 0.
    for (int tick = 0; tick < 11; ++tick)
        bar.slotPaintTimer();
    // Eleven ticks take the sweep from -1 to 10, the end of the cycle; the twelfth resets it to 0
    // and draws the plain bar with the default lamp.
    ASSERT_EQ(bar.GetSweepPosition(), 10);
    bar.slotPaintTimer();
    ASSERT_EQ(bar.GetSweepPosition(), 0);
    EXPECT_EQ(lamp(48), kLampDefault);
    EXPECT_EQ(lamp(61), kLampDefault);
    // Strip k covers x 11k - 12 to 11k - 1.
    for (int tick = 1; tick <= 5; ++tick)
        bar.slotPaintTimer();
    // 110 pixels over 10 ticks make 11-pixel strips: strip 5 covers 43 to 54 and holds x 48, and
    // strip 6 covers 54 to 65 and brings in x 61.
    EXPECT_EQ(lamp(48), kLampGreen);
    EXPECT_EQ(lamp(61), kLampDefault);
    bar.slotPaintTimer();
    EXPECT_EQ(lamp(61), kLampGreen);
}

// The text of the sweep is drawn once: a strip lays its background and the
// text anew over itself alone and leaves the rest of the bar as it was.
TEST_F(LaserStatusWidgetTest, AStripOfTheSweepLeavesTheTextBeyondItAsItWas)
{
    CJXLaserStatusWidget bar;
    Show(bar);
    bar.SetStatus(CMDCommon::LASER_POSITION_CENTERED, false);
    bar.SetText(CITranslator::Str(269), true);
    bar.StopAnimation();
    bar.StartAnimation();
    bar.slotPaintTimer();
    const int length = bar.GetSweepLength();
    for (int tick = 1; tick < length; ++tick) {
        SCOPED_TRACE(tick);
        const QImage before = bar.GetOffscreenPixmap().toImage();
        bar.slotPaintTimer();
        ASSERT_EQ(bar.GetSweepPosition(), tick);
        const QImage after = bar.GetOffscreenPixmap().toImage();
        // Strip k covers x from truncate(w / n * (k - 1)) - 1, truncate(w / n) + 1 wide.
        const double step = double(bar.width()) / length;
        const int left = int(step * (tick - 1)) - 1;
        // With a bar 110 wide and 10 ticks the step is 11; tick 3 gives left 21 and right 33, so
        // only x 21 to 32 may change.
        const int right = left + int(step) + 1;
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if ((x < left || x >= right) && after.pixel(x, y) != before.pixel(x, y))
                    ++changed;
        EXPECT_EQ(changed, 0);
    }
}

class MiniLaserStatusWidgetTest : public LaserFixture {
protected:
    void SetUp() override
    {
        LaserFixture::SetUp();
        // The generated animations.
        CDSDisplayScheme::RemoveScheme();
        // The generated data replaces the pictures the base SetUp wrote, so these tests see the
        // generated bar, lamps and movies instead of single-colour rectangles.
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }
};

// The generated lamps of the status bar are drawn centred on it, under the
// status text: they must leave the text's rectangle clear, or "Centred"
// reads with a coloured dot in its middle.
using LaserStatusBarPicturesTest = MiniLaserStatusWidgetTest;

// The averaging icon stands at the bar's right end: a status text as wide
// as the bar leaves beside it ("Centred" in a longer language) keeps clear
// of it and shows whole.
TEST_F(LaserStatusBarPicturesTest, TheStatusTextStandsClearOfTheAveragingIcon)
{
    // The averaging icon is drawn at the right end, so its left edge is the bar width of 110 less
    // the icon's width.
    const int iconLeft = 110 - CDSDisplayScheme::GetPixmap(0x4005000).width();
    const QFontMetrics metrics(CDSDisplayScheme::GetFont(10));
    QString text = CITranslator::Str(269);
    // Grows "Centred" with letters until it ends between 20 and 10 pixels short of the icon's left
    // edge.
    while (metrics.horizontalAdvance(text + "e") < iconLeft - 10)
        text += "e";
    ASSERT_GT(metrics.horizontalAdvance(text), iconLeft - 20);
    // The text's ink: where the bar with the text differs from the bar
    // without it.
    const auto ink = [&text](bool icon, int& count) {
        QImage drawn[2];
        for (int withText = 0; withText < 2; ++withText) {
            CJXLaserStatusWidget bar;
            bar.SetStatus(CMDCommon::LASER_POSITION_CENTERED, true);
            bar.ShowAveragingIcon(icon);
            bar.SetText(withText ? text : QString(), true);
            // The off-screen picture holds the drawn bar without showing it; comparing it with and
            // without text leaves only the text's pixels.
            drawn[withText] = bar.GetOffscreenPixmap().toImage();
        }
        QRect found;
        count = 0;
        for (int y = 0; y < drawn[0].height(); ++y)
            for (int x = 0; x < drawn[0].width(); ++x)
                if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y)) {
                    found |= QRect(x, y, 1, 1);
                    ++count;
                }
        return found;
    };
    int alone = 0;
    int beside = 0;
    const QRect whole = ink(false, alone);
    ASSERT_FALSE(whole.isEmpty());
    const QRect shown = ink(true, beside);
    EXPECT_LT(shown.right(), iconLeft) << shown.right();
    // Whole: as wide and as much ink as without the icon, give or take the
    // smoothing of another place.
    EXPECT_NEAR(shown.width(), whole.width(), 1);
    EXPECT_NEAR(beside, alone, alone / 10);
}

TEST_F(LaserStatusBarPicturesTest, LampsLeaveTheStatusTextClear)
{
    const QPixmap bar = CDSDisplayScheme::GetPixmap(0x800300a);
    ASSERT_FALSE(bar.isNull());
    // The text's rectangle, inset 6 pixels from the left and right and 7 from the top and bottom.
    const QRect text(QPoint(6, 7), QPoint(bar.width() - 7, bar.height() - 8));
    for (long id = 0x8003004; id <= 0x8003008; ++id) {
        const QImage lamp = CDSDisplayScheme::GetPixmap(id).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(lamp.isNull()) << std::hex << id;
        // Each lamp is placed centred on the bar, as the bar draws it; its fully transparent
        // pixels are skipped.
        const QPoint at((bar.width() - lamp.width()) / 2, (bar.height() - lamp.height()) / 2);
        int shown = 0;
        int overText = 0;
        for (int y = 0; y < lamp.height(); ++y)
            for (int x = 0; x < lamp.width(); ++x) {
                if (qAlpha(lamp.pixel(x, y)) == 0)
                    continue;
                ++shown;
                overText += text.contains(at + QPoint(x, y));
            }
        // More than 50 visible pixels keeps an empty lamp from passing.
        EXPECT_GT(shown, 50) << std::hex << id;
        EXPECT_EQ(overText, 0) << std::hex << id;
    }
}

TEST_F(MiniLaserStatusWidgetTest, ColoursFollowTheStateAndTheErrorFlag)
{
    CJXMiniLaserStatusWidget mini;
    ASSERT_NE(mini.GetRedMovie(), nullptr);
    ASSERT_NE(mini.GetGreenMovie(), nullptr);
    ASSERT_NE(mini.GetYellowMovie(), nullptr);
    // Before any status, the mini widget shows a still picture and no movie.
    EXPECT_EQ(mini.movie(), nullptr);
    EXPECT_FALSE(mini.pixmap()->isNull());
    EXPECT_EQ(mini.sizeHint(), QSize(25, 25));

    // The error flag picks the red movie whatever the position; without it OK is red as well and
    // centred is green.
    mini.SetStatus(CMDCommon::LASER_POSITION_OK, true);
    EXPECT_EQ(mini.movie(), mini.GetRedMovie());
    EXPECT_EQ(mini.GetState(), CMDCommon::LASER_POSITION_OK);
    mini.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    EXPECT_EQ(mini.movie(), mini.GetRedMovie());
    mini.SetStatus(CMDCommon::LASER_POSITION_CENTERED, false);
    EXPECT_EQ(mini.movie(), mini.GetGreenMovie());

    struct Case {
        int position;
        QMovie* movie;
    };
    // By enum value: 1 and 6 are red, 2 and 3 yellow, 4 green, while 0 and 7 have no movie and
    // leave a still picture.
    const Case cases[]
        = { { 1, mini.GetRedMovie() }, { 2, mini.GetYellowMovie() }, { 3, mini.GetYellowMovie() },
              { 4, mini.GetGreenMovie() }, { 6, mini.GetRedMovie() }, { 0, nullptr }, { 7, nullptr } };
    for (const Case& c : cases) {
        mini.SetStatus(static_cast<CMDCommon::ELaserPosition>(c.position), false);
        EXPECT_EQ(mini.movie(), c.movie) << c.position;
        if (!c.movie) {
            EXPECT_FALSE(mini.pixmap()->isNull()) << c.position;
        }
    }
}

TEST_F(MiniLaserStatusWidgetTest, MoviesPlayOnlyWhileRunningAndAtTheAveragingSpeed)
{
    CJXMiniLaserStatusWidget mini;
    mini.SetStatus(CMDCommon::LASER_POSITION_OK, false);
    // A new movie stays paused until StartAnimation; a status change while running keeps it
    // running.
    EXPECT_EQ(mini.movie()->state(), QMovie::Paused);
    mini.StartAnimation();
    EXPECT_EQ(mini.movie()->state(), QMovie::Running);
    mini.SetStatus(CMDCommon::LASER_POSITION_OFF, false);
    EXPECT_EQ(mini.movie()->state(), QMovie::Running);
    mini.StopAnimation();
    EXPECT_EQ(mini.movie()->state(), QMovie::Paused);

    struct Case {
        double seconds;
        int speed;
    };
    // The speed is 25 divided by the seconds, as a percentage, up to 250: 0.25 gives 100 and 3.0
    // gives 8.33, cut to 8, while zero, negatives and NaN take 250.
    const Case cases[] = { { 0.25, 100 }, { 1.0, 25 }, { 0.1, 250 }, { 0.0, 250 }, { -1.0, 250 },
        { std::numeric_limits<double>::quiet_NaN(), 250 }, { 3.0, 8 } };
    for (const Case& c : cases) {
        mini.SetAveraging(c.seconds);
        EXPECT_EQ(mini.movie()->speed(), c.speed) << c.seconds;
    }
}

TEST_F(MiniLaserStatusWidgetTest, KeysTravelOnAndTheMoviesGoWithTheWidget)
{
    QPointer<QMovie> red;
    {
        CJXMiniLaserStatusWidget mini;
        EXPECT_NE(qobject_cast<CJXWidgetInterface*>(&mini), nullptr);
        QKeyEvent key(QEvent::KeyRelease, 0x3008, Qt::NoModifier);
        // The event arrives accepted and leaves unaccepted: the widget ignores the key, so Qt
        // passes it on to the parent.
        key.accept();
        QCoreApplication::sendEvent(&mini, &key);
        EXPECT_FALSE(key.isAccepted());
        red = mini.GetRedMovie();
        ASSERT_FALSE(red.isNull());
    }
    // The red movie is destroyed with the widget, which the guarded pointer shows as null.
    EXPECT_TRUE(red.isNull());
}

} // namespace
