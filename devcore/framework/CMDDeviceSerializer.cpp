/*
 * Saves and loads the device registry and the sensor model's channel assignments to a settings
 * file. A save gathers device ids from the model and trims surplus radio devices. It then writes
 * one DeviceN group per described device, with its parameters, plus a channel group, and replaces
 * the file atomically. A load reads the device count and the channels first, then reads each
 * DeviceN group into a description that is added to the registry. Parameter keys map to
 * identifiers through a fixed table, and a prototype device of the given type, replaced on every
 * GetDeviceType call, decides which parameters are settable and valid.
 */
#include "devcore/framework/CMDDeviceSerializer.h"

#include "common/CJXPort.h"
#include "common/CJXStringSettings.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDManualDevice.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtDebug>

#include <cstdio>
#include <limits>
#include <new>

#include <unistd.h>

namespace {

using JXCommonValues::EMDValue;

// Channels 0 to 15 are stored as the keys Channel0 to Channel15.
const int SERIALIZER_CHANNELS = 16;
const int SERIALIZER_VALUE_COUNT = 198;
// One past the last identifier; returned when a key matches no identifier.
const EMDValue SERIALIZER_NO_VALUE = static_cast<EMDValue>(198);
const char* const SERIALIZER_MAIN_GROUP = "MainGroup";
const char* const SERIALIZER_CHANNEL_GROUP = "Channels";
const char* const SERIALIZER_MISSING_FILE
    = "CMDDeviceSerializer::SaveDevices: Configuration file doesn't exist!";

// Identifiers without a parameter key.
bool SerializerHasKey(int id)
{
    if (id < 0 || id >= SERIALIZER_VALUE_COUNT)
        return false;
    // These ids get an empty key in the table, so they are never written or read as parameters.
    if (id == 39 || id == 45 || (id >= 56 && id <= 58) || id == 92 || (id >= 94 && id <= 138)
        || (id >= 141 && id <= 169) || id == 173 || id >= 180)
        return false;
    return true;
}

// The key table: "SETTING_" and the identifier's name without its prefix,
// but for three keys the old files spell otherwise.
const QStringList& SerializerKeys()
{
    // Built once on first use. Index i holds the key of identifier i, and every id appends exactly
    // one entry, so the list always has 198 entries.
    static const QStringList s_Keys = [] {
        QStringList keys;
        for (int id = 0; id < SERIALIZER_VALUE_COUNT; ++id) {
            if (!SerializerHasKey(id)) {
                keys.append(QString());
                continue;
            }
            const QString name = CJXValueSet::DebugGetEnumName(static_cast<EMDValue>(id));
            // Two identifiers keep their full enum name as the key, and the filter value uses
            // SETTING_FILTER. Any other name of the form MD_VALUE_rest becomes SETTING_rest,
            // because the first 9 characters are cut.
            if (id == JXCommonValues::MD_VALUE_LASER_POSITION_STATUS_PLANE
                || id == JXCommonValues::MD_VALUE_VIRTUAL_PLANE_1_DISTANCE)
                keys.append(name);
            else if (id == JXCommonValues::MD_VALUE_FILTER_VALUE)
                keys.append(QStringLiteral("SETTING_FILTER"));
            else
                keys.append(QStringLiteral("SETTING_") + name.mid(int(qstrlen("MD_VALUE_"))));
        }
        return keys;
    }();
    return s_Keys;
}

bool SerializerToInt(const QString& text, int& value)
{
    bool ok = false;
    // Parsing is base 10 only, so text such as 0x10 or an empty string fails and sets value to 0.
    value = text.toInt(&ok, 10);
    return ok;
}

QDateTime SerializerReadTime(const QString& text)
{
    // An empty field gives an invalid time without a parse attempt; unparsable text also yields an
    // invalid time.
    if (text.isEmpty())
        return QDateTime();
    return QDateTime::fromString(text, Qt::ISODate);
}

QString SerializerTimeText(const QDateTime& time)
{
    // An invalid time is written as an empty string, which SerializerReadTime turns back into an
    // invalid time.
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

// The whole file into a settings object; false when it cannot be read.
bool SerializerReadFile(const QString& fileName, CJXStringSettings& settings)
{
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool read = settings.ReadFile(file);
    file.close();
    return read;
}

// Written beside the old list, flushed to the disk and renamed over it, so
// that a failure leaves the previous list as it was.
bool SerializerWriteFile(const QString& fileName, const CJXStringSettings& settings)
{
    // The temporary name is the target name plus .new, so a leftover temporary is overwritten by
    // the next save.
    const QString temporary = fileName + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written = settings.WriteFile(file) && file.flush();
    // fsync pushes the data to the disk before the rename, so the rename does not expose data that
    // still sits only in the cache.
    written = written && ::fsync(file.handle()) == 0;
    file.close();
    // This also catches errors raised while closing the file.
    written = written && file.error() == QFileDevice::NoError;
    // On any failure the temporary is removed and the old file stays untouched.
    if (!written
        || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData())
            != 0) {
        QFile::remove(temporary);
        return false;
    }
    ::sync();
    return true;
}

void SerializerWriteChannels(CJXStringSettings& settings, const CMDSensorModel& model)
{
    settings.BeginGroup(QLatin1String(SERIALIZER_CHANNEL_GROUP));
    for (int channel = 0; channel < SERIALIZER_CHANNELS; ++channel)
        settings.SetValue(QStringLiteral("Channel%1").arg(channel), model.GetChannelInterfaceId(channel));
    settings.EndGroup();
}

// Channel 0 to 15 into the model; false at the first one that is no number.
bool SerializerReadChannels(CJXStringSettings& settings, CMDSensorModel& model)
{
    settings.BeginGroup(QLatin1String(SERIALIZER_CHANNEL_GROUP));
    bool read = true;
    for (int channel = 0; channel < SERIALIZER_CHANNELS && read; ++channel) {
        int id = -1;
        // A value that is not a number stops the loop; channels read before it stay assigned in
        // the model.
        read = SerializerToInt(settings.Value(QStringLiteral("Channel%1").arg(channel)), id);
        if (read)
            model.AssignChannelToInterface(channel, id);
    }
    settings.EndGroup();
    return read;
}

bool SerializerReadDeviceCount(CJXStringSettings& settings, int& count)
{
    settings.BeginGroup(QLatin1String(SERIALIZER_MAIN_GROUP));
    const bool read = SerializerToInt(settings.Value(QStringLiteral("NumberOfDevices")), count);
    settings.EndGroup();
    return read;
}

bool SerializerOnChannel(const CMDSensorModel& model, int id)
{
    for (int channel = 0; channel < SERIALIZER_CHANNELS; ++channel) {
        if (model.GetChannelInterfaceId(channel) == id)
            return true;
    }
    return false;
}

void SerializerDeleteGroups(CJXStringSettings& settings, const QString& part)
{
    // Closes every open group first, so that listing and removal work from the top level.
    while (!settings.GetGroup().isEmpty())
        settings.EndGroup();
    const QStringList groups = settings.GetGroupsList();
    if (groups.isEmpty()) {
        qWarning("CMDDeviceSerializer::DeleteChannels: No groups in configuration file!");
        return;
    }
    for (const QString& group : groups) {
        // Matching is a case-insensitive substring test, so every group whose name contains the
        // word, such as Channels or Device3, is removed.
        if (group.contains(part, Qt::CaseInsensitive))
            settings.RemoveGroup(group);
    }
}

} // namespace

