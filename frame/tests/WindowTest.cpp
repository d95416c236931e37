/*
 * Tests the base window's size and title, the status-bar handover, hard keys that switch screens,
 * key-release routing, battery hints, sensor delivery, the closing of modal children, and the
 * advanced window's stick and keyboard hooks. WindowTestManager creates recording
 * WindowTestWindows for three ids and removes its cached windows when it goes; tests install it as
 * the static manager, and TearDown clears that pointer. Key events go straight to widgets through
 * sendEvent, and hint timing follows the fixture's clock.
 */
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/tests/WindowTestWindows.h"
#include "frame/widgets/CJXWidget.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

// Records which key hook a key release reached.
class WindowTestModal : public CJXModalWindow {
public:
    // Opens as a sub-window of its parent and paints nothing; the closing test uses it only for
    // its modal loop.
    explicit WindowTestModal(QWidget* parent)
        : CJXModalWindow(parent, Qt::SubWindow)
    {
    }
    void PaintWidget(QPainter&, const QRect&) override { }
};

class WindowTestKeyWidget : public CJXWidget {
public:
    void PaintWidget(QPainter&, const QRect&) override { }
    // Each hook logs its name and the key in lowercase hex without a prefix, so 0x300E becomes
    // "300e", and returns true to claim the key.
    bool OnJoystick(int key) override { return Hit("joystick", key); }
    bool OnJoystickLong(int key) override { return Hit("long", key); }
    bool OnHardKey(int key) override { return Hit("hard", key); }
    bool OnNumericKey(int key) override { return Hit("numeric", key); }
    bool Hit(const char* hook, int key)
    {
        hooks << QString("%1 %2").arg(hook).arg(key, 0, 16);
        return true;
    }
    QStringList hooks;
};

// The manager of the window tests: ids 30000 to 30002 are recording windows.
class WindowTestManager : public CJXWindowManager {
public:
    // The window cache is process-wide and a later manager only forgets
    // what it holds: this manager's windows go with it.
    ~WindowTestManager() override
    {
        k4test::DeleteCachedWindows(*this);
    }
    CJXWindow* CreateWindow(int id) override
    {
        // Ids 30000 to 30002 give windows that log into this manager's list; all other ids go to
        // the base.
        if (id >= 30000 && id <= 30002)
            return new WindowTestWindow(id, &log);
        return CJXWindowManager::CreateWindow(id);
    }
    QStringList log;
};

} // namespace

class WindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The English strings checked below: the status bar's default message and the battery hint
        // texts.
        k4test::UseEnglishTexts({ { 1573, "Ready" }, { 2252, "Battery empty" }, { 2253, "Battery low" },
            { 3127, "Ex battery empty" }, { 3128, "Ex battery low" } });
    }
    void TearDown() override
    {
        // Tests point the static manager at a local one, so it is cleared before that manager is
        // gone.
        CJXWindowManager::s_pWindowManagerInstance = nullptr;
        AppFixture::TearDown();
    }
};

TEST_F(WindowTest, GeometryAndTitle)
{
    WindowTestWindow window(1, nullptr);
    EXPECT_EQ(window.size(), QSize(320, 240));
    // A 19-pixel strip at the top for the title and one at the bottom for the status bar; the
    // title label fills the top strip from x 2.
    EXPECT_EQ(window.contentsMargins(), QMargins(0, 19, 0, 19));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    QLabel* title = window.GetTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parentWidget(), &window);
    EXPECT_EQ(title->geometry(), QRect(2, 0, 233, 19));
    EXPECT_EQ(title->font().pointSize(), 9);
    EXPECT_TRUE(title->font().bold());
    window.SetTitle("Dimensions");
    EXPECT_EQ(title->text(), QString("Dimensions"));
    EXPECT_EQ(window.GetPrice(), 100);
}

