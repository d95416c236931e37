#pragma once

#include "frame/popups/CJXModalWindow.h"

#include <QIcon>
#include <QList>
#include <QString>

class QFrame;
class QHBoxLayout;
class QPixmap;

// The window menu, a modal window on the window it is made for: a row of
// status icons and the window's entries, each with optional sub-entries.
class CJXMenu : public CJXModalWindow {
    Q_OBJECT
public:
    struct Item {
        int id;
        QString text;
        QString hint;
        QIcon icon;
        long value;
        int shortcut;
        QList<Item> subItems;
    };

    explicit CJXMenu(QWidget* window);
    ~CJXMenu() override;

    void Init();
    void AddIcon(const QPixmap& picture);
    void AddIcon(QWidget* widget);
    // A negative shortcut makes the id the shortcut.
    Item* AddItem(int id, const QString& text, const QString& hint = QString(), const QIcon& icon = QIcon(),
        long value = 0, int shortcut = -1);
    // Null when no entry has the id `parent`.
    Item* AddSubItem(int id, int parent, const QString& text, const QString& hint = QString(),
        const QIcon& icon = QIcon(), long value = 0, int shortcut = -1);
    int GetItemCount() const { return m_options.size(); }
    const QList<Item>& GetItems() const { return m_options; }
    // Widgets of the status icon row.
    int GetIconCount() const;
    // Runs the menu; the chosen entry's id, negative for none. The flag
    // opens the common submenu at once.
    int Show(bool secondForm);
    bool IsSecondForm() const { return m_iDefaultItem == -1; }

private:
    QList<Item> m_options;
    int m_iDefaultItem = 0;
    QFrame* m_pFIconBox = nullptr;
    QHBoxLayout* m_pIconLayout = nullptr;
};
