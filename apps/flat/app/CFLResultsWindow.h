#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "apps/level/app/CLVResultsWindow.h"

#include <Qt>

class CJXMenu;
class QWidget;

// Base of the two results screens, the graphical results and the results
// table, with the class-wide memory of which of them was shown last, the
// tolerance LEDs and the menu items both share.
class CFLResultsWindow : public CLVResultsWindow<CFLWindow> {
    Q_OBJECT
public:
    explicit CFLResultsWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultsWindow() override;

    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    // Adds the screen's own items to the window menu.
    virtual void AddResultsMenuItems(CJXMenu& menu) = 0;

    // Opens the results screen of the index (0 graphical, 1 table) and makes
    // it the one shown last; a refused switch or another index keeps the
    // previous one and is false.
    static bool SwitchToResultsScreen(int screen) { return SwitchToResults(screen); }
    // The screen the results key opens next: the forced one, else the other
    // one.
    static int GetNextResultsScreen() { return GetNextResults(); }
    // Lights the LED of the surface's tolerance band; all off without one.
    static bool UpdateToleranceLeds();

    bool IsFirstResultReference();
    // Saves under the current name, or opens the save screen (false); only
    // while the file controller allows saving.
    bool SaveCurrentFile();
    // Tells in the status line whether the focused point is hidden, fixed
    // or free.
    void ShowSelectedPointMessage();

    enum : int {
        MENU_REFERENCE = 1,
        MENU_RESULTS = 2,
        MENU_SAVE = 3,
        MENU_REFERENCE_ONE = 4,
        MENU_REFERENCE_TWO = 5,
        MENU_GRAPHICAL = 6,
        MENU_TABLE = 7,
        MENU_STATISTICS = 8,
        MENU_TOLERANCES = 9,
    };

protected:
    // The program's numbers of the shared menu commands.
    static const SResultsMenu& ResultsMenu();

    void ShowToleranceLeds() override { UpdateToleranceLeds(); }
    bool SaveResults() override { return SaveCurrentFile(); }
};
