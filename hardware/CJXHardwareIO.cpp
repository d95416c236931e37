/*
 * Reads fixed-size key records from the hard-keys device and turns them into key events for the
 * event target. A socket notifier on the non-blocking descriptor calls the slot once per readable
 * record; the slot decodes the record, looks the code up in a table indexed by code, and runs a
 * small state machine over presses, repeats and releases. That state (last pressed and released
 * key, their times, the click counter and the long-press key) tells single and multiple clicks,
 * long presses and the Enter long press, which asks for power-off. Times are kept in hundredths of
 * a second.
 */
#include "hardware/CJXHardwareIO.h"

#include "common/CJXDeviceKeys.h"
#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each record is 16 bytes: seconds and microseconds (4 bytes each), type and code (2 bytes each)
// and value (4 bytes), all little-endian.
const int HARDWAREIO_RECORD_SIZE = 16;
const uint16_t HARDWAREIO_TYPE_KEY = 1;
const int HARDWAREIO_DISCARD_READS = 30;

// Set by a press that lit a dimmed screen: its release is not a key.
bool s_hardwareIoSwallowNextRelease = false;

} // namespace

const uint32_t CJXHardwareIO::s_uDelayForLongPress = 60;
const uint32_t CJXHardwareIO::s_uDelayForDistinguishKeys = 80;

