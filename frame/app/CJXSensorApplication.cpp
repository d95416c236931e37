/*
 * Keeps the sensor model's device list in step with the application: at start it loads the saved
 * descriptions or, when none load, deletes the model and adds Brixel, Gyrenta and VeskGyr devices
 * on the RS232_1 cable after a wait on the monotonic clock. One shared wait record, plus the
 * class's static channel, Bluetooth, autodetection and averaging fields, links the start-up, save
 * and probe paths. Work that needs the devices goes through WhenDevicesReady, which runs it at
 * once or queues it until FinishDefaultDevices has added, wired and saved them. CompleteStartUp
 * and SaveAllFiles end a running wait by sleeping out its rest. The remaining methods switch the
 * channel between cable and radio devices, probe the cable, and map averaging seconds onto the
 * current sensor's list.
 */
#include "frame/app/CJXSensorApplication.h"

#include "common/CJXKorvathenSensor.h"
#include "common/CJXSystemCall.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceSerializer.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXHardwareThread.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "hwaccess/hwaccess.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <cmath>
#include <functional>
#include <utility>

#include <unistd.h>

namespace {

// Returned by the averaging methods when there is no current interface, no list, or a refused
// setting; it also seeds sensor reads so that a read which writes nothing stays undefined.
const double SENSOR_APP_UNDEFINED = -999.666;
// Local constants built from the enum values, so they can serve as case labels in RadioPortOfType.
const int SENSOR_APP_BRIXEL = CMDCommon::DEVICE_TYPE_BRIXEL;
const int SENSOR_APP_GYRENTA = CMDCommon::DEVICE_TYPE_GYRENTA;
const int SENSOR_APP_VESKGYR = CMDCommon::DEVICE_TYPE_VESKGYR;
// LED number passed to SetLedsOff when Bluetooth is switched off.
const int SENSOR_APP_BLUETOOTH_LED = 32;
// Stored by SelectDefaultSensorAddresses in every sensor description whose Bluetooth address is
// still 0.
const long long SENSOR_APP_PLACEHOLDER_BT_ADDRESS = 0x11223344LL;
// Profile parameter holding the Bluetooth switch: read in Initialize, written by
// SetBluetoothAllowed, where 0 means off.
const char* const SENSOR_APP_BLUETOOTH_KEY = "SYS_BLUETOOTH_SWITCH_ONOFF";
// killall takes names; kill would want process ids.
const char* const SENSOR_APP_BLUETOOTH_KILL = "killall -9 hciattach; killall -9 hcid";

// Hardware device type 1 decides the Ex mode and whether VeskGyr is added as a device of its own.
bool SensorAppIsEditionOne()
{
    return CJXHardware::GetDeviceType() == 1;
}

// The type as the sensor layer treats it: on edition 1 a VeskGyr counts as a Gyrenta.
int SensorAppEffectiveType(int type)
{
    // For example VESKGYR on edition one gives GYRENTA, while on any other edition, and for every
    // other type, the value comes back unchanged.
    if (type == SENSOR_APP_VESKGYR && SensorAppIsEditionOne())
        return SENSOR_APP_GYRENTA;
    return type;
}

// True only for the three sensor families; other types are skipped by address selection and never
// take the channel after cable autodetection.
bool SensorAppIsSensorType(int type)
{
    return type == SENSOR_APP_BRIXEL || type == SENSOR_APP_GYRENTA || type == SENSOR_APP_VESKGYR;
}

// Edition one gets EX_ONLY and every other edition NON_EX_ONLY; called in Initialize and again
// before the default devices are added.
void SensorAppSetExMode()
{
    CMDSensorModel::SetExMode(
        SensorAppIsEditionOne() ? CMDSensorModel::EX_MODE_EX_ONLY : CMDSensorModel::EX_MODE_NON_EX_ONLY);
}

// Null when no application exists or the running one is not a CJXSensorApplication; the callers
// then return an empty list or a fallback value.
CJXSensorApplication* SensorApp()
{
    return qobject_cast<CJXSensorApplication*>(CJXApplication::GetApp());
}

// The default devices' wait while it runs: when it ends on the clock, and
// what waits for the devices.
struct SensorAppDevicesWait {
    // A queued action; hasContext records whether a context was given, so an action whose context
    // object has been destroyed (QPointer now null) is dropped, while one queued without a context
    // always runs.
    struct Waiting {
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    // Non-null exactly while a wait runs; FinishDefaultDevices stops it and clears it.
    QPointer<QTimer> timer;
    // Monotonic clock time in milliseconds at which the wait ends.
    qint64 endMs = 0;
    // True while FinishDefaultDevices adds the devices; it blocks re-entry and counts as pending.
    bool adding = false;
    // Actions queued by WhenDevicesReady, taken in arrival order once the devices are in.
    QList<Waiting> waiting;
};

SensorAppDevicesWait& SensorAppWait()
{
    // Function-local static, so every caller shares one wait record, created on first use.
    static SensorAppDevicesWait wait;
    return wait;
}

// A description of another type in place of `old`, as if the sensor behind it changed.
CMDDeviceDescription SensorAppRetyped(const CMDDeviceDescription& old, int type)
{
    // A fresh description of the new type: only the port, Bluetooth name and address, scan time
    // and event receiver carry over, and the sensor address becomes the new type's default.
    CMDDeviceDescription description { CMDCommon::EDeviceType(type) };
    CJXPort::EPort port = old.GetCommunicationPort();
    // A cable port is kept as it is; a radio port is replaced by the radio port that belongs to
    // the new type.
    if (CJXPort::IsRadioPort(port))
        port = CJXSensorApplication::RadioPortOfType(type);
    description.StorePort(port);
    description.StoreSensorAddress(description.GetDefaultSensorAddress(CMDCommon::EDeviceType(type)));
    description.StoreBluetoothName(old.GetBluetoothName());
    description.StoreBluetoothAddress(old.GetBluetoothAddress());
    description.StoreScanTime(old.GetScanTime());
    description.SetEventReceiver(old.GetEventReceiver());
    return description;
}

// The sensor's own averaging now; undefined when it delivers none.
double SensorAppReadAveraging(CMDDeviceInterface* iface)
{
    double value = SENSOR_APP_UNDEFINED;
    iface->GetValue(value, 0, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    return value;
}

} // namespace

// The channel every current-device lookup and assignment in this file uses.
CJXSensorApplication::EMorvaneChannel CJXSensorApplication::s_eCurrentMeasurementChannel
    = CJXSensorApplication::CHANNEL_0;
// Reset in Initialize from the profile and changed by SetBluetoothAllowed.
bool CJXSensorApplication::s_bIsBluetoothAllowed = true;
// Id returned by AutoDetectDevices; NO_AUTODETECTION until a cable probe has started.
int CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
bool CJXSensorApplication::s_bAutodetectionInProgress = false;
// Averaging in seconds the application wants: Brixel reports it as is, other sensors get it
// written by CheckAveraging.
double CJXSensorApplication::s_dAveraging = 0.4;
// Event id of the last averaging write, or AVERAGING_REFUSED when the sensor refused it.
int CJXSensorApplication::s_iAveragingEventId = CJXSensorApplication::AVERAGING_REFUSED;
Q3ValueList<double> CJXSensorApplication::s_aVESKAveragingsList;
// Length of the default devices' wait; 0 or less adds them at once.
int CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;

CJXSensorApplication::CJXSensorApplication(int& argc, char** argv)
    : CJXApplication(argc, argv)
{
    // Only this constructor sets the VESK list; the gui overload leaves the static list as it
    // stands.
    SetVESKAveragingsList(Q3ValueList<double> { 0.1, 0.2, 0.5, 0.7, 1.0, 1.5, 3.0, 5.0, 10.0, 30.0 });
}

CJXSensorApplication::CJXSensorApplication(int& argc, char** argv, bool gui)
    : CJXApplication(argc, argv, gui)
{
}

CJXSensorApplication::~CJXSensorApplication() = default;

bool CJXSensorApplication::Initialize()
{
    if (!CJXApplication::Initialize())
        return false;
    // Without a profile the flag keeps its value; with one it is reset to true and only a stored 0
    // turns Bluetooth off, so a missing key means allowed.
    if (CSAApplicationProfile::CheckInstance()) {
        s_bIsBluetoothAllowed = true;
        int onOff = 1;
        if (CSAApplicationProfile::GetInstance()->GetParam(SENSOR_APP_BLUETOOTH_KEY, onOff) && onOff == 0)
            s_bIsBluetoothAllowed = false;
    }
    // Ex mode and the VESK sensor are set before any device description is loaded or added.
    SensorAppSetExMode();
    CJXKorvathenSensor::EnableVESKSensor(true);
    // Returns true even when the devices are still waiting, as InitializeMeasurmentDevices never
    // reports failure.
    return InitializeMeasurmentDevices();
}

bool CJXSensorApplication::LoadApplicationInitialState(bool resume)
{
    if (!CJXApplication::LoadApplicationInitialState(resume))
        return false;
    // After a resumed state the device list is read again through the same path as at start.
    return InitializeMeasurmentDevices();
}

bool CJXSensorApplication::InitializeMeasurmentDevices()
{
    // A running wait would mean reading the list before the defaults are written, so the whole
    // read is retried when they are.
    if (DevicesPending()) {
        // Read again once the default devices are in and written, as after
        // a wait in place.
        WhenDevicesReady(this, [this]() { InitializeMeasurmentDevices(); });
        return true;
    }
    // A list that fails to load or holds no device triggers the defaults; that call deletes the
    // model and may start a wait, which defers FinishMeasurementDevices.
    const bool loaded = LoadDeviceList();
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    const int count = model ? model->GetAvailableDevices().size() : 0;
    if (!loaded || count <= 0)
        AddDefaultBrixelAndGyrentaOnCable();
    // Runs before returning when no wait started (list loaded, or wait of 0), otherwise after the
    // wait ends.
    WhenDevicesReady(this, [this]() { FinishMeasurementDevices(); });
    return true;
}

void CJXSensorApplication::FinishMeasurementDevices()
{
    // Defaults first, then their addresses and ports, then the channel moves to the first allowed
    // type of VeskGyr, Gyrenta, Brixel; with this class's rule only Brixel is allowed, so the
    // Brixel branch is taken.
    AddDefaultDevice();
    SelectDefaultSensorAddresses();
    if (IsSensorAllowedForMeasurementMethod(SENSOR_APP_VESKGYR))
        SelectDeviceOnPort(SENSOR_APP_VESKGYR, false);
    else if (IsSensorAllowedForMeasurementMethod(SENSOR_APP_GYRENTA))
        SelectDeviceOnPort(SENSOR_APP_GYRENTA, false);
    else
        SelectDeviceOnPort(SENSOR_APP_BRIXEL, false);
    // With Bluetooth off the channel moves to the cable device of the current type, or Brixel.
    if (!s_bIsBluetoothAllowed)
        ChooseCableSensor();
    // Last, so descriptions added or retyped above also get the receiver.
    SetEventReceivers();
}

void CJXSensorApplication::CompleteStartUp()
{
    CJXApplication::CompleteStartUp();
    // The end of start-up forces a running wait to finish, sleeping out the time that is left.
    WaitForDevices();
}

bool CJXSensorApplication::SaveAllFiles()
{
    // The list written holds the default devices, as it would after their wait.
    WaitForDevices();
    // The result returned is only the base files' save; the device list's own result is not folded
    // in.
    const bool saved = CJXApplication::SaveAllFiles();
    SaveDeviceList();
    return saved;
}

bool CJXSensorApplication::IsSensorAllowedForMeasurementMethod(int deviceType)
{
    // In this class only Brixel is allowed; IsSensorAllowedForMeasurement reaches this through the
    // running application.
    return deviceType == SENSOR_APP_BRIXEL;
}

bool CJXSensorApplication::LoadDeviceList()
{
    CMDDeviceSerializer serializer;
    // False when the file cannot be loaded, which makes InitializeMeasurmentDevices add the
    // defaults.
    return serializer.LoadDescriptions(CSAApplicationProfile::GetApplicationSettingsPath("devicelist"));
}

bool CJXSensorApplication::SaveDeviceList()
{
    CMDDeviceSerializer serializer;
    const bool saved = serializer.SaveDescriptions(
        CSAApplicationProfile::GetApplicationSettingsPath("devicelist"), true, 10);
    // sync() flushes the file system buffers, so the list reaches storage before returning.
    sync();
    return saved;
}

bool CJXSensorApplication::SetDefaultDeviceInDataSetAccordingToProfile()
{
    // Nothing to do in this class; it always reports success.
    return true;
}

void CJXSensorApplication::AddDefaultBrixelAndGyrentaOnCable()
{
    CJXSensorApplication* app = SensorApp();
    SensorAppDevicesWait& wait = SensorAppWait();
    // While they are being added, the model is theirs.
    if (!app || wait.adding)
        return;
    // The model is deleted even when a wait already runs, so every call starts the sensors again
    // from an empty model; AddBrixelAndGyrentaOnCable only fills an empty list.
    CMDSensorModel::DeleteInstance();
    // A wait that runs already adds them.
    if (wait.timer)
        return;
    // A negative setting counts as 0, which adds the devices without any timer.
    const int waitMs = qMax(0, s_iDefaultDevicesWaitMs);
    if (waitMs == 0) {
        FinishDefaultDevices();
        return;
    }
    // The sensors of the deleted model get their time on a timer rather than
    // in a sleep: the first start draws its screen and takes keys meanwhile.
    wait.endMs = CJXSystemClock::Instance()->MonotonicMs() + waitMs;
    // The application owns the timer; with a 4000 ms wait the interval is the smaller of 4000 and
    // DEFAULT_DEVICES_TICK_MS, so the end is noticed within one tick.
    auto* timer = new QTimer(app);
    timer->setInterval(qMin(waitMs, int(DEFAULT_DEVICES_TICK_MS)));
    // Each tick compares the clock with endMs; the end follows the clock, not a count of ticks.
    QObject::connect(timer, &QTimer::timeout, app, &CJXSensorApplication::CheckDefaultDevicesWait);
    wait.timer = timer;
    timer->start();
}

bool CJXSensorApplication::DevicesPending()
{
    const SensorAppDevicesWait& wait = SensorAppWait();
    // Pending from the start of a wait until the devices have been added and saved.
    return !wait.timer.isNull() || wait.adding;
}

void CJXSensorApplication::WhenDevicesReady(QObject* context, std::function<void()> action)
{
    // An empty function is dropped without queuing.
    if (!action)
        return;
    if (!DevicesPending()) {
        // With no wait the action runs at once, before this returns.
        action();
        return;
    }
    // Queued with its context guard and run at the end of FinishDefaultDevices.
    SensorAppWait().waiting.append({ context != nullptr, QPointer<QObject>(context), std::move(action) });
}

void CJXSensorApplication::WaitForDevices()
{
    SensorAppDevicesWait& wait = SensorAppWait();
    // Without a running wait it returns at once, so repeated calls do nothing.
    if (!wait.timer)
        return;
    const qint64 left = wait.endMs - CJXSystemClock::Instance()->MonotonicMs();
    // Blocks the calling thread for the rest, capped at the configured wait: a 4000 ms wait
    // started 1500 ms ago sleeps 2500 ms, then the devices are added.
    if (left > 0)
        CJXHardwareThread::MSleep(int(qMin<qint64>(left, s_iDefaultDevicesWaitMs)));
    FinishDefaultDevices();
}

void CJXSensorApplication::CheckDefaultDevicesWait()
{
    // Called on every timer tick; before endMs the tick does nothing.
    if (CJXSystemClock::Instance()->MonotonicMs() >= SensorAppWait().endMs)
        FinishDefaultDevices();
}

void CJXSensorApplication::FinishDefaultDevices()
{
    SensorAppDevicesWait& wait = SensorAppWait();
    CJXSensorApplication* app = SensorApp();
    // Reached again from events the adding runs: it goes on where it is.
    if (wait.adding || !app)
        return;
    // Still pending while they are added.
    wait.adding = true;
    // The timer is cleared before the adding, so from here DevicesPending rests on adding alone.
    if (wait.timer) {
        wait.timer->stop();
        // deleteLater, as this may be running inside that same timer's timeout slot.
        wait.timer->deleteLater();
        wait.timer = nullptr;
    }
    SensorAppSetExMode();
    CJXKorvathenSensor::EnableVESKSensor(true);
    // Adds the defaults, gives them the receiver and writes the list, so a later load finds them.
    app->AddBrixelAndGyrentaOnCable();
    app->SetEventReceivers();
    app->SaveDeviceList();
    wait.adding = false;
    // In the order they came; the rest waits again should one of them have
    // started another wait.
    while (!wait.waiting.isEmpty() && !DevicesPending()) {
        // Taken out of the list before it runs, so an action that queues more work does not
        // disturb the loop's entry.
        const SensorAppDevicesWait::Waiting next = wait.waiting.takeFirst();
        // Actions without a context always run; those whose context object is gone are dropped.
        if (!next.hasContext || next.context)
            next.action();
    }
}

void CJXSensorApplication::AddBrixelAndGyrentaOnCable()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Only an empty model is filled, so a loaded or already filled list is left untouched.
    if (!model || !model->GetAvailableDevices().isEmpty())
        return;
    const int channel = s_eCurrentMeasurementChannel;
    // Each added device takes the channel in turn, so the last one added ends up current.
    auto add = [&](int type) {
        // A negative id means nothing was added, and the channel stays where it is.
        const int id = model->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        if (id >= 0)
            model->AssignChannelToInterface(channel, id);
    };
    add(SENSOR_APP_BRIXEL);
    if (IsSensorAllowedForMeasurement(SENSOR_APP_GYRENTA)) {
        add(SENSOR_APP_GYRENTA);
        if (!SensorAppIsEditionOne())
            add(SENSOR_APP_VESKGYR);
    }
}

void CJXSensorApplication::AddDefaultDevice()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    const int channel = s_eCurrentMeasurementChannel;
    const CJXPort::EPort cable = CJXPort::PORT_RS232_1;
    // Only devices on the cable port count, by effective type, so on edition one a VeskGyr is
    // taken as a Gyrenta.
    if (IsSensorAllowedForMeasurement(SENSOR_APP_GYRENTA)
        || IsSensorAllowedForMeasurement(SENSOR_APP_VESKGYR)) {
        bool brixel = false;
        bool gyrenta = false;
        bool veskGyr = false;
        for (int id : model->GetAvailableDevices()) {
            const CMDDeviceDescription* description = model->GetDeviceDescription(id);
            if (!description || description->GetCommunicationPort() != cable)
                continue;
            const int type = SensorAppEffectiveType(description->m_eDeviceType);
            brixel = brixel || type == SENSOR_APP_BRIXEL;
            gyrenta = gyrenta || type == SENSOR_APP_GYRENTA;
            veskGyr = veskGyr || type == SENSOR_APP_VESKGYR;
        }
        // VeskGyr is added outside edition one and takes the channel only when no Brixel exists.
        if (!veskGyr && !SensorAppIsEditionOne()) {
            const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_VESKGYR, cable);
            if (id >= 0 && !brixel)
                model->AssignChannelToInterface(channel, id);
        }
        // A missing Gyrenta is added; when a Brixel exists the channel stays and nothing more is
        // done.
        if (!gyrenta) {
            const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_GYRENTA, cable);
            if (brixel)
                return;
            if (id >= 0)
                model->AssignChannelToInterface(channel, id);
        }
        // Empty cable list off edition one: VeskGyr, Gyrenta and Brixel are each added and
        // assigned in turn, leaving Brixel current.
        if (!brixel) {
            const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, cable);
            if (!gyrenta && id >= 0)
                model->AssignChannelToInterface(channel, id);
        }
        return;
    }
    // Brixel-only path: a Brixel already on the channel (any port) stays; otherwise the first
    // cable Brixel, else a newly added one, takes it.
    const CMDDeviceDescription* current = model->GetDeviceDescription(model->GetChannelInterfaceId(channel));
    if (current && current->m_eDeviceType == SENSOR_APP_BRIXEL)
        return;
    for (int id : model->GetAvailableDevices()) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (description && description->m_eDeviceType == SENSOR_APP_BRIXEL
            && description->GetCommunicationPort() == cable) {
            model->AssignChannelToInterface(channel, description->GetId());
            return;
        }
    }
    const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, cable);
    if (id >= 0)
        model->AssignChannelToInterface(channel, id);
}

