#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "common/CJXValueSet.h"
#include "compat/Q3ValueList.h"

#include <QColor>
#include <QObject>
#include <QString>

// The default family's sweep measurement: the sensor logs data while the
// shaft turns; the measurement starts by itself once the shaft has turned
// 5 degrees and the user ends it after at least 60 degrees.
class CSHMeasurementSweepController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    static constexpr double UNDEFINED_ANGLE = -999.666;
    static constexpr double START_ROTATION = 5.0;
    static constexpr double MINIMUM_SWEEP_ROTATION = 60.0;
    // Whole seconds after which a waiting sensor is armed again.
    static constexpr long KEEP_ALIVE_SECONDS = 10;

    explicit CSHMeasurementSweepController(QObject* parent);
    ~CSHMeasurementSweepController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    using CSHMeasurementOvalController::ProcessRequestedData;
    void ProcessRequestedData(const Q3ValueList<double>& angles) override;
    void ProcessAngle(double angle) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long option) override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;
    bool CancelAfterError() override;
    QColor GetQualityColor(bool live = false) const override;
    QString GetPointsText() const override;

    void InitSweepState();
    int StartDataLogging();

    bool IsAutoStart() const { return m_bAutoStart; }
    void SetAutoStart(bool on) { m_bAutoStart = on; }
    bool IsDataLoggingStarted() const { return m_bDataLoggingStarted; }
    bool IsDataLoggingConfirmed() const { return m_bDataLoggingConfirmed; }
    long GetDataLoggingRequestId() const { return m_lDataLoggingRequestId; }
    long GetLastDataLoggingRequest() const { return m_tLastDataLoggingRequest; }
    double GetWrongStretchAngle() const { return m_dWrongStretchAngle; }
    bool IsWrongStretchOpen() const { return m_bWrongStretchOpen; }

private:
    // The monotonic clock in whole seconds: the wall clock may be set while a sweep waits.
    static long NowSeconds();
    void KeepSensorArmed();
    void RedrawRange();

    bool m_bAutoStart;
    bool m_bDataLoggingStarted;
    bool m_bWrongStretchOpen;
    double m_dWrongStretchAngle;
    bool m_bDataLoggingConfirmed;
    long m_lDataLoggingRequestId;
    long m_tLastDataLoggingRequest;
};
