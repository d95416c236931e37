// The flatness window manager and its menu, the screen base with its keys,
// zoom entries and LEDs, and the switching between the results screens.

#include "apps/flat/tests/FlatFixture.h"
#include "apps/flat/tests/FlatLevelTraits.h"

#include "apps/flat/app/CFLMenu.h"
#include "apps/level/tests/LevelWindowsTests.h"
#include "devscreens/CMSXYView.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "levelviews/CWEViewRectangular.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs the shared level window tests with the flat traits, then checks the flat parts of the
// program. These are how the window factory splits ids between the framework and the device
// screens, the common file commands, the screen base's keys and menu commands, the remembered
// results screen, the zoom menu entries and the LEDs. Most tests build a small surface with
// MakeSurface and put windows on the fixture's manager with StartOn. They then read the window on
// top from CJXWindowManager::GetTopWindowId. The results screen memory lives in static members of
// CFLResultsWindow, which several calls here read and change.
INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelWindowsTest, FlatLevelTraits);

// Adds to the shared level windows fixture a reader that flattens a window's menu as the window
// itself builds it.
class FlatWindowsTest : public LevelWindowsFixture<FlatLevelTraits> {
protected:
    // The window's menu: (id, shortcut) of its entries, sub-entries after
    // their entry.
    static QList<QPair<int, int>> MenuEntries(CJXWindow* window)
    {
        // A throwaway menu filled by the window's own InitializeMenu, so the list matches what the
        // window offers right now; the result changes with the surface and the view's zoom state.
        CJXMenu menu(window);
        window->InitializeMenu(menu);
        QList<QPair<int, int>> entries;
        // Only one level of nesting is read: each entry is followed by its direct sub-entries. An
        // empty list means the window added nothing.
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            entries << qMakePair(item.m_iId, item.m_iShortcut);
            if (const CJXOptionList* sub = item.GetSubItems())
                for (const CJXOptionListItem& subItem : sub->m_items)
                    entries << qMakePair(subItem.m_iId, subItem.m_iShortcut);
        }
        return entries;
    }
};

TEST_F(FlatWindowsTest, TheFactoryHandsIdsToTheFrameworkAndTheDeviceScreens)
{
    CFLWindowManager factory;
    // Ids from both ranges plus 12345, which no factory knows. For each id, the flat factory must
    // agree with the factory that IsFrameworkWindow picks, both on whether a window exists and on
    // its class name.
    for (int id : { 30006, 30008, 30018, 40001, 40005, 30011, 30015, 12345 }) {
        CJXWindowManager plain;
        CMSWindowManager device;
        CJXWindow* ours = factory.CreateWindow(id);
        CJXWindow* theirs = CFLWindowManager::IsFrameworkWindow(id) ? plain.CreateWindow(id) : device.CreateWindow(id);
        // Nullness is compared first, so an id both factories refuse still passes.
        EXPECT_EQ(ours == nullptr, theirs == nullptr) << id;
        if (ours && theirs) {
            EXPECT_STREQ(ours->metaObject()->className(), theirs->metaObject()->className()) << id;
        }
        // The test owns both windows; deleting a null pointer does nothing.
        delete ours;
        delete theirs;
    }
    // The device screens' factory makes the Gyrenta view; nothing makes 30015.
    CJXWindow* gyrenta = factory.CreateWindow(40001);
    EXPECT_NE(gyrenta, nullptr);
    delete gyrenta;
    EXPECT_EQ(factory.CreateWindow(30015), nullptr);
    // Id 0 is the flat wizard; the conditional keeps a missing wizard from being dereferenced and
    // makes the comparison fail instead.
    CJXWindow* wizard = factory.CreateWindow(0);
    EXPECT_STREQ(wizard ? wizard->metaObject()->className() : "", "CFLNewSurfaceWizard");
    // The menu is parented to the wizard, so deleting the wizard also deletes the menu through
    // Qt's parent ownership.
    CJXMenu* menu = factory.CreateMenuMethod(wizard);
    EXPECT_STREQ(menu->metaObject()->className(), "CFLMenu");
    EXPECT_EQ(menu->parent(), wizard);
    delete wizard;
    CJXWindow* xy = factory.CreateWindow(6);
    // dynamic_cast accepts a CMSXYView or any subclass of it.
    EXPECT_NE(dynamic_cast<CMSXYView*>(xy), nullptr);
    delete xy;
}

