#include "frame/popups/CJXMenu.h"

CJXMenu::CJXMenu(QWidget* window)
    : CJXModalWindow(window, Qt::SubWindow)
{
}

CJXMenu::~CJXMenu() = default;
