#pragma once

#include "basemodel/CBValue.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementController.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <QObject>
#include <QString>

#include <optional>

class CBWManualMeasurement;
class CBWMeasurementParameters;
class CBWPoint;
class CWEGridController;
class CWEViewController;

// The steps the straightness and flatness sensor controllers take alike,
// with the state they keep alike. No meta-object of its own: the derived
// classes' meta-objects go on to CMSMeasurementController's.
class CLVMeasurementController : public CMSMeasurementController {
public:
    explicit CLVMeasurementController(QObject* parent);
    ~CLVMeasurementController() override;

    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    // The screen closes: what it deferred is dropped with it.
    bool ControllerStop() override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;

    // Stores the template reading at the focused point, with the deferred
    // key's screen or the route's step after it.
    virtual void StoreReading() = 0;
    void SetAutoRouting(bool on);

    // The work's measurement parameters; null without grid controller or work.
    static CBWMeasurementParameters* GetMeasurementParameters();
    // The grid's point at the view's focus; null when either is missing.
    static CBWPoint* PointInFocus(const CWEViewController* view);

    // Milliseconds between a stored reading and the route's step; tests lower it.
    static int s_iRouteDelayMs;

protected:
    enum : int { PENDING_SWITCH_NONE = 0, PENDING_SWITCH_DIMENSIONS = 1, PENDING_SWITCH_RESULTS = 2 };

public:
    // The screen a key asked for while measuring, opened when it ends.
    int m_iPendingSwitch = PENDING_SWITCH_NONE;
    bool m_bLaserAdjustmentShown = false;
    bool m_bAutoOffset = false;
    bool m_bExtendByTube = false;
    bool m_bAutoRouting = false;
    bool m_bQuestionOpen = false;
    // A reading came while the cancel question was open.
    bool m_bPointPending = false;
    CBValue m_AutoOffset;
    CBWExtend m_Extend;
    double m_dAveraging;
    // The reading being taken, copied to the point when stored.
    CBWSensorMeasurement m_Measurement;

protected:
    // The grid's point at the program's view focus; null without either.
    virtual CBWPoint* FocusedPoint() const = 0;
    // Yes cancels; No stores a reading that came meanwhile.
    virtual bool AskCancelMeasurement();
    // Opens the results screen shown last; each program has its own switch.
    virtual void OpenLastResultsScreen() = 0;

    static CWEGridController* Grid();
    // No question open, no reading waiting for it, no screen deferred.
    void ClearPending();
    // Copies the parameters' flags, offset and tube list; without parameters
    // the flags are false, the offset undefined and the list empty.
    CBWMeasurementParameters* CopyParameters();
    QString StatusMessage() const;
    // Checks the focused point and the sensor and requests one averaged reading.
    bool TakePoint(CBWPoint* point);
    // An invalid reading: not ready, and the user is told.
    void RefuseReading();
    // A valid reading in the template: held while the cancel question is
    // open, stored otherwise.
    void AcceptReading();
    // Adds a copy of the template reading to the point (nothing without one)
    // and autosaves.
    void AddReading(CBWPoint* point);
    // Whether `point` takes a reading typed by hand: there is one, it is
    // shown and no entry runs; the user is told why not.
    static bool CanEnterReading(const CBWPoint* point, bool entryInProgress);
    // Keeps a reading typed by hand at `point` with the work's offset,
    // autosaves, then has `screen` refresh and the route take its step.
    void StoreTypedReading(CBWPoint& point, CBWManualMeasurement* reading, QObject* screen);
    // After a stored reading: the deferred key's screen, or the refresh and the
    // route's step (or ready for the next point).
    void FinishStoring();
    // Opens the screen a key deferred during the measurement; false when none was.
    bool RunPendingSwitch();
    // Stores the template reading at the focused point (nothing without one),
    // then finishes as after every stored reading, so that a deferred screen
    // and the measuring state never stay behind.
    void StoreAtFocusedPoint();
    // The route's step after a stored reading: the deferred screen, or the
    // focus moved on; then ready.
    void TakeRouteStep();
    // Moves the focus along the program's route and hints what is left;
    // nothing without the program's view.
    virtual void MoveAlongRoute(CWEGridController& grid) = 0;

    // The manual controllers' keys. Enter and the measure key take the
    // focused point; the set-up and results keys during an entry defer their
    // screen and end the entry. Nothing when the key goes on to the program's
    // own handling.
    std::optional<bool> ManualEntryKey(long key, long takePointCommand, bool entryInProgress);
    // The manual controllers' menu commands: take point, the application
    // keys' commands and, during an entry, the common commands refused.
    std::optional<bool> ManualEntryCommand(long command, long takePointCommand, bool entryInProgress,
        int refusedHintSeconds, bool refusedHintKept);
    // The application keys' menu commands act as those keys; nothing for
    // any other command.
    std::optional<bool> ApplicationKeyCommand(long command);
    // Ends a typed entry (the manual controllers); nothing here.
    virtual void EndManualEntry() { }
    // After a typed value's pause: true when the route takes its step; else
    // a screen a key deferred opens now.
    bool RouteStepAfterEntry();
    bool HandleHardKey(long key, long takePointCommand);
    // The application keys' menu commands while a measurement runs.
    bool HandleMeasuringCommand(long command, int refusedHintSeconds, bool refusedHintKept);
    // Counts the visible points of the grid's first columns and rows and hints
    // whether any are left to measure.
    static void ShowRouteProgress(CWEGridController& grid, int firstCount, int secondCount);
    void PostPointRefresh();
    static void ShowInfoHint(int text, int seconds, bool kept);
    static void ShowWarningHint(int text, int seconds);

private:
    // The route's step after a stored reading, s_iRouteDelayMs later, unless
    // the screen has closed meanwhile.
    void PostRouteStep();

    // Counts the screen's closings: a route step runs only in the opening
    // that scheduled it.
    int m_iOpening = 0;
};
