/*
 * Holds a speed-indexed table of angle and offset limits at two tolerance levels and answers the
 * limit for the coupling's current speed. The answer comes from a step or linear lookup between
 * rows, with extrapolation past the fastest row. Rows come from built-in tables chosen by coupling
 * type and the frequency setting, from a default tolerance file, another table, an imported
 * Gyrenta file or an archive. Changing the coupling type reloads the built-in rows, and copying
 * from another table runs with signals blocked. Static state holds the list of available tables
 * and the counter behind generated table keys.
 */
#include "shaftmodel/measurements/CBToleranceTable.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBGyrentaToleranceFile.h"
#include "translate/CITranslator.h"

#include <QDate>
#include <QFile>
#include <QSignalBlocker>
#include <QTime>

#include <cmath>

// Deprecation warnings stay off for QLinkedList use until the pop at the file end.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")

namespace {

const double TABLE_U = CJXUnit::UNDEFINED_VALUE;
// Search seeds: a row is found as a minimum only below ABOVE_ALL, as the previous row only above
// BELOW_ALL, and as a maximum only at or above FLOOR.
const double TABLE_SPEED_ABOVE_ALL = 100000000.0;
const double TABLE_SPEED_BELOW_ALL = -1.0;
const double TABLE_SPEED_FLOOR = -100000000.0;
// Five doubles a row.
const qint64 TABLE_ROW_BYTES = 40;

const long TABLE_SETTING_60HZ = 12;
// Starting value of the per-second key counter in GenerateTableKey.
const int TABLE_FIRST_KEY_STAMP = 1000000;

const int TABLE_TEXT_OTHERS = 162;
const int TABLE_TEXT_CARDAN = 163;
const int TABLE_TEXT_SHORT_FLEX = 164;
const int TABLE_TEXT_SPACER = 165;
const int TABLE_TEXT_50HZ = 191;
const int TABLE_TEXT_60HZ = 192;

using TableRow = CBToleranceTable::STableRow;

// Flex and spacer rows each have a variant per frequency setting, picked in LoadTable; cardan has
// a single set.
const TableRow TABLE_FLEX_60HZ[] = {
    { 600, 0.0015, 0.2286, 0.001, 0.127 },
    { 900, 0.001, 0.1524, 0.0007, 0.0762 },
    { 1200, 0.0008, 0.1016, 0.0005, 0.0635 },
    { 1800, 0.0005, 0.0762, 0.0003, 0.0508 },
    { 3600, 0.0003, 0.0381, 0.0002, 0.0254 },
    { 7200, 0.0002, 0.0254, 0.0001, 0.0127 },
};
const TableRow TABLE_FLEX_50HZ[] = {
    { 750, 0.0013, 0.19, 0.0009, 0.09 },
    { 1500, 0.0007, 0.09, 0.0005, 0.06 },
    { 3000, 0.0004, 0.06, 0.0003, 0.03 },
    { 6000, 0.0003, 0.03, 0.0002, 0.02 },
};
const TableRow TABLE_SPACER_60HZ[] = {
    { 600, 0.006, 0, 0.0036, 0 },
    { 900, 0.004, 0, 0.0024, 0 },
    { 1200, 0.003, 0, 0.0018, 0 },
    { 1800, 0.002, 0, 0.0012, 0 },
    { 3600, 0.001, 0, 0.0006, 0 },
    { 7200, 0.0005, 0, 0.0003, 0 },
};
const TableRow TABLE_SPACER_50HZ[] = {
    { 750, 0.005, 0, 0.003, 0 },
    { 1500, 0.0024, 0, 0.0014, 0 },
    { 3000, 0.0014, 0, 0.0008, 0 },
    { 6000, 0.0006, 0, 0.0004, 0 },
};
const TableRow TABLE_CARDAN[] = {
    { 1, 0.00436, 0.01, 0.00436, 0.01 },
    { 10000, 0.00436, 0.01, 0.00436, 0.01 },
};

// Built-in table number of a coupling type; -1 for none.
long TableNumberOfType(CBBaseCoupling::ECouplingType type)
{
    // These numbers match the cases in LoadTable and LoadTableRowsFromFile; single plain gets 1,
    // which LoadTable handles as the default case with flex rows and the generic text.
    switch (type) {
    case CBBaseCoupling::CT_SHORT_FLEX:
        return 0;
    case CBBaseCoupling::CT_SINGLE_PLAIN:
        return 1;
    case CBBaseCoupling::CT_CARDAN:
        return 3;
    case CBBaseCoupling::CT_SPACER:
        return 2;
    }
    return -1;
}

// True selects the 60 Hz rows and name prefix.
bool TableUses60Hz()
{
    return CBBusinessSettings::GetInstance()->GetSettingBool(TABLE_SETTING_60HZ);
}

// Level 2 takes the second angle/offset pair; every other level takes the first.
double TableLimit(const TableRow& row, int level, bool offset)
{
    if (level == CBTolerance::TOLERANCE_LEVEL_2)
        return offset ? row.m_dOffset2 : row.m_dAngle2;
    return offset ? row.m_dOffset1 : row.m_dAngle1;
}

// An empty translation never matches, since every name starts with an empty string.
bool TableStartsWithText(const QString& name, int number)
{
    const QString& text = CITranslator::Str(number);
    return !text.isEmpty() && name.startsWith(text);
}

} // namespace

