#pragma once

#include "common/CJXBluetoothName.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDSerialPort.h"

#include <QLinkedList>
#include <QString>

#include <atomic>

class CJXBTResetManager;
class CJXHardwareBluetooth;
class CJXHardwareUnit;

// The connection of one port, owned by the port's worker: the cable port
// through its serial device file, or a radio port through a Bluetooth serial
// link. It reuses an open link while the address and line parameters stay
// the same, connects radio ports with one retry after a PIN update, counts
// failed exchanges and closes or resets a failing link, and switches the
// port's supply. When it makes the port inactive or stops Bluetooth it tells
// the registry that the port's sensors lost power.
class CMDActiveConnectionManager {
public:
    CMDActiveConnectionManager(CJXPort::EPort port, CJXBTResetManager& resetManager);
    // Does not close the link: the worker inactivates the port before it ends.
    virtual ~CMDActiveConnectionManager();

    CJXPort::EPort GetCommunicationPort() const;
    // Makes the link usable for the address and parameters; false for
    // another port than this manager's.
    bool OpenPort(CJXPort::EPort port, const CMDCommunicationParameters& parameters, long long btAddress,
        const QString& btName, int settleTime);
    bool IsPortOpen() const;
    // True when a link was open.
    bool ClosePort();
    // Closes the link, switches the supply off and tells the registry; what
    // closing gave, false while inactivation is blocked.
    bool InactivatePort();
    // False without a hardware unit; radio ports are always powered.
    bool SetPortPower(bool on);
    bool IsPortPowered();

    // Start and stop only once per manager.
    bool BluetoothStart();
    bool BluetoothStop();
    void BluetoothReset();
    // The descriptor of the connected link, or a negative code (-5 without
    // the Bluetooth service or when the stack does not start).
    int ConnectBluetoothPort(CJXPort::EPort port, long long address, const QString& name);
    // Adjusts the PIN file entry of the address after a refused connect.
    void UpdateBluetoothPin(long long address, const QString& name, int failedResult);
    void DisconnectBlueoothPort(CJXPort::EPort port);
    // Disconnects without stopping Bluetooth; false for a cable port.
    bool PureDisconnectBTPort();
    QLinkedList<CJXBluetoothItem> ScanBluetoothDevices();
    // Bookkeeping after each exchange: closes the link from the third
    // failure in a row, resets Bluetooth from the fifth when allowed.
    void ProcessTransmissionResult(bool success);
    void MiliSleep(int ms);

    // While set, an idle worker leaves its port open and powered.
    static void SetInactivateBlock(bool block);
    static bool IsInactiavetPortBlocked();
    void SetResetEnableFlag(bool enable);

    // The unit and Bluetooth objects of the hardware object (created on
    // first use); null when it has none.
    CJXHardwareUnit* GetHardwareUnit();
    CJXHardwareBluetooth* GetHardwareBluetooth();

    // The descriptor of the open link, -1 when closed.
    int GetDescriptor() const { return m_iDescriptor; }
    CMDSerialPort& GetSerialPort() { return m_SerialPort; }
    long long GetBluetoothAddress() const { return m_llBluetoothAddress; }
    bool IsBluetoothStarted() const { return m_bBluetoothStarted; }
    int GetFailedTransmissions() const { return m_iFailedTransmissions; }

    // Pauses after a failed connect, in milliseconds; tests lower them.
    static std::atomic<int> s_iHostDownWaitMs; // 4000 when the device is not reachable
    static std::atomic<int> s_iConnectFailWaitMs; // 500 after any failed connect

private:
    CMDActiveConnectionManager(const CMDActiveConnectionManager&) = delete;
    CMDActiveConnectionManager& operator=(const CMDActiveConnectionManager&) = delete;

    const CJXPort::EPort m_ePort;
    int m_iDescriptor;
    CMDSerialPort m_SerialPort;
    long long m_llBluetoothAddress;
    bool m_bBluetoothStarted;
    CJXBTResetManager& m_ResetManager;
    int m_iFailedTransmissions;

    // Set on the GUI thread, read by the worker.
    static std::atomic<bool> s_bInactivateBlock;
};
