#pragma once

class CJXEvent;
class QObject;

// What every hardware service shares: an enable flag and the object that
// receives its application events.
class CJXHardwareDevice {
public:
    CJXHardwareDevice();
    virtual ~CJXHardwareDevice();

    virtual bool Initialize();
    virtual bool DeInitialize();

    virtual void SetJXEventTarget(QObject* target);
    virtual void SendJXEventToTarget(unsigned short id, unsigned int wParam, long lParam);
    virtual void SendJXEventToTarget(unsigned short id, unsigned int wParam, double dParam);
    // Posts the event (Qt then owns it); without a target it is deleted.
    virtual void SendJXEventToTarget(CJXEvent* event);
    // A key-release event to the focus widget, or to the application when no
    // widget has the focus.
    virtual void SendKeyEventToTarget(int key, int count);

    void Enable(bool enable) { m_bEnabled = enable; }
    bool IsEnabled() const { return m_bEnabled; }
    QObject* GetJXEventTarget() const { return m_pEventTarget; }

private:
    bool m_bEnabled = false;
    QObject* m_pEventTarget = nullptr;
};
