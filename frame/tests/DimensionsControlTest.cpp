/*
 * Exercises CJXBDimensionsControl and its list items through their public calls. Outcomes are
 * checked by signals, status-bar text, focus indices, and by grabbing the painted widget and
 * counting pixels of known colours. SetUp registers English unit texts and fresh unit settings,
 * writes one solid-colour picture per selection-frame id plus the background, and requires the
 * status-bar singleton; TearDown undoes this in reverse. Values made by Distance are owned by the
 * fixture, so they outlive every control a test body creates. Text rectangles are read back
 * through GetBoundingRects only after a paint or CreateBoundingRects has laid them out.
 */
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using DimItem = CJXBDimensionsListItem;

// Key codes fed to OnJoystick, OnHardKey and CJXWidgetInterface::SendKeyEvent; the tests use them
// only through these names.
constexpr int DIMCTL_TEST_LEFT = 0x3000;
constexpr int DIMCTL_TEST_RIGHT = 0x3001;
constexpr int DIMCTL_TEST_UP = 0x3002;
constexpr int DIMCTL_TEST_DOWN = 0x3003;
constexpr int DIMCTL_TEST_ENTER = 0x3008;
constexpr int DIMCTL_TEST_CLEAR = 0x300E;

// Colours of the pictures the tests write.
const QColor DIMCTL_TEST_BACKGROUND(250, 240, 200);
// Every selection-frame piece is painted in this colour, so one exact-colour match finds any frame
// pixel.
const QColor DIMCTL_TEST_FRAME(0, 0, 255);
// Fill of the focus pictures, distinct from the background, frame and text colours so its pixels
// can be counted on their own.
const QColor DIMCTL_TEST_FOCUS_PICTURE(0, 200, 0);

// The pieces of the selection frame, all painted in the frame colour.
const long DIMCTL_TEST_SELECTION_FRAME[]
    = { 0x400101f, 0x400101d, 0x400101e, 0x4001023, 0x400101b, 0x4001022, 0x4001020, 0x4001021, 0x400101c };
// Id that SetUp writes as a 320 x 240 picture and Background() reads back; it covers the whole
// control, so any pixel that differs was drawn.
const long DIMCTL_TEST_BACKGROUND_PICTURE = 0x4006000;

// A control that lets a test reach what only derived controls set.
class DimCtlTestControl : public CJXBDimensionsControl {
public:
    using CJXBDimensionsControl::CJXBDimensionsControl;
    // Sets the protected lock; with it on, OnJoystick still reports the key as consumed but the
    // focus stays where it was.
    void SetNavigationLock(bool lock) { m_bNavigationLock = lock; }
    // Reaches the protected precision flag in the same way.
    void SetLowPrecision(bool low) { m_bLowPrecision = low; }
};

