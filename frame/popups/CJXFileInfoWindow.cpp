#include "frame/popups/CJXFileInfoWindow.h"

CJXFileInfoWindow::CJXFileInfoWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CJXFileInfoWindow::~CJXFileInfoWindow() = default;
