/*
 * Implements the posted event: each constructor fixes the Qt event type once, from EVENT_TYPE or,
 * when the flag is set, EVENT_TYPE_FLAGGED, and then fills the message identifier and the three
 * parameters.
 */
#include "common/CJXEvent.h"

CJXEvent::CJXEvent()
    : QEvent(QEvent::Type(EVENT_TYPE))
{
    // The qualified call stays on this class's Initialize, whatever a derived class overrides.
    CJXEvent::Initialize();
}

CJXEvent::CJXEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam)
    : QEvent(QEvent::Type(EVENT_TYPE))
{
    SetEvent(messageId, wParam, lParam, dParam);
}

CJXEvent::CJXEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam, bool flag)
    : QEvent(QEvent::Type(flag ? EVENT_TYPE_FLAGGED : EVENT_TYPE))
{
    SetEvent(messageId, wParam, lParam, dParam);
}

CJXEvent::CJXEvent(CJXEvent* other)
    : QEvent(QEvent::Type(EVENT_TYPE))
{
    // Zeroing the fields first is what yields the default event when other is null.
    CJXEvent::Initialize();
    if (other)
        SetEvent(other->m_uMessageId, other->m_uWParam, other->m_lLParam, other->m_dDParam);
}

CJXEvent::~CJXEvent()
{
    CJXEvent::DeInitialize();
}

bool CJXEvent::Initialize()
{
    SetEvent(0, 0, 0, 0.0);
    return true;
}

bool CJXEvent::DeInitialize()
{
    return true;
}

void CJXEvent::SetEvent(unsigned short messageId, unsigned int wParam, long lParam, double dParam)
{
    m_uMessageId = messageId;
    m_uWParam = wParam;
    m_lLParam = lParam;
    m_dDParam = dParam;
}
