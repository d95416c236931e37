// The device list file: channels, device descriptions and their parameter
// keys, loaded into the registry as the application does; the first byte
// chooses whether the parameter keys are read (and written back).

#include "common/CJXStringSettings.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceSerializer.h"
#include "devcore/framework/CMDResourceFighter.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDateTime>
#include <QLinkedList>

namespace {

// Deletes every singleton the loader touches, so each input starts from an empty registry and
// sensor model and leaves none behind.
void DeviceListReset()
{
    CMDTaskThread::DeleteInstance();
    CMDAutoDetectionController::DeleteInstance();
    CMDDeviceManager::DeleteInstance();
    CMDResourceFighter::DeleteInstance();
    CMDUpdateStatus::DeleteInstance();
    CMDSensorModel::DeleteInstance();
}

// Every identifier that has a parameter key.
CJXValueSet DeviceListAllKeys()
{
    CJXValueSet mask;
    CMDDeviceSerializer serializer;
    // Tries identifiers 0 to 197 and keeps each one the serializer can turn into a non-empty key
    // name.
    for (int id = 0; id < 198; ++id) {
        const auto value = static_cast<JXCommonValues::EMDValue>(id);
        if (!serializer.TranslateEMDValuType(value).isEmpty())
            mask.Set(value);
    }
    return mask;
}

QByteArray DeviceListSaved(bool withKeys)
{
    DeviceListReset();
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // The six descriptions cover these device types, one channel each.
    const int types[] = { 1, 2, 4, 7, 12, 14 };
    for (int i = 0; i < 6; ++i) {
        CMDDeviceDescription description(static_cast<CMDCommon::EDeviceType>(types[i]));
        // Odd entries get PORT_RS232_1 and even ones port 256 + i, that is 256, 258 and 260, so
        // both kinds of port are saved.
        description.StorePort(i % 2 ? CJXPort::PORT_RS232_1 : static_cast<CJXPort::EPort>(256 + i));
        description.StoreBluetoothName(QStringLiteral("Sensor %1").arg(i));
        // The addresses and scan seconds differ by i, so no two descriptions are equal.
        description.StoreBluetoothAddress(0x00126F000000LL + i);
        description.StoreScanTime(QDateTime(QDate(2008, 3, 17), QTime(14, 5, i)));
        description.StoreSensorConstant(1.5 + i);
        CMDParameters parameters;
        parameters.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.1 * i);
        parameters.SetInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 8);
        parameters.SetString(JXCommonValues::MD_VALUE_SERIAL_NUMBER, QStringLiteral("S-%1").arg(i));
        description.StoreParameters(parameters);
        // The registry's returned id is what channel i is assigned to.
        const int id = registry->AddDeviceDescription(description, false);
        model->AssignChannelToInterface(i, id);
    }
    CMDDeviceSerializer serializer;
    if (withKeys)
        serializer.SetMaskOfAdditionalParameters(DeviceListAllKeys());
    // Writing an empty file first gives the path that the save then fills.
    const QString path = k4fuzz::WriteFile(QStringLiteral("seed/devicelist.ini"), QByteArray());
    // The seed is what a real save writes, so the fuzzer starts from text the loader accepts.
    serializer.SaveDescriptions(path, true, 10);
    DeviceListReset();
    // The leading byte, 1 or 0, matches the bit the fuzz input reads to choose parameter keys.
    return QByteArray(1, char(withKeys ? 1 : 0)) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("plain", DeviceListSaved(false));
    seeds.Add("parameters", DeviceListSaved(true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Only bit 0 counts; for example, 0x02 reads the file without parameter keys.
    const bool withKeys = (data[0] & 1) != 0;
    const QString path = k4fuzz::WriteFile(QStringLiteral("data/devicelist.ini"), data + 1, size - 1);
    // Resetting before the load keeps state from seeding or from the previous input out of this
    // one.
    DeviceListReset();
    {
        CMDDeviceSerializer serializer;
        if (withKeys)
            serializer.SetMaskOfAdditionalParameters(DeviceListAllKeys());
        serializer.LoadDescriptions(path);
        CMDSensorModel* model = CMDSensorModel::GetInstance();
        CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
        // Both singletons must exist after any load, however damaged the file.
        K4_FUZZ_CHECK(model && registry);
        // Channels 0 to 15 are queried only to run the lookup; the results are unused.
        for (int channel = 0; channel < 16; ++channel)
            (void)model->GetInterfaceFromChannel(channel);
        // What a save writes, without touching the disk.
        CJXStringSettings written;
        int group = 0;
        // Lists the devices with the same arguments the seed save used.
        const QLinkedList<int> listed = serializer.GetListOfDevices(true, 10);
        // Each listed id must be among the model's available devices, so the list can be no
        // longer.
        K4_FUZZ_CHECK(listed.size() <= model->GetAvailableDevices().size());
        for (int id : listed) {
            const CMDDeviceDescription* description = registry->GetDeviceDescription(id);
            // Ids without a description write no group and do not advance the group number.
            if (!description)
                continue;
            written.BeginGroup(QStringLiteral("Device%1").arg(group++));
            (void)description->GetDeviceTypeName();
            (void)description->GetCommunicationPortName(false);
            // The settings are written from a copy of the description, so the registry's own
            // object is not passed.
            serializer.SetParametersSettings(written, CMDDeviceDescription(*description));
            written.EndGroup();
        }
        // Looking a description's live device up may make the registry drop
        // another device of the same port, so compare with the list.
        K4_FUZZ_CHECK(group <= listed.size());
        // Channels are read from the same file after the descriptions, as the loader would find
        // them.
        serializer.LoadChannels(path);
    }
    // Resetting again frees the singletons this input created before the next one runs.
    DeviceListReset();
    return 0;
}
