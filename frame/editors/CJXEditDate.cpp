/*
 * Edits a date on a calendar of week columns and three numeric fields. The constructors choose the
 * target: m_pDate points at the editor's own copy (system date, earliest year 2007) or at the
 * caller's variable (earliest year 1900). Joystick and number keys change m_Date, ValidateDate
 * clamps it, and UpdateAll refreshes the field texts and, through WalkDays, the day cells and
 * current cell. On leaving, ApplyEdit hands the date to SetDate, which writes it back to the
 * caller or to the system clocks.
 */
#include "frame/editors/CJXEditDate.h"

#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditDateDelegate.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTime>
#include <QWidget>

namespace {

// Seven rows, one per weekday with Monday at row 0; column 0 holds the names and columns 1 to 6
// are weeks.
constexpr int EDIT_DATE_ROWS = 7;
constexpr int EDIT_DATE_COLUMNS = 7;
constexpr int EDIT_DATE_WEEKS = 6;
// 7 rows of 15 give 105 pixels and 52 + 6 × 26 = 208 pixels, both inside the 215 × 110 table.
constexpr int EDIT_DATE_ROW_HEIGHT = 15;
constexpr int EDIT_DATE_NAME_WIDTH = 52;
constexpr int EDIT_DATE_WEEK_WIDTH = 26;

// Colour of the days that belong to the months before and after.
QColor EditDateGrey()
{
    return QColor(155, 155, 155);
}

} // namespace

CJXEditDate::CJXEditDate(QWidget* parent)
    : CJXClockEditor(parent)
{
    m_pDate = &m_Date;
    m_bEditCallerDate = false;
    m_Date = Now().date();
    Init();
}

CJXEditDate::CJXEditDate(QDate& date, QWidget* parent)
    : CJXClockEditor(parent)
{
    m_pDate = &date;
    m_bEditCallerDate = true;
    m_Date = date;
    Init();
}

CJXEditDate::~CJXEditDate()
{
    // The delegate is parented to the editor in Init, so it is deleted here only when it has lost
    // that parent.
    if (m_pDelegate && !m_pDelegate->parent())
        delete m_pDelegate;
}

void CJXEditDate::Init()
{
    m_bMonthFirst = false;
    // Month comes first only when the profile gives exactly "MM/dd/yyyy"; a missing profile or
    // parameter keeps day first.
    if (CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance()) {
        QString format;
        if (profile->GetParam("SYS_SHORTDATEFORMAT", format) && format == "MM/dd/yyyy")
            m_bMonthFirst = true;
    }
    // setupUi creates the widgets used below, so it must run first.
    setupUi(this);
    m_iCurrentField = FIELD_LEFT;
    // A date that is not valid (a caller's null date) starts the calendar at
    // a day it can show.
    if (!m_Date.isValid())
        m_Date = QDate(LowestYear(), 1, 1);

    m_pDelegate = new CJXEditDateDelegate(this);
    m_CalendarPixmap = CDSDisplayScheme::GetPixmap(PICTURE_CALENDAR);
    m_bNumberEditorOpen = false;
    m_pFieldFrame->LoadSelectionFrame();

    setFixedSize(240, 190);
    m_pCalendar->setFixedSize(215, 110);
    m_pCalendar->setItemDelegate(m_pDelegate);
    m_pCalendar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pCalendar->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pCommaLabel->setFixedWidth(15);
    m_pCommaLabel->setFont(CDSDisplayScheme::GetFont(12));
    m_pCommaLabel->setText("-");
    m_pCommaLabel->setAlignment(Qt::AlignCenter);
    m_pCommaLabel_2->setFixedWidth(15);
    m_pCommaLabel_2->setFont(CDSDisplayScheme::GetFont(12));
    m_pCommaLabel_2->setText("-");
    const QFont fieldFont = CDSDisplayScheme::GetFont(10);
    m_pSpinDay->setFixedWidth(30);
    m_pSpinMonth->setFixedWidth(30);
    m_pSpinYear->setFixedWidth(60);
    for (QLineEdit* field : { m_pSpinDay, m_pSpinMonth, m_pSpinYear }) {
        field->setFont(fieldFont);
        field->setAlignment(Qt::AlignCenter);
        // The keys belong to the editor, never to a field.
        field->setFocusPolicy(Qt::NoFocus);
        field->setReadOnly(true);
    }
    m_pCalendar->setFocusPolicy(Qt::NoFocus);
    m_pMonthName->setFont(fieldFont);

    UseTransparentBase();

    m_bSkinLoaded = SetupSkin();
    // SetUpTable creates every cell item; FillTable dereferences the column-0 items without
    // checking, so it must follow.
    SetUpTable();
    UpdateAll();
    FillTable();
}