TEST_F(FlatWindowsTest, CommonFileCommandsOfTheProgram)
{
    using Entries = QList<QPair<int, int>>;
    // The flat file controller singleton is created before the entries are read.
    CFLFileController::CreateInstance();
    MakeSurface(2, 2, 100.0, 100.0);
    // With the modified flag cleared, the just-initialised flag alone decides whether 1357 is
    // offered.
    Grid()->ClearModified();
    // Just initialised: open and resume, but neither save nor new.
    CJXFileController::SetJustInitialised(true);
    // Pairs are (id, shortcut) in menu order, so the list fixes both the order and each shortcut.
    EXPECT_EQ(CommonEntries(), (Entries { { 1352, 1 }, { 1357, 4 }, { 1353, 5 }, { 1354, 6 }, { 1358, 7 },
                                   { 1355, 8 }, { 1350, 0 } }));
    // Unchanged and not just initialised: nothing to resume.
    CJXFileController::SetJustInitialised(false);
    EXPECT_FALSE(CommonEntries().contains(qMakePair(1357, 4)));
}
TEST_F(FlatWindowsTest, KeysOfTheScreenBase)
{
    MakeSurface(2, 2, 100.0, 100.0);
    // Opening 4 and then 5 puts 5 on top of 4, so back has a previous window to return to.
    StartOn(manager, 4);
    StartOn(manager, 5);
    auto* window = Window<FlatTestScreen<CFLWindow>>(5);
    // Back returns to the previous window, unless the screen refuses to close.
    window->canClose = false;
    // With canClose false the key is still reported as handled, but the top window stays 5.
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 5);
    window->canClose = true;
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 4);

    auto* other = Window<FlatTestScreen<CFLWindow>>(4);
    EXPECT_TRUE(other->OnHardKey(0x300B));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30001);
    EXPECT_TRUE(Window<CFLWindow>(30001)->OnHardKey(0x300A));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    // Long joystick presses and 0x3013 are left unhandled by the screen base.
    for (int key : { 0x3004, 0x3005, 0x3006, 0x3007 })
        EXPECT_FALSE(other->OnJoystickLong(key)) << key;
    EXPECT_FALSE(other->OnHardKey(0x3013));

    // The menu's screen commands act as the keys.
    StartOn(manager, 4);
    // keys records what the test screen received; it is cleared so it holds only what the menu
    // commands send.
    other->keys.clear();
    other->OnMenu(1346);
    other->OnMenu(1345);
    // 1346 sends the key that opened 30001 and 1345 the one that opened 30000, and the manager
    // records both openings in that order.
    EXPECT_EQ(other->keys, (QList<int> { 0x300B, 0x300A }));
    EXPECT_EQ(manager->openings, (QList<int> { 30001, 30000 }));
}

TEST_F(FlatWindowsTest, TheResultsKeyOpensTheResultsScreenShownLast)
{
    MakeSurface(2, 2, 100.0, 100.0);
    StartOn(manager, 4);
    auto* window = Window<FlatTestScreen<CFLWindow>>(4);
    // At first the graphical results.
    EXPECT_TRUE(window->OnHardKey(0x300C));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    EXPECT_EQ(CFLResultsWindow::GetNextResultsScreen(), 1);
    // Switching to screen 1 opens window 3 and sets the next screen back to 0, so the two screens
    // alternate.
    ASSERT_TRUE(CFLResultsWindow::SwitchToResultsScreen(1));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    EXPECT_EQ(CFLResultsWindow::GetNextResultsScreen(), 0);
    StartOn(manager, 4);
    // Menu command 1347 acts like the results key and reopens the screen shown last, 3, not the
    // graphical one.
    window->OnMenu(1347);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    // A forced screen wins over the cycle.
    CFLResultsWindow::s_eForcedNextScreen = 1;
    EXPECT_EQ(CFLResultsWindow::GetNextResultsScreen(), 1);
    CFLResultsWindow::s_eForcedNextScreen = -1;

    // No third screen: nothing switches and the memory stays.
    EXPECT_FALSE(CFLResultsWindow::SwitchToResultsScreen(2));
    // Both out-of-range indexes are refused: 2 lies above the two screens and -1 below them.
    EXPECT_FALSE(CFLResultsWindow::SwitchToResultsScreen(-1));
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 1);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    // A refused switch keeps it too.
    CJXWindowManager::EnableWindowSwitching(false);
    // With switching disabled the switch fails, and s_eCurrentScreen keeps 1.
    EXPECT_FALSE(CFLResultsWindow::SwitchToResultsScreen(0));
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 1);
}

