#pragma once

#include "apps/level/app/CLVMenu.h"

class CJXFileController;
class QWidget;

// The straightness program's window menu: the shared levelling menu with the
// program's rule for the file commands.
class CSTMenu : public CLVMenu {
    Q_OBJECT
public:
    explicit CSTMenu(QWidget* parent);
    ~CSTMenu() override;

protected:
    bool IsFileCommandPresent(int menuId, CJXFileController* controller, bool justInitialised) const override;
};
