/*
 * Stores one option's data and deep-copies the heap parts it owns: copy construction and
 * assignment both go through CopyFrom, which clones the font and the nested sub-list, and the
 * destructor frees both.
 */
#include "frame/popups/CJXOptionListItem.h"

#include "frame/popups/CJXOptionList.h"

CJXOptionListItem::CJXOptionListItem() = default;

CJXOptionListItem::CJXOptionListItem(
    int id, const QString& text, const QIcon& icon, void* pData, long lValue, int shortcut)
    : m_iId(id)
    , m_strText(text)
    , m_icon(icon)
    , m_lValue(lValue)
    , m_iShortcut(shortcut)
    , m_pData(pData)
{
}

// Members start from their in-class defaults, so the deletes in CopyFrom act on null pointers
// here.
CJXOptionListItem::CJXOptionListItem(const CJXOptionListItem& other)
{
    CopyFrom(other);
}

CJXOptionListItem& CJXOptionListItem::operator=(const CJXOptionListItem& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Deleting the sub-list destroys its items, which free their own fonts and sub-lists in turn.
CJXOptionListItem::~CJXOptionListItem()
{
    delete m_pSubItems;
    delete m_pFont;
}

void CJXOptionListItem::CopyFrom(const CJXOptionListItem& other)
{
    // Copies first: `other` may live inside this item's own sub-items.
    QFont* font = other.m_pFont ? new QFont(*other.m_pFont) : nullptr;
    CJXOptionList* subItems = other.m_pSubItems ? new CJXOptionList(*other.m_pSubItems) : nullptr;
    m_iId = other.m_iId;
    m_strText = other.m_strText;
    m_strHint = other.m_strHint;
    m_icon = other.m_icon;
    m_lValue = other.m_lValue;
    m_eCheckState = other.m_eCheckState;
    m_bCheckable = other.m_bCheckable;
    m_iShortcut = other.m_iShortcut;
    m_pData = other.m_pData;
    delete m_pFont;
    m_pFont = font;
    delete m_pSubItems;
    m_pSubItems = subItems;
}

// Callers that only read should use the const overload, which leaves an item without sub-items at
// null instead of creating an empty list.
CJXOptionList* CJXOptionListItem::GetSubItems()
{
    if (!m_pSubItems)
        m_pSubItems = new CJXOptionList;
    return m_pSubItems;
}
