/*
 * Decides, one sensor event at a time, whether a Vesk sensor keeps being read through its current
 * device or switches between its cable device and its Bluetooth device. ProcessEvent first records
 * the current id as the answer, then reads the event's device status and passes it to the
 * Bluetooth path or the cable path, chosen by the port of the device that sent the event. The
 * Bluetooth path reacts to the level PORT_SWITCH_CABLE_LEVEL: it finds or registers the cable
 * device, queues a serial-number take on it, and on a later event compares that serial with the
 * remembered one. The cable path remembers the serial and falls back to the Bluetooth device on a
 * communication error. The serial number and the take id persist across events until
 * UpdateConfiguration clears them.
 */
#include "devcore/vesk/CMDVeskPortSwitch.h"

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"

namespace {

// The sensor's own battery level after which its cable device is looked
// for; only compared.
const int PORT_SWITCH_CABLE_LEVEL = 14;

// True only for a non-null Vesk description whose communication port is exactly the given one.
bool PortSwitchIsVeskOn(CMDDeviceDescription* description, CJXPort::EPort port)
{
    return description && description->m_eDeviceType == CMDCommon::DEVICE_TYPE_VESK
        && description->GetCommunicationPort() == port;
}

} // namespace

// Switching is on from the start, and the first serial port serves as the cable port until
// SetRsPort changes it. A value of -1 means no take and no new device.
CMDVeskPortSwitch::CMDVeskPortSwitch()
    : m_bPortSwitchingOn(true)
    , m_eRsPort(CJXPort::PORT_RS232_1)
    , m_strSerialNumber()
    , m_iNewDeviceId(-1)
    , m_iSerialTakeId(-1)
{
}

CMDVeskPortSwitch::~CMDVeskPortSwitch() = default;

bool CMDVeskPortSwitch::GetPortSwitchingOn() const
{
    return m_bPortSwitchingOn;
}

void CMDVeskPortSwitch::SetPortSwitchingOn(bool on)
{
    m_bPortSwitchingOn = on;
}

CJXPort::EPort CMDVeskPortSwitch::GetRsPort() const
{
    return m_eRsPort;
}

void CMDVeskPortSwitch::SetRsPort(CJXPort::EPort port)
{
    // A rejected port leaves the previous one in place without any error.
    if (CJXPort::IsSerialPort(port) || CJXPort::IsIdataPort(port))
        m_eRsPort = port;
}

QString CMDVeskPortSwitch::GetSerialNumber() const
{
    return m_strSerialNumber;
}

void CMDVeskPortSwitch::SetSerialNumber(const QString& serial)
{
    m_strSerialNumber = serial;
}

int CMDVeskPortSwitch::GetNewDeviceId() const
{
    return m_iNewDeviceId;
}

void CMDVeskPortSwitch::UpdateConfiguration()
{
    m_strSerialNumber = QString();
    // Dropping the take id means a new take is queued on the next event, instead of one being
    // looked up on the old configuration's cable device.
    m_iSerialTakeId = -1;
    m_iNewDeviceId = -1;
}

int CMDVeskPortSwitch::FindRsDevice(CJXPort::EPort port, const QString& serial)
{
    // The cable device is never looked for on a radio port.
    if (CJXPort::IsRadioPort(port))
        return -1;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return -1;
    for (int id : model->GetAvailableDevices()) {
        if (!PortSwitchIsVeskOn(model->GetDeviceDescription(id), port))
            continue;
        // With an empty serial, the first Vesk device on the port in the model's order is
        // returned, without reading its serial.
        if (serial.isEmpty())
            return id;
        CMDDeviceInterface* device = model->GetInterfaceFromId(id);
        QString deviceSerial;
        // A device whose serial can't be read is passed over; the search does not end there.
        if (!device || device->GetValue(deviceSerial, 0, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0) != 0)
            continue;
        if (deviceSerial == serial)
            return id;
    }
    return -1;
}

