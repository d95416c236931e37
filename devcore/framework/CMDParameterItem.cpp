/*
 * Implements the single-value parameter item. Construction and Init leave it with NO_VALUE and
 * zeroed fields. Each typed setter empties the item before storing, and the int, double and string
 * setters accept only identifiers in the matching type mask of CMDDeviceMeasurementData.
 */
#include "devcore/framework/CMDParameterItem.h"

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDCommon.h"

CMDParameterItem::CMDParameterItem()
    : m_eValueType(NO_VALUE)
    , m_iValue(0)
    , m_dValue(0.0)
{
}

CMDParameterItem::CMDParameterItem(const CMDParameterItem& other)
    : m_eValueType(other.m_eValueType)
    , m_iValue(other.m_iValue)
    , m_dValue(other.m_dValue)
    , m_strValue(other.m_strValue)
    , m_Buffer(other.m_Buffer)
{
}

CMDParameterItem& CMDParameterItem::operator=(const CMDParameterItem& other)
{
    m_eValueType = other.m_eValueType;
    m_iValue = other.m_iValue;
    m_dValue = other.m_dValue;
    m_strValue = other.m_strValue;
    m_Buffer = other.m_Buffer;
    return *this;
}

CMDParameterItem::~CMDParameterItem() = default;

void CMDParameterItem::Init()
{
    m_eValueType = NO_VALUE;
    m_iValue = 0;
    m_dValue = 0.0;
    m_strValue = QString();
    m_Buffer.Resize(0);
}

int CMDParameterItem::SetInt(EMDValue id, int value)
{
    // Init runs before the check, so a refused call still wipes the old value. For example, SetInt
    // with a double identifier returns -8 and leaves GetValueType at NO_VALUE and GetInt at 0.
    Init();
    if (!CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    m_eValueType = id;
    m_iValue = value;
    return CMDCommon::MDERROR_OK;
}

int CMDParameterItem::SetDouble(EMDValue id, double value)
{
    Init();
    if (!CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    m_eValueType = id;
    m_dValue = value;
    return CMDCommon::MDERROR_OK;
}

int CMDParameterItem::SetString(EMDValue id, const QString& value)
{
    Init();
    if (!CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    m_eValueType = id;
    m_strValue = value;
    return CMDCommon::MDERROR_OK;
}

int CMDParameterItem::SetBuffer(EMDValue id, const CMDBuffer& value)
{
    // No type mask is consulted here, so an identifier of any kind can carry a buffer.
    Init();
    m_eValueType = id;
    m_Buffer = value;
    return CMDCommon::MDERROR_OK;
}

// Built on first use, so it exists whichever thread asks first.
const CMDBuffer& CMDParameterItem::EmptyBuffer()
{
    static const CMDBuffer s_EmptyBuffer;
    return s_EmptyBuffer;
}
