#pragma once

class QGridLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QTableWidget;
class QWidget;

// The date editor's form, as the form compiler writes it: the month's name,
// the calendar table and the row of the three date fields.
class Ui_CJXEditDate {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QSpacerItem* spacerItem2 = nullptr;
    QLabel* m_pCommaLabel_2 = nullptr;
    QLabel* m_pCommaLabel = nullptr;
    QLineEdit* m_pSpinMonth = nullptr;
    QSpacerItem* spacerItem3 = nullptr;
    QLineEdit* m_pSpinYear = nullptr;
    QLineEdit* m_pSpinDay = nullptr;
    QLabel* m_pMonthName = nullptr;
    QTableWidget* m_pCalendar = nullptr;

    void setupUi(QWidget* CJXEditDate);
    void retranslateUi(QWidget* CJXEditDate);
};

namespace Ui {
class CJXEditDate : public Ui_CJXEditDate { };
} // namespace Ui
