/*
 * Reuses the file-table painter with compact row bars and can number rows. paint lets the base
 * class draw first, then writes the row number over each cell.
 */
#include "frame/widgets/CJXSmallTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapBar.h"

#include <QFont>
#include <QModelIndex>
#include <QPainter>
#include <QString>
#include <QStyleOptionViewItem>

CJXSmallTableDelegate::CJXSmallTableDelegate(QObject* parent, bool numbering)
    : CJXFileTableDelegate(parent)
    , m_bNumbering(numbering)
{
    Init();
}

CJXSmallTableDelegate::~CJXSmallTableDelegate() = default;

void CJXSmallTableDelegate::Init()
{
    // The bars belong to the base class; without them the base look stays.
    if (m_pSelectedRowBar && m_pRowBar) {
        m_pSelectedRowBar->Load(0x400106a, 0x4001069, 0x4001068);
        m_pRowBar->Load(0x4001067, 0x4001066, 0x4001065);
    }
}

void CJXSmallTableDelegate::DrawRowNumber(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const char* format)
{
    // The painter's font is put back so later drawing is unchanged.
    const QFont saved = painter->font();
    painter->setFont(CDSDisplayScheme::GetFont(9));
    // format takes the row number counted from 1, so row 0 with "%1." gives "1.".
    painter->drawText(
        option.rect, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(format).arg(index.row() + 1));
    painter->setFont(saved);
}

void CJXSmallTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CJXFileTableDelegate::paint(painter, option, index);
    // The number is drawn in every cell of a numbered row, not only the first column.
    if (m_bNumbering && painter)
        DrawRowNumber(painter, option, index, "%1.");
}
