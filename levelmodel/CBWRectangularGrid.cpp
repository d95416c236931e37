/*
 * Holds a rectangular grid in which columns sorted by ascending length cross rows sorted by
 * ascending width, each point sitting in one of each. Adding a row either gives each existing
 * column one new point or, with no columns yet, creates one column per point; columns mirror this.
 * When a line moves, its signalMoved reaches slotRowMoved or slotColumnMoved, which re-sort the
 * list, reorder the crossing lines' point lists in step, rename and shift the grid so the first
 * column and row sit at zero. With m_bAutoUpdate off, as during copying and loading, the moves,
 * shifts, totals and names are left alone. Points are deleted through DeletePoint and lines
 * through DeleteLines.
 */
#include "levelmodel/CBWRectangularGrid.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWRow.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

#include <QtDebug>

#include <algorithm>

// Default spacing of new lines: 100 in millimetre units, 10 in inch units, as
// GetDefaultIntervalInCurrentUnits picks.
const double CBWRectangularGrid::DEFAULT_INTERVAL_VALUE_MM = 100.0;
const double CBWRectangularGrid::DEFAULT_INTERVAL_VALUE_INCH = 10.0;

namespace {

// Setting ids of the point and line limits, and the limits used when there are no settings.
const long kRectSettingPointsLimit = 6;
const long kRectSettingLinesLimit = 14;
const long kRectDefaultPointsLimit = 144;
const long kRectDefaultLinesLimit = 99;

// Text ids passed to CITranslator::Str for validation and error messages.
const int kRectTextNoColumn = 10001;
const int kRectTextNoRow = 10003;
const int kRectTextTooFewColumns = 10009;
const int kRectTextTooFewRows = 10011;
const int kRectTextColumnOutOfRange = 10013;
const int kRectTextTooManyColumns = 10015;
const int kRectTextTooManyPoints = 10017;
const int kRectTextTooManyRows = 10018;
const int kRectTextRowOutOfRange = 10019;

// A limit as the settings give it; the default only without settings.
long RectLimit(long id, long fallback)
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    if (!settings)
        return fallback;
    long limit = fallback;
    settings->GetSetting(id, limit);
    return limit;
}

CBValue RectDistance(double displayNumber)
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value.SetValueAndString(displayNumber, QStringLiteral(""));
    return value;
}

// Shared by rows and columns, which both use the lines limit; with the default of 99, a count of
// 100 is refused, and so is any count of 0 or less. The message is appended to, not replaced.
bool RectValidateCount(void* value, QString& message, int tooFew, int tooMany)
{
    if (!value) {
        message += g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const int count = *static_cast<int*>(value);
    const long limit = RectLimit(kRectSettingLinesLimit, kRectDefaultLinesLimit);
    if (count <= 0) {
        message += CITranslator::Str(tooFew);
        return false;
    }
    if (count > limit) {
        message += CITranslator::Str(tooMany).arg(limit);
        return false;
    }
    return true;
}

bool RectValidatePosition(void* value, void* context, QString& message, int text)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // The extent is what the grid would span: with a reference of 500, a position of -50 gives
    // 550, 300 gives 500 and 700 gives 700. Without a context the reference is 0.
    const double position = *static_cast<double*>(value);
    const double reference = context ? static_cast<const CBValue*>(context)->GetUnitValue() : 0.0;
    const double extent = position < 0.0 ? reference - position : std::max(position, reference);
    if (CBValidator::IsInRange(extent, CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, true, true))
        return true;
    double minimum = 0.0;
    double maximum = 0.0;
    CBValidator::GetMinMaxValues(CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, minimum, maximum);
    // The message states the range's maximum with no decimals.
    message = CITranslator::Str(text).arg(maximum, 0, 'f', 0);
    return false;
}

bool RectValidateRange(void* value, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true);
}

} // namespace

const CBValue& CBWRectangularGrid::GetRowWidth(unsigned int index) const
{
    const CBWRow* line = m_Rows[index];
    // The list gives null for an index out of range, which is answered with UNDEFINED_VALUE.
    return line ? line->GetWidth() : CBWPoint::UNDEFINED_VALUE;
}

int CBWRectangularGrid::FindRowByPosition(double position) const
{
    // -1 only for an empty list; otherwise the first row whose width is not below the position, so
    // widths 0, 100, 200 give 2 for 150 and 3, the end, for 300.
    if (m_Rows.isEmpty())
        return -1;
    unsigned int index = 0;
    while (index < m_Rows.count() && m_Rows[index]->GetWidth().GetValue() < position)
        ++index;
    return int(index);
}

