/*
 * Paints each section of the results table's column header on a three-piece skin: a start cap, a
 * middle piece stretched to fill, and an end cap. The caption comes from the model's DisplayRole.
 * Section 0 shows only its caption, centred. Every other section also takes a 16 x 16 icon from
 * its DecorationRole and draws the caption left-aligned after it. The skin pictures are loaded
 * once, in the constructor. Calling LoadPixmaps again re-reads them from the display scheme.
 */
#include "apps/shaft/results/CSHEnhancedTableHeader.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QVariant>

namespace {

// Display-scheme picture ids of the header skin's start, middle and end pieces.
const long kEnhancedHeaderRowStart = 0x0300001E;
const long kEnhancedHeaderRowMiddle = 0x0300001F;
const long kEnhancedHeaderRowEnd = 0x03000020;
const int kEnhancedHeaderIconSize = 16;
// The caption of sections other than 0 starts this many pixels in, which leaves room for the icon
// drawn 4 px in.
const int kEnhancedHeaderTextLeft = 24;

} // namespace

// The pixmaps must be loaded here, before the first paintSection, because painting reads their
// widths.
CSHEnhancedTableHeader::CSHEnhancedTableHeader(QWidget* parent, Qt::Orientation orientation)
    : QHeaderView(orientation, parent)
{
    LoadPixmaps();
}

CSHEnhancedTableHeader::~CSHEnhancedTableHeader() = default;

void CSHEnhancedTableHeader::LoadPixmaps()
{
    m_RowStart = CDSDisplayScheme::GetPixmap(kEnhancedHeaderRowStart);
    m_RowMiddle = CDSDisplayScheme::GetPixmap(kEnhancedHeaderRowMiddle);
    m_RowEnd = CDSDisplayScheme::GetPixmap(kEnhancedHeaderRowEnd);
}

void CSHEnhancedTableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Nothing is drawn without a painter or a model, since the captions and icons come from the
    // model.
    QAbstractItemModel* itemModel = model();
    if (!painter || !itemModel)
        return;
    const int height = rect.bottom() - rect.top() + 1;
    // The middle piece takes whatever width the two caps leave. For example, a 100-px section with
    // caps 5 and 6 px wide gets an 89-px middle starting at x + 5.
    const int middleWidth = rect.width() - m_RowStart.width() - m_RowEnd.width();
    painter->drawPixmap(QRect(rect.left(), rect.top(), m_RowStart.width(), height), m_RowStart);
    painter->drawPixmap(QRect(rect.left() + m_RowStart.width(), rect.top(), middleWidth, height), m_RowMiddle);
    painter->drawPixmap(QRect(rect.right() - m_RowEnd.width(), rect.top(), m_RowEnd.width(), height), m_RowEnd);

    const QString caption = itemModel->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // Section 0 draws its caption centred over the whole section and never asks for an icon.
    if (logicalIndex == 0) {
        painter->drawText(rect, Qt::AlignCenter, caption);
        return;
    }
    const QIcon icon = itemModel->headerData(logicalIndex, orientation(), Qt::DecorationRole).value<QIcon>();
    // The icon is scaled to 16 x 16 in its normal, off state. A section whose icon is null gets
    // text only.
    const QPixmap picture = icon.pixmap(kEnhancedHeaderIconSize, kEnhancedHeaderIconSize, QIcon::Normal, QIcon::Off);
    if (!picture.isNull())
        painter->drawPixmap(rect.left() + 4, (rect.bottom() - rect.top() - 15) / 2, picture);
    const QRect textRect(QPoint(rect.left() + kEnhancedHeaderTextLeft, rect.top()), rect.bottomRight());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, caption);
}