void CJXSensorApplication::SelectDefaultSensorAddresses()
{
    // Runs only when Gyrenta is allowed, so under this class's rule it changes nothing.
    if (!IsSensorAllowedForMeasurement(SENSOR_APP_GYRENTA))
        return;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    for (int id : model->GetAvailableDevices()) {
        CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (!description || !SensorAppIsSensorType(description->m_eDeviceType))
            continue;
        const int type = SensorAppEffectiveType(description->m_eDeviceType);
        // The sensor address is replaced by the default of the effective type, overwriting a
        // loaded one.
        description->StoreSensorAddress(description->GetDefaultSensorAddress(CMDCommon::EDeviceType(type)));
        if (description->GetBluetoothAddress() == 0)
            description->StoreBluetoothAddress(SENSOR_APP_PLACEHOLDER_BT_ADDRESS);
        // A radio port is moved to the radio port of the effective type.
        if (CJXPort::IsRadioPort(description->GetCommunicationPort()))
            description->StorePort(RadioPortOfType(type));
    }
}

CJXPort::EPort CJXSensorApplication::RadioPortOfType(int deviceType)
{
    // Each sensor family has a radio port of its own; any other type shares the default one.
    switch (deviceType) {
    case SENSOR_APP_BRIXEL:
        return CJXPort::EPort(256);
    case SENSOR_APP_GYRENTA:
        return CJXPort::EPort(257);
    case SENSOR_APP_VESKGYR:
        return CJXPort::EPort(258);
    default:
        return CJXPort::EPort(259);
    }
}

