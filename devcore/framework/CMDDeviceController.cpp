/*
 * Framework half of a family controller: each call reaches the controller's device through
 * GetDevice and gives a neutral answer or an error code when there is none. Type and port are read
 * under the device's interface lock, and a telegram exchange takes the Bluetooth identity under
 * that lock and then runs without it. The SetAndCompareValue overloads store a value into a
 * measurement's data and copy it into the latest data only when it differs there, recording its
 * value type in m_ChangedValues. Events are either posted to the device's receiver or deleted.
 */
#include "devcore/framework/CMDDeviceController.h"

#include "common/CJXEventSensor.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceInterfaceLocker.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDKobbelDeviceController.h"

#include <QCoreApplication>
#include <QtGlobal>

CMDDeviceController::CMDDeviceController()
{
    Init();
}

CMDDeviceController::~CMDDeviceController() = default;

void CMDDeviceController::Init() { }

void CMDDeviceController::SetAbort(bool abort)
{
    CMDBaseDeviceController::SetAbort(abort);
    CMDDevice* device = GetDevice();
    if (!device)
        return;
    // The abort reaches the adapter-box controller only through the device, so without a device
    // only this controller is aborted.
    if (CMDKobbelDeviceController* kobbel = device->GetKobbelController())
        kobbel->SetAbort(abort);
}

int CMDDeviceController::GetDeviceId()
{
    CMDDevice* device = GetDevice();
    return device ? device->GetId() : -1;
}

CMDCommon::EDeviceType CMDDeviceController::GetDeviceType()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CMDCommon::DEVICE_TYPE_NONE;
    CMDDeviceInterfaceLocker locker(device);
    return device->GetDeviceType();
}

CJXPort::EPort CMDDeviceController::GetCommunicationPort()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CJXPort::PORT_NONE;
    CMDDeviceInterfaceLocker locker(device);
    return device->GetCommunicationPort();
}

QString CMDDeviceController::GetCommunicationPortName(bool shortName)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return QString();
    CMDDeviceInterfaceLocker locker(device);
    return device->GetCommunicationPortName(shortName);
}

bool CMDDeviceController::GetDeleteDeviceFlag()
{
    CMDDevice* device = GetDevice();
    return device && device->GetDeleteDeviceFlag();
}

void CMDDeviceController::SetDeleteDeviceFlag()
{
    if (CMDDevice* device = GetDevice())
        device->SetDeleteDeviceFlag(true);
}

void CMDDeviceController::DecreaseOrderedSetTask()
{
    if (CMDDevice* device = GetDevice())
        device->DecreaseOrderedSetTask();
}

int CMDDeviceController::GetTurnOffTimeout()
{
    CMDDevice* device = GetDevice();
    return device ? device->GetTurnOffTimeout() : DEFAULT_TURN_OFF_TIMEOUT;
}

int CMDDeviceController::TransmitTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection,
    const CMDCommunicationParameters& parameters, int readTimeout, bool readAnswer)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    // The controller's own GetCommunicationPort reads the device's port under the device lock, so
    // a connection serving another port is refused before the exchange starts.
    if (connection.GetCommunicationPort() != GetCommunicationPort()) {
        qDebug("CMDDeviceController::TransmitTelegram 1 CMDCommon::MDERROR_ACCESS_PORT");
        return CMDCommon::MDERROR_ACCESS_PORT;
    }
    long long address = 0;
    QString name;
    {
        CMDDeviceInterfaceLocker locker(device);
        address = device->GetBluetoothAddress();
        name = device->GetBluetoothName();
    }
    return CMDBaseDeviceController::TransmitTelegram(
        telegram, connection, address, name, GetDeviceInitTime(), parameters, readTimeout, readAnswer);
}

template <typename T>
int CMDDeviceController::StoreAndCompare(CMDDeviceMeasurementData* data, const T& value, const T& empty,
    JXCommonValues::EMDValue id, int axis, int index)
{
    int stored = CMDCommon::MDERROR_UNKNOWN;
    CMDDevice* device = GetDevice();
    if (device)
        device->Obtain();
    if (data)
        stored = data->SetValue(value, id, axis, index);
    if (device)
        device->Release();
    if (stored != CMDCommon::MDERROR_OK)
        qFatal("Set value not suported.");
    CMDDeviceMeasurementData* latest = GetLatestData();
    if (!latest)
        return CMDCommon::MDERROR_UNKNOWN;
    T old = empty;
    const int read = latest->GetValue(old, id, axis, index);
    // Example: latest holds 1.5 at index 0 and value is 2.0. The read succeeds but differs, so
    // that id and axis are reset, 2.0 is stored, the type is marked changed and 0 is returned.
    // With nothing stored yet, the read's error code is returned although the store happened.
    if (read == CMDCommon::MDERROR_OK && old == value)
        return CMDCommon::MDERROR_OK;
    // Only an index 0 value resets that id and axis; a value at a higher index is written into
    // what the latest data already holds.
    if (index == 0)
        latest->Reset(id, axis);
    latest->SetValue(value, id, axis, index);
    m_ChangedValues.Set(id);
    return read;
}

