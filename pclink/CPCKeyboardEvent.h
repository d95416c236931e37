#pragma once

#include <QEvent>
#include <QList>

// One record of the key device on its way from the listener thread to the
// GUI thread.
class CPCKeyboardEvent : public QEvent {
public:
    static constexpr int EVENT_TYPE = 4000;

    // The value of a key record.
    enum EKeyStatus : int {
        KEY_RELEASED = 0,
        KEY_PRESSED = 1,
        KEY_REPEATED = 2,
    };

    CPCKeyboardEvent(int key, int status);
    ~CPCKeyboardEvent() override;

    int GetKey() const { return m_iKey; }
    int GetStatus() const { return m_iStatus; }

private:
    int m_iKey;
    int m_iStatus;
};

// Told of every key event of a sender.
class CPCKeyboardEventReceiver {
public:
    virtual ~CPCKeyboardEventReceiver();
    virtual void OnKeyboardEvent(int key, int status);
};

// Hands key events to its receivers, in the order they were added.
class CPCKeyboardEventSender {
public:
    virtual ~CPCKeyboardEventSender();

    void AddReceiver(CPCKeyboardEventReceiver* receiver);
    void RemoveReceiver(CPCKeyboardEventReceiver* receiver);
    void RemoveAllReceivers();
    virtual void KeyboardEvent(int key, int status);

private:
    QList<CPCKeyboardEventReceiver*> m_Receivers;
};