TEST_F(WindowTest, OpenConnectsAndTakesTheStatusBar)
{
    // The program's first screen makes the bar; no message made it before.
    CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
    QStringList log;
    WindowTestWindow first(1, &log);
    WindowTestWindow second(2, &log);
    first.show();
    first.WindowOpen();
    ASSERT_TRUE(CJXStatusBarWidget::CheckInstance());
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    EXPECT_EQ(bar->parentWidget(), &first);
    // y 221 is the 240-pixel height minus the 19-pixel bottom strip.
    EXPECT_EQ(bar->pos(), QPoint(0, 221));
    EXPECT_EQ(bar->GetCurrentMessage(), QString("Ready"));
    EXPECT_TRUE(bar->isVisible());
    CJXStatusBarWidget::ShowMessage("Other");
    // Opening the second window moves the bar onto it and resets the message changed just before
    // to "Ready".
    second.WindowOpen();
    EXPECT_EQ(bar->parentWidget(), &second);
    EXPECT_EQ(bar->GetCurrentMessage(), QString("Ready"));

    log.clear();
    emit app->signalUnitsChanged();
    emit receiver->signalBatteryChanged(0);
    // Both open windows receive each signal, first before second.
    EXPECT_EQ(log, QStringList({ "Units 1", "Units 2", "Battery0 1", "Battery0 2" }));
    // Closing disconnects the first window, so only the second still hears the units signal.
    first.WindowClose();
    log.clear();
    emit app->signalUnitsChanged();
    EXPECT_EQ(log, QStringList({ "Units 2" }));
}

TEST_F(WindowTest, ScreenKeysSwitchAndReportTrueEvenWhenRefused)
{
    WindowTestManager manager;
    CJXWindowManager::s_pWindowManagerInstance = &manager;
    ASSERT_TRUE(CJXWindowManager::SwitchTo(30000, QVariant()));
    // The window created for the first switch; it is used at the end to test a key that does not
    // switch.
    auto* window = static_cast<WindowTestWindow*>(manager.GetWindowCache().Take(30000));
    ASSERT_NE(window, nullptr);
    struct Case {
        int key;
        int id;
    } cases[] = { { 0x300B, 30001 }, { 0x300C, 30002 }, { 0x300A, 30000 } };
    for (const Case& c : cases) {
        auto* current
            = static_cast<WindowTestWindow*>(manager.GetWindowCache().Take(manager.GetCurrentWindowId()));
        // A window that refuses to close keeps the screen, yet OnHardKey still reports the key as
        // handled.
        current->canClose = false;
        EXPECT_TRUE(current->OnHardKey(c.key));
        EXPECT_NE(manager.GetCurrentWindowId(), c.id);
        current->canClose = true;
        EXPECT_TRUE(current->OnHardKey(c.key));
        EXPECT_EQ(manager.GetCurrentWindowId(), c.id);
    }
    // Other keys go to the widget base.
    EXPECT_FALSE(window->OnHardKey(0x3009));
}

TEST_F(WindowTest, KeyReleasesReachTheirHooks)
{
    struct Case {
        int key;
        const char* hook;
    } cases[] = {
        { 0x3000, "joystick 3000" },
        { 0x3003, "joystick 3003" },
        { 0x3004, "long 3004" },
        { 0x3007, "long 3007" },
        { 0x3008, "hard 3008" },
        { 0x300E, "hard 300e" },
        { 0x3027, "hard 3027" },
        { 0x302A, "hard 302a" },
        { 0x300F, "numeric 300f" },
        { 0x3026, "numeric 3026" },
        { 0x3025, "numeric 3025" },
        { 0x301B, "numeric 301b" },
    };
    for (const Case& c : cases) {
        WindowTestKeyWidget widget;
        widget.show();
        // A release with no autorepeat and a count of 1 is what the hooks respond to.
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(&widget, &release);
        EXPECT_EQ(widget.hooks, QStringList({ c.hook })) << c.key;
    }
    WindowTestKeyWidget widget;
    // An ordinary letter key reaches none of the four hooks.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &other);
    EXPECT_TRUE(widget.hooks.isEmpty());

    // A window takes keys only while it is visible.
    WindowTestManager manager;
    CJXWindowManager::s_pWindowManagerInstance = &manager;
    WindowTestWindow window(7, nullptr);
    // 0x300C switches to 30002, as in the hard-key test, but only after the window is shown.
    QKeyEvent result(QEvent::KeyRelease, 0x300C, Qt::NoModifier, QString(), false, 1);
    QCoreApplication::sendEvent(&window, &result);
    // -1: the hidden window ignored the key, so no window is current yet.
    EXPECT_EQ(manager.GetCurrentWindowId(), -1);
    window.show();
    QCoreApplication::sendEvent(&window, &result);
    EXPECT_EQ(manager.GetCurrentWindowId(), 30002);
}

