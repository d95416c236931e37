/*
 * Keeps a circular grid of points as a table of rings and rays. Each point sits in one ring and
 * one ray. Rings are held outermost first, by descending diameter, and rays by ascending angle;
 * each line's point list follows the order of the crossing list. New lines arrive as point lists
 * handed to AddRay or AddRing, which place the line by position and either link its points into
 * the existing crossing lines or create those lines. When a ring or ray reports a move, the grid's
 * slots re-sort it, reorder the crossing lines' points, rename the shifted lines and refresh the
 * outer and inner diameters. Serialize stores points ray by ray and rebuilds the grid from them
 * with automatic updating paused.
 */
#include "levelmodel/CBWCircularGrid.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWCircularPoint.h"
#include "levelmodel/CBWRay.h"
#include "levelmodel/CBWRing.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

#include <QtDebug>

#include <algorithm>

// These are the ring step defaults used when no ring interval is defined. RingStep picks the
// millimetre or inch value according to the selected distance unit.
const double CBWCircularGrid::DEFAULT_INTERVAL_VALUE_MM = 100.0;
const double CBWCircularGrid::DEFAULT_INTERVAL_VALUE_INCH = 10.0;

namespace {

// Identifiers passed to the business settings for the grid's point limit and ring limit.
const long kCircSettingPointsLimit = 7;
const long kCircSettingRingsLimit = 15;

const int kCircTextTooManyPoints = 10017;
const int kCircTextNoRay = 10021;
const int kCircTextNoRing = 10022;
const int kCircTextTooFewRays = 10023;
const int kCircTextTooFewRings = 10024;
const int kCircTextTooManyRings = 10026;

// Reads a numbered limit from the business settings singleton. The result stays -1 when no
// settings instance exists.
long CircLimit(long id)
{
    long limit = -1;
    if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance())
        settings->GetSetting(id, limit);
    return limit;
}

// Builds a value of the given representation from a bare number with an empty display string; used
// for computed diameters and angles.
CBValue CircValue(CBBaseValue::ERepresentation representation, double displayNumber)
{
    CBValue value;
    value.SetRepresenting(representation);
    value.SetValueAndString(displayNumber, QStringLiteral(""));
    return value;
}

// Turns a 1-based number into letters in bijective base 26. 1 gives "A" and 26 gives "Z". 27 gives
// "AA": n becomes 26, giving 'A', then n is 1 and gives 'A' again. 28 gives "AB". Zero or negative
// numbers give an empty name.
QString CircRingName(int number)
{
    QString name;
    unsigned int n = number > 0 ? unsigned(number) : 0u;
    while (n > 0) {
        --n;
        name.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return name;
}

// Shared body of the range validators. A null value sets the no-value message and fails; otherwise
// the double behind the pointer is checked against the range by IsInRange.
bool CircValidateRange(void* value, QString& message, CBValidator::ERange range)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), range, message, true, true);
}

} // namespace

CBWCircularGrid::CBWCircularGrid(CBObject* parent, const char* name)
    : CBWGrid(parent, name)
{
    Init();
}

// Copies the source's diameters, its points ray by ray, and its starting ring and ray indices.
// With a null source the grid stays empty.
CBWCircularGrid::CBWCircularGrid(const CBWCircularGrid* source, CBObject* parent, const char* name)
    : CBWGrid(source, parent, name)
{
    Init();
    if (!source)
        return;
    m_OuterDiameter = source->m_OuterDiameter;
    m_InnerDiameter = source->m_InnerDiameter;
    // Automatic updating is off while the rays are rebuilt, so no re-sorting or renaming runs on
    // half-linked lines. Afterwards the grid takes the source's auto-update state.
    EnableAutoUpdate(false);
    CopyRaysOf(*source);
    m_iStartingRing = source->m_iStartingRing;
    m_iStartingRay = source->m_iStartingRay;
    EnableAutoUpdate(source->m_bAutoUpdate);
}

CBWCircularGrid::~CBWCircularGrid()
{
    // Deletes the ring and ray objects; DeleteLines turns auto-delete on only for the clear.
    DeleteLines();
}

// Lines are held without ownership by default, so take and clear on the lists leave the ring and
// ray objects alive unless auto-delete is switched on for the moment.
void CBWCircularGrid::Init()
{
    m_RingInterval.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_InnerDiameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_OuterDiameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Rays.setAutoDelete(false);
    m_Rings.setAutoDelete(false);
    m_iStartingRing = 0;
    m_iStartingRay = 0;
    ClearState(false);
}

void CBWCircularGrid::DeleteLines()
{
    m_Rays.setAutoDelete(true);
    m_Rays.clear();
    m_Rays.setAutoDelete(false);
    m_Rings.setAutoDelete(true);
    m_Rings.clear();
    m_Rings.setAutoDelete(false);
}

