/*
 * Holds the shared base behaviour of the hardware services: an enable flag and one QObject target
 * that receives posted application events. Each event path builds a CJXEvent or QKeyEvent and
 * hands it to Qt's event queue, so delivery happens later on the receiver's thread.
 */
#include "hardware/CJXHardwareDevice.h"

#include "common/CJXEvent.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

CJXHardwareDevice::CJXHardwareDevice() = default;

CJXHardwareDevice::~CJXHardwareDevice()
{
    // Not virtual here: the derived parts are already gone.
    CJXHardwareDevice::DeInitialize();
}

bool CJXHardwareDevice::Initialize()
{
    // Enabling also clears any target, so a caller must set the event target after Initialize, not
    // before.
    m_bEnabled = true;
    SetJXEventTarget(nullptr);
    return true;
}

bool CJXHardwareDevice::DeInitialize()
{
    m_bEnabled = false;
    m_pEventTarget = nullptr;
    return true;
}

void CJXHardwareDevice::SetJXEventTarget(QObject* target)
{
    m_pEventTarget = target;
}

void CJXHardwareDevice::SendJXEventToTarget(unsigned short id, unsigned int wParam, long lParam)
{
    // The long overload leaves the double parameter at 0.0; the double overload below leaves the
    // long parameter at 0.
    SendJXEventToTarget(new CJXEvent(id, wParam, lParam, 0.0));
}

void CJXHardwareDevice::SendJXEventToTarget(unsigned short id, unsigned int wParam, double dParam)
{
    SendJXEventToTarget(new CJXEvent(id, wParam, 0, dParam));
}

void CJXHardwareDevice::SendJXEventToTarget(CJXEvent* event)
{
    if (!event)
        return;
    if (!m_pEventTarget) {
        delete event;
        return;
    }
    QCoreApplication::postEvent(m_pEventTarget, event);
}

void CJXHardwareDevice::SendKeyEventToTarget(int key, int count)
{
    // Only a release is posted, with empty text and no autorepeat; the count is cut to 16 bits by
    // the cast.
    QObject* receiver = QApplication::focusWidget();
    if (!receiver)
        receiver = QCoreApplication::instance();
    if (!receiver)
        return;
    QCoreApplication::postEvent(receiver,
        new QKeyEvent(
            QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, static_cast<quint16>(count)));
}
