/*
 * Owns the hardware services of the process (unit, IO, USB devices, Bluetooth) and runs the
 * hardware thread. The thread turns user inactivity into a SLEEP_MODE_EVENT. The power states go
 * awake, then dimmed, then asleep, then powering off. Each state takes its time in seconds from a
 * four-entry row copied out of a power-management profile. m_iCurrentTimeOut, m_iIdleStart and
 * m_iSleepState are atomics, because the thread loop and the caller's thread both read and reset
 * them. GoToSleepMode blocks until Enter is pressed, the asleep time runs out or the battery runs
 * low, and may end the process by powering off.
 */
#include "hardware/CJXHardware.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareIO.h"
#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUSBDevices.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "hwaccess/hwaccess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdlib>

#include <unistd.h>

namespace {

const int HARDWARE_ALL_LEDS = 124;
const int HARDWARE_APPLICATION_LEDS = 92;
const int HARDWARE_SLEEP_LED = 8;
// Battery charge below this, with none of the HARDWARE_SUPPLY_BITS set in the status, ends the
// asleep wait and powers off.
const int HARDWARE_LOW_CHARGE = 20;
const int HARDWARE_SUPPLY_BITS = 0x18;

int64_t HardwareNowSeconds()
{
    // Milliseconds are truncated to whole seconds: 1999 ms gives 1.
    return CJXSystemClock::Instance()->NowMs() / 1000;
}

} // namespace

// Each row holds seconds indexed by ESleepState. Initialize applies row 2, which gives 600 s awake
// and 1200 s dimmed. A 0 awake time, as in row 0, makes run() stop counting idle time altogether.
uint32_t CJXHardware::s_aPMProfiles[CJXHardware::s_iProfileCount][4] = {
    { 0, 0, 60, 3600 },
    { 3600, 3600, 3600, 3600 },
    { 600, 1200, 0, 3600 },
    { 180, 300, 600, 3600 },
    { 180, 300, 600, 3600 },
};

std::atomic<bool> CJXHardware::s_bSleepModeEnabled { true };
// 5 means the device type has not been determined yet; GetDeviceType reads the environment while
// it holds this value.
std::atomic<int> CJXHardware::s_eHardwareDeviceType { 5 };

CJXHardware::CJXHardware() = default;

CJXHardware::~CJXHardware()
{
    // After an earlier DeInitialize every service pointer is null, so this call deletes nothing
    // and does not close the library again.
    CJXHardware::DeInitialize();
}

CJXHardwareIO* CJXHardware::GetHardwareIO()
{
    // These static accessors return null when no singleton instance exists.
    return CheckInstance() ? GetInstance()->m_pHardwareIO : nullptr;
}

CJXHardwareUnit* CJXHardware::GetHardwareUnit()
{
    return CheckInstance() ? GetInstance()->m_pHardwareUnit : nullptr;
}

CJXHardwarePendrive* CJXHardware::GetHardwarePendrive()
{
    return CheckInstance() ? GetInstance()->m_pUSBDevices : nullptr;
}

CJXHardwareBluetooth* CJXHardware::GetHardwareBluetooth()
{
    return CheckInstance() ? GetInstance()->m_pHardwareBluetooth : nullptr;
}

bool CJXHardware::Initialize()
{
    OpenTessivanLib();
    SetLeds(HARDWARE_ALL_LEDS, 0, 0, 10);
    m_pHardwareUnit = new CJXHardwareUnit();
    m_pHardwareIO = new CJXHardwareIO();
    m_pUSBDevices = new CJXHardwareUSBDevices(nullptr, nullptr);
    m_pHardwareBluetooth = new CJXHardwareBluetooth();
    // IO is initialized only if the unit succeeded. All four services are created regardless, and
    // DeInitialize deletes them.
    bool result = m_pHardwareUnit->Initialize();
    if (result)
        result = m_pHardwareIO->Initialize();
    // Device type 1 starts with USB power switched off.
    if (GetDeviceType() == 1)
        CJXHardwareUnit::SetUSBPower(false);
    // This also calls WakeUp, which sets the current timeout from the profile while the device is
    // awake.
    SetCurrentPMProfile(2);
    SetJXEventTarget(nullptr);
    CJXHardwareThread::Initialize();
    return result;
}

