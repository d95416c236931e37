#pragma once

#include "common/CJXController.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "compat/Q3PtrList.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorEllipseData.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QLinkedList>
#include <QObject>
#include <QString>

class CMDDeviceInterface;
class CMDSensorView;

// The device layer's interface for measurement screens. It always works on
// the device of measurement channel 0: requests become tasks whose ids it
// remembers, and the sensor events that come back are read, evaluated and
// handed to overridable processing hooks and to every connected view.
// Everything runs on the GUI thread; nothing here waits for a device.
class CMDSensorController : public QObject, public CJXController {
    Q_OBJECT
public:
    // User messages; the applications turn an id into text.
    enum EMessageId : int {
        MESSAGE_NONE = 0,
        MESSAGE_LASER_CENTERED = 1,
        MESSAGE_LASER_OK = 2,
        MESSAGE_LASER_END = 3,
        MESSAGE_LASER_OFF = 4,
        MESSAGE_AMBIENT_LIGHT = 5,
        MESSAGE_LIGHT = 6,
        MESSAGE_BEAM_DEFORMATION = 7,
        MESSAGE_TRANSMISSION = 8,
        MESSAGE_9 = 9,
        MESSAGE_10 = 10,
        MESSAGE_SENSOR_ERROR = 11,
        MESSAGE_12 = 12,
        MESSAGE_DEVICE_ERROR = 13,
        MESSAGE_14 = 14,
        MESSAGE_INCLINOMETER_ERROR = 15,
        MESSAGE_BATTERY_LOW = 16,
        MESSAGE_17 = 17,
        MESSAGE_INCLINOMETER_WARNING = 18,
        MESSAGE_19 = 19,
        MESSAGE_BAD_ANGLE = 20,
        MESSAGE_SENSOR_CHANGED = 21,
        MESSAGE_22 = 22,
        MESSAGE_COMMUNICATION_DELAY = 23
    };
    // The mode of a data-logging (sweep) start; the base passes it on.
    enum EDataLoggingMeasurementMode : int { DATA_LOGGING_MODE_0 = 0, DATA_LOGGING_MODE_1 = 1, DATA_LOGGING_MODE_2 = 2 };

    explicit CMDSensorController(QObject* parent);
    // Stops the controller; the views are not told.
    ~CMDSensorController() override;

    bool ControllerFreeze() override;
    bool ControllerDefreeze() override;
    bool ControllerStart() override;
    bool ControllerStop() override;
    bool ControllerCanStop() override;

