#pragma once

#include "apps/shaft/results/Ui_CSHAllInOneResults.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "basemodel/SCouplingResult.h"

#include <Qt>

class CBCoupling;
class CBMachine;
class CJXMenu;
class QPainter;
class QRect;
class QWidget;

// The all-in-one results screen: both result values of both directions of
// the current coupling with their tolerance colours and sign pictures, the
// drawings of the two machines per direction, the thermal-growth and
// targets icons, and the instrument's tolerance LEDs. From here the user
// steps through the couplings and jumps to the other result screens.
class CSHAllInOneResults : public CSHBaseResultsWindow, public Ui::CSHAllInOneResults {
    Q_OBJECT
public:
    // Menu commands.
    enum : int {
        MENU_SOFT_FOOT_SCREEN = 1,
        MENU_MOVE = 2,
        MENU_FEET_RESULTS = 3,
        MENU_RESULTS_TABLE = 4,
        MENU_NEXT_COUPLING = 5,
        MENU_COUPLING_TOLERANCES = 6,
        MENU_PIPE_STRAIN = 7,
        MENU_FLANGE_CORRECTIONS = 9,
        MENU_ROTATE_VIEW = 10,
    };
    // The screens it opens.
    enum : int {
        WINDOW_FEET_RESULTS = 1,
        WINDOW_RESULTS_TABLE = 2,
        WINDOW_ENHANCED_OVERVIEW = 9,
        WINDOW_COUPLING_TOLERANCES = 11,
        WINDOW_FLANGE_CORRECTIONS = 14,
        WINDOW_PIPE_STRAIN_INFORMATION = 15,
    };

    explicit CSHAllInOneResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHAllInOneResults() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void SwitchToNextElement() override;
    void UpdateResults() override;

    void Init();

    // The results panel.
    void UpdateCouplingResults(CBCoupling* coupling);
    void UpdateResultIcons(CBCoupling* coupling);
    void UpdateStateIcons();
    void UpdateToleranceLeds(CBCoupling* coupling);
    void SetResultFont(bool small);
    static int GetFirstValueLevel(CBCoupling* coupling, EDirection direction);
    static int GetSecondValueLevel(CBCoupling* coupling, EDirection direction);

    // Jumps.
    void GoToFeetResults(int parameter);
    void GoToEnhancedOverview(int parameter);
    bool HasFlangeMachine();
    // The neighbour of the current coupling on a single flange; with two,
    // the right one, or the user's choice when asking.
    CBMachine* GetFlangeMachine(bool ask);
    void GoToFlangeCorrections();

    bool IsCardanBackgroundShown() const { return m_bCardanBackgroundShown; }

private:
    bool IsToleranceEvaluationActive(CBCoupling* coupling);
    void ShowCouplingWarnings();
    void AfterCouplingStep() override;
    void GoToResultsScreen(int window, int dimensionsParameter, int parameter);

    bool m_bCardanBackgroundShown;
};
