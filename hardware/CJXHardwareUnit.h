#pragma once

#include "common/CJXPort.h"
#include "hardware/CJXHardwareDevice.h"

#include <QLinkedList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class QDateTime;
class QSocketNotifier;

// The board's services other than keys, memory sticks, Bluetooth and
// printing: LEDs, beeper, screen, ports and their power, battery, clock,
// time zone and identity. It keeps the state the library does not give back.
class CJXHardwareUnit : public QObject, public CJXHardwareDevice {
    Q_OBJECT
public:
    // LED bits.
    enum EJXLeds : int {
        LED_BLUETOOTH = 0x20,
        LED_APPLICATION = 0x5C,
        LED_ALL = 0x7C,
        LED_SLEEP = 0x08,
    };
    // The status word of the battery.
    enum : int {
        BATTERY_EMPTY = 0x01,
        BATTERY_NEARLY_EMPTY = 0x02,
        BATTERY_NO_BATTERY = 0x04,
        BATTERY_CHARGING = 0x08,
        BATTERY_EXTERNAL_SUPPLY = 0x10,
        BATTERY_LOAD_ERROR = 0x20,
        BATTERY_UNREADABLE = 0xFFF,
    };
    enum : unsigned short { BATTERY_EVENT = 4004 };

    CJXHardwareUnit();
    ~CJXHardwareUnit() override;

    bool Initialize() override;
    bool DeInitialize() override;
    void LoadParameters();

    // LEDs.
    bool SetLedsOn(int mask);
    bool SetLedsOff(int mask);
    bool SetLedsBlinking(int mask);
    bool SetLedsBlinkingFast(int mask);
    bool SetOnlyTheseLedsOn(int mask);
    int GetLedsOnMask() const { return m_iLedsOn; }
    int GetLedsBlinkingMask() const { return m_iLedsBlinking; }

    // Beeper and key beep.
    bool Beep();
    bool Beep(int ms);
    // Sleeps the calling thread between the beeps.
    bool ErrorBeeps(int count);
    static bool EnableGlobalKeyboardBeep(bool enable);
    static bool IsGlobalKeyboardBeepEnabled() { return s_bGlobalKeyboardBeepEnabled; }

    // Screen.
    bool BlankScreen(bool blank);
    bool DimScreen(bool dim);
    bool SetScreenBrightness(int level);
    bool GetScreenBrightness(int& level) const;
    static int GetBrightnessMinValue() { return s_iBrightnessMinValue; }
    static int GetBrightnessMaxValue() { return s_iBrightnessMaxValue; }
    static int GetBrightnessRange() { return s_iBrightnessMaxValue - s_iBrightnessMinValue; }
    static int GetDimmedBrightness() { return s_iBrightnessPMValue; }
    static bool IsScreenDimmed() { return s_bDimmedScreen; }
    void GetSystemBrightnessBrighntessConstraints();

    // Ports.
    bool SelectPort(CJXPort::EPort port);
    // The same on every board: no unit object is needed.
    static QLinkedList<CJXPort::EPort> GetAvailablePorts();
    static QString GetPortName(CJXPort::EPort port);
    QString GetPortDeviceName(CJXPort::EPort port) const;
    bool LockPort(CJXPort::EPort port);
    bool UnlockPort(CJXPort::EPort port);
    bool IsPortLocked(CJXPort::EPort port) const;
    int GetSelectedPort() const { return m_iSelectedPort; }

    // Power.
    bool SetPortPower(CJXPort::EPort port, bool on);
    bool GetPortPower(bool& on, CJXPort::EPort port) const;
    static void SetBlockedPower(bool block);
    // False when the power was not switched: no registers, or a board
    // variant whose USB power cannot be switched.
    static bool SetUSBPower(bool on);
    static bool GetUSBPower();
    bool SetUsbSlaveState(bool state);

    // Battery.
    bool GetBatteryData();
    bool GetBatteryData(int& status, int& charge, int& fullScale);
    bool GetBatteryData(int& charge, int& fullScale1, int& fullScale2, int& reserved1, int& reserved2,
        int& status, QString& build, QString& text);
    int GetBatteryStatus() const { return m_iBatteryStatus; }
    static bool CheckBatteryPower(int millivolts);
    void SendBatteryEvents();
    void SendBatteryLowOrEmptyEvents();

    // Clock and time zone.
    bool SetSystemDate(const QDateTime& date);
    void SetTimeZone(int halfHours);
    // The stored zone as SetTimeZone takes it; -1 when the stored text is no
    // zone (or missing), which GMT+0:30 also reads as.
    int GetTimeZone();
    // The same, false when the stored text is no zone or missing.
    bool ReadTimeZone(int& halfHours);
    // What TZ gets for a zone file "GMT<suffix>" of the device's zone folder:
    // ":" and the file's path, without blanks.
    static QString TimeZoneVariable(const QString& suffix);
    // Makes that zone the process's own; false when TZ could not be set.
    static bool ApplyTimeZoneFile(const QString& suffix);
    // Puts TZ into the environment where it is missing (naming the zone the
    // C library reads then), before any thread runs. A zone change then
    // replaces the value in place: adding a variable may move the whole
    // environment while other threads read it for their local times.
    static void KeepTimeZoneVariable();

    // Identity.
    // The first eight characters of KTROSERIALNUMBER; empty when it is not set.
    static QString GetHardwareSerialNumber();
    QString GetHardwareDefaultIPAddress() const;
    bool GetHousingTemperature(int& temperature);
    bool IsConnected() const { return false; }

    // Pause between error beeps; tests lower it.
    static int s_iErrorBeepPauseMs;

public slots:
    void slotBatteryJXEvents(int fd);

private:
    bool SendLeds(int mask, int onTime, int period, int duration);
    bool SelectPortLocked(CJXPort::EPort port);
    static bool SendKeyboardParameters();
    void OpenBatteryDevice();
    void CloseBatteryDevice();

    int m_iBatteryCharge = 0;
    int m_iFullScale1 = 0;
    int m_iFullScale2 = 0;
    int m_iBatteryStatus = 0;
    int m_iReserved1 = 0;
    int m_iReserved2 = 0;
    QString m_sFirmwareBuild;
    QString m_sSecondBatteryText;
    int m_iCurrentBrightness = 30;
    int m_iSelectedPort = 0;
    int m_iSelectedCablePort = 0;
    int m_iSelectedRadioPort = 0;
    QSocketNotifier* m_pBatteryNotifier = nullptr;
    int m_iBatteryFd = 0;
    int m_iLedsOn = 0;
    int m_iLedsBlinking = 0;

    static const int s_iBrightnessMinValue;
    static const int s_iBrightnessMaxValue;
    static int s_iBrightnessPMValue;
    // Read by worker threads while the GUI thread writes them.
    static std::atomic<bool> s_bDimmedScreen;
    static int s_iLastBeepLength;
    static std::atomic<bool> s_bGlobalKeyboardBeepEnabled;
    static int s_iSavedBrightness;

    static QMutex s_PortLock;
    static QMutex s_CopyMutex;
    // Changed under s_PortLock, read without it.
    static std::atomic<int> s_iPort1Lock;
    static std::atomic<int> s_iPort2Lock;
    // The port workers switch the sensor power while the GUI thread blocks
    // and reads it.
    static std::atomic<bool> s_bSensorPower;
    static std::atomic<bool> s_bBlockPower;
    static std::atomic<int> s_iLastBlockedPower;
};
