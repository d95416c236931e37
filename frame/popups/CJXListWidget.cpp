/*
 * Draws an option list as one row or one column of items and turns joystick, enter and keypad keys
 * into selection changes and activation signals. SetContent copies the list and measures each
 * item's width. Painting goes through two pixmap caches: an items image holding every item at the
 * current scroll offset, and a widget-sized image that places it at the contents rectangle. The
 * selection frame and the selected item are drawn over that cache on each paint. Changes to
 * content, size, scroll offset or shortcut state clear the cache flags, so the next PaintWidget
 * rebuilds them. Every selection move goes through SetSelectedItem, which scrolls, shows the hint
 * and emits signalSelectionChanged.
 */
#include "frame/popups/CJXListWidget.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QtGlobal>

#include <cstdlib>

namespace {

// Font and pixmap ids handed to CDSDisplayScheme, for item text, the shortcut marks, the check box
// and the check mark.
const int LIST_WIDGET_FONT = 9;
const int LIST_WIDGET_MARK_FONT = 0x109;
const long LIST_WIDGET_CHECK_BOX = 0x400002A;
const long LIST_WIDGET_CHECK_MARK = 0x400002B;
// Shortcut values below zero that PaintIconItem draws as a minus or a star instead of a digit.
const int LIST_WIDGET_SHORTCUT_MINUS = -100;
const int LIST_WIDGET_SHORTCUT_STAR = -101;

// Only shortcuts 0 to 9 are drawn as digits and can match the digits produced in OnNumericKey.
bool ListWidgetIsDigit(int shortcut)
{
    return shortcut >= 0 && shortcut <= 9;
}

// An item's own font takes precedence over the list default. CalculateItemWidths and PaintTextItem
// both use it, so measured and painted text agree.
QFont ListWidgetItemFont(const CJXOptionListItem& item)
{
    return item.m_pFont ? *item.m_pFont : CDSDisplayScheme::GetFont(LIST_WIDGET_FONT);
}

// Moves an offset back towards 0 by the free room on the far side.
int ListWidgetPullBack(int offset, int room)
{
    // Moves only when offset and room have opposite signs, and never past 0. Offset -50 with room
    // 30 becomes -20; offset -10 with room 30 becomes 0; offset -50 with room -5 stays -50.
    if ((room > 0 && offset < 0) || (room < 0 && offset > 0)) {
        const int step = qMin(std::abs(offset), std::abs(room));
        return offset < 0 ? offset + step : offset - step;
    }
    return offset;
}

} // namespace

// One flag shared by every list widget; ShowNumericalShortcuts switches digit drawing and handling
// for all lists at once.
bool CJXListWidget::s_bShowMenuShortcuts = true;

CJXListWidget::CJXListWidget(QWidget* parent)
    : CJXWidget(parent, Qt::WindowFlags())
{
    Init();
}

CJXListWidget::~CJXListWidget() = default;

void CJXListWidget::Init()
{
    // The blue bar is the default selection frame until SetSelectionFrame replaces it.
    m_selectionFrame.LoadBlueSelectionFrame();
    // The check mark's size gives the check column width added in CalculateItemWidths and the
    // check box position in PaintTextItem.
    m_checkSize = CDSDisplayScheme::GetPixmap(LIST_WIDGET_CHECK_MARK).size();
    setFont(CDSDisplayScheme::GetFont(LIST_WIDGET_FONT));
}

void CJXListWidget::SetContent(const CJXOptionList& list, Qt::Orientation orientation)
{
    // Orientation is stored before measuring, because CalculateItemWidths sums the widths for a
    // row but keeps the widest one for a column. The selected index is left as it was; PaintWidget
    // and SelectShortcut check it against the new item count.
    m_eOrientation = orientation;
    m_content = list;
    CalculateItemWidths();
    InvalidateCache();
}

void CJXListWidget::SetItem(int index, const CJXOptionListItem& item)
{
    // Out-of-range indices are ignored. Item widths are not measured again here.
    if (index < 0 || index >= m_content.m_items.size())
        return;
    m_content.m_items[index] = item;
    InvalidateCache();
    repaint();
}

