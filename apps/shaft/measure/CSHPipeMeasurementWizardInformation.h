#pragma once

#include "apps/shaft/measure/Ui_CSHPipeMeasurementWizardInformation.h"
#include "apps/shaft/shell/CSHWindow.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QObject>
#include <QString>
#include <Qt>

class CJXMenu;
class QWidget;

// Window 15: the pipe-strain wizard's introduction, its instructions between
// the two measurements, and its result, which can be printed or saved as a
// PDF file. The two measurements are taken on the wizard's sweep screen
// (window 16). The left button (Exit, Print in the last step) and the right
// one (Next) are labels; the joystick selects one of them and OK presses it.
class CSHPipeMeasurementWizardInformation : public CSHWindow, public Ui::CSHPipeMeasurementWizardInformation {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION,
        WINDOW_SWEEP = CSHWindowManager::WINDOW_PIPE_STRAIN_SWEEP,
        WINDOW_PRINTER_SETTINGS = CSHWindowManager::WINDOW_PRINTER_SETTINGS
    };
    enum : int { BUTTON_RIGHT = 0, BUTTON_LEFT = 1 };
    enum : int { MENU_NEXT = 1, MENU_EXIT = 2, MENU_PRINT = 3 };
    // From the end of printing to the finished message's slot, and the
    // finished messages' pause of the GUI thread; tests lower them.
    static int s_iFinishedDelayMs;
    static int s_iFinishedWaitMs;

    explicit CSHPipeMeasurementWizardInformation(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHPipeMeasurementWizardInformation() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;

    // Fills the screen for the wizard's current step.
    void UpdateStep();
    // The buttons' pictures for the step and the selected button.
    void UpdateButtons();
    void ShowSelectionMessage();
    // The pipe-strain result of both directions (last step).
    void ShowResults();
    // The value picture of a coupling format: first (true) or second value; 0 for none.
    static long GetResultIcon(bool firstValue, int format);
    // The stored pipe-strain value with the unit of the coupling type and format.
    static QString GetFirstValueText(
        EDirection direction, CBBaseCoupling::ECouplingType type, CBBaseCoupling::ECouplingFormat format);
    static QString GetSecondValueText(
        EDirection direction, CBBaseCoupling::ECouplingType type, CBBaseCoupling::ECouplingFormat format);
    void ProceedToNextStep();
    void ExitWizard();
    // The file information and the pipe-strain measurements as a report on
    // the printer, as a PDF file on the memory stick or in the user directory.
    void PrintReport();
    void ShowPrintingHint();

    int GetSelectedButton() const { return m_iSelectedButton; }

public slots:
    void slotShowFinishedPrintMessage();
    void slotShowFinishedSavingMessage();

private:
    int m_iSelectedButton = BUTTON_RIGHT;
    bool m_bSwitchingToSweep = false;
};