CMDDeviceInterface* CJXSensorApplication::GetCurrentInterface()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(s_eCurrentMeasurementChannel) : nullptr;
}

const CMDDeviceDescription* CJXSensorApplication::GetCurrentDescription()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return nullptr;
    return model->GetDeviceDescription(model->GetChannelInterfaceId(s_eCurrentMeasurementChannel));
}

CJXPort::EPort CJXSensorApplication::GetCurrentMdDevicePortType()
{
    const CMDDeviceDescription* description = GetCurrentDescription();
    return description ? description->GetCommunicationPort() : CJXPort::PORT_NONE;
}

bool CJXSensorApplication::IsSensorAllowedForMeasurement(int deviceType)
{
    // Without an application only Brixel counts as allowed.
    CJXApplication* app = CJXApplication::GetApp();
    if (!app)
        return deviceType == SENSOR_APP_BRIXEL;
    return app->IsSensorAllowedForMeasurementMethod(deviceType);
}

void CJXSensorApplication::ChooseCableSensor()
{
    const CMDDeviceDescription* current = GetCurrentDescription();
    // -1 when there is no current device, which matches no type and chooses Brixel.
    const int type = current ? int(current->m_eDeviceType) : -1;
    int chosen = SENSOR_APP_BRIXEL;
    // A current VeskGyr or Gyrenta is kept when allowed; every other case falls back to Brixel.
    if (IsSensorAllowedForMeasurement(SENSOR_APP_VESKGYR) && type == SENSOR_APP_VESKGYR)
        chosen = SENSOR_APP_VESKGYR;
    else if (IsSensorAllowedForMeasurement(SENSOR_APP_GYRENTA) && type == SENSOR_APP_GYRENTA)
        chosen = SENSOR_APP_GYRENTA;
    ChooseCableSensor(chosen);
}

