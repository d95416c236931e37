/*
 * Keeps a bearing's support points as an ascending list of angles in degrees, together with the
 * bearing type and diameter. Every insertion and move normalises the angle with ModAngle and keeps
 * the list sorted. A list position differs from an in-use index: in a lower-half bearing only the
 * points from 90 to 270 degrees count for GetNumberOfSupportPoints, GetSupportPoint and the bolt
 * offsets. Changes emit signalModified, and type changes, additions and single deletions also emit
 * signalChangeHappen with codes 2, 0 and 1. Serialize writes the fixation part, then the type and
 * diameter, then the angle list.
 */
#include "shaftmodel/train/CBBearing.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBSupportPoint.h"

#include <cmath>

namespace {

// Key of the business setting that caps the number of support points, checked before the fixed
// MAXIMUM_NUMBER_OF_SUPPORT_POINTS.
const long kBearingSettingSupportPoints = 10;
// Translator message IDs. The limit, duplicate and angle-taken texts take one argument: the limit
// or the normalised angle.
const long kBearingMessageLimit = 304003;
const long kBearingMessageTooMany = 304004;
const long kBearingMessageDuplicate = 304005;
const long kBearingMessageIndex = 304008;
const long kBearingMessageAngleTaken = 304009;
// Base of the type names. The type's value is added to it, so the lower half uses 304000 and the
// full bearing 304001; every other type uses 304002.
const long kBearingMessageTypeName = 304000;
const long kBearingMessageOtherTypeName = 304002;
// A support point record holds at least its own head and its shimmed
// point's head.
const qint64 kBearingPointRecordMinimum = 24;

} // namespace

// Filled on the first call of GetAvailableBearingTypes and shared by every bearing.
QLinkedList<CBBearing::EBearingType> CBBearing::s_aBearingType;

CBBearing::CBBearing(QObject* parent, const char* name)
    : CBFixation(parent, name)
{
    Init();
}

// Init first adds the default points, and CopyListOfSupportPoints then deletes them and replaces
// them with copies of the source's points. The diameter is assigned from the source's numeric
// value.
CBBearing::CBBearing(const CBBearing* source, QObject* parent, const char* name)
    : CBFixation(source, parent, name)
{
    Init();
    if (source) {
        m_Diameter = source->m_Diameter.GetValue();
        m_eBearingType = source->m_eBearingType;
        CopyListOfSupportPoints(*source);
    }
}

// Deletes only the points still in the list. Points taken out by DeleteSupportPoint,
// DeleteSupportPointsInRange or RemoveOneAngleOutsideBearing are not deleted here.
CBBearing::~CBBearing()
{
    qDeleteAll(m_SupportPoints);
    m_SupportPoints.clear();
}

void CBBearing::Init()
{
    m_Diameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Diameter.SetValidateMethod(&CBBearing::ValidateDiameter, this);
    m_eBearingType = BEARING_TYPE_FULL;
    // The type is full while the eight defaults, 0 to 315 in 45-degree steps, are added. At the
    // settings limit AddSupportPoint therefore fails instead of dropping a point outside the lower
    // half to make room, and the first failure ends the loop.
    for (double angle : { 0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0 }) {
        if (!AddSupportPoint(angle))
            break;
    }
    // Each new bearing ends as a lower half, so by default only the points at 90, 135, 180, 225
    // and 270 are in use.
    m_eBearingType = BEARING_TYPE_LOWER_HALF;
    // Changes made directly on the diameter value are forwarded as a modification of the bearing.
    connect(&m_Diameter, &CBValue::signalModified, this, &CBObject::signalModified);
    // Non-recursive, so only the bearing's own state is cleared and the new points keep theirs.
    ClearState(false);
}

// Copies the type, the diameter and a deep copy of the points before the fixation part. It signals
// once more after the per-point signals of CopyListOfSupportPoints.
CBBearing& CBBearing::operator=(const CBBearing& other)
{
    if (this == &other)
        return *this;
    m_Diameter = other.m_Diameter.GetValue();
    m_eBearingType = other.m_eBearingType;
    CopyListOfSupportPoints(other);
    CBFixation::operator=(other);
    emit signalModified();
    return *this;
}

