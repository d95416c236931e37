/*
 * Drives the board through the hardware access library: LEDs, beeper and key beep, screen blanking
 * and brightness, cable and radio port selection with lock counts, port and USB power, battery
 * state, system clock and time zone, and identity from environment variables. Much of the state is
 * static and shared by every instance: brightness, the dim flag, port lock counts and the power
 * block. Battery state comes from two sources, library queries and 16-byte records on an input
 * device that a socket notifier feeds to slotBatteryJXEvents; both end in SendBatteryEvents.
 * Settings are read through the installed CJXHardwareSettings profile, so LoadParameters only
 * finds stored values once a profile is installed.
 */
#include "hardware/CJXHardwareUnit.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXFrameBuffer.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareSettings.h"
#include "hardware/CJXSystemClock.h"
#include "hwaccess/hwaccess.h"
#include "translate/CITranslator.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace {

// Translator text numbers for the four names GetPortName can return.
const int HARDWAREUNIT_TEXT_CABLE_PORT = 938;
const int HARDWAREUNIT_TEXT_RADIO_PORT = 939;
const int HARDWAREUNIT_TEXT_NO_PORT = 940;
const int HARDWAREUNIT_TEXT_OTHER_PORT = 941;

// The 16-byte input record of the 32-bit device, read the same on any host.
const int HARDWAREUNIT_RECORD_SIZE = 16;
// Type field of a record carrying battery state; slotBatteryJXEvents drops records of any other
// type.
const int HARDWAREUNIT_BATTERY_RECORD_TYPE = 30;

// Start delay, repeat delay and key mask go unchanged to SetKeyboardParameter; the key mask is
// also the beep mask while the key beep is on.
const int HARDWAREUNIT_KEY_START_DELAY = 700;
const int HARDWAREUNIT_KEY_REPEAT_DELAY = 1000;
const uint32_t HARDWAREUNIT_KEY_MASK = 0x03FFFFFF;

// Both bounds of the radio range count as radio.
bool HardwareUnitIsRadio(int port)
{
    return port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_LAST;
}

CJXHardwareSettings* HardwareUnitProfile()
{
    return CJXHardwareSettings::GetInstalled();
}

// The unit's status word from the microcontroller's flags.
int HardwareUnitStatusFromFlags(int flags)
{
    // Each library flag sets one status bit, and library flags without a counterpart are dropped,
    // so 0 means none of the six was set.
    int status = 0;
    if (flags & AKKU_EMPTY)
        status |= CJXHardwareUnit::BATTERY_EMPTY;
    if (flags & AKKU_NEARLYEMPTY)
        status |= CJXHardwareUnit::BATTERY_NEARLY_EMPTY;
    if (flags & AKKU_NBAT)
        status |= CJXHardwareUnit::BATTERY_NO_BATTERY;
    if (flags & AKKU_CHARGING)
        status |= CJXHardwareUnit::BATTERY_CHARGING;
    if (flags & AKKU_EXTSUPPLY)
        status |= CJXHardwareUnit::BATTERY_EXTERNAL_SUPPLY;
    if (flags & AKKU_LOADERROR)
        status |= CJXHardwareUnit::BATTERY_LOAD_ERROR;
    return status;
}