TEST_F(FlatWindowsTest, ZoomEntriesFollowThePointsAndTheZoom)
{
    StartOn(manager, 4);
    CFLWindow* window = Window<CFLWindow>(4);
    using Entries = QList<QPair<int, int>>;
    // One point: no zoom.
    MakeSurface(1, 1, 0.0, 0.0);
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    ASSERT_NE(view, nullptr);
    // The viewport is reset after each new surface so that the view fits it before any zoom state
    // is read.
    view->ResetViewport(true);
    EXPECT_EQ(MenuEntries(window), Entries());

    MakeSurface(5, 4, 1000.0, 600.0);
    view->ResetViewport(true);
    ASSERT_FALSE(view->IsZoomedIn());
    ASSERT_FALSE(view->IsZoomedOut());
    // Neither zoom limit is reached: entry 9 comes with all three sub-entries, 10, 11 and 12, with
    // shortcuts 1, 2 and 3.
    EXPECT_EQ(MenuEntries(window), (Entries { { 9, 9 }, { 10, 1 }, { 11, 2 }, { 12, 3 } }));
    // The menu's commands zoom: out fully, then in fully.
    for (int i = 0; i < 100 && !view->IsZoomedOut(); ++i)
        window->OnMenu(11);
    ASSERT_TRUE(view->IsZoomedOut());
    // Fully zoomed out, 11 and 12 are gone and 10 zooms back in; fully zoomed in, 10 is gone.
    EXPECT_EQ(MenuEntries(window), (Entries { { 9, 9 }, { 10, 1 } }));
    for (int i = 0; i < 100 && !view->IsZoomedIn(); ++i)
        window->OnMenu(10);
    ASSERT_TRUE(view->IsZoomedIn());
    EXPECT_EQ(MenuEntries(window), (Entries { { 9, 9 }, { 11, 2 }, { 12, 3 } }));
    window->OnMenu(12);
    EXPECT_FALSE(view->IsZoomedIn());

    // No view controller: no zoom, and the commands do nothing.
    CWEViewController::DeleteInstance();
    EXPECT_EQ(MenuEntries(window), Entries());
    window->OnMenu(10);
    window->OnMenu(11);
    EXPECT_EQ(CWEViewController::GetInstance(), nullptr);
}

TEST_F(FlatWindowsTest, LedsNeedTheHardwareUnit)
{
    CJXSingleton<CJXHardware>::DestroyInstance();
    // With no hardware instance, both LED calls return false.
    EXPECT_FALSE(CFLWindow::SetOnlyTheseLedsOn(4));
    EXPECT_FALSE(CFLWindow::SetLedsOff(92));

    k4test::McuDaemonSimulator daemon;
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/dev")));
    // The device memory file is created under the test system root and given its size with
    // ftruncate before the daemon starts and the hardware initialises.
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0x2000000), 0);
    close(fd);
    ASSERT_TRUE(daemon.Start());
    ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    ASSERT_NE(unit, nullptr);
    // Mask 92 holds bits 4, 8, 16 and 64. Turning on only 8 leaves 8 alone within that mask, and
    // SetLedsOff(92) then clears all four bits.
    EXPECT_TRUE(CFLWindow::SetOnlyTheseLedsOn(8));
    EXPECT_EQ(unit->GetLedsOnMask() & 92, 8);
    EXPECT_TRUE(CFLWindow::SetLedsOff(92));
    EXPECT_EQ(unit->GetLedsOnMask() & 92, 0);
    CJXSingleton<CJXHardware>::DestroyInstance();
    daemon.Stop();
}

} // namespace
