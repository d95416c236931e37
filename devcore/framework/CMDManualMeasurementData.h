#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QMap>
#include <QString>

// The values of a manual device: a fixed set of identifiers with two slots
// each. Axes 0 to 2 share slot 1, every other axis uses slot 0; the index
// is not used.
class CMDManualMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDManualMeasurementData();
    explicit CMDManualMeasurementData(int measurementId);
    ~CMDManualMeasurementData() override;

    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Stores the first element; an empty list gives -8.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    // 1 for every identifier and axis.
    int GetValueCount(EMDValue id, int axis) const override;
    void Reset() override;
    int GetAxisCount() const override;

    // Every stored value back to empty.
    void Init();

    // The identifiers kept, by kind.
    static const CJXValueSet& GetStoredDoubles();
    static const CJXValueSet& GetStoredInts();
    static const CJXValueSet& GetStoredStrings();
    static const CJXValueSet& GetStoredStatusSets();

private:
    template <typename T> struct Slots {
        T values[2];
    };

    template <typename T>
    static int ReadSlot(
        const QMap<int, Slots<T>>& store, const CJXValueSet& typeSet, T& value, EMDValue id, int axis);
    template <typename T>
    static int WriteSlot(
        QMap<int, Slots<T>>& store, const CJXValueSet& typeSet, const T& value, EMDValue id, int axis);
    template <typename T>
    static void Fill(QMap<int, Slots<T>>& store, const CJXValueSet& ids, const T& empty);

    QMap<int, Slots<double>> m_Doubles;
    QMap<int, Slots<int>> m_Ints;
    QMap<int, Slots<QString>> m_Strings;
    QMap<int, Slots<CMDStatusSet>> m_StatusSets;
};
