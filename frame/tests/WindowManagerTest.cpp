/*
 * Drives CJXWindowManager through a subclass whose factory makes logging test windows for ids 1 to
 * 99 and hands other ids to the base factory. Test windows are given the manager's log, and the
 * manager's own hooks write to it too, so tests can compare one list against the exact order of
 * creating, opening and closing. Before each test the fixture installs the manager as the
 * program's instance, and afterwards it deletes the manager together with its cached windows. The
 * tests cover the window stack, the five-window cache, nested modal switches, late initialization,
 * key blocking during a switch and the waiting cursor, which is drawn in a child process.
 */
#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardwareIO.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/settings/CJXMainConfiguration.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/tests/WindowTestWindows.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXFBPixmap.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QSize>
#include <QString>
#include <QTimer>

#include <unistd.h>

namespace {

// Test windows have ids 1 to 99; the framework ids go to the base factory.
class WindowManagerTestManager : public CJXWindowManager {
public:
    // Logs every request first, so the log also shows ids that the base factory handles. refused
    // makes CanOpen fail for chosen ids, and onCreate lets a test attach behaviour to each new
    // window before the manager uses it.
    CJXWindow* CreateWindow(int id) override
    {
        log << QString("Factory %1").arg(id);
        // Zero, negative ids and ids from 100 upward go to the base factory, which creates
        // framework windows and returns null for ids it does not know.
        if (id <= 0 || id >= 100)
            return CJXWindowManager::CreateWindow(id);
        auto* window = new WindowTestWindow(id, &log);
        window->canOpen = !refused.contains(id);
        if (onCreate)
            onCreate(window);
        return window;
    }
    // Only logs, without calling the base, so its place in the log shows that it runs before the
    // old window's Close.
    void WindowHasBeenClosed(int id) override { log << QString("HasBeenClosed %1").arg(id); }
    void LateInitialization() override
    {
        log << "LateInitialization";
        // The base is still called, so that settings it applies take effect, such as the shortcut
        // flag checked in the late-initialization test.
        CJXWindowManager::LateInitialization();
    }

    QStringList log;
    QList<int> refused;
    std::function<void(WindowTestWindow*)> onCreate;
};

} // namespace

class WindowManagerTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        manager = new WindowManagerTestManager();
        // SwitchTo and the other static calls go through this instance pointer, so it has to be
        // set before any test uses them.
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }
    void TearDown() override
    {
        // Deletes the cached windows, clears the instance pointer and deletes the manager, so no
        // window outlives the test.
        k4test::DeleteWindowManager(manager);
        AppFixture::TearDown();
    }
    WindowTestWindow* Window(int id)
    {
        // Tests call this repeatedly for one id and still get the window, so Take leaves it
        // cached; the cast holds only for ids 1 to 99, whose windows the test factory made.
        return static_cast<WindowTestWindow*>(manager->GetWindowCache().Take(id));
    }

    WindowManagerTestManager* manager = nullptr;
};

TEST_F(WindowManagerTest, HooksRunInOrder)
{
    // The first switch runs LateInitialization, then the factory and the window's hooks from
    // CanOpen through Open. The parameter reaches the window, which becomes visible and active.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant(11)));
    EXPECT_EQ(manager->log,
        QStringList({ "LateInitialization", "Factory 1", "CanOpen 1", "Created 1", "Limit 1", "Language 1",
            "Units 1", "Open 1" }));
    EXPECT_EQ(Window(1)->GetParameter(), QVariant(11));
    EXPECT_TRUE(Window(1)->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Window(1));
    manager->log.clear();
    // The new window is fully prepared before the old one is told it has closed and is closed, and
    // Open comes last.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    EXPECT_EQ(manager->log,
        QStringList({ "Factory 2", "CanOpen 2", "Created 2", "Limit 2", "Language 2", "Units 2",
            "HasBeenClosed 1", "Close 1", "Open 2" }));
    // Back to a cached window: no creation hooks.
    manager->log.clear();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(manager->log, QStringList({ "CanOpen 1", "HasBeenClosed 2", "Close 2", "Open 1" }));
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);

    // The current window again: refused without a hook.
    manager->log.clear();
    EXPECT_FALSE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_TRUE(manager->log.isEmpty());
}

