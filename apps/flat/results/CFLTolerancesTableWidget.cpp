#include "apps/flat/results/CFLTolerancesTableWidget.h"

#include "apps/flat/results/CFLTolerancesTableDelegate.h"

#include <QTableWidgetItem>

CFLTolerancesTableWidget::CFLTolerancesTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXPropertiesTable(parent, flags)
{
    setItemDelegate(new CFLTolerancesTableDelegate(this));
}

CFLTolerancesTableWidget::~CFLTolerancesTableWidget() = default;

bool CFLTolerancesTableWidget::OnJoystick(int key)
{
    if (m_bReadOnly)
        return true;
    int row = currentRow();
    const int column = currentColumn() < 0 ? 0 : currentColumn();
    switch (key) {
    case 0x3002:
        if (row <= 0)
            return true;
        --row;
        break;
    case 0x3003:
        if (row + 1 >= rowCount())
            return true;
        ++row;
        break;
    default:
        return false;
    }
    setCurrentCell(row, column);
    update();
    return true;
}

void CFLTolerancesTableWidget::SetAlignment(int alignment)
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c))
                cell->setData(Qt::TextAlignmentRole, alignment);
        }
    }
}

void CFLTolerancesTableWidget::SetFirstColumnWidth(int width)
{
    setColumnWidth(0, width);
    // The viewport's width as the current size gives it: a hidden table lays
    // its viewport out only when shown.
    setColumnWidth(1, maximumViewportSize().width() - width - 3);
}
