/*
 * Checks the framework's buttons on a window that records keys: which keys each button class keeps
 * and which it lets through to the window behind, clicking and toggling by key, focus moves
 * between buttons, the focus colour, and the picture button's size, painting and status-bar hint.
 * Each test creates its widgets as children of the fixture's screen. The Key helper sends a key
 * through CJXWidgetInterface::SendKeyEvent and then flushes posted events before the test checks
 * anything. Before each test the fixture loads English texts and makes the screen the active
 * window. After each test it destroys the status-bar singleton so the next test starts with a new
 * one.
 */
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXCheckBox.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXRadioButton.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QSignalSpy>
#include <QSize>

namespace {

// The check box and radio button leave their paint hook to a subclass.
class ButtonTestCheckBox : public CJXCheckBox {
public:
    using CJXCheckBox::CJXCheckBox;
    // Paints nothing, since these tests check keys, state and size only.
    void PaintWidget(QPainter&, const QRect&) override { }
};

class ButtonTestRadioButton : public CJXRadioButton {
public:
    using CJXRadioButton::CJXRadioButton;
    void PaintWidget(QPainter&, const QRect&) override { }
};

// Returns a picture filled with one colour, so a grabbed pixel shows which picture was painted at
// that point.
QPixmap ButtonTestPixmap(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

class ButtonTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Text 3200 is what the picture button reports as its hint until one is set, as
        // PictureButtonTakesTheLargerPictureSizes checks.
        k4test::UseEnglishTexts({ { 3200, "Function" } });
        screen.show();
        // The screen must be the active window, or setFocus on its child buttons would not make
        // hasFocus true, which the focus and hint tests need.
        QApplication::setActiveWindow(&screen);
    }
    void TearDown() override
    {
        // The status bar is a singleton that outlives the widgets; destroying it keeps one test's
        // message out of the next test.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }
    void Key(QWidget* widget, int key)
    {
        CJXWidgetInterface::SendKeyEvent(widget, key, 0);
        // Delivers anything posted while the key was handled before the caller reads the screen's
        // record.
        QCoreApplication::sendPostedEvents();
    }
    // The window behind the buttons: records every key that reaches it.
    KeyRecordingScreen screen { KeyRecordingScreen::AllHooks };
};

TEST_F(ButtonTest, EachClassKeepsOrPassesTheKeys)
{
    auto* button = new CJXButton(&screen, "button");
    auto* check = new ButtonTestCheckBox(&screen, "check");
    auto* radio = new ButtonTestRadioButton(&screen, "radio");
    // The buttons must be shown, because hidden buttons ignore key releases (see
    // HiddenButtonsIgnoreKeyReleasesEntirely).
    for (QWidget* w : QList<QWidget*> { button, check, radio })
        w->show();
    EXPECT_EQ(button->objectName(), "button");
    // The check box's height and the radio button's maximum height are both fixed at 26.
    EXPECT_EQ(check->height(), 26);
    EXPECT_EQ(radio->maximumHeight(), 26);

    // Each case gives a widget, a key and whether that key must also reach the screen. For
    // example, 0x300E stops at the button and at the check box but reaches the screen from the
    // radio button.
    struct Case {
        QWidget* widget;
        int key;
        bool reachesScreen;
    } cases[] = {
        { button, 0x3010, false }, // a digit stops at the button
        { button, 0x300E, false },
        { button, 0x300A, true },
        { button, 0x3004, true }, // long joystick
        { check, 0x3010, true },
        { check, 0x300E, false },
        { check, 0x3001, true },
        { radio, 0x3010, true },
        { radio, 0x300E, true },
        { radio, 0x3003, true },
        { radio, 0x3009, true },
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a key left from an earlier case cannot pass this one.
        screen.keys.clear();
        Key(c.widget, c.key);
        // On failure the message names the widget and prints the key in hex.
        EXPECT_EQ(screen.keys.contains(c.key), c.reachesScreen)
            << c.widget->objectName().toStdString() << " " << std::hex << c.key;
    }
}

TEST_F(ButtonTest, EnterClicksAfterTheAnimationAndClearDoesNot)
{
    auto* button = new CJXButton(&screen, "button");
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    Key(button, 0x300E);
    EXPECT_EQ(clicked.count(), 0);
    // 0x3008 starts the press animation, and clicked comes later from the event loop, so the count
    // is still zero right after the key.
    Key(button, 0x3008);
    EXPECT_EQ(clicked.count(), 0); // not before the animation
    // wait runs the event loop for up to 2000 ms until clicked arrives.
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.count(), 1);
    // The button consumed both 0x300E and 0x3008, so neither reached the screen.
    EXPECT_TRUE(screen.keys.isEmpty());
}

