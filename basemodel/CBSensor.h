/*
 * Declares the sensor settings object, with one change signal per setting; the setters emit these
 * only when a value really changes.
 */
#pragma once

#include "basemodel/CBObject.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXPort.h"
#include "common/JXTypes.h"

#include <QString>

// The sensor of a measuring unit: its type, serial number, averaging level,
// address and port, and how it is known over Bluetooth.
class CBSensor : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 354000;

    explicit CBSensor(QObject* parent = nullptr, const char* name = nullptr);
    // With a null source this behaves like the default constructor.
    CBSensor(const CBSensor* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBSensor() override;

    // Public reset to the defaults that also clears the modified state.
    void Init();

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    // Resets to the defaults like Init and always returns true.
    virtual bool Initialize();
    virtual void ClearMeasurementData();

    // Emits change signals for the fields that differ, unlike the copying constructor.
    CBSensor& operator=(const CBSensor& other);

    CJXKorvathenSensor::ESensorType GetSensorType() const { return m_eSensorType; }
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    const QString& GetSerialNumber() const { return m_strSerialNumber; }
    void SetSerialNumber(QString serialNumber);
    long GetAveragingLevel() const { return m_lAveragingLevel; }
    // Levels the sensor type does not know become its default level.
    void SetAveragingLevel(long level);
    // Text for the stored level as described for the current sensor type.
    QString GetAveragingLevelString() const;
    long GetAddress() const { return m_lAddress; }
    void SetAddress(long address);
    CJXPort::EPort GetSensorPort() const { return m_ePort; }
    void SetSensorPort(CJXPort::EPort port);
    long long GetBluetoothAddress() const { return m_llBluetoothAddress; }
    void SetBluetoothAddress(long long address);
    const QString& GetBluetoothDeviceName() const { return m_strBluetoothDeviceName; }
    void SetBluetoothDeviceName(QString name);

    // Fixed levels, separate from the default that Init takes from CJXKorvathenSensor.
    static long GetDefaultMeasurementSensorAveraging() { return 3; }
    static long GetDefaultControlSensorAveraging() { return 4; }

signals:
    void signalSensorTypeChanged(int a_iSensorType);
    void signalSerialNumberChanged(QString a_strSerialNumber);
    void signalAveragingChanged(int a_iAveraging);
    void signalAddressChanged(int a_iAddress);
    void signalPortChanged(int a_iPort);
    void signalBluetoothAddressChanged(Q_INT64 a_iBluetoothAddress);
    void signalBluetoothDeviceNameChanged(QString a_strDeviceName);

private:
    // Copies the fields without signals; used by the copying constructor.
    void CopyFrom(const CBSensor& other);

    CJXKorvathenSensor::ESensorType m_eSensorType;
    QString m_strSerialNumber;
    QString m_strBluetoothDeviceName;
    long m_lAveragingLevel;
    long m_lAddress;
    CJXPort::EPort m_ePort;
    // Set to 0 by Init and by ClearMeasurementData.
    long long m_llBluetoothAddress;
};