int HardwareUnitToInt(const QByteArray& text)
{
    // 0 for anything that is not a decimal integer after trimming; the callers' range checks then
    // reject it, since 0 lies below every allowed brightness.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

const int CJXHardwareUnit::s_iBrightnessMinValue = 6;
const int CJXHardwareUnit::s_iBrightnessMaxValue = 60;
// Brightness used while dimmed; GetSystemBrightnessBrighntessConstraints resets it on every
// LoadParameters.
int CJXHardwareUnit::s_iBrightnessPMValue = 6;
// Set by BlankScreen and DimScreen; DimScreen saves the current brightness only while it is false.
std::atomic<bool> CJXHardwareUnit::s_bDimmedScreen { false };
int CJXHardwareUnit::s_iLastBeepLength = 100;
std::atomic<bool> CJXHardwareUnit::s_bGlobalKeyboardBeepEnabled { true };
// Brightness DimScreen returns to when undimming.
int CJXHardwareUnit::s_iSavedBrightness = 100;
int CJXHardwareUnit::s_iErrorBeepPauseMs = 500;

// Guards port selection and both lock counts; LockPort and UnlockPort only try it, so they fail at
// once instead of blocking while it is held.
QMutex CJXHardwareUnit::s_PortLock;
QMutex CJXHardwareUnit::s_CopyMutex;
// Count 1 belongs to the cable port; count 2 is shared by every radio port.
std::atomic<int> CJXHardwareUnit::s_iPort1Lock { 0 };
std::atomic<int> CJXHardwareUnit::s_iPort2Lock { 0 };
std::atomic<bool> CJXHardwareUnit::s_bSensorPower { false };
std::atomic<bool> CJXHardwareUnit::s_bBlockPower { false };
// While power is blocked, SetPortPower stores its latest request here (-1 for none) and
// SetBlockedPower(false) replays it.
std::atomic<int> CJXHardwareUnit::s_iLastBlockedPower { -1 };

CJXHardwareUnit::CJXHardwareUnit() = default;

CJXHardwareUnit::~CJXHardwareUnit()
{
    CJXHardwareUnit::DeInitialize();
}

// ---- Lifecycle -------------------------------------------------------------

bool CJXHardwareUnit::Initialize()
{
    // The battery is read and reported before its device is opened, so the first event does not
    // wait for a device record.
    GetBatteryData();
    SendBatteryEvents();
    BlankScreen(false);
    OpenBatteryDevice();
    // Marked on first, so the off message is always sent.
    m_iLedsOn = LED_ALL;
    SetLedsOff(LED_ALL);
    return CJXHardwareDevice::Initialize();
}

bool CJXHardwareUnit::DeInitialize()
{
    CloseBatteryDevice();
    return true;
}

void CJXHardwareUnit::LoadParameters()
{
    // Brightness first: it also sets the dim value that DimScreen uses.
    GetSystemBrightnessBrighntessConstraints();
    bool beep = true;
    if (CJXHardwareSettings* profile = HardwareUnitProfile()) {
        int value = 1;
        // The beep stays on without a profile or a stored value; any nonzero stored value enables
        // it.
        if (profile->GetParam("JX_BEEPHARDKEYS", value))
            beep = value != 0;
    }
    s_bGlobalKeyboardBeepEnabled = beep;
    // Sent unconditionally, unlike EnableGlobalKeyboardBeep, so the keyboard always matches the
    // loaded setting.
    SendKeyboardParameters();
}

// ---- LEDs ------------------------------------------------------------------

bool CJXHardwareUnit::SendLeds(int mask, int onTime, int period, int duration)
{
    // The library answers 0 on success.
    return SetLeds(mask, onTime, period, duration) == 0;
}

bool CJXHardwareUnit::SetLedsOn(int mask)
{
    // Nothing is sent when every requested LED is already marked on; a mask of 0 always returns
    // here.
    if ((m_iLedsOn & mask) == mask)
        return true;
    // The flags change only after the library accepts the request.
    if (!SendLeds(mask, -1, -1, -1))
        return false;
    m_iLedsOn |= mask;
    m_iLedsBlinking &= ~mask;
    return true;
}

bool CJXHardwareUnit::SetLedsOff(int mask)
{
    // Returns early only when none of the masked LEDs is on or blinking; otherwise the whole mask
    // is sent off.
    if (((m_iLedsOn | m_iLedsBlinking) & mask) == 0)
        return true;
    if (!SendLeds(mask, 0, 0, 0))
        return false;
    m_iLedsOn &= ~mask;
    m_iLedsBlinking &= ~mask;
    return true;
}

bool CJXHardwareUnit::SetLedsBlinking(int mask)
{
    if ((m_iLedsBlinking & mask) == mask)
        return true;
    // Half of each period lit, with the same duration -1 that steady on uses.
    if (!SendLeds(mask, 400, 800, -1))
        return false;
    m_iLedsOn &= ~mask;
    m_iLedsBlinking |= mask;
    return true;
}

bool CJXHardwareUnit::SetLedsBlinkingFast(int mask)
{
    // No early return here, and the flags change before the send, whatever the library answers.
    m_iLedsOn &= ~mask;
    m_iLedsBlinking |= mask;
    return SendLeds(mask, 100, 200, -1);
}

bool CJXHardwareUnit::SetOnlyTheseLedsOn(int mask)
{
    // Only LEDs inside LED_APPLICATION are switched off; any others keep their state.
    SetLedsOff(~mask & LED_APPLICATION);
    return SetLedsOn(mask);
}

// ---- Beeper and key beep ---------------------------------------------------

bool CJXHardwareUnit::Beep()
{
    return Beep(s_iLastBeepLength);
}

bool CJXHardwareUnit::Beep(int ms)
{
    ::Beep(static_cast<uint16_t>(ms));
    return true;
}

bool CJXHardwareUnit::ErrorBeeps(int count)
{
    // A count below 1 still gives one beep. Pauses fall only between beeps: 3 beeps wait twice 500
    // ms, and the result is that of the last beep.
    if (count < 1)
        count = 1;
    bool result = true;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            QThread::msleep(static_cast<unsigned long>(s_iErrorBeepPauseMs));
        result = Beep();
    }
    return result;
}