TEST_F(ButtonTest, CheckBoxAndRadioButtonToggleWithEnter)
{
    auto* check = new ButtonTestCheckBox(&screen, "check");
    auto* radio = new ButtonTestRadioButton(&screen, "radio");
    check->show();
    radio->show();
    // 0x3008 flips the check box each time and 0x300E unchecks it. On the radio button, 0x3008
    // checks it and 0x300E leaves it checked.
    Key(check, 0x3008);
    EXPECT_TRUE(check->isChecked());
    Key(check, 0x3008);
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    Key(check, 0x300E);
    EXPECT_FALSE(check->isChecked());
    Key(radio, 0x3008);
    EXPECT_TRUE(radio->isChecked());
    Key(radio, 0x300E);
    EXPECT_TRUE(radio->isChecked());
}

TEST_F(ButtonTest, JoystickMovesTheFocusAlongTheChain)
{
    auto* first = new CJXButton(&screen, "first");
    auto* second = new CJXButton(&screen, "second");
    first->show();
    second->show();
    // Focus starts on the first button. 0x3003 moves it to the next button and emits
    // signalFocusedNextPrevChild with true; 0x3000 moves it back and emits false.
    first->setFocus();
    QSignalSpy moved(first, &CJXButton::signalFocusedNextPrevChild);
    Key(first, 0x3003);
    EXPECT_TRUE(second->hasFocus());
    ASSERT_EQ(moved.count(), 1);
    // This is the first argument of the first emission.
    EXPECT_EQ(moved.at(0).at(0).toBool(), true);
    QSignalSpy back(second, &CJXButton::signalFocusedNextPrevChild);
    Key(second, 0x3000);
    EXPECT_TRUE(first->hasFocus());
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.at(0).at(0).toBool(), false);
    // The buttons consume both joystick keys.
    EXPECT_TRUE(screen.keys.isEmpty());
}

TEST_F(ButtonTest, HiddenButtonsIgnoreKeyReleasesEntirely)
{
    // Neither widget is shown yet, so the key releases below must be dropped before the base class
    // handles them.
    auto* button = new CJXButton(&screen, "button");
    auto* check = new ButtonTestCheckBox(&screen, "check");
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Sent directly rather than through Key, so only this release reaches the hidden check box.
    QKeyEvent enter(QEvent::KeyRelease, 0x3008, Qt::NoModifier);
    QCoreApplication::sendEvent(check, &enter);
    EXPECT_FALSE(check->isChecked());
    // The Qt base would click a pressed button on the space key.
    button->setDown(true);
    QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &space);
    EXPECT_EQ(clicked.count(), 0);

    // Once shown, the same space release on the still-pressed button reaches the Qt base, which
    // clicks it once.
    button->show();
    QKeyEvent again(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &again);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonTest, FocusedButtonIsOrange)
{
    auto* button = new CJXButton(&screen, "button");
    button->show();
    // The focus events are sent directly, so the palette change is tested apart from the window's
    // own focus handling.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(button, &in);
    // Focus in sets the Button role to orange (232, 106, 2); focus out returns it to the palette's
    // Base colour.
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::Button), QColor(232, 106, 2));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(button, &out);
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::Button),
        button->palette().color(QPalette::Active, QPalette::Base));
}

