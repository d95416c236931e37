#pragma once

#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/flat/views/CFLResultTypeIndicator.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CBWPoint;
class CFLResultsTableWidget;
class CJXMenu;
class CJXWindow;
class QPainter;
class QRect;
class QWidget;

// The results table screen's form, as the form compiler writes it.
class Ui_CFLResultsTable {
public:
    CFLResultsTableWidget* m_pVHeaderWidget = nullptr;
    CFLResultsTableWidget* m_pTableWidget = nullptr;
    CFLResultsTableWidget* m_pHHeaderWidget = nullptr;

    void setupUi(CJXWindow* CFLResultsTable);
    void retranslateUi(CJXWindow* CFLResultsTable);
};

namespace Ui {
class CFLResultsTable : public Ui_CFLResultsTable { };
} // namespace Ui

// Window 3: the surface's results as a table of grid rows and columns, 5 by
// 3 at a time, between row numbers and column letters. The current cell
// moves with the rectangular view's focus; Enter fixes or releases the
// point of the cell.
class CFLResultsTable : public CFLResultsWindow, public Ui::CFLResultsTable {
    Q_OBJECT
public:
    explicit CFLResultsTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultsTable() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool IsZoomAllowed() override;
    void UpdateResults() override;
    void AddResultsMenuItems(CJXMenu& menu) override;

    void Init();
    void InitializeHeaders();
    void FillTable();
    void UpdateTable();
    void FormatHeaders();
    void AlignTableCells();
    void UpdateCellMarks(int row, int column);
    void UpdateScrollIndicators();
    QString GetCellText(int row, int column);
    int GetPointToleranceState(CBWPoint* point);
    void ToggleFixedPoint(int row, int column);
    void DrawPointPosition(QPainter& painter);
    QString GetPositionUnitText();

    // " 9", "10": grid rows counted from 1.
    static QString RowLabel(int row);
    // "A" to "Z", then "AA", "AB", ... "BA".
    static QString ColumnLetters(int column);

    CFLResultTypeIndicator m_ResultTypeIndicator;
    QPixmap m_PointPositionPixmap;

public slots:
    void slotEnterPressed(int a_iRow, int a_iColumn);
    void slotUpdateToolbar();
    void slotVisibleCellChanged(bool a_bRows);

private:
    // The current cell on the view's focus, the focus cell in the last
    // visible row and column where possible.
    void PlaceOnViewFocus();
    void MakeHeaderCell(int row, int column, CFLResultsTableWidget& header);
    void ConnectTable(bool connected);
};
