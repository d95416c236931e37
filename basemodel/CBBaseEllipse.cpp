/*
 * Keeps the measured points of an ellipse measurement in a list sorted by ascending angle,
 * together with the fitted coefficients a, b and k, a calculated flag and a standard deviation,
 * and answers coverage and distance questions from them. Every change to the points goes through
 * InvalidateCalculated, which clears the flag and emits signalCalculateInvalidated and
 * signalModified, so a derived class must fit again with CalculateEllipse before GetABK or
 * GetPointDistanceFromEllipse return real values. The list owns its points through auto-delete.
 * Serialize handles the flag, the deviation, the three coefficients and then the points, in that
 * order.
 */
#include "basemodel/CBBaseEllipse.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBQuality.h"
#include "common/CJXUnit.h"

#include <QDebug>

#include <cmath>
#include <new>

namespace {

// Message numbers passed to SetError: allocation of a point, insertion into the list, an unusable
// angle, and an empty list slot while serializing.
const long kMessageCreatePoint = 332000;
const long kMessageInsertPoint = 332001;
const long kMessageNoAngle = 332002;
const long kMessageMissingPoint = 332003;
// A stored measured point: record head, four coordinates, the angle, the flag.
const qint64 kEllipsePointRecord = 12 + 5 * 8 + 1;

// One generated test point: the X and Y of both planes and the angle in degrees, in
// AddMeasuredPoint's argument order.
struct STestRow {
    double x1, y1, x2, y2, angle;
};

} // namespace

// The clock positions are in radians (0, a quarter turn, a half turn, minus a quarter turn);
// ANGLE360 is a full turn in degrees, the unit of the point angles.
const double CBBaseEllipse::ANGLE_0_O_CLOCK = 0.0;
const double CBBaseEllipse::ANGLE_3_O_CLOCK = 1.570796326795;
const double CBBaseEllipse::ANGLE_6_O_CLOCK = 3.14159265359;
const double CBBaseEllipse::ANGLE_9_O_CLOCK = -1.570796326795;
const double CBBaseEllipse::ANGLE360 = 360.0;
// Not const, so it can be changed at run time; it starts at 10^-13.
double CBBaseEllipse::ELLI_MINRESOLUTION = std::pow(10.0, -13);

// The third column is converted from radians to degrees during static initialization, so
// GenerateTestPoints can pass it straight to AddMeasuredPoint.
const double SAMPLE_DATA[8][3] = {
    { 1.244, 1.711, CJXUnit::Rad2Degree(0.798983) },
    { 1.335, 2.508, CJXUnit::Rad2Degree(1.56379) },
    { 1.01, 2.994, CJXUnit::Rad2Degree(2.09505) },
    { 0.2, 3.236, CJXUnit::Rad2Degree(2.78785) },
    { -0.385, 2.837, CJXUnit::Rad2Degree(3.83122) },
    { -0.483, 1.886, CJXUnit::Rad2Degree(4.97825) },
    { -0.146, 1.448, CJXUnit::Rad2Degree(5.44948) },
    { 0.482, 1.232, CJXUnit::Rad2Degree(6.0579) },
};

