/*
 * Keeps a copy of the folder's file list, sorts it in one of four orders and shows it as a
 * two-column table of base name and short modification date, with filler rows below a short list.
 * SetData, SetSortOrder, Update and resizes all go through Refill, which sorts, rebuilds every
 * row, then selects the previously selected file again by absolute path or falls back to the first
 * row. Joystick presses move the current row with wrap-around. Enter or a view activation emits
 * signalItemActivated with the file of that row, and rows past the file list never produce a file.
 */
#include "frame/popups/CJXFileTable.h"

#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileTableDelegate.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QResizeEvent>
#include <QTableWidgetItem>

#include <algorithm>

const int CJXFileTable::DATE_WIDTH = 55;
const int CJXFileTable::LONGPRESS_STEP_SIZE = 5;
const int CJXFileTable::ROW_HEIGHT = 28;

CJXFileTable::CJXFileTable(QWidget* parent)
    : QTableWidget(parent)
{
    Init();
}

CJXFileTable::~CJXFileTable() = default;

void CJXFileTable::Init()
{
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The headers are touched only when the view has them; the default row height set here must
    // match the ROW_HEIGHT that Refill divides by to count filler rows.
    if (horizontalHeader() && verticalHeader()) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    }
    // The delegate gets the table as its Qt parent, so it is destroyed with the table.
    setItemDelegate(new CJXFileTableDelegate(this));
    // The window's background shows through the table.
    QPalette transparent = palette();
    transparent.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(0, 0, 0, 0)));
    setPalette(transparent);
    // Matches the member's default initializer: newest files come first until the menu picks
    // another order.
    m_eSortOrder = SORT_BY_DATE_REVERSED;
    // The view's activated index is mapped back to m_listFiles by slotItemActivated, which drops
    // filler rows.
    connect(this, &QAbstractItemView::activated, this, &CJXFileTable::slotItemActivated);
    connect(this, &QTableWidget::currentItemChanged, this, &CJXFileTable::slotSelectionChanged);
}

// Nothing is painted by hand here; the delegate and QTableWidget draw the rows.
void CJXFileTable::PaintWidget(QPainter&, const QRect&) { }

void CJXFileTable::SetData(const QList<QFileInfo>& files)
{
    // The selection is taken from the list it belongs to: the current row
    // of the old list says nothing about the new one.
    QFileInfo selected;
    const bool hadSelection = GetSelectedFile(selected);
    m_listFiles = files;
    Refill(hadSelection, selected);
}

void CJXFileTable::SetSortOrder(ESortOrder order)
{
    // Update re-sorts with the new order and keeps the same file selected, even though its row
    // moves.
    m_eSortOrder = order;
    Update();
}

void CJXFileTable::Update()
{
    QFileInfo selected;
    // Read before Refill empties the table, because the current row is lost once the row count
    // drops to zero.
    const bool hadSelection = GetSelectedFile(selected);
    Refill(hadSelection, selected);
}

void CJXFileTable::Refill(bool hadSelection, const QFileInfo& selected)
{
    // m_listFiles itself is reordered, so row indexes stay aligned with the list that
    // GetSelectedFile and slotItemActivated read.
    SortData();

    setColumnCount(2);
    // Dropping to zero rows discards every old item before the new count is set.
    setRowCount(0);
    // Filler rows fill the visible area below a short list.
    setRowCount(std::max(m_listFiles.size(), (height() - 1) / ROW_HEIGHT));
    // Only the first m_listFiles.size() rows get items. With 3 files in a 200-pixel-high table,
    // (200 - 1) / 28 = 7 rows exist and rows 3 to 6 stay empty fillers.
    for (int row = 0; row < m_listFiles.size(); ++row) {
        const QFileInfo& file = m_listFiles.at(row);
        setItem(row, 0, new QTableWidgetItem(file.completeBaseName()));
        setItem(row, 1, new QTableWidgetItem(FormatDate(file.lastModified())));
    }
    // The name column takes whatever width the date column leaves.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // An empty list has no dates to measure, so the date column gets the fixed DATE_WIDTH instead.
    if (!m_listFiles.isEmpty())
        resizeColumnToContents(1);
    else
        setColumnWidth(1, DATE_WIDTH);

    // When the old file is gone or nothing was selected, the first row becomes current; with an
    // empty list that is a filler row, so GetSelectedFile still reports no file.
    if (!hadSelection || !SelectFile(selected.absoluteFilePath()))
        setCurrentCell(0, 0);
}

bool CJXFileTable::GetSelectedFile(QFileInfo& file) const
{
    // Filler rows and the absence of a current row (-1) both fall outside m_listFiles and count as
    // no selection.
    const int row = currentRow();
    if (row < 0 || row >= m_listFiles.size())
        return false;
    file = m_listFiles.at(row);
    return true;
}

