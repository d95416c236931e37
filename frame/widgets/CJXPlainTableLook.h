#pragma once

#include <QColor>
#include <QFrame>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

// The look of the device's lists: no frame, grid or headers, the window's
// background showing through and black text on the selected row.
inline void CJXApplyPlainTableLook(QTableWidget& table)
{
    table.setFrameShape(QFrame::NoFrame);
    table.setFrameShadow(QFrame::Plain);
    table.setLineWidth(0);
    table.setMidLineWidth(0);
    table.setShowGrid(false);
    QPalette palette = table.palette();
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::black);
    table.setPalette(palette);
    table.verticalHeader()->hide();
    table.horizontalHeader()->hide();
}
