#pragma once

#include "apps/shaft/results/CSHFeetResults.h"

#include <QPixmap>
#include <Qt>

class CBCoupling;
class CJXMenu;
class QLabel;
class QWidget;

// The whole machine train at once: the feet results graph of every machine,
// a tolerance symbol per coupling under an up arrow at the current one, a
// highlight behind the current coupling's two machines and their four feet
// values. The foot selection runs over the whole train and carries the
// current coupling with it.
class CSHEnhancedResultsOverview : public CSHFeetResults {
    Q_OBJECT
public:
    // Menu commands.
    enum : int {
        MENU_OVERVIEW_DIRECTIONS = 0,
        MENU_OVERVIEW_COUPLING_RESULTS = 1,
        MENU_OVERVIEW_MOVE = 2,
        MENU_OVERVIEW_RESULTS_TABLE = 3,
        MENU_OVERVIEW_MULTI_FEET = 4,
        MENU_OVERVIEW_FLANGE_DETAILS = 5,
        MENU_OVERVIEW_TOLERANCES = 6,
        MENU_OVERVIEW_ROTATE_VIEW = 7,
        MENU_OVERVIEW_VERTICAL = 8,
        MENU_OVERVIEW_HORIZONTAL = 9,
        MENU_OVERVIEW_FEET_RESULTS = 10,
    };

    enum : int { WINDOW_FEET_RESULTS = CSHWindowManager::WINDOW_FEET_RESULTS };

    explicit CSHEnhancedResultsOverview(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHEnhancedResultsOverview() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;
    void RotateView() override;
    void UpdateFeetValues() override;
    void UpdateTitle() override;
    void UpdateStaticMachineLayout() override;
    void UpdateBackground() override;

    virtual void UpdateCouplingSymbols();
    virtual void SetCouplingSymbol(CBCoupling* coupling, QLabel* label);

    void SelectCurrentCouplingInGraph();
    // Couplings at train indices 1 to 9 of the drawn train, for trains of
    // more than four elements.
    CBCoupling* GetCouplingAt(int index);
    void SelectNextFootAndCoupling();
    void SelectPreviousFootAndCoupling();
    void LayoutCouplingMarkers();
    void UpdateTargetAndThermalIcons();
    void UpdateSelectionFrame();

    bool IsCardanBackgroundShown() const { return m_bCardanBackground; }

protected:
    void ArrangeTurnedView() override;

private:
    void Init();
    // Up and down between the directions, then on to the neighbouring screens.
    void ShowOverviewDirection(EDirection direction);

    QPixmap m_SelectionHighlight;
    bool m_bCardanBackground;
};
