#pragma once

#include "apps/level/tables/CLVTextTable.h"

#include <QStringList>
#include <Qt>

class QWidget;

// A window of 5 rows by 3 columns onto the surface grid, used for the
// results table and its two headers. The joystick moves the current cell
// one step, never into filler rows or columns, moves the rectangular view's
// focus along and scrolls the window by one when the cell leaves it; long
// presses are left to the screen.
class CFLResultsTableWidget : public CLVTextTable {
    Q_OBJECT
public:
    explicit CFLResultsTableWidget(QWidget* parent = nullptr);
    ~CFLResultsTableWidget() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnJoystickLong(int key) override;

    // Appends a row of the texts, one cell each.
    void AddTextRow(const QStringList& texts);
    // Rewrites only the cells whose text changes.
    void SetRowTexts(int row, const QStringList& texts);
    void SetItemsAlignment(int alignment);
    // Removes every cell and zeroes the counters.
    void Clear();

    static constexpr int VISIBLE_ROWS = 5;
    static constexpr int VISIBLE_COLUMNS = 3;

    int m_iFirstVisibleRow;
    int m_iFirstVisibleColumn;
    // Grid rows and columns held; filler rows and columns not counted.
    int m_iRowCount;
    int m_iColumnCount;

signals:
    void signalEnter(int a_iRow, int a_iColumn);
    void signalVisibleCellChanged(bool a_bRows);
    void signalCellChanged(int a_iRow, int a_iColumn);
};
