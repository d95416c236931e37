#pragma once

#include "frame/popups/CJXMenu.h"

class CJXFileController;
class CJXOptionList;
class QWidget;

// The window menu of the straightness and flatness programs: the framework's
// menu with the programs' own list of common file and application commands
// (the framework's list without the file information entry). Each program
// gives its own rule for the open, save and resume commands.
class CLVMenu : public CJXMenu {
    Q_OBJECT
public:
    explicit CLVMenu(QWidget* parent);
    ~CLVMenu() override;

    CJXOptionList GetCommonSubmenuItem() override;

protected:
    // Whether the open, save or resume command (`menuId`) is in the list.
    virtual bool IsFileCommandPresent(int menuId, CJXFileController* controller, bool justInitialised) const = 0;
};
