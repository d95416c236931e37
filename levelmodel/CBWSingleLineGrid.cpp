/*
 * Models a grid that is a single line of points, each held in its own CBWColumn, with the column
 * list kept sorted by length. AddPoint inserts a column at its point's position and
 * slotColumnMoved re-sorts a column whose length changes. After such changes the total length
 * becomes last minus first, a negative first position shifts the whole line to start at 0, and
 * columns are renamed by place and numbering order. m_bAutoUpdate gates all of this, so assignment
 * and loading switch it off while they rebuild the line.
 */
#include "levelmodel/CBWSingleLineGrid.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWPointAggregator.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

#include <QtDebug>

namespace {

// Key of the business setting read by GetFixedPointsLimit.
const long kLineSettingFixedLimit = 10;
// Text ids passed to CITranslator::Str for the line's error messages.
const int kLineTextNoPoint = 10002;
const int kLineTextTooFewPoints = 10010;
const int kLineTextPositionOutOfRange = 10014;
const int kLineTextTooManyPoints = 10017;

// Builds a distance from a unit value with an empty display string; NormalizeDimensions uses it
// for shifted lengths.
CBValue LineDistance(double displayNumber)
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value.SetValueAndString(displayNumber, QStringLiteral(""));
    return value;
}

} // namespace

CBWSingleLineGrid::CBWSingleLineGrid(CBObject* parent, const char* name)
    : CBWGrid(parent, name)
{
    Init();
}

CBWSingleLineGrid::CBWSingleLineGrid(const CBWSingleLineGrid* source, CBObject* parent, const char* name)
    : CBWGrid(source, parent, name)
{
    Init();
    // Besides what CBWGrid copies, only total length, numbering offset and spare value come from
    // the source; laser position and numbering order keep Init's values.
    if (!source)
        return;
    m_TotalLength = source->m_TotalLength;
    m_iNumberingOffset = source->m_iNumberingOffset;
    m_SpareValue = source->m_SpareValue;
}

CBWSingleLineGrid::~CBWSingleLineGrid()
{
    // The columns are children of the line and go with it.
    m_Columns.setAutoDelete(false);
    m_Columns.clear();
}

void CBWSingleLineGrid::Init()
{
    // The list does not own its columns; RemoveAllColumns turns ownership on only for its own
    // clear.
    m_Columns.setAutoDelete(false);
    m_TotalLength.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_TotalLength.SetUndefined();
    m_iNumberingOffset = 0;
    m_SpareValue.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_SpareValue = 0.0;
    m_eLaserPos = LASER_POS_0;
    m_eNumberingOrder = NUMBERING_UP;
    CBWGrid::RemoveAllPoints();
    ClearState(false);
}

CBWSingleLineGrid& CBWSingleLineGrid::operator=(const CBWSingleLineGrid& other)
{
    if (&other == this)
        return *this;
    // Old points go first and RemoveAllColumns deletes the old columns; auto update stays off
    // while the copies go in, so slotColumnMoved does nothing until the line is rebuilt.
    CBWGrid::RemoveAllPoints();
    m_TotalLength = other.m_TotalLength;
    m_SpareValue = other.m_SpareValue;
    m_iNumberingOffset = other.m_iNumberingOffset;
    m_eNumberingOrder = other.m_eNumberingOrder;
    RemoveAllColumns();
    EnableAutoUpdate(false);
    for (unsigned int i = 0; i < other.m_Columns.count(); ++i) {
        // The source is walked one column at a time through its first point; a column without a
        // point is skipped.
        const auto* source = static_cast<const CBWRectangularPoint*>(other.GetPointAt(i, 0));
        if (!source)
            continue;
        auto* point = new CBWRectangularPoint(source, this);
        connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        AddPoint(point);
    }
    EnableAutoUpdate(true);
    emit signalModified();
    return *this;
}

void CBWSingleLineGrid::RemoveAllColumns()
{
    // Deletes the columns on clear, then turns ownership off again so later take() calls leave the
    // columns alive.
    m_Columns.setAutoDelete(true);
    m_Columns.clear();
    m_Columns.setAutoDelete(false);
}

int CBWSingleLineGrid::GetClassID() const
{
    return CLASS_ID;
}

void CBWSingleLineGrid::SetState(int bits, bool recursive)
{
    CBWGrid::SetState(bits, recursive);
}

void CBWSingleLineGrid::ClearState(bool recursive)
{
    CBWGrid::ClearState(recursive);
}

