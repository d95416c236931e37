/*
 * Checks the required-angle control and the popup that holds it. The control normalises incoming
 * angles, ignores small movements, tests the angle against ranges that may pass zero, steps
 * between range middles, and paints a disc with the ranges and a sensor picture. The popup runs
 * only over a shown parent and reports in-range, turn or manual through the status-bar singleton.
 * It can end itself on a timer once the angle rests in a range, and it maps keys to run results.
 * TearDown destroys the status bar so no message leaks into the next test.
 */
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXRequiredAngleControl.h"
#include "frame/widgets/CJXRequiredAnglePopup.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Angle a is measured clockwise from straight up, because screen y grows downward. So a 0 gives
// (cx, cy - d) and a 90 gives (cx + d, cy). Coordinates are truncated toward zero.
QPoint RequiredAnglePoint(const QPoint& centre, double d, double a)
{
    const double theta = (a - 90.0) * M_PI / 180.0;
    return QPoint(static_cast<int>(centre.x() + d * std::cos(theta)),
        static_cast<int>(centre.y() + d * std::sin(theta)));
}

class RequiredAngleTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // The status texts come from these text numbers, and fixed strings let tests compare
        // Status() with literals.
        k4test::UseEnglishTexts({ { 2196, "in range" }, { 2197, "turn" }, { 2246, "manual" } });
        // The 10 x 10 blue square makes a blue pixel mark the sensor picture in a painting, and
        // its size sets the smallest size that paints anything.
        WritePicture(0x8003001, QSize(10, 10), QColor(0, 0, 255));
        WritePicture(0x4006000, QSize(1, 1), QColor(0, 0, 0, 0));
        // The status bar has to exist before a popup reports to it.
        ASSERT_NE(CJXStatusBarWidget::GetInstance(), nullptr);
    }
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    // Runs the popup, doing `during` once the run has started; a run that
    // does not end in time is ended with 99.
    static int Run(CJXRequiredAnglePopup& popup, bool autoHide, const std::function<void()>& during)
    {
        // A zero-delay timer fires only once the event loop runs, which happens inside Execute, so
        // during always sees the popup already running.
        QTimer::singleShot(0, during);
        QTimer guard;
        guard.setSingleShot(true);
        // The guard lives in this frame and stops when Run returns, so a late timeout cannot end a
        // later run. A result of 99 marks a run that hung.
        QObject::connect(&guard, &QTimer::timeout, &popup, [&] { popup.ModalExit(99); });
        guard.start(5000);
        return popup.Execute(autoHide);
    }
};

// NormalizeAngle brings any angle into [0, 360), for example -30 to 330 and 725 to 5.
// AngleDifference(a, b) is the signed short way from b to a: (10, 350) gives 20 and (350, 10)
// gives -20. A half turn comes out as -180 in both directions.
TEST_F(RequiredAngleTest, NormalizeAndDifference)
{
    struct Case {
        double a;
        double normalized;
    } normalize[] = { { -30, 330 }, { 725, 5 }, { 360, 0 }, { 0, 0 }, { -720, 0 }, { 359.5, 359.5 } };
    for (const Case& c : normalize)
        EXPECT_DOUBLE_EQ(CJXRequiredAngleControl::NormalizeAngle(c.a), c.normalized) << c.a;
    // Far angles come back into the circle without turning for ever.
    EXPECT_NEAR(CJXRequiredAngleControl::NormalizeAngle(1e15 + 10.0), std::fmod(1e15 + 10.0, 360.0), 1e-6);

    struct Difference {
        double a, b, d;
    } differences[] = { { 10, 350, 20 }, { 350, 10, -20 }, { 190, 10, -180 }, { 10, 190, -180 },
        { 100, 20, 80 }, { 0, 0, 0 }, { -10, 10, -20 } };
    for (const Difference& c : differences)
        EXPECT_DOUBLE_EQ(CJXRequiredAngleControl::AngleDifference(c.a, c.b), c.d) << c.a << " " << c.b;
}

