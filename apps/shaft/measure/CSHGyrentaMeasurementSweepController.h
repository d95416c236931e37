#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "common/CJXValueSet.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

class CMDDeviceInterface;

// The sweep measurement of the Gyrenta sensors: the sensor logs samples while
// the shaft turns; the controller keeps the logging alive while it waits,
// pauses it while the shaft stands still, reads the samples back in the order
// of their angles and evaluates them on the instrument.
class CSHGyrentaMeasurementSweepController : public CSHGyrentaMeasurementOvalController {
    Q_OBJECT
public:
    static constexpr double UNDEFINED_ANGLE = -999.666;
    static constexpr double START_ROTATION = 5.0;
    static constexpr double MINIMUM_SWEEP_ROTATION = 60.0;
    // Seconds after which the waiting sensor's logging is started again.
    static constexpr long KEEP_ALIVE_SECONDS = 60;
    // A shaft that stays this long within STILL_ANGLE degrees stands still.
    static constexpr qint64 STILL_MILLISECONDS = 8000;
    static constexpr double STILL_ANGLE = 3.0;
    static constexpr double RESUME_ANGLE = 5.0;

    // One logged sample as read from the device.
    struct SSweepSample {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        double angle = UNDEFINED_ANGLE;
        bool valid = false;
    };

    explicit CSHGyrentaMeasurementSweepController(QObject* parent);
    ~CSHGyrentaMeasurementSweepController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    void ProcessAngle(double angle) override;
    void SetMessage(CMDSensorController::EMessageId id) override;
    using CSHGyrentaMeasurementOvalController::SetMessage;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long option) override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;
    bool CancelAfterError() override;
    QColor GetQualityColor(bool live = false) const override;
    QString GetPointsText() const override;

    void InitSweepState();
    bool StartDataLogging();
    bool StopDataLogging();
    bool PauseDataLogging();
    bool CancelDataLogging();

    // Reads the logged samples; a sample with a failed read is marked invalid.
    static QVector<SSweepSample> ReadSweepSamples(CMDDeviceInterface* device, long measurementId, int count);
    // The order in which the samples of a sweep from start to end enter the model.
    static QVector<int> SweepSampleOrder(const QVector<SSweepSample>& samples, double start, double end, double span);

    bool IsAutoStart() const { return m_bAutoStart; }
    void SetAutoStart(bool on) { m_bAutoStart = on; }
    bool IsDataLoggingStarted() const { return m_bDataLoggingStarted; }
    long GetStopRequestId() const { return m_lStopRequestId; }
    long GetPauseRequestId() const { return m_lPauseRequestId; }
    long GetLastDataLoggingRequest() const { return m_tLastDataLoggingRequest; }
    double GetStillAngle() const { return m_dStillAngle; }

private:
    // The monotonic clock: the instrument's clock may be set while a sweep waits.
    static qint64 NowMs();
    void KeepLoggingAlive();
    void RedrawRange();
    void DetectStandstill(double angle);
    void EvaluateSweep();

    bool m_bAutoStart;
    bool m_bDataLoggingStarted;
    bool m_bWrongStretchOpen;
    double m_dWrongStretchAngle;
    long m_lStopRequestId;
    long m_lPauseRequestId;
    double m_dStillAngle;
    qint64 m_tStillTimer;
    long m_tLastDataLoggingRequest;
};
