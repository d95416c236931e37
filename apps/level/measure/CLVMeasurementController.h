#pragma once

#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementController.h"

#include <QObject>
#include <QString>

class CBValue;
class CBWExtend;
class CBWMeasurementParameters;
class CBWPoint;
class CBWSensorMeasurement;
class CWEGridController;

// The steps the straightness and flatness sensor controllers take alike.
// Each program names the controller's members its own way, so the members
// stay in the derived class and the steps take them as arguments. No
// meta-object of its own: the derived classes' meta-objects go on to
// CMSMeasurementController's.
class CLVMeasurementController : public CMSMeasurementController {
public:
    explicit CLVMeasurementController(QObject* parent);
    ~CLVMeasurementController() override;

    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;

    // The work's measurement parameters; null without grid controller or work.
    static CBWMeasurementParameters* GetMeasurementParameters();

    // Milliseconds between a stored reading and the route's step; tests lower it.
    static int s_iRouteDelayMs;

protected:
    enum : int { PENDING_SWITCH_NONE = 0, PENDING_SWITCH_DIMENSIONS = 1, PENDING_SWITCH_RESULTS = 2 };

    // The yes/no question whether to cancel the running measurement.
    virtual bool AskCancelMeasurement() = 0;
    // Opens the results screen shown last; each program has its own switch.
    virtual void OpenLastResultsScreen() = 0;

    static CWEGridController* Grid();
    // Copies the parameters' flags, offset and tube list; without parameters
    // the flags are false, the offset undefined and the list empty.
    static CBWMeasurementParameters* CopyParameters(
        bool& autoOffset, bool& extendByTube, bool& autoRouting, CBValue& offset, CBWExtend& extend);
    QString StatusMessage(bool laserAdjustment) const;
    // Checks the focused point and the sensor and requests one averaged reading.
    bool TakePoint(CBWPoint* point);
    void CancelOnDeviceStatus(CMDCommon::EDeviceStatus status, bool pointPending);
    // An invalid reading: not ready, and the user is told.
    void RefuseReading();
    // Adds a copy of the reading to the point (nothing without one) and autosaves.
    static void AddReading(CBWPoint* point, const CBWSensorMeasurement& reading, bool autoOffset,
        const CBValue& offset, bool extendByTube, const CBWExtend& extend);
    // After a stored reading: the deferred key's screen, or the refresh and the
    // route's step (or ready for the next point).
    void FinishStoring(int& pendingSwitch, bool autoRouting, bool& pointPending);
    // Opens the screen a key deferred during the measurement; false when none was.
    bool RunPendingSwitch(int& pendingSwitch);
    // Yes cancels; answers true when the user said No and a reading that
    // came meanwhile is to be stored now.
    bool AnswerCancelQuestion(bool& pointPending);
    bool HandleHardKey(long key, long takePointCommand, int& pendingSwitch);
    // The application keys' menu commands while a measurement runs.
    bool HandleMeasuringCommand(long command, int refusedHintSeconds, bool refusedHintKept);
    // Counts the visible points of the grid's first columns and rows and hints
    // whether any are left to measure.
    static void ShowRouteProgress(CWEGridController& grid, int firstCount, int secondCount);
    void PostPointRefresh();
    static void ShowInfoHint(int text, int seconds, bool kept);
    static void ShowWarningHint(int text, int seconds);
};