    // The sensor model's interface of channel 0, null when none.
    virtual CMDDeviceInterface* GetDeviceInterface();
    virtual CMDDeviceInterface* GetDeviceInterface() const;
    // False while frozen, true otherwise.
    virtual bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed);
    virtual QString GetMessage() const;
    virtual double GetCurrentAveraging();

    virtual bool RequestSinglePointMeasurement();
    virtual bool RequestSinglePointMeasurement(double angle);
    virtual bool RequestSweepStart();
    virtual bool RequestSweepStop();
    virtual bool RequestSweepCancel();
    virtual bool RequestStaticStart();
    virtual bool RequestStaticEnd();
    virtual bool RequestMultipointStart();
    virtual bool RequestMultipointEnd();
    virtual bool RequestSensorId();

    // Method hooks: the task id, -1 without a device.
    virtual int SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values);
    virtual int SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters);
    virtual int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values);
    virtual int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters);
    virtual int SensorStartDataLogging(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode);
    virtual int SensorStartDataLogging(
        CMDDeviceInterface* device, double value1, double value2, EDataLoggingMeasurementMode mode, double value3);

    virtual void ProcessRequestedData(CMDSensorPointData point);
    virtual void ProcessRequestedData(CMDSensorEllipseData ellipse);
    virtual void ProcessRequestedData(const Q3ValueList<double>& angles);
    // A requested answer that no translation recognises.
    virtual void OnTaskNotHandled() = 0;
    virtual void ProcessPointsCoordinates(const CMDSensorPointData& point);
    virtual void ProcessLaserPosition(CMDCommon::ELaserPosition position);
    virtual void ProcessLaserStatus(CMDCommon::ELaserStatus status);
    virtual void ProcessDeviceStatusSet(const CMDStatusSet& status);
    virtual void ProcessAngle(double angle);
    virtual void ProcessSensorChanged();
    virtual void ProcessAutodetectionStatusChanged(long value);
    virtual void ProcessSensorSerialNumber(const QString& serialNumber);
    virtual void ProcessCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate);
    virtual void SetMessage(const QString& message);
    virtual void SetMessage(EMessageId id) = 0;

    virtual CJXValueSet GetValueSetAutomatic() const;
    virtual CJXValueSet GetValueSetTakePoint() const;
    // Seconds between automatic events by device type.
    virtual double GetAutomaticEventsTiming(const CMDDeviceInterface* device) const;
    virtual bool IsSensorAllowed(
        const QString& serialNumber, int deviceType, CJXPort::EPort port, const QString& bluetoothName);
    virtual bool TranslateSinglePoint(CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point);
    virtual bool TranslateAutomaticPoint(CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point);
    virtual bool TranslateSweep(CMDDeviceInterface& device, long measurementId, CMDSensorEllipseData& ellipse);
    virtual bool TranslateAngleDistribution(CMDDeviceInterface& device, long measurementId, Q3ValueList<double>& angles);

    // Views, in connection order; the list does not own them.
    bool ViewConnect(CMDSensorView* view);
    bool ViewDisconnect(CMDSensorView* view);
    int GetViewCount() const;

    bool IsRequestedId(long id) const;
    void AddRequestedId(long id);
    void RemoveRequestedId(long id);
    void RemoveAllRequestedIds();
    QLinkedList<long> GetRequestedIds() const { return m_RequestedIds; }

    // Read from measurement 0, axis 1, index 0 of the channel's device.
    QString GetCurrentSerialNumber();
    QString GetCurrentVersion();

    static void SetAveragingLevel(double level);
    static double GetAveragingLevel();

    bool IsSensorStateOk() const { return m_bSensorStateOk; }
    void SetSensorStateOk(bool ok) { m_bSensorStateOk = ok; }
    void SetSensorChanged();
    void ForceSensorStateRefreshing() { m_bForceStateRefresh = true; }
    bool IsSensorStateRefreshForced() const { return m_bForceStateRefresh; }
    void StopCurrentTaskProcessing() { m_bStopTaskProcessing = true; }
    QString GetSensorSerialNumber() const { return m_sSensorSerialNumber; }

    void PropagateUpdate();
    void PropagateUpdatePointCoordinates(const CMDSensorPointData& point);
    void PropagateUpdateLaserPosition(CMDCommon::ELaserPosition position);
    void PropagateUpdateLaserStatus(CMDCommon::ELaserStatus status);
    void PropagateUpdateDeviceStatus(CMDCommon::EDeviceStatus status);
    void PropagateUpdateSensorAngle(double angle);
    void PropagateUpdateSensorChanged();
    void PropagateUpdateAutodetectionStatusChanged(long value);
    void PropagateUpdateSensorSerialNumber(const QString& serialNumber);
    void PropagateUpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate);
    void PropagateReceivedAveragedPoint(const CMDSensorPointData& point);
    void PropagateReceivedEllipse(const CMDSensorEllipseData& ellipse);
    void PropagateAngleDistrubution(const Q3ValueList<double>& angles);

    // The marker of a value the sensor did not deliver.
    static constexpr double NO_VALUE = -999.666;

protected:
    void Init();

private:
    template <typename Call> void ForEachView(Call call);
    // Take of the sweep mask with the id recorded, then the mode back to 0.
    bool EndMeasurement(CMDDeviceInterface* device);
    bool StartMeasurementMode(int mode);

    QString m_sMessage;
    bool m_bSensorStateOk;
    QString m_sSensorSerialNumber;
    QLinkedList<long> m_RequestedIds;
    Q3PtrList<CMDSensorView> m_Views;
    bool m_bForceStateRefresh;
    bool m_bStopTaskProcessing;

    static double s_dAveragingLevel;
};
