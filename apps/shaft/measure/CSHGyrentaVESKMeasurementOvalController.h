#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "common/CJXValueSet.h"

#include <QObject>

class CMDDeviceInterface;
class CSHGyrentaMeasurementOvalModel;
class CSHMeasurement;
class CSHMeasurementOvalModel;

// The oval measurement of the Vesk rotating-shaft sensor and the base of its
// other methods: the sensor requests of this family (a static or multipoint
// start clears the sensor's buffer, a sweep stop is followed by a take of the
// family's parameters), averaged x/y in automatic mode, and a preparation
// that also copies the distance between the first plane and the posts.
class CSHGyrentaVESKMeasurementOvalController : public CSHGyrentaMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaVESKMeasurementOvalController(QObject* parent);
    ~CSHGyrentaVESKMeasurementOvalController() override;

    bool RequestSinglePointMeasurement() override;
    bool RequestSinglePointMeasurement(double angle) override;
    bool RequestSweepStart() override;
    bool RequestSweepStop() override;
    bool RequestSweepCancel() override;
    bool RequestStaticStart() override;
    bool RequestStaticEnd() override;
    bool RequestMultipointStart() override;
    bool RequestMultipointEnd() override;
    CJXValueSet GetValueSetAutomatic() const override;
    bool MeasurementStart() override;

    void PrepareSensor();
    static void UpdateSensorConstant(CMDDeviceInterface* device, CSHMeasurementOvalModel* model);
    static void UpdatePostDistance(CMDDeviceInterface* device, CSHMeasurementOvalModel* model);

protected:
    // Registers an accepted request id; true when accepted.
    bool Accept(long id);
    // The logging of the sweep and pass: averaging, an empty buffer and the
    // model's sensor constant and post distance before the logging starts.
    void PrepareLogging(CMDDeviceInterface* device, double averaging);
    // Starts the logging; its request's events carry the samples.
    bool StartLoggingRequest(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode, long& startRequestId,
        long& samplesRead);
    // Stops the logging; when the sensor answers without a request of its own,
    // the events of the start request close the measurement.
    bool StopLoggingRequest(long& startRequestId, long& stopRequestId);
    // The end of a logging: the samples taken evaluated, the measurement
    // finished and its outcome in the status bar and a hint.
    void FinishLogging(CSHGyrentaMeasurementOvalModel* model, CSHMeasurement* screen, long startRequestId,
        long& stopRequestId);
};
