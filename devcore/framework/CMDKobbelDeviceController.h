#pragma once

#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCommunicationParameters.h"

#include <QMutex>
#include <QString>

// The controller of the Bluetooth adapter box in front of a sensor. Its
// device hands it out with the device's Bluetooth identity set.
class CMDKobbelDeviceController : public CMDBaseDeviceController {
public:
    CMDKobbelDeviceController();
    CMDKobbelDeviceController(long long address, const QString& name);
    ~CMDKobbelDeviceController() override;

    // The device refreshes the identity from the GUI thread while a port
    // worker may read it, hence the lock.
    void SetBluetoothAddress(long long address);
    long long GetBluetoothAddress() const;
    void SetBluetoothName(const QString& name);
    QString GetBluetoothName() const;
    // The line towards the sensor behind the box: 9600 Bd until the box is
    // set up for another rate.
    const CMDCommunicationParameters& GetSensorCommunicationParams() const;

private:
    mutable QMutex m_IdentityLock;
    long long m_llBluetoothAddress;
    QString m_strBluetoothName;
    CMDCommunicationParameters m_SensorCommunicationParams;
};
