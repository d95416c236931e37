#include "apps/straight/setup/CSTSetupTableDelegate.h"

#include "apps/straight/setup/CSTSetupTableWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// A bar of its own for the cell, both caps included, stretched to its height.
void SetupCellDrawBar(QPainter* painter, const QRect& cell, int y, const QPixmap& start, const QPixmap& middle,
    const QPixmap& end)
{
    const int ws = start.width();
    const int we = end.width();
    const int h = cell.height();
    painter->drawPixmap(QRect(cell.left(), y, ws, h), start);
    painter->drawPixmap(QRect(cell.left() + ws, y, cell.width() - ws - we, h), middle);
    painter->drawPixmap(QRect(cell.right() - we + 1, y, we, h), end);
}

} // namespace

CSTSetupTableDelegate::CSTSetupTableDelegate(QObject* parent)
    : QItemDelegate(parent)
    , m_pTable(qobject_cast<CSTSetupTableWidget*>(parent))
{
    Init();
}

CSTSetupTableDelegate::~CSTSetupTableDelegate() = default;

void CSTSetupTableDelegate::Init()
{
    m_NameRowStart = CDSDisplayScheme::GetPixmap(0x900F008);
    m_NameRowMiddle = CDSDisplayScheme::GetPixmap(0x900F007);
    m_NameRowEnd = CDSDisplayScheme::GetPixmap(0x900F006);
    m_NormalRowStart = CDSDisplayScheme::GetPixmap(0x900F00B);
    m_NormalRowMiddle = CDSDisplayScheme::GetPixmap(0x900F00A);
    m_NormalRowEnd = CDSDisplayScheme::GetPixmap(0x900F009);
    m_FocusedRowStart = CDSDisplayScheme::GetPixmap(0x900F005);
    m_FocusedRowMiddle = CDSDisplayScheme::GetPixmap(0x900F004);
    m_FocusedRowEnd = CDSDisplayScheme::GetPixmap(0x900F003);
    m_TextStart = CDSDisplayScheme::GetPixmap(0x900F002);
    m_TextMiddle = CDSDisplayScheme::GetPixmap(0x900F001);
    m_TextEnd = CDSDisplayScheme::GetPixmap(0x900F000);
}

void CSTSetupTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int y1 = cell.top();
    QStyleOptionViewItem text(option);
    if (option.state & QStyle::State_Selected) {
        SetupCellDrawBar(painter, cell, y1, m_FocusedRowStart, m_FocusedRowMiddle, m_FocusedRowEnd);
    } else if (index.data(ROLE_HEADER).toBool()) {
        SetupCellDrawBar(painter, cell, y1 + 2, m_NameRowStart, m_NameRowMiddle, m_NameRowEnd);
    } else {
        const bool currentRow = m_pTable && m_pTable->m_iRowCount != 0 && index.row() == m_pTable->currentRow();
        if (currentRow)
            SetupCellDrawBar(painter, cell, y1, m_FocusedRowStart, m_FocusedRowMiddle, m_FocusedRowEnd);
        else
            SetupCellDrawBar(painter, cell, y1, m_NormalRowStart, m_NormalRowMiddle, m_NormalRowEnd);
        const int ts = m_TextStart.width();
        const int te = m_TextEnd.width();
        const int h = cell.height();
        painter->drawPixmap(QRect(x1, y1, ts, h), m_TextStart);
        painter->drawPixmap(QRect(x1 + ts, y1, cell.width() - ts - te, h), m_TextMiddle);
        // One pixel further left than the bar's end piece.
        painter->drawPixmap(QRect(cell.right() - te, y1, te, h), m_TextEnd);
    }
    text.state &= ~QStyle::State_Selected;
    QItemDelegate::paint(painter, text, index);
}

void CSTSetupTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CSTSetupTableDelegate::drawCheck(QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