// Only a real change signals. The list keeps all its points; the type only decides which of them
// are in use.
void CBBearing::SetBearingType(EBearingType type)
{
    if (type == m_eBearingType)
        return;
    m_eBearingType = type;
    emit signalModified();
    emit signalChangeHappen(2, 0);
}

QString CBBearing::GetBearingTypeName(EBearingType type)
{
    if (type == BEARING_TYPE_LOWER_HALF || type == BEARING_TYPE_FULL)
        return g_Translator.GetString(int(kBearingMessageTypeName + type));
    return g_Translator.GetString(int(kBearingMessageOtherTypeName));
}

// The list is returned by reference, so a change made by one caller is seen by all.
QLinkedList<CBBearing::EBearingType>& CBBearing::GetAvailableBearingTypes()
{
    if (s_aBearingType.isEmpty())
        s_aBearingType << BEARING_TYPE_LOWER_HALF << BEARING_TYPE_FULL;
    return s_aBearingType;
}

void CBBearing::SetDiameter(double value, const QString& text)
{
    m_Diameter.SetValueAndString(value, text);
    emit signalModified();
}

// In a lower half both ends are inclusive: points at exactly 90 and 270 are in use, but 89.9 is
// not.
bool CBBearing::IsInUse(const CBSupportPoint* point) const
{
    if (m_eBearingType == BEARING_TYPE_FULL)
        return true;
    const double angle = point->GetAngle();
    return angle >= 90.0 && angle <= 270.0;
}

// Steps past every point whose angle is not above the given one, so a new angle goes after any
// equal ones. With points at 0, 90 and 180, the angle 90 gives position 2.
int CBBearing::InsertPosition(double angle) const
{
    int position = 0;
    while (position < m_SupportPoints.count() && m_SupportPoints[position]->GetAngle() <= angle)
        ++position;
    return position;
}

double CBBearing::ModAngle(double angle) const
{
    // Counts whole turns from the angle rounded to the nearest degree, subtracts them, and clamps
    // a negative rest to 0. For 370.24 the rounded 370 gives one turn and a rest of 10.24. For
    // 359.6 the rounded 360 gives one turn and a rest of -0.4, which becomes 0. The angle -30 has
    // no whole turn and also becomes 0.
    const long rounded = long(std::floor(double(float(angle)) + 0.5));
    const long turns = rounded / 360;
    double rest = angle - 360.0 * double(turns);
    if (rest < 0.0)
        rest = 0.0;
    // The scale is 10 raised to the angle precision. With a precision of 1, 10.24 is returned as
    // 10.2.
    const double scale = std::pow(10.0, CJXUnit::GetPrecision(CJXUnit::ANGLE_DEGREE));
    return std::rint(rest * scale) / scale;
}

CBSupportPoint* CBBearing::AddSupportPoint(double angle)
{
    const char* method = "AddSupportPoint";
    long count = GetNumberOfAllSupportPoints();
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kBearingSettingSupportPoints);
    // When the settings limit is reached, a lower-half bearing first drops its first point, in
    // ascending order, that lies outside 90..270. The call fails with a limit error only if the
    // count is still at the limit.
    if (count >= limit) {
        if (m_eBearingType == BEARING_TYPE_LOWER_HALF) {
            RemoveOneAngleOutsideBearing();
            count = GetNumberOfAllSupportPoints();
        }
        if (count >= limit) {
            SetError(KIND_LIMIT, kBearingMessageLimit, method,
                g_Translator.GetString(int(kBearingMessageLimit)).arg(limit));
            return nullptr;
        }
    }
    // Whatever the settings allow, a bearing that already holds 60 points refuses another one.
    if (count > MAXIMUM_NUMBER_OF_SUPPORT_POINTS - 1) {
        SetError(KIND_NOT_ALLOWED, kBearingMessageTooMany, method, "");
        return nullptr;
    }
    const double normalised = ModAngle(angle);
    int position = 0;
    // One scan does two jobs: it rejects an exact duplicate of the normalised angle, and it stops
    // at the first greater angle, which is where the new point goes. With 0, 90 and 180 in the
    // list, the angle 135 lands at position 2.
    for (; position < m_SupportPoints.count(); ++position) {
        const double existing = m_SupportPoints[position]->GetAngle();
        if (existing == normalised) {
            SetError(KIND_BAD_ARGUMENT, kBearingMessageDuplicate, method,
                g_Translator.GetString(int(kBearingMessageDuplicate)).arg(normalised));
            return nullptr;
        }
        if (existing > normalised)
            break;
    }
    auto* point = new CBSupportPoint(normalised, this);
    point->SetBearing(this);
    m_SupportPoints.insert(position, point);
    emit signalModified();
    emit signalChangeHappen(0, 0);
    // Every refusal above returns null with the error set.
    return point;
}

