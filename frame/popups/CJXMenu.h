#pragma once

#include "frame/popups/CJXModalWindow.h"

// The window menu, a modal window on the window it is made for.
class CJXMenu : public CJXModalWindow {
    Q_OBJECT
public:
    explicit CJXMenu(QWidget* window);
    ~CJXMenu() override;
};