void CJXSensorApplication::ChooseCableSensor(int deviceType)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // The first matching cable device takes the channel; with none the channel is unchanged.
    for (int id : model->GetAvailableDevices()) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (description && description->m_eDeviceType == deviceType
            && description->GetCommunicationPort() == CJXPort::PORT_RS232_1) {
            model->AssignChannelToInterface(s_eCurrentMeasurementChannel, description->GetId());
            return;
        }
    }
}

void CJXSensorApplication::SelectDevice(int deviceType)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // No early return here: every match is assigned in turn, so the last matching cable device
    // ends up current.
    for (int id : model->GetAvailableDevices()) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (description && description->m_eDeviceType == deviceType
            && description->GetCommunicationPort() == CJXPort::PORT_RS232_1)
            model->AssignChannelToInterface(s_eCurrentMeasurementChannel, description->GetId());
    }
}

void CJXSensorApplication::SelectDeviceOnPort(int deviceType, bool abortCurrent)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    const int channel = s_eCurrentMeasurementChannel;
    const CMDDeviceDescription* old = model->GetDeviceDescription(model->GetChannelInterfaceId(channel));
    // No current device, or one already of the requested type: nothing changes.
    if (!old || old->m_eDeviceType == deviceType)
        return;
    // Copied before the registry may change under the pointer.
    const CMDDeviceDescription oldCopy(*old);
    // The current interface is aborted only when asked and while the autodetection status is
    // neither 1 nor 2.
    if (abortCurrent) {
        CMDDeviceInterface* current = model->GetInterfaceFromChannel(channel);
        const int status = model->GetAutodetectionStatus();
        if (current && status != 1 && status != 2)
            current->Abort();
    }
    // The retyped copy is registered as a new device and given the channel.
    const CMDDeviceDescription description = SensorAppRetyped(oldCopy, deviceType);
    const int id = model->AddDeviceDescription(&description);
    model->AssignChannelToInterface(channel, id);
    CJXApplication* app = CJXApplication::GetApp();
    if (app) {
        // The new interface gets the receiver directly, so its events arrive without a call to
        // SetEventReceivers.
        if (CMDDeviceInterface* iface = model->GetInterfaceFromId(id))
            iface->SetEventReceiver(app->GetHardwareEventsReceiver());
    }
}