// index is a position in the whole list, not an in-use index. The moved point is compared too, so
// giving it the angle it already has is refused as taken.
bool CBBearing::SetSupportPoint(long index, double angle)
{
    const char* method = "SetSupportPoint";
    if (index < 0 || index >= GetNumberOfAllSupportPoints()) {
        SetError(KIND_BAD_ARGUMENT, kBearingMessageIndex, method, "");
        return false;
    }
    const double normalised = ModAngle(angle);
    for (const CBSupportPoint* point : m_SupportPoints) {
        if (point->GetAngle() == normalised) {
            SetError(KIND_BAD_ARGUMENT, kBearingMessageAngleTaken, method,
                g_Translator.GetString(int(kBearingMessageAngleTaken)).arg(normalised));
            return false;
        }
    }
    // The point is taken out before reinsertion so InsertPosition sees the list without it; its
    // new position follows the new angle.
    CBSupportPoint* point = m_SupportPoints.takeAt(int(index));
    point->SetAngle(normalised, QString());
    m_SupportPoints.insert(InsertPosition(normalised), point);
    emit signalModified();
    return true;
}

// Compares the stored angle exactly, without normalising, so the caller must pass the angle as
// ModAngle stored it. Only the first match is removed.
bool CBBearing::DeleteSupportPoint(double angle)
{
    for (int i = 0; i < m_SupportPoints.count(); ++i) {
        if (m_SupportPoints[i]->GetAngle() == angle) {
            // The point stays a child of the bearing.
            m_SupportPoints.removeAt(i);
            emit signalModified();
            emit signalChangeHappen(1, 0);
            return true;
        }
    }
    return false;
}

// A flag outside 0..3 returns false and removes nothing. With COMPARE_EXCLUDE_BOTH both ends are
// open: low 90 and high 270 remove 135 and 225 from the list 90, 135, 225, 270.
bool CBBearing::DeleteSupportPointsInRange(double low, double high, EComparisionFlag flag)
{
    if (flag < COMPARE_INCLUDE_BOTH || flag > COMPARE_INCLUDE_LOW)
        return false;
    const bool lowIncluded = flag == COMPARE_INCLUDE_BOTH || flag == COMPARE_INCLUDE_LOW;
    const bool highIncluded = flag == COMPARE_INCLUDE_BOTH || flag == COMPARE_INCLUDE_HIGH;
    bool taken = false;
    // Walks backwards so that removeAt does not shift the points still to be visited. Removed
    // points are not deleted, and no change code is emitted.
    for (int i = m_SupportPoints.count() - 1; i >= 0; --i) {
        const double angle = m_SupportPoints[i]->GetAngle();
        const bool aboveLow = lowIncluded ? angle >= low : angle > low;
        const bool belowHigh = highIncluded ? angle <= high : angle < high;
        if (aboveLow && belowHigh) {
            m_SupportPoints.removeAt(i);
            taken = true;
        }
    }
    if (taken)
        emit signalModified();
    return taken;
}

// Unlike the other removals, this one deletes the point objects. It is used before a list is
// copied or loaded.
void CBBearing::RemoveAllSupportPoints()
{
    qDeleteAll(m_SupportPoints);
    m_SupportPoints.clear();
    emit signalModified();
}