TEST_F(WindowManagerTest, TheStackFollowsTheWalk)
{
    // With nothing opened, every id query returns 0 and going back fails.
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_EQ(CJXWindowManager::GetPreviousWindowId(), 0);
    EXPECT_EQ(CJXWindowManager::GetStartingWindowId(), 0);
    EXPECT_FALSE(CJXWindowManager::SwitchToPrevious(QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 1);
    EXPECT_EQ(CJXWindowManager::GetPreviousWindowId(), 0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(3, QVariant()));
    EXPECT_EQ(CJXWindowManager::GetStartingWindowId(), 2);
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1, 2, 3 }));
    // The previous id is the entry below the top, so the stack 1, 2, 3 gives 2.
    EXPECT_EQ(CJXWindowManager::GetPreviousWindowId(), 2);
    // An id on the stack pops the ids above it.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1 }));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(4, QVariant()));
    // Going back from 4 pops it, which leaves the stack as 1 with window 1 current.
    ASSERT_TRUE(CJXWindowManager::SwitchToPrevious(QVariant()));
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1 }));
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);
    EXPECT_EQ(CJXWindowManager::GetStartingWindowId(), 1);
    // The last window stays when there is nothing to go back to.
    EXPECT_FALSE(CJXWindowManager::SwitchToPrevious(QVariant()));
    // A failed step back from the last window still leaves the stack empty.
    EXPECT_TRUE(manager->GetWindowStack().isEmpty());

    // Switching disabled: nothing moves.
    CJXWindowManager::EnableWindowSwitching(false);
    EXPECT_FALSE(CJXWindowManager::SwitchTo(2, QVariant()));
    EXPECT_FALSE(CJXWindowManager::ModalSwitchTo(2, QVariant()));
    EXPECT_TRUE(manager->GetWindowStack().isEmpty());
}

TEST_F(WindowManagerTest, RefusedAndUnknownWindows)
{
    manager->refused = { 5 };
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    manager->log.clear();
    EXPECT_FALSE(CJXWindowManager::SwitchTo(5, QVariant()));
    EXPECT_FALSE(CJXWindowManager::SwitchTo(5, QVariant()));
    // Created and cached once, asked each time; the stack stays.
    EXPECT_EQ(manager->log.count("Factory 5"), 1);
    EXPECT_EQ(manager->log.count("CanOpen 5"), 2);
    EXPECT_FALSE(manager->log.contains("Close 1"));
    EXPECT_TRUE(manager->GetWindowCache().Contains(5));
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1 }));
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);

    // An id the factory cannot create enters neither stack nor cache.
    EXPECT_FALSE(CJXWindowManager::SwitchTo(29999, QVariant()));
    EXPECT_FALSE(manager->GetWindowCache().Contains(29999));
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1 }));

    // Framework ids create the framework's windows.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    // WINDOW_MAIN_CONFIGURATION creates a CJXMainConfiguration that is cached under 30008.
    EXPECT_NE(qobject_cast<CJXMainConfiguration*>(manager->GetWindowCache().Take(30008)), nullptr);
    for (int id : { 30006, 30007, 30009, 30010, 30012, 30014, 30015, 30016, 30017, 30018 }) {
        // Calling the base factory directly creates each framework window without caching or
        // opening it, so the test deletes it itself; 30011 gives null.
        CJXWindow* window = manager->CJXWindowManager::CreateWindow(id);
        EXPECT_NE(window, nullptr) << id;
        delete window;
    }
    EXPECT_EQ(manager->CJXWindowManager::CreateWindow(30011), nullptr);
    EXPECT_TRUE(manager->IsResultsWindow(30002));
    EXPECT_FALSE(manager->IsResultsWindow(30001));
}

