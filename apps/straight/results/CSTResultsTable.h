#pragma once

#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/views/CSTResultTypeIndicator.h"

#include <QString>

class CJXMenu;
class CSTResultsTableWidget;
class QPainter;
class QRect;

// The results table screen's form, as the form compiler writes it.
class Ui_CSTResultsTable {
public:
    CSTResultsTableWidget* m_pHeaderTableWidget = nullptr;
    CSTResultsTableWidget* m_pTableWidget = nullptr;

    void setupUi(CSTResultsWindow* CSTResultsTable);
    void retranslateUi(CSTResultsWindow* CSTResultsTable);
};

namespace Ui {
class CSTResultsTable : public Ui_CSTResultsTable { };
} // namespace Ui

// Window 3: the line's results as a table of number, position and result,
// four rows at a time. The rows follow the line view's focused point;
// Enter fixes or releases the point of the row.
class CSTResultsTable : public CSTResultsWindow, public Ui::CSTResultsTable {
    Q_OBJECT
public:
    enum : int { MENU_VIEW = 4 };
    enum : int { COLUMN_NUMBER_WIDTH = 35, COLUMN_POSITION_WIDTH = 125, COLUMN_RESULT_WIDTH = 143 };

    explicit CSTResultsTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultsTable() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void UpdateResults() override;
    void InitializeResultsMenu(CJXMenu& menu) override;

    void Init();
    void SetupHeader();
    void UpdateHeader();
    void FillTable();
    void UpdateTable();
    void SetRowMarks(int row);
    int GetToleranceState(int row);
    QString GetResultText(int row);
    void SetDirection(int direction) { m_eDirection = direction; }
    void ChangeDirection(int direction);
    void ToggleFixedPoint();
    void ToggleHiddenPoint();
    void SetCellAlignment();
    // The row of the point focused in the line view; 0 when none matches.
    int GetFocusedPointRow() const;

    CSTResultTypeIndicator m_ResultTypeIndicator;
    int m_eDirection = 1;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow);

private:
    // Rebuilds the rows when their count differs from the point count,
    // else refreshes them.
    void RebuildOrRefresh();
    void SelectFocusedRow();
    void SetRowLook(int row, int weight);
    void SetColumnWidths(CSTResultsTableWidget& table);
};