bool CJXFileTable::SelectFile(const QString& path)
{
    // Both sides are compared as absolute paths, so a relative path still finds its row; the first
    // match wins.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int row = 0; row < m_listFiles.size(); ++row) {
        if (m_listFiles.at(row).absoluteFilePath() == wanted) {
            setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

void CJXFileTable::SortData()
{
    switch (m_eSortOrder) {
    case SORT_BY_NAME:
        // std::sort is not stable, so files that compare equal (same lower-cased name or same
        // timestamp) may come out in any order.
        std::sort(m_listFiles.begin(), m_listFiles.end(), &CJXFileTable::CompareItemsByName);
        break;
    case SORT_BY_DATE:
        std::sort(m_listFiles.begin(), m_listFiles.end(), &CJXFileTable::CompareItemsByDate);
        break;
    case SORT_BY_NAME_REVERSED:
        std::sort(m_listFiles.begin(), m_listFiles.end(), &CJXFileTable::CompareItemsByNameReversed);
        break;
    case SORT_BY_DATE_REVERSED:
        std::sort(m_listFiles.begin(), m_listFiles.end(), &CJXFileTable::CompareItemsByDateReversed);
        break;
    }
}

// FormatDate measures a file's age against this value, read once per call.
QDateTime CJXFileTable::CurrentDateTime() const
{
    return QDateTime::currentDateTime();
}

QString CJXFileTable::FormatDate(const QDateTime& date) const
{
    // The defaults are 24-hour time and day-month; the profile can only switch them, and without a
    // profile the defaults stay.
    QString timeFormat = QStringLiteral("hh:mm");
    QString dayFormat = QStringLiteral("dd-MM");
    if (CSAApplicationProfile::CheckInstance()) {
        CSAApplicationProfile* profile = CSAApplicationProfile::GetInstance();
        QString value;
        // Any stored time format starting with "h:" selects the hour without a leading zero; every
        // other value keeps hh:mm.
        if (profile->GetParam("SYS_TIMEFORMAT", value) && value.startsWith(QLatin1String("h:")))
            timeFormat = QStringLiteral("h:mm");
        // Cleared so the time format's text cannot be tested as the date format.
        value.clear();
        if (profile->GetParam("SYS_SHORTDATEFORMAT", value) && value.startsWith(QLatin1String("MM")))
            dayFormat = QStringLiteral("MM/dd");
    }
    const QDateTime now = CurrentDateTime();
    // The age picks one of three forms: more than 300 calendar days back shows only the year, more
    // than 20 hours (72000 s) shows the day, anything newer shows the time. A file saved yesterday
    // at 09:00 and seen today at 08:00 is 1 day and 82800 s old, so it shows as dd-MM.
    if (date.date().daysTo(now.date()) > 300)
        return QLocale::c().toString(date, QStringLiteral("yyyy"));
    if (date.secsTo(now) > 72000)
        return QLocale::c().toString(date, dayFormat);
    return QLocale::c().toString(date, timeFormat);
}

bool CJXFileTable::CompareItemsByName(const QFileInfo& a, const QFileInfo& b)
{
    // Lower-casing makes the order ignore case; the suffix is not part of the key.
    return a.completeBaseName().toLower() < b.completeBaseName().toLower();
}

bool CJXFileTable::CompareItemsByDate(const QFileInfo& a, const QFileInfo& b)
{
    return a.lastModified() < b.lastModified();
}

bool CJXFileTable::CompareItemsByNameReversed(const QFileInfo& a, const QFileInfo& b)
{
    // The arguments are swapped rather than the result negated, so equal items still compare
    // false, as std::sort requires.
    return b.completeBaseName().toLower() < a.completeBaseName().toLower();
}

bool CJXFileTable::CompareItemsByDateReversed(const QFileInfo& a, const QFileInfo& b)
{
    return b.lastModified() < a.lastModified();
}

void CJXFileTable::MakeCurrent(int row)
{
    setCurrentCell(row, 0);
}

bool CJXFileTable::OnJoystick(int key)
{
    // Up from the first row or from no row wraps to the last file, and down from the last file or
    // any later row wraps to the first. Every key is reported as handled.
    const int files = m_listFiles.size();
    const int row = currentRow();
    if (key == WIDGET_KEY_UP)
        MakeCurrent(row <= 0 ? files - 1 : row - 1);
    else if (key == WIDGET_KEY_DOWN)
        MakeCurrent(row < 0 || row >= files - 1 ? 0 : row + 1);
    return true;
}

bool CJXFileTable::OnJoystickLong(int key)
{
    int step = 0;
    if (key == WIDGET_KEY_LONG_UP)
        step = -LONGPRESS_STEP_SIZE;
    else if (key == WIDGET_KEY_LONG_DOWN)
        step = LONGPRESS_STEP_SIZE;
    else
        return false;
    // Without files there is no row to wrap to.
    const int files = m_listFiles.size();
    if (files == 0)
        return true;
    // The double modulo keeps negative steps in range. With 12 files, row 2 and a long up press:
    // (2 - 5) % 12 = -3, then (-3 + 12) % 12 = 9.
    MakeCurrent((((currentRow() + step) % files) + files) % files);
    return true;
}

bool CJXFileTable::OnHardKey(int key)
{
    QFileInfo file;
    // Enter on a filler row emits nothing.
    if (key == WIDGET_KEY_ENTER && GetSelectedFile(file))
        emit signalItemActivated(file);
    // The window hears Enter too.
    return false;
}

bool CJXFileTable::OnNumericKey(int)
{
    // Returning false leaves digits unhandled by the table.
    return false;
}

void CJXFileTable::slotItemActivated(QModelIndex a_index)
{
    const int row = a_index.row();
    if (row >= 0 && row < m_listFiles.size())
        emit signalItemActivated(m_listFiles.at(row));
}

void CJXFileTable::slotSelectionChanged(QTableWidgetItem*, QTableWidgetItem*)
{
    // Relayed without the items: receivers ask GetSelectedFile, which treats filler rows as no
    // file.
    emit signalSelectionChanged();
}

void CJXFileTable::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go to the widget interface's handler rather than to QTableWidget's own.
    KeyReleaseEventHandler(event);
}

void CJXFileTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // A new height changes how many filler rows fit, so the rows are rebuilt; Update keeps the
    // selection.
    Update();
}
