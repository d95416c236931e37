/*
 * Draws the cells of the straightness measurement table. The base delegate is given this program's
 * role numbers for the used-to-average, manual and header marks. This class adds two pictures and
 * draws them after the base marks, for readings with an extension and for move readings.
 */
#include "apps/straight/measure/CSTMeasurementTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QVariant>

CSTMeasurementTableDelegate::CSTMeasurementTableDelegate(QObject* parent)
    : CLVMeasurementTableDelegate(parent, ROLE_USED_TO_AVERAGE, ROLE_MANUAL_MEASUREMENT, ROLE_HEADER_ROW)
{
    LoadPictures();
}

CSTMeasurementTableDelegate::~CSTMeasurementTableDelegate() = default;

void CSTMeasurementTableDelegate::LoadPictures()
{
    // Loads the base pictures first, then the two marks of this program.
    LoadPixmaps();
    m_ExtendPixmap = CDSDisplayScheme::GetPixmap(0x9002000);
    m_MovePixmap = CDSDisplayScheme::GetPixmap(0x9002002);
}

void CSTMeasurementTableDelegate::PaintMarks(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    // The base marks come first, so the extension and move pictures are drawn over them at fixed
    // offsets within the cell.
    CLVMeasurementTableDelegate::PaintMarks(painter, cell, index);
    if (index.data(ROLE_EXTENDED_MEASUREMENT).toBool())
        painter->drawPixmap(cell.left() + 35, cell.top() + 8, m_ExtendPixmap);
    if (index.data(ROLE_MOVE_MEASUREMENT).toBool())
        painter->drawPixmap(cell.left() + 33, cell.top() + 7, m_MovePixmap);
}
