/*
 * Switches between full-screen windows by id. Each switch looks the target up in the window cache
 * or has the registered manager instance create it, closes the window being left, adjusts the
 * stack of visited ids and opens the target. Going back pops the stack and switches to the new
 * top, and a modal switch runs a nested event loop that the next backward switch exits. The static
 * entry points act on s_pWindowManagerInstance and do nothing without it or while switching is
 * disabled; hardware keystrokes are held back for the duration of each switch.
 */
#include "frame/app/CJXWindowManager.h"

#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareIO.h"
#include "frame/popups/CJXFileInfoWindow.h"
#include "frame/popups/CJXFileOpenWindow.h"
#include "frame/popups/CJXFileSaveWindow.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainApplicationManager.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/settings/CJXMainBatteryTest.h"
#include "frame/settings/CJXMainConfiguration.h"
#include "frame/settings/CJXMainDetailedSettings.h"
#include "frame/settings/CJXMainDeviceSettings.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "frame/settings/CJXMainPrinterSettings.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <utility>

namespace {

// Lets keys through again when a switch ends, whichever way.
class WindowManagerKeyBlock {
public:
    // Blocking in the constructor and releasing in the destructor means that every early return in
    // a switch still lets keys through again. Without a hardware IO object, both do nothing.
    WindowManagerKeyBlock()
    {
        if (CJXHardwareIO* io = CJXHardware::GetHardwareIO())
            io->DoNotSendKeyStrokes(true);
    }
    ~WindowManagerKeyBlock()
    {
        if (CJXHardwareIO* io = CJXHardware::GetHardwareIO())
            io->DoNotSendKeyStrokes(false);
    }
};

} // namespace

CJXWindowManager* CJXWindowManager::s_pWindowManagerInstance = nullptr;
bool CJXWindowManager::s_bEnableWindowSwitching = true;

CJXWindowManager::CJXWindowManager()
{
    Init();
}

// Clears the shared instance pointer only when it points at this object; the constructor does not
// set it.
CJXWindowManager::~CJXWindowManager()
{
    if (s_pWindowManagerInstance == this)
        s_pWindowManagerInstance = nullptr;
}

void CJXWindowManager::Init()
{
    // Starts with no current or starting window, no modal loop, an empty stack and an empty cache.
    // Empty only forgets windows and deletes none.
    m_iStartingWindowId = -1;
    m_iCurrentWindowId = -1;
    m_pInnermostLoop = nullptr;
    m_WindowCache.Empty();
    m_WindowStack.clear();
}

// Builds only the framework's windows. Every other id, the program screens included, gets null,
// which makes the switch fail unless an override creates it.
CJXWindow* CJXWindowManager::CreateWindow(int id)
{
    switch (id) {
    case WINDOW_FILE_OPEN:
        return new CJXFileOpenWindow(nullptr, Qt::WindowFlags());
    case WINDOW_FILE_SAVE:
        return new CJXFileSaveWindow(nullptr, Qt::WindowFlags());
    case WINDOW_MAIN_CONFIGURATION:
        return new CJXMainConfiguration(nullptr);
    case WINDOW_DEVICE_SETTINGS:
        return new CJXMainDeviceSettings(nullptr);
    case WINDOW_PRINTER_SETTINGS:
        return new CJXMainPrinterSettings(nullptr);
    case WINDOW_LOCAL_SETTINGS:
        return new CJXMainLocalSettings(nullptr);
    case WINDOW_APPLICATION_MANAGER:
        return new CJXMainApplicationManager(nullptr);
    case WINDOW_BATTERY_TEST:
        return new CJXMainBatteryTest(nullptr);
    case WINDOW_APPLICATION_SETTINGS:
        return new CJXMainApplicationSettings(nullptr);
    case WINDOW_DETAILED_SETTINGS:
        return new CJXMainDetailedSettings(nullptr);
    case WINDOW_FILE_INFO:
        return new CJXFileInfoWindow(nullptr, Qt::WindowFlags());
    default:
        return nullptr;
    }
}

CJXMenu* CJXWindowManager::CreateMenuMethod(CJXWindow* window)
{
    // The menu is given the window as its parent.
    return new CJXMenu(window);
}

void CJXWindowManager::WindowHasBeenClosed(int) { }

void CJXWindowManager::LateInitialization()
{
    // Qt 5 has no window server to refresh: repaint what is shown.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->repaint();
    // The menu's numeric shortcuts are hidden only when the profile exists and its
    // JX_HIDE_MENU_SHORTCUTS parameter reads exactly 1.
    if (CSAApplicationProfile::CheckInstance()) {
        int hide = 0;
        if (CSAApplicationProfile::GetInstance()->GetParam("JX_HIDE_MENU_SHORTCUTS", hide) && hide == 1)
            CJXListWidget::ShowNumericalShortcuts(false);
    }
}