TEST_F(WindowTest, BatteryHintsFollowTheSixSecondRule)
{
    WindowTestWindow window(1, nullptr);
    window.show();
    window.WindowOpen();
    // Status 1 shows the empty hint as an error frame.
    window.OnBattery(1);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), QString("Battery empty"));
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetFrame().GetType(),
        CJXPixmapFrame::TYPE_HINT_ERROR);
    CJXHintWidget::HideMessage();
    // 5000 ms after the first hint, the same status shows nothing; at 6000 ms in total it shows
    // again.
    clock.Advance(5000);
    window.OnBattery(1);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    clock.Advance(1000);
    window.OnBattery(1);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    CJXHintWidget::HideMessage();

    // Opening the window again shows it at once.
    window.WindowClose();
    // Reopening resets the wait, so the next hint appears without any clock advance.
    window.WindowOpen();
    // Both bits: only the empty hint, and the low hint is still free.
    window.OnBattery(3);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), QString("Battery empty"));
    // Status 2 shows the low hint at once in a warning frame, because only the empty hint was
    // used.
    window.OnBattery(2);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), QString("Battery low"));
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetFrame().GetType(),
        CJXPixmapFrame::TYPE_HINT_WARNING);
    // The strip above the status bar.
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->parentWidget(), &window);
    // The hint spans the full 320-pixel width of its window.
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->width(), 320);
}

TEST_F(WindowTest, SensorSignalsReachOnlyTheVisibleActiveWindow)
{
    QStringList log;
    WindowTestWindow first(1, &log);
    WindowTestWindow second(2, &log);
    first.WindowOpen();
    second.WindowOpen();
    log.clear();
    // Opened but not shown, neither window gets the signal.
    emit receiver->signalSensorChanged(5, 6, CJXValueSet(), true);
    EXPECT_TRUE(log.isEmpty());
    first.show();
    second.show();
    // Of two visible windows, only the active one logs the sensor, with "done" added for a
    // finished reading.
    QApplication::setActiveWindow(&first);
    ASSERT_EQ(QApplication::activeWindow(), &first);
    emit receiver->signalSensorChanged(5, 6, CJXValueSet(), true);
    EXPECT_EQ(log, QStringList({ "Sensor5done 1" }));
    first.hide();
    log.clear();
    // After hiding, the first window no longer receives readings, even as the active window.
    emit receiver->signalSensorChanged(5, 6, CJXValueSet(), false);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WindowTest, ClosingEndsModalChildren)
{
    WindowTestWindow window(1, nullptr);
    window.show();
    auto* popup = new WindowTestModal(&window);
    auto* menu = new CJXMenu(&window);
    int menuResult = 5;
    int popupResult = 5;
    // The menu runs inside the popup's loop, and the window closes inside both.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(menu->IsModalWindowActive());
            EXPECT_TRUE(popup->IsModalWindowActive());
            window.WindowClose();
        });
        menuResult = menu->ModalExec();
    });
    popupResult = popup->ModalExec();
    // Both nested loops return -1 once the window closes.
    EXPECT_EQ(menuResult, -1);
    EXPECT_EQ(popupResult, -1);
    EXPECT_FALSE(popup->IsModalWindowActive());
    EXPECT_TRUE(popup->isHidden());
}

TEST_F(WindowTest, AdvancedWindowAlsoFollowsSticksAndKeyboards)
{
    WindowTestAdvancedWindow window;
    // Before WindowOpen, the window does not react to stick changes.
    emit receiver->signalPendriveChanged(1);
    EXPECT_TRUE(window.log.isEmpty());
    window.WindowOpen();
    emit receiver->signalPendriveChanged(1);
    emit receiver->signalUSBKeyboardChanged(0);
    EXPECT_EQ(window.log, QStringList({ "Pendrive1", "Keyboard0" }));
    // After closing, further changes are not logged.
    window.WindowClose();
    emit receiver->signalPendriveChanged(0);
    EXPECT_EQ(window.log.size(), 2);
}
