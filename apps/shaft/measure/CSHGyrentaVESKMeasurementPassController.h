#pragma once

#include "apps/shaft/measure/CSHGyrentaPassOf.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"
#include "common/CJXValueSet.h"

#include <QColor>
#include <QObject>
#include <QString>

// The pass measurement of the Vesk rotating-shaft sensor: one continuous
// logging in pass mode; the samples are only drawn while the measurement runs
// and are all taken into the model when the logging ends.
class CSHGyrentaVESKMeasurementPassController
    : public CSHGyrentaPassOf<CSHGyrentaVESKMeasurementOvalController> {
    Q_OBJECT
public:
    static constexpr double MINIMUM_PASS_ROTATION = 40.0;
    static constexpr double LOW_PASS_ROTATION = 60.0;
    static constexpr int MAXIMUM_POINTS = 1000;
    // The low-angle hint follows a finish after this delay.
    static int s_iLowAngleWarningMs;

    explicit CSHGyrentaVESKMeasurementPassController(QObject* parent);
    ~CSHGyrentaVESKMeasurementPassController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    bool RequestSweepStart() override;
    void ProcessAngle(double angle) override;
    bool OnHardKey(long key) override;
    bool EndMeasurement() override;
    bool IsStartMeasurementConditionIsSatisfy() override;

    void InitPassState();
    bool StartDataLogging();
    bool StopDataLogging();
    bool CancelDataLogging();

    long GetStopRequestId() const { return m_lStopRequestId; }
    long GetStartRequestId() const { return m_lStartRequestId; }
    long GetSamplesRead() const { return m_lSamplesRead; }

protected:
    void StartPassLogging() override;

private slots:
    void slotLowAngleWarning();

private:
    long m_lStopRequestId;
    long m_lStartRequestId;
    long m_lSamplesRead;
};