bool CJXWindowManager::IsResultsWindow(int id)
{
    return id == WINDOW_RESULTS;
}

bool CJXWindowManager::WindowNeedsDevices(int)
{
    // The base manager never defers a switch for devices.
    return false;
}

bool CJXWindowManager::SwitchToMethod(int id, QVariant parameter, int fromId)
{
    WindowManagerKeyBlock keys;

    CJXWindow* window = nullptr;
    // Take returns the cached pointer without removing it. A cached entry whose window was deleted
    // yields null, and the window is created afresh.
    if (m_WindowCache.Contains(id)) {
        window = m_WindowCache.Take(id);
        m_WindowCache.OnTop(id);
    }
    const bool created = window == nullptr;
    if (created) {
        // Whenever the walk starts afresh: at start and after the stack was cleared.
        if (m_WindowStack.isEmpty())
            LateInitialization();
        // Creation goes through the registered instance, so a subclass's CreateWindow is used.
        window = s_pWindowManagerInstance ? s_pWindowManagerInstance->CreateWindow(id) : nullptr;
        if (!window)
            return false;
        // The window is cached before CanOpen is asked, so a refusal still leaves it cached, and
        // the next switch to this id takes the cached path.
        m_WindowCache.Insert(id, window);
        if (!window->CanOpen())
            return false;
        CJXControlsApplication::ShowWaitingCursor();
        // The setup hooks run only on creation, in this order: created, sizes, language, units.
        window->WindowCreated();
        window->LimitWidgetSizes();
        window->OnLanguageChange();
        window->OnUnitsChange();
    } else {
        if (!window->CanOpen())
            return false;
        CJXControlsApplication::ShowWaitingCursor();
    }

    window->SetParameter(parameter);

    // The left window is the caller's fromId, else the stack top. Its id stays in
    // m_iStartingWindowId, so GetStartingWindowId reports it while the target opens and
    // afterwards, until something resets it.
    m_iStartingWindowId = -1;
    int leftId = -1;
    if (fromId >= 0)
        leftId = fromId;
    else if (!m_WindowStack.isEmpty())
        leftId = m_WindowStack.last();
    if (leftId >= 0 && m_WindowCache.Contains(leftId)) {
        m_iStartingWindowId = leftId;
        // WindowHasBeenClosed runs before the window's own WindowClose. A left window that is not
        // cached, or that has been deleted, gets neither call.
        if (CJXWindow* left = m_WindowCache.Take(leftId)) {
            WindowHasBeenClosed(leftId);
            left->WindowClose();
        }
    }

    // Returning to an id already on the stack drops everything above it: for example, [A, B, C]
    // switching to A leaves [A]. A new id is pushed instead.
    if (m_WindowStack.contains(id)) {
        while (m_WindowStack.last() != id)
            m_WindowStack.removeLast();
    } else {
        m_WindowStack.append(id);
    }

    // A new window is shown and activated before WindowOpen. A cached one is activated and opened
    // first, then repainted and shown.
    if (created) {
        window->show();
        window->raise();
        QApplication::setActiveWindow(window);
        m_iCurrentWindowId = id;
        window->WindowOpen();
    } else {
        QApplication::setActiveWindow(window);
        m_iCurrentWindowId = id;
        window->WindowOpen();
        window->repaint();
        window->show();
        window->raise();
    }
    return true;
}

bool CJXWindowManager::SwitchToPreviousMethod(QVariant parameter)
{
    // Returns false on an empty stack.
    if (m_WindowStack.isEmpty())
        return false;
    const int popped = m_WindowStack.takeLast();
    // Popping the last id leaves nothing to return to. Inside a modal loop, the popped window is
    // closed and the loop ends; otherwise nothing happens. Either way the result is false.
    if (m_WindowStack.isEmpty()) {
        if (m_pInnermostLoop) {
            if (CJXWindow* left = m_WindowCache.Take(popped))
                left->WindowClose();
            m_pInnermostLoop->exit(0);
        }
        return false;
    }
    // Example: [A, B] pops B and switches to A, with B as the window left. A is already on the
    // stack, so the stack stays [A]. A refused switch pushes B back.
    m_iStartingWindowId = popped;
    const bool result = SwitchToMethod(m_WindowStack.last(), parameter, popped);
    m_iStartingWindowId = -1;
    if (!result)
        m_WindowStack.append(popped);
    // Any backward switch inside a modal switch closes the popped window and ends the innermost
    // loop, whether or not the switch succeeded. This returns control to the ModalSwitchToMethod
    // that started the loop.
    if (m_pInnermostLoop) {
        if (CJXWindow* left = m_WindowCache.Take(popped))
            left->WindowClose();
        m_pInnermostLoop->exit(0);
    }
    return result;
}