int CJXEditDate::Show()
{
    return ModalExec();
}

void CJXEditDate::SetDate(const QDateTime& a_rDateTime)
{
    // When editing the caller's variable the argument is ignored: only the edited date is copied
    // out.
    if (m_bEditCallerDate) {
        *m_pDate = m_Date;
        return;
    }
    SetSystemClocks(a_rDateTime);
}

void CJXEditDate::ApplyEdit()
{
    // The edited date is paired with the current time of day, so setting the date leaves the
    // clock's time as it is.
    SetDate(QDateTime(m_Date, Now().time(), Qt::LocalTime));
}

CJXEditDate::EMeaning CJXEditDate::FieldMeaning(int field) const
{
    // With month first, the left field is the month and the middle one the day; any other field
    // number is the year.
    if (field == FIELD_LEFT)
        return m_bMonthFirst ? MEANING_MONTH : MEANING_DAY;
    if (field == FIELD_MIDDLE)
        return m_bMonthFirst ? MEANING_DAY : MEANING_MONTH;
    return MEANING_YEAR;
}

void CJXEditDate::SetUpTable()
{
    m_pCalendar->setRowCount(EDIT_DATE_ROWS);
    m_pCalendar->setColumnCount(EDIT_DATE_COLUMNS);
    m_pCalendar->horizontalHeader()->hide();
    m_pCalendar->verticalHeader()->hide();
    // The headers' own minimum follows the font and would make the rows
    // taller than the table, hiding Sunday.
    m_pCalendar->verticalHeader()->setMinimumSectionSize(EDIT_DATE_ROW_HEIGHT);
    m_pCalendar->horizontalHeader()->setMinimumSectionSize(EDIT_DATE_WEEK_WIDTH);
    for (int row = 0; row < EDIT_DATE_ROWS; ++row)
        m_pCalendar->setRowHeight(row, EDIT_DATE_ROW_HEIGHT);
    m_pCalendar->setColumnWidth(0, EDIT_DATE_NAME_WIDTH);
    for (int column = 1; column < EDIT_DATE_COLUMNS; ++column)
        m_pCalendar->setColumnWidth(column, EDIT_DATE_WEEK_WIDTH);
    // Each cell gets an empty item up front, so later code can fetch and style it.
    for (int row = 0; row < EDIT_DATE_ROWS; ++row) {
        for (int column = 0; column < EDIT_DATE_COLUMNS; ++column)
            m_pCalendar->setItem(row, column, new QTableWidgetItem(QString()));
    }
}

void CJXEditDate::WalkDays(bool setCells)
{
    // With setCells false the walk only moves the current cell to the edited day.
    auto setCell = [&](int row, int column, int number, const QColor& colour) {
        QTableWidgetItem* item = m_pCalendar->item(row, column);
        if (!item || !setCells)
            return;
        item->setText(QString::number(number));
        item->setForeground(colour);
    };
    // Example: a month starting on Wednesday gives firstRow 2; after a 30-day month, rows 1 and 0
    // of column 1 get 30 and 29 in grey.
    const int firstRow = QDate(m_Date.year(), m_Date.month(), 1).dayOfWeek() - 1;
    const int previousLength = QDate(m_Date.year(), m_Date.month(), 1).addMonths(-1).daysInMonth();
    for (int row = firstRow - 1; row >= 0; --row)
        setCell(row, 1, previousLength - (firstRow - 1 - row), EditDateGrey());
    const int length = m_Date.daysInMonth();
    int counter = 1;
    for (int column = 1; column <= EDIT_DATE_WEEKS; ++column) {
        // Days run down each week column, the first column starting at the month's first weekday;
        // 6 weeks × 7 rows minus at most 6 leading cells leaves room for 31 days, and counts past
        // the month's length become next month's days from 1.
        for (int row = column == 1 ? firstRow : 0; row < EDIT_DATE_ROWS; ++row, ++counter) {
            if (counter <= length) {
                setCell(row, column, counter, QColor(Qt::black));
                if (counter == m_Date.day())
                    m_pCalendar->setCurrentCell(row, column);
            } else {
                setCell(row, column, counter - length, EditDateGrey());
            }
        }
    }
}