bool CJXHardware::DeInitialize()
{
    SetJXEventTarget(nullptr);
    EnableAll(false);
    StopThread();
    // Recorded before the deletes so that the library is closed only after a real Initialize, not
    // on a repeated DeInitialize.
    const bool hadServices = m_pHardwareUnit || m_pHardwareIO || m_pUSBDevices || m_pHardwareBluetooth;
    delete m_pHardwareBluetooth;
    m_pHardwareBluetooth = nullptr;
    delete m_pUSBDevices;
    m_pUSBDevices = nullptr;
    delete m_pHardwareUnit;
    m_pHardwareUnit = nullptr;
    delete m_pHardwareIO;
    m_pHardwareIO = nullptr;
    if (hadServices) {
        if (GetDeviceType() == 1)
            CJXHardwareUnit::SetUSBPower(false);
        CloseTessivanLib();
    }
    CJXHardwareDevice::DeInitialize();
    return true;
}

void CJXHardware::SetJXEventTarget(QObject* target)
{
    // Calls the base version directly on the IO, unit and USB services. The Bluetooth service is
    // not given the target.
    CJXHardwareDevice::SetJXEventTarget(target);
    if (m_pHardwareIO)
        m_pHardwareIO->CJXHardwareDevice::SetJXEventTarget(target);
    if (m_pHardwareUnit)
        m_pHardwareUnit->CJXHardwareDevice::SetJXEventTarget(target);
    if (m_pUSBDevices)
        m_pUSBDevices->CJXHardwareDevice::SetJXEventTarget(target);
}

void CJXHardware::EnableAll(bool enable)
{
    if (m_pHardwareIO)
        m_pHardwareIO->Enable(enable);
    if (m_pHardwareUnit)
        m_pHardwareUnit->Enable(enable);
}

// States outside 0..3 read as 0 and are ignored on write.
uint32_t CJXHardware::GetSleepModeTime(int state) const
{
    if (state < 0 || state > 3)
        return 0;
    return m_aStateTimes[state];
}

void CJXHardware::SetSleepModeTime(int state, uint32_t seconds)
{
    if (state < 0 || state > 3)
        return;
    m_aStateTimes[state] = seconds;
}

bool CJXHardware::SetCurrentPMProfile(int profile)
{
    // An invalid profile changes nothing. For a valid one, WakeUp comes after the copy so that an
    // awake device picks up the new time at once; profile 3 gives a 180 s timeout.
    if (profile < 0 || profile >= s_iProfileCount)
        return false;
    for (int i = 0; i < 4; ++i)
        m_aStateTimes[i] = s_aPMProfiles[profile][i];
    WakeUp();
    m_iCurrentProfile = profile;
    return true;
}

void CJXHardware::EnableSleepMode()
{
    // Only the flags are reset here; the screen and LEDs are left as they are.
    m_iSleepState = STATE_AWAKE;
    m_iIdleStart = 0;
    s_bSleepModeEnabled = true;
}

void CJXHardware::BacklitScreen()
{
    if (m_pHardwareIO)
        m_pHardwareIO->UserInteractionAcknowledgement();
    m_iIdleStart = 0;
    WakeUp();
}

bool CJXHardware::DimScreen()
{
    // Counts as done when sleep mode is off or the device is not awake (already dimmed or asleep).
    // It fails only without an enabled unit.
    if (!s_bSleepModeEnabled || m_iSleepState != STATE_AWAKE)
        return true;
    if (!m_pHardwareUnit || !m_pHardwareUnit->IsEnabled())
        return false;
    m_pHardwareUnit->DimScreen(true);
    m_iCurrentTimeOut = static_cast<int>(m_aStateTimes[STATE_DIMMED]);
    m_iSleepState = STATE_DIMMED;
    if (m_pHardwareIO)
        m_pHardwareIO->SetDimmedScreen(true);
    return true;
}

