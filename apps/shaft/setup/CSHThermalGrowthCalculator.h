#pragma once

#include "apps/shaft/setup/CSHThermalGrowthData.h"
#include "frame/popups/CJXTitledPopup.h"

class CJXBValueLabel;
class CJXLabelWithBackground;
class CJXLabelWithFocus;
class QFocusEvent;
class QLabel;
class QWidget;

// The calculator popup's form, as the form compiler writes it.
class Ui_CSHThermalGrowthCalculator {
public:
    QLabel* m_pLMaterialSelectionCaption = nullptr;
    CJXLabelWithFocus* m_pLMaterialSelection = nullptr;
    QLabel* m_pLInitialTemp = nullptr;
    CJXBValueLabel* m_pInitialTemp = nullptr;
    QLabel* m_pLFinalTemp = nullptr;
    CJXBValueLabel* m_pFinalTemp = nullptr;
    QLabel* m_pLLength = nullptr;
    CJXBValueLabel* m_pLength = nullptr;
    CJXLabelWithBackground* m_pLResult = nullptr;

    void setupUi(QWidget* CSHThermalGrowthCalculator);
    void retranslateUi(QWidget* CSHThermalGrowthCalculator);
};

namespace Ui {
class CSHThermalGrowthCalculator : public Ui_CSHThermalGrowthCalculator { };
} // namespace Ui

// The popup in which a thermal growth is computed from a material, two
// temperatures and a length instead of typed. Its inputs live on for the
// next calculator of the run.
class CSHThermalGrowthCalculator : public CJXTitledPopup, public Ui::CSHThermalGrowthCalculator {
    Q_OBJECT
public:
    enum : int { RESULT_ACCEPTED = 0, RESULT_CANCELLED = -1 };
    enum : int { MENU_ACCEPT = 1, MENU_TO_SCREEN_MENU = 2, MENU_CLEAR = 3, MENU_CANCEL = 4 };
    static constexpr int POPUP_WIDTH = 270;
    static constexpr int POPUP_HEIGHT = 200;

    explicit CSHThermalGrowthCalculator(QWidget* parent);
    ~CSHThermalGrowthCalculator() override;

    // fixation: 0 first, 1 last; direction: 0 horizontal, 1 vertical. On
    // acceptance with complete inputs `value` receives the growth.
    void EditGrowthValue(double& value, int fixation, int direction);
    // On acceptance with a defined growth, writes it into the addressed
    // growth value of the current machine.
    void EditFixationGrowth(int fixation, int direction);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    CSHThermalGrowthData& GetData() { return m_Data; }

public slots:
    void slotShowMaterialPopUp();
    void slotUpdateResults();

public:
    virtual void OnLanguageChange();
    virtual void ShowMenu();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void RefreshContents();
    int Run(int fixation, int direction);
    void ApplySkins();

    CSHThermalGrowthData m_Data;
};