TEST_F(WindowManagerTest, TheCacheKeepsTheFiveMostRecent)
{
    for (int id = 1; id <= 12; ++id)
        ASSERT_TRUE(CJXWindowManager::SwitchTo(id, QVariant()));
    EXPECT_EQ(manager->GetWindowCache().GetKeysList(), QList<int>({ 8, 9, 10, 11, 12 }));
    // Twelve switches leave only ids 8 to 12 cached. Ids 1 to 7 were each destroyed and then
    // deleted, in the order they were created.
    QStringList destroyed;
    for (const QString& line : manager->log)
        if (line.startsWith("Destroyed") || line.startsWith("Deleted"))
            destroyed << line;
    QStringList expected;
    for (int id = 1; id <= 7; ++id)
        expected << QString("Destroyed %1").arg(id) << QString("Deleted %1").arg(id);
    EXPECT_EQ(destroyed, expected);
    // Usage is the cache's total after eviction, which is 500 with the five windows left.
    EXPECT_EQ(CJXWindowCache::GetMemoryUsage(), 500);
}

TEST_F(WindowManagerTest, AWindowDeletedElsewhereIsCreatedAgain)
{
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    // Deleting the window behind the cache's back leaves its id listed, and the next switch to 1
    // must create it again rather than reuse the deleted one.
    delete Window(1);
    EXPECT_TRUE(manager->GetWindowCache().Contains(1));
    manager->log.clear();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_TRUE(manager->log.contains("Created 1"));
    ASSERT_NE(Window(1), nullptr);
    EXPECT_TRUE(Window(1)->isVisible());
}

TEST_F(WindowManagerTest, ModalSwitchesNestUntilSwitchedBack)
{
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    QStringList order;
    // Window 2 opens window 3 modally; 3 switches back, then 2 does.
    bool innerReturned = false;
    // The outer timer fires inside the loop of ModalSwitchTo(2) and the inner one inside the loop
    // of ModalSwitchTo(3), so each SwitchToPrevious ends the innermost loop and order records the
    // unwinding.
    QTimer::singleShot(0, [&] {
        order << "in 2";
        QTimer::singleShot(0, [&] {
            order << "in 3";
            EXPECT_TRUE(CJXWindowManager::SwitchToPrevious(QVariant()));
            order << "3 back";
        });
        innerReturned = CJXWindowManager::ModalSwitchTo(3, QVariant());
        order << "3 returned";
        EXPECT_EQ(manager->GetCurrentWindowId(), 2);
        EXPECT_TRUE(CJXWindowManager::SwitchToPrevious(QVariant()));
        order << "2 back";
    });
    // Returns only after window 2 switches back, leaving window 1 current and the stack as 1.
    EXPECT_TRUE(CJXWindowManager::ModalSwitchTo(2, QVariant()));
    order << "2 returned";
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(order, QStringList({ "in 2", "in 3", "3 back", "3 returned", "2 back", "2 returned" }));
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 1 }));

    // From the only window on the stack: the loop ends and the window closes.
    CJXWindowManager::ClearWindowStackCache();
    manager->log.clear();
    // After ClearWindowStackCache nothing lies under 4, so the step back fails, yet the modal loop
    // still ends and ModalSwitchTo returns true.
    QTimer::singleShot(0, [&] { EXPECT_FALSE(CJXWindowManager::SwitchToPrevious(QVariant())); });
    EXPECT_TRUE(CJXWindowManager::ModalSwitchTo(4, QVariant()));
    EXPECT_TRUE(manager->log.contains("Close 4"));
    EXPECT_TRUE(manager->GetWindowStack().isEmpty());
}

TEST_F(WindowManagerTest, LateInitializationRunsWheneverTheWalkStartsAfresh)
{
    // The settings file hides menu shortcuts; LateInitialization applies this, as the shortcut
    // check after the first switch shows.
    WriteIni("settings", "[General]\nJX_HIDE_MENU_SHORTCUTS=1\n");
    ASSERT_TRUE(CSAApplicationProfile::GetInstance()->Init("frametest"));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(manager->log.count("LateInitialization"), 1);
    EXPECT_FALSE(CJXListWidget::AreNumericalShortcutsShown());
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    EXPECT_EQ(manager->log.count("LateInitialization"), 1);
    // After the stack was cleared, with windows cached.
    CJXWindowManager::ClearWindowStackCache();
    // Clearing the stack leaves no current window, reported as -1, and the next switch that
    // creates a window runs LateInitialization again.
    EXPECT_EQ(manager->GetCurrentWindowId(), -1);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(3, QVariant()));
    EXPECT_EQ(manager->log.count("LateInitialization"), 2);
    // A cached window is not created, so nothing runs.
    CJXWindowManager::ClearWindowStackCache();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    EXPECT_EQ(manager->log.count("LateInitialization"), 2);
}

