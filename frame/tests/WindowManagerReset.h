#pragma once

#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowCache.h"
#include "frame/app/CJXWindowManager.h"

#include <QList>
#include <QPointer>

// Ending the window manager a test put in place, with the windows its cache
// holds, so that the next test starts without either.
namespace k4test {

// Deletes the windows in `manager`'s cache and empties it; a window that
// goes with another one is deleted once.
inline void DeleteCachedWindows(CJXWindowManager& manager)
{
    CJXWindowCache& cache = manager.GetWindowCache();
    QList<QPointer<CJXWindow>> windows;
    for (int id : cache.GetKeysList())
        windows << cache.Take(id);
    cache.Empty();
    for (const QPointer<CJXWindow>& window : windows)
        delete window.data();
}

// For a manager the test owns otherwise: its cached windows go, and the
// program has no window manager any more.
inline void ForgetWindowManager(CJXWindowManager& manager)
{
    DeleteCachedWindows(manager);
    CJXWindowManager::s_pWindowManagerInstance = nullptr;
}

// For a manager made with new: its cached windows go, then the manager, and
// the program has no window manager any more. Nothing without a manager.
inline void DeleteWindowManager(CJXWindowManager* manager)
{
    if (!manager)
        return;
    ForgetWindowManager(*manager);
    delete manager;
}

} // namespace k4test
