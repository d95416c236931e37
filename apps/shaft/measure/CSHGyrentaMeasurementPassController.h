#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaPassOf.h"
#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"

#include <QColor>
#include <QObject>
#include <QString>

// The pass measurement of the Gyrenta sensors: the sensor logs samples while
// the laser passes over the detector; each loss of the laser ends one pass,
// whose samples are read back before the logging resumes for the next.
class CSHGyrentaMeasurementPassController : public CSHGyrentaPassOf<CSHGyrentaMeasurementOvalController> {
    Q_OBJECT
public:
    static constexpr double MINIMUM_PASS_ROTATION = 40.0;
    static constexpr double LOW_PASS_ROTATION = 60.0;
    // The low-angle hint follows a finish after this delay.
    static int s_iLowAngleWarningMs;

    explicit CSHGyrentaMeasurementPassController(QObject* parent);
    ~CSHGyrentaMeasurementPassController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    void ProcessLaserPosition(CMDCommon::ELaserPosition position) override;
    void ProcessAngle(double angle) override;
    bool OnHardKey(long key) override;
    bool EndMeasurement() override;
    bool IsStartMeasurementConditionIsSatisfy() override;

    void InitPassState();
    bool StartDataLogging(bool prepare);
    bool StopDataLogging();
    bool CancelDataLogging();

    bool IsDataLoggingStarted() const { return m_bDataLoggingStarted; }
    bool IsLaserLost() const { return m_bLaserLost; }
    long GetStopRequestId() const { return m_lStopRequestId; }
    bool IsFinishRequested() const { return m_bFinishRequested; }

protected:
    void StartPassLogging() override;

private slots:
    void slotLowAngleWarning();

private:
    bool m_bDataLoggingStarted;
    bool m_bLaserLost;
    long m_lStopRequestId;
    bool m_bFinishRequested;
};
