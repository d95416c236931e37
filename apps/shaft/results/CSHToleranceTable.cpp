/*
 * Fills a three-column table with one coupling's table tolerances, one row per speed, under a
 * fixed heading row, and moves a current row with the joystick. AddRow reads the limits by
 * switching the coupling to its table tolerance at the row's speed, then puts the coupling's speed
 * and tolerance type back. The limit texts go into item data roles, which
 * CSHToleranceTableDelegate draws as two lines. The speed cell keeps ordinary text and carries the
 * check mark icon. m_iRowCount counts the heading plus the appended rows and decides where the
 * next row lands; InitHeaderRow sets it back to one.
 */
#include "apps/shaft/results/CSHToleranceTable.h"

#include "apps/shaft/results/CSHToleranceTableDelegate.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QTableWidgetItem>
#include <QVariant>

#include <cmath>

namespace {

const int kToleranceTableHeadingFont = 10;
const int kToleranceTableValueFont = 9;
const long kToleranceTableCheckMark = 0x0400002D;
const int kToleranceTableHeadingAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
const int kToleranceTableSpeedAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Builds a heading cell with translated text. Only a non-zero picture gets an icon and a
// transparent background, so the speed heading leaves its background unset.
QTableWidgetItem* ToleranceHeadingItem(int text, long picture)
{
    auto* item = new QTableWidgetItem(0);
    item->setText(CITranslator::Str(text));
    if (picture)
        item->setIcon(QIcon(CDSDisplayScheme::GetPixmap(picture)));
    item->setFont(CDSDisplayScheme::GetFont(kToleranceTableHeadingFont));
    item->setTextAlignment(kToleranceTableHeadingAlignment);
    if (picture)
        item->setBackground(QBrush(Qt::transparent));
    item->setForeground(QBrush(QColor(233, 233, 233)));
    return item;
}

// Joins a value's name and limit into one line. When either part is empty, the result falls back
// to CBBaseValue::EMPTY_STRING, so a half line is never shown.
QString ToleranceValueLine(const QString& name, const QString& limit)
{
    if (name.isEmpty() || limit.isEmpty())
        return CBBaseValue::EMPTY_STRING;
    return name + QStringLiteral(": ") + limit;
}

} // namespace

CSHToleranceTable::CSHToleranceTable(QWidget* parent)
    : QTableWidget(parent)
    , m_iRowCount(0)
{
    Init();
}

CSHToleranceTable::~CSHToleranceTable() = default;

void CSHToleranceTable::Init()
{
    setFrameShadow(QFrame::Plain);
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setMidLineWidth(0);
    setShowGrid(false);
    // A transparent base lets the delegate's bars show through the cells, and highlighted text is
    // forced to black.
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::transparent));
    colours.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(Qt::black));
    setPalette(colours);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setVisible(false);
    m_iRowCount = 0;
    // Three columns: the speed, then the wider limits in column 1 and the tighter ones in column
    // 2.
    setColumnCount(3);
    InitHeaderRow();
    // With a false flag the delegate paints the speed column with its opaque bar. The table is the
    // delegate's QObject parent.
    setItemDelegate(new CSHToleranceTableDelegate(this, false));
}

void CSHToleranceTable::InitHeaderRow()
{
    QTableWidgetItem* speed = ToleranceHeadingItem(1406, 0);
    QTableWidgetItem* tighter = ToleranceHeadingItem(2513, 0x08004004);
    QTableWidgetItem* wider = ToleranceHeadingItem(2514, 0x08004067);
    m_iRowCount = 0;
    // Shrinking to one row deletes the items of every data row and leaves only the heading at row
    // 0.
    setRowCount(1);
    setItem(0, 0, speed);
    // Tighter goes to column 2 and wider to column 1, the same placement AddRow uses for the
    // values.
    setItem(0, 2, tighter);
    setItem(0, 1, wider);
    m_iRowCount = 1;
    setRowCount(1);
    setRowHeight(0, HEADING_ROW_HEIGHT);
    // Heading fonts depend on the column widths, so SetColumnWidths fits them again once the
    // widths are set.
    FitHeadingFonts();
    setCurrentCell(-1, -1);
}

void CSHToleranceTable::FitHeadingFonts()
{
    // There is nothing to fit before the heading row exists.
    if (rowCount() < 1)
        return;
    // The item delegate's layout: the icon at the view's icon size (the
    // style's small icon size while none is set) and a margin on both sides
    // of the icon and of the text; the grid line and the delegate's own
    // rounding take a few pixels more.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int icon
        = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem* heading = item(0, column);
        if (!heading)
            continue;
        const int iconWidth = heading->icon().isNull() ? 0 : icon + 2 * margin;
        // Example: a 106-pixel column with a 16-pixel icon and a margin of 3 leaves 106 - 22 - 6 -
        // 4 = 74 pixels for the text.
        const int room = columnWidth(column) - iconWidth - 2 * margin - 4;
        QFont font = CDSDisplayScheme::GetFont(kToleranceTableHeadingFont);
        // Each heading starts again from the full heading font, so a shrunk heading grows back
        // when its column widens. The loop stops at 7 points even if the text still does not fit.
        while (font.pointSize() > 7 && QFontMetrics(font).horizontalAdvance(heading->text()) > room)
            font.setPointSize(font.pointSize() - 1);
        heading->setFont(font);
    }
}