CBBaseEllipse::CBBaseEllipse(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_bCalculated(false)
    , m_dStandardDeviation(CJXUnit::UNDEFINED_VALUE)
{
    // With auto-delete the list owns every point it holds and deletes it when it is removed or
    // cleared.
    m_MeasuredPoints.setAutoDelete(true);
    Init();
}

// The points are deep-copied before CopyFrom, so the copy owns its own points and keeps the
// source's coefficients, deviation and calculated flag. A null source gives an empty ellipse.
CBBaseEllipse::CBBaseEllipse(const CBBaseEllipse* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_bCalculated(false)
    , m_dStandardDeviation(CJXUnit::UNDEFINED_VALUE)
{
    m_MeasuredPoints.setAutoDelete(true);
    Init();
    if (!source)
        return;
    for (uint i = 0; i < source->m_MeasuredPoints.count(); ++i)
        m_MeasuredPoints.append(new CBMeasuredPoint(source->m_MeasuredPoints[i]));
    CopyFrom(*source);
}

CBBaseEllipse::~CBBaseEllipse()
{
    RemoveAllMeasuredPoints();
}

// Copies only the fit results and the flag, not the points, and emits nothing. Callers copy the
// points first, because copying them clears the flag again.
void CBBaseEllipse::CopyFrom(const CBBaseEllipse& source)
{
    m_a = source.m_a;
    m_b = source.m_b;
    m_k = source.m_k;
    m_dStandardDeviation = source.m_dStandardDeviation;
    m_bCalculated = source.m_bCalculated;
}

// Resets the coefficients and the deviation but keeps the points; Restart also removes them.
void CBBaseEllipse::Init()
{
    InitABK(0.0, 0.0, 0.0);
    InvalidateCalculated();
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
}

void CBBaseEllipse::Restart()
{
    Init();
    RemoveAllMeasuredPoints();
}

// Virtual, so a derived class can drop more derived results. Every change to the points calls it.
void CBBaseEllipse::InvalidateCalculated()
{
    m_bCalculated = false;
    emit signalCalculateInvalidated();
    emit signalModified();
}

// The points are copied first because CopyListOfMeasuredPoints invalidates the fit; CopyFrom then
// restores the other ellipse's flag and coefficients. If a point copy fails, the list stays empty
// but the coefficients are still copied.
CBBaseEllipse& CBBaseEllipse::operator=(const CBBaseEllipse& other)
{
    if (this == &other)
        return *this;
    CopyListOfMeasuredPoints(other);
    CopyFrom(other);
    emit signalModified();
    return *this;
}

// Checks the angle, then inserts the point before the first one whose angle is not smaller, so the
// list stays ascending. The fit is cleared before the check, so even a rejected call invalidates
// it. Example: with angles 10, 90 and 180, a new 90 gets position 1, ahead of the existing 90.
// Returns the new point, which the list still owns, or null after SetError.
CBMeasuredPoint* CBBaseEllipse::AddMeasuredPoint(double x1, double y1, double x2, double y2, double angle)
{
    InvalidateCalculated();
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    const double normalized = CBMeasuredPoint::NormalizeAngle(angle);
    // Infinite and NaN angles are no more usable than the undefined one.
    if (normalized == CJXUnit::UNDEFINED_VALUE) {
        SetError(KIND_BAD_ARGUMENT, kMessageNoAngle, "AddMeasuredPoint", "");
        return nullptr;
    }
    // nothrow new turns an allocation failure into a null pointer instead of an exception.
    CBMeasuredPoint* point = new (std::nothrow) CBMeasuredPoint(x1, y1, x2, y2, normalized);
    if (!point) {
        SetError(KIND_NO_MEMORY, kMessageCreatePoint, "AddMeasuredPoint", "");
        return nullptr;
    }
    uint position = 0;
    for (uint i = 0; i < m_MeasuredPoints.count(); ++i)
        if (m_MeasuredPoints[i]->GetAngle() < normalized)
            ++position;
    if (!m_MeasuredPoints.insert(position, point)) {
        // A failed insert leaves the point outside the list, so it is deleted here.
        delete point;
        SetError(KIND_NO_MEMORY, kMessageInsertPoint, "AddMeasuredPoint", "");
        return nullptr;
    }
    emit signalModified();
    return point;
}

// Removes the point by pointer identity, and auto-delete frees it, so the caller's pointer dangles
// afterwards. A null pointer, or one not in the list, returns false and changes nothing.
bool CBBaseEllipse::DeleteMeasuredPoint(const CBMeasuredPoint* point)
{
    if (!point || !m_MeasuredPoints.removeRef(point))
        return false;
    InvalidateCalculated();
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    return true;
}

bool CBBaseEllipse::DeleteMeasuredPoint(long index)
{
    // A negative or out-of-range index returns false and leaves the fit alone.
    if (index < 0 || !m_MeasuredPoints.remove(uint(index)))
        return false;
    InvalidateCalculated();
    return true;
}

// A disabled point stays in the list but CountedPoints(false) skips it, so it drops out of the
// count and the coverage. Out-of-range indexes are ignored.
void CBBaseEllipse::ToggleMeasuredPoint(long index)
{
    if (index < 0 || index >= long(m_MeasuredPoints.count()))
        return;
    CBMeasuredPoint* point = m_MeasuredPoints[uint(index)];
    point->SetEnabled(!point->IsEnabled());
    InvalidateCalculated();
}

CBMeasuredPoint* CBBaseEllipse::GetMeasuredPointAt(long index) const
{
    return index < 0 ? nullptr : m_MeasuredPoints[uint(index)];
}

long CBBaseEllipse::GetNumberOfMeasuredPoints(bool all) const
{
    return CountedPoints(all).size();
}

// The list is ascending by angle, so the result is too; GetRotateAngle and GetPieceOfCake rely on
// that order.
QList<const CBMeasuredPoint*> CBBaseEllipse::CountedPoints(bool all) const
{
    QList<const CBMeasuredPoint*> points;
    for (uint i = 0; i < m_MeasuredPoints.count(); ++i)
        if (all || m_MeasuredPoints[i]->IsEnabled())
            points.append(m_MeasuredPoints[i]);
    return points;
}

void CBBaseEllipse::RemoveAllMeasuredPoints()
{
    m_MeasuredPoints.clear();
    InvalidateCalculated();
    emit signalModified();
}

// All or nothing: if any copy cannot be allocated, the partly filled list is cleared again and
// false is returned.
bool CBBaseEllipse::CopyListOfMeasuredPoints(const CBBaseEllipse& other)
{
    RemoveAllMeasuredPoints();
    for (uint i = 0; i < other.m_MeasuredPoints.count(); ++i) {
        CBMeasuredPoint* copy = new (std::nothrow) CBMeasuredPoint(other.m_MeasuredPoints[i]);
        if (!copy) {
            SetError(KIND_NO_MEMORY, kMessageCreatePoint, "CopyListOfMeasuredPoints", "");
            RemoveAllMeasuredPoints();
            return false;
        }
        m_MeasuredPoints.append(copy);
    }
    emit signalModified();
    return true;
}

// Finds the largest empty arc between neighbouring angles, including the arc that wraps from the
// last angle through 360 to the first, and returns the rest of the circle. Example: angles 10, 100
// and 200 give gaps 10, 90 and 100 and a wrap gap of 360 − 200 + 10 = 170, so the result is 190.
// No points or one point gives 0.
double CBBaseEllipse::GetRotateAngle(bool all) const
{
    const QList<const CBMeasuredPoint*> points = CountedPoints(all);
    if (points.size() <= 1)
        return 0.0;
    double previous = 0.0;
    double largestGap = 0.0;
    for (const CBMeasuredPoint* point : points) {
        const double gap = point->GetAngle() - previous;
        if (gap > largestGap)
            largestGap = gap;
        previous = point->GetAngle();
    }
    const double wrapGap = 360.0 - points.last()->GetAngle() + points.first()->GetAngle();
    if (wrapGap > largestGap)
        largestGap = wrapGap;
    return 360.0 - largestGap;
}

// Gives each counted point a sector of the configured coverage centred on its angle and returns
// the degrees covered by the union of these sectors. With sorted angles a sector can overlap only
// the one before it, so only the part past the previous end is added. Undefined angles are
// skipped, and no points give 0. Example: coverage 20 and angles 0, 15, 355 add 20, 15 and 20, and
// the 15° overlap across 0 is taken off, 40 in all.
double CBBaseEllipse::GetPieceOfCake(bool all) const
{
    const double half = CBQuality::GetPieceOfCakeCoverage() * 0.5;
    double total = 0.0;
    // Starting two half-widths below 0 keeps the first sector from counting as an overlap.
    double end = -2.0 * half;
    double firstStart = 0.0;
    double lastAngle = 0.0;
    bool seen = false;
    for (const CBMeasuredPoint* point : CountedPoints(all)) {
        const double angle = point->GetAngle();
        if (angle == CJXUnit::UNDEFINED_VALUE)
            continue;
        const double start = angle - half;
        if (!seen) {
            firstStart = start;
            seen = true;
        }
        if (end > start)
            total += half + (angle - end);
        else
            total += 2.0 * half;
        end = angle + half;
        lastAngle = angle;
    }
    // The sectors of the last and the first point may overlap across 0.
    const double wrapEnd = lastAngle + half - 360.0;
    if (seen && firstStart < wrapEnd)
        total -= wrapEnd - firstStart;
    return total;
}

void CBBaseEllipse::InitABK(
    const std::complex<double>& a, const std::complex<double>& b, const std::complex<double>& k)
{
    m_a = a;
    m_b = b;
    m_k = k;
    emit signalModified();
}

void CBBaseEllipse::GetABK(std::complex<double>& a, std::complex<double>& b, std::complex<double>& k) const
{
    // Zeros until a fit has succeeded, so stale coefficients are not handed out.
    if (m_bCalculated) {
        a = m_a;
        b = m_b;
        k = m_k;
    } else {
        a = b = k = 0.0;
    }
}

// With a = 1.5 and b = 0.5 the point at t = 0 is 2 and at t = π/2 is i, an ellipse with half-axes
// |a|+|b| and ||a|−|b||.
std::complex<double> CBBaseEllipse::GetEllipsePoint(double t) const
{
    const std::complex<double> i(0.0, 1.0);
    return m_a * std::exp(i * t) + m_b * std::exp(-i * t);
}

// Compares the measured point, shifted by the centre k, with the ellipse point at the parameter
// equal to the point's angle. The distance is negative when the point lies nearer the centre than
// that ellipse point and positive otherwise; it is undefined before a fit.
double CBBaseEllipse::GetPointDistanceFromEllipse(const CBMeasuredPoint& point) const
{
    if (!m_bCalculated)
        return CJXUnit::UNDEFINED_VALUE;
    const std::complex<double> e = GetEllipsePoint(CJXUnit::Degree2Rad(point.GetAngle()));
    const std::complex<double> w(
        GetPointAbscissaValue(point) - m_k.real(), GetPointOrdinateValue(point) - m_k.imag());
    const double distance = std::abs(e - w);
    return std::abs(e) > std::abs(w) ? -distance : distance;
}

// The base has no explicit curve and answers undefined for every x.
double CBBaseEllipse::GetYFromEllipse(double) const
{
    return CJXUnit::UNDEFINED_VALUE;
}

// Leaves the calculated flag untouched.
void CBBaseEllipse::SetStandardDeviation(double deviation)
{
    m_dStandardDeviation = deviation;
    emit signalModified();
}

// Replaces all points with a fixed set. Each row goes through AddMeasuredPoint, so the rows end up
// sorted by angle, and a rejected row is only logged. Sample data rows leave the second plane at
// 0.
void CBBaseEllipse::GenerateTestPoints(ETestPoints set)
{
    QList<STestRow> rows;
    switch (set) {
    case TEST_POINTS_CIRCLE:
        for (double angle : { 0.0, 90.0, 180.0, 270.0 })
            rows.append({ 0, 2, 0, 2, angle });
        break;
    case TEST_POINTS_SENSOR:
        rows = { { 0.631, -0.181, 0.245, -0.43, 359 }, { 0.627, -0.183, 0.245, -0.421, 76 },
            { 0.624, 0.366, 0.239, 0.578, 178 }, { 0.621, 0.378, 0.236, 0.603, 261 },
            { 0.633, 0.372, 0.244, 0.576, 239 } };
        break;
    case TEST_POINTS_VERTICAL:
        rows = { { 0, 0, 0, 5, 0 }, { 0, 0, 0, 0, 90 }, { 0, 0, 0, -5, 180 }, { 0, 0, 0, 0, 270 } };
        break;
    case TEST_POINTS_HORIZONTAL:
        rows = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 5, 90 }, { 0, 0, 0, 0, 180 }, { 0, 0, 0, -5, 270 } };
        break;
    case TEST_POINTS_SAMPLE_DATA:
        for (const auto& row : SAMPLE_DATA)
            rows.append({ row[0], row[1], 0, 0, row[2] });
        break;
    }
    // The list is cleared even when the set value matched no case and rows is empty.
    RemoveAllMeasuredPoints();
    for (const STestRow& row : rows)
        if (!AddMeasuredPoint(row.x1, row.y1, row.x2, row.y2, row.angle))
            qWarning("Error when adding random Meaasured Point.");
}

