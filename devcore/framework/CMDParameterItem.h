#pragma once

#include "common/JXCommonValues.h"
#include "devproto/CMDBuffer.h"

#include <QString>

// One typed argument of a device request, tagged with the value identifier
// it concerns (198: none). It holds one value at a time: every setter empties
// the item first, so a refused set leaves an empty item.
class CMDParameterItem {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CMDParameterItem();
    CMDParameterItem(const CMDParameterItem& other);
    CMDParameterItem& operator=(const CMDParameterItem& other);
    virtual ~CMDParameterItem();

    void Init();

    EMDValue GetValueType() const { return m_eValueType; }
    // The getters do not check the kind: another kind's getter gives that
    // field's empty value.
    int GetInt() const { return m_iValue; }
    double GetDouble() const { return m_dValue; }
    QString GetString() const { return m_strValue; }
    const CMDBuffer& GetBuffer() const { return m_Buffer; }

    // 0, or -8 when the identifier is not of the setter's value type.
    int SetInt(EMDValue id, int value);
    int SetDouble(EMDValue id, double value);
    int SetString(EMDValue id, const QString& value);
    // Takes every identifier; always 0.
    int SetBuffer(EMDValue id, const CMDBuffer& value);

    // The buffer a list answers for an identifier it does not hold.
    static const CMDBuffer& EmptyBuffer();

    static constexpr EMDValue NO_VALUE = static_cast<EMDValue>(198);

private:
    EMDValue m_eValueType;
    int m_iValue;
    double m_dValue;
    QString m_strValue;
    CMDBuffer m_Buffer;
};
