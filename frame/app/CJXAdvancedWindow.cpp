/*
 * Ties a window's open and close to the application's memory-stick and USB-keyboard signals.
 * Opening connects both signals to this window's slots, which pass each status straight to the
 * subclass handlers. Closing disconnects them with the same mask.
 */
#include "frame/app/CJXAdvancedWindow.h"

#include "frame/app/CJXApplication.h"

namespace {
const int ADVANCED_WINDOW_MASK = CJXApplication::MASK_PENDRIVE | CJXApplication::MASK_USB_KEYBOARD;
} // namespace

CJXAdvancedWindow::CJXAdvancedWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CJXAdvancedWindow::~CJXAdvancedWindow() = default;

void CJXAdvancedWindow::WindowOpen()
{
    // Without a CJXApplication instance the window still opens, only without device notifications.
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Connect(this, ADVANCED_WINDOW_MASK);
    CJXWindow::WindowOpen();
}

void CJXAdvancedWindow::WindowClose()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Disconnect(this, ADVANCED_WINDOW_MASK);
    CJXWindow::WindowClose();
}

void CJXAdvancedWindow::slotPendriveChanged(int a_iPendriveStatus)
{
    OnPendriveChanged(a_iPendriveStatus);
}

void CJXAdvancedWindow::slotUSBKeyboardChanged(int a_iKeyboardStatus)
{
    OnUSBKeyboardChanged(a_iKeyboardStatus);
}