// Bounding box of the pixels of `image` inside `area` that `match` accepts;
// a null rectangle when there are none.
QRect DimCtlInk(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& match)
{
    // A default QRect is null, and uniting a null rectangle with another yields the other. The
    // first matching pixel therefore starts the box and later ones only grow it.
    QRect ink;
    // Clipping keeps pixelColor inside the image; an area wholly outside gives empty loops and a
    // null result.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (match(image.pixelColor(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Counts the pixels of `area` whose colour equals `colour` exactly, clipped to the image as in
// DimCtlInk.
int DimCtlCount(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

// Counts as ink only when all three channels are below 90. That takes black text and its dark
// edges, but not grey, red, the dark red of (127, 0, 0), the frame blue or the background.
bool DimCtlIsDark(const QColor& c)
{
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

} // namespace

// Fixture shared by every test below; each test gets fresh settings, pictures and status bar.
class DimensionsControlTest : public SkinFixture {
protected:
    void SetUp() override
    {
        // Base setup runs first so what it prepares is in place before the pictures are written.
        SkinFixture::SetUp();
        // English texts that the angle cases later expect as unit suffixes.
        k4test::UseEnglishTexts({ { 257, "deg" }, { 262, "mrad" } });
        // Tests switch the distance system through this object, for example to inches, and the
        // reset in TearDown undoes it.
        m_settings = std::make_unique<k4test::UnitSettings>();
        // A 2 x 2 solid picture per piece makes the whole frame one colour.
        for (long id : DIMCTL_TEST_SELECTION_FRAME)
            WritePicture(id, QSize(2, 2), DIMCTL_TEST_FRAME);
        WritePicture(DIMCTL_TEST_BACKGROUND_PICTURE, QSize(320, 240), DIMCTL_TEST_BACKGROUND);
        // The hint and status tests read this instance, so a missing one stops the test here.
        ASSERT_NE(CJXStatusBarWidget::GetInstance(), nullptr);
    }
    void TearDown() override
    {
        // Destroyed so the next test starts with a new status bar and no leftover message.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        // The coupling is global state set by the text test; resetting it keeps later tests on the
        // plain angle units.
        CJXUnit::SetCouplingDegreesThanMRad(false);
        // Settings go before the base teardown, the reverse of the order in SetUp.
        m_settings.reset();
        SkinFixture::TearDown();
    }

    // A distance value in millimetres.
    CBValue* Distance(double mm)
    {
        // The fixture keeps ownership in m_values; controls only ever receive the raw pointer.
        auto* value = new CBValue;
        m_values.emplace_back(value);
        // The representation is set before the millimetre number is assigned.
        value->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        *value = mm;
        // Stays valid until the fixture is destroyed, after any control local to the test body.
        return value;
    }

    static QPixmap Background()
    {
        QPixmap picture;
        // Fills `picture` from the background picture written in SetUp.
        CDSDisplayScheme::GetPixmap(DIMCTL_TEST_BACKGROUND_PICTURE, picture);
        return picture;
    }

    // A control of the screen's size over the white background picture.
    static void Prepare(CJXBDimensionsControl& control)
    {
        // Same size as the background picture, so a grab has no pixel left unpainted by it.
        control.resize(320, 240);
        control.SetBackgroundPixmap(Background());
    }

    static QRect TextRect(CJXBDimensionsControl& control, int index)
    {
        QRect frame;
        QRect text;
        QString prefix;
        // Fills frame, text and prefix for `index`. The text rectangle stays null until a layout
        // has run, and for an item without value object the call returns nullptr.
        control.GetBoundingRects(index, frame, text, prefix);
        return text;
    }

    // The message the status-bar singleton currently shows.
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    std::unique_ptr<k4test::UnitSettings> m_settings;
    // Owns every value made by Distance; values a test means to delete itself are kept out of it.
    std::vector<std::unique_ptr<CBValue>> m_values;
};

TEST_F(DimensionsControlTest, ItemStartsEmptyAndCopiesGuardTheValueEachOnTheirOwn)
{
    DimItem item;
    // A new item has a null focus rectangle of width 0.
    EXPECT_TRUE(item.GetFocusRect().isNull());
    EXPECT_EQ(item.GetFocusRect().width(), 0);
    EXPECT_EQ(item.GetDefaultValue(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(item.GetBValue(), nullptr);
    EXPECT_TRUE(item.GetFocusPixmap().isNull());

    auto* value = new CBValue;
    auto* other = new CBValue;
    // The item's guard clears itself when the value is deleted, as the checks after the deletes
    // show.
    item.SetBValue(value);
    item.SetDimensionFlags(DimItem::DIMENSION_REQUIRED | DimItem::DIMENSION_SHOW_UNIT);
    item.SetPrefix("L=%1");
    item.SetCenterPoint(QPoint(5, 6));
    // The copy takes over the same value pointer, prefix and centre point.
    DimItem copy(item);
    EXPECT_EQ(copy.GetBValue(), value);
    EXPECT_EQ(copy.GetPrefix(), "L=%1");
    EXPECT_EQ(copy.GetCenterPoint(), QPoint(5, 6));

    // The copy's guard is its own.
    copy.SetBValue(other);
    EXPECT_EQ(item.GetBValue(), value);
    // Deleting the original's value clears only the original's guard; the copy already points at
    // `other`.
    delete value;
    EXPECT_EQ(item.GetBValue(), nullptr);
    EXPECT_EQ(copy.GetBValue(), other);
    delete other;
    EXPECT_EQ(copy.GetBValue(), nullptr);

    // Init resets everything but the flags.
    item.SetDefaultValue(25);
    // Default value, prefix and centre point go back to their empty states, while the flags
    // survive.
    item.Init();
    EXPECT_EQ(item.GetDefaultValue(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_TRUE(item.GetPrefix().isEmpty());
    EXPECT_EQ(item.GetCenterPoint(), QPoint());
    EXPECT_EQ(item.GetDimensionFlags(), DimItem::DIMENSION_REQUIRED | DimItem::DIMENSION_SHOW_UNIT);
}

TEST_F(DimensionsControlTest, FontsShrinkAlongTheChainAndTheDefaultTakesOnlyItsFour)
{
    CJXBDimensionsControl control;
    // A new control starts at font 12.
    EXPECT_EQ(control.GetCurrentFont(), 12);
    // Order in which UseSmallerFonts steps down from 12; each call moves one step, and after 9 it
    // returns false and leaves the font.
    const int chain[] = { 0x10A, 10, 0x109, 9 };
    for (int next : chain) {
        ASSERT_TRUE(control.UseSmallerFonts());
        EXPECT_EQ(control.GetCurrentFont(), next);
    }
    EXPECT_FALSE(control.UseSmallerFonts());
    EXPECT_EQ(control.GetCurrentFont(), 9);
    // A font outside the chain cannot step down, so it stays as it is.
    control.SetCurrentFont(14); // not in the chain
    EXPECT_FALSE(control.UseSmallerFonts());
    EXPECT_EQ(control.GetCurrentFont(), 14);

    struct Case {
        int given, stored;
    } cases[]
        = { { 10, 10 }, { 12, 12 }, { 0x109, 0x109 }, { 0x10A, 0x10A }, { 14, 12 }, { 9, 12 }, { 0, 12 } };
    for (const Case& c : cases) {
        // Setting 10 first makes the stored 12 of a rejected value visible rather than a default
        // left over from the previous case.
        control.SetDefaultFont(10);
        control.SetDefaultFont(c.given);
        // A font UseDefaultFonts must replace, so the check sees the stored default.
        control.SetCurrentFont(20);
        control.UseDefaultFonts();
        EXPECT_EQ(control.GetCurrentFont(), c.stored) << c.given;
    }
}

// Each case builds a fresh control, focuses `start`, sends one key and checks whether it was
// consumed and where the focus went.
TEST_F(DimensionsControlTest, JoystickWalksTheListOrderAndWraps)
{
    struct Case {
        const char* name;
        int count;
        bool loop;
        int start;
        int key;
        bool consumed;
        int focused;
    } cases[] = {
        { "one dimension", 1, true, 0, DIMCTL_TEST_RIGHT, false, 0 },
        { "right", 3, true, 0, DIMCTL_TEST_RIGHT, true, 1 },
        { "down", 3, true, 1, DIMCTL_TEST_DOWN, true, 2 },
        { "right on last wraps", 3, true, 2, DIMCTL_TEST_RIGHT, true, 0 },
        { "left on first wraps", 3, true, 0, DIMCTL_TEST_LEFT, true, 2 },
        { "up", 3, true, 2, DIMCTL_TEST_UP, true, 1 },
        { "loop off, inside", 3, false, 1, DIMCTL_TEST_RIGHT, true, 2 },
    };
    for (const Case& c : cases) {
        CJXBDimensionsControl control;
        for (int i = 0; i < c.count; ++i)
            control.AddDimension(QRect(10 * i, 0, 5, 5), QPoint(10 * i, 5), Distance(i + 1));
        control.SetFocusInLoop(c.loop);
        control.SetFocusedElement(c.start);
        // A single dimension consumes nothing; Right and Down advance, Left and Up go back, and
        // with the loop on the ends wrap.
        EXPECT_EQ(control.OnJoystick(c.key), c.consumed) << c.name;
        EXPECT_EQ(control.GetLastFocusedElement(), c.focused) << c.name;
    }

    // The test subclass is needed to reach the navigation lock.
    DimCtlTestControl locked;
    locked.AddDimension(QRect(0, 0, 5, 5), QPoint(2, 2), Distance(1));
    locked.AddDimension(QRect(20, 0, 5, 5), QPoint(22, 2), Distance(2));
    locked.SetNavigationLock(true);
    EXPECT_TRUE(locked.OnJoystick(DIMCTL_TEST_RIGHT));
    EXPECT_EQ(locked.GetLastFocusedElement(), 0);
    // With the lock on, these two key codes are not consumed.
    EXPECT_FALSE(locked.OnJoystickLong(0x3005));
    EXPECT_FALSE(locked.OnHardKey(0x300A));
}

TEST_F(DimensionsControlTest, WithoutTheLoopTheFocusLeavesAtTheEnds)
{
    QWidget window;
    // The layout and the widgets it holds are owned by `window` and go with it.
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QWidget;
    before->setFocusPolicy(Qt::StrongFocus);
    auto* control = new CJXBDimensionsControl;
    auto* after = new QWidget;
    after->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(before);
    layout->addWidget(control);
    layout->addWidget(after);
    control->AddDimension(QRect(0, 0, 5, 5), QPoint(2, 2), Distance(1));
    control->AddDimension(QRect(20, 0, 5, 5), QPoint(22, 2), Distance(2));
    control->SetFocusInLoop(false);
    window.show();
    // The window must be active for setFocus to take effect; WaitFor then polls until the focus
    // arrives.
    QApplication::setActiveWindow(&window);
    control->setFocus();
    ASSERT_TRUE(k4test::WaitFor([&] { return control->hasFocus(); }));
    // Gaining Qt focus puts the control's focus on its first dimension.
    EXPECT_EQ(control->GetFocusedElement(), 0);

    // Left on the first dimension, with the loop off, hands the Qt focus to the widget before the
    // control.
    CJXWidgetInterface::SendKeyEvent(control, DIMCTL_TEST_LEFT, 1);
    EXPECT_TRUE(k4test::WaitFor([&] { return before->hasFocus(); }));
    EXPECT_EQ(control->GetLastFocusedElement(), 0);
    // Without Qt focus and outside its loop the control shows no focus.
    EXPECT_EQ(control->GetFocusedElement(), -1);

    control->setFocus();
    // From the last dimension, Right hands the focus to the widget after the control.
    control->SetFocusedElement(1);
    CJXWidgetInterface::SendKeyEvent(control, DIMCTL_TEST_RIGHT, 1);
    EXPECT_TRUE(k4test::WaitFor([&] { return after->hasFocus(); }));
}

TEST_F(DimensionsControlTest, HintOfTheFocusedDimensionGoesToTheStatusBar)
{
    CJXBDimensionsControl control;
    control.AddDimension(QRect(0, 0, 5, 5), QPoint(2, 2), Distance(1), "first hint");
    control.AddDimension(QRect(20, 0, 5, 5), QPoint(22, 2), Distance(2), "second hint");
    // Focusing a dimension puts its hint on the status bar.
    control.SetFocusedElement(1);
    EXPECT_EQ(Status(), "second hint");
    // With the loop at its default, Right on the last dimension wraps to the first and shows its
    // hint.
    control.OnJoystick(DIMCTL_TEST_RIGHT);
    EXPECT_EQ(Status(), "first hint");

    // An index out of range shows nothing; neither does a control that
    // shows no focus.
    CJXStatusBarWidget::ShowMessage("kept");
    control.SetFocusedElement(7);
    EXPECT_EQ(Status(), "kept");
    control.SetFocusInLoop(false);
    control.SetFocusedElement(0);
    EXPECT_EQ(Status(), "kept");
}

// Each case adds one value of 40 mm with given flags and default, presses clear once, and checks
// the value and the emitted signal.
TEST_F(DimensionsControlTest, ClearRestoresTheDefaultUnlessTheDimensionIsRequired)
{
    struct Case {
        const char* name;
        int flags;
        double defaultValue;
        bool defined;
        double mm;
        bool emitted;
    } cases[] = {
        { "default 25", 0, 25, true, 25, true },
        { "no default", 0, CJXUnit::UNDEFINED_VALUE, false, CJXUnit::UNDEFINED_VALUE, true },
        { "required", DimItem::DIMENSION_REQUIRED, 25, true, 40, false },
    };
    for (const Case& c : cases) {
        CJXBDimensionsControl control;
        CBValue* value = Distance(40);
        // An entered string, so the test can see whether clearing drops it.
        value->SetValueAndString(40, "40.0");
        control.AddDimension(
            QRect(0, 0, 5, 5), QPoint(2, 2), value, "", "", "", c.flags, QPixmap(), c.defaultValue);
        // The spy starts after AddDimension, so it counts only what clear emits.
        QSignalSpy modified(&control, &CJXBDimensionsControl::signalDimensionModified);
        EXPECT_TRUE(control.OnHardKey(DIMCTL_TEST_CLEAR)) << c.name;
        EXPECT_EQ(value->IsDefined(), c.defined) << c.name;
        EXPECT_DOUBLE_EQ(value->GetValue(), c.mm) << c.name;
        if (c.emitted) {
            ASSERT_EQ(modified.count(), 1) << c.name;
            // The signal carries the index of the cleared dimension.
            EXPECT_EQ(modified.at(0).at(0).toInt(), 0);
            // After clearing, the entered text is empty.
            EXPECT_TRUE(value->IsEqual(value->GetValue(), "")) << c.name; // no entered text
        } else {
            EXPECT_EQ(modified.count(), 0) << c.name;
            // A required dimension ignores clear, keeping both its number and its entered text.
            EXPECT_EQ(value->GetEnteredString(), "40.0") << c.name;
        }
    }

    // The default is in the display unit: 1 inch is kept as 25.4 mm.
    (*m_settings)->distance = CJXUnit::SYSTEM_INCH_THOU;
    CJXBDimensionsControl inch;
    CBValue* value = Distance(40);
    // A default of 1.0 given while inches are the display unit.
    inch.AddDimension(QRect(0, 0, 5, 5), QPoint(2, 2), value, "", "", "", 0, QPixmap(), 1.0);
    EXPECT_TRUE(inch.OnHardKey(DIMCTL_TEST_CLEAR));
    // The default is converted, so 1 inch is stored as 25.4 mm.
    EXPECT_NEAR(value->GetValue(), 25.4, 1e-9);
}

TEST_F(DimensionsControlTest, DimensionWithoutValueObjectIsSkippedAndReportsClicks)
{
    CJXBDimensionsControl control;
    Prepare(control);
    CBValue* kept = Distance(10);
    // Kept out of m_values because the test deletes it itself.
    auto* doomed = new CBValue;
    doomed->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    control.AddDimension(QRect(20, 20, 30, 10), QPoint(35, 25), kept);
    control.AddDimension(QRect(100, 20, 30, 10), QPoint(115, 25), doomed);
    control.AddDimension(QRect(200, 20, 30, 10), QPoint(215, 25), nullptr);
    // `doomed` never got a number, so it counts as undefined.
    EXPECT_TRUE(control.IsAnyDimensionUndefined());
    delete doomed; // the model drops the value while the screen shows it

    // Once its value is deleted, the guard clears and the item counts as having no value, not as
    // undefined.
    EXPECT_FALSE(control.IsAnyDimensionUndefined());
    const QImage image = control.grab().toImage();
    for (int index : { 1, 2 }) {
        QRect frame;
        QRect text;
        QString prefix;
        // Both items without a value object report nullptr and no text rectangle.
        EXPECT_EQ(control.GetBoundingRects(index, frame, text, prefix), nullptr);
        EXPECT_TRUE(text.isNull()) << index;
    }
    EXPECT_FALSE(TextRect(control, 0).isNull());
    // Nothing of the two is drawn: no ink around their centres.
    EXPECT_TRUE(DimCtlInk(image, QRect(90, 10, 150, 30), DimCtlIsDark).isNull());

    QSignalSpy empty(&control, &CJXBDimensionsControl::signalEmptyDimensionClicked);
    QSignalSpy modified(&control, &CJXBDimensionsControl::signalDimensionModified);
    // Enter, a numeric key and clear are all consumed on each item without value object.
    for (int index : { 1, 2 }) {
        control.SetFocusedElement(index);
        EXPECT_TRUE(control.OnHardKey(DIMCTL_TEST_ENTER));
        EXPECT_TRUE(control.OnNumericKey(0x3010));
        EXPECT_TRUE(control.OnHardKey(DIMCTL_TEST_CLEAR));
    }
    // Four signals for six presses: two per item, carrying index 1 first and index 2 last; no
    // value is modified.
    ASSERT_EQ(empty.count(), 4);
    EXPECT_EQ(empty.at(0).at(0).toInt(), 1);
    EXPECT_EQ(empty.at(3).at(0).toInt(), 2);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(DimensionsControlTest, FocusedIndexOutOfRangeDoesNothingAndPaintingClampsIt)
{
    CJXBDimensionsControl control;
    Prepare(control);
    CBValue* first = Distance(10);
    CBValue* second = Distance(20);
    control.AddDimension(QRect(20, 20, 30, 10), QPoint(35, 25), first, "", "", "", 0, QPixmap(), 5);
    control.AddDimension(QRect(100, 20, 30, 10), QPoint(115, 25), second, "", "", "b=", 0, QPixmap(), 5);
    QSignalSpy modified(&control, &CJXBDimensionsControl::signalDimensionModified);
    QSignalSpy empty(&control, &CJXBDimensionsControl::signalEmptyDimensionClicked);

    // An index in range gives that dimension's prefix and centre point.
    control.SetFocusedElement(1);
    EXPECT_EQ(control.GetFocusedElementPrefix(), "b=");
    EXPECT_EQ(control.GetFocusedElementCenterPoint(), QPoint(115, 25));
    // For indices past either end the getters return empty results, the keys are consumed, and
    // nothing is edited or emitted.
    for (int index : { 2, -1 }) {
        control.SetFocusedElement(index);
        EXPECT_EQ(control.GetFocusedElementPrefix(), QString());
        EXPECT_EQ(control.GetFocusedElementCenterPoint(), QPoint());
        EXPECT_TRUE(control.OnHardKey(DIMCTL_TEST_ENTER));
        EXPECT_TRUE(control.OnHardKey(DIMCTL_TEST_CLEAR));
        EXPECT_TRUE(control.OnNumericKey(0x3010));
        control.EditDimension();
    }
    // The predicate is never true, so WaitFor runs its whole 250 ms and pending timers get their
    // chance to fire.
    k4test::WaitFor([] { return false; }, 250); // the 100 ms timers would have run
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(empty.count(), 0);
    EXPECT_DOUBLE_EQ(first->GetValue(), 10);
    EXPECT_DOUBLE_EQ(second->GetValue(), 20);

    // Painting clamps the stored index: 9 becomes the last index, 1, and below it -4 becomes 0.
    control.SetFocusedElement(9);
    control.grab();
    EXPECT_EQ(control.GetLastFocusedElement(), 1);
    control.SetFocusedElement(-4);
    control.grab();
    EXPECT_EQ(control.GetLastFocusedElement(), 0);

    // A control with no dimensions returns empty prefix and centre point.
    CJXBDimensionsControl none;
    none.resize(50, 50);
    EXPECT_EQ(none.GetFocusedElementPrefix(), QString());
    EXPECT_EQ(none.GetFocusedElementCenterPoint(), QPoint());
    none.SetFocusedElement(3);
    none.grab();
    // With no dimensions, painting clamps any index to 0.
    EXPECT_EQ(none.GetLastFocusedElement(), 0);
}

TEST_F(DimensionsControlTest, FrameRectangleWidensDimensionLinesOnly)
{
    struct Case {
        QRect focus;
        QRect frame;
    } cases[] = {
        { QRect(100, 50, 0, 40), QRect(QPoint(97, 43), QPoint(102, 98)) }, // vertical line
        { QRect(100, 50, 40, 0), QRect(QPoint(97, 43), QPoint(142, 58)) }, // horizontal line
        { QRect(100, 50, 40, 20), QRect(100, 50, 40, 20) },
        { QRect(100, 50, 0, 0), QRect(100, 50, 0, 0) },
    };
    for (const Case& c : cases) {
        CJXBDimensionsControl control;
        control.AddDimension(c.focus, QPoint(120, 60), Distance(1), "", "", "P", DimItem::DIMENSION_MARKED);
        QRect frame;
        QRect text;
        QString prefix;
        int flags = 0;
        // This overload also returns the flags, and the frame is available before any layout.
        control.GetBoundingRects(0, frame, text, prefix, flags);
        EXPECT_EQ(frame, c.frame) << c.focus.x() << "," << c.focus.y() << " " << c.focus.width() << "x"
                                  << c.focus.height();
        EXPECT_EQ(prefix, "P");
        EXPECT_EQ(flags, DimItem::DIMENSION_MARKED);
        EXPECT_TRUE(text.isNull()); // not laid out yet
    }
}

TEST_F(DimensionsControlTest, TextRectanglesAreCentredOrPushedBesideTheFocusRectangle)
{
    const QRect focus(100, 100, 40, 20);
    const QPoint centre(120, 110);
    QImage canvas = Canvas(320, 240);
    QPainter painter(&canvas);
    painter.setFont(CDSDisplayScheme::GetFont(12));
    CBValue* value = Distance(123.45);
    // Size of the bare value string at font 12, the base for the centred case.
    const QRect measured
        = painter.boundingRect(QRect(), Qt::TextSingleLine | Qt::AlignCenter, value->GetString(true));

    struct Case {
        const char* name;
        int flags;
        std::function<void(const QRect& inner)> check;
    } cases[] = {
        { "centred", 0,
            [&](const QRect& r) {
                EXPECT_EQ(r.size(), measured.size());
                EXPECT_LE(qAbs(r.center().x() - centre.x()), 1);
                EXPECT_LE(qAbs(r.center().y() - centre.y()), 1);
            } },
        { "left", DimItem::DIMENSION_TEXT_LEFT,
            [&](const QRect& r) { EXPECT_EQ(r.right(), focus.left() - 6); } },
        { "right", DimItem::DIMENSION_TEXT_RIGHT,
            [&](const QRect& r) { EXPECT_EQ(r.left(), focus.right() + 6); } },
        { "focus rectangle", DimItem::DIMENSION_USE_FOCUS_RECT,
            [&](const QRect& r) { EXPECT_EQ(r, focus); } },
    };
    for (const Case& c : cases) {
        for (bool tight : { false, true }) {
            CJXBDimensionsControl control;
            control.AddDimension(focus, centre, value, "", "", "",
                c.flags | (tight ? DimItem::DIMENSION_TIGHT_TEXT_FRAME : 0));
            // Lays out the text rectangles with this painter's font.
            EXPECT_TRUE(control.CreateBoundingRects(painter)) << c.name;
            const QRect text = TextRect(control, 0);
            // The text rectangle carries 2 px side margins and 3 px top and bottom margins, or 1
            // px with the tight frame; stripping them gives the bare text box checked by each
            // case.
            const int vertical = tight ? 1 : 3;
            SCOPED_TRACE(c.name);
            c.check(text.adjusted(2, vertical, -2, -vertical));
        }
    }
}

TEST_F(DimensionsControlTest, TextIsComposedOfPrefixValueAndUnit)
{
    QImage canvas = Canvas(320, 240);
    QPainter painter(&canvas);
    painter.setFont(CDSDisplayScheme::GetFont(12));
    CBValue* distance = Distance(12.5);
    CBValue* undefined = Distance(CJXUnit::UNDEFINED_VALUE);
    auto* angle = new CBValue;
    m_values.emplace_back(angle);
    angle->SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle->UseAngleUnit(CJXUnit::ANGLE_MRAD);
    *angle = 1.0;
    // Makes the coupling flag choose the degree text for coupled dimensions.
    CJXUnit::SetCouplingDegreesThanMRad(true);
    // The two unit texts must differ, or the last two cases could not tell the coupled unit from
    // the plain one.
    ASSERT_NE(
        CJXUnit::GetCouplingEnglishUnit(CJXUnit::ANGLE_DEGREE), CJXUnit::GetEnglishUnit(CJXUnit::ANGLE_MRAD));
    const QString d = distance->GetString(true);
    const QString a = angle->GetString(true);

    struct Case {
        CBValue* value;
        QString prefix;
        int flags;
        QString expected;
    } cases[] = {
        { distance, "", 0, d },
        { distance, "L ", 0, "L " + d },
        { distance, "(%1)", 0, "(" + d + ")" },
        { distance, "", DimItem::DIMENSION_SHOW_UNIT, d + " mm" },
        { distance, "A=%1!", DimItem::DIMENSION_SHOW_UNIT, "A=" + d + "! mm" },
        { undefined, "", 0, "---" },
        { angle, "", DimItem::DIMENSION_SHOW_UNIT, a + " mrad" },
        { angle, "", DimItem::DIMENSION_SHOW_UNIT | DimItem::DIMENSION_COUPLING_ANGLE_UNIT, a + " deg" },
    };
    for (const Case& c : cases) {
        CJXBDimensionsControl control;
        control.AddDimension(QRect(10, 10, 5, 5), QPoint(160, 120), c.value, "", "", c.prefix, c.flags);
        control.CreateBoundingRects(painter);
        const QRect expected
            = painter.boundingRect(QRect(), Qt::TextSingleLine | Qt::AlignCenter, c.expected);
        // Only sizes are compared, because the layout decides the position.
        EXPECT_EQ(TextRect(control, 0).adjusted(2, 3, -2, -3).size(), expected.size())
            << c.expected.toStdString();
    }
}

TEST_F(DimensionsControlTest, OverlappingTextsMoveRightOrShrinkTheFont)
{
    CBValue* a = Distance(1234.5);
    CBValue* b = Distance(1234.5);
    CJXBDimensionsControl single;
    Prepare(single);
    single.AddDimension(QRect(10, 10, 5, 5), QPoint(100, 100), a);
    // The grab paints and thereby lays out the text rectangles.
    single.grab();
    const QRect first = TextRect(single, 0).adjusted(2, 3, -2, -3);
    // Wide enough that an overlap of 3 px leaves most of the text apart.
    ASSERT_GT(first.width(), 20);

    // The second text starts 3 px before the first ends: 10 px to the right
    // it is clear (the move is tested without the 5 px margin).
    CJXBDimensionsControl moved;
    Prepare(moved);
    const QPoint secondCentre(100 + first.width() - 3, 100);
    moved.AddDimension(QRect(10, 10, 5, 5), QPoint(100, 100), a);
    moved.AddDimension(QRect(10, 10, 5, 5), secondCentre, b);
    moved.grab();
    // The move resolves the overlap, so the font stays at 12 and the first text stays where it
    // was.
    EXPECT_EQ(moved.GetCurrentFont(), 12);
    EXPECT_EQ(TextRect(moved, 0).adjusted(2, 3, -2, -3), first);
    QRect expected = first;
    expected.moveCenter(secondCentre);
    EXPECT_EQ(TextRect(moved, 1).adjusted(2, 3, -2, -3), expected.translated(10, 0));

    // On the same place the move cannot help: the layout shrinks to the
    // smallest font and the second text stays where it is.
    CJXBDimensionsControl crowded;
    Prepare(crowded);
    crowded.AddDimension(QRect(10, 10, 5, 5), QPoint(100, 100), a);
    crowded.AddDimension(QRect(10, 10, 5, 5), QPoint(100, 100), b);
    crowded.grab();
    // Two texts on the same centre cannot be moved apart, so the font shrinks to the smallest
    // step, 9.
    EXPECT_EQ(crowded.GetCurrentFont(), 9);
    const QRect small = TextRect(crowded, 0);
    // The shrunk text with its margins is narrower than the text at 12 plus 4 px.
    EXPECT_LT(small.width(), first.width() + 4);
    EXPECT_EQ(TextRect(crowded, 1), small);

    // A right-aligned text wider than its focus picture allows shrinks too.
    CJXBDimensionsControl boxed;
    Prepare(boxed);
    QPixmap picture(20, 14);
    picture.fill(DIMCTL_TEST_FOCUS_PICTURE);
    boxed.AddDimension(
        QRect(10, 10, 5, 5), QPoint(100, 100), a, "", "", "", DimItem::DIMENSION_ALIGN_RIGHT, picture);
    boxed.grab();
    // A right-aligned text too wide for its 20 x 14 picture also shrinks to font 9, and its bare
    // box becomes 8 x 14.
    EXPECT_EQ(boxed.GetCurrentFont(), 9);
    EXPECT_EQ(TextRect(boxed, 0).adjusted(2, 3, -2, -3).size(), QSize(8, 14));
}

TEST_F(DimensionsControlTest, TextColoursFollowMarksDimModeAndFocus)
{
    struct Case {
        const char* name;
        bool focused;
        bool dim;
        bool outlined;
        int flags;
        QColor text;
        bool whiteOutline;
    } cases[] = {
        { "plain", false, false, false, 0, QColor(Qt::black), false },
        { "dim", false, true, false, 0, QColor(Qt::gray), false },
        { "marked", false, false, false, DimItem::DIMENSION_MARKED, QColor(Qt::red), false },
        { "marked in dim mode", false, true, false, DimItem::DIMENSION_MARKED, QColor(Qt::red), false },
        { "focused marked", true, false, false, DimItem::DIMENSION_MARKED, QColor(127, 0, 0), false },
        { "outlined", false, false, true, 0, QColor(Qt::black), true },
        { "outlined marked", false, false, true, DimItem::DIMENSION_MARKED, QColor(Qt::red), true },
        { "outlined in dim mode", false, true, true, 0, QColor(Qt::gray), false },
    };
    for (const Case& c : cases) {
        DimCtlTestControl control;
        Prepare(control);
        // A second dimension takes the focus when the first is not focused.
        control.AddDimension(QRect(60, 60, 80, 20), QPoint(100, 70), Distance(888.8), "", "", "", c.flags);
        control.AddDimension(QRect(200, 200, 10, 10), QPoint(205, 205), Distance(1));
        // When the first is not to be focused, the focus goes to the second.
        control.SetFocusedElement(c.focused ? 0 : 1);
        control.SetDimMode(c.dim);
        control.UseOutlinedText(c.outlined);
        const QImage image = control.grab().toImage();
        const QRect text = TextRect(control, 0);
        SCOPED_TRACE(c.name);
        // More than 3 pixels of the expected colour lie inside the text rectangle, and none of the
        // other text colours.
        EXPECT_GT(DimCtlCount(image, text, c.text), 3);
        for (const QColor& other :
            { QColor(Qt::black), QColor(Qt::gray), QColor(Qt::red), QColor(127, 0, 0) }) {
            if (other != c.text) {
                EXPECT_EQ(DimCtlCount(image, text, other), 0) << other.name().toStdString();
            }
        }
        // Nearly white pixels come only from the outline (the background is yellowish).
        const QRect outline = DimCtlInk(image, text.adjusted(-2, 0, 2, 0),
            [](const QColor& p) { return p.red() >= 240 && p.green() >= 240 && p.blue() >= 240; });
        // The outline is looked for 2 px beyond each side of the text rectangle.
        EXPECT_EQ(!outline.isNull(), c.whiteOutline);
    }
}

TEST_F(DimensionsControlTest, FocusedDimensionLiesOnTheFrameAndHighlightOnATranslucentBox)
{
    CJXBDimensionsControl control;
    Prepare(control);
    control.AddDimension(QRect(60, 60, 80, 20), QPoint(100, 70), Distance(1.5));
    control.AddDimension(
        QRect(60, 160, 80, 20), QPoint(100, 170), Distance(2.5), "", "", "", DimItem::DIMENSION_HIGHLIGHT);
    QImage image = control.grab().toImage();
    QRect focused = TextRect(control, 0);
    QRect highlighted = TextRect(control, 1);
    // The frame fills the text rectangle less a pixel at top and bottom.
    EXPECT_EQ(image.pixelColor(focused.left(), focused.center().y()), DIMCTL_TEST_FRAME);
    EXPECT_EQ(image.pixelColor(focused.left(), focused.top()), DIMCTL_TEST_BACKGROUND);
    // (188, 199, 214) at alpha 150 over the background.
    const QColor box = image.pixelColor(highlighted.left() + 1, highlighted.center().y());
    // Integer blend at alpha 150 of 255. Red gives 250 + (188 - 250) * 150 / 255 = 250 - 36 = 214,
    // with 2 levels allowed for rounding.
    const auto blend = [](int under, int over) { return under + (over - under) * 150 / 255; };
    EXPECT_NEAR(box.red(), blend(DIMCTL_TEST_BACKGROUND.red(), 188), 2);
    EXPECT_NEAR(box.green(), blend(DIMCTL_TEST_BACKGROUND.green(), 199), 2);
    EXPECT_NEAR(box.blue(), blend(DIMCTL_TEST_BACKGROUND.blue(), 214), 2);

    // Focused, the highlighted dimension has its frame and no box.
    control.SetFocusedElement(1);
    image = control.grab().toImage();
    // Focus on the highlighted dimension frames it, and the first dimension's frame disappears.
    EXPECT_EQ(image.pixelColor(highlighted.left(), highlighted.center().y()), DIMCTL_TEST_FRAME);
    EXPECT_EQ(image.pixelColor(focused.left(), focused.center().y()), DIMCTL_TEST_BACKGROUND);

    // Without drawing of the focus nothing is framed.
    control.SetDrawingFocusEnabled(false);
    image = control.grab().toImage();
    // With focus drawing off, the highlight box comes back and no frame pixel is drawn anywhere.
    EXPECT_EQ(image.pixelColor(highlighted.left() + 1, highlighted.center().y()), box);
    EXPECT_EQ(DimCtlCount(image, image.rect(), DIMCTL_TEST_FRAME), 0);

    // A dimension hidden while focused draws nothing then.
    CJXBDimensionsControl hidden;
    Prepare(hidden);
    // A single dimension takes the focus, and with this flag it then draws nothing at all.
    hidden.AddDimension(QRect(60, 60, 80, 20), QPoint(100, 70), Distance(1.5), "", "", "",
        DimItem::DIMENSION_HIDE_WHEN_FOCUSED);
    image = hidden.grab().toImage();
    // Every one of the 76,800 pixels is still background.
    EXPECT_EQ(DimCtlCount(image, image.rect(), DIMCTL_TEST_BACKGROUND), 320 * 240);
}

TEST_F(DimensionsControlTest, FocusPictureLiftsTheTextTwoPixels)
{
    QPixmap picture(60, 24);
    picture.fill(DIMCTL_TEST_FOCUS_PICTURE);
    QRect inks[2];
    for (int withPicture = 0; withPicture < 2; ++withPicture) {
        CJXBDimensionsControl control;
        Prepare(control);
        // This first dimension takes the focus, leaving the one under test unfocused.
        control.AddDimension(QRect(200, 200, 10, 10), QPoint(205, 205), Distance(1));
        control.AddDimension(QRect(60, 60, 80, 20), QPoint(100, 70), Distance(7.5), "", "", "", 0,
            withPicture ? picture : QPixmap());
        const QImage image = control.grab().toImage();
        inks[withPicture] = DimCtlInk(image, QRect(40, 40, 120, 60), DimCtlIsDark);
        ASSERT_FALSE(inks[withPicture].isNull());
        // Unfocused, the picture itself is not drawn.
        EXPECT_EQ(DimCtlCount(image, image.rect(), DIMCTL_TEST_FOCUS_PICTURE), 0);
    }
    // The ink with a focus picture is the same box moved 2 px up.
    EXPECT_EQ(inks[1], inks[0].translated(0, -2));

    // Focused, the picture is centred on the centre point.
    CJXBDimensionsControl control;
    Prepare(control);
    control.AddDimension(QRect(60, 60, 80, 20), QPoint(100, 70), Distance(7.5), "", "", "", 0, picture);
    const QImage image = control.grab().toImage();
    // The focused picture spans (71, 58) at 60 x 24, one pixel right of an exact centring on (100,
    // 70).
    EXPECT_EQ(DimCtlInk(image, image.rect(), [](const QColor& c) { return c == DIMCTL_TEST_FOCUS_PICTURE; }),
        QRect(100 - 30 + 1, 70 - 12, 60, 24));
}

TEST_F(DimensionsControlTest, SmallestFontDropsTheZeroDecimalsOfInches)
{
    (*m_settings)->distance = CJXUnit::SYSTEM_INCH_THOU;
    // 12 inches in millimetres, shown as 12.000 in the inch system.
    CBValue* value = Distance(12 * 25.4);
    ASSERT_EQ(value->GetString(true), "12.000");

    for (int font : { 9, 0x109 }) {
        CJXBDimensionsControl control;
        control.AddDimension(QRect(0, 0, 2, 2), QPoint(1, 1), Distance(1)); // takes the focus
        control.AddDimension(QRect(10, 10, 5, 5), QPoint(100, 50), value);
        QImage image = Canvas(320, 100);
        // A white canvas, so only drawn text counts as dark ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(CDSDisplayScheme::GetFont(font));
        // The control's font and the painter's font are the same step, so layout and drawing
        // agree.
        control.SetCurrentFont(font);
        control.CreateBoundingRects(painter);
        // Draws only the second dimension; the area scanned below starts at y = 20 and misses the
        // first one at (1, 1).
        control.DrawDimension(painter, 1);
        painter.end();
        const QRect ink = DimCtlInk(image, QRect(0, 20, 320, 80), DimCtlIsDark);
        const QFontMetrics metrics(CDSDisplayScheme::GetFont(font), &image);
        // At font 9 the zero decimals are dropped, so the ink is no wider than "12"; at 0x109 it
        // is wider than "12.0".
        if (font == 9)
            EXPECT_LE(ink.width(), metrics.horizontalAdvance("12"));
        else
            EXPECT_GT(ink.width(), metrics.horizontalAdvance("12.0"));
    }
}

TEST_F(DimensionsControlTest, LabelsDrawTheirTextInTheirRectangle)
{
    CBValue* value = Distance(12.5);
    struct Case {
        const char* name;
        int flags;
        std::function<void(const QRect& ink)> check;
    } cases[] = {
        // A null focus rectangle: a 200 x 200 box centred on (150, 80),
        // that is (50, -20) to (249, 179).
        { "left", DimItem::DIMENSION_TEXT_LEFT, [](const QRect& ink) { EXPECT_NEAR(ink.left(), 50, 2); } },
        { "right", DimItem::DIMENSION_TEXT_RIGHT,
            [](const QRect& ink) { EXPECT_NEAR(ink.right(), 249, 2); } },
        { "centred", 0,
            [](const QRect& ink) {
                EXPECT_NEAR(ink.center().x(), 150, 2);
                EXPECT_NEAR(ink.center().y(), 80, 3);
            } },
    };
    for (const Case& c : cases) {
        CJXBDimensionsControl control;
        Prepare(control);
        // A label with a null rectangle, a value and a %1 prefix.
        control.AddLabel(QRect(), QPoint(150, 80), value, "Label %1", c.flags);
        const QImage image = control.grab().toImage();
        const QRect ink = DimCtlInk(image, image.rect(), DimCtlIsDark);
        ASSERT_FALSE(ink.isNull()) << c.name;
        SCOPED_TRACE(c.name);
        c.check(ink);
        // Labels are not counted as dimensions.
        EXPECT_EQ(control.GetNumberOfElements(), 0);
    }

    // Labels are grey in dim mode and never red, marked or not; a label
    // without value shows its text; an empty one draws nothing.
    CJXBDimensionsControl control;
    Prepare(control);
    // A marked label without a value still draws its text.
    control.AddLabel(QRect(10, 10, 100, 20), QPoint(), nullptr, "Text only", DimItem::DIMENSION_MARKED);
    control.AddLabel(QRect(10, 50, 100, 20), QPoint(), nullptr, "");
    control.AddLabel(QRect(10, 90, 100, 20), QPoint(), value, "", DimItem::DIMENSION_MARKED);
    control.SetDimMode(true);
    const QImage image = control.grab().toImage();
    EXPECT_GT(DimCtlCount(image, QRect(10, 10, 100, 20), QColor(Qt::gray)), 3);
    // A label with neither value nor text leaves its 2,000 pixels as background.
    EXPECT_EQ(DimCtlCount(image, QRect(10, 50, 100, 20), DIMCTL_TEST_BACKGROUND), 100 * 20);
    EXPECT_GT(DimCtlCount(image, QRect(10, 90, 100, 20), QColor(Qt::gray)), 3);
    // Labels never use red, marked or not.
    EXPECT_EQ(DimCtlCount(image, image.rect(), QColor(Qt::red)), 0);
}

TEST_F(DimensionsControlTest, UndefinedWalkWithEverythingDefinedEmitsNothing)
{
    CJXBDimensionsControl control;
    control.AddDimension(QRect(0, 0, 5, 5), QPoint(2, 2), Distance(1));
    // An item without value object in the middle of the walk.
    control.AddDimension(QRect(20, 0, 5, 5), QPoint(22, 2), nullptr);
    control.AddDimension(QRect(40, 0, 5, 5), QPoint(42, 2), Distance(2));
    QSignalSpy defined(&control, &CJXBDimensionsControl::signalAllDimensionsDefined);
    // Walks through the undefined dimensions forward, then backward.
    control.EditUndefinedDimension(true);
    control.EditUndefinedDimension(false);
    // wait returns false when no signal arrives within 300 ms.
    EXPECT_FALSE(defined.wait(300));
}

TEST_F(DimensionsControlTest, LowPrecisionFormatsACopy)
{
    CBValue* value = Distance(0.123456);
    value->SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    QString text = "kept";
    // A null value leaves the string untouched.
    CJXBDimensionsControl::CreateLowPrecisionString(nullptr, text);
    EXPECT_EQ(text, "kept");
    QSignalSpy modified(value, &CBBaseValue::signalModified);
    // Formats through a copy using the half representation; the result must equal what such a copy
    // prints.
    CJXBDimensionsControl::CreateLowPrecisionString(value, text);
    CBValue copy(*value);
    copy.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    EXPECT_EQ(text, copy.GetString(true));
    // The original keeps its representation and emits no modified signal.
    EXPECT_EQ(value->GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_EQ(modified.count(), 0);

    struct Case {
        const char* in;
        const char* out;
    } cases[] = { { "12.000", "12" }, { "12.500", "12.500" }, { ".000", "" }, { "000", "000" }, { "", "" } };
    for (const Case& c : cases)
        EXPECT_EQ(CJXBDimensionsControl::CreateInchString(c.in), c.out) << c.in;
}