// A new angle is taken only when it moves far enough the short way. Moves of 1.5, 1.9 and 2
// degrees (359 to 361) are ignored, while 2.5 is taken. -1 means no angle: any angle replaces it,
// and -1 itself is always taken. NaN and infinities are dropped, and 465 counts as 105.
TEST_F(RequiredAngleTest, SmallMovementsAreIgnored)
{
    struct Case {
        double current, next, result;
    } cases[] = {
        { 100.0, 101.5, 100.0 },
        { 100.0, 102.5, 102.5 },
        { 100.0, 98.1, 100.0 },
        { -1.0, 0.5, 0.5 }, // the first angle after none
        { 100.0, -1.0, -1.0 }, // no angle any more
        { 359.0, 361.0, 359.0 }, // across zero: 2 degrees
        { 100.0, 465.0, 105.0 }, // taken normalised
        { 100.0, std::numeric_limits<double>::quiet_NaN(), 100.0 },
        { 100.0, std::numeric_limits<double>::infinity(), 100.0 },
        { -1.0, -std::numeric_limits<double>::infinity(), -1.0 },
    };
    for (const Case& c : cases) {
        // A fresh control per case keeps an earlier case's angle from setting the starting point.
        CJXRequiredAngleControl control;
        control.slotSetAngle(c.current);
        ASSERT_EQ(control.GetCurrentAngle(), c.current);
        control.slotSetAngle(c.next);
        EXPECT_EQ(control.GetCurrentAngle(), c.result) << c.current << " -> " << c.next;
    }
}

// Ranges include both ends. A start larger than the end passes zero, so (350, 10) holds 355, 0 and
// 5 but not 340 or 20. Ends are normalised on entry, so (-10, 370) behaves as (350, 10).
TEST_F(RequiredAngleTest, RangesHoldTheirEndsAndMayPassZero)
{
    struct Case {
        double start, end, angle;
        bool in;
    } cases[] = {
        { 350, 10, 355, true }, { 350, 10, 5, true }, { 350, 10, 0, true }, { 350, 10, 20, false },
        { 350, 10, 340, false }, { 30, 60, 30, true }, { 30, 60, 60, true }, { 30, 60, 29, false },
        { 30, 60, 61, false }, { -10, 370, 5, true }, // stored normalised: (350, 10)
    };
    for (const Case& c : cases) {
        CJXRequiredAngleControl control;
        control.AddRequiredRange(c.start, c.end);
        control.slotSetAngle(c.angle);
        EXPECT_EQ(control.IsInRange(), c.in) << c.start << ".." << c.end << " at " << c.angle;
    }
    // With no angle set, IsInRange is false even though a range exists.
    CJXRequiredAngleControl none;
    none.AddRequiredRange(30, 60);
    EXPECT_FALSE(none.IsInRange()); // no angle yet
}

// From inside one of two ranges, stepping either way lands on the middle of the other. For
// example, 45 in (30, 60) goes to 135, the middle of (120, 150). From an angle in no range,
// stepping leaves the angle alone.
TEST_F(RequiredAngleTest, SteppingGoesFromRangeToRangeAndWraps)
{
    struct Case {
        double angle;
        bool next;
        double result;
    } cases[] = {
        { 45, true, 135 },
        { 45, false, 135 },
        { 135, true, 45 },
        { 135, false, 45 },
        { 90, true, 90 }, // in no range: stays
        { 90, false, 90 },
    };
    for (const Case& c : cases) {
        CJXRequiredAngleControl control;
        control.AddRequiredRange(30, 60);
        control.AddRequiredRange(120, 150);
        control.slotSetAngle(c.angle);
        if (c.next)
            control.SelectNextValidAngle();
        else
            control.SelectPreviousValidAngle();
        EXPECT_EQ(control.GetCurrentAngle(), c.result) << c.angle << (c.next ? " next" : " previous");
    }

    CJXRequiredAngleControl control;
    control.AddRequiredRange(30, 60);
    control.AddRequiredRange(120, 150);
    control.slotSetAngle(200);
    // From 200, outside both ranges, the angle goes to 135 rather than 45. From 50, already in a
    // range, it stays.
    control.SelectFirstValidAngle();
    EXPECT_EQ(control.GetCurrentAngle(), 135);
    control.slotSetAngle(50);
    control.SelectFirstValidAngle(); // already in range
    EXPECT_EQ(control.GetCurrentAngle(), 50);

    // One range passing zero: its middle is 0.
    CJXRequiredAngleControl single;
    single.AddRequiredRange(350, 10);
    single.slotSetAngle(100);
    single.SelectFirstValidAngle();
    EXPECT_EQ(single.GetCurrentAngle(), 0);
    // With no ranges there is nothing to select, so the angle stays at 100.
    CJXRequiredAngleControl empty;
    empty.slotSetAngle(100);
    empty.SelectFirstValidAngle();
    EXPECT_EQ(empty.GetCurrentAngle(), 100);
}

