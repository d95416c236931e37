#pragma once

#include <memory>

class CBWPoint;
class CJXListPopup;
class QWidget;

// The three states a point of a line or surface is given on the setup
// screens: measured as usual, fixed (the reference the others are taken
// from) or hidden.
class CLVPointState {
public:
    enum : int { STATE_NORMAL = 0, STATE_FIXED = 1, STATE_HIDDEN = 2 };

    static int Of(const CBWPoint& point);
    // The three states in `popup`, placed by the caller, with `current`
    // checked; the state chosen, or -1 when the point keeps its state.
    static int Choose(CJXListPopup& popup, int current);
    // Gives `point` the state (nothing for -1); a fixing the model refuses is
    // told in a box over `parent` that closes after `timeout`.
    static void Apply(CBWPoint& point, int state, QWidget* parent, int timeout);
    // Choose in `popup`, placed by the caller, then Apply: the list goes
    // before the point changes.
    static void Edit(CBWPoint& point, std::unique_ptr<CJXListPopup> popup, QWidget* parent, int timeout);
};