// Does nothing in a full bearing. Otherwise it takes out, without deleting, the first point in
// ascending order that lies below 90 or above 270, so at most one point leaves per call.
void CBBearing::RemoveOneAngleOutsideBearing()
{
    if (m_eBearingType != BEARING_TYPE_LOWER_HALF)
        return;
    for (int i = 0; i < m_SupportPoints.count(); ++i) {
        const double angle = m_SupportPoints[i]->GetAngle();
        if (angle < 90.0 || angle > 270.0) {
            m_SupportPoints.removeAt(i);
            return;
        }
    }
}

// With the eight default points in a lower-half bearing this gives 5.
long CBBearing::GetNumberOfSupportPoints() const
{
    long count = 0;
    for (const CBSupportPoint* point : m_SupportPoints) {
        if (IsInUse(point))
            ++count;
    }
    return count;
}

// index counts only the points in use, because the post-decrement runs only after IsInUse passes.
// In the default lower-half bearing, index 0 gives the point at 90 and index 4 the one at 270.
CBSupportPoint* CBBearing::GetSupportPoint(long index) const
{
    if (index < 0)
        return nullptr;
    for (CBSupportPoint* point : m_SupportPoints) {
        if (IsInUse(point) && index-- == 0)
            return point;
    }
    return nullptr;
}

CBSupportPoint* CBBearing::GetSupportPointAt(long position) const
{
    if (position < 0 || position >= GetNumberOfAllSupportPoints())
        return nullptr;
    return m_SupportPoints[int(position)];
}

// On failure the output is set to the undefined value, so a caller can test either the result or
// the angle.
bool CBBearing::GetSupportPointValue(double& angle, long index) const
{
    const CBSupportPoint* point = GetSupportPoint(index);
    if (!point) {
        angle = CJXUnit::UNDEFINED_VALUE;
        return false;
    }
    angle = point->GetAngle();
    return true;
}

// The allowed range follows the type: 90..270 for a lower half, otherwise 0..360. The duplicate
// check skips the point being edited, so re-entering its own angle passes. The check stops at the
// first greater angle, since the list is ascending.
bool CBBearing::ValidateAngle(double& angle, CBSupportPoint* point, QString& message)
{
    const CBValidator::ERange range = m_eBearingType == BEARING_TYPE_LOWER_HALF
        ? CBValidator::RANGE_ANGLE_90_270
        : CBValidator::RANGE_ANGLE_0_360;
    if (!CBValidator::IsInRange(angle, range, message, true, true))
        return false;
    const double normalised = ModAngle(angle);
    for (const CBSupportPoint* existing : m_SupportPoints) {
        if (existing->GetAngle() > normalised)
            break;
        if (existing != point && existing->GetAngle() == normalised) {
            message = g_Translator.GetString(int(kBearingMessageAngleTaken)).arg(normalised);
            return false;
        }
    }
    return true;
}

// Always returns true. It emits signalModified once for the clearing and once for each copied
// point.
bool CBBearing::CopyListOfSupportPoints(const CBBearing& source)
{
    RemoveAllSupportPoints();
    for (const CBSupportPoint* point : source.m_SupportPoints) {
        auto* copy = new CBSupportPoint(point, this);
        copy->SetBearing(this);
        m_SupportPoints.append(copy);
        emit signalModified();
    }
    return true;
}

