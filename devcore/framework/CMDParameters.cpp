/*
 * Keeps request parameters as a vector of items, searched linearly by identifier. The typed
 * setters check the identifier's type mask first and only then find or append the item through
 * ItemFor, so a refused set adds nothing. Getters give the kind's empty value for a missing
 * identifier. Remove and GetAt work on the same insertion order that GetValueSet and
 * DebugGetParameters walk.
 */
#include "devcore/framework/CMDParameters.h"

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDCommon.h"

CMDParameters::CMDParameters()
{
    Init();
}

CMDParameters::CMDParameters(const CMDParameters& other)
{
    Init();
    m_Items = other.m_Items;
}

CMDParameters& CMDParameters::operator=(const CMDParameters& other)
{
    // The self check keeps Init from clearing the very list it is about to copy from.
    if (this == &other)
        return *this;
    Init();
    m_Items = other.m_Items;
    return *this;
}

CMDParameters::~CMDParameters() = default;

void CMDParameters::Init()
{
    m_Items.clear();
}

int CMDParameters::IndexOf(EMDValue id) const
{
    // Returns the first match. The setters reuse an existing item rather than adding a second one,
    // so the first match is the only one.
    for (int i = 0; i < m_Items.size(); ++i) {
        if (m_Items.at(i).GetValueType() == id)
            return i;
    }
    return -1;
}

CMDParameterItem& CMDParameters::ItemFor(EMDValue id)
{
    const int index = IndexOf(id);
    if (index >= 0)
        return m_Items[index];
    // The appended item has type NO_VALUE until the caller's setter stamps the identifier. The
    // returned reference points into the vector and is valid only until the vector changes again.
    m_Items.append(CMDParameterItem());
    return m_Items.last();
}

int CMDParameters::GetInt(EMDValue id) const
{
    const int index = IndexOf(id);
    return index < 0 ? 0 : m_Items.at(index).GetInt();
}

double CMDParameters::GetDouble(EMDValue id) const
{
    const int index = IndexOf(id);
    return index < 0 ? 0.0 : m_Items.at(index).GetDouble();
}

QString CMDParameters::GetString(EMDValue id) const
{
    const int index = IndexOf(id);
    return index < 0 ? QString() : m_Items.at(index).GetString();
}

const CMDBuffer& CMDParameters::GetBuffer(EMDValue id) const
{
    const int index = IndexOf(id);
    // A missing identifier gives the static empty buffer, so a reference can still be returned. A
    // present one points into m_Items and lasts until the list is modified.
    return index < 0 ? CMDParameterItem::EmptyBuffer() : m_Items.at(index).GetBuffer();
}

int CMDParameters::SetInt(EMDValue id, int value)
{
    // Checked here as well as in the item. Without this check, ItemFor would append an item that
    // the refusing item setter then leaves empty, with NO_VALUE, in the list.
    if (!CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    return ItemFor(id).SetInt(id, value);
}

int CMDParameters::SetDouble(EMDValue id, double value)
{
    if (!CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    return ItemFor(id).SetDouble(id, value);
}

int CMDParameters::SetString(EMDValue id, const QString& value)
{
    if (!CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    return ItemFor(id).SetString(id, value);
}

int CMDParameters::SetBuffer(EMDValue id, const CMDBuffer& value)
{
    return ItemFor(id).SetBuffer(id, value);
}

bool CMDParameters::IsValueSet(EMDValue id) const
{
    return IndexOf(id) >= 0;
}

CJXValueSet CMDParameters::GetValueSet() const
{
    CJXValueSet set;
    // Items are visited in insertion order; the set only records which identifiers are present.
    for (const CMDParameterItem& item : m_Items)
        set << item.GetValueType();
    return set;
}

bool CMDParameters::Remove(EMDValue id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return false;
    m_Items.remove(index);
    return true;
}

CMDParameterItem CMDParameters::GetAt(int index) const
{
    if (index < 0 || index >= m_Items.size())
        return CMDParameterItem();
    return m_Items.at(index);
}

QString CMDParameters::DebugGetParameters() const
{
    QString text;
    for (const CMDParameterItem& item : m_Items) {
        const EMDValue id = item.GetValueType();
        // Each item gives one line: the identifier's name, a tab, then the kind and value. For
        // example, an int item holding 5 gives "[ INT ] -> 5" followed by a newline.
        text += CJXValueSet::DebugGetValueName(id);
        text += QLatin1Char('\t');
        // The kind shown follows the identifier's type set, not the field
        // that was filled.
        if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
            text += QString("[ INT ] -> %1").arg(item.GetInt());
        else if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
            text += QString("[ DOUBLE ] -> %1").arg(item.GetDouble());
        else if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
            text += QString("[ STRING ] -> %1").arg(item.GetString());
        else if (CMDDeviceMeasurementData::GetBufferValueSetMask().IsSet(id))
            text += QString("[ BUFFER ] -> size %1").arg(item.GetBuffer().Size());
        else if (CMDDeviceMeasurementData::GetStatusValueSetMask().IsSet(id))
            text += QString("Error -> CMDParameters::DebugGetParameters() statuses are not supported ");
        else
            text += QString("Error -> CMDParameters::DebugGetParameters() - Unknown value type");
        text += QLatin1Char('\n');
    }
    return text;
}
