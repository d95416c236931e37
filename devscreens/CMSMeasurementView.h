#pragma once

#include "common/CJXMeasurementView.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorView.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXSensorCommon.h"

#include <QString>
#include <QtGlobal>

class CMDDeviceDescription;
class CMDDeviceInterface;
class CMSMeasurementController;

// The part every screen with live sensor data shares: the LEDs follow the
// laser and the device, device reports become hints and the firmware check,
// and the sensor and averaging choices and the auto-detection results are
// handled here. All state is class-wide: it is shared by every measurement
// screen of a program.
class CJXWindow;

class CMSMeasurementView : public CMDSensorView, public CJXMeasurementView, public CJXSensorCommon {
public:
    // The user LEDs and the Bluetooth LED.
    enum : int { LED_1 = 4, LED_2 = 8, LED_3 = 16, LED_4 = 64, LED_ALL_USER = 92, LED_BLUETOOTH = 32 };

    CMSMeasurementView();
    ~CMSMeasurementView() override;

    // What the device screens share: the window id handed over as the
    // screen's parameter, to which Back returns; Back itself (that window,
    // else the previous one); and the sensor's firmware version as a hint.
    static bool GetBackTarget(const CJXWindow& window, int& id);
    static void SwitchBack(CJXWindow& window);
    static void ShowSensorFirmwareVersion(CJXWindow& window, int seconds);

    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdateAutodetectionStatusChanged(long eventId) override;

    virtual void InitializeMeasurementView();
    virtual bool IsAutodetectionInProgress();
    // The device id to use, or -1 when nothing is to change.
    virtual int SensorSelection(bool withSearchEntry);
    // The chosen averaging, or -999.666 when nothing was chosen.
    virtual double AveragingSelection(bool returnOnly);
    virtual bool SetBluetoothLed(bool on);
    virtual double GetMinimumAveragingLevel();
    virtual double GetMaximumAveragingLevel();
    virtual double GetCurrentAveraging();
    virtual CMSMeasurementController* GetCurrentController() = 0;
    virtual void ChangeSensor(int id);
    virtual void ShowSensorSelection();
    virtual int GetCurrentDeviceType() const;
    virtual int GetCurrentDeviceId() const;
    virtual CMDDeviceInterface* GetCurrentDevice() const;
    virtual CMDDeviceInterface* GetDeviceWithId(int id) const;
    virtual int GetDeviceTypeWithId(int id) const;

    void SetLedsOn(int mask);
    void SetLedsOff();
    void SetLedsBlinking(int mask);
    bool IsSensorEventEmpty(long deviceId, long measurementId, const CJXValueSet& values);
    bool IsBluetoothCommunication();
    bool CheckBTScanningAndWarnIfInProgress();
    bool IsLaserOffState();
    // Called on every communication error of the screen's sensor.
    void CheckPossibleUnknownSensorOnBluetooth();
    void MarkPossibleUnknownSensorWhenBluetoothUsed();
    void CheckCalibrationDate(const QString& objectName, const QString& serialNumber,
        const QString& calibrationDate, const QString& laserSerialNumber,
        const QString& laserCalibrationDate);
    long GetSensorSelectionPixmapId();
    void ProbeCableDevice();

    // "No sensor connected.": the last cable probe found no sensor on any
    // port and no sensor has answered since. The screens show it in place of
    // the sensor error texts, which only say that the sensor does not answer.
    // The cable probe ended (its autodetection event): notes whether it found
    // any sensor. True when it found none.
    static bool TakeCableProbeResult();
    // Every status but a communication error comes from a sensor that answers.
    static void NoteSensorStatus(CMDCommon::EDeviceStatus status);
    static void NoteSensorAnswered() { s_bNoSensorFound = false; }
    // The text number for a sensor that does not answer or is not
    // understood: "No sensor connected." while no sensor is found, else
    // "Searching for sensors..." while a cable probe runs (the sensor on the
    // cable may be another one, which the probe finds), else `usual`.
    static int SensorErrorText(int usual);
    // True when `text` is what SensorErrorText gives while a probe runs.
    static bool IsSearchingText(const QString& text);
    // A cable probe of the program is queued or runs: the sensor is being
    // looked for.
    static bool IsCableProbeRunning();
    // The status line's text: "No sensor connected." while no sensor is
    // found, else "Searching for sensors..." while a cable probe runs, else
    // `usual`.
    static QString SensorStatusMessage(const QString& usual);

    static bool IsAveragingPopupActive() { return s_bActiveAveragingPopup; }
    static bool IsSensorSelectionPopupActive() { return s_bActiveSensorSelectionPopup; }
    static bool IsPossiblyUnknownSensorOnBluetooth() { return s_iCommunicationErrorCounter > 4; }
    static void AllowCableProbing(bool allow) { s_bAllowCableProbe = allow; }
    static void SetMinimumAveragingLevel(double level) { s_dMinimumAveragingLevel = level; }
    static void SetMaximumAveragingLevel(double level) { s_dMaximumAveragingLevel = level; }
    static QString GetFormattedAveraging(double value);

    // The radio port a Bluetooth search runs on.
    static constexpr int BLUETOOTH_SCAN_PORT = 271;
    // Quick communication errors on a radio link before the sensor counts as unknown.
    static constexpr int UNKNOWN_SENSOR_ERROR_COUNT = 5;
    // The longest gap between two errors of one run, in milliseconds.
    static constexpr qint64 COMMUNICATION_ERROR_GAP_MS = 1300;
    // How long a Bluetooth sensor is remembered after a switch to the cable.
    static constexpr qint64 BLUETOOTH_MEMORY_MS = 29000;
    // "No time stored" of the monotonic readings below.
    static constexpr qint64 NO_TIME = -1;

    static double s_dMinimumAveragingLevel;
    static double s_dMaximumAveragingLevel;
    static bool s_bSensorFirmwareRetrived;
    static bool s_bBTModuleBatteryHint25Shown;
    static bool s_bBTModuleBatteryHint50Shown;
    static bool s_bActiveMessageBox;
    static bool s_bActiveAveragingPopup;
    static bool s_bActiveSensorSelectionPopup;
    static int s_iCommunicationErrorCounter;
    // Monotonic milliseconds of the last counted communication error.
    static qint64 s_lLastCommunicationErrorTime;
    // Monotonic milliseconds at which a Bluetooth sensor was last current.
    static qint64 s_lLastBluetoothCommunicationTime;
    static bool s_bAllowCableProbe;
    static bool s_bBTScanAfterCableProbe;
    static bool s_bNoSensorFound;

private:
    void StartBluetoothScan(bool saveDeviceList);
    // The Bluetooth LED as the port of the description asks.
    void FollowBluetoothLed(const CMDDeviceDescription* description);
    void DeviceReady();

    CMSMeasurementView(const CMSMeasurementView&) = delete;
    CMSMeasurementView& operator=(const CMSMeasurementView&) = delete;
};