void CJXHardware::WakeUp()
{
    m_iIdleStart = 0;
    // Awake only refreshes the timeout. Asleep or powering off are just marked awake. Dimmed
    // restores the backlight and the undimmed screen, but only when a unit exists; otherwise the
    // state stays dimmed.
    switch (m_iSleepState.load()) {
    case STATE_AWAKE:
        m_iCurrentTimeOut = static_cast<int>(m_aStateTimes[STATE_AWAKE]);
        break;
    case STATE_ASLEEP:
    case STATE_POWERING_OFF:
        m_iSleepState = STATE_AWAKE;
        break;
    case STATE_DIMMED:
        if (m_pHardwareUnit) {
            BacklightPower(1);
            m_pHardwareUnit->DimScreen(false);
            m_iCurrentTimeOut = static_cast<int>(m_aStateTimes[STATE_AWAKE]);
            m_iSleepState = STATE_AWAKE;
            if (m_pHardwareIO)
                m_pHardwareIO->SetDimmedScreen(false);
        }
        break;
    default:
        break;
    }
}

bool CJXHardware::GoToSleepMode(bool powerOffNow)
{
    if (!s_bSleepModeEnabled)
        return false;
    // Repeated calls while asleep or powering off return true at once.
    if (m_iSleepState == STATE_ASLEEP || m_iSleepState == STATE_POWERING_OFF)
        return true;
    m_iSleepState = STATE_ASLEEP;
    if (!m_pHardwareUnit)
        return false;

    SetLeds(HARDWARE_ALL_LEDS, 0, 0, 10);
    if (m_pUSBDevices)
        m_pUSBDevices->Unmount();
    m_pHardwareUnit->SetPortPower(CJXPort::PORT_RS232_1, false);
    CJXHardwareUnit::SetUSBPower(false);
    m_pHardwareUnit->SetLedsOff(HARDWARE_ALL_LEDS);
    // The keyboard beep is silenced during sleep and restored to this saved setting on the way
    // out.
    const bool keyBeep = CJXHardwareUnit::IsGlobalKeyboardBeepEnabled();
    CJXHardwareUnit::EnableGlobalKeyboardBeep(false);

    // Without the IO service there is no waiting: the code below restores the device at once.
    if (m_pHardwareIO) {
        if (!powerOffNow) {
            m_pHardwareUnit->BlankScreen(true);
            m_pHardwareUnit->SetLedsOff(HARDWARE_ALL_LEDS);
            m_pHardwareUnit->SetLedsOn(HARDWARE_SLEEP_LED);
        }
        const int64_t start = HardwareNowSeconds();
        bool powerOff = true;
        m_pHardwareIO->EnterAcknowledgement();
        MSleep(m_iSleepStepMs);
        for (;;) {
            m_pHardwareIO->slotSendEnterHardKeyJXEvent(0);
            // With powerOffNow the loop ends after one step with powerOff still true, so the
            // device powers off at once.
            if (powerOffNow)
                break;
            // Keeps Qt's event queue moving while this loop blocks the caller, when an application
            // object exists.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            MSleep(m_iSleepStepMs);
            if (m_pHardwareIO->IsEnterPressed()) {
                m_iIdleStart = 0;
                m_pHardwareUnit->SetLedsOff(HARDWARE_ALL_LEDS);
                powerOff = false;
                SetLeds(HARDWARE_APPLICATION_LEDS, 500, 0, 500);
                break;
            }
            // Compares whole seconds. With an asleep time of 0, as in profile 2, the wait ends at
            // the first step after the clock's seconds have moved on.
            if (HardwareNowSeconds() - start > static_cast<int64_t>(m_aStateTimes[STATE_ASLEEP]))
                break;
            int charge = 0, full1 = 0, full2 = 0, reserved1 = 0, reserved2 = 0, status = 0;
            QString build, text;
            // A failed reading (another process may hold the microcontroller
            // lock) is tried again next step; the asleep time still ends it.
            if (m_pHardwareUnit->GetBatteryData(
                    charge, full1, full2, reserved1, reserved2, status, build, text)
                && charge < HARDWARE_LOW_CHARGE && (status & HARDWARE_SUPPLY_BITS) == 0)
                break;
        }
        SetLeds(HARDWARE_ALL_LEDS, 0, 0, 10);
        if (powerOff) {
            m_pHardwareUnit->SetLedsOff(HARDWARE_ALL_LEDS);
            // The process never returns from here. It asks the system to power off, waits
            // m_iPowerOffWaitMs and exits.
            m_iSleepState = STATE_POWERING_OFF;
            if (system("poweroff") == -1) { }
            MSleep(m_iPowerOffWaitMs);
            _exit(0);
        }
        m_pHardwareIO->SetDimmedScreen(false);
    }

    // Reached after an Enter press, or when there is no IO service.
    CJXHardwareUnit::EnableGlobalKeyboardBeep(keyBeep);
    m_pHardwareUnit->BlankScreen(false);
    m_pHardwareUnit->DimScreen(false);
    m_pHardwareUnit->SetLedsOff(HARDWARE_ALL_LEDS);
    m_iCurrentTimeOut = static_cast<int>(m_aStateTimes[STATE_AWAKE]);
    m_iSleepState = STATE_AWAKE;
    m_iIdleStart = 0;
    return true;
}

