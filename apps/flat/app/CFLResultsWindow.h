#pragma once

#include "apps/flat/app/CFLWindow.h"

#include <Qt>

class QWidget;

// Base of the two results screens, the graphical results and the results
// table, with the class-wide memory of which of them was shown last.
class CFLResultsWindow : public CFLWindow {
    Q_OBJECT
public:
    explicit CFLResultsWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultsWindow() override;

    // Opens the results screen of the index (0 graphical, 1 table) and makes
    // it the one shown last; a refused switch or another index keeps the
    // previous one and is false.
    static bool SwitchToResultsScreen(int screen);
    // The screen the results key opens next: the forced one, else the other
    // one.
    static int GetNextResultsScreen();

    enum : int { RESULTS_GRAPHICAL = 0, RESULTS_TABLE = 1 };

    // Window ids by index.
    static const int s_aScreenID[2];
    // The one shown last.
    static int s_eCurrentScreen;
    // The one the results key opens next, -1 for the other one.
    static int s_eForcedNextScreen;
};
