#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

class CJXOptionList;

// One option of a list, menu or popup. Public data that callers and the
// widgets read and write directly; the font and the sub-items are owned and
// copied deeply.
class CJXOptionListItem {
public:
    CJXOptionListItem();
    CJXOptionListItem(int id, const QString& text, const QIcon& icon, void* pData, long lValue, int shortcut);
    CJXOptionListItem(const CJXOptionListItem& other);
    CJXOptionListItem& operator=(const CJXOptionListItem& other);
    virtual ~CJXOptionListItem();

    // The sub-items, created empty on first use.
    CJXOptionList* GetSubItems();
    // Null when the item has none.
    const CJXOptionList* GetSubItems() const { return m_pSubItems; }

    int m_iId = -1;
    QString m_strText;
    QString m_strHint;
    QIcon m_icon;
    long m_lValue = -1;
    Qt::CheckState m_eCheckState = Qt::Unchecked;
    bool m_bCheckable = false;
    QFont* m_pFont = nullptr;
    // 0..9 keypad digits; -100 and -101 the marks "-" and "*"; others none.
    int m_iShortcut = -1;
    CJXOptionList* m_pSubItems = nullptr;
    void* m_pData = nullptr;

private:
    void CopyFrom(const CJXOptionListItem& other);
};