TEST_F(ButtonTest, PictureButtonTakesTheLargerPictureSizes)
{
    CJXEnableDisableButton button(&screen, "pictures");
    // From pictures of 40x30, 60x60 and 44x28 the button takes 44 wide and 30 high, the larger
    // width and height of the first and third pictures. The 60x60 second picture does not enlarge
    // it.
    button.SetEnableDisablePixmaps(ButtonTestPixmap(40, 30, Qt::green), ButtonTestPixmap(60, 60, Qt::red),
        ButtonTestPixmap(44, 28, Qt::blue));
    EXPECT_EQ(button.size(), QSize(44, 30));
    // The size is fixed, because the minimum and maximum sizes match.
    EXPECT_EQ(button.minimumSize(), button.maximumSize());
    EXPECT_EQ(button.GetHintText(), "Function");
}

TEST_F(ButtonTest, PictureButtonPaintsItsPictures)
{
    auto* button = new CJXEnableDisableButton(&screen, "pictures");
    button->SetEnableDisablePixmaps(ButtonTestPixmap(40, 30, Qt::green), ButtonTestPixmap(40, 30, Qt::red),
        ButtonTestPixmap(44, 28, Qt::blue));
    button->show();
    // Grabs a new picture for every pixel, so each check sees the button after the latest state
    // change.
    auto at = [&](int x, int y) { return button->grab().toImage().pixelColor(x, y); };
    // The green first picture fills the top left. The blue third picture covers x 42 only while
    // the button has focus.
    EXPECT_EQ(at(10, 10), QColor(Qt::green));
    EXPECT_NE(at(42, 10), QColor(Qt::blue)); // the focused picture only with the focus
    // SetEnabledFlag(false) switches to the red second picture but leaves the widget enabled in
    // Qt's sense.
    button->SetEnabledFlag(false);
    EXPECT_EQ(at(10, 10), QColor(Qt::red));
    EXPECT_TRUE(button->isEnabled());
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // With focus, the 44-wide blue picture shows and reaches past the 40-wide pictures to x 42.
    EXPECT_EQ(at(42, 10), QColor(Qt::blue));

    // Two pictures only: a plain push button.
    auto* plain = new CJXEnableDisableButton(&screen, "plain");
    // With a null second picture, neither the green nor the blue picture is painted at the checked
    // points.
    plain->SetEnableDisablePixmaps(
        ButtonTestPixmap(40, 30, Qt::green), QPixmap(), ButtonTestPixmap(44, 28, Qt::blue));
    plain->show();
    const QImage image = plain->grab().toImage();
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(42, 10), QColor(Qt::blue));
}

TEST_F(ButtonTest, HintReachesTheStatusBarOnlyWithTheFocus)
{
    // The fixture destroys this singleton after every test, so each test starts with a new bar.
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    ASSERT_NE(bar, nullptr);
    CJXStatusBarWidget::ShowMessage("before");
    auto* button = new CJXEnableDisableButton(&screen, "pictures");
    auto* other = new CJXButton(&screen, "other");
    button->show();
    other->show();
    other->setFocus();
    // Setting the hint while another button has focus leaves the status bar unchanged.
    button->SetHintText("Opens the file");
    EXPECT_EQ(bar->GetCurrentMessage(), "before");
    button->setFocus();
    // When the button gains focus, its hint is shown.
    EXPECT_EQ(bar->GetCurrentMessage(), "Opens the file");

    CJXStatusBarWidget::ShowMessage("before");
    // With an empty hint, gaining focus leaves the earlier message in place and shows nothing
    // blank over it.
    button->SetHintText(QString());
    // Focus moves away and back so that the button gets a new focus-in.
    other->setFocus();
    button->setFocus();
    EXPECT_EQ(bar->GetCurrentMessage(), "before");
}

} // namespace