// Range sectors are painted green and the rest of the disc half-transparent red. The sensor is
// blue on the rim at the current angle, and the area outside the disc stays transparent.
TEST_F(RequiredAngleTest, ControlPaintsRedDiscGreenRangesAndTheSensor)
{
    CJXRequiredAngleControl control;
    control.resize(200, 160);
    control.AddRequiredRange(30, 60);
    control.AddRequiredRange(350, 10);
    control.slotSetAngle(180);
    QImage image = Canvas(200, 160);
    {
        QPainter painter(&image);
        control.PaintWidget(painter, image.rect());
    }
    // Radius 160 / 2 - 10 = 70 around (115, 80).
    const QPoint centre(115, 80);
    // A distance of 40 is inside the radius of 70. Angle 45 lies in (30, 60) and 0 in (350, 10).
    EXPECT_EQ(image.pixelColor(RequiredAnglePoint(centre, 40, 45)), QColor(32, 255, 32));
    EXPECT_EQ(image.pixelColor(RequiredAnglePoint(centre, 40, 0)), QColor(32, 255, 32));
    const QColor red = image.pixelColor(RequiredAnglePoint(centre, 40, 270));
    EXPECT_EQ(red.red(), 255);
    EXPECT_EQ(red.green(), 0);
    EXPECT_EQ(red.alpha(), 128);
    // Angle 100 lies in neither range, so it carries no green.
    EXPECT_EQ(image.pixelColor(RequiredAnglePoint(centre, 40, 100)).green(), 0);
    // The sensor stands on the rim at 180 degrees, outside the disc.
    EXPECT_EQ(image.pixelColor(RequiredAnglePoint(centre, 75, 180)), QColor(0, 0, 255));
    // (5, 5) is a corner outside the disc.
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
}

// Without ranges no tested angle is green. With a range but only 15 x 15 pixels, under twice the
// 10-pixel sensor picture, nothing is drawn.
TEST_F(RequiredAngleTest, ControlWithoutRangesOrRoomPaintsSafely)
{
    CJXRequiredAngleControl control;
    control.slotSetAngle(90);
    control.resize(200, 160);
    QImage image = Canvas(200, 160);
    {
        QPainter painter(&image);
        control.PaintWidget(painter, image.rect());
    }
    for (double a : { 0.0, 45.0, 200.0 })
        EXPECT_EQ(image.pixelColor(RequiredAnglePoint(QPoint(115, 80), 40, a)).green(), 0) << a;

    // Smaller than twice the sensor picture: nothing at all.
    control.AddRequiredRange(30, 60);
    control.resize(15, 15);
    QImage small = Canvas(15, 15);
    {
        QPainter painter(&small);
        control.PaintWidget(painter, small.rect());
    }
    // Equality with a fresh canvas of the same size checks that every pixel stayed untouched.
    EXPECT_EQ(small, Canvas(15, 15));
}

// Built on a screen that was never shown, the popup refuses to run. Execute returns -1 at once,
// the popup stays hidden and the auto-hide flag stays cleared. Its control sits 7 pixels in on
// every side: 200 - 14 = 186 and 160 - 14 = 146.
TEST_F(RequiredAngleTest, ExecuteNeedsAVisibleParent)
{
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    CJXRequiredAnglePopup popup(&screen);
    EXPECT_EQ(popup.size(), QSize(200, 160));
    EXPECT_EQ(popup.GetControl().geometry(), QRect(7, 7, 186, 146)); // inside the skin's margins
    EXPECT_EQ(popup.focusProxy(), &popup.GetControl());
    EXPECT_EQ(popup.Execute(true), -1);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.GetAutoHideFlag());
}

