#include "frame/popups/CJXFileOpenWindow.h"

CJXFileOpenWindow::CJXFileOpenWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CJXFileOpenWindow::~CJXFileOpenWindow() = default;