void CBWSingleLineGrid::ClearError(bool recursive)
{
    CBWGrid::ClearError(recursive);
}

long CBWSingleLineGrid::GetRecursiveError(bool clear)
{
    return CBWGrid::GetRecursiveError(clear);
}

CBWGrid::EGridType CBWSingleLineGrid::GetGridType() const
{
    return GRID_TYPE_SINGLE_LINE;
}

unsigned int CBWSingleLineGrid::GetFixedPointsLimit() const
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    long limit = -1;
    // Falls back to the base limit when there are no settings, the key is missing or the stored
    // value is negative; a stored 0 becomes a limit of 0.
    if (!settings || !settings->GetSetting(kLineSettingFixedLimit, limit) || limit < 0)
        return CBWGrid::GetFixedPointsLimit();
    return unsigned(limit);
}

CBWPoint* CBWSingleLineGrid::GetPointAt(unsigned int first, unsigned int) const
{
    // The second index is ignored; Q3PtrList indexing gives null past the end, so an out-of-range
    // column yields nullptr.
    const CBWColumn* column = m_Columns[first];
    return column ? column->GetPointAt(0) : nullptr;
}

const CBValue& CBWSingleLineGrid::GetTotalWidth() const
{
    // A single line has no width, and there is no second coordinate either, as the methods below
    // show.
    return CBWPoint::UNDEFINED_VALUE;
}

CBWPointAggregator* CBWSingleLineGrid::GetFirstCoordAt(unsigned int index)
{
    return m_Columns[index];
}

CBWPointAggregator* CBWSingleLineGrid::GetSecondCoordAt(unsigned int)
{
    return nullptr;
}

unsigned int CBWSingleLineGrid::GetFirstCoordCount() const
{
    return m_Columns.count();
}

unsigned int CBWSingleLineGrid::GetSecondCoordCount() const
{
    return 0;
}

void CBWSingleLineGrid::Update()
{
    NormalizeDimensions();
    UpdateDimensions();
    // With no columns, count()-1 wraps to the largest unsigned; UpdateColumnNames also stops at
    // the column count, so nothing is renamed.
    UpdateColumnNames(0, m_Columns.count() - 1);
}

void CBWSingleLineGrid::SetLaserPosition(ELaserPos position)
{
    if (position == m_eLaserPos)
        return;
    m_eLaserPos = position;
    emit signalModified();
}

void CBWSingleLineGrid::SetNumberingOrder(ENumberingOrder order)
{
    if (order == m_eNumberingOrder)
        return;
    m_eNumberingOrder = order;
    UpdateColumnNames(0, m_Columns.count() - 1);
    emit signalModified();
}

void CBWSingleLineGrid::Dump() const
{
    QString line = QStringLiteral("\t\t");
    for (unsigned int i = 0; i < m_Columns.count(); ++i)
        line += m_Columns[i]->GetLength().GetString(true) + QStringLiteral("\t ");
    qDebug().noquote() << line;
    line = QStringLiteral("\t\t");
    for (unsigned int i = 0; i < m_Columns.count(); ++i)
        line += m_Columns[i]->GetName() + QStringLiteral("\t ");
    qDebug().noquote() << line;
}

CBWRectangularPoint* CBWSingleLineGrid::MakePoint()
{
    // The point is parented to the grid and forwards its modifications, but is not yet in any
    // column.
    auto* point = new CBWRectangularPoint(this);
    connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
    return point;
}

bool CBWSingleLineGrid::AddPoint(CBWPoint* point)
{
    // The empty check keeps FindPointByPosition's -1 out; otherwise the column goes before the
    // first one at an equal or greater length.
    const unsigned int index
        = m_Columns.isEmpty() ? 0u : unsigned(FindPointByPosition(point->GetLength().GetValue()));
    // Each point gets a column of its own, and the column's signalMoved is what keeps the list
    // sorted afterwards.
    auto* column = new CBWColumn(this, "CBWColumn");
    connect(column, &CBWPointAggregator::signalMoved, this, &CBWSingleLineGrid::slotColumnMoved);
    Q3PtrList<CBWPoint> points;
    points.append(point);
    column->SetPoints(points);
    m_Columns.insert(index, column);
    // m_Points keeps the order of addition while m_Columns holds the sorted order, so positions
    // are looked up through the columns.
    m_Points.append(point);
    column->SetLength(point->GetLength());
    return true;
}

