#pragma once

#include "apps/shaft/results/Ui_CSHResults.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "basemodel/SCouplingResult.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <Qt>

class CBCoupling;
class CBMachine;
class CJXMenu;
class QWidget;

// The coupling results screen: both result values of both directions of
// the current coupling with their tolerance colours and sign pictures, a
// small picture of the coupling per direction, the tolerance smileys, the
// thermal-growth and targets icons, and the instrument's tolerance LEDs.
// From here the user steps through the couplings and moves on to the other
// result screens.
class CSHResults : public CSHBaseResultsWindow, public Ui::CSHResults {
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
        WINDOW_PIPE_STRAIN_WIZARD = 15,
    };

    // Where the flange details popup goes for a flange machine left or right
    // of the coupling.
    static const QPoint FLANGEDETAILS_POPUP_POS_LEFT;
    static const QPoint FLANGEDETAILS_POPUP_POS_RIGHT;

    explicit CSHResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHResults() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;
    void UpdateResults() override;

    void ShowFeetResults(int parameter);
    void ShowEnhancedResultsOverview(int parameter);
    void UpdateCouplingValues(CBCoupling* coupling);
    void UpdateSmileys(CBCoupling* coupling);
    void UpdateResultIcons(CBCoupling* coupling);
    void UpdateCouplingPictures(CBCoupling* coupling);
    void UpdateTargetAndThermalIcons();
    void UpdateToleranceLeds(CBCoupling* coupling);
    static int GetFirstValueToleranceLevel(CBCoupling* coupling, EDirection direction);
    static int GetSecondValueToleranceLevel(CBCoupling* coupling, EDirection direction);
    bool IsFlangeDetailsAvailable();
    // The moveable machine on one flange beside the current coupling; with
    // two, the right one, or the user's choice when asking.
    CBMachine* GetFlangeMachine(bool ask);
    CBMachine* AskForFlangeMachine(const QString& question);
    void SwitchToFlangeCorrections();
    // The bolt corrections of the flange machine beside the coupling, in a popup.
    void ShowFlangeDetails();

    // The coupling pictures of one direction.
    QPixmap CreateCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateStandardCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateCardanCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateSpacerCouplingPicture(CBCoupling* coupling, EDirection direction);

    bool IsCardanBackgroundShown() const { return m_bCardanBackground; }

private:
    bool IsToleranceEvaluationOn(CBCoupling* coupling);
    void ShowResultsWarnings();
    void AfterCouplingStep() override;
    void ShowOtherResults(int window, int parameter);
    // Sign pictures of one value pair by the coupling's format.
    void UpdateSignIcons(CBCoupling* coupling, long firstPositive, long firstNegative, long secondPositive,
        long secondNegative);

    bool m_bCardanBackground;
};
