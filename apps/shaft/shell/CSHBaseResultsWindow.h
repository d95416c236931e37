#pragma once

#include "apps/shaft/shell/CSHWindow.h"
#include "basemodel/SCouplingResult.h"

#include <QPoint>
#include <Qt>

class CBBaseMeasurement;
class CBCoupling;
class QWidget;

// Base of the result screens: stepping from coupling to coupling with the
// warnings for couplings without usable measurements, the question after a
// move whether to measure or move again, and the mirrored train view.
class CSHBaseResultsWindow : public CSHWindow {
    Q_OBJECT
public:
    // Answers of AskMeasureOrMove.
    enum EMeasureOrMove : int { MEASURE_AGAIN = 1, MOVE_AGAIN = 2, NEITHER = 3 };
    // Where a switch asked for results leads.
    enum : int {
        WINDOW_RESULTS_REQUEST = CSHWindowManager::WINDOW_RESULTS_REQUEST,
        WINDOW_ALL_IN_ONE_RESULTS = CSHWindowManager::WINDOW_ALL_IN_ONE_RESULTS,
        WINDOW_MOVE = CSHWindowManager::WINDOW_MOVE
    };
    // The tolerance LEDs of the result screens.
    enum : int { LED_GOOD = 0x40, LED_ACCEPTABLE = 0x10, LED_POOR = 0x08, LED_BAD = 0x04, LED_TOLERANCES = 0x5C };

    explicit CSHBaseResultsWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHBaseResultsWindow() override;

    virtual void RequestMeasurementAfterMove();
    // Recomputes and redraws the screen's results.
    virtual void UpdateResults() = 0;
    virtual void SwitchToCoupling(int index);
    virtual bool IsMeasurementAfterMoveRequired();
    virtual bool IsLastMeasurementMove();
    virtual bool HasMeasurements();
    virtual bool HasMeasurementUsedToAverage();
    virtual void RotateView();
    // One coupling back (cyclic), then the screen's own update; the screens
    // that step couplings give SwitchToNextElement the other way.
    virtual void SwitchToPreviousElement();

    // Whether the train has couplings to step between, and whether it is
    // drawn mirrored.
    static bool CanStepCouplings();
    static bool IsViewRotated();
    // One coupling towards the right or left of the train as drawn: in the
    // rotated view the right one comes before.
    void StepCouplingAsDrawn(bool right);
    // Long left or right: one element of the current selection on, as
    // drawn; false for other keys or with nothing to select.
    bool StepElementByLongKey(int key);

    int AskMeasureOrMove();
    void ShowMeasureAfterMoveHint();
    static bool IsLastMeasurementMove(CBCoupling* coupling);
    // The smileys of a coupling's tolerance: one set of good, acceptable and
    // bad faces per kind of tolerance (the maximum values separate by
    // direction have one set per direction).
    enum ESmileySet : int {
        SMILEYS_PLAIN = 0,
        SMILEYS_MAX_VALUES = 1,
        SMILEYS_HORIZONTAL = 2,
        SMILEYS_VERTICAL = 3
    };
    static int SmileySet(CBCoupling* coupling, EDirection direction);
    // The face of a level (0 good, 1 acceptable, 2 bad) in a set.
    static long SmileyPicture(int level, int set);
    // The LED of the coupling's worse direction, measured result to target:
    // good, acceptable, poor or bad.
    static int CouplingToleranceLed(CBCoupling* coupling);
    // True when it switched to another screen: the caller must not refresh.
    bool CheckCouplingResults();
    // The standard deviation of a Brixel sweep, static, oval or pass
    // measurement as a hint (text 2644); nothing for other measurements or
    // an undefined or zero deviation.
    void ShowStandardDeviationHint(CBBaseMeasurement* measurement);

    // Where the flange details popup goes for a flange machine left or right
    // of the coupling.
    static const QPoint FLANGEDETAILS_POPUP_POS_LEFT;
    static const QPoint FLANGEDETAILS_POPUP_POS_RIGHT;

    // Delay before the question after a move; tests shorten it.
    static int s_iAskAfterMoveDelayMs;

protected:
    // One coupling on or back (cyclic) when the train has couplings to step
    // between, then AfterCouplingStep.
    void StepCouplingCyclic(bool next);
    // After a step to another coupling: the results of the new one.
    virtual void AfterCouplingStep();
    // RotateView: the view has just turned and its results are not yet
    // filled. A screen whose layout depends on what stands where (left or
    // right) settles it here, so that the refresh fills the turned layout.
    virtual void ArrangeTurnedView();
    // The current coupling's warning, if any: no measurement, none used to
    // average, or dimensions missing.
    void ShowCouplingWarnings();
    // Whether the coupling's results are judged against its tolerance.
    bool IsToleranceEvaluationOn(CBCoupling* coupling);
    // The numeric keys the coupling result screens share: the first five
    // choose couplings 1 to 5 (the odd train indices), the ninth rotates the
    // view, the tenth opens the results table. False for other keys.
    bool CouplingNumericKey(int key);

public slots:
    void slotAskForMeasurementAfterMove();
    void slotJumpToMeasurementScreen();
    void slotJumpToMoveScreen();
};
