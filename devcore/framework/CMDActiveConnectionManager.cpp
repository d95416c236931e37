/*
 * Keeps one port's link. OpenPort selects the port on the hardware unit, then either connects a
 * radio port through the Bluetooth stack or opens the cable port's device file, and configures the
 * descriptor with the line parameters. m_iDescriptor is the shared state: a value of zero or more
 * means open, and ClosePort and PureDisconnectBTPort set it back to -1. Bluetooth starts lazily
 * when a link is connected or a scan runs, and stops when a radio link closes or a connect fails.
 * ProcessTransmissionResult has to follow each exchange so that the failure count can close or
 * reset the link.
 */
#include "devcore/framework/CMDActiveConnectionManager.h"

#include "common/CJXBTResetManager.h"
#include "common/CJXBluetoothPinManager.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareUnit.h"

#include <QtGlobal>

#include <cerrno>
#include <ctime>

// One flag is shared by every manager and starts unblocked. The waits below are shared the same
// way and can be changed while running.
std::atomic<bool> CMDActiveConnectionManager::s_bInactivateBlock { false };
std::atomic<int> CMDActiveConnectionManager::s_iHostDownWaitMs { 4000 };
std::atomic<int> CMDActiveConnectionManager::s_iConnectFailWaitMs { 500 };

CMDActiveConnectionManager::CMDActiveConnectionManager(CJXPort::EPort port, CJXBTResetManager& resetManager)
    : m_ePort(port)
    , m_iDescriptor(-1)
    , m_llBluetoothAddress(0)
    , m_bBluetoothStarted(false)
    , m_ResetManager(resetManager)
    , m_iFailedTransmissions(0)
{
}

CMDActiveConnectionManager::~CMDActiveConnectionManager() = default;

CJXPort::EPort CMDActiveConnectionManager::GetCommunicationPort() const
{
    return m_ePort;
}

bool CMDActiveConnectionManager::OpenPort(CJXPort::EPort port, const CMDCommunicationParameters& parameters,
    long long btAddress, const QString& btName, int settleTime)
{
    if (port != m_ePort)
        return false;
    // An open link is kept only when both the Bluetooth address and the line parameters match.
    // Otherwise it is closed and the address cleared, so a failed reconnect leaves no stale
    // address. For a cable port m_llBluetoothAddress is always 0, so only a caller passing address
    // 0 keeps the link.
    if (IsPortOpen()) {
        if (m_llBluetoothAddress == btAddress && !(parameters != m_SerialPort.GetCommunicationParameters()))
            return true;
        ClosePort();
        m_llBluetoothAddress = 0;
    }
    CJXHardwareUnit* unit = GetHardwareUnit();
    if (!unit)
        return false;
    unit->SelectPort(m_ePort);
    if (CJXPort::IsRadioPort(m_ePort)) {
        const int fd = ConnectBluetoothPort(m_ePort, btAddress, btName);
        if (fd < 0)
            return false;
        m_llBluetoothAddress = btAddress;
        m_iDescriptor = fd;
        // The settle time applies to radio links only. For example, 2500 waits 2.5 s after
        // connecting before the port is configured.
        if (settleTime > 0)
            MiliSleep(settleTime);
    } else {
        m_iDescriptor = m_SerialPort.Open(unit->GetPortDeviceName(m_ePort));
    }
    if (m_iDescriptor < 0)
        return false;
    m_SerialPort.ConfigurePort(m_iDescriptor, parameters);
    return true;
}

bool CMDActiveConnectionManager::IsPortOpen() const
{
    return m_iDescriptor >= 0;
}

bool CMDActiveConnectionManager::ClosePort()
{
    // With no link open, a started stack is still stopped, which also reports power-off to the
    // registry, yet the result is false.
    if (!IsPortOpen()) {
        BluetoothStop();
        return false;
    }
    if (CJXPort::IsRadioPort(m_ePort))
        DisconnectBlueoothPort(m_ePort);
    else
        m_SerialPort.Close(m_iDescriptor);
    m_iDescriptor = -1;
    return true;
}

bool CMDActiveConnectionManager::InactivatePort()
{
    // While blocked, nothing happens: the link stays open and powered, and the registry is not
    // told.
    if (s_bInactivateBlock)
        return false;
    const bool wasOpen = ClosePort();
    SetPortPower(false);
    if (CMDDeviceManager* registry = CMDDeviceManager::GetInstance())
        registry->SetPowerOff(m_ePort);
    return wasOpen;
}

bool CMDActiveConnectionManager::SetPortPower(bool on)
{
    CJXHardwareUnit* unit = GetHardwareUnit();
    if (!unit)
        return false;
    // Radio ports are powered with the Bluetooth module.
    if (CJXPort::IsRadioPort(m_ePort))
        return true;
    // Switching on skips the hardware call when the port already reports power. Switching off
    // always reaches the unit.
    if (on && IsPortPowered())
        return true;
    unit->SetPortPower(m_ePort, on);
    return true;
}

bool CMDActiveConnectionManager::IsPortPowered()
{
    CJXHardwareUnit* unit = GetHardwareUnit();
    bool on = false;
    // A failed power query counts as off.
    return unit && unit->GetPortPower(on, m_ePort) && on;
}

bool CMDActiveConnectionManager::BluetoothStart()
{
    if (m_bBluetoothStarted)
        return true;
    CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth();
    if (!bluetooth || !bluetooth->BluetoothStart())
        return false;
    m_bBluetoothStarted = true;
    return true;
}

bool CMDActiveConnectionManager::BluetoothStop()
{
    if (!m_bBluetoothStarted)
        return true;
    CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth();
    // A failed stop leaves m_bBluetoothStarted set, so a later call tries again. The registry
    // hears about it only after a real stop.
    if (!bluetooth || !bluetooth->BluetoothStop())
        return false;
    if (CMDDeviceManager* registry = CMDDeviceManager::GetInstance())
        registry->SetPowerOff(m_ePort);
    m_bBluetoothStarted = false;
    return true;
}

