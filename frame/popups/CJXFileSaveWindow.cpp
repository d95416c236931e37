#include "frame/popups/CJXFileSaveWindow.h"

CJXFileSaveWindow::CJXFileSaveWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CJXFileSaveWindow::~CJXFileSaveWindow() = default;
