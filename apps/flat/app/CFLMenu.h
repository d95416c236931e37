#pragma once

#include "frame/popups/CJXMenu.h"

class CJXOptionList;
class QWidget;

// The flatness program's window menu: the framework's menu with the
// program's own list of common file and application commands.
class CFLMenu : public CJXMenu {
    Q_OBJECT
public:
    explicit CFLMenu(QWidget* parent);
    ~CFLMenu() override;

    CJXOptionList GetCommonSubmenuItem() override;
};
