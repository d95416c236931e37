#include "frame/settings/CJXMainApplicationManager.h"

CJXMainApplicationManager::CJXMainApplicationManager(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainApplicationManager::~CJXMainApplicationManager() = default;