bool CJXHardwareUnit::SendKeyboardParameters()
{
    // With the key beep off, only the beep mask is cleared; the key mask stays.
    const uint32_t beepMask = s_bGlobalKeyboardBeepEnabled ? HARDWAREUNIT_KEY_MASK : 0;
    return SetKeyboardParameter(HARDWAREUNIT_KEY_START_DELAY, HARDWAREUNIT_KEY_REPEAT_DELAY,
               HARDWAREUNIT_KEY_MASK, beepMask, 0, static_cast<uint16_t>(s_iLastBeepLength))
        == 0;
}

bool CJXHardwareUnit::EnableGlobalKeyboardBeep(bool enable)
{
    // An unchanged setting sends nothing to the keyboard.
    if (enable == s_bGlobalKeyboardBeepEnabled)
        return true;
    s_bGlobalKeyboardBeepEnabled = enable;
    return SendKeyboardParameters();
}

// ---- Screen ----------------------------------------------------------------

bool CJXHardwareUnit::BlankScreen(bool blank)
{
    // The result is the frame buffer's alone. Unblanking neither restores the brightness nor
    // clears s_bDimmedScreen; a later DimScreen(false) does both.
    const bool opened = CJXFrameBuffer::Instance()->Blank(blank ? 3 : 0);
    if (blank) {
        SetBright(0);
        s_bDimmedScreen = true;
    }
    return opened;
}

bool CJXHardwareUnit::DimScreen(bool dim)
{
    // Saving only while undimmed keeps repeated dim calls from saving the dim value.
    if (!s_bDimmedScreen)
        s_iSavedBrightness = m_iCurrentBrightness;
    if (dim && !s_bDimmedScreen) {
        SetScreenBrightness(s_iBrightnessPMValue);
        s_bDimmedScreen = true;
    } else if (!dim && s_bDimmedScreen) {
        // Out-of-range values are refused by SetScreenBrightness, for example the initial 100 when
        // BlankScreen set the flag before any save; the flag clears either way.
        SetScreenBrightness(s_iSavedBrightness);
        s_bDimmedScreen = false;
    }
    return true;
}

bool CJXHardwareUnit::SetScreenBrightness(int level)
{
    // The range 6..60 is inclusive; a level outside it changes nothing and returns false.
    if (level < s_iBrightnessMinValue || level > s_iBrightnessMaxValue)
        return false;
    m_iCurrentBrightness = level;
    SetBright(level);
    return true;
}

bool CJXHardwareUnit::GetScreenBrightness(int& level) const
{
    level = m_iCurrentBrightness;
    return true;
}

void CJXHardwareUnit::GetSystemBrightnessBrighntessConstraints()
{
    // The dim value defaults to the minimum; LCD_BRIGHTNESS_DIM is taken only strictly inside the
    // range, 7..59.
    s_iBrightnessPMValue = s_iBrightnessMinValue;
    if (qEnvironmentVariableIsSet("LCD_BRIGHTNESS_DIM")) {
        const int dim = HardwareUnitToInt(qgetenv("LCD_BRIGHTNESS_DIM"));
        if (dim >= 7 && dim <= 59)
            s_iBrightnessPMValue = dim;
    }

    // Without a profile, start stays 100 and becomes 60 below. With a profile that lacks the key,
    // LCD_BRIGHTNESS is used, else 60.
    int start = 100;
    if (CJXHardwareSettings* profile = HardwareUnitProfile()) {
        if (!profile->GetParam("SYS_SCREENBRIGHTNESS", start)) {
            if (qEnvironmentVariableIsSet("LCD_BRIGHTNESS"))
                start = HardwareUnitToInt(qgetenv("LCD_BRIGHTNESS"));
            else
                start = 60;
        }
    }
    // An out-of-range start falls to the maximum, not the nearest bound: 3 becomes 60.
    if (start < s_iBrightnessMinValue || start > s_iBrightnessMaxValue)
        start = s_iBrightnessMaxValue;
    SetScreenBrightness(start);
}