bool CBWRectangularGrid::AddNewRow(const CBValue& width, unsigned int count)
{
    const unsigned int others = m_Columns.count();
    // With columns, count must equal their number or be 0: four columns and count 0 make four
    // points, count 3 is refused. With no columns, count 0 still makes one point.
    if (others > 0 && count != others && count != 0)
        return false;
    const unsigned int made = others > 0 ? others : std::max(count, 1u);
    // Signals are blocked only when they were not already, so one signalModified is sent at the
    // end, and none when the caller holds them blocked.
    const bool blocked = signalsBlocked();
    if (!blocked)
        blockSignals(true);
    Q3PtrList<CBWPoint> points;
    for (unsigned int i = 0; i < made; ++i) {
        auto* point = new CBWRectangularPoint(this);
        point->SetWidth(width);
        connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        points.append(point);
    }
    const bool added = AddRow(points, others == 0);
    // Points that AddRow refused were never added to the grid's point list, so they are deleted
    // here.
    if (!added) {
        for (unsigned int i = 0; i < points.count(); ++i)
            delete points[i];
    }
    if (!blocked) {
        blockSignals(false);
        if (added)
            emit signalModified();
    }
    return added;
}

bool CBWRectangularGrid::AddRow(Q3PtrList<CBWPoint>& points, bool spacing)
{
    if (points.isEmpty())
        return false;
    CBWPoint* first = points[0];
    // The new row's place comes from its first point's width, found before the row is made.
    const unsigned int index
        = m_Rows.isEmpty() ? 0u : unsigned(FindRowByPosition(first->GetWidth().GetValue()));
    const bool hadOthers = !m_Columns.isEmpty();
    if (hadOthers && points.count() != m_Columns.count())
        return false;

    auto* line = new CBWRow(this, "CBWRow");
    connect(line, &CBWPointAggregator::signalMoved, this, &CBWRectangularGrid::slotRowMoved);
    // The row is listed in sorted place, and its points in the grid's list, before any column is
    // touched.
    line->SetPoints(points);
    m_Rows.insert(index, line);
    for (unsigned int i = 0; i < points.count(); ++i)
        m_Points.append(points[i]);

    // Blocked while its width is set, so slotRowMoved does not re-sort or normalise the row in the
    // middle of its set-up.
    line->blockSignals(true);
    line->SetWidth(first->GetWidth());

    // Points join the columns in order: points[i] goes to m_Columns[i] and takes that column's
    // length.
    if (hadOthers) {
        for (unsigned int i = 0; i < points.count(); ++i)
            m_Columns[i]->AddPoint(points[i], false);
    } else {
        const double interval = GetDefaultIntervalInCurrentUnits();
        for (unsigned int i = 0; i < points.count(); ++i) {
            // Without spacing each column takes its point's length; with it they sit at 0,
            // interval, 2 × interval, e.g. 0, 100, 200 in millimetres, and the points take those
            // lengths. A column is connected before AddPoint but appended after it, so
            // slotColumnMoved finds it unlisted and ignores its move.
            auto* other = new CBWColumn(this, "CBWColumn");
            if (spacing)
                other->SetLength(RectDistance(i * interval));
            connect(other, &CBWPointAggregator::signalMoved, this, &CBWRectangularGrid::slotColumnMoved);
            other->AddPoint(points[i], !spacing);
            m_Columns.append(other);
        }
    }
    line->blockSignals(false);
    emit signalModified();
    return true;
}

