#pragma once

class CSHToleranceTable;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QWidget;

// The tolerance table form: a label row (coupling type caption and name, the
// units of the limits, the table-tolerance state picture) above the table.
class Ui_CSHToleranceTableViewer {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacer = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* m_pLCouplingType = nullptr;
    QLabel* m_pLCouplingTypeName = nullptr;
    QLabel* m_pLUnit = nullptr;
    QLabel* m_pLTolerance = nullptr;
    CSHToleranceTable* m_pToleranceTable = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHToleranceTableViewer : public Ui_CSHToleranceTableViewer { };
} // namespace Ui