// ---- Ports -----------------------------------------------------------------

bool CJXHardwareUnit::SelectPortLocked(CJXPort::EPort port)
{
    // Radio ports need no board switching; only the selection is recorded.
    if (CJXPort::IsRadioPort(port)) {
        m_iSelectedPort = port;
        m_iSelectedRadioPort = port;
        return true;
    }
    if (port == CJXPort::PORT_RS232_1) {
        // Both board switches are set to 0 before the cable port is recorded as selected.
        Rs0Select(0);
        Rs485Term(0);
        m_iSelectedPort = port;
        m_iSelectedCablePort = port;
        return true;
    }
    // Any other port selects nothing and leaves the selection as it was.
    return false;
}

bool CJXHardwareUnit::SelectPort(CJXPort::EPort port)
{
    // LockPort calls SelectPortLocked directly because it already holds this mutex.
    QMutexLocker locker(&s_PortLock);
    return SelectPortLocked(port);
}

QLinkedList<CJXPort::EPort> CJXHardwareUnit::GetAvailablePorts()
{
    QLinkedList<CJXPort::EPort> ports;
    // Only the cable port is listed, although the other port methods also accept radio ports.
    ports.append(CJXPort::PORT_RS232_1);
    return ports;
}

QString CJXHardwareUnit::GetPortName(CJXPort::EPort port)
{
    if (port == CJXPort::PORT_RS232_1)
        return CITranslator::Str(HARDWAREUNIT_TEXT_CABLE_PORT);
    if (HardwareUnitIsRadio(port))
        return CITranslator::Str(HARDWAREUNIT_TEXT_RADIO_PORT);
    if (port == CJXPort::PORT_NONE)
        return CITranslator::Str(HARDWAREUNIT_TEXT_NO_PORT);
    return CITranslator::Str(HARDWAREUNIT_TEXT_OTHER_PORT);
}

QString CJXHardwareUnit::GetPortDeviceName(CJXPort::EPort port) const
{
    QMutexLocker locker(&s_CopyMutex);
    QString name;
    // A radio port's rfcomm number is its distance from PORT_RADIO_FIRST: the third radio port
    // gives /dev/rfcomm2. Any other port gives an empty name.
    if (HardwareUnitIsRadio(port))
        name = QString("/dev/rfcomm%1").arg(port - CJXPort::PORT_RADIO_FIRST);
    else if (port == CJXPort::PORT_RS232_1)
        name = QString("/dev/JXSerialPort0");
    // A deep copy: the port workers keep it beyond this call.
    return QString(name.constData(), name.size());
}

bool CJXHardwareUnit::LockPort(CJXPort::EPort port)
{
    const bool cable = port == CJXPort::PORT_RS232_1;
    if (!cable && !CJXPort::IsRadioPort(port))
        return false;
    // A tryLock failure reports the port as not locked rather than waiting.
    if (!s_PortLock.tryLock())
        return false;
    std::atomic<int>& count = cable ? s_iPort1Lock : s_iPort2Lock;
    bool locked = false;
    // The first lock selects the port. Further locks succeed only for the port already selected in
    // that group, so two different radio ports cannot be held at once.
    if (count == 0) {
        count = 1;
        SelectPortLocked(port);
        locked = true;
    } else if ((cable && m_iSelectedCablePort == port) || (!cable && m_iSelectedRadioPort == port)) {
        ++count;
        locked = true;
    }
    s_PortLock.unlock();
    return locked;
}

bool CJXHardwareUnit::UnlockPort(CJXPort::EPort port)
{
    const bool cable = port == CJXPort::PORT_RS232_1;
    if (!cable && !CJXPort::IsRadioPort(port))
        return false;
    if (!s_PortLock.tryLock())
        return false;
    std::atomic<int>& count = cable ? s_iPort1Lock : s_iPort2Lock;
    bool unlocked = false;
    // The count never drops below 0, and unlocking does not deselect the port.
    if (count > 0) {
        --count;
        unlocked = true;
    }
    s_PortLock.unlock();
    return unlocked;
}

