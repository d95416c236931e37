#pragma once

#include "common/CJXPort.h"

#include <QString>

class CJXEventSensor;
class CMDDeviceInterface;
class CMDSensorModel;

// Follows one Vesk sensor between its cable device and its Bluetooth device
// (two devices of the registry with two ids). Fed with every sensor event of
// the device in use, it names the device to continue with: the cable device
// once a serial-number take on it has found the same sensor there, the
// Bluetooth device again when the cable reports a communication error. It
// registers at most a Vesk device on the cable port and queues takes on it.
// No lock of its own: meant for the thread that receives the events.
class CMDVeskPortSwitch {
public:
    CMDVeskPortSwitch();
    virtual ~CMDVeskPortSwitch();

    bool GetPortSwitchingOn() const;
    void SetPortSwitchingOn(bool on);
    CJXPort::EPort GetRsPort() const;
    // Only a serial or data-interface port is taken; any other is ignored.
    void SetRsPort(CJXPort::EPort port);
    QString GetSerialNumber() const;
    void SetSerialNumber(const QString& serial);
    // The device to use after the last ProcessEvent.
    int GetNewDeviceId() const;

    // Forgets the followed sensor after the device configuration changed.
    void UpdateConfiguration();
    // Always 0; the outcome is GetNewDeviceId(). With Bluetooth off nothing
    // changes, not even the new device id.
    int ProcessEvent(CJXEventSensor* event, int currentDeviceId);

    // The cable device of the sensor on the port (with an empty serial the
    // first Vesk device there); -1 for a radio port or when none.
    int FindRsDevice(CJXPort::EPort port, const QString& serial);
    // The Bluetooth device of the sensor: by its serial number or, while
    // that is unknown, by a Bluetooth name ending with it; -1.
    int FindBtDevice(const QString& serial);

private:
    CMDVeskPortSwitch(const CMDVeskPortSwitch&) = delete;
    CMDVeskPortSwitch& operator=(const CMDVeskPortSwitch&) = delete;

    // The sensor is used over Bluetooth: find the cable device and see
    // whether the sensor answers there.
    void ProcessBluetoothEvent(CMDSensorModel& model, CMDDeviceInterface& device, int measurementId,
        bool ready, bool communicationError);
    // The sensor is used over its cable.
    void ProcessCableEvent(CMDDeviceInterface& device, bool ready, bool communicationError);

    bool m_bPortSwitchingOn;
    CJXPort::EPort m_eRsPort;
    QString m_strSerialNumber;
    int m_iNewDeviceId;
    // Measurement id of the serial-number take on the cable device; -1.
    int m_iSerialTakeId;
};