void CMDActiveConnectionManager::BluetoothReset()
{
    if (CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth())
        bluetooth->BluetoothReset();
}

int CMDActiveConnectionManager::ConnectBluetoothPort(CJXPort::EPort port, long long address, const QString& name)
{
    CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth();
    if (!bluetooth || !BluetoothStart())
        return -5;
    int result = bluetooth->Connect(port, address);
    // An access or refused error leads to one PIN file adjustment and a single second connect. A
    // further failure is returned unchanged.
    if (result == -EACCES || result == -ECONNREFUSED) {
        UpdateBluetoothPin(address, name, result);
        result = bluetooth->Connect(port, address);
    }
    // With the default waits, a host-down failure pauses 4000 ms here plus 500 ms below, 4.5 s in
    // all, and also stops Bluetooth.
    if (result == -EHOSTDOWN)
        MiliSleep(s_iHostDownWaitMs);
    if (result < 0) {
        BluetoothStop();
        MiliSleep(s_iConnectFailWaitMs);
    }
    return result;
}

void CMDActiveConnectionManager::UpdateBluetoothPin(long long address, const QString& name, int failedResult)
{
    if (failedResult != -EACCES && failedResult != -ECONNREFUSED)
        return;
    CJXBluetoothPinManager pins;
    QString pin;
    const bool stored = pins.GetBluetoothPin(address, pin) == CJXBluetoothPinManager::PIN_OK;
    // For BD module names, a stored entry is replaced by the PIN taken from the name, and an entry
    // that cannot be read is removed. Every other name gets its default PIN written.
    if (name.contains(QString::fromLatin1(CJXBluetoothName::GetBDModulePrefixName()), Qt::CaseSensitive)) {
        if (stored)
            pins.SetBluetoothPin(address, QString::fromLatin1(CJXBluetoothName::GetDrovakPin(name)));
        else
            pins.RemoveBluetoothPinEntry(address);
    } else {
        pins.SetBluetoothPin(address, QString::fromLatin1(CJXBluetoothName::GetDefaultPin(name)));
    }
}

void CMDActiveConnectionManager::DisconnectBlueoothPort(CJXPort::EPort port)
{
    if (CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth())
        bluetooth->Disconnect(port);
    BluetoothStop();
}

bool CMDActiveConnectionManager::PureDisconnectBTPort()
{
    if (!CJXPort::IsRadioPort(m_ePort))
        return false;
    // Unlike DisconnectBlueoothPort, this leaves Bluetooth started and the address kept, so
    // probing the next device does not restart the stack.
    if (CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth())
        bluetooth->Disconnect(m_ePort);
    m_iDescriptor = -1;
    return true;
}

QLinkedList<CJXBluetoothItem> CMDActiveConnectionManager::ScanBluetoothDevices()
{
    QLinkedList<CJXBluetoothItem> items;
    CJXHardwareBluetooth* bluetooth = GetHardwareBluetooth();
    if (!bluetooth)
        return items;
    if (!BluetoothStart()) {
        qWarning("CMDActiveConnectionManager::ScanBluetoothdevices() - Error starting bluetooth");
        return items;
    }
    return bluetooth->Scan();
}

void CMDActiveConnectionManager::ProcessTransmissionResult(bool success)
{
    if (success) {
        CJXBTResetManager::MarkSuccessTransmission(m_ePort);
        m_iFailedTransmissions = 0;
        return;
    }
    // Trace from 0: failures 1 and 2 only count up to 2, and failures 3 and 4 close the link,
    // reaching 4. Failure 5 resets Bluetooth and restarts the count at 0 when the reset manager
    // allows it; otherwise it closes again and keeps counting.
    if (m_iFailedTransmissions <= 1) {
        ++m_iFailedTransmissions;
    } else if (m_iFailedTransmissions <= 3) {
        ClosePort();
        ++m_iFailedTransmissions;
    } else if (m_ResetManager.IsResetAcceptable(m_ePort)) {
        CJXBTResetManager::MarkSuccessTransmission(m_ePort);
        m_iFailedTransmissions = 0;
        ClosePort();
        BluetoothReset();
    } else {
        ClosePort();
        ++m_iFailedTransmissions;
    }
}

void CMDActiveConnectionManager::MiliSleep(int ms)
{
    if (ms <= 0)
        return;
    // The wait is split into seconds and nanoseconds: 1500 gives {1, 500000000}. On EINTR,
    // nanosleep writes the remainder into wait, so the loop sleeps only what is left.
    timespec wait { ms / 1000, (ms % 1000) * 1000000L };
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

void CMDActiveConnectionManager::SetInactivateBlock(bool block)
{
    s_bInactivateBlock = block;
}

bool CMDActiveConnectionManager::IsInactiavetPortBlocked()
{
    return s_bInactivateBlock;
}

void CMDActiveConnectionManager::SetResetEnableFlag(bool enable)
{
    m_ResetManager.SetResetEnableFlag(enable);
}

CJXHardwareUnit* CMDActiveConnectionManager::GetHardwareUnit()
{
    // Null when the hardware singleton is unavailable, checked before the static accessor is used.
    if (!CJXSingleton<CJXHardware>::GetInstance())
        return nullptr;
    return CJXHardware::GetHardwareUnit();
}

CJXHardwareBluetooth* CMDActiveConnectionManager::GetHardwareBluetooth()
{
    if (!CJXSingleton<CJXHardware>::GetInstance())
        return nullptr;
    return CJXHardware::GetHardwareBluetooth();
}
