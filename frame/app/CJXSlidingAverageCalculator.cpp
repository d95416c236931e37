/*
 * Keeps a newest-first history of sensor points stamped with the monotonic clock, plus a running
 * sum of those points, so the mean point is the sum divided by the count. Each add first trims the
 * history to its capacity and may clear it on a jump. Callers then drop entries older than their
 * window and read the mean point or the mean plane-0 angle, which is averaged around the circle.
 */
#include "frame/app/CJXSlidingAverageCalculator.h"

#include "hardware/CJXSystemClock.h"

#include <cmath>

namespace {

const double SLIDING_NO_VALUE = -999.666;

} // namespace

const int CJXSlidingAverageCalculator::MAX_QUEUE_CAPACITY;

CJXSlidingAverageCalculator::CJXSlidingAverageCalculator()
{
    m_Sum.ZeroValues();
}

CJXSlidingAverageCalculator::~CJXSlidingAverageCalculator() = default;

void CJXSlidingAverageCalculator::ClearHistory()
{
    m_Sum.ZeroValues();
    m_History.clear();
}

void CJXSlidingAverageCalculator::Trim()
{
    // Trim runs before Insert, so right after an add the history can hold 101 entries. The sum
    // loses each dropped point, so it always equals the total of what is kept.
    while (m_History.size() > MAX_QUEUE_CAPACITY) {
        m_Sum -= m_History.last().m_Point;
        m_History.removeLast();
    }
}

void CJXSlidingAverageCalculator::Insert(const CMDSensorPointData& point)
{
    m_History.prepend(SItem { CJXSystemClock::Instance()->MonotonicMs(), point });
    m_Sum += point;
}

bool CJXSlidingAverageCalculator::Jumped(
    const CMDSensorPointData& point, CMDSensorPointData::EPlaneNumber plane, double threshold) const
{
    // Only the newest entry is compared, and first() needs an entry, so every caller checks that
    // the history is not empty.
    const CMDSensorPointData& newest = m_History.first().m_Point;
    return std::fabs(newest.GetX(plane) - point.GetX(plane)) > threshold
        || std::fabs(newest.GetY(plane) - point.GetY(plane)) > threshold;
}

void CJXSlidingAverageCalculator::AddPoint(const CMDSensorPointData& point)
{
    Trim();
    Insert(point);
}

void CJXSlidingAverageCalculator::AddPoint(
    const CMDSensorPointData& point, CMDSensorPointData::EPlaneNumber plane, double threshold)
{
    Trim();
    // Example with threshold 0.5: the newest x is 1.0 and the new x is 1.7, which differ by 0.7,
    // so the old history is cleared and the new point starts it alone.
    if (!m_History.isEmpty() && Jumped(point, plane, threshold))
        ClearHistory();
    Insert(point);
}

void CJXSlidingAverageCalculator::AddPoint(const CMDSensorPointData& point, double threshold)
{
    Trim();
    if (!m_History.isEmpty()
        && (Jumped(point, CMDSensorPointData::PLANE_NUMBER_0, threshold)
            || Jumped(point, CMDSensorPointData::PLANE_NUMBER_1, threshold)))
        ClearHistory();
    Insert(point);
}

qint64 CJXSlidingAverageCalculator::Span() const
{
    // Newest stamp minus oldest stamp; this needs a non-empty history, which both callers ensure.
    return m_History.first().m_lTimeMs - m_History.last().m_lTimeMs;
}

bool CJXSlidingAverageCalculator::IsAverageAvailable(double seconds) const
{
    if (m_History.size() < 2)
        return false;
    // Example: 2.5 seconds needs the stamps to span at least 2500 ms.
    return Span() >= seconds * 1000.0;
}

void CJXSlidingAverageCalculator::RemoveOutdated(double seconds)
{
    // With 1 second and stamps 0, 600 and 1300 ms (oldest to newest), the span 1300 exceeds 1000,
    // so the 0 entry goes; 600 to 1300 is 700, so the rest stay.
    while (m_History.size() > 1 && Span() > seconds * 1000.0) {
        m_Sum -= m_History.last().m_Point;
        m_History.removeLast();
    }
}

CMDSensorPointData CJXSlidingAverageCalculator::GetAveragePoint() const
{
    if (m_History.isEmpty())
        return CMDSensorPointData();
    return m_Sum / double(m_History.size());
}

double CJXSlidingAverageCalculator::GetAverageAngle() const
{
    if (m_History.isEmpty())
        return SLIDING_NO_VALUE;
    // Each angle is taken as its difference from the newest angle, wrapped into [-180, 180), so
    // values on both sides of 0 average correctly. Example: 350 and 10 give differences 0 and -20,
    // a mean of -10, and 350 + 10 = 360, which wraps to 0.
    const double reference = m_History.first().m_Point.GetAngle(CMDSensorPointData::PLANE_NUMBER_0);
    double sum = 0.0;
    for (const SItem& item : m_History) {
        double d = reference - item.m_Point.GetAngle(CMDSensorPointData::PLANE_NUMBER_0);
        // A NaN or an infinite angle would never leave the loops below.
        if (!std::isfinite(d))
            return SLIDING_NO_VALUE;
        d = std::fmod(d, 360.0);
        if (d >= 180.0)
            d -= 360.0;
        else if (d < -180.0)
            d += 360.0;
        sum += d;
    }
    // The reference minus the mean of the differences.
    double angle = reference - sum / double(m_History.size());
    // fmod keeps the sign of its input, so a negative result is moved up by 360. Adding 360 to a
    // tiny negative can round to exactly 360, which the next check brings back to 0.
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}
