/*
 * Turns posted hardware events into Qt signals for the GUI. Posted CJXEvent objects go through
 * TranslateEvent, which switches on the message id and re-emits each known id as one signal with
 * its parameters. Sensor events are unpacked directly in event(). One battery state starts a
 * delayed check that reads the hardware unit's battery data and may ask the application to quit at
 * once.
 */
#include "hardware/CJXHardwareEventsReceiver.h"

#include "common/CJXEvent.h"
#include "common/CJXEventSensor.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"

#include <QEvent>
#include <QString>
#include <QTimer>

int CJXHardwareEventsReceiver::s_iQuitCheckDelayMs = 5000;

CJXHardwareEventsReceiver::CJXHardwareEventsReceiver(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CJXHardwareEventsReceiver::~CJXHardwareEventsReceiver() = default;

bool CJXHardwareEventsReceiver::event(QEvent* e)
{
    if (!e)
        return QObject::event(e);
    const int type = e->type();
    // Both CJXEvent types are consumed here and never reach QObject::event.
    if (type == CJXEvent::EVENT_TYPE || type == CJXEvent::EVENT_TYPE_FLAGGED) {
        TranslateEvent(static_cast<CJXEvent*>(e));
        return true;
    }
    if (type == CJXEventSensor::EVENT_TYPE) {
        // The event is reported as handled even when the cast fails and no signal is emitted; the
        // done flag is true only for TASK_STATUS_DONE.
        if (CJXEventSensor* sensor = dynamic_cast<CJXEventSensor*>(e))
            emit signalSensorChanged(sensor->m_iInterfaceId, sensor->m_iTaskId, sensor->m_ValueSet,
                sensor->m_eTaskStatus == CJXEventSensor::TASK_STATUS_DONE);
        return true;
    }
    return QObject::event(e);
}

void CJXHardwareEventsReceiver::TranslateEvent(CJXEvent* event)
{
    if (!event)
        return;
    const int wParam = static_cast<int>(event->GetWParam());
    const int lParam = static_cast<int>(event->GetLParam());
    switch (event->GetMessageId()) {
    case 4004:
        // Message 4004 carries a battery state in wParam, remapped for the signal: 2 gives 0, 3
        // gives 2 and 4 gives 1; any other value but 8 is dropped.
        switch (wParam) {
        case 2:
            emit signalBatteryChanged(0);
            break;
        case 3:
            emit signalBatteryChanged(2);
            break;
        case 4:
            emit signalBatteryChanged(1);
            // With a nonzero power-management profile, the battery is checked again after
            // s_iQuitCheckDelayMs; profile 0 skips the check.
            if (CJXHardware::CheckInstance() && CJXHardware::GetInstance()->GetCurrentPMProfile() != 0)
                QTimer::singleShot(
                    s_iQuitCheckDelayMs, this, &CJXHardwareEventsReceiver::slotSendQuitApplicationSignal);
            break;
        case 8:
            emit signalQuitApplication(false);
            break;
        default:
            break;
        }
        break;
    case 4049:
        emit signalHardKeyPressed(wParam, lParam);
        break;
    case 4050:
        emit signalChangeSleepMode();
        break;
    case 4056:
        emit signalPendriveChanged(1);
        break;
    case 4057:
        emit signalPendriveChanged(0);
        break;
    case 4058:
        emit signalUSBKeyboardChanged(1);
        break;
    case 4059:
        emit signalUSBKeyboardChanged(0);
        break;
    case 4060:
        emit signalPendriveUpgrade(wParam, lParam);
        break;
    default:
        break;
    }
}

void CJXHardwareEventsReceiver::slotSendQuitApplicationSignal()
{
    if (!CJXHardware::CheckInstance())
        return;
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    // Without a hardware object, an enabled unit or readable battery data, nothing is emitted.
    if (!unit || !unit->IsEnabled())
        return;
    int status = 0;
    int charge = 100;
    int fullScale = 100;
    if (!unit->GetBatteryData(status, charge, fullScale))
        return;
    // The quit is immediate only when the empty flag is set and the charge is under 5 percent of
    // full scale: charge 4 of 100 gives 4.0 and quits, 5 of 100 does not; a zero full scale is
    // excluded so nothing is divided by it.
    if ((status & CJXHardwareUnit::BATTERY_EMPTY) && fullScale != 0
        && double(charge) * 100.0 / double(fullScale) < 5.0)
        emit signalQuitApplication(true);
}