const QString CBToleranceTable::DEFAULT_TABLE_KEY = QStringLiteral("Default tolerance");
const QDateTime CBToleranceTable::DEFAULT_TABLE_LAST_MODIFICATION(
    QDate(2003, 9, 14), QTime(15, 0, 0, 0), Qt::LocalTime);

QLinkedList<CBToleranceTable::STableKeyAndName> CBToleranceTable::m_aTables;
QDateTime CBToleranceTable::s_LastKeyDate = CBToleranceTable::DEFAULT_TABLE_LAST_MODIFICATION;
int CBToleranceTable::s_iLastKeyStamp = TABLE_FIRST_KEY_STAMP;

// Origin is system here and train in the coupling constructor; Init has already loaded the
// built-in rows.
CBToleranceTable::CBToleranceTable(CBObject* parent, const char* name)
    : CBTolerance(parent, name)
{
    Init();
    m_eOrigin = ORIGIN_SYSTEM;
}

CBToleranceTable::CBToleranceTable(CBCoupling* coupling, CBObject* parent, const char* name)
    : CBTolerance(coupling, parent, name)
{
    Init();
    m_eOrigin = ORIGIN_TRAIN;
}

// The source's table data replaces what Init loaded.
CBToleranceTable::CBToleranceTable(const CBToleranceTable* source, CBObject* parent, const char* name)
    : CBTolerance(source, parent, name)
{
    Init();
    if (!source)
        return;
    // A copy is new, not a change.
    const QSignalBlocker blocker(this);
    CopyTableFrom(*source);
    m_eOrigin = source->m_eOrigin;
    m_lReserved = source->m_lReserved;
    SetVector(source->IsVector());
}

CBToleranceTable::~CBToleranceTable() = default;

// Ends by loading the built-in rows (number -1 takes the flex set for the current frequency),
// which also sets the default key, date and name.
void CBToleranceTable::Init()
{
    m_lReserved = 0;
    m_bDefaultTable = false;
    m_eInterpolation = INTERPOLATION_LINEAR;
    m_eOrigin = ORIGIN_NONE;
    m_strTableKey.clear();
    m_LastModification = QDateTime();
    m_strName.clear();
    m_strComment.clear();
    m_aRows.clear();
    SetVector(false);
    LoadTable(-1L, false);
    ClearState(false);
}

int CBToleranceTable::GetClassID() const
{
    return CLASS_ID;
}

CBTolerance::EToleranceType CBToleranceTable::GetToleranceType() const
{
    return TOLERANCE_TABLE;
}

// Origin, the reserved value and the vector flag are left out; each caller copies them itself.
void CBToleranceTable::CopyTableFrom(const CBToleranceTable& other)
{
    m_strTableKey = other.m_strTableKey;
    m_aRows = other.m_aRows;
    m_bDefaultTable = other.m_bDefaultTable;
    m_LastModification = other.m_LastModification;
    m_strName = other.m_strName;
    m_strComment = other.m_strComment;
    m_eInterpolation = other.m_eInterpolation;
}