// Example: angle 90 with value1 0.2 and value2 0.1 gives 0.2 * 1 + 0.1 * 0 = 0.2. At angle 0 the
// result is value2.
double CBBearing::GetOffsetAtBoltAngle(double angle, double value1, double value2) const
{
    if (angle == CJXUnit::UNDEFINED_VALUE || value1 == CJXUnit::UNDEFINED_VALUE
        || value2 == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;
    const double radians = CJXUnit::Degree2Rad(angle);
    return value1 * std::sin(radians) + value2 * std::cos(radians);
}

// The bounds check uses the whole list, but GetSupportPointValue treats index as an in-use index,
// so an index past the points in use also gives the undefined value.
double CBBearing::GetOffsetAtBoltValue(long index, double value1, double value2) const
{
    if (index < 0 || index >= GetNumberOfAllSupportPoints())
        return CJXUnit::UNDEFINED_VALUE;
    double angle = CJXUnit::UNDEFINED_VALUE;
    if (!GetSupportPointValue(angle, index))
        return CJXUnit::UNDEFINED_VALUE;
    return GetOffsetAtBoltAngle(angle, value1, value2);
}

// An undefined offset is shown as three dashes. Otherwise the offset is formatted as a half-mil
// distance through a temporary CBValue.
QString CBBearing::GetOffsetAtBoltString(long index, double value1, double value2) const
{
    const double offset = GetOffsetAtBoltValue(index, value1, value2);
    if (offset == CJXUnit::UNDEFINED_VALUE)
        return QStringLiteral("---");
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    value = offset;
    return value.GetString(true);
}

void CBBearing::Flip()
{
    CBFixation::Flip();
    // The list keeps ascending order, as the insertions expect.
    QList<CBSupportPoint*> flipped;
    for (CBSupportPoint* point : m_SupportPoints) {
        // Mirrors each angle as 360 minus the angle, so 90 becomes 270 and 0 becomes 360. The
        // points are then insertion-sorted into a new list: 0, 90, 180 ends as 180, 270, 360.
        const double mirrored = 360.0 - point->GetAngle();
        if (mirrored >= 0.0 && mirrored <= 360.0)
            point->SetAngle(mirrored, QString());
        int position = 0;
        while (position < flipped.count() && flipped[position]->GetAngle() <= point->GetAngle())
            ++position;
        flipped.insert(position, point);
    }
    m_SupportPoints = flipped;
}

void CBBearing::SetState(int bits, bool recursive)
{
    // The fixation's state is set first; the points follow only when recursive. ClearState and
    // ClearError below use the same order.
    CBFixation::SetState(bits, recursive);
    if (recursive) {
        for (CBSupportPoint* point : m_SupportPoints)
            point->SetState(bits, true);
    }
}

void CBBearing::ClearState(bool recursive)
{
    CBFixation::ClearState(recursive);
    if (recursive) {
        for (CBSupportPoint* point : m_SupportPoints)
            point->ClearState(true);
    }
}

void CBBearing::ClearError(bool recursive)
{
    CBFixation::ClearError(recursive);
    if (recursive) {
        for (CBSupportPoint* point : m_SupportPoints)
            point->ClearError(true);
    }
}

// Returns the first nonzero error: the bearing's own, then the points' in list order. Points after
// the first error are not asked, so with clear set their errors remain.
long CBBearing::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    for (CBSupportPoint* point : m_SupportPoints) {
        if (const long error = point->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

// Static validator that Init hooks to the diameter. A null value fails with the no-value message;
// otherwise the diameter must lie in the positive dimension range.
bool CBBearing::ValidateDiameter(void* value, void* /*context*/, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_POSITIVE, message, true, true);
}

bool CBBearing::Serialize(CBArchive& archive)
{
    // Without the fixation's part the record stays open.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBFixation::Serialize(archive))
        return false;
    if (archive.IsStoring()) {
        // The type travels as an int and is cast back to the enum on load.
        archive << int(m_eBearingType) << m_Diameter;
    } else {
        int type = 0;
        archive >> type >> m_Diameter;
        m_eBearingType = EBearingType(type);
    }
    // The angles are written or read before End closes the record. A failure in the angle part
    // shows only through the archive error checked on return.
    SerializeAngles(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBBearing::SerializeAngles(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << int(m_SupportPoints.count());
        for (CBSupportPoint* point : m_SupportPoints)
            point->Serialize(archive);
        return archive.GetLastError(false) == 0;
    }
    // Loading first deletes the current points, including the defaults added by Init.
    RemoveAllSupportPoints();
    int count = 0;
    // If the record already ends, no count is read and the list stays empty.
    if (!archive.IsLastObjectEnd())
        archive >> count;
    // Refuse a count the record cannot hold before reading any point.
    if (count < 0 || count > archive.GetLastObjectUnreadBytes() / kBearingPointRecordMinimum)
        return false;
    for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
        // Each point is read into a temporary and then copied with the bearing as parent. A failed
        // read returns at once and keeps the points already appended.
        CBSupportPoint scratch;
        if (!scratch.Serialize(archive))
            return false;
        auto* point = new CBSupportPoint(&scratch, this);
        point->SetBearing(this);
        m_SupportPoints.append(point);
    }
    return archive.GetLastError(false) == 0;
}
