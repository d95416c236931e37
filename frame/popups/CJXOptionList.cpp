/*
 * Keeps an ordered list of option items and finds them by id. Items may get a numeric key shortcut
 * taken from the first character of their text, but only when it differs from the previous
 * shortcut, so a run of captions sharing a key gives only its first item that shortcut.
 */
#include "frame/popups/CJXOptionList.h"

#include <QChar>

CJXOptionList::CJXOptionList() = default;

CJXOptionListItem& CJXOptionList::AddItem(
    int id, const QString& text, const QIcon& icon, void* pData, long lValue, int shortcut)
{
    m_items.append(CJXOptionListItem(id, text, icon, pData, lValue, shortcut));
    return m_items.last();
}

int CJXOptionList::ShortcutOf(const QString& text)
{
    if (text.isEmpty())
        return -1;
    const QChar first = text.at(0).toLower();
    const ushort c = first.unicode();
    // Letters a to z are looked up in a table indexed by their offset from 'a'; any number
    // character gives 1, anything else -1.
    if (c >= 'a' && c <= 'z') {
        static const char digits[] = "22233344455566677778889999";
        return digits[c - 'a'] - '0';
    }
    if (first.isNumber())
        return 1;
    return -1;
}

CJXOptionListItem& CJXOptionList::AddItemWithNumericalShortcut(
    int id, const QString& text, const QIcon& icon, void* pData, long lValue)
{
    int shortcut = -1;
    if (!text.isEmpty()) {
        const int digit = ShortcutOf(text);
        // Empty texts get -1 and leave m_iLastShortcut as it was, so they do not break a run.
        if (digit != m_iLastShortcut) {
            shortcut = digit;
            m_iLastShortcut = digit;
        }
    }
    return AddItem(id, text, icon, pData, lValue, shortcut);
}

CJXOptionListItem* CJXOptionList::ItemById(int id)
{
    const int index = IndexById(id);
    return index < 0 ? nullptr : &m_items[index];
}

const CJXOptionListItem* CJXOptionList::ItemById(int id) const
{
    const int index = IndexById(id);
    return index < 0 ? nullptr : &m_items.at(index);
}

int CJXOptionList::IndexById(int id) const
{
    // Linear search; with duplicate ids the first match wins, and -1 means not found.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).m_iId == id)
            return i;
    return -1;
}