bool CBWSingleLineGrid::AddNewPoint(const CBValue& position)
{
    // Signals stay blocked while the point is made and placed; one signalModified follows only if
    // the caller had not blocked them already.
    const bool blocked = signalsBlocked();
    if (!blocked)
        blockSignals(true);
    CBWRectangularPoint* point = MakePoint();
    point->SetLength(position);
    const bool added = AddPoint(point);
    if (!added)
        delete point;
    if (!blocked) {
        blockSignals(false);
        if (added)
            emit signalModified();
    }
    return added;
}

bool CBWSingleLineGrid::InsertNewPoint(unsigned int index)
{
    static const QString where = QStringLiteral("CBWSingleLineGrid::InsertNewPoint");
    // The prospective count is checked first, so a full line reports an error before any position
    // is computed.
    const unsigned int count = m_Columns.count();
    int prospective = int(count + 1);
    QString message;
    if (!ValidatePointsCount(&prospective, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    if (count == 0)
        index = 0;
    // An index past the end fails without setting an error.
    if (index > count)
        return false;

    const bool blocked = blockSignals(true);
    CBValue position;
    position.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    bool beyondLast = false;
    // The position depends on the neighbours: with columns at 0, 2 and 5, index 0 gives 1, index 1
    // gives 3.5, and index 2 or 3 gives 2·5−2 = 8, repeating the last spacing.
    if (count == 0) {
        position = 0.0;
    } else if (count == 1) {
        // With one column the new point goes one default interval after it, whatever the index.
        position.SetValueAndString(
            m_Columns[0]->GetLength().GetUnitValue() + CBWRectangularGrid::GetDefaultIntervalInCurrentUnits(),
            QStringLiteral(""));
    } else if (index < count - 1) {
        position.SetValueAndString(
            (m_Columns[index]->GetLength().GetUnitValue() + m_Columns[index + 1]->GetLength().GetUnitValue())
                * 0.5,
            QStringLiteral(""));
    } else {
        double next = 2.0 * m_Columns[count - 1]->GetLength().GetUnitValue()
            - m_Columns[count - 2]->GetLength().GetUnitValue();
        // Only a point past the last column can lengthen the line, so only this case is checked
        // against the total length.
        if (!ValidatePointPosition(&next, &m_TotalLength, message)) {
            SetError(0, 0, where, message);
            blockSignals(blocked);
            return false;
        }
        position.SetValueAndString(next, QStringLiteral(""));
        beyondLast = true;
    }
    // AddNewPoint places the point by its position, not by index, so a midpoint lands between the
    // two columns it was taken from.
    const bool added = AddNewPoint(position);
    if (added) {
        if (beyondLast)
            UpdateDimensions();
        // Counting up, names before index stay valid; counting down, every name depends on the
        // count, so with offset 0 and columns named 3, 2, 1, a fourth column renumbers column 0 to
        // 4.
        UpdateColumnNames(m_eNumberingOrder == NUMBERING_UP ? index : 0u, m_Columns.count() - 1);
    }
    blockSignals(blocked);
    if (added)
        emit signalModified();
    return added;
}

bool CBWSingleLineGrid::RemovePoint(unsigned int index)
{
    // An index past the end gives null here and is reported as a missing point.
    CBWColumn* column = m_Columns[index];
    if (!column) {
        SetError(0, 0, QStringLiteral("CBWSingleLineGrid::RemovePoint"), CITranslator::Str(kLineTextNoPoint));
        return false;
    }
    if (CBWPoint* point = column->GetPointAt(0)) {
        // Ownership is turned on just so removeRef deletes the point; a point not found in
        // m_Points is deleted directly.
        m_Points.setAutoDelete(true);
        if (!m_Points.removeRef(point))
            delete point;
        m_Points.setAutoDelete(false);
    }
    // take() removes the column without deleting it, since the list does not own it; it is deleted
    // explicitly next.
    m_Columns.take(index);
    delete column;
    UpdateDimensions();
    // Removing the last column while counting up gives a start beyond the new last index, so
    // nothing is renamed.
    UpdateColumnNames(m_eNumberingOrder == NUMBERING_UP ? index : 0u, m_Columns.count() - 1);
    emit signalModified();
    return true;
}

int CBWSingleLineGrid::FindPointByPosition(double position) const
{
    // -1 marks an empty line; otherwise the first column at an equal or greater length, or the
    // count: lengths 0, 2 and 5 give 1 for 2, 2 for 3 and 3 for 9.
    if (m_Columns.isEmpty())
        return -1;
    unsigned int index = 0;
    while (index < m_Columns.count() && m_Columns[index]->GetLength().GetValue() < position)
        ++index;
    return int(index);
}

const CBValue& CBWSingleLineGrid::GetPointLength(unsigned int index) const
{
    const CBWColumn* column = m_Columns[index];
    // An out-of-range index yields the shared undefined value instead of a length.
    return column ? column->GetLength() : CBWPoint::UNDEFINED_VALUE;
}

int CBWSingleLineGrid::SetPointLength(unsigned int index, const CBValue& position)
{
    CBWColumn* column = m_Columns[index];
    if (!column)
        return -1;
    // A length within the coordinate tolerance leaves the column and its index as they are.
    if (CBWPoint::IsSameCoordinate(column->GetLength().GetValue(), position.GetValue()))
        return int(index);
    column->SetLength(position);
    // If setting the length made slotColumnMoved re-sort the list, findRef reports the column's
    // new place.
    return m_Columns.findRef(column);
}

void CBWSingleLineGrid::slotColumnMoved(CBWPointAggregator* moved)
{
    // While auto update is off, moves are ignored and the order is left as it is.
    if (!moved || !m_bAutoUpdate)
        return;
    auto* column = static_cast<CBWColumn*>(moved);
    const int old = m_Columns.findRef(column);
    if (old < 0)
        return;
    const double position = column->GetLength().GetValue();
    int now = old;
    // Walks left past longer neighbours, and only if the column did not move does it walk right
    // past shorter ones, stopping at the null past the end: with lengths 0, 2, 5, 8 and index 1
    // moved to 6, it ends at 2.
    while (now > 0 && m_Columns[unsigned(now - 1)]->GetLength().GetValue() > position)
        --now;
    if (now == old) {
        while (
            m_Columns[unsigned(now + 1)] && m_Columns[unsigned(now + 1)]->GetLength().GetValue() < position)
            ++now;
    }
    if (now != old) {
        // After take() the later columns shift down, so inserting at now puts the column after
        // those it passed: 0, 6, 5, 8 becomes 0, 5, 6, 8.
        m_Columns.take(unsigned(old));
        m_Columns.insert(unsigned(now), column);
        // Only the columns between the old and new place change number.
        UpdateColumnNames(unsigned(qMin(old, now)), unsigned(qMax(old, now)));
    }
    const int last = int(m_Columns.count()) - 1;
    // A change at the front can make the first length negative, so the line is shifted before the
    // total is recomputed; a change at the end affects only the total.
    if (old == 0 || now == 0) {
        NormalizeDimensions();
        UpdateDimensions();
    } else if (old == last || now == last) {
        UpdateDimensions();
    }
}

void CBWSingleLineGrid::UpdateDimensions()
{
    if (!m_bAutoUpdate)
        return;
    if (m_Columns.isEmpty()) {
        m_TotalLength.SetUndefined();
        return;
    }
    // Columns at 1, 3 and 7 give a total length of 6.
    m_TotalLength = m_Columns.getLast()->GetLength().GetValue() - m_Columns[0]->GetLength().GetValue();
}

void CBWSingleLineGrid::NormalizeDimensions()
{
    if (!m_bAutoUpdate || m_Columns.isEmpty())
        return;
    const double first = m_Columns[0]->GetLength().GetUnitValue();
    if (first >= 0.0)
        return;
    // Every column moves by minus the first length, so -2, 1, 4 become 0, 3, 6; signals are
    // blocked per column so the shifts do not re-enter slotColumnMoved.
    for (int i = int(m_Columns.count()) - 1; i >= 0; --i) {
        CBWColumn* column = m_Columns[unsigned(i)];
        const bool blocked = column->blockSignals(true);
        column->SetLength(LineDistance(column->GetLength().GetUnitValue() - first));
        column->blockSignals(blocked);
    }
}

void CBWSingleLineGrid::UpdateColumnNames(unsigned int first, unsigned int last)
{
    if (!m_bAutoUpdate)
        return;
    const unsigned int count = m_Columns.count();
    for (unsigned int i = first; i <= last && i < count; ++i) {
        // Counting up gives offset plus place plus one, counting down offset plus count minus
        // place: offset 10 with three columns gives 11, 12, 13 or 13, 12, 11.
        const unsigned int number = m_eNumberingOrder == NUMBERING_UP
            ? unsigned(m_iNumberingOffset) + i + 1
            : unsigned(m_iNumberingOffset) + count - i;
        m_Columns[i]->SetName(QString::number(number));
    }
}

bool CBWSingleLineGrid::ValidateLength(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Any non-negative length within the validator's double range passes; the range check writes
    // the message on failure.
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true);
}

bool CBWSingleLineGrid::ValidatePointsOnCreation(void* value, void*, QString& message)
{
    if (!value) {
        // This validator appends every message to whatever message already holds.
        message += g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const int count = *static_cast<int*>(value);
    // Counts from 1 to MAXIMUM_POINTS pass; zero or negative counts are too few.
    if (count <= 0) {
        message += CITranslator::Str(kLineTextTooFewPoints);
        return false;
    }
    if (count > MAXIMUM_POINTS) {
        message += CITranslator::Str(kLineTextTooManyPoints).arg(MAXIMUM_POINTS);
        return false;
    }
    return true;
}

bool CBWSingleLineGrid::ValidatePointPosition(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const double position = *static_cast<double*>(value);
    // A line without points has no total yet: it counts as 0.
    const auto* length = static_cast<const CBValue*>(context);
    const double total = length && length->IsDefined() ? length->GetUnitValue() : 0.0;
    // The extent is the line's length once the position is included: with a total of 10, a
    // position of -3 gives 13, 4 gives 10 and 15 gives 15.
    const double extent = position < 0.0 ? total - position : (position <= total ? total : position);
    if (CBValidator::IsInRange(extent, CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, true, true))
        return true;
    double minimum = 0.0;
    double maximum = 0.0;
    CBValidator::GetMinMaxValues(CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, minimum, maximum);
    // The message quotes the range's maximum with no decimals.
    message = CITranslator::Str(kLineTextPositionOutOfRange).arg(maximum, 0, 'f', 0);
    return false;
}

bool CBWSingleLineGrid::ValidatePointsCount(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Only the upper bound is checked; InsertNewPoint passes the count after the insert.
    if (*static_cast<int*>(value) > MAXIMUM_POINTS) {
        message += CITranslator::Str(kLineTextTooManyPoints).arg(MAXIMUM_POINTS);
        return false;
    }
    return true;
}

bool CBWSingleLineGrid::Serialize(CBArchive& archive)
{
    // If Begin or the grid part fails, the line's own data is neither read nor written and End is
    // not called.
    if (!Begin(archive, CLASS_ID) || !CBWGrid::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        const unsigned int count = m_Columns.count();
        // Stored order is total length, column count, each column's point, numbering offset, spare
        // value, numbering order; loading reads them back the same way.
        archive << m_TotalLength << count;
        for (unsigned int i = 0; i < count; ++i)
            GetPointAt(i, 0)->Serialize(archive);
        const int order = int(m_eNumberingOrder);
        archive << m_iNumberingOffset << m_SpareValue << order;
    } else {
        // With auto update off, slotColumnMoved does nothing while points go in, and AddPoint
        // alone sorts the columns by each point's length.
        EnableAutoUpdate(false);
        CBWGrid::RemoveAllPoints();
        RemoveAllColumns();
        unsigned int count = 0;
        archive >> m_TotalLength >> count;
        // When CBWStoredCount::IsPossible rejects the count, no points are read and the numbering
        // fields keep their current values.
        if (CBWStoredCount::IsPossible(
                archive, count, QStringLiteral("CBWSingleLineGrid::Serialize( CBArchive& )"))) {
            // Reading stops at the first archive error.
            for (unsigned int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
                CBWRectangularPoint* point = MakePoint();
                point->Serialize(archive);
                AddPoint(point);
            }
            int order = 0;
            archive >> m_iNumberingOffset >> m_SpareValue >> order;
            // A stored 0 maps to NUMBERING_UP; other values are cast to the enum.
            m_eNumberingOrder = order == 0 ? NUMBERING_UP : ENumberingOrder(order);
        }
        EnableAutoUpdate(true);
        unsigned int fixed = 0;
        // The fixed-point count is rebuilt from the loaded points rather than read from the
        // archive.
        for (unsigned int i = 0; i < m_Points.count(); ++i)
            fixed += m_Points[i]->IsFixed() ? 1 : 0;
        m_uiFixedPointsCount = fixed;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