CMDDeviceSerializer::CMDDeviceSerializer()
    : m_pMask(new (std::nothrow) CJXValueSet)
{
    if (!m_pMask)
        qWarning("%s: Memory allocation error of ValueSet defining which values will be saved",
            "CMDDeviceSerializer::CMDDeviceSerializer()");
}

CMDDeviceSerializer::~CMDDeviceSerializer() = default;

bool CMDDeviceSerializer::SetMaskOfAdditionalParameters(const CJXValueSet& mask)
{
    if (!m_pMask)
        return false;
    *m_pMask = mask;
    return true;
}

CJXValueSet CMDDeviceSerializer::GetMaskOfAdditionalParameters() const
{
    // A copy is returned, so changing it does not affect the serializer.
    return m_pMask ? *m_pMask : CJXValueSet();
}

bool CMDDeviceSerializer::LoadDescriptions(const QString& fileName)
{
    CJXStringSettings settings;
    if (!SerializerReadFile(fileName, settings))
        return false;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!model || !registry)
        return false;

    // The count must parse and every channel must read before any device is touched.
    int count = 0;
    if (!SerializerReadDeviceCount(settings, count))
        return false;
    if (!SerializerReadChannels(settings, *model))
        return false;

    // A missing group fails the load, so the loop ends at the file's groups.
    for (int index = 0; index < count; ++index) {
        settings.BeginGroup(QStringLiteral("Device%1").arg(index));
        bool read = true;
        int type = 0;
        read = SerializerToInt(settings.Value(QStringLiteral("DeviceType")), type);
        // A type of 0 or less marks an empty slot and is skipped without failing the load. A type
        // that is not a number fails the load further down instead.
        if (read && type <= 0) {
            settings.EndGroup();
            continue;
        }
        CMDDeviceDescription description(static_cast<CMDCommon::EDeviceType>(type));
        bool registered = true;
        int id = -1;
        // Registry ids are 0 or more and must leave room for the next one.
        read = read && SerializerToInt(settings.Value(QStringLiteral("DeviceId")), id) && id >= 0
            && id < std::numeric_limits<int>::max();
        int port = 0;
        read = read && SerializerToInt(settings.Value(QStringLiteral("Port")), port);
        bool addressRead = false;
        // The address is read as a signed 64-bit decimal, matching what QString::number writes on
        // save.
        const long long address
            = settings.Value(QStringLiteral("BluetoothAddress")).toLongLong(&addressRead, 10);
        read = read && addressRead;
        bool constantRead = false;
        const double constant = settings.Value(QStringLiteral("SensorConstant")).toDouble(&constantRead);
        int sensorAddress = 0;
        read = read && constantRead
            && SerializerToInt(settings.Value(QStringLiteral("SensorAddress")), sensorAddress);
        // Any unreadable field ends the whole load with false; devices added in earlier iterations
        // stay in the registry.
        if (!read) {
            settings.EndGroup();
            return false;
        }
        description.SetId(id);
        description.StorePort(static_cast<CJXPort::EPort>(port));
        const QString name = settings.Value(QStringLiteral("BluetoothName"));
        // A device on a radio port with no stored name is read fully but not registered.
        if (CJXPort::IsRadioPort(description.GetCommunicationPort()) && name.isEmpty())
            registered = false;
        description.StoreBluetoothName(name);
        description.StoreBluetoothAddress(address);
        description.StoreScanTime(SerializerReadTime(settings.Value(QStringLiteral("ScanTime"))));
        description.StoreLinearizationDate(
            SerializerReadTime(settings.Value(QStringLiteral("LinearizationDate"))));
        description.StoreSensorConstant(constant);
        description.StoreSensorAddress(sensorAddress);
        // Only the exact text true counts; any other value, True included, gives false.
        description.StoreAvailable(settings.Value(QStringLiteral("Available")) == QLatin1String("true"));
        // Parameters are read while this device's group is still open, because GetDeviceParameters
        // lists the keys of the current group.
        description.StoreParameters(GetDeviceParameters(settings, type));
        settings.EndGroup();
        if (registered)
            registry->AddDeviceDescription(description, true);
    }
    return true;
}

