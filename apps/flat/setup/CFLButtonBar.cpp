#include "apps/flat/setup/CFLButtonBar.h"

CFLButtonBar::CFLButtonBar(QWidget* parent, Qt::WindowFlags flags)
    : CLVButtonBar<CFLCardWidget>(parent, flags)
{
    // One row: down never moves within the buttons and goes to the wizard.
    SetRows(1);
}

CFLButtonBar::~CFLButtonBar() = default;