void CJXListWidget::SetSelectedItem(int index)
{
    // Any index outside the list becomes -1, meaning no selection. Setting the current value again
    // emits nothing, so listeners see each change only once.
    const int selected = index >= 0 && index < m_content.m_items.size() ? index : -1;
    if (selected == m_iSelectedItem)
        return;
    const int previous = m_iSelectedItem;
    m_iSelectedItem = selected;
    // Scrolling comes before the repaint, so the frame is drawn at the item's new place.
    // EnsureItemVisible and ShowHint both ignore -1.
    EnsureItemVisible(selected);
    ShowHint(selected);
    repaint();
    emit signalSelectionChanged(selected, previous);
}

QSize CJXListWidget::GetContentSize() const
{
    // A column is as tall as all its rows and a row is one row high. For example, 5 items at
    // height 20 make a column 100 high.
    if (m_eOrientation == Qt::Vertical)
        return QSize(m_iContentWidth, m_iRowHeight * m_content.m_items.size());
    return QSize(m_iContentWidth, m_iRowHeight);
}

void CJXListWidget::SetIconSize(const QSize& size)
{
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    // Icon width is part of every item width, so the widths are measured again.
    CalculateItemWidths();
    InvalidateCache();
    repaint();
}

void CJXListWidget::SetRowHeight(int height)
{
    if (height == m_iRowHeight)
        return;
    m_iRowHeight = height;
    InvalidateCache();
    repaint();
}

void CJXListWidget::SetSelectionFrame(const CJXPixmapBar& frame)
{
    m_selectionFrame = frame;
    // Only the outer cache is flagged. The frame is painted over the cache in PaintWidget, so the
    // items image does not depend on it.
    m_bCacheValid = false;
    repaint();
}

QRect CJXListWidget::ItemRect(int index) const
{
    QRect rect;
    if (m_eOrientation == Qt::Vertical) {
        // Rectangles come out in widget coordinates: the content position shifted by the contents
        // corner and the scroll offset.
        rect = QRect(0, m_iRowHeight * index, m_iContentWidth, m_iRowHeight);
    } else {
        // In a row, x is the sum of the widths before the item. Widths 40, 50 and 60 put index 2
        // at x 90 with width 60. An index past the widths gets width 0.
        int x = 0;
        for (int i = 0; i < index && i < m_itemWidths.size(); ++i)
            x += m_itemWidths.at(i);
        const int width = index >= 0 && index < m_itemWidths.size() ? m_itemWidths.at(index) : 0;
        rect = QRect(x, 0, width, m_iRowHeight);
    }
    return rect.translated(contentsRect().topLeft() + m_scrollOffset);
}

bool CJXListWidget::IsItemVisible(int index) const
{
    if (index < 0 || index >= m_content.m_items.size())
        return false;
    // Only an item whose whole rectangle lies inside the contents counts as visible; a partly
    // shown one does not.
    return contentsRect().contains(ItemRect(index));
}

void CJXListWidget::EnsureItemVisible(int index)
{
    if (index < 0 || index >= m_content.m_items.size())
        return;
    const QRect r = ItemRect(index);
    const QRect c = contentsRect();
    // Scrolls by the least amount that brings the item's edge inside. An item spanning 200..219 in
    // contents 0..179 gives dy = 179 - 219 = -40. Bottom and right are checked first, so an item
    // larger than the contents is aligned on its bottom or right edge.
    int dy = 0;
    if (r.bottom() > c.bottom())
        dy = c.bottom() - r.bottom();
    else if (r.top() < c.top())
        dy = c.top() - r.top();
    int dx = 0;
    if (r.right() > c.right())
        dx = c.right() - r.right();
    else if (r.left() < c.left())
        dx = c.left() - r.left();
    if (dx || dy) {
        m_scrollOffset += QPoint(dx, dy);
        InvalidateCache();
        repaint();
    }
}