bool CMDDeviceSerializer::SaveDescriptions(const QString& fileName, bool limitRadioDevices, int limit)
{
    if (fileName.isEmpty())
        return false;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!model || !registry)
        return false;

    QList<CMDDeviceDescription> described;
    // The ids arrive already trimmed by the radio limit; ids without a description are dropped
    // here.
    for (int id : GetListOfDevices(limitRadioDevices, limit)) {
        if (const CMDDeviceDescription* found = registry->GetDeviceDescription(id))
            described.append(*found);
    }
    // Writing the parameters looks every device up live, which makes the
    // registry create controllers and drop a device it cannot make one for.
    // Those look-ups run first, so the list names only what it still holds.
    for (const CMDDeviceDescription& description : qAsConst(described))
        model->GetInterfaceFromId(description.GetId());
    CJXStringSettings settings;
    SerializerWriteChannels(settings, *model);
    // Only ids with a description get a group, and the groups are counted
    // without gaps, so that a later load finds every one.
    int written = 0;
    for (const CMDDeviceDescription& description : qAsConst(described)) {
        // For example, three described devices with the second one dropped give Device0 and
        // Device1, and NumberOfDevices 2.
        if (!registry->GetDeviceDescription(description.GetId()))
            continue;
        settings.BeginGroup(QStringLiteral("Device%1").arg(written++));
        settings.SetValue(QStringLiteral("DeviceId"), description.GetId());
        settings.SetValue(QStringLiteral("DeviceType"), int(description.m_eDeviceType));
        settings.SetValue(QStringLiteral("DeviceTypeName"), description.GetDeviceTypeName());
        settings.SetValue(QStringLiteral("Port"), int(description.GetCommunicationPort()));
        settings.SetValue(QStringLiteral("PortName"), description.GetCommunicationPortName(false));
        settings.SetValue(QStringLiteral("BluetoothName"), description.GetBluetoothName());
        settings.SetValue(
            QStringLiteral("BluetoothAddress"), QString::number(description.GetBluetoothAddress()));
        settings.SetValue(QStringLiteral("ScanTime"), SerializerTimeText(description.GetScanTime()));
        settings.SetValue(
            QStringLiteral("LinearizationDate"), SerializerTimeText(description.GetLinearizationDate()));
        settings.SetValue(
            QStringLiteral("SensorConstant"), QString::asprintf("%g", description.GetSensorConstant()));
        settings.SetValue(QStringLiteral("SensorAddress"), description.GetSensorAddress());
        settings.SetValue(QStringLiteral("Available"),
            description.IsAvialable() ? QStringLiteral("true") : QStringLiteral("false"));
        // Writes the parameter keys into the device group that is still open.
        SetParametersSettings(settings, description);
        settings.EndGroup();
    }
    settings.BeginGroup(QLatin1String(SERIALIZER_MAIN_GROUP));
    // The count is written after the groups, so it equals the number of groups opened.
    settings.SetValue(QStringLiteral("NumberOfDevices"), written);
    settings.EndGroup();
    return SerializerWriteFile(fileName, settings);
}