int CJXSensorApplication::CloneDeviceWithNewType(int deviceId, int deviceType)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return -1;
    const CMDDeviceDescription* old = model->GetDeviceDescription(deviceId);
    if (!old || old->m_eDeviceType == deviceType)
        return -1;
    // Returns -1 for no model, an unknown id or an unchanged type, else the new clone's id; the
    // channel is not touched.
    const CMDDeviceDescription description = SensorAppRetyped(CMDDeviceDescription(*old), deviceType);
    return model->AddDeviceDescription(&description);
}

void CJXSensorApplication::SetEventReceivers()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // Every description and the autodetection events share one receiver.
    QObject* receiver = GetHardwareEventsReceiver();
    for (int id : model->GetAvailableDevices()) {
        if (CMDDeviceDescription* description = model->GetDeviceDescription(id))
            description->SetEventReceiver(receiver);
    }
    model->SetAutodetectEventReceiver(receiver);
}

QString CJXSensorApplication::DebugDeviceById(int deviceId)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return QStringLiteral("No sensor model");
    const CMDDeviceDescription* description = model->GetDeviceDescription(deviceId);
    if (!description)
        return QStringLiteral("No device with id:%1").arg(deviceId);
    return QStringLiteral(
        "\n\n-------------------------\nname: %1\nport: %2\nid: %3\naddress:%4\nbt name:%5\nbt "
        "address:%6")
        .arg(description->GetDeviceTypeName())
        .arg(description->GetCommunicationPortName(false))
        .arg(description->GetId())
        .arg(description->GetSensorAddress())
        .arg(description->GetBluetoothName())
        .arg(description->GetBluetoothAddress());
}

