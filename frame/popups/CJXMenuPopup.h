#pragma once

#include "frame/popups/CJXPopUp.h"

class CJXListWidget;
class CJXOptionList;

// The panel beside the window menu that shows an entry's sub-items. It
// runs no loop of its own: the menu runs, the panel shows its list and
// passes the joystick keys the list leaves on to the menu.
class CJXMenuPopup : public CJXPopUp {
    Q_OBJECT
public:
    explicit CJXMenuPopup(QWidget* parent);
    ~CJXMenuPopup() override;

    // Shows the list (not owned) with the given index selected (-1: none);
    // a null list shows nothing.
    void ShowContent(const CJXOptionList* list, int selected, Qt::Orientation orientation);
    void GrayNumericalShortcuts(bool grayed);
    CJXListWidget* GetList() const { return m_pList; }
    const CJXOptionList* GetContent() const { return m_pContent; }

    bool SetupSkin() override;
    bool OnJoystick(int key) override;

private:
    void Init();

    CJXListWidget* m_pList = nullptr;
    const CJXOptionList* m_pContent = nullptr;
};