bool CJXHardwareUnit::IsPortLocked(CJXPort::EPort port) const
{
    // All radio ports share one count, so one locked radio port makes every radio port read as
    // locked.
    if (port == CJXPort::PORT_RS232_1)
        return s_iPort1Lock != 0;
    if (CJXPort::IsRadioPort(port))
        return s_iPort2Lock != 0;
    return false;
}

// ---- Power -----------------------------------------------------------------

bool CJXHardwareUnit::SetPortPower(CJXPort::EPort port, bool on)
{
    // Only the cable port has switchable power; any other port succeeds without action.
    if (port != CJXPort::PORT_RS232_1)
        return true;
    if (s_bBlockPower) {
        // While blocked, only the latest request is kept, and s_bSensorPower is not updated.
        s_iLastBlockedPower = on ? 1 : 0;
        return true;
    }
    SetDigOutPwr(on ? 1 : 0);
    s_bSensorPower = on;
    return true;
}

bool CJXHardwareUnit::GetPortPower(bool& on, CJXPort::EPort port) const
{
    if (CJXPort::IsRadioPort(port)) {
        on = true;
        return true;
    }
    if (port == CJXPort::PORT_RS232_1) {
        on = s_bSensorPower;
        return true;
    }
    return false;
}

void CJXHardwareUnit::SetBlockedPower(bool block)
{
    s_bBlockPower = block;
    if (!block) {
        // The exchange clears the pending request, so it is applied at most once.
        const int last = s_iLastBlockedPower.exchange(-1);
        if (last >= 0)
            SetDigOutPwr(last);
    }
}

bool CJXHardwareUnit::SetUSBPower(bool on)
{
    // Digital output power is switched to match before USB power, whatever SetUsbOutPwr then
    // answers.
    SetDigOutPwr(on ? 1 : 0);
    // 0 means switched; a board that cannot switch it answers the argument.
    if (SetUsbOutPwr(on ? 1 : 0) != 0)
        return false;
    // Asked for off, such a board answers 0 as well, but its USB power stays on.
    return on || GetUsbOutPwr() != 1;
}

bool CJXHardwareUnit::GetUSBPower()
{
    // Only an answer of exactly 1 counts as on.
    return GetUsbOutPwr() == 1;
}

bool CJXHardwareUnit::SetUsbSlaveState(bool state)
{
    ::SetUsbSlaveState(state ? 1 : 0);
    return true;
}

// ---- Battery ---------------------------------------------------------------

bool CJXHardwareUnit::GetBatteryData()
{
    // Status is cleared first, so a failed read leaves only BATTERY_UNREADABLE.
    m_iBatteryStatus = 0;
    morvane_accu_info record;
    if (GetMorvaneAccuInfo(&record) != 0) {
        m_iBatteryStatus = BATTERY_UNREADABLE;
        return false;
    }
    m_iBatteryCharge = record.remainigCapacity;
    // Fixed values; only the charge, the build and the status come from the library.
    m_iFullScale1 = 100;
    m_iFullScale2 = 100;
    m_iReserved1 = 0;
    m_iReserved2 = 0;
    uint32_t build = 1;
    // Build 1 when the library cannot report one.
    if (GetMspBuild(&build) != 0)
        build = 1;
    m_sFirmwareBuild = QString::number(build);
    m_sSecondBatteryText = QString("0");
    m_iBatteryStatus = HardwareUnitStatusFromFlags(record.accuFlags);
    return true;
}

bool CJXHardwareUnit::GetBatteryData(int& status, int& charge, int& fullScale)
{
    if (!GetBatteryData())
        return false;
    status = m_iBatteryStatus;
    charge = m_iBatteryCharge;
    fullScale = m_iFullScale1;
    return true;
}

bool CJXHardwareUnit::GetBatteryData(int& charge, int& fullScale1, int& fullScale2, int& reserved1,
    int& reserved2, int& status, QString& build, QString& text)
{
    if (!GetBatteryData())
        return false;
    charge = m_iBatteryCharge;
    fullScale1 = m_iFullScale1;
    fullScale2 = m_iFullScale2;
    reserved1 = m_iReserved1;
    reserved2 = m_iReserved2;
    status = m_iBatteryStatus;
    build = m_sFirmwareBuild;
    text = m_sSecondBatteryText;
    return true;
}

