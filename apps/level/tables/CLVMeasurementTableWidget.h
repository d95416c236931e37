#pragma once

#include "apps/level/tables/CLVTextTable.h"

#include <QString>
#include <Qt>

class QWidget;

// The four-column table of a measurement table screen: the column names in
// row 0 and the readings of the focused point below. Up and down keep the
// cursor on the reading rows without wrapping; left and right go on to the
// screen, which moves to another point.
class CLVMeasurementTableWidget : public CLVTextTable {
    Q_OBJECT
public:
    explicit CLVMeasurementTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVMeasurementTableWidget() override;

    bool OnJoystick(int key) override;

    // Appends a row of four cells in the table's font, centred.
    void AddTextRow(const QString& t0, const QString& t1, const QString& t2, const QString& t3);
    // Empties the table; no row holds a reading then.
    void RemoveAllRows();

    // Rows 1 to this count hold a reading.
    int m_iMeasurementRowCount = 0;
};
