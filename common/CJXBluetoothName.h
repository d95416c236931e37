#pragma once

#include "common/CJXPort.h"

#include <QDateTime>
#include <QString>

class QSettings;

// Name prefixes of the Bluetooth device families, their short display forms
// and the pairing PINs the devices come with.
class CJXBluetoothName {
public:
    virtual ~CJXBluetoothName();

    static const char* const KOBBEL_NAME;
    static const char* const KOBBEL_SHORT_NAME;
    static const char* const TARVIX_NAME;
    static const char* const TARVIX_SHORT_NAME;
    static const char* const EX_KOBBEL_NAME;
    static const char* const EX_KOBBEL_SHORT_NAME;
    static const char* const SLOPIRA_NAME;
    static const char* const SLOPIRA_SHORT_NAME;
    static const char* const BD_MODULE_NAME;
    static const char* const BD_MODULE_SHORT_NAME;
    static const char* const TREMBIT_NAME;
    static const char* const TREMBIT_SHORT_NAME;
    static const char* const GEO_NAME;
    static const char* const GEO_SHORT_NAME;
    static const char* const VESK_NAME;
    static const char* const VESK_SHORT_NAME;
    static const char* const DUAL_RUNNERS_NAME;
    static const char* const DUAL_RUNNERS_SHORT_NAME;

    // Factory PINs; the values in use come from the settings (ReadPinSettings)
    // and fall back to these.
    static const char* const PIN_KOBBEL;
    static const char* const PIN_VESK;
    static const char* const PIN_BD_MODULE;
    static const char* const PIN_TREMBIT;
    static const char* const PIN_GEO;
    static const char* const PIN_DUAL_RUNNERS;
    static const char* const PIN_DROVAK;

    // Settings group and keys of the PINs.
    static const char* const PIN_SETTINGS_GROUP;
    static const char* const PIN_KEY_KOBBEL;
    static const char* const PIN_KEY_VESK;
    static const char* const PIN_KEY_BD_MODULE;
    static const char* const PIN_KEY_TREMBIT;
    static const char* const PIN_KEY_GEO;
    static const char* const PIN_KEY_DUAL_RUNNERS;
    static const char* const PIN_KEY_DROVAK;

    // Called once at start, before any radio link is opened. A key that is
    // missing or not four letters or digits keeps the factory PIN.
    static void ReadPinSettings(QSettings& settings);

    static const char* GetKobbelPrefixName() { return KOBBEL_NAME; }
    static const char* GetEXKobbelPrefixName() { return EX_KOBBEL_NAME; }
    static const char* GetSlopiraPrefixName() { return SLOPIRA_NAME; }
    static const char* GetBDModulePrefixName() { return BD_MODULE_NAME; }
    static const char* GetTrembitPrefixName() { return TREMBIT_NAME; }
    static const char* GetTarvixWirelessPrefixName() { return TARVIX_NAME; }
    static const char* GetGeoPrefixName() { return GEO_NAME; }
    static const char* GetVeskPrefixName() { return VESK_NAME; }
    static const char* GetDualRunnersPrefixName() { return DUAL_RUNNERS_NAME; }

    // The family's prefix replaced by its short name; other names unchanged.
    static QString GetShortBluetoothName(const QString& name);
    static const char* GetDefaultPin(const QString& name);
    static const char* GetDrovakPin(const QString& name);
};

// One device found by a Bluetooth scan.
class CJXBluetoothItem {
public:
    CJXBluetoothItem();
    CJXBluetoothItem(CJXPort::EPort port, long long address, const QString& name, const QDateTime& scanTime);
    CJXBluetoothItem(const CJXBluetoothItem& other);
    CJXBluetoothItem& operator=(const CJXBluetoothItem& other);
    virtual ~CJXBluetoothItem();

    CJXPort::EPort GetSensorPort() const { return m_eSensorPort; }
    void SetSensorPort(CJXPort::EPort port) { m_eSensorPort = port; }
    long long GetAddress() const { return m_llAddress; }
    void SetAddress(long long address) { m_llAddress = address; }
    const QString& GetDeviceName() const { return m_strDeviceName; }
    void SetDeviceName(const QString& name) { m_strDeviceName = name; }
    const QDateTime& GetScanTime() const { return m_ScanTime; }
    void SetScanTime(const QDateTime& time) { m_ScanTime = time; }

private:
    CJXPort::EPort m_eSensorPort;
    long long m_llAddress;
    QString m_strDeviceName;
    QDateTime m_ScanTime;
};