int CMDVeskPortSwitch::FindBtDevice(const QString& serial)
{
    // QString::endsWith is true for an empty suffix, so an empty serial would match every
    // Bluetooth name below; it is refused up front.
    if (CMDSensorModel::GetBluetoothMode() == CMDCommon::BLUETOOTH_MODE_OFF || serial.isEmpty())
        return -1;
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return -1;
    // The descriptions point into the registry and the devices belong to it:
    // a worker removing one meanwhile would delete what is being read.
    int found = -1;
    registry->WithRegistryLocked([&] {
        Q3ValueList<int> ids;
        registry->GetAvailableDevices(ids);
        for (int id : ids) {
            CMDDeviceDescription* description = registry->GetDeviceDescription(id);
            if (!description || description->m_eDeviceType != CMDCommon::DEVICE_TYPE_VESK
                || !CJXPort::IsRadioPort(description->GetCommunicationPort()))
                continue;
            CMDDeviceController* controller = registry->GetDevice(id);
            CMDDevice* device = controller ? controller->GetDevice() : nullptr;
            // A device flagged for deletion is skipped even though the registry still lists it.
            if (!device || device->GetDeleteDeviceFlag())
                continue;
            QString deviceSerial;
            const int result = device->GetValue(deviceSerial, 0, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
            if (result == 0) {
                if (deviceSerial == serial) {
                    found = id;
                    // This return leaves only the lambda; found carries the id out once
                    // WithRegistryLocked returns.
                    return;
                }
            } else if (result == CMDCommon::MDERROR_NOT_SET) {
                // Not connected yet: the Bluetooth name carries the serial number.
                if (device->GetBluetoothName().endsWith(serial, Qt::CaseSensitive)) {
                    found = id;
                    return;
                }
            }
        }
    });
    return found;
}

int CMDVeskPortSwitch::ProcessEvent(CJXEventSensor* event, int currentDeviceId)
{
    if (CMDSensorModel::GetBluetoothMode() == CMDCommon::BLUETOOTH_MODE_OFF)
        return 0;
    // Set before the remaining checks, so every early return below still names the current device.
    m_iNewDeviceId = currentDeviceId;
    if (!m_bPortSwitchingOn || !event || event->m_eTaskStatus != CJXEventSensor::TASK_STATUS_DONE)
        return 0;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return 0;
    CMDDeviceInterface* device = model->GetInterfaceFromId(event->m_iInterfaceId);
    if (!device)
        return 0;
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    // The status is read for the event's own task id, so it is the state reported with this event.
    if (device->GetValue(status, event->m_iTaskId, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
        return 0;
    const bool ready = status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    const bool communicationError = status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    // The port of the device that sent the event decides the path, not m_eRsPort.
    if (CJXPort::IsRadioPort(device->GetCommunicationPort()))
        ProcessBluetoothEvent(*model, *device, event->m_iTaskId, ready, communicationError);
    else
        ProcessCableEvent(*device, ready, communicationError);
    return 0;
}

void CMDVeskPortSwitch::ProcessBluetoothEvent(
    CMDSensorModel& model, CMDDeviceInterface& device, int measurementId, bool ready, bool communicationError)
{
    // The cable device can only answer with its port supplied.
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit()) {
        bool on = false;
        // Power is switched on only when it could be read and was off; a failed read leaves the
        // port as it is.
        if (unit->GetPortPower(on, CJXPort::PORT_RS232_1) && !on)
            unit->SetPortPower(CJXPort::PORT_RS232_1, true);
    }
    if (!ready) {
        // A communication error drops the pending take so that a new one is queued once the sensor
        // is ready again; a plain not-ready keeps it.
        if (communicationError)
            m_iSerialTakeId = -1;
        return;
    }
    int level = 0;
    // An unreadable level counts as 0, which differs from PORT_SWITCH_CABLE_LEVEL, so the take is
    // dropped as for any other level.
    if (device.GetValue(level, measurementId, JXCommonValues::MD_VALUE_BATTERY_LEVEL, 1, 0) != 0)
        level = 0;
    if (level != PORT_SWITCH_CABLE_LEVEL) {
        m_iSerialTakeId = -1;
        return;
    }
    QString serial;
    if (device.GetValue(serial, 0, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0) != 0)
        return;
    m_strSerialNumber = serial;
    // Prefers a device on the cable port that already reports this serial, then any Vesk device on
    // that port, and adds a new device only when neither exists.
    int cableId = FindRsDevice(m_eRsPort, m_strSerialNumber);
    if (cableId < 0)
        cableId = FindRsDevice(m_eRsPort, QString());
    if (cableId < 0)
        cableId = model.AddDevice(CMDCommon::DEVICE_TYPE_VESK, m_eRsPort);
    if (cableId < 0)
        return;
    CMDDeviceInterface* cable = model.GetInterfaceFromId(cableId);
    if (!cable)
        return;
    // The first ready event at the matching level only queues the take; its answer is read on a
    // later event through the stored id.
    if (m_iSerialTakeId < 0) {
        const int take = cable->TakeValue(CJXValueSet() << JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1);
        // A refused take is asked for again on the next event.
        m_iSerialTakeId = take >= 0 ? take : -1;
        return;
    }
    CMDStatusSet cableStatus(CMDCommon::DEVICE_STATUS_COUNT);
    if (cable->GetValue(cableStatus, m_iSerialTakeId, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
        return;
    if (cableStatus.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR))
        m_iSerialTakeId = -1;
    if (cableStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
        QString cableSerial;
        cable->GetValue(cableSerial, m_iSerialTakeId, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
        // A match switches to the cable device. A different sensor on the cable drops the take, so
        // a fresh one is queued on the next event.
        if (cableSerial == m_strSerialNumber)
            m_iNewDeviceId = cableId;
        else
            m_iSerialTakeId = -1;
    }
}

void CMDVeskPortSwitch::ProcessCableEvent(CMDDeviceInterface& device, bool ready, bool communicationError)
{
    // The serial is refreshed on every ready event, so a later communication error can look up the
    // Bluetooth device of the same sensor.
    if (ready) {
        QString serial;
        if (device.GetValue(serial, 0, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0) == 0)
            m_strSerialNumber = serial;
    }
    if (communicationError) {
        // With no serial known, FindBtDevice returns -1 and the sensor stays on the cable device.
        const int bluetoothId = FindBtDevice(m_strSerialNumber);
        if (bluetoothId >= 0)
            m_iNewDeviceId = bluetoothId;
    }
}
