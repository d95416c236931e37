#pragma once

#include "common/CJXSingleton.h"
#include "hardware/CJXHardwareDevice.h"
#include "hardware/CJXHardwareThread.h"

#include <atomic>
#include <cstdint>

class CJXHardwareBluetooth;
class CJXHardwareIO;
class CJXHardwarePendrive;
class CJXHardwareUnit;
class CJXHardwareUSBDevices;

// The process-wide hardware object: owns the hardware services and runs the
// hardware thread, which watches user activity and posts the sleep-mode
// event when the device has been idle longer than the power profile allows.
class CJXHardware : public CJXHardwareDevice, public CJXHardwareThread, public CJXSingleton<CJXHardware> {
public:
    enum : unsigned short { SLEEP_MODE_EVENT = 4050 };
    enum ESleepState { STATE_AWAKE = 0, STATE_DIMMED = 1, STATE_ASLEEP = 2, STATE_POWERING_OFF = 3 };
    static const int s_iProfileCount = 5;
    // The profile whose times the user's settings give.
    static constexpr int USER_PROFILE = 4;
    // The application writes the user profile's times from the settings.
    static uint32_t s_aPMProfiles[s_iProfileCount][4];

    CJXHardware();
    ~CJXHardware() override;

    bool Initialize() override;
    bool DeInitialize() override;
    void SetJXEventTarget(QObject* target) override;

    static CJXHardwareIO* GetHardwareIO();
    static CJXHardwareUnit* GetHardwareUnit();
    static CJXHardwarePendrive* GetHardwarePendrive();
    static CJXHardwareBluetooth* GetHardwareBluetooth();

    void EnableAll(bool enable);
    int GetCurrentSleepMode() const { return m_iSleepState; }
    uint32_t GetSleepModeTime(int state) const;
    void SetSleepModeTime(int state, uint32_t seconds);
    int GetCurrentPMProfile() const { return m_iCurrentProfile; }
    int GetCurrentTimeOut() const { return m_iCurrentTimeOut; }
    void SetCurrentTimeOut(int seconds) { m_iCurrentTimeOut = seconds; }
    bool SetCurrentPMProfile(int profile);
    void ResetIdleTimeCounter() { m_iIdleStart = 0; }
    static void DisableSleepMode() { s_bSleepModeEnabled = false; }
    void EnableSleepMode();
    static bool IsSleepModeEnabled() { return s_bSleepModeEnabled; }

    void BacklitScreen();
    bool DimScreen();
    bool GoToSleepMode(bool powerOffNow);
    void WakeUp();

    static int GetDeviceType();

    // Timing; tests lower them.
    int m_iThreadPeriodMs = 1000;
    int m_iSleepStepMs = 1000;
    int m_iPowerOffWaitMs = 60000;

    // Runs the printing system's start script and waits for it; the thread
    // does so when it starts.
    static void StartPrintingSystem();

protected:
    void run() override;

private:
    CJXHardwareIO* m_pHardwareIO = nullptr;
    CJXHardwareUnit* m_pHardwareUnit = nullptr;
    CJXHardwareUSBDevices* m_pUSBDevices = nullptr;
    CJXHardwareBluetooth* m_pHardwareBluetooth = nullptr;
    std::atomic<int> m_iSleepState { STATE_AWAKE };
    uint32_t m_aStateTimes[4] = { 900, 900, 3600, 21600 };
    std::atomic<int> m_iCurrentTimeOut { 900 };
    std::atomic<int64_t> m_iIdleStart { 0 };
    int m_iCurrentProfile = 0;

    static std::atomic<bool> s_bSleepModeEnabled;
    static std::atomic<int> s_eHardwareDeviceType;
};
