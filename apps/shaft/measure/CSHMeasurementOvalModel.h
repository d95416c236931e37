#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBQuality.h"
#include "common/CJXMeasurementModel.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"

#include <QLinkedList>
#include <QString>

class CBCoupling;
class CMDSensorEllipseData;
struct SCouplingResult;

// The data behind a running shaft measurement: the points and rotation
// angles of one run are collected in a measurement object of the model's
// own; when the run ends and its result holds, a copy goes into the current
// coupling as its newest measurement. The base of every shaft measurement
// model of the program.
class CSHMeasurementOvalModel : public CJXMeasurementModel {
public:
    // Below this swept rotation (degrees) a result is rejected.
    static constexpr double MINIMUM_ROTATION = 60.0;
    // Business setting with the largest number of measurements per coupling.
    static constexpr long SETTING_MAXIMUM_MEASUREMENTS = 8;
    static constexpr long DEFAULT_MAXIMUM_MEASUREMENTS = 50;

    CSHMeasurementOvalModel();
    ~CSHMeasurementOvalModel() override;

    bool CanStopModel() override;
    void ModelRestart() override;
    bool ModelStart() override;
    bool ModelStop() override;

    virtual void ResetModelState();
    virtual CBQuality::EQuality GetQuality(long aspect) const;
    virtual bool GetResult(SCouplingResult& first, SCouplingResult& second);
    // The live flag is for models that show points while they move.
    virtual bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live = false);
    // This family's sensor computes the ellipse itself.
    virtual bool CalculateEllipse();
    virtual void SetAngles(const QLinkedList<double>& angles);
    virtual void SetSensorSerialNumber(QString number);

    int GetNumberOfPoints() const { return m_Points.size(); }
    QLinkedList<double>& GetAngles() { return m_Angles; }
    const QLinkedList<double>& GetAngles() const { return m_Angles; }
    const QLinkedList<CBMeasuredPoint>& GetPoints() const { return m_Points; }
    void SetRotationAngle(double angle) { m_dRotationAngle = angle; }
    double GetRotationAngle() const { return m_dRotationAngle; }
    double GetLastPointAngle() const { return m_dLastPointAngle; }
    QString GetHintText() const;
    void SetEllipseData(const CMDSensorEllipseData& ellipse);
    bool IsEllipseReceived() const { return m_bEllipseReceived; }

    bool IsStored() const { return m_bStored; }
    void SetStored() { m_bStored = true; }
    bool IsEvaluationFailed() const { return m_bEvaluationFailed; }
    void SetEvaluationFailed() { m_bEvaluationFailed = true; }
    bool IsFinishedByLeaving() const { return m_bFinishedByLeaving; }
    void SetFinishedByLeaving() { m_bFinishedByLeaving = true; }
    void ClearFinishedByLeaving() { m_bFinishedByLeaving = false; }

    CBBaseMeasurement::EMeasurementMode GetMeasurementMode() const;
    void SetMeasurementMode(CBBaseMeasurement::EMeasurementMode mode);
    CBBrixelMeasurement& GetMeasurement() { return m_Measurement; }
    const CBBrixelMeasurement& GetMeasurement() const { return m_Measurement; }

    static CBCoupling* GetCurrentCoupling();
    bool CheckNumberOfMeasurements();
    void ClearMeasurementKeepingSerialNumber();
    bool RemoveLastMeasuredPoint();
    void RestartForCurrentCoupling();
    QString GetNumberOfPointsText() const;
    QString GetQualityValueString() const;

    // What the derived models of the other sensor families build on: the
    // selected sensor position angle, the clearing of the measurement at a
    // start, the mark of cleared results and the averaging of the run.
    double GetSensorAngle() const { return m_dSensorAngle; }
    void SetSensorAngle(double angle) { m_dSensorAngle = angle; }
    bool IsResultsCleared() const { return m_bResultsCleared; }
    void SetResultsCleared(bool cleared) { m_bResultsCleared = cleared; }
    void SetSensorAveragingIndex(int index);

    bool m_bClearDataOnStart = true;

protected:
    void EmptyLists();

    CBBrixelMeasurement m_Measurement;
    QLinkedList<double> m_Angles;
    QLinkedList<CBMeasuredPoint> m_Points;
    bool m_bEllipseReceived = false;
    bool m_bStored = false;
    bool m_bEvaluationFailed = false;
    bool m_bFinishedByLeaving = false;
    double m_dRotationAngle = 0.0;
    double m_dLastPointAngle = 0.0;
    bool m_bKeepSerialNumber = true;
    double m_dSensorAngle = 0.0;
    bool m_bResultsCleared = false;

private:
    CSHMeasurementOvalModel(const CSHMeasurementOvalModel&) = delete;
    CSHMeasurementOvalModel& operator=(const CSHMeasurementOvalModel&) = delete;
};
