#pragma once

#include "apps/shaft/measure/CSHMeasurement.h"

#include <QObject>
#include <Qt>

class CJXMenu;
class QPainter;
class QRect;
class QWidget;

// Window 16: the measurement screen on which the pipe-strain wizard takes
// its two measurements (steps 3 and 5). A good measurement goes to the
// wizard, which moves on, and the wizard's information screen (window 15)
// comes back; the coupling cannot be changed here and the menu and keys are
// reduced to what the measurement needs.
class CSHPipeMeasurementWizardSweep : public CSHMeasurement {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_PIPE_STRAIN_SWEEP,
        WINDOW_INFORMATION = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION
    };
    // Menu entries of the wizard's own.
    enum : int { MENU_EXIT_WIZARD = 20 };

    explicit CSHPipeMeasurementWizardSweep(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHPipeMeasurementWizardSweep() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;
    void OnMeasurementFinished() override;
    void ShowMeasurementResult() override;
    void ChangeSensor(int id) override;

    // The measurement is over: the wizard's next step on the information screen.
    void ProceedToInformation();
    bool IsLeavingWizard() const { return m_bLeavingWizard; }

public slots:
    void slotExitPipeStrainWizard();
    void PaintWidget(QPainter& a_rPainter, const QRect& a_rect) override;

private:
    // Hands a good measurement of the current model to the wizard and moves
    // on; a measurement of no quality keeps the user here.
    void HandOverMeasurement();

    bool m_bLeavingWizard = false;
};
