#pragma once

#include "frame/widgets/CJXPropertiesTable.h"

#include <QString>
#include <Qt>

class QWidget;

// The four-column table of the measurement table screen: the column names
// in row 0 and the readings of the focused point below. Up and down keep
// the cursor on the reading rows without wrapping; left and right go on to
// the screen. The straightness program keeps a twin of its own.
class CFLMeasurementTableWidget : public CJXPropertiesTable {
    Q_OBJECT
public:
    explicit CFLMeasurementTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLMeasurementTableWidget() override;

    // Appends a row of four cells in the table's font, centred.
    void AddRow(const QString& c0, const QString& c1, const QString& c2, const QString& c3);
    // Replaces the texts of the row's cells that differ; missing cells are
    // skipped, everything else of a cell stays.
    void UpdateRow(int row, const QString& c0, const QString& c1, const QString& c2, const QString& c3);
    void RemoveAll();

    bool OnJoystick(int key) override;

    // Rows 1 to this count hold a reading.
    int m_iMeasurementRows = 0;
};