bool CMDDeviceSerializer::LoadChannels(const QString& fileName)
{
    CJXStringSettings settings;
    if (!SerializerReadFile(fileName, settings))
        return false;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return false;
    int count = 0;
    if (!SerializerReadDeviceCount(settings, count))
        return false;
    // The device count is only checked for being a number, yet loading fails without it even
    // though only the channels are used.
    return SerializerReadChannels(settings, *model);
}

bool CMDDeviceSerializer::SaveChannels(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    if (!QFile::exists(fileName)) {
        qWarning(SERIALIZER_MISSING_FILE);
        return false;
    }
    CJXStringSettings settings;
    if (!SerializerReadFile(fileName, settings))
        return false;
    // Every group whose name contains channel is removed, then the model's current assignment is
    // written; device groups stay as they were read.
    DeleteChannels(settings);
    // Without a model the channel groups are still removed, and the file is written without them.
    if (CMDSensorModel* model = CMDSensorModel::GetInstance())
        SerializerWriteChannels(settings, *model);
    if (!QFile::exists(fileName)) {
        qWarning(SERIALIZER_MISSING_FILE);
        return false;
    }
    return SerializerWriteFile(fileName, settings);
}

QLinkedList<int> CMDDeviceSerializer::GetListOfDevices(bool limitRadioDevices, int limit)
{
    QLinkedList<int> result;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return result;
    // Every available device starts in the result; only radio devices can be removed later.
    for (int id : model->GetAvailableDevices())
        result.append(id);
    if (!limitRadioDevices)
        return result;

    // Radio devices by scan time, earliest first (an invalid time is the
    // earliest); equal times follow the insertion rule of the old lists.
    struct Entry {
        int id;
        QDateTime time;
    };
    QList<Entry> radio;
    for (int id : result) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (!description || !CJXPort::IsRadioPort(description->GetCommunicationPort()))
            continue;
        const Entry entry { id, description->GetScanTime() };
        if (radio.isEmpty()) {
            radio.append(entry);
        } else if (radio.size() == 1) {
            if (radio.first().time < entry.time)
                radio.append(entry);
            else
                radio.prepend(entry);
        } else {
            const int n = radio.size();
            for (int j = 0; j <= n - 2; ++j) {
                const QDateTime& a = radio.at(j).time;
                const QDateTime& b = radio.at(j + 1).time;
                if (entry.time < a) {
                    radio.prepend(entry);
                    break;
                }
                // An entry whose time equals a neighbour's passes neither strict test, so it moves
                // on to the next pair or to the end.
                if (a < entry.time && entry.time < b) {
                    radio.insert(j + 1, entry);
                    break;
                }
                if (j == n - 2) {
                    radio.append(entry);
                    break;
                }
            }
        }
    }
    // Nothing is removed while the number of radio devices stays within the limit.
    if (radio.size() <= limit)
        return result;
    int remaining = radio.size();
    // Removal runs from the latest scan backwards and skips any device on a channel, so channel
    // devices are kept even if more than limit remain. For example, with limit 5 and seven radio
    // devices where the latest is on a channel, the second and third latest are removed.
    for (int i = radio.size() - 1; i >= 0 && remaining > limit; --i) {
        if (!SerializerOnChannel(*model, radio.at(i).id)) {
            result.removeAll(radio.at(i).id);
            --remaining;
        }
    }
    return result;
}

