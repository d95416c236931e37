#pragma once

#include "apps/shaft/shell/CSHWindow.h"

#include <Qt>

class CJXEnableDisableButton;
class CJXMenu;
class CJXWindow;
class CSHMachineThermalGrowthControl;
class QGridLayout;
class QWidget;

// The thermal growth screen's form, as the form compiler writes it.
class Ui_CSHThermalGrowth {
public:
    QGridLayout* gridLayout = nullptr;
    CSHMachineThermalGrowthControl* m_pThermalGrowthControl = nullptr;
    CJXEnableDisableButton* m_pPBEnableButton = nullptr;

    void setupUi(CJXWindow* CSHThermalGrowth);
    void retranslateUi(CJXWindow* CSHThermalGrowth);
};

namespace Ui {
class CSHThermalGrowth : public Ui_CSHThermalGrowth { };
} // namespace Ui

// How much each machine grows at its two feet between the cold state and the
// running state, machine by machine, and whether growth counts for it.
// Only machines that are not static and stand on two fixations, the first a
// foot, are visited.
class CSHThermalGrowth : public CSHWindow, public Ui::CSHThermalGrowth {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = CSHWindowManager::WINDOW_THERMAL_GROWTH };
    enum : int {
        MENU_GROWTH = 1,
        MENU_GROWTH_ON = 2,
        MENU_GROWTH_OFF = 3,
        MENU_DIRECTION = 4,
        MENU_DIMENSIONS = 5,
        MENU_NEXT_MACHINE = 6,
        MENU_CALCULATOR = 7,
        MENU_COMMON_DIMENSIONS = 1345,
    };

    explicit CSHThermalGrowth(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHThermalGrowth() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;

    static bool IsThermalGrowthOn();
    void SetThermalGrowth(bool on);
    void StepMachine(bool forward);
    void CheckFixationResult();

public slots:
    void slotDimensionModified(int a_iDimNumber);
    void slotFocusedNextPrevChild(bool a_bNext);
    void slotEnableButtonClicked();
    void slotEditThermalGrowthInCalculator(double& a_rValue);

private:
    void EditInCalculatorFromMenu();
};
