#pragma once

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <QMap>
#include <QString>
#include <QVector>

// The values of one Brixel measurement, all on the sensor's single axis.
// Points and angles are lists by index, the ellipse coefficients share one
// map keyed by their identifier, and the angle distribution is a sequence.
// A single value reads as not set until it is stored.
class CMDBrixelMeasurementData : public CMDDeviceMeasurementData {
public:
    CMDBrixelMeasurementData();
    explicit CMDBrixelMeasurementData(int measurementId);
    ~CMDBrixelMeasurementData() override;

    // 0, or -1 (not stored), -2 (not kept on that axis), -8 (another type);
    // the out value changes only with 0. Single and ellipse values ignore the
    // index; a negative index of the angle distribution reads as not stored.
    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    // 0, or -2 / -8 with nothing changed. The angle distribution grows with
    // 0.0 up to the index (-3 when it cannot); a negative index gives -2.
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Replaces the whole angle distribution; the index is not used.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    // 1 for a single or ellipse value, stored or not; the number of elements
    // of a list or of the angle distribution; -2 otherwise, the measurement
    // status included, so that copies never carry it.
    int GetValueCount(EMDValue id, int axis) const override;
    // Back to the state of construction, and the measurement id 0.
    void Reset() override;
    // The axis is not used. Any ellipse coefficient empties the whole ellipse.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

    void Init();

private:
    using DoubleList = QMap<int, double>;

    double* DoubleSlot(EMDValue id);
    DoubleList* DoubleListSlot(EMDValue id);
    int* IntSlot(EMDValue id);
    QString* StringSlot(EMDValue id);
    CMDStatusSet* StatusSlot(EMDValue id);
    // 0 to go on, else the answer of a getter or setter of that type.
    int CheckAccess(const CJXValueSet& typeSet, EMDValue id, int axis) const;
    void MarkStored(EMDValue id);
    void SetEmpty(EMDValue id);
    void SetEmpty();

    DoubleList m_PointX;
    DoubleList m_PointY;
    DoubleList m_AveragedPointX;
    DoubleList m_AveragedPointY;
    DoubleList m_Angle;
    double m_dVectorExtendX;
    double m_dVectorExtendY;
    QVector<double> m_AngleDistribution;
    QMap<int, double> m_Ellipse;
    int m_iEllipsePoints;
    double m_dGapHorizontal;
    double m_dGapVertical;
    double m_dOffsetHorizontal;
    double m_dOffsetVertical;
    double m_dAveraging;
    double m_dLaserPrismDistance;
    double m_dCouplingPrismDistance;
    double m_dCouplingDiameter;
    QString m_strVersion;
    QString m_strSerialNumber;
    QString m_strLinearizationDate;
    int m_iSoftwareType;
    int m_iAddress;
    int m_iDeviceMode;
    int m_iMode;
    int m_iLaserPositionStatus;
    CMDStatusSet m_LaserStatus;
    CMDStatusSet m_DeviceStatus;
    CMDStatusSet m_MeasurementStatus;
};