QLinkedList<int> CMDDeviceSerializer::GetDevicesList()
{
    // Keeps at most five radio devices, apart from those on a channel.
    return GetListOfDevices(true, 5);
}

void CMDDeviceSerializer::DeleteChannels(CJXStringSettings& settings)
{
    SerializerDeleteGroups(settings, QStringLiteral("channel"));
}

void CMDDeviceSerializer::DeleteDevices(CJXStringSettings& settings)
{
    SerializerDeleteGroups(settings, QStringLiteral("device"));
}

QString CMDDeviceSerializer::TranslateEMDValuType(EMDValue id) const
{
    if (id < 0 || id >= SERIALIZER_VALUE_COUNT)
        return QString();
    // Ids without a key give an empty string from the table.
    return SerializerKeys().at(id);
}

CMDDeviceSerializer::EMDValue CMDDeviceSerializer::TranslateStringType(QString key) const
{
    // Without this check, an empty key would match the first keyless slot in the table.
    if (key.isEmpty())
        return SERIALIZER_NO_VALUE;
    const int id = SerializerKeys().indexOf(key);
    return id < 0 ? SERIALIZER_NO_VALUE : static_cast<EMDValue>(id);
}

int CMDDeviceSerializer::GetParameterType(const EMDValue& id)
{
    // Int is checked first, then double, then string. Status, buffer and unlisted ids give -1,
    // which both readers and writers skip.
    if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return 0;
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return 1;
    if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return 2;
    return -1;
}

CMDDevice* CMDDeviceSerializer::GetDeviceType(int deviceType)
{
    // Only types 1 to 16 are considered. If no branch matches, the previous prototype is still
    // released and null is returned.
    if (deviceType < 1 || deviceType > 16)
        return nullptr;
    std::unique_ptr<CMDDevice> made;
    if (deviceType == CMDCommon::DEVICE_TYPE_BRIXEL)
        made.reset(new (std::nothrow) CMDBrixelDevice);
    else if (deviceType == CMDCommon::DEVICE_TYPE_GYRENTA)
        made.reset(new (std::nothrow) CMDGyrentaDevice);
    else if (deviceType <= CMDCommon::DEVICE_TYPE_MANUAL)
        made.reset(new (std::nothrow) CMDManualDevice);
    else if (deviceType <= CMDCommon::DEVICE_TYPE_VESK)
        made.reset(new (std::nothrow) CMDVeskDevice);
    else if (deviceType == CMDCommon::DEVICE_TYPE_VESKGYR)
        made.reset(new (std::nothrow) CMDVeskGyrDevice);
    // The earlier prototype is destroyed here, so a pointer from a previous call must not be used
    // after this one.
    m_pPrototype = std::move(made);
    return m_pPrototype.get();
}

int CMDDeviceSerializer::RemoveUnsupportedSettings(QStringList& keys, int deviceType)
{
    CMDDevice* prototype = GetDeviceType(deviceType);
    if (!prototype)
        return -1;
    // Keys whose identifier is outside the prototype's set 1, or that match no identifier, are
    // dropped.
    const CJXValueSet settable = prototype->GetValuesSetMaskSet(1);
    int removed = 0;
    int i = 0;
    while (i < keys.size()) {
        const QString key = keys.at(i);
        const EMDValue id = TranslateStringType(key);
        if (id == SERIALIZER_NO_VALUE || !settable.IsSet(id)) {
            // removeAll drops every copy of the key, and i stays put because the next key has
            // shifted into its place.
            keys.removeAll(key);
            ++removed;
        } else {
            ++i;
        }
    }
    // Returns -1 when no prototype can be built, and the keys are then left untouched.
    return removed;
}

void CMDDeviceSerializer::DebugPrintSettings(const QStringList& keys)
{
    for (int i = 0; i < keys.size(); ++i)
        qDebug("%d-%s", i, qPrintable(keys.at(i)));
}

