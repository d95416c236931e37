#pragma once

#include "common/CJXMeasurementController.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorController.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"

#include <QObject>
#include <QString>

class CMDDeviceInterface;

// The spine of every measurement screen: the device layer's sensor
// controller joined to the sample-measurement state machine. The sensor's
// health moves the state, events are filtered while a measurement runs, and
// the start parameters of events and data logging follow the sensor family.
// "Frozen" is always the sensor controller's flag; the measurement state is
// always the measurement controller's.
class CMSMeasurementController : public CMDSensorController, public CJXMeasurementController {
    Q_OBJECT
public:
    static constexpr double GEOMETRICAL_APPLICATIONS_VESK_VIRTUAL_PLANE_POSITION = 18.48;
    static constexpr double FLATNESS_CENTERED_AREA_HEIGHT_FOR_VESK = 20.0;
    static constexpr double SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK = 5.0;

    explicit CMSMeasurementController(QObject* parent);
    ~CMSMeasurementController() override;

    bool ControllerFreeze() override;
    bool ControllerDefreeze() override;
    bool ControllerStart() override;
    bool ControllerStop() override;
    bool ControllerCanStop() override;

    // The interface of the application's current measurement channel.
    CMDDeviceInterface* GetDeviceInterface() override;
    CMDDeviceInterface* GetDeviceInterface() const override;

    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;

    bool RequestStaticEnd() override;
    bool RequestMultipointEnd() override;
    int SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values) override;
    int SensorStartEventsMethod(
        CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters) override;
    int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values) override;
    int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters) override;
    int SensorStartDataLogging(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode) override;
    int SensorStartDataLogging(CMDDeviceInterface* device, double averaging, double angle,
        EDataLoggingMeasurementMode mode, double pointX) override;

    void ProcessPointsCoordinates(const CMDSensorPointData& point) override;
    void ProcessLaserPosition(CMDCommon::ELaserPosition position) override;
    void ProcessLaserStatus(CMDCommon::ELaserStatus status) override;
    void ProcessSensorChanged() override;
    using CMDSensorController::SetMessage;
    void SetMessage(EMessageId id) override;

    CJXValueSet GetValueSetAutomatic() const override;
    CJXValueSet GetValueSetTakePoint() const override;
    bool IsSensorAllowed(
        const QString& serialNumber, int deviceType, CJXPort::EPort port, const QString& bluetoothName) override;

    // The status itself is not examined: the sensor-ok flag decides.
    virtual void ProcessDeviceStatus(CMDCommon::EDeviceStatus status);
    virtual bool MeasurementCanTakePoint();
    virtual bool MeasurementTakePoint();
    virtual void StateTransitionOnError();
    virtual void StateTransitionOnOk();

    // Sends the device's averaging back to it when it can be read.
    void ReinitializeAveraging();
    // Queues a request for the version and the serial number.
    void CheckSensorSerialNumber();

    // Distance between the detector planes; -999.666 without a device or value.
    static double GetSensorConstant(CMDDeviceInterface* device);
    static double GetDistanceBetweenFirstPlaneAndPosts(CMDDeviceInterface* device);

    // The VeskGyr plane distances used when the sensor gives none.
    static constexpr double DEFAULT_VESKGYR_FIRST_PLANE_DISTANCE = 16.078;
    static constexpr double DEFAULT_VESKGYR_SECOND_PLANE_DISTANCE = 160.873;

    // The screens that own a controller hand their flag over at opening.
    void SetGeometricalApplication(bool on) { m_bGeometricalApplication = on; }
    bool IsGeometricalApplication() const { return m_bGeometricalApplication; }

protected:
    // VeskGyr sensors are set up for flatness and straightness work.
    bool m_bGeometricalApplication;
};