CBToleranceTable& CBToleranceTable::operator=(const CBToleranceTable& other)
{
    if (&other == this)
        return *this;
    CopyTableFrom(other);
    m_eOrigin = other.m_eOrigin;
    m_lReserved = other.m_lReserved;
    // Copies the vector flag and the value set; reports the change.
    CBTolerance::operator=(other);
    return *this;
}

// Properties

void CBToleranceTable::SetTableKey(QString key)
{
    // Every setter below emits signalModified only when the value changes.
    if (key == m_strTableKey)
        return;
    m_strTableKey = key;
    emit signalModified();
}

void CBToleranceTable::SetLastModification(const QDateTime& date)
{
    if (date == m_LastModification)
        return;
    m_LastModification = date;
    emit signalModified();
}

void CBToleranceTable::SetName(const QString& name)
{
    if (name == m_strName)
        return;
    m_strName = name;
    emit signalModified();
}

void CBToleranceTable::SetComment(const QString& comment)
{
    if (comment == m_strComment)
        return;
    m_strComment = comment;
    emit signalModified();
}

void CBToleranceTable::SetOrigin(const EOriginType& origin)
{
    if (origin == m_eOrigin)
        return;
    m_eOrigin = origin;
    emit signalModified();
}

void CBToleranceTable::SetInterpolation(const EInterpolationType& interpolation)
{
    if (interpolation == m_eInterpolation)
        return;
    m_eInterpolation = interpolation;
    emit signalModified();
}

void CBToleranceTable::SetDefaultTable(bool on)
{
    if (on == m_bDefaultTable)
        return;
    m_bDefaultTable = on;
    emit signalModified();
}

// A name already starting with a frequency text, or with 50 or 60, is returned as is. Otherwise
// GetTableHzBase picks the prefix: rows 750, 1500, 3000 and 6000 are all multiples of 50 but not
// of 60, so the 50 Hz text is prepended.
QString CBToleranceTable::GetLongName() const
{
    if (TableStartsWithText(m_strName, TABLE_TEXT_50HZ) || TableStartsWithText(m_strName, TABLE_TEXT_60HZ)
        || m_strName.startsWith(QLatin1String("50")) || m_strName.startsWith(QLatin1String("60")))
        return m_strName;
    switch (GetTableHzBase()) {
    case 2:
        return CITranslator::Str(TABLE_TEXT_60HZ) + QLatin1Char(' ') + m_strName;
    case 1:
        return CITranslator::Str(TABLE_TEXT_50HZ) + QLatin1Char(' ') + m_strName;
    default:
        return m_strName;
    }
}

// Puts one generic entry into the shared list on the first call only.
QLinkedList<CBToleranceTable::STableKeyAndName>& CBToleranceTable::GetAvailableTables()
{
    if (m_aTables.isEmpty())
        m_aTables.append({ CITranslator::Str(TABLE_TEXT_OTHERS), QStringLiteral("000000001") });
    return m_aTables;
}

// Rows

const CBToleranceTable::STableRow& CBToleranceTable::RowAt(int index) const
{
    // Walks the linked list from the start; the index must be below the row count.
    auto it = m_aRows.constBegin();
    std::advance(it, index);
    return *it;
}

bool CBToleranceTable::AddRow(const STableRow& row)
{
    m_aRows.append(row);
    emit signalModified();
    return true;
}

// Here and in DeleteTableRow, an index at or past the end returns false and emits nothing.
bool CBToleranceTable::ModifyRow(unsigned long index, STableRow& row)
{
    if (index >= static_cast<unsigned long>(m_aRows.size()))
        return false;
    auto it = m_aRows.begin();
    std::advance(it, index);
    *it = row;
    emit signalModified();
    return true;
}

bool CBToleranceTable::DeleteTableRow(unsigned long index)
{
    if (index >= static_cast<unsigned long>(m_aRows.size()))
        return false;
    auto it = m_aRows.begin();
    std::advance(it, index);
    m_aRows.erase(it);
    emit signalModified();
    return true;
}

