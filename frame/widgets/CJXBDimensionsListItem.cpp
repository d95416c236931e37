/*
 * Holds the plain record of one dimensions element. Construction sets empty geometry, texts and
 * picture with the undefined fall-back value, and Init resets these fields while leaving the flags
 * as they are.
 */
#include "frame/widgets/CJXBDimensionsListItem.h"

#include "common/CJXUnit.h"

CJXBDimensionsListItem::CJXBDimensionsListItem()
    : m_iDimensionFlags(0)
    , m_dDefaultValue(CJXUnit::UNDEFINED_VALUE)
{
    Init();
}

CJXBDimensionsListItem::CJXBDimensionsListItem(const CJXBDimensionsListItem& other) = default;

CJXBDimensionsListItem& CJXBDimensionsListItem::operator=(const CJXBDimensionsListItem& other) = default;

CJXBDimensionsListItem::~CJXBDimensionsListItem() = default;

void CJXBDimensionsListItem::Init()
{
    m_FocusRect = QRect();
    m_CenterPoint = QPoint();
    m_EditorCenterPoint = QPoint();
    m_pValue.clear();
    m_strHintText.clear();
    m_strEditorHintText.clear();
    m_strPrefix.clear();
    m_FocusPixmap = QPixmap();
    m_dDefaultValue = CJXUnit::UNDEFINED_VALUE;
}

// Assigning to the QPointer makes it follow the new object; it reads as null once that object is
// destroyed.
void CJXBDimensionsListItem::SetBValue(CBValue* a_pValue)
{
    if (m_pValue.data() == a_pValue)
        return;
    m_pValue = a_pValue;
}
