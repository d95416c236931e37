#pragma once

#include "apps/level/tables/CLVTextTable.h"

#include <QString>
#include <Qt>

class QWidget;

// The four-column table of the setup table screen (number, state, position,
// offset), used for its header and its point rows. The joystick moves from
// cell to cell without wrapping, never into column 0 or a filler row, and
// moves the line view's focused point along; Enter reports the column. The
// long joystick keys go to the screen, which moves row and point together.
class CSTSetupTableWidget : public CLVTextTable {
    Q_OBJECT
public:
    explicit CSTSetupTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTSetupTableWidget() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnJoystickLong(int key) override;

    void AddTextRow(const QString& t0, const QString& t1, const QString& t2, const QString& t3);
    // Texts of columns 2, 3, 0 and 1; an empty or unchanged text keeps the cell.
    void UpdateTextRow(int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1);
    void RemoveAllRows();

    static constexpr int VISIBLE_ROWS = 4;

    int m_iFirstVisibleRow = 0;
    // Rows that show a point; the filler rows below are not counted.
    int m_iRowCount = 0;

signals:
    void signalReturnColumn(int a_iColumn);
};