bool CJXHardwareUnit::CheckBatteryPower(int millivolts)
{
    morvane_accu_info record;
    // An unreadable battery counts as enough power, so a failed read never stops the caller.
    if (GetMorvaneAccuInfo(&record) != 0)
        return true;
    // An equal voltage passes.
    return record.akkuU >= millivolts;
}

void CJXHardwareUnit::SendBatteryEvents()
{
    const int status = m_iBatteryStatus;
    long value;
    // The checks run in order, so charging wins over empty. Kind 2 carries -1 when unreadable, 102
    // when charging, 101 on external supply (both above the percentage range), or else the charge
    // clamped to 0..100. Kinds 4 and 3 carry 0.
    unsigned int kind = 2;
    if (status == BATTERY_UNREADABLE) {
        value = -1;
    } else if (status & BATTERY_CHARGING) {
        value = 102;
    } else if (status & BATTERY_EXTERNAL_SUPPLY) {
        value = 101;
    } else if (status & BATTERY_EMPTY) {
        // Pending file-system writes are flushed before the empty event is sent.
        sync();
        kind = 4;
        value = 0;
    } else if (status & BATTERY_NEARLY_EMPTY) {
        kind = 3;
        value = 0;
    } else {
        value = qBound(0, m_iBatteryCharge, 100);
    }
    SendJXEventToTarget(BATTERY_EVENT, kind, value);
}

void CJXHardwareUnit::SendBatteryLowOrEmptyEvents()
{
    morvane_accu_info record;
    if (GetMorvaneAccuInfo(&record) != 0)
        return;
    // No warning while charging, on external supply or in load error. With both flags set, both
    // events go out, nearly empty first.
    if (record.accuFlags & (AKKU_CHARGING | AKKU_EXTSUPPLY | AKKU_LOADERROR))
        return;
    if (record.accuFlags & AKKU_NEARLYEMPTY)
        SendJXEventToTarget(BATTERY_EVENT, 3u, 0L);
    if (record.accuFlags & AKKU_EMPTY)
        SendJXEventToTarget(BATTERY_EVENT, 4u, 0L);
}

void CJXHardwareUnit::slotBatteryJXEvents(int fd)
{
    unsigned char record[HARDWAREUNIT_RECORD_SIZE];
    const ssize_t got = read(fd, record, sizeof(record));
    // Anything but one whole battery record is not trusted.
    if (got != HARDWAREUNIT_RECORD_SIZE)
        return;
    // Little-endian fields at offsets 8, 10 and 12: type, code and value.
    const int type = record[8] | (record[9] << 8);
    if (type != HARDWAREUNIT_BATTERY_RECORD_TYPE)
        return;
    const int code = record[10] | (record[11] << 8);
    const int value = static_cast<int>(uint32_t(record[12]) | (uint32_t(record[13]) << 8)
        | (uint32_t(record[14]) << 16) | (uint32_t(record[15]) << 24));
    m_iBatteryStatus = HardwareUnitStatusFromFlags(value);
    // The charge is the high byte of the code: a code of 0x5A00 gives 90.
    m_iBatteryCharge = (code >> 8) & 0xFF;
    SendBatteryEvents();
}

void CJXHardwareUnit::OpenBatteryDevice()
{
    // Descriptor 0 stands for closed, so an open that returns 0 is also treated as a failure.
    if (m_iBatteryFd > 0)
        return;
    m_iBatteryFd
        = open(CJXPlatform::Path8("/dev/input/event1").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_iBatteryFd <= 0) {
        m_iBatteryFd = 0;
        return;
    }
    // The notifier is created only once per open descriptor.
    if (!m_pBatteryNotifier) {
        m_pBatteryNotifier = new QSocketNotifier(m_iBatteryFd, QSocketNotifier::Read, this);
        connect(m_pBatteryNotifier, &QSocketNotifier::activated, this, &CJXHardwareUnit::slotBatteryJXEvents);
    }
}

void CJXHardwareUnit::CloseBatteryDevice()
{
    if (m_pBatteryNotifier) {
        // Disabled and disconnected before deletion, so the slot is not called again for this
        // descriptor.
        m_pBatteryNotifier->setEnabled(false);
        disconnect(m_pBatteryNotifier, nullptr, this, nullptr);
        // A notifier may not outlive its descriptor.
        delete m_pBatteryNotifier;
        m_pBatteryNotifier = nullptr;
    }
    if (m_iBatteryFd > 0)
        close(m_iBatteryFd);
    m_iBatteryFd = 0;
}