// Replaces all rows and emits once, also for an empty list.
bool CBToleranceTable::SetTableRows(const Q3ValueList<STableRow>& rows)
{
    m_aRows.clear();
    for (const STableRow& row : rows)
        m_aRows.append(row);
    emit signalModified();
    return true;
}

// Lookup

int CBToleranceTable::FindNextRange(double speed, bool inclusive) const
{
    // Index of the slowest row at or above the speed (strictly above when not inclusive), or -1 if
    // none; on ties the first row wins. Example: rows 600, 900, 1200 with speed 1000 give the 1200
    // row; speed 900 non-inclusive also gives 1200.
    int found = -1;
    double best = TABLE_SPEED_ABOVE_ALL;
    int index = 0;
    for (const STableRow& row : m_aRows) {
        const bool fits = inclusive ? row.m_dSpeed >= speed : row.m_dSpeed > speed;
        if (fits && row.m_dSpeed < best) {
            best = row.m_dSpeed;
            found = index;
        }
        ++index;
    }
    return found;
}

// Mirror of FindNextRange: the fastest row below the speed, or equal to it when inclusive; on ties
// the first row wins.
int CBToleranceTable::FindPreviousRange(double speed, bool inclusive) const
{
    int found = -1;
    double best = TABLE_SPEED_BELOW_ALL;
    int index = 0;
    for (const STableRow& row : m_aRows) {
        const bool fits = inclusive ? row.m_dSpeed <= speed : row.m_dSpeed < speed;
        if (fits && row.m_dSpeed > best) {
            best = row.m_dSpeed;
            found = index;
        }
        ++index;
    }
    return found;
}

int CBToleranceTable::FindMinimumRange() const
{
    int found = -1;
    double best = TABLE_SPEED_ABOVE_ALL;
    int index = 0;
    for (const STableRow& row : m_aRows) {
        if (row.m_dSpeed < best) {
            best = row.m_dSpeed;
            found = index;
        }
        ++index;
    }
    return found;
}

// The >= lets the last of equal speeds win.
int CBToleranceTable::FindMaximumRange() const
{
    int found = -1;
    double best = TABLE_SPEED_FLOOR;
    int index = 0;
    for (const STableRow& row : m_aRows) {
        if (row.m_dSpeed >= best) {
            best = row.m_dSpeed;
            found = index;
        }
        ++index;
    }
    return found;
}

// Without interpolation, the upper row's value covers the whole span. Otherwise x must lie within
// x1..x2, the line through both points is evaluated and negative results clamp to 0. Example:
// (600, 0.0015), (900, 0.001) at x 750 gives 0.00125.
double CBToleranceTable::GetValueBetweenTwo(double x1, double y1, double x2, double y2, double x) const
{
    if (!IsInterpolating())
        return y2;
    if (x > x2 || x < x1 || x2 < x1)
        return TABLE_U;
    double slope = 0.0;
    double intercept = 0.0;
    CBMath::GetLinePassingTwoPoints(x1, y1, x2, y2, slope, intercept);
    const double value = slope * x + intercept;
    return value < 0.0 ? 0.0 : value;
}

// Without interpolation the limit past the fastest row is 0. Otherwise the line through the last
// two rows is extended and clamped at 0. Example: (3600, 0.0003), (7200, 0.0002) at 9000 gives
// 0.00015.
double CBToleranceTable::GetValueAfterLast(double x1, double y1, double x2, double y2, double x) const
{
    if (!IsInterpolating())
        return 0.0;
    if (x <= x2 || x2 < x1)
        return TABLE_U;
    double slope = 0.0;
    double intercept = 0.0;
    CBMath::GetLinePassingTwoPoints(x1, y1, x2, y2, slope, intercept);
    const double value = slope * x + intercept;
    return value < 0.0 ? 0.0 : value;
}

// Limits

