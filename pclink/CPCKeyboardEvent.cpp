/*
 * Carries key records as Qt events and fans them out. A sender keeps pointers to receivers,
 * without owning them, and calls each one's OnKeyboardEvent in the order they were added. The base
 * receiver ignores every event.
 */
#include "pclink/CPCKeyboardEvent.h"

CPCKeyboardEvent::CPCKeyboardEvent(int key, int status)
    : QEvent(QEvent::Type(EVENT_TYPE))
    , m_iKey(key)
    , m_iStatus(status)
{
}

CPCKeyboardEvent::~CPCKeyboardEvent() = default;

CPCKeyboardEventReceiver::~CPCKeyboardEventReceiver() = default;

void CPCKeyboardEventReceiver::OnKeyboardEvent(int key, int status)
{
    Q_UNUSED(key);
    Q_UNUSED(status);
}

CPCKeyboardEventSender::~CPCKeyboardEventSender()
{
    RemoveAllReceivers();
}

void CPCKeyboardEventSender::AddReceiver(CPCKeyboardEventReceiver* receiver)
{
    // A null receiver, or one already in the list, is not added, so each receiver is told once per
    // event.
    if (receiver && !m_Receivers.contains(receiver))
        m_Receivers.append(receiver);
}

void CPCKeyboardEventSender::RemoveReceiver(CPCKeyboardEventReceiver* receiver)
{
    m_Receivers.removeAll(receiver);
}

void CPCKeyboardEventSender::RemoveAllReceivers()
{
    m_Receivers.clear();
}

void CPCKeyboardEventSender::KeyboardEvent(int key, int status)
{
    for (CPCKeyboardEventReceiver* receiver : m_Receivers)
        receiver->OnKeyboardEvent(key, status);
}
