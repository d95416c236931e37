#include "apps/flat/measure/CFLMeasurementTableWidget.h"

#include "apps/flat/measure/CFLMeasurementTableDelegate.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QPixmap>
#include <QTableWidgetItem>

CFLMeasurementTableWidget::CFLMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXPropertiesTable(parent, flags)
{
    setItemDelegate(new CFLMeasurementTableDelegate(this));
}

CFLMeasurementTableWidget::~CFLMeasurementTableWidget() = default;

void CFLMeasurementTableWidget::AddRow(const QString& c0, const QString& c1, const QString& c2, const QString& c3)
{
    CJXPropertiesTable::AddRow(c0, QPixmap(), c1);
    setColumnCount(4);
    const int row = rowCount() - 1;
    if (row < 0)
        return;
    const QString texts[4] = { c0, c1, c2, c3 };
    for (int column = 0; column < 4; ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        cell->setData(Qt::FontRole, CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(9)));
        cell->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
        setItem(row, column, cell);
    }
}

void CFLMeasurementTableWidget::UpdateRow(
    int row, const QString& c0, const QString& c1, const QString& c2, const QString& c3)
{
    const QString texts[4] = { c0, c1, c2, c3 };
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* cell = item(row, column);
        if (cell && cell->text() != texts[column])
            cell->setText(texts[column]);
    }
}

void CFLMeasurementTableWidget::RemoveAll()
{
    CJXPropertiesTable::RemoveAll();
    m_iMeasurementRows = 0;
}

bool CFLMeasurementTableWidget::OnJoystick(int key)
{
    const int row = currentRow();
    const int column = currentColumn();
    switch (key) {
    case 0x3000:
    case 0x3001:
        // The screen moves to the previous or next point.
        return false;
    case 0x3002:
        // Row 0 holds the column names.
        if (row - 1 >= 1) {
            setCurrentCell(row - 1, column);
            update();
        }
        return true;
    case 0x3003:
        // Rows without a reading are never entered.
        if (row + 1 < m_iMeasurementRows + 1) {
            setCurrentCell(row + 1, column);
            update();
        }
        return true;
    default:
        return CJXPropertiesTable::OnJoystick(key);
    }
}