int CMDDeviceController::SetAndCompareValue(
    CMDDeviceMeasurementData* data, double value, JXCommonValues::EMDValue id, int axis, int index)
{
    // A NaN never equals the old value, so it is always stored again.
    return StoreAndCompare(data, value, 0.0, id, axis, index);
}

int CMDDeviceController::SetAndCompareValue(
    CMDDeviceMeasurementData* data, int value, JXCommonValues::EMDValue id, int axis, int index)
{
    return StoreAndCompare(data, value, 0, id, axis, index);
}

int CMDDeviceController::SetAndCompareValue(
    CMDDeviceMeasurementData* data, const QString& value, JXCommonValues::EMDValue id, int axis, int index)
{
    return StoreAndCompare(data, value, QString(), id, axis, index);
}

int CMDDeviceController::SetAndCompareValue(CMDDeviceMeasurementData* data, const CMDStatusSet& value,
    JXCommonValues::EMDValue id, int axis, int index)
{
    // The empty seed is built from value and then Init-ed, so it is the same kind of status set as
    // value instead of needing a bit count of its own.
    CMDStatusSet empty(value);
    empty.Init();
    return StoreAndCompare(data, value, empty, id, axis, index);
}

int CMDDeviceController::SetAndCompareValue(
    CMDDeviceMeasurementData* data, const Q3ValueList<double>& values, JXCommonValues::EMDValue id, int axis)
{
    int stored = CMDCommon::MDERROR_UNKNOWN;
    CMDDevice* device = GetDevice();
    if (device)
        device->Obtain();
    if (data)
        stored = data->SetValue(values, id, axis, 0);
    if (device)
        device->Release();
    if (stored != CMDCommon::MDERROR_OK)
        qFatal("Set value not suported.");
    CMDDeviceMeasurementData* latest = GetLatestData();
    // Without latest data a list store counts as success, while the single-value overloads return
    // MDERROR_UNKNOWN there.
    if (!latest)
        return CMDCommon::MDERROR_OK;
    // A different element count always replaces the whole list, and the Reset first clears the old
    // elements.
    if (latest->GetValueCount(id, axis) != values.count()) {
        latest->Reset(id, axis);
        latest->SetValue(values, id, axis, 0);
        m_ChangedValues.Set(id);
        return CMDCommon::MDERROR_OK;
    }
    int i = 0;
    // Example: latest {1, 2, 3} and values {1, 5, 3}: the counts match, index 0 agrees and index 1
    // differs, so the whole list is written again from index 0 without a Reset and the type is
    // marked changed. A NaN never compares equal, so a list holding one is always rewritten.
    for (double value : values) {
        double old = 0.0;
        // The read's result is not checked; a failed read leaves old at 0.0, which then takes part
        // in the comparison.
        latest->GetValue(old, id, axis, i);
        if (!(old == value)) {
            if (i == 0)
                latest->Reset(id, axis);
            latest->SetValue(values, id, axis, 0);
            m_ChangedValues.Set(id);
            break;
        }
        ++i;
    }
    return CMDCommon::MDERROR_OK;
}

int CMDDeviceController::GetDeviceLifeCyle()
{
    // The order of this list, not the bit order, decides: the first set bit found wins, so booting
    // and setting up together give booting, and ready outranks all the others.
    const int lifeCycle[] = { CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
        CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
        CMDCommon::DEVICE_STATUS_DEVICE_SETUP };
    CMDDeviceMeasurementData* latest = GetLatestData();
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    if (!latest || latest->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != CMDCommon::MDERROR_OK)
        return CMDCommon::DEVICE_STATUS_DEVICE_READY;
    for (int bit : lifeCycle) {
        if (status.IsSet(unsigned(bit)))
            return bit;
    }
    return CMDCommon::DEVICE_STATUS_DEVICE_READY;
}

void CMDDeviceController::ClearNonErrorStatuses(CMDStatusSet& status)
{
    for (unsigned bit : { 0u, 1u, 2u, 3u, 36u, 37u, 38u, 39u, 40u })
        status.Clear(bit);
}

// Except when it is null, the event is always handed on: postEvent gives it to Qt's event queue,
// or it is deleted here, so the caller must not touch it after the call.
bool CMDDeviceController::PostSensorEvent(CJXEventSensor* event, const char* owner)
{
    if (!event) {
        qWarning("%s: null sensor event!", owner);
        return false;
    }
    // An abort is checked before the receiver, so events after an abort are dropped without any
    // warning.
    if (GetAbort()) {
        delete event;
        return false;
    }
    CMDDevice* device = GetDevice();
    QObject* receiver = device ? device->GetEventReceiver() : nullptr;
    if (!receiver) {
        delete event;
        qWarning("%s: null event receiver list!", owner);
        return false;
    }
    QCoreApplication::postEvent(receiver, event);
    return true;
}
