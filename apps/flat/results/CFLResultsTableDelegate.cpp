#include "apps/flat/results/CFLResultsTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

bool FlatTableCellFlag(const QModelIndex& index, int role)
{
    return index.data(role).toBool();
}

} // namespace

CFLResultsTableDelegate::CFLResultsTableDelegate(QObject* parent)
    : CLVResultsTableDelegate(parent)
{
    LoadPixmaps();
}

CFLResultsTableDelegate::~CFLResultsTableDelegate() = default;

void CFLResultsTableDelegate::LoadPixmaps()
{
    m_NameRow.Load(0x9017008, 0x9017007, 0x9017006);
    m_NormalRow.Load(0x9017002, 0x9017001, 0x9017000);
    m_FocusedRow.Load(0x9017005, 0x9017004, 0x9017003);
    m_TextField.Load(0x901700B, 0x901700A, 0x9017009);
    m_CustomNamePixmap = CDSDisplayScheme::GetPixmap(0x9013021);
    m_ArrowUp = CDSDisplayScheme::GetPixmap(0x901700D);
    m_ArrowDown = CDSDisplayScheme::GetPixmap(0x901700C);
    m_ArrowLeft = CDSDisplayScheme::GetPixmap(0x901700E);
    m_ArrowRight = CDSDisplayScheme::GetPixmap(0x901700F);
    m_TableSign = CDSDisplayScheme::GetPixmap(0x9017010);
}

void CFLResultsTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int y1 = cell.top();
    const bool focused = (option.state & QStyle::State_Selected) && !FlatTableCellFlag(index, ROLE_NO_FOCUS);
    const bool nameRow = !focused && FlatTableCellFlag(index, ROLE_NAME_ROW);
    QStyleOptionViewItem text(option);

    if (nameRow) {
        m_NameRow.Draw(painter, cell.translated(0, 2));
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
        (focused ? m_FocusedRow : m_NormalRow).Draw(painter, cell);
        // The text field leaves room at its left for the point pictures and
        // ends 5 pixels before the row.
        const QRect field = cell.adjusted(TEXT_FIELD_LEFT, 0, -5, 0);
        m_TextField.Draw(painter, field, 1);
        // The value stays inside the field, left of the border that the end
        // picture draws one pixel short of the field's end.
        text.rect = field.adjusted(m_TextField.m_Start.width(), 0, -2, 0);
    }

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
    // The look is drawn: no selection colour under the text, also not for a
    // selected cell that keeps its plain look.
    PaintText(painter, text, index);
}
