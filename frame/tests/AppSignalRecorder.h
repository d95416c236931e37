/*
 * Test helper QObject whose slots each append a fixed tag to slotsRun, so a test can connect
 * signals to it and afterwards check which slots fired and in what order.
 */
#pragma once

#include "common/CJXValueSet.h"

#include <QObject>
#include <QStringList>

class QWidget;

// Has every slot of the window signal mask and records which one ran.
class AppSignalRecorder : public QObject {
    Q_OBJECT
public:
    // Grows by one entry per slot call, in call order; nothing in this class ever clears it.
    QStringList slotsRun;

public slots:
    void slotFocusChanged(QWidget*) { slotsRun << "focus"; }
    void slotUnitsChanged() { slotsRun << "units"; }
    void slotLanguageChanged() { slotsRun << "language"; }
    void slotSensorChanged(long, long, CJXValueSet, bool) { slotsRun << "sensor"; }
    void slotBatteryChanged(int) { slotsRun << "battery"; }
    void slotPendriveChanged(int) { slotsRun << "pendrive"; }
    void slotUSBKeyboardChanged(int) { slotsRun << "keyboard"; }
    void slotQuitApplication(bool) { slotsRun << "quit"; }
    void slotChangeSleepMode() { slotsRun << "sleep"; }
    void slotHardKeyPressed(int, int) { slotsRun << "hardkey"; }
};