void CJXSensorApplication::ProbeCableDevice()
{
    // No probe while one of ours runs, while the model's status is 1 or 2, when neither Gyrenta
    // nor VeskGyr is allowed, or when the current device is on a radio port.
    if (CableAutodetectionInProgress())
        return;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    const int status = model->GetAutodetectionStatus();
    if (status == 1 || status == 2)
        return;
    const bool allowGyrenta = IsSensorAllowedForMeasurement(SENSOR_APP_GYRENTA);
    const bool allowVeskGyr = IsSensorAllowedForMeasurement(SENSOR_APP_VESKGYR);
    if (!allowGyrenta && !allowVeskGyr)
        return;
    const CMDDeviceDescription* current = GetCurrentDescription();
    if (current && CJXPort::IsRadioPort(current->GetCommunicationPort()))
        return;
    // Types listed as Gyrenta when allowed, then Brixel, then VeskGyr when allowed.
    Q3ValueList<CMDCommon::EDeviceType> types;
    if (allowGyrenta)
        types.append(CMDCommon::DEVICE_TYPE_GYRENTA);
    types.append(CMDCommon::DEVICE_TYPE_BRIXEL);
    if (allowVeskGyr)
        types.append(CMDCommon::DEVICE_TYPE_VESKGYR);
    // Set before the call and cleared by ParseCableAutodetection.
    s_bAutodetectionInProgress = true;
    s_iAutodetectionEventId = model->AutoDetectDevices(CJXPort::PORT_RS232_1, types);
}

int CJXSensorApplication::ParseCableAutodetection()
{
    // Cleared first, so every return path ends the probe.
    s_bAutodetectionInProgress = false;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model || model->GetNumberOfDetectedDevices() <= 0)
        return NO_DETECTED_TYPE;
    CMDDeviceInterface* current = GetCurrentInterface();
    const Q3ValueList<CMDDeviceDescription> detected = model->GetAutodetectedDevices();
    if (!current || detected.isEmpty())
        return NO_DETECTED_TYPE;
    // Only the first detected device counts; on a radio port or of the current type it yields
    // NO_DETECTED_TYPE.
    const CMDDeviceDescription& found = detected.first();
    const int type = found.m_eDeviceType;
    if (CJXPort::IsRadioPort(found.GetCommunicationPort()) || type == current->GetDeviceType())
        return NO_DETECTED_TYPE;
    // A sensor type gets the channel after the old interface stops its events; other types are
    // returned without a switch.
    if (SensorAppIsSensorType(type)) {
        current->SensorStopEvents();
        model->AssignChannelToInterface(s_eCurrentMeasurementChannel, found.GetId());
    }
    return type;
}

