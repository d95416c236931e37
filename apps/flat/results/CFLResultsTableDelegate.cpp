#include "apps/flat/results/CFLResultsTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

// Positive red, yellow, green, blue, perfect, negative red, yellow, green,
// blue.
const long kFlatTableCellStates[CFLResultsTableDelegate::STATE_COUNT]
    = { 0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, 0x900000A, 0x9000009, 0x900000B, 0x9000011 };

// Start and end pieces in their own widths, the middle stretched between.
void FlatTableCellDrawPieces(QPainter* painter, const QRect& cell, int top, const QPixmap& start,
    const QPixmap& middle, const QPixmap& end)
{
    const int ws = start.width();
    const int we = end.width();
    const int h = cell.height();
    painter->drawPixmap(QRect(cell.left(), top, ws, h), start);
    painter->drawPixmap(QRect(cell.left() + ws, top, cell.width() - ws - we, h), middle);
    painter->drawPixmap(QRect(cell.right() - we + 1, top, we, h), end);
}

bool FlatTableCellFlag(const QModelIndex& index, int role)
{
    return index.data(role).toBool();
}

} // namespace

CFLResultsTableDelegate::CFLResultsTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    LoadPixmaps();
}

CFLResultsTableDelegate::~CFLResultsTableDelegate() = default;

void CFLResultsTableDelegate::LoadPixmaps()
{
    m_NameRowStart = CDSDisplayScheme::GetPixmap(0x9017008);
    m_NameRowMiddle = CDSDisplayScheme::GetPixmap(0x9017007);
    m_NameRowEnd = CDSDisplayScheme::GetPixmap(0x9017006);
    m_NormalRowStart = CDSDisplayScheme::GetPixmap(0x9017002);
    m_NormalRowMiddle = CDSDisplayScheme::GetPixmap(0x9017001);
    m_NormalRowEnd = CDSDisplayScheme::GetPixmap(0x9017000);
    m_FocusedRowStart = CDSDisplayScheme::GetPixmap(0x9017005);
    m_FocusedRowMiddle = CDSDisplayScheme::GetPixmap(0x9017004);
    m_FocusedRowEnd = CDSDisplayScheme::GetPixmap(0x9017003);
    m_TextStart = CDSDisplayScheme::GetPixmap(0x901700B);
    m_TextMiddle = CDSDisplayScheme::GetPixmap(0x901700A);
    m_TextEnd = CDSDisplayScheme::GetPixmap(0x9017009);
    for (int i = 0; i < STATE_COUNT; ++i)
        m_aStatePixmaps[i] = CDSDisplayScheme::GetPixmap(kFlatTableCellStates[i]);
    m_FixedPixmap = CDSDisplayScheme::GetPixmap(0x9000000);
    m_HiddenPixmap = CDSDisplayScheme::GetPixmap(0x9000001);
    m_NotMeasuredPixmap = CDSDisplayScheme::GetPixmap(0x9000002);
    m_CustomNamePixmap = CDSDisplayScheme::GetPixmap(0x9013021);
    m_ArrowUp = CDSDisplayScheme::GetPixmap(0x901700D);
    m_ArrowDown = CDSDisplayScheme::GetPixmap(0x901700C);
    m_ArrowLeft = CDSDisplayScheme::GetPixmap(0x901700E);
    m_ArrowRight = CDSDisplayScheme::GetPixmap(0x901700F);
    m_TableSign = CDSDisplayScheme::GetPixmap(0x9017010);
}

QPixmap CFLResultsTableDelegate::GetStatePixmap(int state) const
{
    if (state >= 1 && state <= 5)
        return m_aStatePixmaps[state - 1];
    if (state >= 257 && state <= 260)
        return m_aStatePixmaps[state - 257 + 5];
    return QPixmap();
}

void CFLResultsTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    QStyleOptionViewItem text(option);
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int x2 = cell.right();
    const int y1 = cell.top();
    const int w = cell.width();
    const int h = cell.height();
    const bool focused = (option.state & QStyle::State_Selected) && !FlatTableCellFlag(index, ROLE_NO_FOCUS);
    const bool nameRow = !focused && FlatTableCellFlag(index, ROLE_NAME_ROW);

    if (nameRow) {
        FlatTableCellDrawPieces(painter, cell, y1 + 2, m_NameRowStart, m_NameRowMiddle, m_NameRowEnd);
        if (FlatTableCellFlag(index, ROLE_TABLE_SIGN))
            painter->drawPixmap(x1, y1 + 3, m_TableSign);
        if (FlatTableCellFlag(index, ROLE_ARROW_UP))
            painter->drawPixmap(x1, y1 + 3, m_ArrowUp);
        if (FlatTableCellFlag(index, ROLE_ARROW_DOWN))
            painter->drawPixmap(x1, y1 + 3, m_ArrowDown);
        if (FlatTableCellFlag(index, ROLE_ARROW_LEFT))
            painter->drawPixmap(x1 + 1, y1 + 3, m_ArrowLeft);
        if (FlatTableCellFlag(index, ROLE_ARROW_RIGHT))
            painter->drawPixmap(x1 - 1, y1 + 3, m_ArrowRight);
    } else {
        if (focused)
            FlatTableCellDrawPieces(painter, cell, y1, m_FocusedRowStart, m_FocusedRowMiddle, m_FocusedRowEnd);
        else
            FlatTableCellDrawPieces(painter, cell, y1, m_NormalRowStart, m_NormalRowMiddle, m_NormalRowEnd);
        const int ts = m_TextStart.width();
        const int te = m_TextEnd.width();
        painter->drawPixmap(QRect(x1 + TEXT_FIELD_LEFT, y1, ts, h), m_TextStart);
        painter->drawPixmap(QRect(x1 + TEXT_FIELD_LEFT + ts, y1, w - ts - te - 25, h), m_TextMiddle);
        painter->drawPixmap(QRect(x2 - te - 5, y1, te, h), m_TextEnd);
    }
    // The look is drawn: no selection colour under the text, also not for a
    // selected cell that keeps its plain look.
    text.state &= ~QStyle::State_Selected;

    // A cell without the role reads 0, which has no picture.
    const int state = index.data(ROLE_TOLERANCE_STATE).toInt();
    if (state != NO_STATE) {
        const QPixmap picture = GetStatePixmap(state);
        if (!picture.isNull())
            painter->drawPixmap(x1, y1 + 3, picture);
    }
    if (FlatTableCellFlag(index, ROLE_FIXED))
        painter->drawPixmap(x1, y1 + 3, m_FixedPixmap);
    if (FlatTableCellFlag(index, ROLE_NOT_MEASURED))
        painter->drawPixmap(x1, y1 + 3, m_NotMeasuredPixmap);
    if (FlatTableCellFlag(index, ROLE_HIDDEN))
        painter->drawPixmap(x1, y1 + 3, m_HiddenPixmap);
    if (FlatTableCellFlag(index, ROLE_CUSTOM_NAME))
        painter->drawPixmap(x1, y1 + 3, m_CustomNamePixmap);
    QItemDelegate::paint(painter, text, index);
}

void CFLResultsTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CFLResultsTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
