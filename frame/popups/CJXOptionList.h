#pragma once

#include "frame/popups/CJXOptionListItem.h"

#include <QIcon>
#include <QList>
#include <QString>

// The options of a list-shaped choice, in display order; a value type. It
// also gives items the keypad digit of their first letter.
class CJXOptionList {
public:
    CJXOptionList();

    // The stored item, valid until the list changes.
    CJXOptionListItem& AddItem(int id, const QString& text, const QIcon& icon = QIcon(),
        void* pData = nullptr, long lValue = -1, int shortcut = -1);
    // The shortcut from the text's first character; only the first of a run
    // of items with one digit carries it.
    CJXOptionListItem& AddItemWithNumericalShortcut(
        int id, const QString& text, const QIcon& icon = QIcon(), void* pData = nullptr, long lValue = -1);

    // The first item of the id, or null.
    CJXOptionListItem* ItemById(int id);
    const CJXOptionListItem* ItemById(int id) const;
    int IndexById(int id) const;

    // The keypad digit of a text's first character: 2-9 for letters a-z, 1
    // for numbers, -1 otherwise.
    static int ShortcutOf(const QString& text);

    QList<CJXOptionListItem> m_items;
    int m_iLastShortcut = -1;
};
