#pragma once

#include "apps/level/app/CLVMenu.h"

class CJXFileController;
class QWidget;

// The flatness program's window menu: the shared levelling menu with the
// program's rule for the file commands.
class CFLMenu : public CLVMenu {
    Q_OBJECT
public:
    explicit CFLMenu(QWidget* parent);
    ~CFLMenu() override;

protected:
    bool IsFileCommandPresent(int menuId, CJXFileController* controller, bool justInitialised) const override;
};