CMDParameters CMDDeviceSerializer::GetDeviceParameters(const CJXStringSettings& settings, int deviceType)
{
    CMDParameters result;
    QStringList keys;
    // Only keys of the currently open group whose name contains setting, in any case, are
    // considered.
    for (const QString& key : settings.GetKeysList(settings.GetGroup())) {
        if (key.contains(QLatin1String("setting"), Qt::CaseInsensitive))
            keys.append(key);
    }
    RemoveUnsupportedSettings(keys, deviceType);
    // The returned pointer stays valid only until the next GetDeviceType call.
    CMDDevice* prototype = GetDeviceType(deviceType);
    if (!prototype)
        return result;
    const CJXValueSet mask = GetMaskOfAdditionalParameters();
    for (const QString& key : keys) {
        const EMDValue id = TranslateStringType(key);
        const QString text = settings.Value(key);
        // Keys outside the additional-parameters mask are skipped, so a clear mask yields empty
        // parameters.
        if (!mask.IsSet(id))
            continue;
        CMDParameters single;
        switch (GetParameterType(id)) {
        case 0: {
            bool ok = false;
            const int value = text.toInt(&ok, 10);
            single.SetInt(id, value);
            // Each value is validated on its own in a one-entry set. A number that fails to parse,
            // or a rejected value, is left out rather than defaulted.
            if (ok && prototype->ValidateParameters(single))
                result.SetInt(id, value);
            break;
        }
        case 1: {
            bool ok = false;
            const double value = text.toDouble(&ok);
            single.SetDouble(id, value);
            if (ok && prototype->ValidateParameters(single))
                result.SetDouble(id, value);
            break;
        }
        case 2:
            single.SetString(id, text);
            // Strings need no parse and are kept whenever the prototype accepts them.
            if (prototype->ValidateParameters(single))
                result.SetString(id, text);
            break;
        default:
            break;
        }
    }
    return result;
}

bool CMDDeviceSerializer::SetParametersSettings(
    CJXStringSettings& settings, const CMDDeviceDescription& description)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    const CMDParameters stored = description.GetParameters();
    const int deviceType = description.m_eDeviceType;
    // The live interface is looked up even when the mask later stops the write.
    CMDDeviceInterface* live = model ? model->GetInterfaceFromId(description.GetId()) : nullptr;
    if (!m_pMask) {
        qFatal("Null pointer for required value set");
        return false;
    }
    // A clear mask writes no parameters and returns false.
    if (m_pMask->IsClear())
        return false;
    CMDDevice* prototype = GetDeviceType(deviceType);
    if (!prototype) {
        qWarning("%s: Memory allocation error of device object",
            "bool CMDDeviceSerializer::SetParametersSettings(CJXStringSettings&, const "
            "CMDDeviceDescription&)");
        return false;
    }
    CJXValueSet typed;
    typed << CMDDeviceMeasurementData::GetIntValueSetMask()
          << CMDDeviceMeasurementData::GetDoubleValueSetMask()
          << CMDDeviceMeasurementData::GetStringValueSetMask();
    // Only ids that are in the mask, in the int, double or string sets, and in the prototype's set
    // 1 survive the two products.
    const CJXValueSet candidates = (*m_pMask * typed) * prototype->GetValuesSetMaskSet(1);
    for (int value = 0; value < SERIALIZER_VALUE_COUNT; ++value) {
        const EMDValue id = static_cast<EMDValue>(value);
        if (!candidates.IsSet(id))
            continue;
        const QString key = TranslateEMDValuType(id);
        // The Vesk area values are settable but have no key.
        if (key.isEmpty())
            continue;
        switch (GetParameterType(id)) {
        case 0: {
            int number = 0;
            // A live value that reads successfully wins; otherwise the stored parameter is
            // written, or -1 when neither exists.
            if (live && live->GetValue(number, 0, id, 1, 0) == 0)
                settings.SetValue(key, number);
            else
                settings.SetValue(key, stored.IsValueSet(id) ? stored.GetInt(id) : -1);
            break;
        }
        case 1: {
            double number = 0.0;
            if (live && live->GetValue(number, 0, id, 1, 0) == 0)
                settings.SetValue(key, QString::number(number, 'f', 3));
            else if (stored.IsValueSet(id))
                settings.SetValue(key, QString::number(stored.GetDouble(id), 'f', 3));
            else
                settings.SetValue(key, -1);
            break;
        }
        case 2: {
            QString text;
            if (live && live->GetValue(text, 0, id, 1, 0) == 0)
                settings.SetValue(key, text);
            else if (stored.IsValueSet(id))
                settings.SetValue(key, stored.GetString(id));
            else
                settings.SetValue(key, -1);
            break;
        }
        default:
            break;
        }
    }
    return true;
}
