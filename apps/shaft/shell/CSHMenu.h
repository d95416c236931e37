#pragma once

#include "frame/popups/CJXMenu.h"

class CJXOptionList;
class QWidget;

// The shaft program's window menu: the framework's menu with the soft-foot
// screen as one more icon, also reached by the decimal-point key.
class CSHMenu : public CJXMenu {
    Q_OBJECT
public:
    explicit CSHMenu(QWidget* parent);
    ~CSHMenu() override;

    bool OnNumericKey(int key) override;
    void InitializeHorizontalMenuItems(CJXOptionList& items) override;
};
