#pragma once

#include "apps/level/app/CLVResultsWindow.h"
#include "apps/straight/app/CSTWindow.h"

class CJXMenu;

// Base of the two results screens (graphical results and results table):
// the results key cycles between them, both share the menus of result
// reference, result type, move and save, and show the line's tolerance
// state on the LEDs while they are open.
class CSTResultsWindow : public CLVResultsWindow<CSTWindow> {
    Q_OBJECT
public:
    explicit CSTResultsWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultsWindow() override;

    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    virtual void InitializeResultsMenu(CJXMenu& menu) = 0;

    // Switches to results screen 0 or 1 and remembers it; false (and the
    // remembered screen kept) when nothing switched.
    static bool SwitchToScreen(int screen) { return SwitchToResults(screen); }
    static int GetNextScreen() { return GetNextResults(); }

    // One LED for the worse of the line's extreme results, or none.
    void UpdateToleranceLeds();
    // The LED of a tolerance range (0x100 added for a negative result);
    // none for -1 and every other value.
    static void ShowToleranceRange(int range);
    // Saves under the current name, or opens the save window; true when
    // saved. Only while the file controller allows saving.
    bool SaveFile();

    static bool IsResultReferenceOne();
    static bool IsResultTypeOne();
    static bool IsResultTypeTwo();
    static bool IsResultTypeThree();

    // Menu commands.
    enum : int {
        MENU_REFERENCE = 1,
        MENU_TYPE = 2,
        MENU_MOVE = 3,
        MENU_SAVE = 5,
        MENU_REFERENCE_ONE = 7,
        MENU_REFERENCE_TWO = 8,
        MENU_TYPE_TWO = 9,
        MENU_TYPE_ONE = 10,
        MENU_TYPE_THREE = 11,
        MENU_GRAPHICAL = 12,
        MENU_TABLE = 13,
        MENU_STATISTICS = 14,
        MENU_TOLERANCES = 15,
    };

protected:
    // The program's numbers of the shared menu commands.
    static const SResultsMenu& ResultsMenu();

    void ShowToleranceLeds() override { UpdateToleranceLeds(); }
    bool SaveResults() override { return SaveFile(); }
};
