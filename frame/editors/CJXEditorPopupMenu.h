#pragma once

#include "frame/popups/CJXListPopup.h"

class QWidget;

// The option menu of the input popups: a list popup that also remembers
// the hard key that closed it, so that its opener can pass the key on.
class CJXEditorPopupMenu : public CJXListPopup {
    Q_OBJECT
public:
    explicit CJXEditorPopupMenu(QWidget* parent);
    ~CJXEditorPopupMenu() override;

    // 0 unless a hard key ended the menu.
    int GetExitHardKey() const { return m_iExitHardKey; }

    // Every hard key that the list leaves ends the menu without a choice.
    bool OnHardKey(int key) override;
    bool SetupSkin() override;

private:
    void Init();

    int m_iExitHardKey = 0;
};
