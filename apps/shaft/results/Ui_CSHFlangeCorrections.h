#pragma once

class QLabel;
class QListWidget;
class QWidget;

// The flange corrections form: the bolt list with its scroll marks, the
// flange picture, the machine name, and per direction an icon, an arrow and
// the correction text. The screen places the widgets itself.
class Ui_CSHFlangeCorrections {
public:
    QListWidget* m_pLWBoltList = nullptr;
    QLabel* m_pLArrowUp = nullptr;
    QLabel* m_pLArrowDown = nullptr;
    QLabel* m_pLHIcon = nullptr;
    QLabel* m_pLVIcon = nullptr;
    QLabel* m_pLVCorrection = nullptr;
    QLabel* m_pLHCorrection = nullptr;
    QLabel* m_pLHArrow = nullptr;
    QLabel* m_pLVArrow = nullptr;
    QLabel* m_pLFlange = nullptr;
    QLabel* m_pLMachineName = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHFlangeCorrections : public Ui_CSHFlangeCorrections { };
} // namespace Ui