bool CBToleranceTable::GetLimit(double& value, int level, bool offset)
{
    // No rows or no speed returns false with the marker. A single row applies at or below its
    // speed and gives 0 above it.
    const double speed = GetRPM();
    value = TABLE_U;
    if (m_aRows.isEmpty() || speed == TABLE_U)
        return false;
    const int next = FindNextRange(speed, true);
    if (m_aRows.size() == 1) {
        value = next == -1 ? 0.0 : TableLimit(RowAt(0), level, offset);
        return true;
    }
    // Speed above every row: extrapolate from the two fastest rows, failing when no row is slower
    // than the fastest one.
    if (next == -1) {
        const int last = FindPreviousRange(speed, false);
        if (last == -1)
            return false;
        const int below = FindPreviousRange(RowAt(last).m_dSpeed, false);
        if (below == -1)
            return false;
        const STableRow& lower = RowAt(below);
        const STableRow& upper = RowAt(last);
        value = GetValueAfterLast(lower.m_dSpeed, TableLimit(lower, level, offset), upper.m_dSpeed,
            TableLimit(upper, level, offset), speed);
        return true;
    }
    // Otherwise the row found and the next slower one bound the speed. At an exact row speed, the
    // line gives that row's own value, e.g. speed 900 yields 0.001 from the 900 row.
    const STableRow& upper = RowAt(next);
    const int below = FindPreviousRange(upper.m_dSpeed, false);
    if (below == -1) {
        // No row is slower than this one: it is the slowest.
        value = TableLimit(upper, level, offset);
        return true;
    }
    const STableRow& lower = RowAt(below);
    value = GetValueBetweenTwo(lower.m_dSpeed, TableLimit(lower, level, offset), upper.m_dSpeed,
        TableLimit(upper, level, offset), speed);
    return true;
}

bool CBToleranceTable::GetAngle(double& value, EDirection, int level)
{
    return GetLimit(value, level, false);
}

// Single plain and cardan couplings have no offset limit; the value is left untouched and false is
// returned.
bool CBToleranceTable::GetOffset(double& value, EDirection, int level)
{
    const ECouplingType type = GetCouplingType();
    if (type == CT_SINGLE_PLAIN || type == CT_CARDAN)
        return false;
    return GetLimit(value, level, true);
}

// Speeds are rounded first. The result is 2 when all are multiples of 60, which is checked first,
// so multiples of both count as 60. It is 1 when all are multiples of 50, and 0 for mixed or empty
// tables.
int CBToleranceTable::GetTableHzBase() const
{
    if (m_aRows.isEmpty())
        return 0;
    bool all60 = true;
    bool all50 = true;
    for (const STableRow& row : m_aRows) {
        const long long speed = std::llround(row.m_dSpeed);
        all60 = all60 && speed % 60 == 0;
        all50 = all50 && speed % 50 == 0;
    }
    if (all60)
        return 2;
    return all50 ? 1 : 0;
}

// Both levels are read even if the first fails; true only when both succeed.
bool CBToleranceTable::GetTableToleranceInCurrentUnitsValues(
    double& firstLevel2, double& secondLevel2, double& firstLevel1, double& secondLevel1)
{
    firstLevel2 = TABLE_U;
    secondLevel2 = TABLE_U;
    firstLevel1 = TABLE_U;
    secondLevel1 = TABLE_U;
    const bool level2 = GetToleranceInCurrentUnitsValues(firstLevel2, secondLevel2, TOLERANCE_LEVEL_2);
    const bool level1 = GetToleranceInCurrentUnitsValues(firstLevel1, secondLevel1, TOLERANCE_LEVEL_1);
    return level2 && level1;
}

bool CBToleranceTable::GetTableToleranceInCurrentUnits(
    QString& firstLevel2, QString& secondLevel2, QString& firstLevel1, QString& secondLevel1)
{
    firstLevel2 = CBBaseValue::EMPTY_STRING;
    secondLevel2 = CBBaseValue::EMPTY_STRING;
    firstLevel1 = CBBaseValue::EMPTY_STRING;
    secondLevel1 = CBBaseValue::EMPTY_STRING;
    double values[4];
    if (!GetTableToleranceInCurrentUnitsValues(values[0], values[1], values[2], values[3]))
        return false;
    FormatResultUnitPrecision(values[0], values[1], firstLevel2, secondLevel2);
    FormatResultUnitPrecision(values[2], values[3], firstLevel1, secondLevel1);
    return true;
}

