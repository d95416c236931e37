#include "frame/settings/CJXMainBatteryTest.h"

CJXMainBatteryTest::CJXMainBatteryTest(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainBatteryTest::~CJXMainBatteryTest() = default;