bool CJXSensorApplication::CableAutodetectionInProgress()
{
    // In progress needs both a probe id and the flag.
    if (s_iAutodetectionEventId == NO_AUTODETECTION)
        return false;
    return s_bAutodetectionInProgress;
}

void CJXSensorApplication::SetBluetoothAllowed(bool allowed)
{
    // An unchanged value neither writes the profile nor switches anything.
    if (allowed == s_bIsBluetoothAllowed)
        return;
    s_bIsBluetoothAllowed = allowed;
    // Stored as 1 or 0 under the key Initialize reads.
    if (CSAApplicationProfile::CheckInstance())
        CSAApplicationProfile::GetInstance()->SetParam(SENSOR_APP_BLUETOOTH_KEY, allowed ? 1 : 0);
    if (allowed) {
        BtPower(1);
        return;
    }
    // Off: power down, kill the Bluetooth processes within the timeout, switch the LED off and
    // move the channel to a cable sensor.
    BtPower(0);
    QString output;
    QString errors;
    int exitCode = 0;
    CJXSystemCall().Execute(SENSOR_APP_BLUETOOTH_KILL, BLUETOOTH_KILL_TIMEOUT_MS, output, errors, &exitCode);
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SetLedsOff(SENSOR_APP_BLUETOOTH_LED);
    ChooseCableSensor();
}

double CJXSensorApplication::CheckAveraging()
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return SENSOR_APP_UNDEFINED;
    // Brixel is not asked; the application's value is returned.
    if (iface->GetDeviceType() == SENSOR_APP_BRIXEL)
        return s_dAveraging;
    const double value = SensorAppReadAveraging(iface);
    // Exact compare: an equal reading sends nothing.
    if (value == s_dAveraging)
        return value;
    // Otherwise the wanted value is written; the old reading is returned while the write is
    // pending, or undefined when the event id is negative.
    s_iAveragingEventId = iface->SetValue(s_dAveraging, JXCommonValues::MD_VALUE_AVERAGING, 0);
    if (s_iAveragingEventId < 0) {
        s_iAveragingEventId = AVERAGING_REFUSED;
        return SENSOR_APP_UNDEFINED;
    }
    return value;
}

double CJXSensorApplication::GetValidAveraging()
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return SENSOR_APP_UNDEFINED;
    const Q3ValueList<double> list = iface->GetAvailableAveragings();
    const int type = iface->GetDeviceType();
    if (type == SENSOR_APP_BRIXEL) {
        const double value = s_dAveraging;
        // Out of 0.3 to 7.0, entry 4 is used, or 0.78 for a list of four or fewer.
        if (value < 0.3 || value > 7.0)
            return list.size() > 4 ? list.at(4) : 0.78;
        // Largest entry not above the value, scanning down to index 1: list 0.1, 0.2, 0.5, 0.7,
        // 1.0 with 0.6 gives 0.5; below entry 1 gives undefined.
        for (int i = list.size() - 1; i >= 1; --i) {
            if (list.at(i) <= value)
                return list.at(i);
        }
        return SENSOR_APP_UNDEFINED;
    }
    if (type == SENSOR_APP_GYRENTA || type == SENSOR_APP_VESKGYR) {
        const double value = SensorAppReadAveraging(iface);
        // The sensor's own reading; out of 0.4 to 13.0 it falls back to entry 4, or 0.8.
        if (value < 0.4 || value > 13.0)
            return list.size() > 4 ? list.at(4) : 0.8;
        return value;
    }
    return SENSOR_APP_UNDEFINED;
}

double CJXSensorApplication::GetAllowedAveraging(double value)
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return value;
    const int type = iface->GetDeviceType();
    // Clamped per family: Brixel 10.0 gives 6.25 and 0.1 gives 0.39.
    if (type == SENSOR_APP_BRIXEL)
        return qBound(0.39, value, 6.25);
    if (type == SENSOR_APP_GYRENTA || type == SENSOR_APP_VESKGYR)
        return qBound(0.4, value, 12.81);
    // Other types are warned about and passed through unchanged.
    qWarning("CJXSensorApplication::GetAllowedAveraging - Unknown sensor type %d!", type);
    return value;
}

Q3ValueList<double> CJXSensorApplication::GetAvailableAveragingsMethod(int deviceType)
{
    // Lists come from a temporary device of each family, not the current interface; VeskGyr uses
    // the stored list, other types one entry.
    if (deviceType == SENSOR_APP_BRIXEL) {
        CMDBrixelDevice device;
        return device.GetAvailableAveragings();
    }
    if (deviceType == SENSOR_APP_GYRENTA) {
        CMDGyrentaDevice device;
        return device.GetAvailableAveragings();
    }
    if (deviceType == SENSOR_APP_VESKGYR)
        return s_aVESKAveragingsList;
    return Q3ValueList<double> { 0.05 };
}

