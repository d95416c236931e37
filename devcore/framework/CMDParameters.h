#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDParameterItem.h"

#include <QString>
#include <QVector>

// The ordered, typed arguments of a device request, at most one item per
// identifier. A value type: copied into tasks and descriptions, never shared
// between threads without a copy.
class CMDParameters {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CMDParameters();
    CMDParameters(const CMDParameters& other);
    CMDParameters& operator=(const CMDParameters& other);
    virtual ~CMDParameters();

    void Init();
    int GetCount() const { return m_Items.size(); }

    // The first item's value; the kind's empty value when none has the id.
    int GetInt(EMDValue id) const;
    double GetDouble(EMDValue id) const;
    QString GetString(EMDValue id) const;
    const CMDBuffer& GetBuffer(EMDValue id) const;

    // Set or add: an identifier already present keeps its position. -8 and
    // the list unchanged when the identifier is not of the setter's type.
    int SetInt(EMDValue id, int value);
    int SetDouble(EMDValue id, double value);
    int SetString(EMDValue id, const QString& value);
    // Takes every identifier; always 0.
    int SetBuffer(EMDValue id, const CMDBuffer& value);

    bool IsValueSet(EMDValue id) const;
    CJXValueSet GetValueSet() const;
    bool Remove(EMDValue id);
    // A copy of the item; an empty item outside 0 .. GetCount() - 1.
    CMDParameterItem GetAt(int index) const;

    QString DebugGetParameters() const;

private:
    int IndexOf(EMDValue id) const;
    // The item of the id, appended empty when there is none.
    CMDParameterItem& ItemFor(EMDValue id);

    QVector<CMDParameterItem> m_Items;
};
