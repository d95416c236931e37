#pragma once

#include "frame/app/CJXWindowCache.h"

#include <QPointer>
#include <QVariant>
#include <QVector>

class CJXMenu;
class CJXWindow;
class QEventLoop;

// Creates windows by id, keeps the stack of ids the user walked through and
// the cache of created windows, and performs every switch. One instance per
// process, reached through the class-wide entry points.
class CJXWindowManager {
public:
    // Window ids: the programs' own main screens that the window keys and
    // menu switch to, then the framework's windows.
    enum : int {
        WINDOW_DIMENSIONS = 30000,
        WINDOW_MEASUREMENT = 30001,
        WINDOW_RESULTS = 30002,
        WINDOW_SOFT_FOOT = 30003,
        WINDOW_REPORT = 30005,
        WINDOW_FILE_OPEN = 30006,
        WINDOW_FILE_SAVE = 30007,
        WINDOW_MAIN_CONFIGURATION = 30008,
        WINDOW_DEVICE_SETTINGS = 30009,
        WINDOW_PRINTER_SETTINGS = 30010,
        WINDOW_LOCAL_SETTINGS = 30012,
        WINDOW_APPLICATION_MANAGER = 30014,
        WINDOW_BATTERY_TEST = 30015,
        WINDOW_APPLICATION_SETTINGS = 30016,
        WINDOW_DETAILED_SETTINGS = 30017,
        WINDOW_FILE_INFO = 30018,
    };

    CJXWindowManager();
    virtual ~CJXWindowManager();

    virtual CJXWindow* CreateWindow(int id);
    virtual bool SwitchToMethod(int id, QVariant parameter, int fromId);
    virtual bool SwitchToPreviousMethod(QVariant parameter);
    virtual bool ModalSwitchToMethod(int id, QVariant parameter);
    virtual CJXMenu* CreateMenuMethod(CJXWindow* window);
    virtual void WindowHasBeenClosed(int id);
    virtual void LateInitialization();
    virtual bool IsResultsWindow(int id);
    // Whether the window measures with the channel's sensor: a switch to it
    // waits until the first start's default devices are there.
    virtual bool WindowNeedsDevices(int id);

    static bool SwitchTo(int id, QVariant parameter);
    static bool SwitchToPrevious(QVariant parameter);
    static bool ModalSwitchTo(int id, QVariant parameter);
    static CJXMenu* CreateMenu(CJXWindow* window);
    static void ClearWindowStackCache();
    static int GetTopWindowId();
    static int GetStartingWindowId();
    static int GetPreviousWindowId();
    static void EnableWindowSwitching(bool enable) { s_bEnableWindowSwitching = enable; }
    static bool IsWindowSwitchingEnabled() { return s_bEnableWindowSwitching; }

    void CloseAllWindows();
    void DestroyWindows();

    int GetCurrentWindowId() const { return m_iCurrentWindowId; }
    const QVector<int>& GetWindowStack() const { return m_WindowStack; }
    CJXWindowCache& GetWindowCache() { return m_WindowCache; }

    static CJXWindowManager* s_pWindowManagerInstance;

private:
    void Init();
    static void SwitchAwaitingDevices();

    CJXWindowCache m_WindowCache;
    QVector<int> m_WindowStack;
    int m_iStartingWindowId = -1;
    int m_iCurrentWindowId = -1;
    QPointer<QEventLoop> m_pInnermostLoop;
    // The switch that waits for the default devices, -1 for none.
    int m_iAwaitingDevicesId = -1;
    QVariant m_AwaitingDevicesParameter;

    static bool s_bEnableWindowSwitching;
};
