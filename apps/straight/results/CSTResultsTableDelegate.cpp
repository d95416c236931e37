#include "apps/straight/results/CSTResultsTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

const long kResultsCellStates[CSTResultsTableDelegate::STATE_COUNT]
    = { 0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, 0x900000A, 0x9000009, 0x900000B, 0x9000011 };
const long kResultsCellMovedStates[CSTResultsTableDelegate::STATE_COUNT]
    = { 0x9000019, 0x9000018, 0x900001A, 0x900001B, 0x9000017, 0x9000014, 0x9000013, 0x9000015, 0x9000016 };
// Text background of the result column starts further right.
const int kResultsCellResultOffset = 25;

void ResultsCellDrawRow(QPainter* painter, const QRect& cell, int y, const QPixmap& start,
    const QPixmap& middle, const QPixmap& end)
{
    const int ws = start.width();
    const int we = end.width();
    const int h = cell.height();
    painter->drawPixmap(QRect(cell.left(), y, ws, h), start);
    painter->drawPixmap(QRect(cell.left() + ws, y, cell.width() - ws - we, h), middle);
    painter->drawPixmap(QRect(cell.right() - we + 1, y, we, h), end);
}

} // namespace

CSTResultsTableDelegate::CSTResultsTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    Init();
}

CSTResultsTableDelegate::~CSTResultsTableDelegate() = default;

void CSTResultsTableDelegate::Init()
{
    m_HeaderStart = CDSDisplayScheme::GetPixmap(0x9008017);
    m_HeaderMiddle = CDSDisplayScheme::GetPixmap(0x9008016);
    m_HeaderEnd = CDSDisplayScheme::GetPixmap(0x9008015);
    m_NormalStart = CDSDisplayScheme::GetPixmap(0x900801A);
    m_NormalMiddle = CDSDisplayScheme::GetPixmap(0x9008019);
    m_NormalEnd = CDSDisplayScheme::GetPixmap(0x9008018);
    m_FocusedStart = CDSDisplayScheme::GetPixmap(0x9008014);
    m_FocusedMiddle = CDSDisplayScheme::GetPixmap(0x9008013);
    m_FocusedEnd = CDSDisplayScheme::GetPixmap(0x9008012);
    m_TextStart = CDSDisplayScheme::GetPixmap(0x9008011);
    m_TextMiddle = CDSDisplayScheme::GetPixmap(0x9008010);
    m_TextEnd = CDSDisplayScheme::GetPixmap(0x900800F);
    for (int i = 0; i < STATE_COUNT; ++i) {
        m_aStatePixmaps[i] = CDSDisplayScheme::GetPixmap(kResultsCellStates[i]);
        m_aMovedStatePixmaps[i] = CDSDisplayScheme::GetPixmap(kResultsCellMovedStates[i]);
    }
    m_FixedPixmap = CDSDisplayScheme::GetPixmap(0x9000000);
    m_HiddenPixmap = CDSDisplayScheme::GetPixmap(0x9000001);
    m_NotMeasuredPixmap = CDSDisplayScheme::GetPixmap(0x9000002);
    m_OffsetPixmap = CDSDisplayScheme::GetPixmap(0x9000004);
    m_CustomNamePixmap = CDSDisplayScheme::GetPixmap(0x9000030);
}

QPixmap CSTResultsTableDelegate::GetStatePixmap(int value, bool moved) const
{
    int slot = -1;
    if (value >= 1 && value <= 5)
        slot = value - 1;
    else if (value >= 257 && value <= 260)
        slot = value - 257 + 5;
    if (slot < 0)
        return QPixmap();
    return moved ? m_aMovedStatePixmaps[slot] : m_aStatePixmaps[slot];
}

void CSTResultsTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int y1 = cell.top();
    QStyleOptionViewItem text(option);
    const bool focused = (option.state & QStyle::State_Selected) && !index.data(ROLE_EMPTY_ROW).toBool();
    if (!focused && index.data(ROLE_HEADER).toBool()) {
        ResultsCellDrawRow(painter, cell, y1 + 2, m_HeaderStart, m_HeaderMiddle, m_HeaderEnd);
    } else {
        if (focused) {
            ResultsCellDrawRow(painter, cell, y1, m_FocusedStart, m_FocusedMiddle, m_FocusedEnd);
            text.state &= ~QStyle::State_Selected;
        } else {
            ResultsCellDrawRow(painter, cell, y1, m_NormalStart, m_NormalMiddle, m_NormalEnd);
        }
        const int off = index.column() == 2 ? kResultsCellResultOffset : 0;
        const int ts = m_TextStart.width();
        const int te = m_TextEnd.width();
        const int h = cell.height();
        painter->drawPixmap(QRect(x1 + off, y1, ts, h), m_TextStart);
        painter->drawPixmap(QRect(x1 + ts + off, y1, cell.width() - ts - te - off, h), m_TextMiddle);
        painter->drawPixmap(QRect(cell.right() - te, y1, te, h), m_TextEnd);
    }
    // An unset role reads 0, which has no state picture.
    const QVariant state = index.data(ROLE_TOLERANCE_STATE);
    const int value = state.isValid() ? state.toInt() : 0;
    if (value != NO_STATE) {
        const QPixmap picture = GetStatePixmap(value, index.data(ROLE_MOVED).toBool());
        if (!picture.isNull())
            painter->drawPixmap(x1 + 4, y1 + 5, picture);
    }
    if (index.data(ROLE_FIXED).toBool())
        painter->drawPixmap(x1 + 4, y1 + 5, m_FixedPixmap);
    if (index.data(ROLE_NOT_EVALUATED).toBool())
        painter->drawPixmap(x1 + 4, y1 + 5, m_NotMeasuredPixmap);
    if (index.data(ROLE_HIDDEN).toBool())
        painter->drawPixmap(x1 + 4, y1 + 5, m_HiddenPixmap);
    if (index.data(ROLE_OFFSET).toBool())
        painter->drawPixmap(x1 + 5, y1 + 5, m_OffsetPixmap);
    if (index.data(ROLE_CUSTOM_NAME).toBool())
        painter->drawPixmap(x1 + 5, y1 + 5, m_CustomNamePixmap);
    QItemDelegate::paint(painter, text, index);
}

void CSTResultsTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CSTResultsTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