TEST_F(WindowManagerTest, NoKeyReachesWidgetsDuringASwitch)
{
    ASSERT_TRUE(app->Initialize());
    CJXHardware* hardware = CJXHardware::GetInstance();
    hardware->EnableAll(true);
    HardwareEventRecorder keys;
    // Hardware events go to a recorder rather than a window, so anything the switch lets through
    // gets seen.
    hardware->SetJXEventTarget(&keys);
    // A digit key pressed and released while window 2 opens.
    auto clickDigit = [this](uint32_t seconds) {
        // Each click writes a 16-byte input record for the press and then the release, and has the
        // hardware IO read it straight away.
        for (int value : { 1, 0 }) {
            const QByteArray record = InputRecord(seconds, 0, 1, 2, value);
            ASSERT_EQ(write(keyWriter, record.constData(), 16), 16);
            CJXHardware::GetHardwareIO()->slotSendHardKeysJXEvents(0);
        }
    };
    // The click runs from window 2's Open hook, so it happens inside the switch, and none of its
    // events may be posted.
    manager->onCreate = [&](WindowTestWindow* window) { window->onOpen = [&] { clickDigit(100); }; };
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    QList<HardwareEventRecorder::Posted> during = keys.Take();
    EXPECT_TRUE(during.isEmpty());
    // Outside a switch the same keys arrive.
    clickDigit(200);
    QList<HardwareEventRecorder::Posted> after = keys.Take();
    ASSERT_FALSE(after.isEmpty());
    // The first event after the switch is a hard-key event.
    EXPECT_EQ(after[0].id, CJXHardwareIO::HARD_KEY_EVENT);
}

TEST_F(WindowManagerTest, WaitingCursorIsPaintedOnEditionOneOnly)
{
    for (const char* edition : { "LUMOVEX Dezed Ex", "LUMOVEX Dezed" }) {
        // Each edition runs in a child process, since it sets environment variables and a display
        // scheme. The child's exit code is the frame-buffer hold count, or 95 to 99 to mark where
        // it stopped.
        const int holds = k4test::RunInChild([&] {
            qputenv("DodEziraz_TypeOfDevice", edition);
            // A waiting picture of our own, red on the fake frame buffer.
            CDSDisplayScheme::RemoveScheme();
            const QString data = k4test::Sysroot() + "/cursor";
            QDir().mkpath(data + "/images");
            qputenv("DBDIR", data.toLocal8Bit());
            if (!CDSDisplayScheme::InitScheme()
                || !k4test::WriteImage(CDSDisplayScheme::ConvertPath(
                                           CDSDisplayScheme::GetPixmapPath(0x5001000).toLatin1().constData()),
                    QSize(12, 12), Qt::red))
                return 95;
            if (!CJXWindowManager::SwitchTo(1, QVariant()))
                return 99;
            // The frame buffer must not still be held once the switch has returned.
            if (frameBuffer.held)
                return 98;
            const CJXFBPixmap cursor(CDSDisplayScheme::GetPixmap(0x5001000));
            // With no hold or an empty picture there is no drawing to check, so the count is
            // returned as it is.
            if (frameBuffer.holds == 0 || cursor.m_iRowCount == 0)
                return frameBuffer.holds;
            // The picture is centred on the 320 x 240 screen: nothing is
            // written outside its lines and pixels.
            const int left = (320 - cursor.m_iRowLength) / 2;
            const int top = (240 - cursor.m_iRowCount) / 2;
            bool written = false;
            for (int line = 0; line < frameBuffer.lines; ++line)
                for (int pixel = 0; pixel < frameBuffer.height; ++pixel) {
                    if (!frameBuffer.pixels[line * frameBuffer.height + pixel])
                        continue;
                    if (line < left || line >= left + cursor.m_iRowCount || pixel < top
                        || pixel >= top + cursor.m_iRowLength)
                        return 97;
                    written = true;
                }
            return written ? frameBuffer.holds : 96;
        });
        // Only the edition ending in "Ex" paints the cursor, with one hold; the other edition
        // paints nothing.
        EXPECT_EQ(holds, QByteArray(edition).endsWith("Ex") ? 1 : 0) << edition;
    }
}