namespace {

using HardKey = CJXDeviceKeys;

struct HardwareIoEntry {
    int code;
    CJXHardwareIO::SHardKey key;
};

const HardwareIoEntry HARDWAREIO_TABLE[] = {
    { 2, { 4047, HardKey::WIDGET_KEY_NUMERIC_ONE, HardKey::WIDGET_KEY_NUMERIC_LONG_ONE, 3 } },
    { 3, { 4047, HardKey::WIDGET_KEY_NUMERIC_TWO, HardKey::WIDGET_KEY_NUMERIC_LONG_TWO, 3 } },
    { 4, { 4047, HardKey::WIDGET_KEY_NUMERIC_THREE, HardKey::WIDGET_KEY_NUMERIC_LONG_THREE, 3 } },
    { 5, { 4047, HardKey::WIDGET_KEY_NUMERIC_FOUR, HardKey::WIDGET_KEY_NUMERIC_LONG_FOUR, 3 } },
    { 6, { 4047, HardKey::WIDGET_KEY_NUMERIC_FIVE, HardKey::WIDGET_KEY_NUMERIC_LONG_FIVE, 3 } },
    { 7, { 4047, HardKey::WIDGET_KEY_NUMERIC_SIX, HardKey::WIDGET_KEY_NUMERIC_LONG_SIX, 3 } },
    { 8, { 4047, HardKey::WIDGET_KEY_NUMERIC_SEVEN, HardKey::WIDGET_KEY_NUMERIC_LONG_SEVEN, 3 } },
    { 9, { 4047, HardKey::WIDGET_KEY_NUMERIC_EIGHT, HardKey::WIDGET_KEY_NUMERIC_LONG_EIGHT, 3 } },
    { 10, { 4047, HardKey::WIDGET_KEY_NUMERIC_NINE, HardKey::WIDGET_KEY_NUMERIC_LONG_NINE, 3 } },
    { 11, { 4047, HardKey::WIDGET_KEY_NUMERIC_ZERO, HardKey::WIDGET_KEY_NUMERIC_LONG_ZERO, 3 } },
    { 12, { 4047, HardKey::WIDGET_KEY_NUMERIC_MINUS, HardKey::WIDGET_KEY_NUMERIC_LONG_MINUS, 3 } },
    { 52, { 4047, HardKey::WIDGET_KEY_NUMERIC_POINT, HardKey::WIDGET_KEY_NUMERIC_LONG_POINT, 3 } },
    { 28, { 4001, HardKey::WIDGET_KEY_ENTER, 0, 1 } },
    { 46, { 4005, HardKey::WIDGET_KEY_CLEAR, HardKey::WIDGET_KEY_HARD_LONG_CLEAR, 1 } },
    { 48, { 4005, HardKey::WIDGET_KEY_BACK, 0, 1 } },
    { 50, { 4051, HardKey::WIDGET_KEY_MENU, HardKey::WIDGET_KEY_HARD_LONG_MENU, 1 } },
    { 59, { 4005, HardKey::WIDGET_KEY_FIRST_SCREEN, 0, 1 } },
    { 60, { 4005, HardKey::WIDGET_KEY_SECOND_SCREEN, 0, 1 } },
    { 61, { 4005, HardKey::WIDGET_KEY_THIRD_SCREEN, 0, 1 } },
    { 103, { 4001, HardKey::WIDGET_KEY_UP, HardKey::WIDGET_KEY_LONG_UP, 1 } },
    { 105, { 4001, HardKey::WIDGET_KEY_LEFT, HardKey::WIDGET_KEY_LONG_LEFT, 1 } },
    { 106, { 4001, HardKey::WIDGET_KEY_RIGHT, HardKey::WIDGET_KEY_LONG_RIGHT, 1 } },
    { 108, { 4001, HardKey::WIDGET_KEY_DOWN, HardKey::WIDGET_KEY_LONG_DOWN, 1 } },
};

struct HardwareIoTable {
    // Indexed by input code; codes not listed stay zero, so their marker is 0 and they count as no
    // key. s_iHardKeyCount must be larger than the largest listed code, 108, or the constructor
    // writes out of bounds.
    CJXHardwareIO::SHardKey keys[CJXHardwareIO::s_iHardKeyCount] = {};
    HardwareIoTable()
    {
        for (const HardwareIoEntry& entry : HARDWAREIO_TABLE)
            keys[entry.code] = entry.key;
    }
};

const HardwareIoTable s_hardwareIoTable;

uint32_t HardwareIoLe(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

} // namespace

const CJXHardwareIO::SHardKey* const CJXHardwareIO::s_tHardKeysExchangeData = s_hardwareIoTable.keys;

CJXHardwareIO::CJXHardwareIO() = default;

CJXHardwareIO::~CJXHardwareIO()
{
    CJXHardwareIO::DeInitialize();
}

bool CJXHardwareIO::Initialize()
{
    HardKeysDeviceOpen();
    // Suspending first makes the flag true, so the resume call always sees a change and connects
    // the notifier, whatever the flag was before.
    ConnectInputDevices(true);
    ConnectInputDevices(false);
    return CJXHardwareDevice::Initialize();
}

bool CJXHardwareIO::DeInitialize()
{
    ConnectInputDevices(true);
    HardKeysDeviceClose();
    return true;
}

bool CJXHardwareIO::HardKeysDeviceOpen()
{
    HardKeysDeviceClose();
    const int fd = open(CJXPlatform::Path8("/dev/JXHardKeys").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Descriptor 0 is used as the "no device" value throughout, so a 0 result is closed and
    // treated as failure; a negative result leaves the device closed.
    if (fd > 0) {
        m_iDescriptor = fd;
        m_bDeviceOpen = true;
        // The notifier is created here but only connected to the slot by ConnectInputDevices.
        if (!m_pNotifier)
            m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    } else if (fd == 0) {
        close(fd);
    }
    return m_bDeviceOpen;
}

void CJXHardwareIO::HardKeysDeviceClose()
{
    // The notifier goes first: it may not outlive its descriptor.
    if (m_pNotifier) {
        // A suspended notifier has already been disconnected.
        if (!m_bInputSuspended)
            disconnect(
                m_pNotifier, &QSocketNotifier::activated, this, &CJXHardwareIO::slotSendHardKeysJXEvents);
        m_pNotifier->setEnabled(false);
        delete m_pNotifier;
        m_pNotifier = nullptr;
    }
    if (m_iDescriptor > 0) {
        m_bDeviceOpen = false;
        close(m_iDescriptor);
        m_iDescriptor = 0;
    }
}

void CJXHardwareIO::ConnectInputDevices(bool suspend)
{
    if (suspend != m_bInputSuspended && m_pNotifier) {
        if (suspend)
            disconnect(
                m_pNotifier, &QSocketNotifier::activated, this, &CJXHardwareIO::slotSendHardKeysJXEvents);
        else
            connect(m_pNotifier, &QSocketNotifier::activated, this, &CJXHardwareIO::slotSendHardKeysJXEvents,
                Qt::AutoConnection);
    }
    m_bInputSuspended = suspend;
}

void CJXHardwareIO::SuspendInputDevices(bool suspend)
{
    if (suspend == m_bInputSuspended)
        return;
    // On resume, up to 30 pending records are read and thrown away so that presses made while
    // suspended are not delivered; a read returning 0 bytes ends the loop early.
    if (!suspend && m_bDeviceOpen && m_iDescriptor > 0) {
        unsigned char discard[HARDWAREIO_RECORD_SIZE];
        for (int i = 0; i < HARDWAREIO_DISCARD_READS; ++i)
            if (read(m_iDescriptor, discard, sizeof(discard)) == 0)
                break;
    }
    m_bInputSuspended = suspend;
}

void CJXHardwareIO::SendKeyEventToTarget(int key, int count)
{
    // Nothing is sent without a target or while keystrokes are blocked; otherwise a Qt key release
    // and a HARD_KEY_EVENT with the same key and count are both posted.
    if (!GetJXEventTarget() || m_bDoNotSendKeyStrokes)
        return;
    CJXHardwareDevice::SendKeyEventToTarget(key, count);
    SendJXEventToTarget(HARD_KEY_EVENT, static_cast<unsigned int>(key), static_cast<long>(count));
}

bool CJXHardwareIO::ReadRecord(SRecord& record)
{
    if (!m_bDeviceOpen || m_iDescriptor <= 0)
        return false;
    unsigned char bytes[HARDWAREIO_RECORD_SIZE];
    if (read(m_iDescriptor, bytes, sizeof(bytes)) != HARDWAREIO_RECORD_SIZE)
        return false;
    const uint32_t seconds = HardwareIoLe(bytes, 4);
    const uint32_t micros = HardwareIoLe(bytes + 4, 4);
    // The time is converted to hundredths of a second: 12 s and 345678 µs give 1200 + 34 = 1234,
    // which makes the 60 and 80 delays 0.6 s and 0.8 s.
    record.time = seconds * 100u + static_cast<uint32_t>(static_cast<int32_t>(micros) / 10000);
    record.type = static_cast<uint16_t>(HardwareIoLe(bytes + 8, 2));
    record.code = static_cast<uint16_t>(HardwareIoLe(bytes + 10, 2));
    record.value = static_cast<int32_t>(HardwareIoLe(bytes + 12, 4));
    // A short read or a record of another type is rejected; the code check keeps the table lookup
    // in range.
    return record.type == HARDWAREIO_TYPE_KEY && record.code < s_iHardKeyCount;
}

bool CJXHardwareIO::LongPressPassed(uint32_t time) const
{
    // True only while the key has not been released since the last press or repeat and more than
    // 60 hundredths have passed; the unsigned subtraction wraps if time is earlier than the last
    // event.
    return m_uLastEventTime >= m_uLastReleaseTime && time - m_uLastEventTime > s_uDelayForLongPress;
}

void CJXHardwareIO::MarkActivity(uint16_t code)
{
    m_uLastPressedKey = code;
    const SHardKey& entry = s_tHardKeysExchangeData[code];
    if (entry.marker == 0)
        return;
    // Keys not in the table still become the last pressed key but change nothing else.
    m_bEnterPressed = entry.key == HardKey::WIDGET_KEY_ENTER;
    if (m_bUserInteracted)
        return;
    m_bUserInteracted = true;
    // The first listed key pressed on a dimmed screen only lights it, and its release is later
    // swallowed instead of being sent.
    if (m_bScreenDimmed) {
        if (CJXHardware::CheckInstance())
            CJXHardware::GetInstance()->BacklitScreen();
        s_hardwareIoSwallowNextRelease = true;
    }
}

void CJXHardwareIO::slotSendHardKeysJXEvents(int)
{
    SRecord record;
    if (!ReadRecord(record))
        return;
    const uint16_t code = record.code;
    const uint32_t time = record.time;
    const SHardKey& entry = s_tHardKeysExchangeData[code];

    // Value 1 is a press and 2 a repeat; anything else is handled as a release below.
    if (record.value == 1 || record.value == 2) {
        // A different key restarts the click count at 1.
        if (code != m_uLastPressedKey) {
            m_iClickCounter = 1;
            m_uLastEventTime = time;
            MarkActivity(code);
        } else if (record.value == 1) {
            m_uLastEventTime = time;
            MarkActivity(code);
        } else if (LongPressPassed(time)) {
            // The first repeat after the delay only marks the hold and restarts timing; a long key
            // is sent at the next qualifying repeat. Holding from 1000 with repeats at 1061 and
            // 1122 sends it at 1122, then again at 1183 with count 2.
            if (m_iClickCounter != -1) {
                m_iClickCounter = -1;
                m_uLastEventTime = time;
                MarkActivity(code);
                return;
            }
            if (entry.key == HardKey::WIDGET_KEY_ENTER) {
                // Holding Enter asks once per hold for power-off, since m_uLongPressKey blocks
                // repeats of the request.
                if (m_uLongPressKey != code)
                    SendJXEventToTarget(POWER_EVENT, POWER_OFF_REQUEST, 0L);
                m_uLongPressKey = code;
            } else if (!s_hardwareIoSwallowNextRelease && entry.longKey != 0) {
                // Count 1 marks the first long event of a hold and 2 each later one; a pending
                // swallowed release suppresses them.
                SendKeyEventToTarget(entry.longKey, m_uLongPressKey != code ? 1 : 2);
                m_uLongPressKey = code;
            }
            m_iClickCounter = -1;
            m_uLastEventTime = time;
            MarkActivity(code);
        } else if (m_iClickCounter != -1) {
            MarkActivity(code);
        } else if (time - m_uLastEventTime >= s_uDelayForLongPress) {
            MarkActivity(code);
        }
        return;
    }

    // The release of the press that lit the screen is consumed here.
    if (s_hardwareIoSwallowNextRelease) {
        s_hardwareIoSwallowNextRelease = false;
        return;
    }
    // A release ending a long press sends nothing and resets the long-press state.
    if (m_iClickCounter < 0) {
        m_uLongPressKey = 0;
        m_iClickCounter = 0;
        return;
    }
    int previous;
    // Repeated releases of one key within 80 hundredths add to the count: releases at 500 and 560
    // give 1 then 2, while one at 600 restarts at 1. A hold longer than the long-press delay gives
    // previous -2, so count becomes -1.
    if (code == m_uLastReleasedKey) {
        if (LongPressPassed(time))
            previous = -2;
        else if (time - m_uLastReleaseTime > s_uDelayForDistinguishKeys)
            previous = 0;
        else
            previous = m_iClickCounter;
    } else if (LongPressPassed(time) && code == m_uLastPressedKey) {
        previous = -2;
    } else {
        previous = 0;
        m_uLongPressKey = 0;
    }
    const int count = previous + 1;
    m_uLastEventTime = time;
    m_uLastReleasedKey = code;
    m_uLastReleaseTime = time;
    m_iClickCounter = static_cast<int16_t>(count);
    // Only listed keys are sent, and only the menu key or keys of class 1 or 3.
    if (entry.marker != 0
        && (entry.key == HardKey::WIDGET_KEY_MENU || entry.keyClass == 1 || entry.keyClass == 3))
        SendKeyEventToTarget(entry.key, count);
}

void CJXHardwareIO::slotSendEnterHardKeyJXEvent(int)
{
    SRecord record;
    if (!ReadRecord(record))
        return;
    const SHardKey& entry = s_tHardKeysExchangeData[record.code];
    // A press of a listed key resets the click counter and records whether it is Enter; this slot
    // sends no event.
    if (record.value == 1 && entry.marker != 0) {
        m_iClickCounter = 0;
        m_bEnterPressed = entry.key == HardKey::WIDGET_KEY_ENTER;
    }
}
