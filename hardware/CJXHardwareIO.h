#pragma once

#include "hardware/CJXHardwareDevice.h"

#include <QObject>

#include <cstdint>

class QSocketNotifier;

// The hard keys: reads the key records of the key device, maps them to the
// device key codes, recognises repeated clicks and long presses and posts
// each key as a Qt key event and as the hard-key application event. It also
// records user activity for the idle handling of the hardware object.
class CJXHardwareIO : public QObject, public CJXHardwareDevice {
    Q_OBJECT
public:
    enum : unsigned short { HARD_KEY_EVENT = 4049, POWER_EVENT = 4004 };
    enum : unsigned int { POWER_OFF_REQUEST = 8 };

    // One entry of the key table, indexed by the Linux key code.
    struct SHardKey {
        uint16_t marker; // 0: not a hard key
        uint16_t key;
        uint16_t longKey; // 0: none
        uint16_t keyClass;
    };
    static const int s_iHardKeyCount = 128;
    // Indexed by the Linux key code, s_iHardKeyCount entries.
    static const SHardKey* const s_tHardKeysExchangeData;

    // In hundredths of a second.
    static const uint32_t s_uDelayForLongPress;
    static const uint32_t s_uDelayForDistinguishKeys;

    CJXHardwareIO();
    ~CJXHardwareIO() override;

    bool Initialize() override;
    bool DeInitialize() override;
    void SendKeyEventToTarget(int key, int count) override;

    bool HardKeysDeviceOpen();
    void HardKeysDeviceClose();
    void ConnectInputDevices(bool suspend);
    void SuspendInputDevices(bool suspend);
    bool GetInputDevicesSuspended() const { return m_bInputSuspended; }
    void DoNotSendKeyStrokes(bool suppress) { m_bDoNotSendKeyStrokes = suppress; }

    bool HasUserInteracted() const { return m_bUserInteracted; }
    void UserInteractionAcknowledgement() { m_bUserInteracted = false; }
    bool IsEnterPressed() const { return m_bEnterPressed; }
    void EnterAcknowledgement() { m_bEnterPressed = false; }
    void SetDimmedScreen(bool dimmed) { m_bScreenDimmed = dimmed; }

public slots:
    void slotSendHardKeysJXEvents(int fd);
    void slotSendEnterHardKeyJXEvent(int fd);

private:
    struct SRecord {
        uint32_t time; // hundredths of a second
        uint16_t type;
        uint16_t code;
        int32_t value;
    };
    // One whole record, or false.
    bool ReadRecord(SRecord& record);
    void MarkActivity(uint16_t code);
    bool LongPressPassed(uint32_t time) const;

    bool m_bDeviceOpen = false;
    int m_iDescriptor = 0;
    bool m_bInputSuspended = true;
    QSocketNotifier* m_pNotifier = nullptr;
    // Read by the hardware thread.
    volatile bool m_bUserInteracted = false;
    bool m_bEnterPressed = false;
    bool m_bScreenDimmed = false;
    uint16_t m_uLastPressedKey = 0;
    uint16_t m_uLastReleasedKey = 0;
    uint16_t m_uLongPressKey = 0;
    int16_t m_iClickCounter = 0;
    uint32_t m_uLastEventTime = 0;
    uint32_t m_uLastReleaseTime = 0;
    bool m_bDoNotSendKeyStrokes = false;
};
