#pragma once

#include "basemodel/CBLaser.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBSensor.h"
#include "common/JXTypes.h"

#include <QString>

// The measuring equipment of a document: a sensor, a laser or both. Every
// change of either part is passed on as the unit's own signal.
class CBMeasuringUnit : public CBObject {
    Q_OBJECT
public:
    enum EModule {
        MODULE_SENSOR = 1,
        MODULE_LASER = 2,
    };

    static const int CLASS_ID = 355000;

    explicit CBMeasuringUnit(QObject* parent = nullptr, const char* name = nullptr);
    CBMeasuringUnit(const CBMeasuringUnit* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBMeasuringUnit() override;

    void Init();

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    virtual void ClearMeasurementData();

    CBMeasuringUnit& operator=(const CBMeasuringUnit& other);

    bool IsSensor() const { return (m_iModules & MODULE_SENSOR) != 0; }
    bool IsLaser() const { return (m_iModules & MODULE_LASER) != 0; }
    int GetAvailableModules() const { return m_iModules; }

    bool AddSensor();
    void RemoveSensor();
    bool AddLaser();
    void RemoveLaser();
    bool AddModule(EModule modules);
    void RemoveModule(EModule modules);

    // Laser data; without a laser the getters answer defaults and the
    // setters do nothing.
    CBLaser::ELaserType GetLaserType() const;
    QString GetLaserTypeName() const;
    void SetLaserType(CBLaser::ELaserType type);
    double GetLaserRangeValue() const;
    QString GetLaserSerialNumber() const;
    void SetLaserSerialNumber(QString serialNumber);

    // Sensor data; the same without a sensor.
    CJXKorvathenSensor::ESensorType GetSensorType() const;
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    long GetAveragingLevel() const;
    QString GetAveragingLevelString() const;
    void SetAveragingLevel(long level);
    QString GetSerialNumber() const;
    void SetSerialNumber(QString serialNumber);
    long GetAddress() const;
    void SetAddress(long address);
    CJXPort::EPort GetSensorPort() const;
    void SetSensorPort(CJXPort::EPort port);
    long long GetBluetoothAddress() const;
    void SetBluetoothAddress(long long address);
    QString GetBluetoothDeviceName() const;
    void SetBluetoothDeviceName(QString name);

signals:
    void signalLaserEnabled(bool);
    void signalSensorEnabled(bool);
    void signalLaserTypeChanged(int);
    void signalLaserSerialNumberChanged(QString);
    void signalSensorTypeChanged(int);
    void signalSerialNumberChanged(QString);
    void signalAveragingChanged(int);
    void signalAddressChanged(int);
    void signalPortChanged(int);
    void signalBluetoothAddressChanged(Q_INT64);
    void signalBluetoothDeviceNameChanged(QString);

private:
    void DisconnectParts();
    void ConnectParts();

    int m_iModules;
    // Declared in this order so that the sensor goes first.
    CBLaser m_Laser;
    CBSensor m_Sensor;
};
