#pragma once

class QLabel;
class QWidget;

// The time editor's form, as the form compiler writes it: the hour, the
// colon, the minutes and the AM/PM indicator; the editor places them again.
class Ui_FJXEditTime {
public:
    QLabel* m_pCommaLabel = nullptr;
    QLabel* m_pSpinMinutes = nullptr;
    QLabel* m_pSpinAMPM = nullptr;
    QLabel* m_pSpinHour = nullptr;

    void setupUi(QWidget* FJXEditTime);
    void retranslateUi(QWidget* FJXEditTime);
};

namespace Ui {
class FJXEditTime : public Ui_FJXEditTime { };
} // namespace Ui
