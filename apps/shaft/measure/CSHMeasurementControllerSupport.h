#pragma once

#include <QColor>

class CJXMeasurementProgressWidget;
class CMDDeviceInterface;
class CSHGyrentaMeasurementOvalController;
class CSHMeasurementOvalController;
class CSHMeasurementOvalModel;
class QString;
class QWidget;

// Steps the measurement controllers of the sensor families share.
namespace shmeasure {

// A text in the status bar.
void ShowStatus(int text);
// A message or warning hint of ten seconds on the active window.
void ShowHint(int text);
void ShowWarningHint(int text);

// True when the profile switches the automatic sweep start off.
bool SweepAutoStartOff();

// Reads one logged sample of a Vesk sensor; false when a coordinate or the
// angle cannot be read, the angle is undefined, or the laser-position status
// says the laser was off the detector (an unreadable status counts as on).
bool ReadVeskSample(CMDDeviceInterface* device, int id, int i, double& x1, double& y1, double& x2, double& y2,
    double& angle);

// Moves a static model's position for a joystick or digit key; false for
// other keys, which leave the position as it is.
template <class Model> bool SelectStaticPosition(Model& model, long key);
double StaticPositionOfKey(long key, bool& previous, bool& next);

// The quality colour of a static measurement from its points and span.
QColor StaticQualityColor(const CSHMeasurementOvalModel* model, double range);

// Requests the point at the selected position of a Gyrenta static measurement.
bool GyrentaStaticTakePoint(CSHGyrentaMeasurementOvalController& controller, double position);

// The span turned so far as the points text of a sweep or pass.
QString SpanPointsText(const CSHMeasurementOvalController& controller);
// The quality colour of a sweep or pass from its span; `liveLimits` asks more
// of the live colour. The colour is kept for the moments the sensor cannot tell.
QColor SpanQualityColor(const CSHMeasurementOvalController& controller, bool live, bool liveLimits);
// The base message of a sweep or pass: while measuring, 1665 reads as 2761.
QString MeasuringMessage(const CSHMeasurementOvalController& controller, const QString& message);
// The message of a pass: ready or measuring while the laser is seen, else
// the base message.
QString PassMessage(const CSHMeasurementOvalController& controller, const QString& message);
// The hint after a short pass: the evaluation failed, or the span was low.
void ShowLowAngleWarning(const CSHMeasurementOvalModel* model);
// Ends a running measurement the way leaving the screen does.
void EndByLeaving(CSHMeasurementOvalController& controller);
// The Enter key of a sweep or pass: starts when ready, ends when measuring,
// measures again when finished; false in the other states.
bool SpanEnterKey(CSHMeasurementOvalController& controller, bool repaintOnRestart);
// The end and start entries of a sweep's or pass's menu; false for others.
bool SpanSoftKey(CSHMeasurementOvalController& controller, long option, bool resetOnStart);
// Asks whether to cancel the running measurement; true for yes.
bool AskCancel();

// What a hard key of a Gyrenta or Vesk sweep or pass comes to.
enum class ESpanKey { Done, Cancel, Base };
// While the sensor is awaited (the wait state of a running measurement, or
// `awaited`) a key only shows 1808; Enter starts, ends or measures again;
// F2 and C while measuring ask to cancel (Cancel for yes); C does nothing
// otherwise. Base: the key is the controller's base's.
ESpanKey SpanHardKey(CSHMeasurementOvalController& controller, long key, bool awaited, bool repaintOnRestart);
// The menu entries of a Gyrenta or Vesk sweep or pass: only 1808 while a
// running measurement waits, then the end and start entries; false for
// the base's.
bool SpanMenuOption(CSHMeasurementOvalController& controller, long option, bool resetOnStart);

// Before an automatic start: a finished measurement is made ready again at
// the angle; a laser adjustment clears the span and returns true.
bool AutoStartRearm(CSHMeasurementOvalController& controller, double angle);
// The shaft's turn while ready for an automatic start.
enum class EReadyTurn { Jump, Waiting, Turned };
// Widens the span by the angle: a jump of the reading starts the span again;
// Turned once the span reaches `startRotation`.
EReadyTurn ReadyTurn(CSHMeasurementOvalController& controller, double angle, double startRotation);

// Marks on the dial the stretch turned while the sensor was not ready and
// takes it off when the shaft turns it again ready; `open` and `stretchAngle`
// are the sweep's own state. True when the measured range wants a redraw.
bool TrackWrongStretch(CJXMeasurementProgressWidget* dial, int state, bool grew, double angle, bool& open,
    double& stretchAngle);

template <class Model> bool SelectStaticPosition(Model& model, long key)
{
    bool previous = false;
    bool next = false;
    const double position = StaticPositionOfKey(key, previous, next);
    if (previous)
        model.PreviousPosition();
    else if (next)
        model.NextPosition();
    else if (position >= 0.0)
        model.SetSensorAngle(position);
    else
        return false;
    return true;
}

} // namespace shmeasure