void CJXEditDate::FillTable()
{
    const QFont nameFont = CDSDisplayScheme::GetFont(265);
    for (int row = 0; row < EDIT_DATE_ROWS; ++row) {
        QTableWidgetItem* item = m_pCalendar->item(row, 0);
        // Translator strings from 1625 name the rows in order, one per weekday.
        item->setText(CITranslator::Str(1625 + row));
        item->setFont(nameFont);
        if (row == CJXEditDateDelegate::SUNDAY_ROW)
            item->setForeground(QColor(Qt::white));
    }
    const QFont dayFont = CDSDisplayScheme::GetFont(9);
    for (int row = 0; row < EDIT_DATE_ROWS; ++row) {
        for (int column = 1; column < EDIT_DATE_COLUMNS; ++column) {
            QTableWidgetItem* item = m_pCalendar->item(row, column);
            item->setBackground(QBrush(Qt::transparent));
            item->setFont(dayFont);
            item->setTextAlignment(Qt::AlignCenter);
        }
    }
    WalkDays(true);
    repaint();
}

void CJXEditDate::FillTableDays()
{
    WalkDays(true);
}

void CJXEditDate::UpdateFocusedTableItems()
{
    WalkDays(false);
}

void CJXEditDate::UpdateLabels()
{
    // Month names are twelve consecutive translator strings starting at 1632, indexed by month.
    m_pMonthName->setText(CITranslator::Str(1632 + m_Date.month() - 1));
    const QString day = QString::number(m_Date.day());
    const QString month = QString::number(m_Date.month());
    // The widgets keep their day-first names: with month first, m_pSpinDay (the left field) shows
    // the month.
    m_pSpinDay->setText(m_bMonthFirst ? month : day);
    m_pSpinMonth->setText(m_bMonthFirst ? day : month);
    m_pSpinYear->setText(QString::number(m_Date.year()));
    UpdateToolbarMessage();
}

void CJXEditDate::UpdateAll()
{
    UpdateLabels();
    // A day change keeps the month's layout, so while the day field has focus the cells are not
    // refilled and only the current cell moves.
    if (FieldMeaning(m_iCurrentField) != MEANING_DAY)
        FillTableDays();
    UpdateFocusedTableItems();
}

void CJXEditDate::UpdateToolbarMessage()
{
    switch (FieldMeaning(m_iCurrentField)) {
    case MEANING_DAY:
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1624));
        break;
    case MEANING_MONTH:
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1644));
        break;
    case MEANING_YEAR:
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1645));
        break;
    }
}

void CJXEditDate::ValidateDate(int& day, int& month, int& year) const
{
    // Example: 31 February 2024 becomes 29 February 2024, after the year is held between
    // LowestYear() and 2037 and the month between 1 and 12.
    year = qBound(LowestYear(), year, int(YEAR_MAXIMUM));
    month = qBound(1, month, 12);
    const int length = QDate(year, month, 1).daysInMonth();
    day = qBound(1, day, length);
}

void CJXEditDate::MoveFocus(bool right)
{
    // Focus stops at the first and last field; it does not wrap.
    m_iCurrentField
        = right ? qMin(m_iCurrentField + 1, int(FIELD_RIGHT)) : qMax(m_iCurrentField - 1, int(FIELD_LEFT));
    UpdateToolbarMessage();
    // Only the focus frame changes: the table is not redrawn.
    m_pCalendar->setUpdatesEnabled(false);
    repaint();
    m_pCalendar->setUpdatesEnabled(true);
}

