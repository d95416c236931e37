#pragma once

#include "apps/straight/measure/CSTMeasurementController.h"

// The measurement controller for the two-axis sensor (device type 14): its
// requests carry the virtual plane and averaging mode, and its Y is negated
// on translation, so that the stored reading has the sensor's own signs.
class CSTGyrentaMeasurementController : public CSTMeasurementController {
    Q_OBJECT
public:
    explicit CSTGyrentaMeasurementController(QObject* parent);
    ~CSTGyrentaMeasurementController() override;

    bool RequestSinglePointMeasurement() override;
    bool RequestSinglePointMeasurement(double angle) override;
    bool RequestSweepStart() override;
    bool RequestSweepStop() override;
    bool RequestSweepCancel() override;
    bool RequestStaticStart() override;
    bool RequestStaticEnd() override;
    bool RequestMultipointStart() override;
    bool RequestMultipointEnd() override;
    int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values) override;
    int TakePointMethod(
        CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters) override;
    CJXValueSet GetValueSetAutomatic() const override;
    bool TranslateSinglePoint(
        CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point) override;
    bool TranslateAutomaticPoint(
        CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point) override;

protected:
    void FillTemplate(const CMDSensorPointData& point) override;
};
