/*
 * Keeps one balloon row's caption, hint and value. Each constructor fills one of the owned text or
 * value pointers and leaves the other null, so the destructor can delete both.
 */
#include "apps/level/views/CLVInfoBaloonItem.h"

#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"

#include <QLatin1Char>

CLVInfoBaloonItem::CLVInfoBaloonItem(const QString& caption, const QString& valueText, const QString& hint)
    : m_strCaption(caption)
    , m_pValueText(new QString(valueText))
    , m_pValue(nullptr)
    , m_strHint(hint)
{
}

CLVInfoBaloonItem::CLVInfoBaloonItem(const QString& caption, const CBValue& value, const QString& hint)
    : m_strCaption(caption)
    , m_pValueText(nullptr)
    , m_pValue(new CBValue(nullptr, nullptr))
    , m_strHint(hint)
{
    *m_pValue = value;
}

CLVInfoBaloonItem::~CLVInfoBaloonItem()
{
    delete m_pValue;
    delete m_pValueText;
}

QString CLVInfoBaloonItem::GetValueText() const
{
    if (m_pValueText)
        return *m_pValueText;
    // A value row's text comes from the value's own formatting and its chosen unit.
    if (m_pValue)
        return m_pValue->GetString(true) + QLatin1Char(' ') + CJXUnit::GetEnglishUnit(m_pValue->SelectUnit());
    return QString();
}