void CSHToleranceTable::GetToleranceTexts(CBCoupling* coupling, QString& a, QString& b, QString& c, QString& d)
{
    a = b = c = d = CBBaseValue::EMPTY_STRING;
    if (!coupling)
        return;
    // Only a CBToleranceTable tolerance is read; any other tolerance gives four empty texts.
    auto* table = qobject_cast<CBToleranceTable*>(coupling->GetTolerance());
    if (!table || !table->GetTableToleranceInCurrentUnits(a, b, c, d)) {
        // The texts are reset again, since a failing call may already have written some of them.
        a = b = c = d = CBBaseValue::EMPTY_STRING;
        return;
    }
    const int type = coupling->GetCouplingType();
    // Only short flex and spacer couplings keep a second value. For every other type, b and d are
    // cleared, so their value cells show a single line.
    if (type != CBBaseCoupling::CT_SHORT_FLEX && type != CBBaseCoupling::CT_SPACER) {
        b.clear();
        d.clear();
    }
}

void CSHToleranceTable::GetValueNames(CBCoupling* coupling, QString& a, QString& b, QString& c, QString& d)
{
    a = b = c = d = QString();
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    if (!tolerance)
        return;
    // Both limits share the same names: a and c take the first value's name, b and d the second's.
    // A cardan coupling gets no second name, which empties its second line through
    // ToleranceValueLine.
    a = c = tolerance->GetFirstValueName();
    if (coupling->GetCouplingType() != CBBaseCoupling::CT_CARDAN)
        b = d = tolerance->GetSecondValueName();
}

void CSHToleranceTable::TrimTrailingZero(QString& text, bool& trimming)
{
    // Texts of five characters or fewer are left alone until an earlier text of the row has
    // started trimming. Example: "1234.0" becomes "1234." and sets the flag, after which "12.0"
    // becomes "12." too.
    if (!trimming && text.length() <= 5)
        return;
    // A text not ending in ".0" neither changes nor sets the flag.
    if (text.endsWith(QLatin1String(".0"))) {
        text.chop(1);
        trimming = true;
    }
}

void CSHToleranceTable::AddRow(double speed, CBCoupling* coupling, bool marked)
{
    // Without a coupling, no row is added and nothing is changed.
    if (!coupling)
        return;
    auto* speedItem = new QTableWidgetItem(0);
    auto* tighterItem = new QTableWidgetItem(0);
    auto* widerItem = new QTableWidgetItem(0);
    const QFont font = CDSDisplayScheme::GetFont(kToleranceTableValueFont);

    // The table is read at the row's speed through the coupling, which gets
    // its speed (with the text the user entered) and tolerance type back.
    const double keptSpeed = coupling->GetRPM().GetValue();
    const QString keptSpeedText = coupling->GetRPM().GetEnteredString();
    const int keptType = coupling->GetToleranceType();
    // No path returns from here to the end, so the speed and type set now are always restored at
    // the bottom.
    CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_TABLE);
    coupling->SetRPM(speed, QString());

    QString a, b, c, d;
    GetToleranceTexts(coupling, a, b, c, d);
    // The table shows magnitudes.
    for (QString* text : { &a, &b, &c, &d })
        text->remove(QLatin1Char('-'));
    QString nameA, nameB, nameC, nameD;
    GetValueNames(coupling, nameA, nameB, nameC, nameD);
    // Only spacer couplings are trimmed. The wider texts c and d go first, so a long wider limit
    // also trims the tighter ones through the shared flag.
    if (coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER) {
        bool trimming = false;
        for (QString* text : { &c, &d, &a, &b })
            TrimTrailingZero(*text, trimming);
    }

    speedItem->setFont(font);
    speedItem->setTextAlignment(kToleranceTableSpeedAlignment);
    // The speed is written with up to six significant digits plus a space, which MarkCurrentSpeed
    // trims before parsing. Example: 1500 gives "1500 ", while 1000000 gives "1e+06 ", which does
    // not parse as a whole number.
    speedItem->setText(QString::number(speed, 'g', 6) + QLatin1Char(' '));
    if (marked)
        speedItem->setIcon(QIcon(CDSDisplayScheme::GetPixmap(kToleranceTableCheckMark)));
    // Value cells carry no item text. Both lines go into the delegate's roles, and the delegate
    // draws them only outside row 0 and column 0.
    const auto fillValues = [&](QTableWidgetItem* item, const QString& first, const QString& firstName,
                                const QString& second, const QString& secondName) {
        item->setFont(font);
        item->setTextAlignment(kToleranceTableHeadingAlignment);
        item->setData(CSHToleranceTableDelegate::ROLE_FIRST_LINE, ToleranceValueLine(firstName, first));
        item->setData(CSHToleranceTableDelegate::ROLE_SECOND_LINE, ToleranceValueLine(secondName, second));
        item->setBackground(QBrush(Qt::transparent));
    };
    // The tighter cell shows a and b; the wider cell shows c and d.
    fillValues(tighterItem, a, nameA, b, nameB);
    fillValues(widerItem, c, nameC, d, nameD);

    // The row count becomes exactly the filled rows plus this one, whatever count was set before
    // the call.
    setRowCount(m_iRowCount + 1);
    setItem(m_iRowCount, 0, speedItem);
    setItem(m_iRowCount, 2, tighterItem);
    setItem(m_iRowCount, 1, widerItem);
    setRowHeight(m_iRowCount, DATA_ROW_HEIGHT);
    ++m_iRowCount;
    // Each added row makes the first data row the current cell.
    setCurrentCell(1, 0);

    // The values are restored in reverse order: first the speed with the user's entered text, then
    // the tolerance type.
    coupling->SetRPM(keptSpeed, keptSpeedText);
    CSHTrainController::SetToleranceType(coupling, keptType);
}

