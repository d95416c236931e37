#pragma once

#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"
#include "common/CJXValueSet.h"

#include <QColor>
#include <QObject>
#include <QString>

class CMDDeviceInterface;

// The sweep measurement of the Vesk rotating-shaft sensor: the logging runs
// before the measurement starts and its samples count; the logged samples are
// read on every event of the start request, in sample order and filtered by
// their laser-position status, at most 1000 of them.
class CSHGyrentaVESKMeasurementSweepController : public CSHGyrentaVESKMeasurementOvalController {
    Q_OBJECT
public:
    static constexpr double UNDEFINED_ANGLE = -999.666;
    static constexpr double START_ROTATION = 5.0;
    static constexpr double MINIMUM_SWEEP_ROTATION = 60.0;
    static constexpr double LOGGING_AVERAGING = 0.025;
    static constexpr int MAXIMUM_POINTS = 1000;

    explicit CSHGyrentaVESKMeasurementSweepController(QObject* parent);
    ~CSHGyrentaVESKMeasurementSweepController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    bool RequestSweepStart() override;
    void ProcessAngle(double angle) override;
    void SetMessage(CMDSensorController::EMessageId id) override;
    using CSHGyrentaVESKMeasurementOvalController::SetMessage;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long option) override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;
    bool CancelAfterError() override;
    QColor GetQualityColor(bool live = false) const override;
    QString GetPointsText() const override;
    void MeasurementDataReset() override;

    void InitSweepState();
    bool StartDataLogging();
    bool StopDataLogging();
    bool CancelDataLogging();

    // Reads the samples from `first` up to the count into the model, filtered by
    // their laser-position status and at most MAXIMUM_POINTS; the angles added.
    static QList<double> TakeLoggedSamples(
        CMDDeviceInterface* device, long measurementId, int first, int count, CSHMeasurementOvalModel* model);

    bool IsAutoStart() const { return m_bAutoStart; }
    void SetAutoStart(bool on) { m_bAutoStart = on; }
    bool IsDataLoggingStarted() const { return m_bDataLoggingStarted; }
    long GetStopRequestId() const { return m_lStopRequestId; }
    long GetStartRequestId() const { return m_lStartRequestId; }
    long GetSamplesRead() const { return m_lSamplesRead; }

private:
    void RedrawRange();

    bool m_bAutoStart;
    bool m_bDataLoggingStarted;
    bool m_bWrongStretchOpen;
    double m_dWrongStretchAngle;
    long m_lStopRequestId;
    long m_lStartRequestId;
    long m_lSamplesRead;
};