// ---- Clock and time zone ---------------------------------------------------

bool CJXHardwareUnit::SetSystemDate(const QDateTime& date)
{
    // Whole seconds and the remainder in microseconds: 1500 ms gives 1 s and 500000 µs.
    const qint64 ms = date.toMSecsSinceEpoch();
    const qint64 seconds = ms / 1000;
    if (!CJXSystemClock::Instance()->SetTime(seconds, (ms % 1000) * 1000))
        return false;
    // The hardware clock gets whole seconds only, and only after the system clock accepted the
    // time.
    if (SetRTC(static_cast<uint32_t>(seconds)) == -1)
        return false;
    // Resets the hardware object's idle counter when such an object exists.
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->ResetIdleTimeCounter();
    return true;
}

void CJXHardwareUnit::SetTimeZone(int halfHours)
{
    // Worked example: -7 gives hours 3 and minutes 30, since the remainder -1 is nonzero. It is
    // stored as GMT+3:30, with the file suffix -03:30; the sign is inverted between the two.
    const int hours = std::abs(halfHours) / 2;
    const int minutes = (halfHours % 2) != 0 ? 30 : 0;
    const QString minuteText = QString::number(minutes).rightJustified(2, '0');
    if (CJXHardwareSettings* profile = HardwareUnitProfile()) {
        profile->SetParam(
            "SYS_TIME_ZONE", QString("GMT%1%2:%3").arg(halfHours > 0 ? "-" : "+").arg(hours).arg(minuteText));
    }
    QString zone;
    // A zero offset uses the suffix 00, giving file GMT00.
    if (halfHours == 0) {
        zone = "00";
    } else {
        zone = QString(halfHours > 0 ? "+" : "-") + QString::number(hours).rightJustified(2, '0');
        if (minutes != 0)
            zone += ":" + minuteText;
    }
    ApplyTimeZoneFile(zone);
}

QString CJXHardwareUnit::TimeZoneVariable(const QString& suffix)
{
    // Spaces are removed; the leading colon marks a file path in a TZ value.
    QString file = "/kantro/zoneinfo/GMT" + suffix;
    file.remove(' ');
    return ":" + CJXPlatform::Path(file);
}

bool CJXHardwareUnit::ApplyTimeZoneFile(const QString& suffix)
{
    return CJXSystemClock::ApplyTimeZone(TimeZoneVariable(suffix).toLocal8Bit());
}

void CJXHardwareUnit::KeepTimeZoneVariable()
{
    const char* variable = std::getenv("TZ");
    // Re-applies the current TZ value, or :/etc/localtime when TZ is unset.
    CJXSystemClock::ApplyTimeZone(QByteArray(variable ? variable : ":/etc/localtime"));
}

int CJXHardwareUnit::GetTimeZone()
{
    int zone = -1;
    // -1 when there is no profile, no stored zone or no parsable one.
    return ReadTimeZone(zone) ? zone : -1;
}

bool CJXHardwareUnit::ReadTimeZone(int& halfHours)
{
    CJXHardwareSettings* profile = HardwareUnitProfile();
    QString text;
    // Without an installed profile, no zone is known.
    if (!profile || !profile->GetParam("SYS_TIME_ZONE", text))
        return false;
    // Every zone SetTimeZone writes, also those outside the regional table.
    return profile->ParseStoredTimeZone(text, halfHours);
}

// ---- Identity --------------------------------------------------------------

QString CJXHardwareUnit::GetHardwareSerialNumber()
{
    if (!qEnvironmentVariableIsSet("KTROSERIALNUMBER"))
        return QString();
    // At most the first 8 characters of the variable; empty when it is unset.
    return QString::fromLocal8Bit(qgetenv("KTROSERIALNUMBER")).left(8);
}

QString CJXHardwareUnit::GetHardwareDefaultIPAddress() const
{
    if (!qEnvironmentVariableIsSet("NET_IP_ADDR_ETH0"))
        return QString();
    return QString::fromLocal8Bit(qgetenv("NET_IP_ADDR_ETH0"));
}

bool CJXHardwareUnit::GetHousingTemperature(int& temperature)
{
    // The library answers success without a temperature: nothing to give.
    Q_UNUSED(temperature);
    return false;
}
