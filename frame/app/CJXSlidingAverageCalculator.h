#pragma once

#include "devcore/framework/CMDSensorPointData.h"

#include <QLinkedList>
#include <QtGlobal>

// The mean of the sensor points of the last few seconds: a screen adds every
// point, drops the outdated ones and shows the mean point or angle. Each
// point is stamped with the monotonic clock (CJXSystemClock), so the window
// is measured the same across midnight or a change of the time of day. A
// jump above a threshold starts the average anew. The running sum keeps the
// mean one division per value whatever the window.
class CJXSlidingAverageCalculator {
public:
    struct SItem {
        // Monotonic milliseconds.
        qint64 m_lTimeMs;
        CMDSensorPointData m_Point;
    };

    // Before a point is added the history is cut back to this many entries.
    static const int MAX_QUEUE_CAPACITY = 100;

    CJXSlidingAverageCalculator();
    virtual ~CJXSlidingAverageCalculator();

    void ClearHistory();
    void AddPoint(const CMDSensorPointData& point);
    // Starts anew when x or y of the plane jumped by more than the threshold.
    void AddPoint(const CMDSensorPointData& point, CMDSensorPointData::EPlaneNumber plane, double threshold);
    // The same over both planes.
    void AddPoint(const CMDSensorPointData& point, double threshold);
    // At least two entries spanning at least the seconds.
    bool IsAverageAvailable(double seconds) const;
    // Drops the oldest entries while the history spans more than the seconds;
    // one entry always stays.
    void RemoveOutdated(double seconds);
    // All values -999.666 when empty.
    CMDSensorPointData GetAveragePoint() const;
    // The plane-0 angle in [0, 360); -999.666 when empty.
    double GetAverageAngle() const;
    int GetCount() const { return m_History.size(); }

private:
    void Trim();
    void Insert(const CMDSensorPointData& point);
    bool Jumped(
        const CMDSensorPointData& point, CMDSensorPointData::EPlaneNumber plane, double threshold) const;
    // Milliseconds from the oldest entry to the newest.
    qint64 Span() const;

    QLinkedList<SItem> m_History; // newest first
    CMDSensorPointData m_Sum;
};