// The auto-hide timer defaults to 5000 ms and is cut to 30 so the run ends soon after 45 lands in
// (30, 60). The flag is set only while the run lasts. Angle 100 gives "turn" and 45 gives "in
// range".
TEST_F(RequiredAngleTest, AutoHideEndsTheRunOnceTheSensorRestsInARange)
{
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    screen.show();
    CJXRequiredAnglePopup popup(&screen);
    EXPECT_EQ(popup.GetAutoHideTimer().interval(), 5000);
    popup.GetAutoHideTimer().setInterval(30);
    popup.AddRequiredRange(30, 60);
    bool flagDuringRun = false;
    QStringList statuses;
    const int result = Run(popup, true, [&] {
        flagDuringRun = popup.GetAutoHideFlag();
        popup.slotSetAngle(100);
        statuses << Status();
        popup.slotSetAngle(45);
        statuses << Status();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(flagDuringRun);
    EXPECT_FALSE(popup.GetAutoHideFlag());
    EXPECT_EQ(statuses, (QStringList { "turn", "in range" }));

    // Without auto-hide the run stays until a key ends it.
    popup.slotSetAngle(200);
    const int kept = Run(popup, false, [&] {
        popup.slotSetAngle(45);
        QTimer::singleShot(100, [&] { CJXWidgetInterface::SendKeyEvent(&popup, 0x3009, 0); });
    });
    EXPECT_EQ(kept, 0);
    EXPECT_FALSE(popup.GetAutoHideTimer().isActive());
}

// A 60000 ms interval keeps the timer from firing, so isActive shows only that entering the range
// starts it and leaving stops it. ModalExit(0) then ends the run.
TEST_F(RequiredAngleTest, LeavingTheRangeStopsTheAutoHide)
{
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    screen.show();
    CJXRequiredAnglePopup popup(&screen);
    popup.GetAutoHideTimer().setInterval(60000);
    popup.AddRequiredRange(30, 60);
    bool activeInRange = false;
    bool activeOutside = true;
    Run(popup, true, [&] {
        popup.slotSetAngle(45);
        activeInRange = popup.GetAutoHideTimer().isActive();
        popup.slotSetAngle(90);
        activeOutside = popup.GetAutoHideTimer().isActive();
        popup.ModalExit(0);
    });
    EXPECT_TRUE(activeInRange);
    EXPECT_FALSE(activeOutside);
}

// 0x3008, 0x3009 and 0x300E end the run with 0 and stay at the popup. 0x300A and 0x300C give -2,
// and 0x300D and 0x302A give -1. Those four are also passed on to the screen.
TEST_F(RequiredAngleTest, KeysEndTheRunWithTheirResults)
{
    struct Case {
        int key;
        int result;
        QList<int> atScreen;
    } cases[] = {
        { 0x3008, 0, {} },
        { 0x3009, 0, {} },
        { 0x300E, 0, {} },
        { 0x300A, -2, { 0x300A } },
        { 0x300C, -2, { 0x300C } },
        { 0x300D, -1, { 0x300D } }, // sent on again to the screen
        { 0x302A, -1, { 0x302A } },
    };
    for (const Case& c : cases) {
        // A new screen and popup per case mean hardKeys holds only this case's key.
        KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
        screen.show();
        CJXRequiredAnglePopup popup(&screen);
        const int result = Run(popup, false, [&] { CJXWidgetInterface::SendKeyEvent(&popup, c.key, 0); });
        // Keys posted on to the screen after Execute returned are delivered here, before hardKeys
        // is read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(result, c.result) << std::hex << c.key;
        EXPECT_EQ(screen.hardKeys, c.atScreen) << std::hex << c.key;
    }
}

// Outside manual mode, the popup's own GetCurrentAngle reports -999.666 and 0x3001 is not taken.
// Manual mode freezes the angle at 45, hides the angle hints and shows "manual". In that mode
// 0x3001 and 0x3003 step between range middles. Leaving manual mode lets 200 reach the control
// again.
TEST_F(RequiredAngleTest, ManualModeFreezesTheAngleAndStepsWithTheJoystick)
{
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    screen.show();
    CJXRequiredAnglePopup popup(&screen);
    popup.AddRequiredRange(30, 60);
    popup.AddRequiredRange(120, 150);
    popup.slotSetAngle(45);
    EXPECT_EQ(popup.GetCurrentAngle(), -999.666);
    EXPECT_EQ(Status(), "in range");
    EXPECT_FALSE(popup.OnJoystick(0x3001));

    popup.SetManualMode(true);
    EXPECT_FALSE(popup.GetControl().AreAngleHintsShown());
    popup.slotSetAngle(200);
    EXPECT_EQ(popup.GetCurrentAngle(), 45);
    EXPECT_EQ(Status(), "manual");
    EXPECT_TRUE(popup.OnJoystick(0x3001));
    EXPECT_EQ(popup.GetCurrentAngle(), 135);
    EXPECT_TRUE(popup.OnJoystick(0x3003));
    EXPECT_EQ(popup.GetCurrentAngle(), 45);

    popup.SetManualMode(false);
    popup.slotSetAngle(200);
    EXPECT_EQ(popup.GetControl().GetCurrentAngle(), 200);
    EXPECT_EQ(Status(), "turn");
}

} // namespace