// Turns a row's angle and offset at each level into the two values shown for the current coupling
// format; the gap-left-gap-right and gap-offset-left formats use the left diameter for the first
// value. An out-of-range index returns false with speed 0 and the limits not set.
bool CBToleranceTable::GetTableRowInCurrentUnitsValues(long index, double& speed, double& firstLevel2,
    double& secondLevel2, double& firstLevel1, double& secondLevel1)
{
    speed = 0.0;
    firstLevel2 = TABLE_U;
    secondLevel2 = TABLE_U;
    firstLevel1 = TABLE_U;
    secondLevel1 = TABLE_U;
    if (index < 0 || index >= m_aRows.size())
        return false;
    const ECouplingFormat format = GetCouplingFormat();
    const double diameter = GetCouplingDiameter();
    const double leftDiameter = GetCouplingLeftDiameter();
    const double length = GetCouplingLength().GetValue();
    const double firstDiameter
        = (format == CF_GAP_LEFT_GAP_RIGHT || format == CF_GAP_OFFSET_LEFT) ? leftDiameter : diameter;
    const STableRow& row = RowAt(int(index));
    speed = row.m_dSpeed;
    const auto convert = [&](double angle, double offset, double& first, double& second) {
        double firstValue = TABLE_U;
        double secondValue = TABLE_U;
        CBBaseCoupling::GetFirstValue(firstValue, format, angle, firstDiameter, offset, length);
        CBBaseCoupling::GetSecondValue(secondValue, format, angle, diameter, offset, length);
        FormatResultUnitValues(firstValue, secondValue, first, second);
    };
    convert(row.m_dAngle2, row.m_dOffset2, firstLevel2, secondLevel2);
    convert(row.m_dAngle1, row.m_dOffset1, firstLevel1, secondLevel1);
    return true;
}

bool CBToleranceTable::GetTableRowInCurrentUnits(long index, QString& speed, QString& firstLevel2,
    QString& secondLevel2, QString& firstLevel1, QString& secondLevel1)
{
    firstLevel2 = CBBaseValue::EMPTY_STRING;
    secondLevel2 = CBBaseValue::EMPTY_STRING;
    firstLevel1 = CBBaseValue::EMPTY_STRING;
    secondLevel1 = CBBaseValue::EMPTY_STRING;
    double values[5];
    if (!GetTableRowInCurrentUnitsValues(index, values[0], values[1], values[2], values[3], values[4]))
        return false;
    // Speed is printed in 'g' notation; the limits get the current unit precision.
    speed = QString("%1").arg(values[0], 0, 'g', -1);
    FormatResultUnitPrecision(values[1], values[2], firstLevel2, secondLevel2);
    FormatResultUnitPrecision(values[3], values[4], firstLevel1, secondLevel1);
    return true;
}

// Loading

