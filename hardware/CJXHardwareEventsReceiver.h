#pragma once

#include "common/CJXValueSet.h"

#include <QObject>

class CJXEvent;
class QEvent;

// The event target of the hardware services and of the device layer: turns
// their posted events into signals on the GUI thread.
class CJXHardwareEventsReceiver : public QObject {
    Q_OBJECT
public:
    CJXHardwareEventsReceiver(QObject* parent = nullptr, const char* name = nullptr);
    ~CJXHardwareEventsReceiver() override;

    bool event(QEvent* e) override;
    virtual void TranslateEvent(CJXEvent* event);

    // Wait before the empty battery is checked again; tests lower it.
    static int s_iQuitCheckDelayMs;

signals:
    void signalSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone);
    void signalBatteryChanged(int a_iBatteryState);
    void signalPendriveChanged(int a_iPenDriveState);
    void signalPendriveUpgrade(int a_iId1, int a_iId2);
    void signalUSBKeyboardChanged(int a_iKeyboardState);
    void signalQuitApplication(bool a_bImmediately);
    void signalChangeSleepMode();
    void signalHardKeyPressed(int a_iKey, int a_iCount);

public slots:
    void slotSendQuitApplicationSignal();
};
