#pragma once

class QLabel;
class QWidget;

// The coupling results form: per direction a direction picture and caption,
// the coupling picture, a tolerance smiley, the two values with their sign
// pictures, and the targets and thermal-growth icons. Every widget is a
// label placed by geometry; the screen fills texts and pictures.
class Ui_CSHResults {
public:
    QLabel* m_pLVerticalIcon = nullptr;
    QLabel* m_pLVCouplings = nullptr;
    QLabel* m_pLHCouplings = nullptr;
    QLabel* m_pLHSmiley = nullptr;
    QLabel* m_pLVSmiley = nullptr;
    QLabel* m_pLVAngle = nullptr;
    QLabel* m_pLVOffset = nullptr;
    QLabel* m_pLHAngle = nullptr;
    QLabel* m_pLHOffset = nullptr;
    QLabel* m_pLVAngleIcon = nullptr;
    QLabel* m_pLVOffsetIcon = nullptr;
    QLabel* m_pLHAngleIcon = nullptr;
    QLabel* m_pLHOffsetIcon = nullptr;
    QLabel* m_pLHorizontalIcon = nullptr;
    QLabel* m_pLHorizontalResult = nullptr;
    QLabel* m_pLVerticalResult = nullptr;
    QLabel* m_pLIconTargets = nullptr;
    QLabel* m_pLIconThermal = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHResults : public Ui_CSHResults { };
} // namespace Ui
