#pragma once

#include "apps/shaft/results/Ui_CSHEnhancedResultsTable.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <Qt>

class CBCoupling;
class CJXMenu;
class QTableWidgetItem;
class QWidget;

// The enhanced results table: the newest measurements of the current
// coupling, one row each with its own result, mode and used-to-average
// mark, and below them the coupling's averaged result. Here the user marks
// measurements for the average, deletes them, opens their details and
// reads the standard deviation of their ellipse fit.
class CSHEnhancedResultsTable : public CSHBaseResultsWindow, public Ui::CSHEnhancedResultsTable {
    Q_OBJECT
public:
    // Measurement rows at most.
    static constexpr int MAX_ROWS = 15;
    // Menu commands.
    enum : int {
        MENU_DETAILS = 0,
        MENU_DELETE = 1,
        MENU_NEXT_COUPLING = 2,
        MENU_USED_TO_AVERAGE = 3,
        MENU_ROTATE_VIEW = 4,
    };

    explicit CSHEnhancedResultsTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHEnhancedResultsTable() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void OnLanguageChange() override;
    void OnMenuOption(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;
    void SwitchToCoupling(int index) override;
    void RotateView() override;

    int GetRowsShown() const { return m_iRowsShown; }
    bool IsDeviationKeyArmed() const { return m_bDeviationKeyArmed; }

protected:
    void InitializeTables();
    void LayoutTables();
    void ClearTables();
    bool FillTables(CBCoupling* coupling);
    void FillResultCell(CBCoupling* coupling, QTableWidgetItem* item, EDirection direction, EResultType type);
    void UpdateAveragingRow(CBCoupling* coupling);
    void NumberRows();

    void ToggleUsedToAverage();
    void DeleteSelectedMeasurement();
    void ShowMeasurementDetails();
    void ShowStandardDeviationHint();

private:
    // The measurement index behind the current row; -1 for none.
    long SelectedMeasurementIndex() const;
    void StepCoupling(bool next);
    void ShowWarningBox(int text);

    int m_iRowsShown;
    bool m_bDeviationKeyArmed;
};