void CJXListWidget::StretchContent()
{
    // Integer division leaves the remainder unused: 3 items in 100 pixels get 33 each. An empty
    // column gets row height 0.
    const int count = m_content.m_items.size();
    if (m_eOrientation == Qt::Horizontal) {
        m_iRowHeight = height();
        m_iContentWidth = width();
        if (count > 0)
            for (int& itemWidth : m_itemWidths)
                itemWidth = width() / count;
    } else {
        m_iRowHeight = count > 0 ? height() / count : 0;
        m_iContentWidth = width();
    }
    InvalidateCache();
    repaint();
}

void CJXListWidget::InvalidateCache()
{
    // m_bItemsCacheValid covers the items image; m_bCacheValid covers the widget-sized image built
    // from it. PaintCache rebuilds the items image only when its flag is clear.
    m_bCacheValid = false;
    m_bItemsCacheValid = false;
}

void CJXListWidget::ShowHint(int index)
{
    // Only works while the list is shown; showEvent calls it again for the current item, so the
    // hint appears when the list opens.
    if (!isVisible() || index < 0 || index >= m_content.m_items.size())
        return;
    const CJXOptionListItem& item = m_content.m_items.at(index);
    // A positive value is put first after a $ sign, followed by a space and the hint. For example,
    // value 7 with hint "Open" gives "$7 Open".
    const QString message
        = item.m_lValue > 0 ? QString("$%1 %2").arg(item.m_lValue).arg(item.m_strHint) : item.m_strHint;
    CJXStatusBarWidget::ShowMessage(message);
}

void CJXListWidget::GrayNumericalShortcuts(bool grayed)
{
    // While grayed, digits are drawn gray and OnNumericKey leaves numeric keys unhandled.
    m_bShortcutsGrayed = grayed;
    InvalidateCache();
    repaint();
}

bool CJXListWidget::SelectShortcut(int digit)
{
    const int count = m_content.m_items.size();
    if (count == 0)
        return false;
    const int selected = m_iSelectedItem;
    // When the current item already has this digit, the search starts after it and wraps, so
    // repeated presses step through the items that share it. With the digit on items 1 and 4 of 6,
    // selection 1 moves to 4, then 4 checks 5 and 0 and moves to 1. An item that is the only one
    // with its digit reselects itself.
    if (selected >= 0 && selected < count && m_content.m_items.at(selected).m_iShortcut == digit) {
        // The next one with the digit, from the top again after the end.
        for (int step = 1; step <= count; ++step) {
            const int index = (selected + step) % count;
            if (m_content.m_items.at(index).m_iShortcut == digit) {
                SetSelectedItem(index);
                return true;
            }
        }
    }
    // With no current match, the first item with the digit from the top is chosen; false when no
    // item has it.
    for (int index = 0; index < count; ++index) {
        if (m_content.m_items.at(index).m_iShortcut == digit) {
            SetSelectedItem(index);
            return true;
        }
    }
    return false;
}

bool CJXListWidget::ActivateShortcut(int digit)
{
    for (int index = 0; index < m_content.m_items.size(); ++index) {
        if (m_content.m_items.at(index).m_iShortcut == digit) {
            SetSelectedItem(index);
            // Selection happens at once, but activation waits SHORTCUT_ACTIVATION_DELAY ms, so the
            // frame shows on the chosen item before the signal. The slot activates whatever is
            // selected when the timer fires.
            QTimer::singleShot(SHORTCUT_ACTIVATION_DELAY, this, &CJXListWidget::slotActivateSelectedItem);
            return true;
        }
    }
    return false;
}

void CJXListWidget::slotActivateSelectedItem()
{
    // Nothing is emitted when no item is selected.
    if (m_iSelectedItem >= 0)
        emit signalItemActivated(m_iSelectedItem);
}

