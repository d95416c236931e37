#pragma once

#include "apps/shaft/results/CSHResultsTableItemDelegate.h"
#include "apps/shaft/results/Ui_CSHResultsTable.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"

#include <QPixmap>
#include <Qt>

class CBBaseMeasurement;
class CBCoupling;
class CJXMenu;
class QTableWidgetItem;
class QWidget;

// The results table: the last three measurements of the current coupling,
// one row each with its own vertical and horizontal result. Showing it
// leaves only the coupling's newest measurement used to average. Here the
// user opens a measurement's details, deletes it and reads the standard
// deviation of its ellipse fit.
class CSHResultsTable : public CSHBaseResultsWindow, public Ui::CSHResultsTable {
    Q_OBJECT
public:
    // Measurement rows below the header row.
    static constexpr int MEASUREMENT_ROWS = 3;
    // Menu commands.
    enum : int { MENU_DETAILS = 0, MENU_DELETE = 1, MENU_NEXT_COUPLING = 2, MENU_ROTATE_VIEW = 3 };

    explicit CSHResultsTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHResultsTable() override;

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

    int GetShownMeasurements() const { return m_iShownMeasurements; }
    // The measurement list index shown in table row 1 to 3; -1 for none.
    int GetRowMeasurement(int row) const;
    bool IsStdDevHintArmed() const { return m_bStdDevHintArmed; }

protected:
    void InitializeTable();
    void ClearTable();
    // False without a coupling; the table then keeps only its labels.
    bool FillTable(CBCoupling* coupling);
    void AdjustTableSizes();
    void ShowMeasurementDetails();
    void DeleteMeasurement();
    void ShowStandardDeviationHint();
    static int GetFirstValueToleranceLevel(CBCoupling* coupling, int direction);
    static int GetSecondValueToleranceLevel(CBCoupling* coupling, int direction);

private:
    // Sign pictures: general, then spacer couplings in formats 4, 5 and 6.
    enum : int {
        SIGNS_GENERAL = 0,
        SIGNS_FORMAT_4 = 1,
        SIGNS_FORMAT_5 = 2,
        SIGNS_FORMAT_6 = 3,
        SIGN_SETS = 4
    };

    void FillValueCell(QTableWidgetItem* item, CBCoupling* coupling, int direction, bool colouring,
        const QString& firstSuffix, const QString& secondSuffix);
    void SetRowLabels();
    void StepCoupling(bool next);
    void Refresh();
    // The measurement behind the current row, with its list index.
    CBBaseMeasurement* CurrentMeasurement(long* index = nullptr) const;
    void ShowWarning(int text);

    int m_iShownMeasurements;
    CSHResultsTableItemDelegate m_ItemDelegate;
    // [set][0] positive, [set][1] negative.
    QPixmap m_aFirstSigns[SIGN_SETS][2];
    QPixmap m_aSecondSigns[SIGN_SETS][2];
    // Vertical and horizontal header pictures, then those of a vertical train.
    QPixmap m_aHeaderPictures[4];
    int m_aiRowMeasurement[MEASUREMENT_ROWS];
    bool m_bStdDevHintArmed;
};
