#pragma once

#include "frame/widgets/CJXPropertiesTable.h"

#include <QString>
#include <Qt>

class QWidget;

// The four-column table of the measurement table screen: the header in row 0
// and one row per reading of the focused point below it. The joystick moves
// up and down among the reading rows only, without wrapping; left and right
// go to the screen.
class CSTMeasurementTableWidget : public CJXPropertiesTable {
    Q_OBJECT
public:
    explicit CSTMeasurementTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurementTableWidget() override;

    bool OnJoystick(int key) override;

    void AddTextRow(const QString& t0, const QString& t1, const QString& t2, const QString& t3);
    // Texts of columns 2, 3, 0 and 1; an empty text keeps the cell.
    void UpdateTextRow(int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1);
    void SetAlignment(int alignment);
    void RemoveAllRows();

    // Rows 1 to this count show a reading.
    int m_iMeasurementRowCount = 0;
};
