#pragma once

class QTableWidget;
class QWidget;

// The enhanced results table form: the measurements table and the one-row
// averaging table below it; the screen lays both out again.
class Ui_CSHEnhancedResultsTable {
public:
    QTableWidget* m_pAveragingTable = nullptr;
    QTableWidget* m_pResultsTable = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHEnhancedResultsTable : public Ui_CSHEnhancedResultsTable { };
} // namespace Ui
