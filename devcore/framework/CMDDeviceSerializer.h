#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDParameters.h"

#include <QLinkedList>
#include <QString>
#include <QStringList>

#include <memory>

class CJXStringSettings;
class CMDDevice;
class CMDDeviceDescription;

// Reads and writes the device list file: the registered devices, the
// sixteen measurement channels and, for the identifiers in the mask of
// additional parameters, each device's parameter settings. Built for one
// load or save on the GUI thread.
class CMDDeviceSerializer {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CMDDeviceSerializer();
    virtual ~CMDDeviceSerializer();

    // Channels and descriptions into the sensor model and the registry;
    // false at the first value that cannot be read. What was read before
    // stays.
    bool LoadDescriptions(const QString& fileName);
    // The whole file anew, replaced atomically; the flag and the limit
    // choose the devices as GetListOfDevices does.
    bool SaveDescriptions(const QString& fileName, bool limitRadioDevices, int limit);
    bool LoadChannels(const QString& fileName);
    // Replaces only the channel groups of an existing file.
    bool SaveChannels(const QString& fileName);
    // All registered devices; with the flag, radio devices beyond the limit
    // are left out, the latest scan time first, unless they are on a channel.
    virtual QLinkedList<int> GetListOfDevices(bool limitRadioDevices, int limit);
    virtual QLinkedList<int> GetDevicesList();
    void DeleteChannels(CJXStringSettings& settings);
    void DeleteDevices(CJXStringSettings& settings);
    bool SetMaskOfAdditionalParameters(const CJXValueSet& mask);
    CJXValueSet GetMaskOfAdditionalParameters() const;

    // The parameter keys of a device group.
    QString TranslateEMDValuType(EMDValue id) const;
    // 198 for an empty or unknown key.
    EMDValue TranslateStringType(QString key) const;
    // 0 integer, 1 double, 2 string, -1 none.
    int GetParameterType(const EMDValue& id);
    // A prototype of the family of the device type, owned by the serializer
    // until the next call for a type from 1 to 16; null for types without one.
    CMDDevice* GetDeviceType(int deviceType);
    // The number of keys removed; -1, nothing changed, for a type without
    // a prototype.
    int RemoveUnsupportedSettings(QStringList& keys, int deviceType);
    void DebugPrintSettings(const QStringList& keys);
    // The parameters of the current group that the mask and the family allow.
    CMDParameters GetDeviceParameters(const CJXStringSettings& settings, int deviceType);
    // Writes the masked parameters of a description into the current group:
    // the live device's value, else the stored one, else -1.
    bool SetParametersSettings(CJXStringSettings& settings, const CMDDeviceDescription& description);

private:
    CMDDeviceSerializer(const CMDDeviceSerializer&) = delete;
    CMDDeviceSerializer& operator=(const CMDDeviceSerializer&) = delete;

    std::unique_ptr<CJXValueSet> m_pMask;
    std::unique_ptr<CMDDevice> m_pPrototype;
};
