#pragma once

#include "apps/level/tables/CLVTextTable.h"

#include <QString>
#include <Qt>

class QWidget;

// The three-column table of the results table screen (number, position,
// result), used for its header and its rows. The joystick moves row by row
// without wrapping, never into the filler rows, and moves the line view's
// focused point along; the long keys are the screen's.
class CSTResultsTableWidget : public CLVTextTable {
    Q_OBJECT
public:
    explicit CSTResultsTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultsTableWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;

    void AddResultRow(const QString& t0, const QString& t1, const QString& t2);
    // An empty t0 keeps column 0.
    void UpdateResultRow(int row, const QString& t1, const QString& t2, const QString& t0);
    void SetColumnWidths(int first);
    void RemoveAll();

    static constexpr int VISIBLE_ROWS = 4;

    int m_iFirstVisibleRow = 0;
    int m_iResultRowCount = 0;
};
