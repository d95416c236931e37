#pragma once

#include "frame/popups/CJXMenu.h"

class CJXOptionList;
class QWidget;

// The straightness program's window menu: the framework's menu with the
// program's own list of common file commands.
class CSTMenu : public CJXMenu {
    Q_OBJECT
public:
    explicit CSTMenu(QWidget* parent);
    ~CSTMenu() override;

    CJXOptionList GetCommonSubmenuItem() override;
};