// Rebuilds each source ray from copies of its points, parented to this grid. The first AddRay
// call, made while there are no rings, creates one ring per point without setting diameters. Later
// rays join those rings point by point.
void CBWCircularGrid::CopyRaysOf(const CBWCircularGrid& source)
{
    for (unsigned int r = 0; r < source.m_Rays.count(); ++r) {
        const CBWRay* ray = source.m_Rays[r];
        Q3PtrList<CBWPoint> points;
        for (unsigned int i = 0; i < ray->GetPointCount(); ++i) {
            auto* point
                = new CBWCircularPoint(static_cast<const CBWCircularPoint*>(ray->GetPointAt(i)), this);
            // Forwards each point's modification to the grid's own signal.
            connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
            points.append(point);
        }
        AddRay(points, false);
    }
}

CBWCircularGrid& CBWCircularGrid::operator=(const CBWCircularGrid& source)
{
    // Self-assignment returns at once, since the clearing below would otherwise empty the source
    // as well.
    if (&source == this)
        return *this;
    DeleteLines();
    RemoveAllPoints();
    CBWGrid::operator=(source);
    m_InnerDiameter = source.m_InnerDiameter;
    m_OuterDiameter = source.m_OuterDiameter;
    CopyRaysOf(source);
    m_iStartingRing = source.m_iStartingRing;
    m_iStartingRay = source.m_iStartingRay;
    emit signalModified();
    return *this;
}

void CBWCircularGrid::DeletePoint(CBWPoint* point)
{
    // A deleted point leaves its ring and ray through their destroyed slots.
    m_Points.setAutoDelete(true);
    // With auto-delete on, removing the point from m_Points destroys it. A point not listed there
    // is deleted directly, so the point is destroyed either way.
    const bool listed = m_Points.removeRef(point);
    m_Points.setAutoDelete(false);
    if (!listed)
        delete point;
}

int CBWCircularGrid::GetClassID() const
{
    return CLASS_ID;
}

void CBWCircularGrid::SetState(int bits, bool recursive)
{
    CBWGrid::SetState(bits, recursive);
}

void CBWCircularGrid::ClearState(bool recursive)
{
    CBWGrid::ClearState(recursive);
}

void CBWCircularGrid::ClearError(bool recursive)
{
    CBWGrid::ClearError(recursive);
}

long CBWCircularGrid::GetRecursiveError(bool clear)
{
    return CBWGrid::GetRecursiveError(clear);
}

CBWGrid::EGridType CBWCircularGrid::GetGridType() const
{
    return GRID_TYPE_CIRCULAR;
}

CBWPoint* CBWCircularGrid::GetPointAt(unsigned int first, unsigned int second) const
{
    // first indexes rings and second indexes rays. An index with no entry in either list yields
    // null instead of a point.
    const CBWRing* ring = m_Rings[first];
    return ring && m_Rays[second] ? ring->GetPointAt(second) : nullptr;
}

CBWPointAggregator* CBWCircularGrid::GetFirstCoordAt(unsigned int index)
{
    // The first coordinate is the ring index and the second the ray index, matching GetPointAt.
    return m_Rings[index];
}

CBWPointAggregator* CBWCircularGrid::GetSecondCoordAt(unsigned int index)
{
    return m_Rays[index];
}

unsigned int CBWCircularGrid::GetFirstCoordCount() const
{
    return m_Rings.count();
}

unsigned int CBWCircularGrid::GetSecondCoordCount() const
{
    return m_Rays.count();
}

void CBWCircularGrid::Update()
{
    UpdateDimensions();
    // With an empty list, count() - 1 wraps to the largest unsigned value, but the renaming loops
    // also stop at count(), so nothing is touched.
    UpdateRingNames(0, m_Rings.count() - 1);
    UpdateRayNames(0, m_Rays.count() - 1);
}

double CBWCircularGrid::RingStep() const
{
    // A defined ring interval wins. Otherwise the step is 100 when a fresh distance value selects
    // millimetres, and 10 otherwise.
    if (m_RingInterval.IsDefined())
        return m_RingInterval.GetUnitValue();
    CBValue distance;
    distance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    return distance.SelectUnit() == CJXUnit::DISTANCE_MM ? DEFAULT_INTERVAL_VALUE_MM
                                                         : DEFAULT_INTERVAL_VALUE_INCH;
}

