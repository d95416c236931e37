#pragma once

class QLabel;
class QWidget;

// The pipe-strain wizard's information screen form: eighteen labels placed
// freely on the window; the screen lays them out when it is created.
class Ui_CSHPipeMeasurementWizardInformation {
public:
    QLabel* m_pLTitleBackground = nullptr;
    QLabel* m_pLTitleText = nullptr;
    QLabel* m_pLInformation = nullptr;
    QLabel* m_pLStepImage = nullptr;
    QLabel* m_pLVIcon = nullptr;
    QLabel* m_pLHIcon = nullptr;
    QLabel* m_pLVAngleIcon = nullptr;
    QLabel* m_pLVOffsetIcon = nullptr;
    QLabel* m_pLHAngleIcon = nullptr;
    QLabel* m_pLHOffsetIcon = nullptr;
    QLabel* m_pLHResult = nullptr;
    QLabel* m_pLHAngle = nullptr;
    QLabel* m_pLVResult = nullptr;
    QLabel* m_pLVAngle = nullptr;
    QLabel* m_pLNextBackground = nullptr;
    QLabel* m_pLNext = nullptr;
    QLabel* m_pLExitBackground = nullptr;
    QLabel* m_pLExit = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHPipeMeasurementWizardInformation : public Ui_CSHPipeMeasurementWizardInformation { };
} // namespace Ui
