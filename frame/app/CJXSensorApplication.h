#pragma once

#include "common/CJXPort.h"
#include "compat/Q3ValueList.h"
#include "frame/app/CJXApplication.h"

#include <QString>

#include <functional>

class CMDDeviceDescription;
class CMDDeviceInterface;

// The application object with the sensor layer: the device list, the
// default cable sensors, the measurement channel's device, cable detection,
// the Bluetooth switch and the averaging choices.
class CJXSensorApplication : public CJXApplication {
    Q_OBJECT
public:
    // A measurement channel, 0 to 15.
    enum EMorvaneChannel : int { CHANNEL_0 = 0 };
    // No cable detection pending.
    static constexpr int NO_AUTODETECTION = -1000;
    // Averaging change refused by the sensor.
    static constexpr int AVERAGING_REFUSED = -1001;
    // What ParseCableAutodetection answers when nothing is adopted.
    static constexpr int NO_DETECTED_TYPE = 17;

    CJXSensorApplication(int& argc, char** argv);
    CJXSensorApplication(int& argc, char** argv, bool gui);
    ~CJXSensorApplication() override;

    bool Initialize() override;
    bool SaveAllFiles() override;
    bool IsSensorAllowedForMeasurementMethod(int deviceType) override;
    bool LoadApplicationInitialState(bool resume) override;

    virtual bool LoadDeviceList();
    virtual bool SaveDeviceList();
    virtual bool SetDefaultDeviceInDataSetAccordingToProfile();
    virtual Q3ValueList<double> GetAvailableAveragingsMethod(int deviceType);
    virtual Q3ValueList<double> GetAvailableAveragingsMethod(CMDDeviceInterface* iface);
    virtual double GetNearestAveraging(CMDDeviceInterface* iface, double value);
    virtual bool InitializeMeasurmentDevices();
    virtual void AddDefaultDevice();
    virtual void SetEventReceivers();

    // Default devices. The model is deleted at once; the devices are added
    // when the wait ends, on a timer, so that the screen works meanwhile.
    static void AddDefaultBrixelAndGyrentaOnCable();
    // True while default devices wait to be added.
    static bool DevicesPending();
    // Runs `action` once the devices are there: at once, or right after the
    // pending default devices are added (dropped when `context` is gone).
    static void WhenDevicesReady(QObject* context, std::function<void()> action);
    // Waits in place for pending default devices: sleeps out the rest of
    // their wait and adds them, for what cannot go on without them.
    static void WaitForDevices();
    void CompleteStartUp() override;
    void AddBrixelAndGyrentaOnCable();
    void SelectDefaultSensorAddresses();

    // Channel and device choice.
    static EMorvaneChannel GetCurrentMeasurementChannel() { return s_eCurrentMeasurementChannel; }
    static void SetCurrentMeasurementChannel(EMorvaneChannel channel)
    {
        s_eCurrentMeasurementChannel = channel;
    }
    static CMDDeviceInterface* GetCurrentInterface();
    static const CMDDeviceDescription* GetCurrentDescription();
    static CJXPort::EPort GetCurrentMdDevicePortType();
    static bool IsSensorAllowedForMeasurement(int deviceType);
    static void ChooseCableSensor();
    static void ChooseCableSensor(int deviceType);
    static void SelectDevice(int deviceType);
    static void SelectDeviceOnPort(int deviceType, bool abortCurrent);
    static int CloneDeviceWithNewType(int deviceId, int deviceType);
    static QString DebugDeviceById(int deviceId);
    // The radio port a description of the type gets on Bluetooth.
    static CJXPort::EPort RadioPortOfType(int deviceType);

    // Cable detection.
    static void ProbeCableDevice();
    static int ParseCableAutodetection();
    static bool CableAutodetectionInProgress();
    static int AutodetectionEventId() { return s_iAutodetectionEventId; }
    static void AutodetectionEventId(int id) { s_iAutodetectionEventId = id; }

    // Bluetooth.
    static void SetBluetoothAllowed(bool allowed);
    static bool IsBluetoothAllowed() { return s_bIsBluetoothAllowed; }

    // Averaging.
    static double Averaging() { return s_dAveraging; }
    static void Averaging(double seconds) { s_dAveraging = seconds; }
    static int AveragingEventId() { return s_iAveragingEventId; }
    static void AveragingEventId(int id) { s_iAveragingEventId = id; }
    static double CheckAveraging();
    static double GetValidAveraging();
    static double GetAllowedAveraging(double value);
    static Q3ValueList<double> GetAvailableAveragings(int deviceType);
    static Q3ValueList<double> GetAvailableAveragings(CMDDeviceInterface* iface);
    static void SetVESKAveragingsList(const Q3ValueList<double>& list);
    static Q3ValueList<double>& GetVESKAveragingsList() { return s_aVESKAveragingsList; }
    static double GetClosestAveraging(double value);
    static int GetClosestAveragingIndex(double value);
    static double GetAveragingTime(int index);
    static double GetAveragingTime(int deviceType, int index);
    static int GetAveragingLevel(double seconds);
    static double GetNearestAveragingValue(CMDDeviceInterface* iface, double value);

    static EMorvaneChannel s_eCurrentMeasurementChannel;
    static bool s_bIsBluetoothAllowed;
    static int s_iAutodetectionEventId;
    static bool s_bAutodetectionInProgress;
    static double s_dAveraging;
    static int s_iAveragingEventId;
    static Q3ValueList<double> s_aVESKAveragingsList;

    // The wait before the default devices are made afresh; tests shorten it
    // (0 adds them at once).
    static int s_iDefaultDevicesWaitMs;
    // How often the running wait looks at the clock.
    static constexpr int DEFAULT_DEVICES_TICK_MS = 100;
    // Limit of the command that stops the Bluetooth tools.
    static constexpr int BLUETOOTH_KILL_TIMEOUT_MS = 40000;

private:
    static void CheckDefaultDevicesWait();
    static void FinishDefaultDevices();
    // What follows InitializeMeasurmentDevices' choice of the devices.
    void FinishMeasurementDevices();
};
