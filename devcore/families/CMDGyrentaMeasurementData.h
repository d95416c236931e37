#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QMap>
#include <QString>

// The values of one Gyrenta measurement on the sensor's two detector
// planes (axes 1 and 2). Points, deviations and laser transmissions are kept
// per plane, everything else on axis 1; the sweep keeps lists by index. A
// single value reads as not set until it is stored.
class CMDGyrentaMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDGyrentaMeasurementData();
    explicit CMDGyrentaMeasurementData(int measurementId);
    ~CMDGyrentaMeasurementData() override;

    // 0, or -1 (not stored there), -2 (not kept on that axis), -8 (another
    // type); the out value changes only with 0. Single values ignore the index.
    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    // 0, or -2 / -8 with nothing changed. A list element is added or replaced.
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Lists of doubles are not stored: -8.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    // 1 for a single value kept on the axis, stored or not; the number of
    // elements of a list; -2 for what is not kept there.
    int GetValueCount(EMDValue id, int axis) const override;
    // Back to the state of construction; the measurement id stays.
    void Reset() override;
    // Marks the value not set. Axis 0 means both planes. The sweep point
    // lists are emptied on the planes named; the other lists whatever the axis.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

    void Init();

private:
    using DoubleList = QMap<int, double>;
    using LaserPositionList = QMap<int, CMDCommon::ELaserPosition>;
    using StatusList = QMap<int, CMDStatusSet>;

    // Where the identifier is kept on a plane (1 or 2), or null.
    double* DoubleSlot(EMDValue id, int axis);
    DoubleList* DoubleListSlot(EMDValue id, int axis);
    int* IntSlot(EMDValue id, int axis);
    LaserPositionList* LaserPositionListSlot(EMDValue id, int axis);
    QString* StringSlot(EMDValue id, int axis);
    CMDStatusSet* StatusSlot(EMDValue id, int axis);
    StatusList* StatusListSlot(EMDValue id, int axis);
    // 0 to go on, else the answer of a getter or setter of that type.
    int CheckAccess(const CJXValueSet& typeSet, EMDValue id, int axis) const;
    bool IsStored(EMDValue id, int axis) const;
    void MarkStored(EMDValue id, int axis);
    void SetEmpty();

    double m_dAveragedPointX1;
    double m_dAveragedPointY1;
    double m_dAveragedPointX2;
    double m_dAveragedPointY2;
    double m_dMaximumDeviationX1;
    double m_dMaximumDeviationY1;
    double m_dMaximumDeviationX2;
    double m_dMaximumDeviationY2;
    double m_dInclinometerX;
    double m_dInclinometerY;
    double m_dPlainDistance;
    double m_dLaserTransmission1;
    double m_dLaserTransmission2;
    double m_dTemperature;
    double m_dSleepTime;
    double m_dAngle;
    double m_dAveraging;
    DoubleList m_SweepPointX1;
    DoubleList m_SweepPointY1;
    DoubleList m_SweepPointX2;
    DoubleList m_SweepPointY2;
    DoubleList m_SweepAngle;
    DoubleList m_SweepInclinometerX;
    DoubleList m_SweepInclinometerY;
    LaserPositionList m_SweepLaserPosition;
    StatusList m_SweepLaserStatus;
    StatusList m_SweepDeviceStatus;
    int m_iLaserPositionStatus;
    int m_iDeviceMode;
    int m_iCoordinateMode;
    CMDStatusSet m_LaserStatus;
    CMDStatusSet m_DeviceStatus;
    QString m_strVersion;
    QString m_strSerialNumber;
    int m_iAddress;
};