bool CJXListWidget::OnJoystick(int key)
{
    // Previous and next keys follow the orientation; long up and down also count, but only in a
    // column.
    const bool horizontal = m_eOrientation == Qt::Horizontal;
    const int previousKey = horizontal ? WIDGET_KEY_LEFT : WIDGET_KEY_UP;
    const int nextKey = horizontal ? WIDGET_KEY_RIGHT : WIDGET_KEY_DOWN;
    bool previous = key == previousKey;
    bool next = key == nextKey;
    if (!horizontal) {
        previous = previous || key == WIDGET_KEY_LONG_UP;
        next = next || key == WIDGET_KEY_LONG_DOWN;
    }
    if (!previous && !next)
        return false;
    const int n = m_content.m_items.size();
    const int s = m_iSelectedItem;
    // Cyclic lists wrap around. With 4 items, previous from 0 gives (0+3)%4 = 3. From no selection
    // (-1), next gives 0 and previous gives (-1+3)%4 = 2.
    if (m_bCyclic) {
        if (n == 0)
            return false;
        SetSelectedItem(previous ? (s + n - 1) % n : (s + 1) % n);
        return true;
    }
    // A non-cyclic list reports the key as unhandled at either end and when nothing is selected.
    if (previous) {
        if (s > 0 && n > 1) {
            SetSelectedItem(s - 1);
            return true;
        }
        return false;
    }
    if (s >= 0 && s < n - 1 && n > 1) {
        SetSelectedItem(s + 1);
        return true;
    }
    return false;
}

bool CJXListWidget::OnJoystickLong(int key)
{
    // Long presses other than up and down are swallowed; long up and down move like short presses.
    if (key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN)
        return OnJoystick(key);
    return true;
}

bool CJXListWidget::OnHardKey(int key)
{
    // Enter activates the selected item; with nothing selected the key is left unhandled.
    if (key == WIDGET_KEY_ENTER && m_iSelectedItem >= 0) {
        emit signalItemActivated(m_iSelectedItem);
        return true;
    }
    return false;
}

bool CJXListWidget::OnNumericKey(int key)
{
    // With shortcuts hidden or grayed, every numeric key is left unhandled.
    if (!s_bShowMenuShortcuts || m_bShortcutsGrayed)
        return false;
    if (key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_ZERO) {
        // Relies on the numeric key codes running in order from one to zero. Keys one to nine give
        // digits 1 to 9, and the zero key gives 10 % 10 = 0.
        const int digit = (key - WIDGET_KEY_NUMERIC_ONE + 1) % 10;
        if (m_bShortcutSelectsOnly)
            SelectShortcut(digit);
        else
            ActivateShortcut(digit);
        return true;
    }
    // Minus and point are consumed only by select-only lists; any other numeric key is consumed.
    if (key == WIDGET_KEY_NUMERIC_MINUS || key == WIDGET_KEY_NUMERIC_POINT)
        return m_bShortcutSelectsOnly;
    return true;
}

void CJXListWidget::CalculateItemWidths()
{
    m_iContentWidth = 0;
    const int count = m_content.m_items.size();
    // Resizes the width vector to the item count and zeroes it.
    m_itemWidths.fill(0, count);
    for (int i = 0; i < count; ++i) {
        const CJXOptionListItem& item = m_content.m_items.at(i);
        const int textWidth = QFontMetrics(ListWidgetItemFont(item)).boundingRect(item.m_strText).width();
        // Each width is text width plus icon width plus 17 pixels with a shortcut or 7 without.
        // Text 60 and icon 18 with a shortcut give 95.
        const int w = textWidth + m_iconSize.width() + (item.m_iShortcut >= 0 ? 17 : 7);
        m_itemWidths[i] = w;
        if (m_eOrientation == Qt::Horizontal) {
            m_iContentWidth += w;
        } else {
            m_iContentWidth = qMax(m_iContentWidth, w);
            // A column gets a check column when any checkable item also has an icon. Nothing here
            // clears the flag, so it stays set for later contents.
            if (!m_bCheckColumn && item.m_bCheckable && !item.m_icon.isNull())
                m_bCheckColumn = true;
        }
    }
    // The check column adds the check mark width plus 2 to every item and to the content width.
    if (m_bCheckColumn) {
        const int extra = m_checkSize.width() + 2;
        m_iContentWidth += extra;
        for (int& w : m_itemWidths)
            w += extra;
    }
}

void CJXListWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Caches are built lazily on paint. The selected item is then drawn again over its frame each
    // time, so moving the selection needs no cache rebuild.
    if (!m_bCacheValid) {
        PaintCache();
        m_bCacheValid = true;
    }
    // Only the requested part is copied.
    painter.drawPixmap(rect, m_cache, rect);
    if (m_iSelectedItem >= 0 && m_iSelectedItem < m_content.m_items.size()) {
        const QRect item = ItemRect(m_iSelectedItem);
        m_selectionFrame.Paint(painter, item);
        PaintItem(painter, m_iSelectedItem, item);
    }
}

void CJXListWidget::PaintCache()
{
    m_cache = QPixmap(size());
    // Transparent wherever no item is drawn.
    m_cache.fill(Qt::transparent);
    if (!m_bItemsCacheValid) {
        PaintItemsCache();
        m_bItemsCacheValid = true;
    }
    // A list with empty content leaves this cache fully transparent.
    if (m_itemsCache.isNull())
        return;
    QPainter painter(&m_cache);
    const QRect contents = contentsRect();
    painter.drawPixmap(contents.left(), contents.top(), m_itemsCache);
}

void CJXListWidget::PaintItemsCache()
{
    const QSize content = GetContentSize();
    if (content.isEmpty()) {
        m_itemsCache = QPixmap();
        return;
    }
    m_itemsCache = QPixmap(content);
    m_itemsCache.fill(Qt::transparent);
    QPainter painter(&m_itemsCache);
    painter.setFont(font());
    const int count = m_content.m_items.size();
    if (m_eOrientation == Qt::Horizontal) {
        // The scroll offset is applied while painting into the image, so every scroll needs
        // InvalidateCache. Here value returns 0 for a missing width.
        int x = m_scrollOffset.x();
        for (int i = 0; i < count; ++i) {
            const int w = m_itemWidths.value(i);
            PaintItem(painter, i, QRect(x, 0, w, m_iRowHeight));
            x += w;
        }
    } else {
        for (int i = 0; i < count; ++i)
            PaintItem(
                painter, i, QRect(0, m_iRowHeight * i + m_scrollOffset.y(), m_iContentWidth, m_iRowHeight));
    }
}

void CJXListWidget::PaintItem(QPainter& painter, int index, const QRect& rect)
{
    if (index < 0 || index >= m_content.m_items.size())
        return;
    const CJXOptionListItem& item = m_content.m_items.at(index);
    // An item with empty text is drawn as a centred picture instead.
    if (!item.m_strText.isEmpty())
        PaintTextItem(painter, item, rect);
    else
        PaintIconItem(painter, item, rect);
}

void CJXListWidget::PaintDigit(QPainter& painter, int digit, const QRect& rect)
{
    const QPen pen = painter.pen();
    // The digit sits 10 pixels left of the right edge, centred vertically. The caller's pen is
    // restored afterwards.
    painter.setPen(m_bShortcutsGrayed ? QColor(Qt::gray) : QColor(Qt::blue));
    CJXPainter::DrawTinyNumber(painter, rect.right() - 10,
        rect.top() + (rect.height() - CJXPainter::GetTinyNumberHeight()) / 2, QString::number(digit));
    painter.setPen(pen);
}