bool CBToleranceTable::LoadTable(long number, bool rowsOnly)
{
    // With rowsOnly, the key, date and name stay and only the rows are replaced. Numbers 0, 2 and
    // 3 pick short flex, spacer and cardan rows; any other number keeps the flex rows and the
    // generic text. The name is the frequency text plus the type text, so cardan gets a prefix
    // too.
    const bool uses60Hz = TableUses60Hz();
    if (!rowsOnly) {
        SetTableKey(DEFAULT_TABLE_KEY);
        SetLastModification(DEFAULT_TABLE_LAST_MODIFICATION);
    }
    int baseText = TABLE_TEXT_OTHERS;
    const TableRow* begin = uses60Hz ? std::begin(TABLE_FLEX_60HZ) : std::begin(TABLE_FLEX_50HZ);
    const TableRow* end = uses60Hz ? std::end(TABLE_FLEX_60HZ) : std::end(TABLE_FLEX_50HZ);
    switch (number) {
    case 0:
        baseText = TABLE_TEXT_SHORT_FLEX;
        break;
    case 2:
        baseText = TABLE_TEXT_SPACER;
        begin = uses60Hz ? std::begin(TABLE_SPACER_60HZ) : std::begin(TABLE_SPACER_50HZ);
        end = uses60Hz ? std::end(TABLE_SPACER_60HZ) : std::end(TABLE_SPACER_50HZ);
        break;
    case 3:
        baseText = TABLE_TEXT_CARDAN;
        begin = std::begin(TABLE_CARDAN);
        end = std::end(TABLE_CARDAN);
        break;
    default:
        break;
    }
    m_aRows.clear();
    const QString name = CITranslator::Str(uses60Hz ? TABLE_TEXT_60HZ : TABLE_TEXT_50HZ) + QLatin1Char(' ')
        + CITranslator::Str(baseText);
    for (const TableRow* row = begin; row != end; ++row)
        m_aRows.append(*row);
    if (!rowsOnly)
        SetName(name);
    // Emitted even when the setters above already emitted, so row-only loads are reported too.
    emit signalModified();
    return true;
}

// The string is ignored: the built-in table of the current coupling type is loaded, and types
// without one return false.
bool CBToleranceTable::LoadTable(QString, bool rowsOnly)
{
    const long number = TableNumberOfType(GetCouplingType());
    if (number < 0)
        return false;
    return LoadTable(number, rowsOnly);
}

// Each call for a type with a built-in table replaces the rows, key, date and name with the
// built-in ones.
void CBToleranceTable::SetCouplingType(CBBaseCoupling::ECouplingType type)
{
    CBBaseCoupling::SetCouplingType(type);
    const long number = TableNumberOfType(type);
    if (number >= 0)
        LoadTable(number, false);
}

// Maps the number to a coupling type and a frequency code (0 for cardan, else 2 for the 60 Hz
// setting and 1 for 50 Hz). It then loads the configured default file into a temporary table and
// keeps only its rows.
bool CBToleranceTable::LoadTableRowsFromFile(long number)
{
    int frequency = TableUses60Hz() ? 2 : 1;
    int type = CT_SINGLE_PLAIN;
    switch (number) {
    case 0:
        type = CT_SHORT_FLEX;
        break;
    case 2:
        type = CT_SPACER;
        break;
    case 3:
        type = CT_CARDAN;
        frequency = 0;
        break;
    default:
        break;
    }
    const QString path = CBBusinessSettings::GetInstance()->GetDefaultToleranceFileName(type, frequency);
    if (path.isEmpty())
        return false;
    CBToleranceTable loaded(static_cast<CBObject*>(nullptr), nullptr);
    if (!loaded.Load(path))
        return false;
    m_aRows = loaded.m_aRows;
    emit signalModified();
    return true;
}

// Table data and the vector flag are taken with signals blocked, so no signalModified follows;
// origin and the reserved value stay.
bool CBToleranceTable::LoadTable(const CBToleranceTable* source)
{
    if (!source)
        return false;
    m_aRows.clear();
    if (source->GetCouplingType() != GetCouplingType())
        return false;
    const QSignalBlocker blocker(this);
    CopyTableFrom(*source);
    SetVector(source->IsVector());
    return true;
}

// Only a file for the current coupling type is taken. SetCouplingType runs first because it loads
// built-in rows and a default key and name; the setters after it replace those, and the file's
// rows replace the built-in ones.
bool CBToleranceTable::ImportGyrentaTolerance(const CBGyrentaToleranceFile& file)
{
    const ECouplingType type = file.GetCouplingType();
    if (type != GetCouplingType())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    SetCouplingType(type);
    SetTableKey(GenerateTableKey());
    SetLastModification(now);
    SetName(file.GetTableName());
    SetComment(file.GetTableComment());
    // The file's first interpolation kind maps to step, the second to linear, and anything else to
    // none.
    switch (file.GetInterpolationType()) {
    case CBGyrentaToleranceFile::INTERPOLATION_1:
        SetInterpolation(INTERPOLATION_STEP);
        break;
    case CBGyrentaToleranceFile::INTERPOLATION_2:
        SetInterpolation(INTERPOLATION_LINEAR);
        break;
    default:
        SetInterpolation(INTERPOLATION_NONE);
        break;
    }
    SetVector(file.GetVectorTolerance());
    m_aRows.clear();
    // A row the file cannot supply ends the import with false; rows added before it stay.
    const unsigned int count = file.GetNumberOfTableRows();
    for (unsigned int index = 0; index < count; ++index) {
        STableRow row;
        if (!file.GetTableRowAt(
                index, row.m_dSpeed, row.m_dAngle1, row.m_dOffset1, row.m_dAngle2, row.m_dOffset2))
            return false;
        AddRow(row);
    }
    return true;
}

