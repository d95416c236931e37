#pragma once

#include "apps/shaft/shell/CSHWindow.h"

#include <QPointer>
#include <Qt>

class CBDialGaugeSetup;
class CJXEnableDisableButton;
class CJXMenu;
class CJXWindow;
class CSHTargetsAsDialGaugeSetupControl;
class QGridLayout;
class QWidget;

// The dial-gauge set-up screen's form, as the form compiler writes it.
class Ui_CSHTargetsAsDialGaugeSetup {
public:
    QGridLayout* gridLayout = nullptr;
    CSHTargetsAsDialGaugeSetupControl* m_pTargetsAsDialGaugeSetupControl = nullptr;
    CJXEnableDisableButton* m_pPBEnableButton = nullptr;

    void setupUi(CJXWindow* CSHTargetsAsDialGaugeSetup);
    void retranslateUi(CJXWindow* CSHTargetsAsDialGaugeSetup);
};

namespace Ui {
class CSHTargetsAsDialGaugeSetup : public Ui_CSHTargetsAsDialGaugeSetup { };
} // namespace Ui

// The train's dial-gauge set-up for targets given as readings: the kind of
// arrangement, chosen with the button or the menu, and its dimensions.
// Without a train it works on a set-up of its own.
class CSHTargetsAsDialGaugeSetup : public CSHWindow, public Ui::CSHTargetsAsDialGaugeSetup {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_DIAL_GAUGE_SETUP,
        WINDOW_DIAL_GAUGE_TARGETS = CSHWindowManager::WINDOW_DIAL_GAUGE_TARGETS
    };
    enum : int {
        MENU_SETUP = 1,
        MENU_DIMENSIONS = 2,
        // 3 to 7: set-up types 1 to 5.
        MENU_FIRST_TYPE = 3,
        MENU_LAST_TYPE = 7,
    };

    explicit CSHTargetsAsDialGaugeSetup(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHTargetsAsDialGaugeSetup() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;

    CBDialGaugeSetup* GetSetup() const { return m_pSetup; }
    // The set-up type's picture and name on a button; for a type outside 1
    // to 5 the text is emptied and the pictures stay.
    static void ShowSetupType(CJXEnableDisableButton* button, int type);

public slots:
    void slotFocusedNextPrevChild(bool a_bNext);
    void slotEnableButtonClicked();
    void slotDimensionModified(int a_nNum);

private:
    // With `step` the set-up type advances first.
    void RenewButton(bool step);

    QPointer<CBDialGaugeSetup> m_pSetup;
    bool m_bSetupCompletionAnnounced = false;
};
