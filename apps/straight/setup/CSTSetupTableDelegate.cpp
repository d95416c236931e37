/*
 * Paints each cell of a setup table. Selected cells get the focused bar; cells marked with the
 * header role get the name-row bar two pixels lower. Other cells get the normal or focused bar by
 * whether their row is current, plus the text field. The base class then paints the text. The
 * owning table comes from casting the parent and is null when the parent is no setup table, which
 * turns the current-row test off.
 */
#include "apps/straight/setup/CSTSetupTableDelegate.h"

#include "apps/straight/setup/CSTSetupTableWidget.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CSTSetupTableDelegate::CSTSetupTableDelegate(QObject* parent)
    : CLVTableDelegate(parent)
    , m_pTable(qobject_cast<CSTSetupTableWidget*>(parent))
{
    Init();
}

CSTSetupTableDelegate::~CSTSetupTableDelegate() = default;

void CSTSetupTableDelegate::Init()
{
    // Each bar loads three skin pictures once, at construction.
    m_NameRow.Load(0x900F008, 0x900F007, 0x900F006);
    m_NormalRow.Load(0x900F00B, 0x900F00A, 0x900F009);
    m_FocusedRow.Load(0x900F005, 0x900F004, 0x900F003);
    m_TextField.Load(0x900F002, 0x900F001, 0x900F000);
}

void CSTSetupTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    if (option.state & QStyle::State_Selected) {
        m_FocusedRow.Draw(painter, cell);
    } else if (index.data(ROLE_HEADER).toBool()) {
        m_NameRow.Draw(painter, cell.translated(0, 2));
    } else {
        // With no counted point rows only filler rows exist, so none of them is drawn as current.
        const bool currentRow = m_pTable && m_pTable->m_iRowCount != 0 && index.row() == m_pTable->currentRow();
        (currentRow ? m_FocusedRow : m_NormalRow).Draw(painter, cell);
        // Its end picture one pixel further left than the bar's.
        m_TextField.Draw(painter, cell, 1);
    }
    PaintText(painter, option, index);
}
