#pragma once

#include "common/CJXBluetoothName.h"
#include "common/CJXPort.h"
#include "hardware/CJXHardwareDevice.h"

#include <QLinkedList>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

class CJXHardwareUnit;

// The Bluetooth service: starts, stops and resets the stack of the module on
// the second serial line, scans for the system's devices and binds and opens
// rfcomm serial links. It drives the stack only through its command-line
// tools, every command going through the command service; the only device
// files it opens are the rfcomm devices. Most of its state is class-wide.
class CJXHardwareBluetooth : public CJXHardwareDevice {
public:
    CJXHardwareBluetooth();
    ~CJXHardwareBluetooth() override;

    // Nothing to do: the object is never enabled and posts no events.
    bool Initialize() override;
    bool DeInitialize() override;

    // Counts one user; only the first runs the start sequence.
    bool BluetoothStart();
    // Releases one user; the last one stops the stack.
    bool BluetoothStop();
    // Restarts the stack and the module whatever the counter says.
    void BluetoothReset();

    // The devices of the system's families in range, in the tool's order.
    QLinkedList<CJXBluetoothItem> Scan();
    // 1 when no inquiry runs afterwards, -1 when one still does. No lock.
    int InterruptScan();

    // The descriptor of the opened rfcomm device of a radio port, or a
    // negative code (-22, -8, the bind's negated exit code, -errno).
    int Connect(CJXPort::EPort port, long long address);
    bool Disconnect(CJXPort::EPort port);
    // The radio port whose rfcomm device is connected to the address; 0.
    CJXPort::EPort IsDeviceConnected(long long address) const;
    // Whether the address is connected on any rfcomm device; false for a
    // port that is not a radio port.
    bool IsDeviceConnected(CJXPort::EPort port, long long address) const;
    long long GetConnectedDeviceAddress(CJXPort::EPort port) const;
    // Reads one line of the rfcomm listing; always true, the outputs carry
    // the answer (0 and 0 for anything but a connected link).
    bool ParseRfcommLine(const QString& line, CJXPort::EPort& port, long long& address) const;
    // 0, the negated exit code, or -1 when the command service failed.
    int SetLinkSupervisionTimeout(long long address, int milliseconds);
    // "/dev/rfcomm<n>" for a radio port, empty otherwise.
    QString GetPortDeviceName(CJXPort::EPort port) const;

    static void SetBluetoothLedHandling(bool on);
    static bool GetBluetoothLedHandling();
    static void SetBluetoothLedScanInProgress(bool inProgress);
    static bool CheckProcessName(const QString& name);
    static bool StartHciattach();
    static bool StartHcid();
    static void KillHciattach();
    static void MiliSleep(int ms);

    static int GetStartCount();
    // The descriptor stored for an rfcomm index, -1 when none.
    static int GetRfcommSocket(int index);

    // Reads a process listing: whether a line starts with a positive number.
    static bool ParseProcessList(const QString& output);
    // Reads the inquiry tool's output into items of the system's families.
    static QLinkedList<CJXBluetoothItem> ParseScanOutput(const QString& output);

    // Waits of the sequences, in milliseconds; tests lower them.
    static std::atomic<int> s_iPowerOnWaitMs; // 100 after switching the module on
    static std::atomic<int> s_iStartUpWaitMs; // 400 before "hciconfig hci0 up"
    static std::atomic<int> s_iResetPowerOffWaitMs; // 500 with the module off during a reset
    static std::atomic<int> s_iResetSettleWaitMs; // 100 before "hciconfig hci0 up" in a reset
    static std::atomic<int> s_iStepWaitMs; // 1000 per step of a kill or interruption, after a release

    static const int BLUETOOTH_LED = 32;
    static const int RFCOMM_COUNT = 16;

private:
    // The hardware unit when the hardware object (created on first use) has one.
    static CJXHardwareUnit* Unit();
    static void LedOff();
    static bool RunCommand(const QString& command, int timeoutMs, QString* output = nullptr,
        QString* errors = nullptr, int* exitCode = nullptr);

    static QRecursiveMutex s_BTMutex;
    static int s_iBTStartCnt;
    static std::atomic<bool> s_bBluetoothLedHandling;
    static std::atomic<bool> s_bBluetoothLedScanInProgress;
    static int s_aRfcommSocket[RFCOMM_COUNT];
};
