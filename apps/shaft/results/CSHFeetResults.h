/*
 * Declares the feet corrections window, which takes its window behaviour from CSHBaseResultsWindow
 * and its widgets from the generated Ui form. Its own state is the shown direction, whether a
 * static machine is shown and on which side, a static feet selector, the result type and a compact
 * value font flag. Most refresh and icon methods are virtual, so a derived screen can replace
 * single steps of the refresh. The two unnamed enums give the numbers of its menu commands and of
 * the screens it opens.
 */
#pragma once

#include "apps/shaft/results/Ui_CSHFeetResults.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "apps/shaft/train/CSHStaticFeetSelector.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <Qt>

class CBCoupling;
class CBMachine;
class CJXMenu;
class QLabel;
class QWidget;

// The feet corrections screen: in one direction at a time, the corrections
// at the feet of the two machines beside the current coupling, the
// coupling's own values with sign pictures, tolerance colours and smiley,
// the tolerance LEDs and the feet results graph, in which the user picks a
// foot to make static. The live move screen and the enhanced results
// overview derive from it.
class CSHFeetResults : public CSHBaseResultsWindow, public Ui::CSHFeetResults {
    Q_OBJECT
public:
    // Menu commands.
    enum : int {
        MENU_SOFT_FOOT_SCREEN = 1,
        MENU_MOVE = 2,
        MENU_COUPLING_RESULTS = 3,
        MENU_RESULTS_TABLE = 4,
        MENU_MULTI_FEET = 5,
        MENU_NEXT_COUPLING = 7,
        MENU_OVERVIEW = 8,
        MENU_COUPLING_TOLERANCES = 9,
        MENU_FLANGE_CORRECTIONS = 10,
        MENU_PIPE_STRAIN = 11,
        MENU_ROTATE_VIEW = 12,
        MENU_VERTICAL = 13,
        MENU_HORIZONTAL = 14,
    };
    // The screens it opens.
    enum : int {
        // Each takes its value from CSHWindowManager's id for the same screen, so either name
        // gives the same number.
        WINDOW_RESULTS_TABLE = CSHWindowManager::WINDOW_RESULTS_TABLE,
        WINDOW_ENHANCED_OVERVIEW = CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW,
        WINDOW_COUPLING_TOLERANCES = CSHWindowManager::WINDOW_COUPLING_TOLERANCES,
        WINDOW_FLANGE_CORRECTIONS = CSHWindowManager::WINDOW_FLANGE_CORRECTIONS,
        WINDOW_PIPE_STRAIN_WIZARD = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION,
    };

    static const QPoint CALCULATOR_POPUP_POS_LEFT;
    static const QPoint CALCULATOR_POPUP_POS_RIGHT;
    static const int POSITION_SECOND_ROW = 48;
    static const int POSITION_ROW_LOWER_PART = 121;

    explicit CSHFeetResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFeetResults() override;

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
    void SetBackgroundPixmap(const QPixmap& pixmap) override;
    void SwitchToNextElement() override;
    void UpdateResults() override;
    void SwitchToCoupling(int index) override;
    bool IsLastMeasurementMove() override;
    void RotateView() override;

    virtual void UpdateFeetValues();
    virtual void SetValueLabel(QLabel* label, QLabel* arrowLabel, double value, bool inTolerance);
    virtual void UpdateSmiley();
    virtual void UpdateResultIcons();
    virtual void UpdateAngleOffsetIcons(CBCoupling* coupling);
    virtual void UpdateOffsetPairIcons(CBCoupling* coupling);
    virtual void UpdateAnglePairIcons(CBCoupling* coupling);
    virtual void UpdateGapPairIcons(CBCoupling* coupling);
    virtual void UpdateAngleOnlyIcons(CBCoupling* coupling);
    virtual void UpdateCouplingValues();
    virtual void UpdateToleranceLeds(CBCoupling* coupling);
    virtual void CheckFixationsHint();
    void SwitchToPreviousElement() override;
    virtual void UpdateTitle();
    virtual void SelectStaticFoot();
    virtual bool IsFootSelectionEnabled();
    virtual void UpdateStaticMachineLayout();
    virtual void UpdateBackground();
    virtual void PaintResultsBackground(QPixmap& pixmap);
    virtual void ShowResultsWarnings(bool showRotatedHint);
    virtual void SetCompactValueFont(bool compact);
    virtual bool AreDimensionsComplete();
    virtual void UpdateFootFocus();

    void SetDirection(EDirection direction);
    EDirection GetDirection() const { return m_eOrientation; }
    void UpdateResultsShown();
    QList<CBMachine*> GetCouplingMachines();
    QList<CBMachine*> GetMachines();
    void ShowElementChangedHint();
    bool HasMultiFeetMachine();
    CBMachine* GetMultiFeetMachine(bool ask);
    bool HasFlangeMachine();
    CBMachine* GetFlangeMachine(bool ask);
    CBMachine* AskForMachine(const QString& text);
    void SwitchToFlangeCorrections();
    void ShowMultiFeetCalculator();
    void ShowFlangeDetails();

    // Both flags are stored as int, so any nonzero value reads as true.
    bool IsStaticMachineShown() const { return m_bStaticMachineShown != 0; }
    bool IsLeftMachineStatic() const { return m_bLeftMachineStatic != 0; }
    bool IsCompactValueFont() const { return m_bCompactValueFont; }

public slots:
    void slotChangeOrientation(EDirection a_eOrientation);

protected:
    // The direction parameter of the windows it opens: 1 horizontal, 0 vertical.
    int DirectionParameter() const { return m_eOrientation == DIRECTION_X ? 1 : 0; }
    void StepToNextResultView();
    void ShowDirection(EDirection direction);
    // After a change of the current coupling: the train check, then the refresh.
    void AfterElementChange(bool withResultsShown);
    void ArrangeTurnedView() override;
    void SetSignIcons(CBCoupling* coupling, long firstPositive, long firstNegative, long secondPositive,
        long secondNegative);

    // Read by DirectionParameter: DIRECTION_X gives 1 and every other direction gives 0.
    EDirection m_eOrientation;
    int m_bStaticMachineShown;
    int m_bLeftMachineStatic;
    CSHStaticFeetSelector m_StaticFeetSelector;
    EResultType m_eResultType;
    bool m_bCompactValueFont;
};
