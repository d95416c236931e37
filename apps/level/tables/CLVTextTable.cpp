/*
 * Builds rows of plain text cells on the property table. Each row is added through the base's
 * AddRow, then gets one new item per text in the tables' font. SetAlignment restyles every
 * existing cell afterwards.
 */
#include "apps/level/tables/CLVTextTable.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QPixmap>
#include <QString>
#include <QTableWidgetItem>

CLVTextTable::CLVTextTable(QWidget* parent, Qt::WindowFlags flags)
    : CJXPropertiesTable(parent, flags)
{
}

CLVTextTable::~CLVTextTable() = default;

void CLVTextTable::SetAlignment(int alignment)
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c))
                cell->setData(Qt::TextAlignmentRole, alignment);
        }
    }
}

void CLVTextTable::AppendTextRow(const QStringList& texts)
{
    // QStringList::value gives an empty string for a missing index, so a list of fewer than two
    // texts still makes a base row.
    AddRow(texts.value(0), QPixmap(), texts.value(1));
    setColumnCount(texts.size());
    // The new items go into the row AddRow just filled, the last filled one.
    const int row = GetFilledRowCount() - 1;
    for (int column = 0; column < texts.size(); ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        cell->setData(Qt::FontRole, CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(9)));
        cell->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter | Qt::AlignVCenter));
        setItem(row, column, cell);
    }
}
