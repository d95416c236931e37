#pragma once

class CJXLabelWithBackground;
class CJXMiniLaserStatusWidget;
class CSHFeetResultsControl;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The feet results form: the feet results graph, the coupling values with
// their sign pictures and smiley, the direction picture, and a stacked row
// of either four feet values or two values with arrows. The screens place
// most widgets themselves and fill texts and pictures.
class Ui_CSHFeetResults {
public:
    CSHFeetResultsControl* m_pFeetResults = nullptr;
    QStackedWidget* m_pModeWidgets = nullptr;
    QWidget* laserstatus = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    CJXMiniLaserStatusWidget* m_pLaserStatus = nullptr;
    QWidget* targeticon = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QLabel* m_pLTargetsIcon = nullptr;
    QLabel* m_pLAngleIcon = nullptr;
    QLabel* m_pLOrientation = nullptr;
    QLabel* m_pLSmiley = nullptr;
    QLabel* m_pLOffsetIcon = nullptr;
    QLabel* m_pLAngleValue = nullptr;
    QLabel* m_pLTargetIconLarge = nullptr;
    QStackedWidget* m_pSWResults = nullptr;
    QWidget* page = nullptr;
    CJXLabelWithBackground* m_pLLeft1Value = nullptr;
    CJXLabelWithBackground* m_pLLeft2Value = nullptr;
    CJXLabelWithBackground* m_pLRight1Value = nullptr;
    CJXLabelWithBackground* m_pLRight2Value = nullptr;
    QWidget* page_2 = nullptr;
    CJXLabelWithBackground* m_pLLeftArrow = nullptr;
    CJXLabelWithBackground* m_pLLeftValue = nullptr;
    CJXLabelWithBackground* m_pLRightArrow = nullptr;
    CJXLabelWithBackground* m_pLRightValue = nullptr;
    QLabel* m_pLArrowUp = nullptr;
    QLabel* m_pLOffsetValue = nullptr;
    QLabel* m_pLTolerance1 = nullptr;
    QLabel* m_pLTolerance2 = nullptr;
    QLabel* m_pLTolerance3 = nullptr;
    QLabel* m_pLTolerance4 = nullptr;
    QLabel* m_pLThermalGrowth = nullptr;
    QLabel* m_pLCouplingSelection = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHFeetResults : public Ui_CSHFeetResults { };
} // namespace Ui
