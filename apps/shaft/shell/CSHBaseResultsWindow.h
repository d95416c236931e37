#pragma once

#include "apps/shaft/shell/CSHWindow.h"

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
    enum : int { WINDOW_RESULTS_REQUEST = 19, WINDOW_ALL_IN_ONE_RESULTS = 17, WINDOW_MOVE = 5 };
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

    int AskMeasureOrMove();
    void ShowMeasureAfterMoveHint();
    static bool IsLastMeasurementMove(CBCoupling* coupling);
    // The LED of the coupling's worse direction, measured result to target:
    // good, acceptable, poor or bad.
    static int CouplingToleranceLed(CBCoupling* coupling);
    // True when it switched to another screen: the caller must not refresh.
    bool CheckCouplingResults();
    // The standard deviation of a Brixel sweep, static, oval or pass
    // measurement as a hint (text 2644); nothing for other measurements or
    // an undefined or zero deviation.
    void ShowStandardDeviationHint(CBBaseMeasurement* measurement);

    // Delay before the question after a move; tests shorten it.
    static int s_iAskAfterMoveDelayMs;

public slots:
    void slotAskForMeasurementAfterMove();
    void slotJumpToMeasurementScreen();
    void slotJumpToMoveScreen();
};