// Keys read device-seconds-stamp. The stamp restarts at TABLE_FIRST_KEY_STAMP when the clock's
// second differs from the last key's and counts up otherwise, e.g. ...-1000000 then ...-1000001
// within one second.
QString CBToleranceTable::GenerateTableKey()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString device = CBBusinessSettings::GetInstance()->GetDeviceID();
    if (now.time().second() != s_LastKeyDate.time().second()) {
        s_iLastKeyStamp = TABLE_FIRST_KEY_STAMP;
        s_LastKeyDate = now;
    }
    const QString key
        = QStringLiteral("%1-%2-%3").arg(device).arg(now.toSecsSinceEpoch()).arg(s_iLastKeyStamp);
    ++s_iLastKeyStamp;
    return key;
}

// Record

bool CBToleranceTable::SerializeTableRows(CBArchive& archive)
{
    // Does nothing on an archive that already has an error.
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << static_cast<unsigned int>(m_aRows.size());
        for (const STableRow& row : qAsConst(m_aRows))
            archive << row.m_dSpeed << row.m_dAngle1 << row.m_dOffset1 << row.m_dAngle2 << row.m_dOffset2;
        return archive.GetLastError(false) == 0;
    }
    m_aRows.clear();
    unsigned int count = 0;
    // Each row takes 40 bytes, so a count of 3 needs at least 120 unread bytes; otherwise loading
    // stops with a bad-length error naming the file before any row is read.
    archive >> count;
    // A count the record cannot hold is damage, not rows.
    if (qint64(count) * TABLE_ROW_BYTES > archive.GetLastObjectUnreadBytes()) {
        const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
        archive.SetError(CBErrorHandler::KIND_FILE, CBArchive::ERROR_BAD_LENGTH,
            QStringLiteral("CBToleranceTable::SerializeTableRows"),
            g_Translator.GetString(int(CBArchive::ERROR_BAD_LENGTH)).arg(file, 0));
        return false;
    }
    for (unsigned int index = 0; index < count; ++index) {
        STableRow row;
        archive >> row.m_dSpeed >> row.m_dAngle1 >> row.m_dOffset1 >> row.m_dAngle2 >> row.m_dOffset2;
        m_aRows.append(row);
    }
    return archive.GetLastError(false) == 0;
}

bool CBToleranceTable::Serialize(CBArchive& archive)
{
    // When Begin or the base part fails, nothing of this class is read or written. Rows sit
    // between the key and the modification date, so storing and loading must keep this order.
    if (!Begin(archive, CLASS_ID) || !CBTolerance::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        archive << m_bDefaultTable << m_lReserved << m_strTableKey;
        SerializeTableRows(archive);
        archive << m_LastModification << m_strName << m_strComment << int(m_eInterpolation) << int(m_eOrigin)
                << IsVector();
    } else {
        archive >> m_bDefaultTable >> m_lReserved >> m_strTableKey;
        SerializeTableRows(archive);
        // Enums travel as ints and are cast back after reading.
        int interpolation = INTERPOLATION_NONE;
        int origin = ORIGIN_NONE;
        bool vector = false;
        archive >> m_LastModification >> m_strName >> m_strComment >> interpolation >> origin >> vector;
        m_eInterpolation = EInterpolationType(interpolation);
        m_eOrigin = EOriginType(origin);
        // The table's own copy of the flag is the one that counts.
        SetVector(vector);
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

QT_WARNING_POP
