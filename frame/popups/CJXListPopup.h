#pragma once

#include "frame/popups/CJXAdjustedPopUp.h"
#include "frame/popups/CJXOptionList.h"

#include <QPixmap>

class CJXListWidget;
class QLabel;
class QVBoxLayout;

// A popup that lets the user pick one option of a short list, with arrows
// above and below the list while items are scrolled out of sight.
class CJXListPopup : public CJXAdjustedPopUp {
    Q_OBJECT
public:
    explicit CJXListPopup(QWidget* parent);
    ~CJXListPopup() override;

    // Runs the choice; the activated item's id, -1 when cancelled, -2 when
    // a window key ended it (the key goes on to the window).
    int SelectOption(const CJXOptionList& list, int selectedIndex);
    int GetSelectedItemIndex() const;
    void SetShortcutForSelectionOnly();
    CJXListWidget* GetList() const { return m_pList; }
    QLabel* GetUpArrow() const { return m_pUpArrow; }
    QLabel* GetDownArrow() const { return m_pDownArrow; }

    bool SetupSkin() override;
    bool OnHardKey(int key) override;
    void UpdateArrows();

    // Highest list before it scrolls.
    static constexpr int MAXIMUM_LIST_HEIGHT = 180;

signals:
    void signalActiveElementChanged(int newElement);

public slots:
    void slotItemActivated(int a_iIndex);
    void slotSelectionChanged(int a_iCurrent, int a_iPrevious);

protected:
    CJXListWidget* m_pList = nullptr;
    QLabel* m_pUpArrow = nullptr;
    QLabel* m_pDownArrow = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QPixmap m_upArrow;
    QPixmap m_downArrow;

private:
    void Init();
};