// Real part first, then imaginary. Nothing is read or written once the archive holds an error, and
// the result reports the archive's error state afterwards.
bool CBBaseEllipse::SerializeComplex(CBArchive& archive, std::complex<double>& value)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << value.real() << value.imag();
    } else {
        double real = 0.0;
        double imag = 0.0;
        archive >> real >> imag;
        value = std::complex<double>(real, imag);
    }
    return archive.GetLastError(false) == 0;
}

// Loading clears the list, reads the count, then creates and reads each point in archive order;
// storing writes the count and then each point. Loading stops early, without failing, at the end
// of the record or on an archive error, so fewer points than the count may arrive.
bool CBBaseEllipse::SerializeEllipsePoint(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    long count = 0;
    if (archive.IsLoading()) {
        RemoveAllMeasuredPoints();
        archive >> count;
        // Room for the points the record can hold at most, so that the list
        // does not grow point by point; a damaged count reserves no more.
        if (count > 0) {
            // Example: 530 unread bytes reserve at most 10 slots, whatever the count says.
            const qint64 fits = archive.GetLastObjectUnreadBytes() / kEllipsePointRecord;
            m_MeasuredPoints.reserve(uint(qMin(qint64(count), fits)));
        }
    } else {
        count = long(m_MeasuredPoints.count());
        archive << count;
    }
    for (long i = 0; i < count; ++i) {
        if (archive.IsLoading()) {
            // A damaged count ends with the record instead of filling memory.
            if (archive.GetLastError(false) != 0 || archive.IsLastObjectEnd())
                break;
            CBMeasuredPoint* point = new (std::nothrow) CBMeasuredPoint;
            // Inserting at i appends here, because the list was cleared and is filled in order.
            if (!point || !m_MeasuredPoints.insert(uint(i), point)) {
                delete point;
                SetError(KIND_NO_MEMORY, kMessageInsertPoint, "SerializeEllipsePoint()", "");
                return false;
            }
        }
        CBMeasuredPoint* point = m_MeasuredPoints[uint(i)];
        if (!point) {
            SetError(KIND_NO_MEMORY, kMessageMissingPoint, "SerializeEllipsePoint()", "");
            return false;
        }
        if (!point->Serialize(archive))
            return false;
    }
    return archive.GetLastError(false) == 0;
}

bool CBBaseEllipse::Serialize(CBArchive& archive)
{
    // When Begin fails nothing is read or written, and the archive error decides the result.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        // The order flag, deviation, a, b, k, points must match the loading branch.
        archive << m_bCalculated << m_dStandardDeviation;
        SerializeComplex(archive, m_a);
        SerializeComplex(archive, m_b);
        SerializeComplex(archive, m_k);
        SerializeEllipsePoint(archive);
    } else {
        bool calculated = false;
        double deviation = CJXUnit::UNDEFINED_VALUE;
        archive >> calculated >> deviation;
        SerializeComplex(archive, m_a);
        SerializeComplex(archive, m_b);
        SerializeComplex(archive, m_k);
        // Reading the points invalidates the fit; the record's word holds.
        SerializeEllipsePoint(archive);
        m_bCalculated = calculated;
        m_dStandardDeviation = deviation;
    }
    // The part readers' results are not checked one by one; the archive error tested at the end
    // covers them.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