void CSHToleranceTable::MarkCurrentSpeed()
{
    // The mark follows the speed of the document's coupling.
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!coupling)
        return;
    const double speed = coupling->GetRPM().GetValue();
    // An undefined speed is negative and matches no row.
    const bool defined = speed >= 0.0;
    // Only whole parts are compared: a speed of 1500.7 matches a row reading "1500 ".
    const uint truncated = defined ? uint(std::trunc(speed)) : 0;
    // Row 0, the heading, is skipped.
    for (int row = 1; row < rowCount(); ++row) {
        // Each speed cell is taken out, given or stripped of the check mark, and put back in the
        // same place. A row whose text does not parse loses its mark.
        QTableWidgetItem* cell = takeItem(row, 0);
        if (!cell)
            continue;
        bool parsed = false;
        const uint rowSpeed = cell->text().trimmed().toUInt(&parsed, 10);
        if (defined && parsed && rowSpeed == truncated)
            cell->setIcon(QIcon(CDSDisplayScheme::GetPixmap(kToleranceTableCheckMark)));
        else
            cell->setIcon(QIcon());
        setItem(row, 0, cell);
    }
}

void CSHToleranceTable::SetColumnWidths(int firstColumnWidth)
{
    setColumnWidth(0, firstColumnWidth);
    // The two limit columns share what the first column leaves, less 8 pixels. Example: a
    // 300-pixel table with an 80-pixel first column gives (300 - 80 - 8) / 2 = 106 for each.
    const int other = (width() - firstColumnWidth - 8) / 2;
    setColumnWidth(1, other);
    setColumnWidth(2, other);
    FitHeadingFonts();
}

// Painting is left entirely to the view and its delegate.
void CSHToleranceTable::PaintWidget(QPainter&, const QRect&) {}

bool CSHToleranceTable::OnJoystick(int key)
{
    // Keys FIRST and FIRST + 2 move up, FIRST + 1 and FIRST + 3 move down, wrapping between row 1
    // and the last row. Example with five rows: up from row 1 goes to row 4, and down from row 4
    // goes to row 1.
    const int rows = rowCount();
    const int current = currentRow();
    // The column falls back to 0 when no cell is current.
    const int column = qMax(currentColumn(), 0);
    int next = current;
    switch (key) {
    case WIDGET_KEY_FIRST:
    case WIDGET_KEY_FIRST + 2:
        next = current - 1;
        if (next < 1)
            next = rows - 1;
        break;
    case WIDGET_KEY_FIRST + 1:
    case WIDGET_KEY_FIRST + 3:
        // With no current row (-1), moving down yields row 0, the heading.
        next = current + 1 < rows ? current + 1 : 1;
        break;
    // Other keys keep the current row but are still reported as handled.
    default:
        break;
    }
    if (next < 4)
        setCurrentCell(0, 0); // scrolls up so that the heading stays in sight
    setCurrentCell(next, column);
    viewport()->update();
    return true;
}

// Long presses are not handled here, so they pass on.
bool CSHToleranceTable::OnJoystickLong(int) { return false; }

bool CSHToleranceTable::OnHardKey(int key)
{
    // Only the first hard key is handled. It reports the current row, which may be the heading row
    // 0 or -1; the viewer's slotChangeRPM ignores rows outside the data rows.
    if (key != WIDGET_KEY_HARD_FIRST)
        return false;
    emit signalReturnRow(currentRow());
    return true;
}

// Numeric keys are not handled here.
bool CSHToleranceTable::OnNumericKey(int) { return false; }

// Key releases are passed to the widget interface's handler.
void CSHToleranceTable::keyReleaseEvent(QKeyEvent* event) { KeyReleaseEventHandler(event); }