bool CBWRectangularGrid::InsertNewRow(unsigned int index)
{
    static const QString where = QStringLiteral("CBWRectangularGrid::InsertNewRow( unsigned int iIndex )");
    const unsigned int lines = m_Rows.count();
    const unsigned int others = m_Columns.count();
    // The point count the grid would have after the insert; with no columns it is 0 and the index
    // is forced to 0.
    int points = int((lines + 1) * others);
    if (points <= 0)
        index = 0;
    QString message;
    // Both limits are checked and an error recorded before the index is looked at; an index past
    // the end fails without an error.
    if (!ValidatePointsCount(&points, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    int newCount = int(lines + 1);
    if (!ValidateRows(&newCount, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    if (index > lines)
        return false;

    // blockSignals returns the previous state, restored on every return below.
    const bool blocked = blockSignals(true);
    const double interval = GetDefaultIntervalInCurrentUnits();
    bool added = false;
    if (lines == 0) {
        // The first row sits at 0 with one point, which also creates the first column.
        added = AddNewRow(RectDistance(0.0), 1);
    } else if (lines == 1) {
        // Across the one line, the other kind's spacing, else the default.
        const double position = others > 1 && m_Columns[index + 1]
            ? m_Columns[index + 1]->GetLength().GetUnitValue()
            : interval;
        added = AddNewRow(RectDistance(position), 0);
    } else if (index < lines - 1) {
        // Between two rows the new one goes to their midpoint: widths 0 and 200 give 100, and
        // FindRowByPosition places it between them.
        const double position
            = (m_Rows[index]->GetWidth().GetUnitValue() + m_Rows[index + 1]->GetWidth().GetUnitValue()) * 0.5;
        added = AddNewRow(RectDistance(position), 0);
    } else {
        // At the end the last spacing is repeated: rows at 100 and 200 give 300, checked against
        // the total width before it is added.
        double position = 2.0 * m_Rows[lines - 1]->GetWidth().GetUnitValue()
            - m_Rows[lines - 2]->GetWidth().GetUnitValue();
        if (!ValidateRowPosition(&position, &m_TotalWidth, message)) {
            SetError(0, 0, where, message);
            blockSignals(blocked);
            return false;
        }
        added = AddNewRow(RectDistance(position), 0);
        UpdateDimensions();
    }
    if (added) {
        // Every row from the index on is renamed, since each moved down by one.
        UpdateRowNames(index, m_Rows.count() - 1);
        // With no columns before, AddNewRow created them too, so they are named and the totals set
        // here.
        if (others == 0) {
            UpdateColumnNames(index, m_Columns.count() - 1);
            UpdateDimensions();
        }
    }
    blockSignals(blocked);
    if (added)
        emit signalModified();
    return added;
}

bool CBWRectangularGrid::RemoveRow(unsigned int index)
{
    // Null for an index out of range, which records an error.
    CBWRow* line = m_Rows[index];
    if (!line) {
        SetError(0, 0, QStringLiteral("CBWRectangularGrid::RemoveRow"), CITranslator::Str(kRectTextNoRow));
        return false;
    }
    // Taken before removal, while the count still includes this row.
    const bool edge = index == 0 || index == m_Rows.count() - 1;
    // Each deletion takes the point out of this row and its column through their destroyed slots,
    // so the loop ends when the row is empty.
    while (line->GetPointCount() > 0)
        DeletePoint(line->GetPointAt(0));
    m_Rows.take(index);
    delete line;
    // With no rows left every column is empty, so all of them are deleted.
    if (m_Rows.isEmpty()) {
        m_Columns.setAutoDelete(true);
        m_Columns.clear();
        m_Columns.setAutoDelete(false);
    }
    // Removing the first row shifts the rest so the new first row sits at width 0.
    if (index == 0)
        NormalizeDimensions();
    if (edge)
        UpdateDimensions();
    // With no rows left, count − 1 wraps to the largest unsigned value and the bound on the count
    // ends the loop at once.
    UpdateRowNames(index, m_Rows.count() - 1);
    emit signalModified();
    return true;
}

int CBWRectangularGrid::SetRowWidth(unsigned int index, const CBValue& width)
{
    CBWRow* line = m_Rows[index];
    if (!line)
        return -1;
    line->SetWidth(width);
    // The row's place after SetWidth, which may have moved it through slotRowMoved; -1 for an
    // index out of range.
    return m_Rows.findRef(line);
}

void CBWRectangularGrid::slotRowMoved(CBWPointAggregator* moved)
{
    // Ignored with auto update off, so copying and loading keep the order they build.
    if (!moved || !m_bAutoUpdate)
        return;
    CBWRow* line = static_cast<CBWRow*>(moved);
    const double position = line->GetWidth().GetValue();
    const int old = m_Rows.findRef(line);
    if (old < 0)
        return;
    int now = old;
    // Moves towards the front while the previous row is wider, and only if that moved nothing
    // towards the back while the next one is narrower; past the end the list gives null, which
    // stops the loop. E.g. widths 0, 100, 200, 300 with row 1 set to 250 move it to index 2.
    while (now > 0 && m_Rows[unsigned(now - 1)]->GetWidth().GetValue() > position)
        --now;
    if (now == old) {
        while (m_Rows[unsigned(now + 1)] && m_Rows[unsigned(now + 1)]->GetWidth().GetValue() < position)
            ++now;
    }
    if (now != old) {
        m_Rows.take(unsigned(old));
        m_Rows.insert(unsigned(now), line);
        // Each column lists its points in row order, so each column moves its point the same way.
        for (unsigned int i = 0; i < m_Columns.count(); ++i)
            m_Columns[i]->MovePointInList(unsigned(old), unsigned(now));
        UpdateRowNames(unsigned(std::min(old, now)), unsigned(std::max(old, now)));
    }
    const int last = int(m_Rows.count()) - 1;
    // The first row's place changed, so the grid is shifted back to 0 and the totals recomputed; a
    // change at the last row needs only the totals.
    if (old == 0 || now == 0) {
        NormalizeDimensions();
        UpdateDimensions();
    } else if (old == last || now == last) {
        UpdateDimensions();
    }
}

bool CBWRectangularGrid::ValidateRows(void* value, void*, QString& message)
{
    return RectValidateCount(value, message, kRectTextTooFewRows, kRectTextTooManyRows);
}

bool CBWRectangularGrid::ValidateRowsOnCreation(void* value, void* context, QString& message)
{
    return ValidateRows(value, context, message);
}

bool CBWRectangularGrid::ValidateRowPosition(void* value, void* context, QString& message)
{
    return RectValidatePosition(value, context, message, kRectTextRowOutOfRange);
}

bool CBWRectangularGrid::ValidateWidth(void* value, void*, QString& message)
{
    return RectValidateRange(value, message);
}

const CBValue& CBWRectangularGrid::GetColumnLength(unsigned int index) const
{
    // Null for an index out of range, answered with UNDEFINED_VALUE.
    const CBWColumn* line = m_Columns[index];
    return line ? line->GetLength() : CBWPoint::UNDEFINED_VALUE;
}

int CBWRectangularGrid::FindColumnByPosition(double position) const
{
    // -1 only for an empty list; otherwise the first column whose length is not below the
    // position.
    if (m_Columns.isEmpty())
        return -1;
    unsigned int index = 0;
    while (index < m_Columns.count() && m_Columns[index]->GetLength().GetValue() < position)
        ++index;
    return int(index);
}

bool CBWRectangularGrid::AddNewColumn(const CBValue& length, unsigned int count)
{
    const unsigned int others = m_Rows.count();
    // With rows, count must equal their number or be 0; with no rows, at least one point is made.
    if (others > 0 && count != others && count != 0)
        return false;
    const unsigned int made = others > 0 ? others : std::max(count, 1u);
    const bool blocked = signalsBlocked();
    if (!blocked)
        blockSignals(true);
    Q3PtrList<CBWPoint> points;
    for (unsigned int i = 0; i < made; ++i) {
        auto* point = new CBWRectangularPoint(this);
        point->SetLength(length);
        connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        points.append(point);
    }
    const bool added = AddColumn(points, others == 0);
    // Refused points were never added to the grid's point list, so they are deleted here.
    if (!added) {
        for (unsigned int i = 0; i < points.count(); ++i)
            delete points[i];
    }
    if (!blocked) {
        blockSignals(false);
        if (added)
            emit signalModified();
    }
    return added;
}

bool CBWRectangularGrid::AddColumn(Q3PtrList<CBWPoint>& points, bool spacing)
{
    if (points.isEmpty())
        return false;
    CBWPoint* first = points[0];
    const unsigned int index
        = m_Columns.isEmpty() ? 0u : unsigned(FindColumnByPosition(first->GetLength().GetValue()));
    const bool hadOthers = !m_Rows.isEmpty();
    if (hadOthers && points.count() != m_Rows.count())
        return false;

    auto* line = new CBWColumn(this, "CBWColumn");
    connect(line, &CBWPointAggregator::signalMoved, this, &CBWRectangularGrid::slotColumnMoved);
    line->SetPoints(points);
    m_Columns.insert(index, line);
    for (unsigned int i = 0; i < points.count(); ++i)
        m_Points.append(points[i]);

    // Not blocked: a first column normalises at once.
    line->SetLength(first->GetLength());

    // Points join the rows in order and take their widths; without rows, one row per point is
    // made, spaced or placed at its point as for columns in AddRow.
    if (hadOthers) {
        for (unsigned int i = 0; i < points.count(); ++i)
            m_Rows[i]->AddPoint(points[i], false);
    } else {
        const double interval = GetDefaultIntervalInCurrentUnits();
        for (unsigned int i = 0; i < points.count(); ++i) {
            auto* other = new CBWRow(this, "CBWRow");
            if (spacing)
                other->SetWidth(RectDistance(i * interval));
            connect(other, &CBWPointAggregator::signalMoved, this, &CBWRectangularGrid::slotRowMoved);
            other->AddPoint(points[i], !spacing);
            m_Rows.append(other);
        }
    }
    emit signalModified();
    return true;
}

bool CBWRectangularGrid::InsertNewColumn(unsigned int index)
{
    static const QString where = QStringLiteral("CBWRectangularGrid::InsertNewColumn( unsigned int iIndex )");
    const unsigned int lines = m_Columns.count();
    const unsigned int others = m_Rows.count();
    // Like InsertNewRow with the kinds swapped: limits are checked first, and the first column at
    // 0 also makes the first row.
    int points = int((lines + 1) * others);
    if (points <= 0)
        index = 0;
    QString message;
    if (!ValidatePointsCount(&points, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    int newCount = int(lines + 1);
    if (!ValidateColumns(&newCount, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    if (index > lines)
        return false;

    const bool blocked = blockSignals(true);
    const double interval = GetDefaultIntervalInCurrentUnits();
    bool added = false;
    if (lines == 0) {
        added = AddNewColumn(RectDistance(0.0), 1);
    } else if (lines == 1) {
        // Across the one line, the other kind's spacing, else the default.
        const double position
            = others > 1 && m_Rows[index + 1] ? m_Rows[index + 1]->GetWidth().GetUnitValue() : interval;
        added = AddNewColumn(RectDistance(position), 0);
    } else if (index < lines - 1) {
        // E.g. columns at 0 and 200 with index 0 give a new column at 100.
        const double position = (m_Columns[index]->GetLength().GetUnitValue()
                                    + m_Columns[index + 1]->GetLength().GetUnitValue())
            * 0.5;
        added = AddNewColumn(RectDistance(position), 0);
    } else {
        // Columns at 100 and 200 give 300, checked against the total length.
        double position = 2.0 * m_Columns[lines - 1]->GetLength().GetUnitValue()
            - m_Columns[lines - 2]->GetLength().GetUnitValue();
        if (!ValidateColumnPosition(&position, &m_TotalLength, message)) {
            SetError(0, 0, where, message);
            blockSignals(blocked);
            return false;
        }
        added = AddNewColumn(RectDistance(position), 0);
        UpdateDimensions();
    }
    if (added) {
        // Every column from the index on is renamed, since each moved by one.
        UpdateColumnNames(index, m_Columns.count() - 1);
        if (others == 0) {
            UpdateRowNames(index, m_Rows.count() - 1);
            UpdateDimensions();
        }
    }
    blockSignals(blocked);
    if (added)
        emit signalModified();
    return added;
}

bool CBWRectangularGrid::RemoveColumn(unsigned int index)
{
    CBWColumn* line = m_Columns[index];
    if (!line) {
        SetError(
            0, 0, QStringLiteral("CBWRectangularGrid::RemoveColumn"), CITranslator::Str(kRectTextNoColumn));
        return false;
    }
    // Taken before removal, while the count still includes this column.
    const bool edge = index == 0 || index == m_Columns.count() - 1;
    // Each deletion takes the point out of this column and its row through their destroyed slots.
    while (line->GetPointCount() > 0)
        DeletePoint(line->GetPointAt(0));
    m_Columns.take(index);
    delete line;
    // With no columns left every row is empty, so all rows are deleted.
    if (m_Columns.isEmpty()) {
        m_Rows.setAutoDelete(true);
        m_Rows.clear();
        m_Rows.setAutoDelete(false);
    }
    if (index == 0)
        NormalizeDimensions();
    if (edge)
        UpdateDimensions();
    // With no columns left the wrapped upper bound ends the loop at once.
    UpdateColumnNames(index, m_Columns.count() - 1);
    emit signalModified();
    return true;
}

int CBWRectangularGrid::SetColumnLength(unsigned int index, const CBValue& length)
{
    CBWColumn* line = m_Columns[index];
    if (!line)
        return -1;
    line->SetLength(length);
    // The column's place after SetLength, which may have moved it; -1 for an index out of range.
    return m_Columns.findRef(line);
}

void CBWRectangularGrid::slotColumnMoved(CBWPointAggregator* moved)
{
    if (!moved || !m_bAutoUpdate)
        return;
    CBWColumn* line = static_cast<CBWColumn*>(moved);
    const double position = line->GetLength().GetValue();
    const int old = m_Columns.findRef(line);
    if (old < 0)
        return;
    int now = old;
    // Moves front while the previous column is longer, else back while the next is shorter; null
    // past the end stops the search.
    while (now > 0 && m_Columns[unsigned(now - 1)]->GetLength().GetValue() > position)
        --now;
    if (now == old) {
        while (
            m_Columns[unsigned(now + 1)] && m_Columns[unsigned(now + 1)]->GetLength().GetValue() < position)
            ++now;
    }
    if (now != old) {
        m_Columns.take(unsigned(old));
        m_Columns.insert(unsigned(now), line);
        // Each row lists its points in column order, so each row moves its point the same way.
        for (unsigned int i = 0; i < m_Rows.count(); ++i)
            m_Rows[i]->MovePointInList(unsigned(old), unsigned(now));
        UpdateColumnNames(unsigned(std::min(old, now)), unsigned(std::max(old, now)));
    }
    const int last = int(m_Columns.count()) - 1;
    // A change at the first column shifts the grid to 0 and recomputes the totals; one at the last
    // recomputes the totals only.
    if (old == 0 || now == 0) {
        NormalizeDimensions();
        UpdateDimensions();
    } else if (old == last || now == last) {
        UpdateDimensions();
    }
}

bool CBWRectangularGrid::ValidateColumns(void* value, void*, QString& message)
{
    return RectValidateCount(value, message, kRectTextTooFewColumns, kRectTextTooManyColumns);
}

bool CBWRectangularGrid::ValidateColumnsOnCreation(void* value, void* context, QString& message)
{
    return ValidateColumns(value, context, message);
}

bool CBWRectangularGrid::ValidateColumnPosition(void* value, void* context, QString& message)
{
    return RectValidatePosition(value, context, message, kRectTextColumnOutOfRange);
}

bool CBWRectangularGrid::ValidateLength(void* value, void*, QString& message)
{
    return RectValidateRange(value, message);
}

CBWRectangularGrid::CBWRectangularGrid(CBObject* parent, const char* name)
    : CBWGrid(parent, name)
{
    Init();
}

CBWRectangularGrid::CBWRectangularGrid(const CBWRectangularGrid* source, CBObject* parent, const char* name)
    : CBWGrid(source, parent, name)
{
    Init();
    if (!source)
        return;
    m_TotalLength = source->m_TotalLength;
    m_TotalWidth = source->m_TotalWidth;
    // Auto update is off while rows are copied, so no renaming, shifting or re-sorting happens,
    // and the totals are copied rather than computed.
    EnableAutoUpdate(false);
    CopyRowsOf(*source);
    m_iStartingColumn = source->m_iStartingColumn;
    m_iStartingRow = source->m_iStartingRow;
    m_FirstSpareDistance = source->m_FirstSpareDistance;
    m_SecondSpareDistance = source->m_SecondSpareDistance;
    EnableAutoUpdate(true);
}

CBWRectangularGrid::~CBWRectangularGrid()
{
    // Deletes the lines only; points are not deleted here.
    DeleteLines();
}

void CBWRectangularGrid::Init()
{
    m_TotalWidth.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // The totals stay undefined until there is at least one row and one column.
    m_TotalWidth.SetUndefined();
    m_TotalLength.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_TotalLength.SetUndefined();
    m_Rows.setAutoDelete(false);
    m_Columns.setAutoDelete(false);
    m_iStartingColumn = 0;
    m_iStartingRow = 0;
    m_FirstSpareDistance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_FirstSpareDistance = 0.0;
    m_SecondSpareDistance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_SecondSpareDistance = 0.0;
    ClearState(false);
}

void CBWRectangularGrid::DeleteLines()
{
    // Auto delete is on only for this clear, so that later take and clear calls leave lines alive.
    m_Rows.setAutoDelete(true);
    m_Rows.clear();
    m_Rows.setAutoDelete(false);
    m_Columns.setAutoDelete(true);
    m_Columns.clear();
    m_Columns.setAutoDelete(false);
}

void CBWRectangularGrid::CopyRowsOf(const CBWRectangularGrid& other)
{
    for (unsigned int r = 0; r < other.m_Rows.count(); ++r) {
        const CBWRow* row = other.m_Rows[r];
        Q3PtrList<CBWPoint> points;
        for (unsigned int i = 0; i < row->GetPointCount(); ++i) {
            auto* point
                = new CBWRectangularPoint(static_cast<const CBWRectangularPoint*>(row->GetPointAt(i)), this);
            connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
            points.append(point);
        }
        // The first row creates the columns without spacing, so they take the copied points'
        // lengths; later rows join those columns in order.
        AddRow(points, false);
    }
}

CBWRectangularGrid& CBWRectangularGrid::operator=(const CBWRectangularGrid& other)
{
    if (&other == this)
        return *this;
    // The lines go first, then the points, so no line is left holding a deleted point.
    DeleteLines();
    RemoveAllPoints();
    CBWGrid::operator=(other);
    m_TotalLength = other.m_TotalLength;
    m_TotalWidth = other.m_TotalWidth;
    CopyRowsOf(other);
    m_iStartingColumn = other.m_iStartingColumn;
    // Unlike the starting column, the starting row goes through SetStartingRow and may send its
    // own signalModified.
    SetStartingRow(other.m_iStartingRow);
    m_FirstSpareDistance = other.m_FirstSpareDistance;
    m_SecondSpareDistance = other.m_SecondSpareDistance;
    emit signalModified();
    return *this;
}

void CBWRectangularGrid::DeletePoint(CBWPoint* point)
{
    // A deleted point leaves its lines through their destroyed slots.
    m_Points.setAutoDelete(true);
    // With auto delete on, removeRef deletes a listed point; an unlisted one is deleted directly,
    // so each point is deleted once either way.
    const bool listed = m_Points.removeRef(point);
    m_Points.setAutoDelete(false);
    if (!listed)
        delete point;
}

int CBWRectangularGrid::GetClassID() const
{
    return CLASS_ID;
}

void CBWRectangularGrid::SetState(int bits, bool recursive)
{
    CBWGrid::SetState(bits, recursive);
}

void CBWRectangularGrid::ClearState(bool recursive)
{
    CBWGrid::ClearState(recursive);
}

void CBWRectangularGrid::ClearError(bool recursive)
{
    CBWGrid::ClearError(recursive);
}

long CBWRectangularGrid::GetRecursiveError(bool clear)
{
    return CBWGrid::GetRecursiveError(clear);
}

CBWGrid::EGridType CBWRectangularGrid::GetGridType() const
{
    return GRID_TYPE_RECTANGULAR;
}

CBWPoint* CBWRectangularGrid::GetPointAt(unsigned int first, unsigned int second) const
{
    // The first index picks the column, the second the point in that column, in row order; null
    // for either out of range.
    const CBWColumn* column = m_Columns[first];
    return column ? column->GetPointAt(second) : nullptr;
}

// The first coordinate is the columns, the second the rows.
CBWPointAggregator* CBWRectangularGrid::GetFirstCoordAt(unsigned int index)
{
    return m_Columns[index];
}

CBWPointAggregator* CBWRectangularGrid::GetSecondCoordAt(unsigned int index)
{
    return m_Rows[index];
}

unsigned int CBWRectangularGrid::GetFirstCoordCount() const
{
    return m_Columns.count();
}

unsigned int CBWRectangularGrid::GetSecondCoordCount() const
{
    return m_Rows.count();
}

void CBWRectangularGrid::Update()
{
    // Shifts to 0, then recomputes totals and renames every line; on an empty list the wrapped
    // upper bound leaves the names alone.
    NormalizeDimensions();
    UpdateDimensions();
    UpdateColumnNames(0, m_Columns.count() - 1);
    UpdateRowNames(0, m_Rows.count() - 1);
}

double CBWRectangularGrid::GetDefaultIntervalInCurrentUnits()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Without settings the answer is CJXUnit::UNDEFINED_VALUE; every unit other than the two inch
    // systems takes the millimetre default.
    if (!settings)
        return CJXUnit::UNDEFINED_VALUE;
    const CJXUnit::ESystemDistanceUnit unit = settings->GetCurrentDistanceUnit();
    return unit == CJXUnit::SYSTEM_INCH_MILS || unit == CJXUnit::SYSTEM_INCH_THOU
        ? DEFAULT_INTERVAL_VALUE_INCH
        : DEFAULT_INTERVAL_VALUE_MM;
}

void CBWRectangularGrid::SetStartingRow(int start)
{
    // Only a change is stored and announced; the rows are not renamed here.
    if (start == m_iStartingRow)
        return;
    m_iStartingRow = start;
    emit signalModified();
}

void CBWRectangularGrid::NormalizeDimensions()
{
    if (!m_bAutoUpdate || m_Columns.isEmpty() || m_Rows.isEmpty())
        return;
    // Every column is shifted by the first one's length so that it lands at 0, e.g. 50, 150, 300
    // become 0, 100, 250. With a negative first length such as -40, 60, the walk starts at the
    // back: 60 becomes 100, then -40 becomes 0.
    const double columnOffset = m_Columns[0]->GetLength().GetUnitValue();
    if (columnOffset != 0.0) {
        const int count = int(m_Columns.count());
        // Walked away from the side the lines move to, so none passes another.
        for (int step = 0; step < count; ++step) {
            CBWColumn* column = m_Columns[unsigned(columnOffset > 0.0 ? step : count - 1 - step)];
            // Blocked so that shifting a column does not reach slotColumnMoved.
            const bool blocked = column->blockSignals(true);
            column->SetLength(RectDistance(column->GetLength().GetUnitValue() - columnOffset));
            column->blockSignals(blocked);
        }
    }
    // Rows are shifted the same way by the first row's width.
    const double rowOffset = m_Rows[0]->GetWidth().GetUnitValue();
    if (rowOffset != 0.0) {
        const int count = int(m_Rows.count());
        for (int step = 0; step < count; ++step) {
            CBWRow* row = m_Rows[unsigned(rowOffset > 0.0 ? step : count - 1 - step)];
            const bool blocked = row->blockSignals(true);
            row->SetWidth(RectDistance(row->GetWidth().GetUnitValue() - rowOffset));
            row->blockSignals(blocked);
        }
    }
}

void CBWRectangularGrid::UpdateDimensions()
{
    if (!m_bAutoUpdate)
        return;
    if (m_Columns.isEmpty() || m_Rows.isEmpty()) {
        m_TotalWidth.SetUndefined();
        m_TotalLength.SetUndefined();
        return;
    }
    // The total is last minus first, starting from a copy of the last line's value, e.g. columns
    // from 0 to 250 give 250.
    CBValue length(m_Columns.getLast()->GetLength());
    length -= m_Columns[0]->GetLength().GetUnitValue();
    m_TotalLength = length;
    CBValue width(m_Rows.getLast()->GetWidth());
    width -= m_Rows[0]->GetWidth().GetUnitValue();
    m_TotalWidth = width;
}

void CBWRectangularGrid::UpdateRowNames(unsigned int first, unsigned int last)
{
    if (!m_bAutoUpdate)
        return;
    // Rows are numbered from m_iStartingRow + 1: with a start of 0, rows 0, 1, 2 are named 1, 2,
    // 3.
    for (unsigned int i = first; i <= last && i < m_Rows.count(); ++i)
        m_Rows[i]->SetName(QString::number(quint32(m_iStartingRow + int(i) + 1)));
}

QString CBWRectangularGrid::ColumnName(int number)
{
    QString name;
    // Letters count as in spreadsheet columns: 1 is A, 26 is Z, 27 is AA. For 28: 27 gives B and
    // leaves 1, then 0 gives A, so AB. 0 or less gives an empty name.
    unsigned int n = number > 0 ? unsigned(number) : 0u;
    while (n > 0) {
        --n;
        name.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return name;
}

void CBWRectangularGrid::UpdateColumnNames(unsigned int first, unsigned int last)
{
    if (!m_bAutoUpdate)
        return;
    // With a starting column of 0, columns 0, 1, 2 are named A, B, C.
    for (unsigned int i = first; i <= last && i < m_Columns.count(); ++i)
        m_Columns[i]->SetName(ColumnName(m_iStartingColumn + int(i) + 1));
}

bool CBWRectangularGrid::ValidatePointsCount(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const int count = *static_cast<int*>(value);
    // A negative count is refused with no message.
    if (count < 0)
        return false;
    const long limit = RectLimit(kRectSettingPointsLimit, kRectDefaultPointsLimit);
    // The limit comes from the settings, or the default without them; the message is appended to.
    if (count > limit) {
        message += CITranslator::Str(kRectTextTooManyPoints).arg(limit);
        return false;
    }
    return true;
}

bool CBWRectangularGrid::Serialize(CBArchive& archive)
{
    // When Begin or the base fails, the result is only whether the archive holds an error.
    if (!Begin(archive, CLASS_ID) || !CBWGrid::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        const unsigned int rows = m_Rows.count();
        const unsigned int columns = m_Columns.count();
        // Points are written row by row, each row's points in column order, which is the order
        // loading rebuilds them in.
        archive << m_TotalLength << m_TotalWidth << rows << columns;
        for (unsigned int r = 0; r < rows; ++r) {
            const CBWRow* row = m_Rows[r];
            for (unsigned int i = 0; i < row->GetPointCount(); ++i)
                row->GetPointAt(i)->Serialize(archive);
        }
        archive << m_iStartingColumn << m_iStartingRow << m_FirstSpareDistance << m_SecondSpareDistance;
    } else {
        // Existing lines and points are cleared before anything is read.
        DeleteLines();
        RemoveAllPoints();
        unsigned int rows = 0;
        unsigned int columns = 0;
        archive >> m_TotalLength >> m_TotalWidth >> rows >> columns;
        // Either count may be huge while their product wraps to little.
        const quint64 points = quint64(rows) * columns;
        // Any count over the limit is claimed as the limit plus one, so IsPossible refuses it;
        // within limits the claim is the point count.
        const unsigned int claimed = rows > CBWStoredCount::MAXIMUM_COUNT
                || columns > CBWStoredCount::MAXIMUM_COUNT || points > CBWStoredCount::MAXIMUM_COUNT
            ? CBWStoredCount::MAXIMUM_COUNT + 1
            : unsigned(points);
        if (CBWStoredCount::IsPossible(
                archive, claimed, QStringLiteral("CBWRectangularGrid::Serialize( CBArchive& )"))) {
            // With auto update off the stored lengths, widths and names are kept rather than
            // recomputed. The first row makes the columns without spacing, so they take the loaded
            // points' lengths.
            EnableAutoUpdate(false);
            for (unsigned int r = 0; r < rows; ++r) {
                Q3PtrList<CBWPoint> points;
                for (unsigned int c = 0; c < columns; ++c) {
                    auto* point = new CBWRectangularPoint(this);
                    point->Serialize(archive);
                    connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
                    points.append(point);
                }
                // A row whose points AddRow refused never reached the grid's point list, so its
                // points are deleted.
                if (!AddRow(points, false)) {
                    for (unsigned int i = 0; i < points.count(); ++i)
                        delete points[i];
                }
            }
            archive >> m_iStartingColumn >> m_iStartingRow >> m_FirstSpareDistance >> m_SecondSpareDistance;
            EnableAutoUpdate(true);
        }
        // The grid's fixed count is rebuilt from the loaded points, also when the count check
        // refused them.
        unsigned int fixed = 0;
        for (unsigned int i = 0; i < m_Points.count(); ++i)
            fixed += m_Points[i]->IsFixed() ? 1 : 0;
        m_uiFixedPointsCount = fixed;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// Writes the grid to the debug log: column lengths and names, row names and widths, then widths,
// lengths and names of the points, read both through the rows' lists and through the columns'
// lists so the two can be compared.
void CBWRectangularGrid::Dump() const
{
    QString line = QStringLiteral("\t\t");
    for (unsigned int c = 0; c < m_Columns.count(); ++c)
        line += m_Columns[c]->GetLength().GetString(true) + QStringLiteral("\t ");
    qDebug().noquote() << line;
    line = QStringLiteral("\t\t");
    for (unsigned int c = 0; c < m_Columns.count(); ++c)
        line += m_Columns[c]->GetName() + QStringLiteral("\t ");
    qDebug().noquote() << line;
    for (unsigned int r = 0; r < m_Rows.count(); ++r)
        qDebug().noquote() << m_Rows[r]->GetName() + QLatin1Char(' ') + m_Rows[r]->GetWidth().GetString(true);
    const auto numbers = [this](bool widths) {
        qDebug().noquote() << QStringLiteral("By Row");
        for (unsigned int r = 0; r < m_Rows.count(); ++r) {
            QString text;
            for (unsigned int i = 0; i < m_Rows[r]->GetPointCount(); ++i) {
                const CBWPoint* point = m_Rows[r]->GetPointAt(i);
                text += QString::number((widths ? point->GetWidth() : point->GetLength()).GetValue(), 'g', 6)
                    + QLatin1Char(' ');
            }
            qDebug().noquote() << text;
        }
        qDebug().noquote() << QStringLiteral("By Column");
        for (unsigned int r = 0; r < m_Rows.count(); ++r) {
            QString text;
            for (unsigned int c = 0; c < m_Columns.count(); ++c) {
                if (const CBWPoint* point = m_Columns[c]->GetPointAt(r))
                    text += QString::number(
                                (widths ? point->GetWidth() : point->GetLength()).GetValue(), 'g', 6)
                        + QLatin1Char(' ');
            }
            qDebug().noquote() << text;
        }
    };
    qDebug().noquote() << QStringLiteral("Widths");
    numbers(true);
    qDebug().noquote() << QStringLiteral("Lengths");
    numbers(false);
    qDebug().noquote() << QStringLiteral("Names By Column");
    for (unsigned int r = 0; r < m_Rows.count(); ++r) {
        QString text;
        for (unsigned int c = 0; c < m_Columns.count(); ++c) {
            if (const CBWPoint* point = m_Columns[c]->GetPointAt(r))
                text += point->GetName() + QLatin1Char(' ');
        }
        qDebug().noquote() << text;
    }
}
