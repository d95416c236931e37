#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "compat/Q3ValueList.h"

#include <QString>

class CMDStatusSet;

// The base of every family's measurement data. A value is addressed by its
// identifier, an axis and an index and read or written through the typed
// virtuals; the base answers -2 (not supported) to all of them.
//
// The class also owns the system-wide value-type sets that say whether an
// identifier holds an integer, a double, a string or a status set.
class CMDDeviceMeasurementData {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CMDDeviceMeasurementData();
    explicit CMDDeviceMeasurementData(int measurementId);
    CMDDeviceMeasurementData(const CMDDeviceMeasurementData& other) = default;
    virtual ~CMDDeviceMeasurementData();

    // Copies every value the source holds on this object's axes through the
    // virtual getters and setters; the measurement id stays.
    CMDDeviceMeasurementData& operator=(const CMDDeviceMeasurementData& other);

    // Clears the four value-presence sets.
    void Init();

    static const CJXValueSet& GetIntValueSetMask();
    static const CJXValueSet& GetDoubleValueSetMask();
    static const CJXValueSet& GetStringValueSetMask();
    static const CJXValueSet& GetStatusValueSetMask();
    static const CJXValueSet& GetBufferValueSetMask();

    virtual int GetValue(double& value, EMDValue id, int axis, int index) const;
    virtual int GetValue(int& value, EMDValue id, int axis, int index) const;
    virtual int GetValue(QString& value, EMDValue id, int axis, int index) const;
    virtual int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const;
    virtual int SetValue(double value, EMDValue id, int axis, int index);
    virtual int SetValue(int value, EMDValue id, int axis, int index);
    virtual int SetValue(const QString& value, EMDValue id, int axis, int index);
    virtual int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index);
    virtual int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index);
    // The number of indices held for the identifier on the axis.
    virtual int GetValueCount(EMDValue id, int axis) const;
    virtual void Reset();
    virtual void Reset(EMDValue id, int axis);
    virtual int GetAxisCount() const;

    // Which identifiers hold a value: index 0 on any axis, 1 to 3 on that
    // axis. Kept by the derived classes' setters.
    CJXValueSet m_aValueSetMask[4];
    // The id under which the device lists this object.
    int m_iMeasurementId;
};
