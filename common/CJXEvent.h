#pragma once

#include <QEvent>

// The application's own notification, posted to the GUI thread from whatever
// thread notices the change. The meaning of the message identifier and the
// three parameters belongs to the posting subsystem.
class CJXEvent : public QEvent {
public:
    enum : int {
        EVENT_TYPE = 32345,
        // The type used when the event is built with the type flag set.
        EVENT_TYPE_FLAGGED = 32453
    };

    CJXEvent();
    CJXEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam);
    CJXEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam, bool flag);
    // Copies the fields of other (not its type); null gives a default event.
    explicit CJXEvent(CJXEvent* other);
    ~CJXEvent() override;

    virtual bool Initialize();
    virtual bool DeInitialize();

    void SetEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam);

    void SetMessageId(unsigned short messageId) { m_uMessageId = messageId; }
    void SetWParam(unsigned int wParam) { m_uWParam = wParam; }
    void SetLParam(long lParam) { m_lLParam = lParam; }
    void SetDParam(double dParam) { m_dDParam = dParam; }

    unsigned short GetMessageId() const { return m_uMessageId; }
    unsigned int GetWParam() const { return m_uWParam; }
    long GetLParam() const { return m_lLParam; }
    double GetDParam() const { return m_dDParam; }

private:
    unsigned short m_uMessageId;
    unsigned int m_uWParam;
    long m_lLParam;
    double m_dDParam;
};
