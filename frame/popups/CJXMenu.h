#pragma once

#include "frame/popups/CJXModalWindow.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class CJXListWidget;
class CJXMenuPopup;
class CJXOptionListItem;
class QFrame;
class QHBoxLayout;
class QPainter;
class QRect;
class QShowEvent;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The window menu's form, as the form compiler writes it.
class Ui_FJXMenu {
public:
    QHBoxLayout* hboxLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    CJXListWidget* m_pTWHorizontalMenu = nullptr;
    CJXListWidget* m_pTWVerticalMenu = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    QFrame* m_pFIconBox = nullptr;
    QSpacerItem* spacerItem2 = nullptr;

    void setupUi(QWidget* FJXMenu);
    void retranslateUi(QWidget* FJXMenu);
};

namespace Ui {
class FJXMenu : public Ui_FJXMenu { };
} // namespace Ui

// The window menu over the right of the screen, which it dims: a row of
// icons for the function-key screens, the window's entries ending with the
// common entry, status icons below; an entry's sub-items open in a panel to
// its left.
class CJXMenu : public CJXModalWindow, public Ui::FJXMenu {
    Q_OBJECT
public:
    // Reserved entries.
    static constexpr int ID_FIRST_FUNCTION_KEY = 1345;
    static constexpr int ID_SECOND_FUNCTION_KEY = 1346;
    static constexpr int ID_THIRD_FUNCTION_KEY = 1347;
    static constexpr int ID_COMMON_ENTRY = 1349;
    static constexpr int MINIMUM_WIDTH = 150;
    // Rows of the status line at the screen's bottom, left undimmed.
    static constexpr int STATUS_LINE_HEIGHT = 19;

    explicit CJXMenu(QWidget* parent);
    ~CJXMenu() override;

    void Init();
    void SetupFrames();
    void AddIcon(const QPixmap& picture);
    void AddIcon(QWidget* widget);
    // A negative shortcut makes the id the shortcut. Valid until the next
    // entry is added.
    CJXOptionListItem* AddItem(int id, const QString& text, const QString& hint = QString(),
        const QIcon& icon = QIcon(), long value = 0, int shortcut = -1);
    // Null (and nothing added) when no entry has the id `parent`.
    CJXOptionListItem* AddSubItem(int id, int parent, const QString& text, const QString& hint = QString(),
        const QIcon& icon = QIcon(), long value = 0, int shortcut = -1);
    CJXOptionListItem* AddCheckableSubItem(int id, int parent, const QString& text, const QString& hint,
        const QIcon& icon, Qt::CheckState state, long value = 0, int shortcut = -1);
    void SetDefaultItem(int id) { m_iDefaultItem = id; }
    int GetDefaultItem() const { return m_iDefaultItem; }
    // Vertical entries.
    int GetItemCount() const { return m_options.m_items.size(); }
    // Widgets of the status icon row.
    int GetIconCount() const;
    const CJXOptionList& GetOptions() const { return m_options; }
    CJXMenuPopup* GetSubMenu() const { return m_pSubMenu; }
    // Runs the menu; the chosen entry's id or -1. The flag opens the common
    // submenu at once. Appends the common entry: show a menu once.
    int Show(bool openCommonSubmenu);
    void DestroySubmenu();
    void CreateSubMenu(const CJXOptionList* list, QPoint anchor);

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual CJXOptionList GetCommonSubmenuItem();
    virtual void InitializeHorizontalMenuItems(CJXOptionList& list);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;

protected:
    void showEvent(QShowEvent* event) override;

    CJXPixmapFrame m_listFrame;
    CJXPixmapFrame m_menuFrame;
    QSize m_contentSize = QSize(-1, -1);
    CJXOptionList m_options;
    CJXOptionList m_horizontalOptions;
    int m_iDefaultItem = 0;
    CJXMenuPopup* m_pSubMenu = nullptr;
    QHBoxLayout* m_pIconLayout = nullptr;
    bool m_bBackgroundValid = false;
    QPixmap m_background;

private slots:
    void slotHorizontalMenuActivated(int a_iIndex);
    void slotVerticalMenuActivated(int a_iIndex);
    void slotSubMenuActivated(int a_iIndex);
    void slotSelectionChanged(int a_iCurrent, int a_iPrevious);

private:
    void FocusSubMenu();
};