int CJXHardware::GetDeviceType()
{
    const int cached = s_eHardwareDeviceType;
    // Only a determined type is cached. When the variable matches neither prefix, the result stays
    // 5 and the environment is read again on the next call.
    if (cached != 5)
        return cached;
    const QByteArray edition = qgetenv("DodEziraz_TypeOfDevice");
    int type = 5;
    // The longer prefix is tested first, because the shorter one matches it as well.
    if (edition.startsWith("LUMOVEX Dezed Ex"))
        type = 1;
    else if (edition.startsWith("LUMOVEX Dezed"))
        type = 0;
    s_eHardwareDeviceType = type;
    return type;
}

void CJXHardware::StartPrintingSystem()
{
    // Started without a shell: the data folder may hold blanks or quotes.
    QProcess::execute(CJXPlatform::Path("/kantro/tools/k3cups.sh"), QStringList());
}

// Loops every m_iThreadPeriodMs. A timeout of 0 or less disables idle counting, so only user
// interaction matters. Otherwise idle time starts at the first quiet tick and resets on
// interaction.
void CJXHardware::run()
{
    QThread::yieldCurrentThread();
    // QProcess::execute waits for the script, so the loop starts only after it has finished.
    StartPrintingSystem();
    while (GetThreadCanWork()) {
        if (IsEnabled()) {
            CJXHardwareIO* io = m_pHardwareIO;
            if (m_iCurrentTimeOut <= 0) {
                if (io && io->HasUserInteracted()) {
                    io->UserInteractionAcknowledgement();
                    m_iIdleStart = 0;
                    WakeUp();
                }
            } else if (io) {
                const int64_t now = HardwareNowSeconds();
                if (m_iIdleStart <= 0)
                    m_iIdleStart = now;
                if (io->HasUserInteracted()) {
                    io->UserInteractionAcknowledgement();
                    m_iIdleStart = 0;
                    WakeUp();
                } else if (std::llabs(now - m_iIdleStart) > m_iCurrentTimeOut) {
                    m_iIdleStart = 0;
                    SendJXEventToTarget(SLEEP_MODE_EVENT, 0u, 0L);
                }
            }
        }
        MSleep(m_iThreadPeriodMs);
    }
    QThread::yieldCurrentThread();
}