void CJXListWidget::PaintTextItem(QPainter& painter, const CJXOptionListItem& item, const QRect& rect)
{
    const int iw = m_iconSize.width();
    // From the left: an icon slot of icon width, a 2-pixel gap, then the text.
    QRect textRect(QPoint(rect.left() + iw + 2, rect.top()), QPoint(rect.right(), rect.bottom()));
    const QPixmap icon = item.m_icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off);
    const int iconY = rect.top() + (rect.height() - icon.height()) / 2;
    // A checkable item draws its box centred in the icon slot. Its icon moves one slot to the
    // right only when the list has a check column, and the text then moves by one slot too.
    if (item.m_bCheckable) {
        const int x = rect.left() + (iw - m_checkSize.width()) / 2;
        const int y = rect.top() + (rect.height() - m_checkSize.height()) / 2;
        painter.drawPixmap(x, y, CDSDisplayScheme::GetPixmap(LIST_WIDGET_CHECK_BOX));
        if (item.m_eCheckState == Qt::Checked)
            painter.drawPixmap(x, y, CDSDisplayScheme::GetPixmap(LIST_WIDGET_CHECK_MARK));
        if (m_bCheckColumn && !icon.isNull())
            painter.drawPixmap(rect.left() + iw, iconY, icon);
    } else if (!icon.isNull()) {
        painter.drawPixmap(rect.left(), iconY, icon);
    }
    const QFont previousFont = painter.font();
    painter.setFont(ListWidgetItemFont(item));
    if (m_bCheckColumn)
        textRect.setLeft(textRect.left() + iw);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.m_strText);
    painter.setFont(previousFont);
    // Digits are drawn only while shortcuts are shown globally and the list activates on digits;
    // select-only lists hide them.
    if (s_bShowMenuShortcuts && !m_bShortcutSelectsOnly && ListWidgetIsDigit(item.m_iShortcut))
        PaintDigit(painter, item.m_iShortcut, rect);
}

void CJXListWidget::PaintIconItem(QPainter& painter, const CJXOptionListItem& item, const QRect& rect)
{
    const QPixmap icon = item.m_icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off);
    if (!icon.isNull())
        painter.drawPixmap(rect.left() + (rect.width() - icon.width()) / 2,
            rect.top() + (rect.height() - icon.height()) / 2, icon);
    if (!s_bShowMenuShortcuts || m_bShortcutSelectsOnly)
        return;
    if (ListWidgetIsDigit(item.m_iShortcut)) {
        PaintDigit(painter, item.m_iShortcut, rect);
    } else if (item.m_iShortcut == LIST_WIDGET_SHORTCUT_MINUS
        || item.m_iShortcut == LIST_WIDGET_SHORTCUT_STAR) {
        const QPen pen = painter.pen();
        const QFont previousFont = painter.font();
        painter.setPen(m_bShortcutsGrayed ? QColor(Qt::gray) : QColor(Qt::blue));
        painter.setFont(CDSDisplayScheme::GetFont(LIST_WIDGET_MARK_FONT));
        // The minus or star is drawn at the top right, in the mark font and the same colours as
        // the digits.
        painter.drawText(QRect(QPoint(rect.left() + m_iconSize.width() + 2, rect.top()), rect.bottomRight()),
            Qt::AlignRight | Qt::AlignTop, item.m_iShortcut == LIST_WIDGET_SHORTCUT_MINUS ? "-" : "*");
        painter.setFont(previousFont);
        painter.setPen(pen);
    }
}

void CJXListWidget::resizeEvent(QResizeEvent* event)
{
    CJXWidget::resizeEvent(event);
    const QSize content = GetContentSize();
    const QPoint before = m_scrollOffset;
    // After a resize, each offset is pulled back towards 0 by the free room beyond the content's
    // far end. Content 200 high, a widget growing to 180 and offset -100 give room 180 - 200 + 100
    // = 80, so the offset becomes -20 and the last row ends at the bottom.
    m_scrollOffset.setY(
        ListWidgetPullBack(m_scrollOffset.y(), height() - content.height() - m_scrollOffset.y()));
    m_scrollOffset.setX(
        ListWidgetPullBack(m_scrollOffset.x(), width() - content.width() - m_scrollOffset.x()));
    if (m_scrollOffset != before) {
        InvalidateCache();
        repaint();
    }
}

void CJXListWidget::showEvent(QShowEvent* event)
{
    // ShowHint checks isVisible, which Qt already reports as true during showEvent, so the
    // selected item's hint appears as the list opens.
    ShowHint(m_iSelectedItem);
    CJXWidget::showEvent(event);
}