bool CJXEditDate::OnJoystick(int key)
{
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_RIGHT) {
        MoveFocus(key == WIDGET_KEY_RIGHT);
        return true;
    }
    // Keys other than the four directions still revalidate and redraw the unchanged date.
    int day = m_Date.day();
    int month = m_Date.month();
    int year = m_Date.year();
    if (key == WIDGET_KEY_UP || key == WIDGET_KEY_DOWN) {
        const bool up = key == WIDGET_KEY_UP;
        switch (FieldMeaning(m_iCurrentField)) {
        case MEANING_DAY: {
            const int length = m_Date.daysInMonth();
            // Day and month wrap around (31 up gives 1, January down gives December) while the
            // year stops at its bounds; a month change may leave a day the new month lacks, such
            // as 31 March down to 31 February, which ValidateDate clamps to 28 or 29.
            day = up ? (day >= length ? 1 : day + 1) : (day <= 1 ? length : day - 1);
            break;
        }
        case MEANING_MONTH:
            month = up ? (month >= 12 ? 1 : month + 1) : (month <= 1 ? 12 : month - 1);
            break;
        case MEANING_YEAR:
            year = up ? qMin(year + 1, int(YEAR_MAXIMUM)) : qMax(year - 1, LowestYear());
            break;
        }
    }
    ValidateDate(day, month, year);
    m_Date = QDate(year, month, day);
    UpdateAll();
    return true;
}

bool CJXEditDate::OnNumericKey(int key)
{
    // While the number editor runs, another numeric key reaching this editor returns here instead
    // of opening a second one.
    if (m_bNumberEditorOpen)
        return false;
    CJXEditorPopup popup(this);
    popup.DoNotUseMenu();
    const EMeaning meaning = FieldMeaning(m_iCurrentField);
    int value = m_Date.year();
    int title = 1648;
    if (meaning == MEANING_DAY) {
        value = m_Date.day();
        title = 1646;
    } else if (meaning == MEANING_MONTH) {
        value = m_Date.month();
        title = 1647;
    }
    const QString titleText = CITranslator::Str(title);
    popup.SetTitle(titleText);
    m_bNumberEditorOpen = true;
    // A typed digit is passed on as the popup's first key; -1 from EditCurrentField opens it
    // without one.
    if (key != -1)
        CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
    popup.move(65, 90);
    // A cancelled number editor leaves the date and the focus where they were.
    if (!popup.EditNumber(value, titleText)) {
        m_bNumberEditorOpen = false;
        UpdateAll();
        return false;
    }
    int day = m_Date.day();
    int month = m_Date.month();
    int year = m_Date.year();
    bool accepted = false;
    if (meaning == MEANING_DAY) {
        // Out-of-range values are dropped, the day checked against the current month's length;
        // only the year gives a message, showing the earliest allowed year.
        accepted = value >= 1 && value <= m_Date.daysInMonth();
        if (accepted)
            day = value;
    } else if (meaning == MEANING_MONTH) {
        accepted = value >= 1 && value <= 12;
        if (accepted)
            month = value;
    } else {
        accepted = value >= LowestYear() && value <= YEAR_MAXIMUM;
        if (accepted)
            year = value;
        else
            CJXMessageBox::Info(parentWidget(), CITranslator::Str(2544).arg(LowestYear()), -1, false);
    }
    if (accepted) {
        ValidateDate(day, month, year);
        m_Date = QDate(year, month, day);
        UpdateAll();
    }
    // Focus moves right after any finished entry, accepted or not.
    MoveFocus(true);
    m_bNumberEditorOpen = false;
    return true;
}

void CJXEditDate::PaintWidget(QPainter& painter, const QRect& rect)
{
    // The focus frame follows the field's position, not its meaning: left, middle or right.
    const QLineEdit* focused = m_iCurrentField == FIELD_LEFT
        ? m_pSpinDay
        : (m_iCurrentField == FIELD_MIDDLE ? m_pSpinMonth : m_pSpinYear);
    const QRect focus = focused->frameGeometry();
    // The frame is painted last so it lies over the skin and the calendar picture.
    CJXPopUp::PaintWidget(painter, rect);
    painter.drawPixmap(4, 9, m_CalendarPixmap);
    m_pFieldFrame->Paint(painter, focus.adjusted(-3, 1, 2, 1));
}