bool CBWCircularGrid::AddNewRing(const CBValue& diameter, unsigned int count)
{
    if (!diameter.IsDefined())
        return false;
    // The count must be 0 or equal the existing ray count. With rays present, each ray gets one
    // new point. Without rays, count points are made (at least one), and AddRing spreads them over
    // new rays: count 4 gives rays at 0, 90, 180 and 270 degrees.
    const unsigned int rays = m_Rays.count();
    if (rays > 0 && count != 0 && count != rays)
        return false;
    const unsigned int made = rays > 0 ? rays : std::max(count, 1u);
    // Signals stay blocked while building so that a single signalModified follows success. If the
    // caller had signals blocked already, no signal is sent. On failure the new points are
    // deleted.
    const bool blocked = signalsBlocked();
    if (!blocked)
        blockSignals(true);
    Q3PtrList<CBWPoint> points;
    for (unsigned int i = 0; i < made; ++i) {
        auto* point = new CBWCircularPoint(this);
        point->SetDiameter(diameter);
        connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        points.append(point);
    }
    const bool added = AddRing(points, rays == 0);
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

bool CBWCircularGrid::AddNewRay(const CBValue& angle, unsigned int count)
{
    if (!angle.IsDefined())
        return false;
    // A copy is adjusted, not the caller's value. With the single adjustment, 370 becomes 10 and
    // -30 becomes 330, but 730 only reaches 370.
    CBValue inRange(angle);
    // Once only, as the editors enter angles.
    if (inRange.GetValue() > 360.0)
        inRange.SetValue(inRange.GetValue() - 360.0);
    else if (inRange.GetValue() < 0.0)
        inRange.SetValue(inRange.GetValue() + 360.0);
    const unsigned int rings = m_Rings.count();
    if (rings > 0 && count != 0 && count != rings)
        return false;
    // Without rings, AddRay makes one ring per point, and their diameters step down by RingStep.
    const unsigned int made = rings > 0 ? rings : std::max(count, 1u);
    const bool blocked = signalsBlocked();
    if (!blocked)
        blockSignals(true);
    Q3PtrList<CBWPoint> points;
    for (unsigned int i = 0; i < made; ++i) {
        auto* point = new CBWCircularPoint(this);
        point->SetAngle(inRange);
        connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        points.append(point);
    }
    const bool added = AddRay(points, rings == 0);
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

// Places the ray before the first ray whose angle is not smaller than its first point's angle,
// which keeps rays ascending. With rings present the point count must match, and point i joins
// ring i, so points must come outermost first. Without rings, one ring per point is made; with
// makeRings their diameters count down by the ring step, so three points and a step of 100 give
// 300, 200 and 100.
bool CBWCircularGrid::AddRay(Q3PtrList<CBWPoint>& points, bool makeRings)
{
    if (points.isEmpty())
        return false;
    CBWPoint* first = points[0];
    const unsigned int index
        = m_Rays.isEmpty() ? 0u : unsigned(FindRayByPosition(first->GetAngle().GetValue()));
    const bool hadRings = !m_Rings.isEmpty();
    if (hadRings && points.count() != m_Rings.count())
        return false;

    auto* ray = new CBWRay(this, "CBWRay");
    connect(ray, &CBWPointAggregator::signalMoved, this, &CBWCircularGrid::slotRayMoved);
    ray->SetPoints(points);
    m_Rays.insert(index, ray);
    for (unsigned int i = 0; i < points.count(); ++i)
        m_Points.append(points[i]);

    // The ray's own signals are held while its angle is set, so slotRayMoved is not triggered for
    // a ray whose rings are not yet linked. The ray's previous blocking state is restored
    // afterwards.
    const bool blocked = ray->blockSignals(true);
    ray->SetAngle(first->GetAngle());
    if (hadRings) {
        for (unsigned int i = 0; i < points.count(); ++i)
            m_Rings[i]->AddPoint(points[i], false);
    } else {
        // Outermost first, so that rings and the ray's points run inwards.
        const unsigned int count = points.count();
        const double step = RingStep();
        for (unsigned int i = 0; i < count; ++i) {
            auto* ring = new CBWRing(this, "CBWRing");
            if (makeRings)
                ring->SetDiameter(CircValue(CBBaseValue::REPRESENTATION_DISTANCE, (count - i) * step));
            connect(ring, &CBWPointAggregator::signalMoved, this, &CBWCircularGrid::slotRingMoved);
            ring->AddPoint(points[i], !makeRings);
            m_Rings.append(ring);
        }
    }
    ray->blockSignals(blocked);
    return true;
}

// Counterpart of AddRay for rings. The ring goes before the first ring whose diameter is not
// larger, keeping rings descending: for diameters 300, 200 and 100, a new 250 goes to index 1.
// With rays present, point i joins ray i. Otherwise one ray per point is made, and with makeRays
// the angles split the circle evenly.
bool CBWCircularGrid::AddRing(Q3PtrList<CBWPoint>& points, bool makeRays)
{
    if (points.isEmpty())
        return false;
    CBWPoint* first = points[0];
    const unsigned int index
        = m_Rings.isEmpty() ? 0u : unsigned(FindRingByPosition(first->GetDiameter().GetValue()));
    const bool hadRays = !m_Rays.isEmpty();
    if (hadRays && points.count() != m_Rays.count())
        return false;

    auto* ring = new CBWRing(this, "CBWRing");
    connect(ring, &CBWPointAggregator::signalMoved, this, &CBWCircularGrid::slotRingMoved);
    ring->SetPoints(points);
    m_Rings.insert(index, ring);
    for (unsigned int i = 0; i < points.count(); ++i)
        m_Points.append(points[i]);

    // Not blocked: the grid's slot sees the new ring in place.
    ring->SetDiameter(first->GetDiameter());
    if (hadRays) {
        for (unsigned int i = 0; i < points.count(); ++i)
            m_Rays[i]->AddPoint(points[i], false);
    } else {
        const unsigned int count = points.count();
        for (unsigned int i = 0; i < count; ++i) {
            auto* ray = new CBWRay(this, "CBWRay");
            if (makeRays)
                ray->SetAngle(
                    CircValue(CBBaseValue::REPRESENTATION_ANGLE, 360.0 * double(i) / double(count)));
            connect(ray, &CBWPointAggregator::signalMoved, this, &CBWCircularGrid::slotRayMoved);
            ray->AddPoint(points[i], !makeRays);
            m_Rays.append(ray);
        }
    }
    return true;
}

// Refuses, and sets an error, when one more ring would exceed the point or ring limit. An index
// past the end is refused while rings exist. The diameter depends on where the ring goes. The
// first ring ever gets the ring step. A new outermost ring extends the outer spacing: 300 and 200
// give 400, and a single 300 gives 600. A middle ring takes the mean of its neighbours: 300 and
// 200 give 250. A new innermost ring falls back to half the innermost diameter when the computed
// difference is not positive.
bool CBWCircularGrid::InsertNewRing(unsigned int index)
{
    static const QString where = QStringLiteral("CBWCircularGrid::InsertNewRing( unsigned int iIndex )");
    const unsigned int rings = m_Rings.count();
    const bool noRays = m_Rays.isEmpty();
    int points = int((rings + 1) * m_Rays.count());
    int newRings = int(rings + 1);
    QString message;
    if (!ValidatePointsCount(&points, nullptr, message) || !ValidateRings(&newRings, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    if (index > rings && rings > 0)
        return false;

    // Grid signals are held for the whole insertion. AddNewRing sees them blocked and so sends
    // none of its own, and one signalModified follows at the end.
    const bool blocked = blockSignals(true);
    double diameter = 0.0;
    if (rings == 0) {
        index = 0;
        diameter = RingStep();
    } else if (index == 0) {
        const double outer = m_Rings[0]->GetDiameter().GetUnitValue();
        diameter = rings > 1 ? 2.0 * outer - m_Rings[1]->GetDiameter().GetUnitValue() : 2.0 * outer;
    } else if (index == rings) {
        const double inner = m_Rings[rings - 1]->GetDiameter().GetUnitValue();
        double candidate = inner - m_Rings[0]->GetDiameter().GetUnitValue();
        if (rings > 1)
            candidate -= m_Rings[rings - 2]->GetDiameter().GetUnitValue();
        diameter = candidate > 0.0 ? candidate : inner * 0.5;
    } else {
        diameter = (m_Rings[index - 1]->GetDiameter().GetUnitValue()
                       + m_Rings[index]->GetDiameter().GetUnitValue())
            * 0.5;
    }
    const bool added = AddNewRing(CircValue(CBBaseValue::REPRESENTATION_DISTANCE, diameter), 0);
    if (added) {
        // Names shift by one from the insertion point onward. When there were no rays, AddRing has
        // just made them, so they are named too and the dimensions refreshed.
        UpdateRingNames(index, m_Rings.count() - 1);
        if (noRays) {
            UpdateRayNames(index, m_Rays.count() - 1);
            UpdateDimensions();
        }
    }
    blockSignals(blocked);
    if (added)
        emit signalModified();
    return added;
}

// Works like InsertNewRing, but with angles. The first ray is added at 0 degrees with a single
// point; with no rays the rings list is empty too, because the add and remove methods empty and
// fill the two lists together. Otherwise the new angle is the mean of the rays on either side, so
// rays at 0 and 90 give 45.
bool CBWCircularGrid::InsertNewRay(unsigned int index)
{
    static const QString where = QStringLiteral("CBWCircularGrid::InsertNewRay( unsigned int iIndex )");
    const unsigned int rays = m_Rays.count();
    const bool noRings = m_Rings.isEmpty();
    int points = int(m_Rings.count() * (rays + 1));
    int newRays = int(rays + 1);
    QString message;
    if (!ValidatePointsCount(&points, nullptr, message) || !ValidateRays(&newRays, nullptr, message)) {
        SetError(0, 0, where, message);
        return false;
    }
    if (index > rays && rays > 0)
        return false;

    const bool blocked = blockSignals(true);
    bool added = false;
    if (rays == 0) {
        index = 0;
        added = AddNewRay(CircValue(CBBaseValue::REPRESENTATION_ANGLE, 0.0), 1);
    } else {
        // At either end the new ray sits between the last and first rays across 0. With rays at 0,
        // 90 and 270, index 0 or 3 gives (270 + 360 + 0) / 2 = 315.
        const unsigned int previous = index == 0 ? rays - 1 : index - 1;
        const unsigned int next = index == rays ? 0 : index;
        // Across 0 the gap closes the circle.
        const double wrap = index == 0 || index == rays ? 360.0 : 0.0;
        const double angle
            = (m_Rays[previous]->GetAngle().GetUnitValue() + wrap + m_Rays[next]->GetAngle().GetUnitValue())
            * 0.5;
        added = AddNewRay(CircValue(CBBaseValue::REPRESENTATION_ANGLE, angle), 0);
        UpdateDimensions();
    }
    if (added) {
        UpdateRayNames(index, m_Rays.count() - 1);
        if (noRings) {
            UpdateRingNames(index, m_Rings.count() - 1);
            UpdateDimensions();
        }
    }
    blockSignals(blocked);
    if (added)
        emit signalModified();
    return added;
}

// Deletes each point of the ray, which also takes the point out of its ring, then drops and
// deletes the ray itself. Removing the last ray deletes all rings as well. An index with no ray
// sets an error and returns false.
bool CBWCircularGrid::RemoveRay(unsigned int index)
{
    CBWRay* ray = m_Rays[index];
    if (!ray) {
        SetError(0, 0, QStringLiteral("CBWCircularGrid::RemoveRay"), CITranslator::Str(kCircTextNoRay));
        return false;
    }
    const bool end = index == 0 || index == m_Rays.count() - 1;
    // The loop ends because each deletion removes the point from the ray, so the next point moves
    // to position 0.
    while (ray->GetPointCount() > 0)
        DeletePoint(ray->GetPointAt(0));
    m_Rays.take(index);
    delete ray;
    if (m_Rays.isEmpty()) {
        m_Rings.setAutoDelete(true);
        m_Rings.clear();
        m_Rings.setAutoDelete(false);
    }
    // Dimensions are refreshed only when an end ray goes. The later rays are renamed, since each
    // moved down one index.
    if (end)
        UpdateDimensions();
    const bool blocked = blockSignals(true);
    UpdateRayNames(index, m_Rays.count() - 1);
    blockSignals(blocked);
    emit signalModified();
    return true;
}

// Mirrors RemoveRay with rings and rays exchanged. Removing the outermost or innermost ring
// changes the grid's outer or inner diameter, hence the refresh at either end.
bool CBWCircularGrid::RemoveRing(unsigned int index)
{
    CBWRing* ring = m_Rings[index];
    if (!ring) {
        SetError(0, 0, QStringLiteral("CBWCircularGrid::RemoveRing"), CITranslator::Str(kCircTextNoRing));
        return false;
    }
    const bool end = index == 0 || index == m_Rings.count() - 1;
    while (ring->GetPointCount() > 0)
        DeletePoint(ring->GetPointAt(0));
    m_Rings.take(index);
    delete ring;
    if (m_Rings.isEmpty()) {
        m_Rays.setAutoDelete(true);
        m_Rays.clear();
        m_Rays.setAutoDelete(false);
    }
    if (end)
        UpdateDimensions();
    const bool blocked = blockSignals(true);
    UpdateRingNames(index, m_Rings.count() - 1);
    blockSignals(blocked);
    emit signalModified();
    return true;
}

// Returns the ring's index after the change, or -1 when no ring has that index. The index is
// looked up again because a move reported by the ring can re-sort the list.
int CBWCircularGrid::SetRingDiameter(unsigned int index, const CBValue& diameter)
{
    CBWRing* ring = m_Rings[index];
    if (!ring)
        return -1;
    ring->SetDiameter(diameter);
    return m_Rings.findRef(ring);
}

// Works like SetRingDiameter for a ray's angle; the ray's index may change through slotRayMoved.
int CBWCircularGrid::SetRayAngle(unsigned int index, const CBValue& angle)
{
    CBWRay* ray = m_Rays[index];
    if (!ray)
        return -1;
    ray->SetAngle(angle);
    return m_Rays.findRef(ray);
}

const CBValue& CBWCircularGrid::GetRingDiameter(unsigned int index) const
{
    const CBWRing* ring = m_Rings[index];
    // An index with no ring returns the shared undefined value, so callers always receive a
    // reference.
    return ring ? ring->GetDiameter() : CBWPoint::UNDEFINED_VALUE;
}

const CBValue& CBWCircularGrid::GetRayAngle(unsigned int index) const
{
    const CBWRay* ray = m_Rays[index];
    return ray ? ray->GetAngle() : CBWPoint::UNDEFINED_VALUE;
}

// Returns the insertion index that keeps diameters descending: the first ring whose diameter is
// not larger, or the count when all are larger. It returns -1 only for an empty list.
int CBWCircularGrid::FindRingByPosition(double diameter) const
{
    if (m_Rings.isEmpty())
        return -1;
    unsigned int index = 0;
    while (index < m_Rings.count() && m_Rings[index]->GetDiameter().GetValue() > diameter)
        ++index;
    return int(index);
}

// Ascending counterpart for angles: with rays at 0, 90 and 270, a new angle of 180 gives index 2.
int CBWCircularGrid::FindRayByPosition(double angle) const
{
    if (m_Rays.isEmpty())
        return -1;
    unsigned int index = 0;
    while (index < m_Rays.count() && m_Rays[index]->GetAngle().GetValue() < angle)
        ++index;
    return int(index);
}

// Restores descending order after a ring's diameter changes. The ring first moves toward the front
// past smaller neighbours and, only if it did not move, toward the back past larger ones. Each
// ray's point list is reordered the same way, so that point i still lies on ring i, and names
// across the moved span are renewed.
void CBWCircularGrid::slotRingMoved(CBWPointAggregator* moved)
{
    if (!moved || !m_bAutoUpdate)
        return;
    CBWRing* ring = static_cast<CBWRing*>(moved);
    const int old = m_Rings.findRef(ring);
    if (old < 0)
        return;
    const double diameter = ring->GetDiameter().GetValue();
    int now = old;
    while (now > 0 && m_Rings[unsigned(now - 1)]->GetDiameter().GetValue() < diameter)
        --now;
    if (now == old) {
        // The walk stops where the list yields no ring past the end.
        while (m_Rings[unsigned(now + 1)] && m_Rings[unsigned(now + 1)]->GetDiameter().GetValue() > diameter)
            ++now;
    }
    if (now != old) {
        m_Rings.take(unsigned(old));
        m_Rings.insert(unsigned(now), ring);
        for (unsigned int i = 0; i < m_Rays.count(); ++i)
            m_Rays[i]->MovePointInList(unsigned(old), unsigned(now));
        UpdateRingNames(unsigned(std::min(old, now)), unsigned(std::max(old, now)));
    }
    // A change at the front alters the outer diameter. A change at the back may have made the
    // innermost diameter negative, which NormalizeDimensions shifts away before the refresh.
    const int last = int(m_Rings.count()) - 1;
    if (old == 0 || now == 0) {
        UpdateDimensions();
    } else if (old == last || now == last) {
        NormalizeDimensions();
        UpdateDimensions();
    }
}

// Applies the same re-sorting to rays in ascending angle order and reorders each ring's points to
// match. A change at either end triggers UpdateDimensions.
void CBWCircularGrid::slotRayMoved(CBWPointAggregator* moved)
{
    if (!moved || !m_bAutoUpdate)
        return;
    CBWRay* ray = static_cast<CBWRay*>(moved);
    const int old = m_Rays.findRef(ray);
    if (old < 0)
        return;
    const double angle = ray->GetAngle().GetValue();
    int now = old;
    while (now > 0 && m_Rays[unsigned(now - 1)]->GetAngle().GetValue() > angle)
        --now;
    if (now == old) {
        while (m_Rays[unsigned(now + 1)] && m_Rays[unsigned(now + 1)]->GetAngle().GetValue() < angle)
            ++now;
    }
    if (now != old) {
        m_Rays.take(unsigned(old));
        m_Rays.insert(unsigned(now), ray);
        for (unsigned int i = 0; i < m_Rings.count(); ++i)
            m_Rings[i]->MovePointInList(unsigned(old), unsigned(now));
        UpdateRayNames(unsigned(std::min(old, now)), unsigned(std::max(old, now)));
    }
    const int last = int(m_Rays.count()) - 1;
    if (old == 0 || now == 0 || old == last || now == last)
        UpdateDimensions();
}

// Outer and inner diameters follow the first and last rings. A defined, nonzero innermost diameter
// also becomes the ring interval, so with an innermost ring of 100 the next RingStep yields 100.
// Nothing happens while automatic updating is off.
void CBWCircularGrid::UpdateDimensions()
{
    if (!m_bAutoUpdate)
        return;
    if (m_Rings.isEmpty()) {
        m_OuterDiameter.SetUndefined();
        m_InnerDiameter.SetUndefined();
        return;
    }
    m_InnerDiameter = m_Rings.getLast()->GetDiameter();
    m_OuterDiameter = m_Rings.getFirst()->GetDiameter();
    if (m_InnerDiameter.IsDefined() && m_InnerDiameter.GetValue() != 0.0)
        m_RingInterval = m_InnerDiameter;
}

// When the innermost diameter is negative, every ring is shifted by it so that the innermost
// becomes 0: 300, 100 and -50 become 350, 150 and 0. Ring signals are blocked during the shift, so
// no ring reports a move. Order is kept because each ring moves by the same amount.
void CBWCircularGrid::NormalizeDimensions()
{
    if (!m_bAutoUpdate || m_Rings.isEmpty())
        return;
    const double inner = m_Rings.getLast()->GetDiameter().GetUnitValue();
    if (!(inner < 0.0))
        return;
    const bool blocked = blockSignals(true);
    for (unsigned int i = 0; i < m_Rings.count(); ++i) {
        CBWRing* ring = m_Rings[i];
        const bool ringBlocked = ring->blockSignals(true);
        ring->SetDiameter(
            CircValue(CBBaseValue::REPRESENTATION_DISTANCE, ring->GetDiameter().GetUnitValue() - inner));
        ring->blockSignals(ringBlocked);
    }
    blockSignals(blocked);
}

// Names rings with letters counted from m_iStartingRing, so with a start of 0, index 0 is "A" and
// index 2 is "C". The loop also stops at the list's end, so the upper bound may lie beyond it.
void CBWCircularGrid::UpdateRingNames(unsigned int from, unsigned int to)
{
    if (!m_bAutoUpdate)
        return;
    for (unsigned int i = from; i <= to && i < m_Rings.count(); ++i)
        m_Rings[i]->SetName(CircRingName(m_iStartingRing + int(i) + 1));
}

// Rays are numbered from m_iStartingRay plus one, so index 2 with a start of 0 is "3".
void CBWCircularGrid::UpdateRayNames(unsigned int from, unsigned int to)
{
    if (!m_bAutoUpdate)
        return;
    for (unsigned int i = from; i <= to && i < m_Rays.count(); ++i)
        m_Rays[i]->SetName(QString::number(quint32(m_iStartingRay + int(i) + 1)));
}

// Diameters and ring positions share the positive-dimension range; angles use the 0 to 360 range.
bool CBWCircularGrid::ValidateDiameter(void* value, void*, QString& message)
{
    return CircValidateRange(value, message, CBValidator::RANGE_DIMENSION_POSITIVE);
}

bool CBWCircularGrid::ValidateRingPosition(void* value, void*, QString& message)
{
    return CircValidateRange(value, message, CBValidator::RANGE_DIMENSION_POSITIVE);
}

bool CBWCircularGrid::ValidateAngle(void* value, void*, QString& message)
{
    return CircValidateRange(value, message, CBValidator::RANGE_ANGLE_0_360);
}

// Accepts a ring count from 1 up to the settings limit. A count below 1 or above the limit appends
// a message to the text; the second message names the limit.
bool CBWCircularGrid::ValidateRingsOnCreation(void* value, void*, QString& message)
{
    if (!value) {
        message += g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const int count = *static_cast<int*>(value);
    if (count <= 0) {
        message += CITranslator::Str(kCircTextTooFewRings);
        return false;
    }
    const long limit = CircLimit(kCircSettingRingsLimit);
    if (count > limit) {
        message += CITranslator::Str(kCircTextTooManyRings).arg(limit);
        return false;
    }
    return true;
}

bool CBWCircularGrid::ValidateRings(void* value, void* context, QString& message)
{
    return ValidateRingsOnCreation(value, context, message);
}

// Creation needs at least one ray, whereas ValidateRays only requires a value to be given.
bool CBWCircularGrid::ValidateRaysOnCreation(void* value, void*, QString& message)
{
    if (!value) {
        message += g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    if (*static_cast<int*>(value) < 1) {
        message += CITranslator::Str(kCircTextTooFewRays);
        return false;
    }
    return true;
}

bool CBWCircularGrid::ValidateRays(void* value, void*, QString& message)
{
    if (!value) {
        message += g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return true;
}

// Compares the point count with the settings limit and appends a message naming it when exceeded.
// A missing value replaces the message instead of appending.
bool CBWCircularGrid::ValidatePointsCount(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const long limit = CircLimit(kCircSettingPointsLimit);
    if (*static_cast<int*>(value) > limit) {
        message += CITranslator::Str(kCircTextTooManyPoints).arg(limit);
        return false;
    }
    return true;
}

// A failed Begin or base serialization returns at once, reporting success only if the archive
// holds no error. Points are stored ray by ray, each ray's points in ring order, and loaded back
// with one AddRay per ray, so the first ray recreates the rings and later rays join them.
bool CBWCircularGrid::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID) || !CBWGrid::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        const unsigned int rays = m_Rays.count();
        const unsigned int rings = m_Rings.count();
        archive << m_OuterDiameter << m_InnerDiameter << rays << rings;
        for (unsigned int r = 0; r < rays; ++r) {
            const CBWRay* ray = m_Rays[r];
            for (unsigned int i = 0; i < ray->GetPointCount(); ++i)
                ray->GetPointAt(i)->Serialize(archive);
        }
        archive << m_iStartingRing << m_iStartingRay;
    } else {
        DeleteLines();
        RemoveAllPoints();
        unsigned int rays = 0;
        unsigned int rings = 0;
        archive >> m_OuterDiameter >> m_InnerDiameter >> rays >> rings;
        // Either count may be huge while their product wraps to little.
        const quint64 points = quint64(rays) * rings;
        // A single count above the maximum, or a product above it, maps to one past the maximum,
        // so the claim handed to IsPossible is itself over the maximum.
        const unsigned int claimed = rays > CBWStoredCount::MAXIMUM_COUNT
                || rings > CBWStoredCount::MAXIMUM_COUNT || points > CBWStoredCount::MAXIMUM_COUNT
            ? CBWStoredCount::MAXIMUM_COUNT + 1
            : unsigned(points);
        if (CBWStoredCount::IsPossible(
                archive, claimed, QStringLiteral("CBWCircularGrid::Serialize( CBArchive& )"))) {
            // Updating is paused while rays are added, so lines are not renamed or re-sorted
            // partway through the load.
            EnableAutoUpdate(false);
            for (unsigned int r = 0; r < rays; ++r) {
                Q3PtrList<CBWPoint> list;
                for (unsigned int i = 0; i < rings; ++i) {
                    auto* point = new CBWCircularPoint(this);
                    point->Serialize(archive);
                    connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
                    list.append(point);
                }
                // A ray that does not fit the rings already built is discarded together with its
                // points.
                if (!AddRay(list, false)) {
                    for (unsigned int i = 0; i < list.count(); ++i)
                        delete list[i];
                }
            }
            archive >> m_iStartingRing >> m_iStartingRay;
            EnableAutoUpdate(true);
        }
        // The fixed-point count is recounted from the points present, even when the load was
        // turned down.
        unsigned int fixed = 0;
        for (unsigned int i = 0; i < m_Points.count(); ++i)
            fixed += m_Points[i]->IsFixed() ? 1 : 0;
        m_uiFixedPointsCount = fixed;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// Writes the grid to the debug log in this order: ring diameters and names, then each ray's name
// and angle, then every line's point angles and diameters by ray and by ring to six significant
// digits, and finally the point names by ring.
void CBWCircularGrid::Dump() const
{
    QString line = QStringLiteral("\t\t");
    for (unsigned int i = 0; i < m_Rings.count(); ++i)
        line += m_Rings[i]->GetDiameter().GetString(true) + QStringLiteral("\t ");
    qDebug().noquote() << line;
    line = QStringLiteral("\t\t");
    for (unsigned int i = 0; i < m_Rings.count(); ++i)
        line += m_Rings[i]->GetName() + QStringLiteral("\t ");
    qDebug().noquote() << line;
    for (unsigned int r = 0; r < m_Rays.count(); ++r)
        qDebug().noquote() << m_Rays[r]->GetName() + QLatin1Char(' ') + m_Rays[r]->GetAngle().GetString(true);
    const auto numbers = [this](bool angles) {
        const auto listing = [angles](const CBWPointAggregator* line) {
            QString text;
            for (unsigned int i = 0; i < line->GetPointCount(); ++i) {
                const CBWPoint* point = line->GetPointAt(i);
                text
                    += QString::number((angles ? point->GetAngle() : point->GetDiameter()).GetValue(), 'g', 6)
                    + QLatin1Char(' ');
            }
            return text;
        };
        qDebug().noquote() << QStringLiteral("By Ray");
        for (unsigned int r = 0; r < m_Rays.count(); ++r)
            qDebug().noquote() << listing(m_Rays[r]);
        qDebug().noquote() << QStringLiteral("By Ring");
        for (unsigned int r = 0; r < m_Rings.count(); ++r)
            qDebug().noquote() << listing(m_Rings[r]);
    };
    qDebug().noquote() << QStringLiteral("Angles");
    numbers(true);
    qDebug().noquote() << QStringLiteral("Diameters");
    numbers(false);
    qDebug().noquote() << QStringLiteral("Names By Ring");
    for (unsigned int r = 0; r < m_Rings.count(); ++r) {
        QString text;
        for (unsigned int i = 0; i < m_Rings[r]->GetPointCount(); ++i)
            text += m_Rings[r]->GetPointAt(i)->GetName() + QLatin1Char(' ');
        qDebug().noquote() << text;
    }
}
