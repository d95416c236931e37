#pragma once

#include "apps/shaft/setup/CSHToleranceTablePrintout.h"
#include "apps/shaft/shell/CSHWindow.h"

#include <Qt>

class CJXEnableDisableButton;
class CJXMenu;
class CSHCouplingTolerancesControl;
class QWidget;

// The current coupling's tolerance: evaluation on or off, the built-in
// table or the user's maximum values, symmetry of the user values, stepping
// between couplings, and the tolerance table printed on paper or as PDF.
class CSHCouplingTolerances : public CSHWindow {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_COUPLING_TOLERANCES,
        WINDOW_PRINTER_SETTINGS = CSHWindowManager::WINDOW_PRINTER_SETTINGS
    };
    enum : int {
        MENU_TOLERANCES_ON = 1,
        MENU_TOLERANCES_OFF = 2,
        MENU_TABLE = 3,
        MENU_USER_VALUES = 4,
        MENU_SYMMETRICAL = 5,
        MENU_SEPARATE_DIRECTIONS = 6,
        MENU_PRINT = 7,
        MENU_DIMENSIONS = 8,
        MENU_NEXT_COUPLING = 9,
        MENU_COMMON_DIMENSIONS = 1345,
    };

    explicit CSHCouplingTolerances(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHCouplingTolerances() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;

    void SetToleranceEnabled(bool on);
    bool IsToleranceEnabled() const;
    // True when it sent the user to the dimensions screen.
    bool CheckCouplingLength();
    void PrintToleranceTable();

    CSHCouplingTolerancesControl* m_pControl;
    CJXEnableDisableButton* m_pPBEnableButton;

public slots:
    void slotDimensionModified(int a_iDimNumber);
    void slotFocusedNextPrevChild(bool a_bNext);
    void slotEnableButtonClicked();
    void slotToleranceTypeChanged();
    void ShowFinishedPrintMessage();
    void slotShowFinishedMessage();

private:
    void StepCoupling(bool next);
    void FocusControl();
};