bool CJXWindowManager::ModalSwitchToMethod(int id, QVariant parameter)
{
    const int fromId = m_WindowStack.isEmpty() ? -1 : m_WindowStack.last();
    // Only a successful switch enters the loop.
    if (!SwitchToMethod(id, parameter, fromId))
        return false;
    QEventLoop loop;
    // The enclosing loop is saved and restored, so modal switches nest and each backward switch
    // ends only the innermost one. The call returns true once that loop exits.
    const QPointer<QEventLoop> outer = m_pInnermostLoop;
    m_pInnermostLoop = &loop;
    loop.exec();
    m_pInnermostLoop = outer;
    return true;
}

bool CJXWindowManager::SwitchTo(int id, QVariant parameter)
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    // A switch to the current window is refused, as is any switch without an instance or while
    // switching is disabled.
    if (!manager || !s_bEnableWindowSwitching || id == manager->m_iCurrentWindowId)
        return false;
    // Any later switch supersedes one that waits for the devices.
    manager->m_iAwaitingDevicesId = -1;
    // While devices are pending, a window that needs them is remembered with its parameter and
    // opened later by SwitchAwaitingDevices. True is returned although nothing has switched yet.
    if (CJXSensorApplication::DevicesPending() && manager->WindowNeedsDevices(id)) {
        manager->m_iAwaitingDevicesId = id;
        manager->m_AwaitingDevicesParameter = parameter;
        CJXSensorApplication::WhenDevicesReady(nullptr, &CJXWindowManager::SwitchAwaitingDevices);
        return true;
    }
    const int top = manager->m_WindowStack.isEmpty() ? -1 : manager->m_WindowStack.last();
    return manager->SwitchToMethod(id, parameter, top);
}

void CJXWindowManager::SwitchAwaitingDevices()
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    if (!manager || manager->m_iAwaitingDevicesId < 0)
        return;
    // The pending id is cleared before the switch, so the call runs once. SwitchTo defers again if
    // devices are still pending.
    const int id = std::exchange(manager->m_iAwaitingDevicesId, -1);
    SwitchTo(id, std::exchange(manager->m_AwaitingDevicesParameter, QVariant()));
}

bool CJXWindowManager::SwitchToPrevious(QVariant parameter)
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    return manager && s_bEnableWindowSwitching && manager->SwitchToPreviousMethod(parameter);
}

bool CJXWindowManager::ModalSwitchTo(int id, QVariant parameter)
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    return manager && s_bEnableWindowSwitching && manager->ModalSwitchToMethod(id, parameter);
}

CJXMenu* CJXWindowManager::CreateMenu(CJXWindow* window)
{
    // Null without a registered manager.
    return s_pWindowManagerInstance ? s_pWindowManagerInstance->CreateMenuMethod(window) : nullptr;
}

void CJXWindowManager::ClearWindowStackCache()
{
    if (CJXWindowManager* manager = s_pWindowManagerInstance) {
        // Forgetting the current id lets the next switch target it again, and the empty stack
        // makes the next created window run LateInitialization first. Cached windows stay.
        manager->m_iCurrentWindowId = -1;
        manager->m_WindowStack.clear();
    }
}

int CJXWindowManager::GetTopWindowId()
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    // Returns 0, not -1, when there is no manager or the stack is empty; the two getters below do
    // the same.
    return manager && !manager->m_WindowStack.isEmpty() ? manager->m_WindowStack.last() : 0;
}

int CJXWindowManager::GetStartingWindowId()
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    if (!manager)
        return 0;
    if (manager->m_iStartingWindowId >= 0)
        return manager->m_iStartingWindowId;
    // Without a recorded starting window, this falls back to the stack top.
    return manager->m_WindowStack.isEmpty() ? 0 : manager->m_WindowStack.last();
}

int CJXWindowManager::GetPreviousWindowId()
{
    CJXWindowManager* manager = s_pWindowManagerInstance;
    if (!manager || manager->m_WindowStack.size() < 2)
        return 0;
    // The second id from the top: for [A, B, C] this is B.
    return manager->m_WindowStack.at(manager->m_WindowStack.size() - 2);
}

void CJXWindowManager::CloseAllWindows()
{
    // Only the active window gets WindowClose. Every cached window is hidden, while the cache and
    // the stack stay as they are.
    QWidget* active = QApplication::activeWindow();
    for (int id : m_WindowCache.GetKeysList()) {
        CJXWindow* window = m_WindowCache.Take(id);
        if (!window)
            continue;
        if (window == active)
            window->WindowClose();
        window->hide();
    }
}

void CJXWindowManager::DestroyWindows()
{
    // Only the stack is cleared; the cached windows are neither hidden nor deleted.
    m_WindowStack.clear();
}