Q3ValueList<double> CJXSensorApplication::GetAvailableAveragingsMethod(CMDDeviceInterface* iface)
{
    // No interface follows the type 0 path, which yields the single fallback entry.
    if (!iface)
        return GetAvailableAveragingsMethod(0);
    const int type = iface->GetDeviceType();
    // The three sensor families ask the live interface; other types use the per-type lists.
    if (SensorAppIsSensorType(type))
        return iface->GetAvailableAveragings();
    return GetAvailableAveragingsMethod(type);
}

Q3ValueList<double> CJXSensorApplication::GetAvailableAveragings(int deviceType)
{
    CJXSensorApplication* app = SensorApp();
    // Empty when the running application is not a sensor application.
    return app ? app->GetAvailableAveragingsMethod(deviceType) : Q3ValueList<double>();
}

Q3ValueList<double> CJXSensorApplication::GetAvailableAveragings(CMDDeviceInterface* iface)
{
    CJXSensorApplication* app = SensorApp();
    return app ? app->GetAvailableAveragingsMethod(iface) : Q3ValueList<double>();
}

void CJXSensorApplication::SetVESKAveragingsList(const Q3ValueList<double>& list)
{
    // The same list is handed to CMDVeskGyrDevice, so VeskGyr devices and
    // GetAvailableAveragingsMethod agree.
    s_aVESKAveragingsList.clear();
    s_aVESKAveragingsList = list;
    CMDVeskGyrDevice::SetAvailableAveragings(s_aVESKAveragingsList);
}

int CJXSensorApplication::GetClosestAveragingIndex(double value)
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    // 3 is returned when there is no interface or the list is empty.
    if (!iface)
        return 3;
    const Q3ValueList<double> list = iface->GetAvailableAveragings();
    if (list.isEmpty())
        return 3;
    // Single precision on purpose: nearly equal distances tie, and the lower entry wins.
    float best = 10000.0f;
    int index = 0;
    // Strict < keeps the lower index among equal distances: VESK list and 0.6 tie between 0.5 and
    // 0.7 and give index 2.
    for (int i = 0; i < list.size(); ++i) {
        const float distance = float(std::fabs(value - list.at(i)));
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

double CJXSensorApplication::GetClosestAveraging(double value)
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return SENSOR_APP_UNDEFINED;
    const Q3ValueList<double> list = iface->GetAvailableAveragings();
    if (list.isEmpty())
        return SENSOR_APP_UNDEFINED;
    // The index comes from the same interface's list, so it lies within range.
    return list.at(GetClosestAveragingIndex(value));
}

double CJXSensorApplication::GetAveragingTime(int index)
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return SENSOR_APP_UNDEFINED;
    const Q3ValueList<double> list = iface->GetAvailableAveragings();
    if (list.isEmpty())
        return SENSOR_APP_UNDEFINED;
    // The index is clamped: -1 gives the first entry, past the end the last.
    return list.at(qBound(0, index, list.size() - 1));
}

double CJXSensorApplication::GetAveragingTime(int deviceType, int index)
{
    // The per-type list through the application; empty when there is no sensor application.
    const Q3ValueList<double> list = GetAvailableAveragings(deviceType);
    if (list.isEmpty())
        return SENSOR_APP_UNDEFINED;
    return list.at(qBound(0, index, list.size() - 1));
}

int CJXSensorApplication::GetAveragingLevel(double seconds)
{
    CMDDeviceInterface* iface = GetCurrentInterface();
    if (!iface)
        return 0;
    const int level = iface->GetAveragingLevel(seconds);
    // Moves down one level when the seconds lie nearer the lower time: times 0.5 and 0.7 with 0.55
    // give level - 1; a tie keeps the level.
    if (level > 0) {
        const double high = iface->GetAveragingTime(level);
        const double low = iface->GetAveragingTime(level - 1);
        return (seconds - low) < (high - seconds) ? level - 1 : level;
    }
    return level;
}

double CJXSensorApplication::GetNearestAveraging(CMDDeviceInterface* iface, double value)
{
    if (!iface)
        return value;
    // A nonzero value goes to the interface; zero gives 0.0 for VeskGyr, the time at level 5 for
    // Gyrenta, else level 0.
    if (value != 0.0)
        return iface->FindNearestAvailableAveraging(value);
    const int type = iface->GetDeviceType();
    if (type == SENSOR_APP_VESKGYR)
        return 0.0;
    if (type == SENSOR_APP_GYRENTA)
        return iface->GetAveragingTime(5);
    return iface->GetAveragingTime(0);
}

double CJXSensorApplication::GetNearestAveragingValue(CMDDeviceInterface* iface, double value)
{
    CJXSensorApplication* app = SensorApp();
    // 1.0 when the running application is not a sensor application.
    return app ? app->GetNearestAveraging(iface, value) : 1.0;
}
