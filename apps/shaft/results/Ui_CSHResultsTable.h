#pragma once

class QGridLayout;
class QTableWidget;
class QWidget;

// The results table form: one table filling the window's grid.
class Ui_CSHResultsTable {
public:
    QGridLayout* gridLayout = nullptr;
    QTableWidget* m_pResultsTable = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHResultsTable : public Ui_CSHResultsTable { };
} // namespace Ui
