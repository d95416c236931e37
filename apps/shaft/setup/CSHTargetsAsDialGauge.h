#pragma once

#include "apps/shaft/shell/CSHWindow.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"

#include <QPointer>
#include <Qt>

class CBCoupling;
class CBTarget;
class CJXEnableDisableButton;
class CJXMenu;
class CJXWindow;
class CSHTargetsAsDialGaugeControl;
class QGridLayout;
class QWidget;

// The dial-gauge targets screen's form, as the form compiler writes it.
class Ui_CSHTargetsAsDialGauge {
public:
    QGridLayout* gridLayout = nullptr;
    CSHTargetsAsDialGaugeControl* m_pTargetsAsDialGaugeControl = nullptr;
    CJXEnableDisableButton* m_pPBEnableButton = nullptr;

    void setupUi(CJXWindow* CSHTargetsAsDialGauge);
    void retranslateUi(CJXWindow* CSHTargetsAsDialGauge);
};

namespace Ui {
class CSHTargetsAsDialGauge : public Ui_CSHTargetsAsDialGauge { };
} // namespace Ui

// The current coupling's targets entered as the readings a pair of dial
// gauges would show on the aligned coupling. Opening fills the readings from
// the targets; leaving turns them into angle and offset per direction and
// stores them as the coupling's target, unless the entry was cancelled.
class CSHTargetsAsDialGauge : public CSHWindow, public Ui::CSHTargetsAsDialGauge {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_DIAL_GAUGE_TARGETS,
        WINDOW_COUPLING_TARGETS = CSHWindowManager::WINDOW_COUPLING_TARGETS,
        WINDOW_DIAL_GAUGE_SETUP = CSHWindowManager::WINDOW_DIAL_GAUGE_SETUP
    };
    enum : int { MENU_SETUP = 1, MENU_ACCEPT = 2, MENU_CANCEL = 3, MENU_NEXT_COUPLING = 4 };

    explicit CSHTargetsAsDialGauge(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHTargetsAsDialGauge() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;

    // fromTargets: the readings are computed from the current target.
    void LoadReadings(bool fromTargets);
    bool IsCancelled() const { return m_bCancelled; }

public slots:
    void slotFocusedNextPrevChild(bool a_bNext);
    void slotEnableButtonClicked();

private:
    // The train's set-up without sags, given to the measurement with the
    // current coupling.
    void PrepareWorkingSetup(CBCoupling* coupling);
    void RenewButton();

    QPointer<CBTarget> m_pTarget;
    CBDialGaugeSetup m_WorkingSetup;
    bool m_bCancelled = false;
};
