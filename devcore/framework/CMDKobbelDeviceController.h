#pragma once

#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devproto/CMDCommon.h"

#include <QMutex>
#include <QString>

#include <atomic>

class CMDActiveConnectionManager;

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
    // The box's line at that baud rate, for the box and the sensor behind it.
    void SetCommunicationParams(int baud);

    // Reads the box's version and switches it into the mode of the sensor
    // type: 0, -17 aborted, -3 no sensor model, -2 type not served, -5 box
    // too old, or the result of the last exchange after three attempts.
    int InitializeKobbel(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    // The version number (0 for a text that is no number) or the negative
    // result of the exchange.
    int TakeVersion(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    // 0 when the box acknowledged, else the negative result of the exchange.
    int SetPassThroughMode(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    int SetPassThroughPlusMode(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    int SetGyrentaMode(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    int SetOemSensorMode(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type);
    // Asks the box to change its baud rate; the controller's line stays.
    int ChangeBaudrate(CMDActiveConnectionManager& connection, int baud, CMDCommon::EDeviceType type);
    // Reads the battery charge (percent, -2 critical, -1 unknown) from boxes
    // of version 304 on; -1 and nothing sent for older ones.
    int ExecuteChargeState(CMDActiveConnectionManager& connection, int& charge);
    // The wait after connecting the box before a request, by sensor type.
    virtual int GetDeviceInitTime(CMDCommon::EDeviceType type) const;
    // -1 until the first version request; then what the last one gave.
    int GetKobbelVersion() const;

    // Waits in milliseconds; tests lower them.
    static std::atomic<int> s_iShortInitTimeMs; // 1500 after connecting, types 1, 3, 14, 16
    static std::atomic<int> s_iLongInitTimeMs; // 3000 after connecting, other types
    static std::atomic<int> s_iChargeInitTimeMs; // 200 after connecting for the charge request
    static std::atomic<int> s_iChargePauseMs; // 100 before the charge request

    // The lowest box version that can carry a charge request.
    static const int CHARGE_MIN_VERSION = 304;

private:
    // One request with the box's identity, the sensor line and the
    // telegram's answer time-out.
    int TransmitKobbelTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int settleTime);
    int SendModeRequest(CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type, int version);

    mutable QMutex m_IdentityLock;
    long long m_llBluetoothAddress;
    QString m_strBluetoothName;
    CMDCommunicationParameters m_SensorCommunicationParams;
    std::atomic<int> m_iKobbelVersion;
};
