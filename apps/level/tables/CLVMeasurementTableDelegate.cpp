/*
 * Paints a measurement table cell as a three-part bar, chosen by selection or a caption role, then
 * draws two optional mark pictures and the text. The roles it reads come from the constructor, so
 * the model decides which cells are captions, averages or manual entries. All pictures are loaded
 * once, at construction.
 */
#include "apps/level/tables/CLVMeasurementTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

CLVMeasurementTableDelegate::CLVMeasurementTableDelegate(
    QObject* parent, int averageRole, int manualRole, int captionRole)
    : CLVTableDelegate(parent)
    , m_iAverageRole(averageRole)
    , m_iManualRole(manualRole)
    , m_iCaptionRole(captionRole)
{
    LoadPixmaps();
}

CLVMeasurementTableDelegate::~CLVMeasurementTableDelegate() = default;

void CLVMeasurementTableDelegate::LoadPixmaps()
{
    // Each bar's ids are passed in start, middle, end order.
    m_Caption.Load(0x9002006, 0x9002005, 0x9002004);
    m_Normal.Load(0x900200C, 0x900200B, 0x900200A);
    m_Focused.Load(0x9002009, 0x9002008, 0x9002007);
    m_AveragePixmap = CDSDisplayScheme::GetPixmap(0x9002003);
    m_ManualPixmap = CDSDisplayScheme::GetPixmap(0x9002001);
}

void CLVMeasurementTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const CLVBarPictures* bar = &m_Normal;
    // Selection takes precedence, so a selected caption row is drawn with the focused bar.
    if (option.state & QStyle::State_Selected)
        bar = &m_Focused;
    else if (index.data(m_iCaptionRole).toBool())
        bar = &m_Caption;
    // Drawn without an endOverlap, so the end picture stays flush with the cell's right edge.
    bar->Draw(painter, option.rect);
    PaintMarks(painter, option.rect, index);
    PaintText(painter, option, index);
}

void CLVMeasurementTableDelegate::PaintMarks(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    if (index.data(m_iAverageRole).toBool())
        painter->drawPixmap(cell.left() + 10, cell.top() + 9, m_AveragePixmap);
    if (index.data(m_iManualRole).toBool())
        painter->drawPixmap(cell.left() + 35, cell.top() + 9, m_ManualPixmap);
}
