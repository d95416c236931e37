#include "apps/straight/measure/CSTMeasurementTableWidget.h"

#include "apps/straight/measure/CSTMeasurementTableDelegate.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QPixmap>
#include <QTableWidgetItem>

CSTMeasurementTableWidget::CSTMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXPropertiesTable(parent, flags)
{
    setItemDelegate(new CSTMeasurementTableDelegate(this));
}

CSTMeasurementTableWidget::~CSTMeasurementTableWidget() = default;

void CSTMeasurementTableWidget::AddTextRow(
    const QString& t0, const QString& t1, const QString& t2, const QString& t3)
{
    AddRow(t0, QPixmap(), t1);
    setColumnCount(4);
    const int row = rowCount() - 1;
    if (row < 0)
        return;
    const QString texts[4] = { t0, t1, t2, t3 };
    for (int column = 0; column < 4; ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        cell->setData(Qt::FontRole, CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(9)));
        cell->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter | Qt::AlignVCenter));
        setItem(row, column, cell);
    }
}

void CSTMeasurementTableWidget::UpdateTextRow(
    int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1)
{
    const QString texts[4] = { t0, t1, t2, t3 };
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* cell = item(row, column);
        if (cell && !texts[column].isEmpty())
            cell->setData(Qt::DisplayRole, texts[column]);
    }
}

void CSTMeasurementTableWidget::SetAlignment(int alignment)
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c))
                cell->setData(Qt::TextAlignmentRole, alignment);
        }
    }
}

void CSTMeasurementTableWidget::RemoveAllRows()
{
    RemoveAll();
    m_iMeasurementRowCount = 0;
}

bool CSTMeasurementTableWidget::OnJoystick(int key)
{
    const int row = currentRow();
    const int column = currentColumn();
    switch (key) {
    case 0x3000:
    case 0x3001:
        // The screen moves to the previous or next point.
        return false;
    case 0x3002:
        // Row 0 is the header.
        if (row - 1 >= 1) {
            setCurrentCell(row - 1, column);
            update();
        }
        return true;
    case 0x3003:
        // Rows without a reading are never entered.
        if (row + 1 < m_iMeasurementRowCount + 1) {
            setCurrentCell(row + 1, column);
            update();
        }
        return true;
    default:
        return CJXPropertiesTable::OnJoystick(key);
    }
}
