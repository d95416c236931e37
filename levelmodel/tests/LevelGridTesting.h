#pragma once

#include "LevelModelTesting.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"

#include <QObject>

namespace leveltest {

// A point at a length and width of the test's choosing.
class TestPoint : public CBWPoint {
public:
    TestPoint(CBWGrid* grid, double length, double width)
        : CBWPoint(grid)
    {
        m_Length = length;
        m_Width = width;
    }

    const CBValue& GetLength() const override { return m_Length; }
    const CBValue& GetWidth() const override { return m_Width; }
    const CBValue& GetAngle() const override { return UNDEFINED_VALUE; }
    const CBValue& GetDiameter() const override { return UNDEFINED_VALUE; }
    void ClearAggregatorLink(CBWPointAggregator*) override { }
    void OnNameCleared() override { ++namesCleared; }

    int namesCleared = 0;

private:
    CBValue m_Length;
    CBValue m_Width;
};

// A grid of the type the test chooses (rectangular or single line) whose
// points are placed one by one; GetPointAt(i, 0) is the i-th point added.
class TestGrid : public CBWGrid {
public:
    explicit TestGrid(EGridType type = GRID_TYPE_RECTANGULAR)
        : m_eType(type)
    {
    }

    EGridType GetGridType() const override { return m_eType; }
    unsigned int GetFixedPointsLimit() const override { return fixedLimit; }
    CBWPoint* GetPointAt(unsigned int first, unsigned int second) const override
    {
        return second == 0 ? m_Points[first] : nullptr;
    }
    const CBValue& GetTotalWidth() const override { return CBWPoint::UNDEFINED_VALUE; }
    const CBValue& GetTotalLength() const override { return CBWPoint::UNDEFINED_VALUE; }
    CBWPointAggregator* GetFirstCoordAt(unsigned int) override { return nullptr; }
    CBWPointAggregator* GetSecondCoordAt(unsigned int) override { return nullptr; }
    unsigned int GetFirstCoordCount() const override { return m_Points.count(); }
    unsigned int GetSecondCoordCount() const override { return m_Points.isEmpty() ? 0 : 1; }
    void Update() override { ++updates; }

    // A point of this grid, which hears of its changes as the kinds do.
    TestPoint* AddPoint(double length, double width = 0.0)
    {
        TestPoint* point = new TestPoint(this, length, width);
        QObject::connect(point, &CBObject::signalModified, this, &CBObject::signalModified);
        m_Points.append(point);
        return point;
    }
    void DeletePoint(CBWPoint* point)
    {
        m_Points.setAutoDelete(true);
        m_Points.removeRef(point);
        m_Points.setAutoDelete(false);
    }
    void SetSpareValue(double value) { m_dSpareValue = value; }

    int updates = 0;
    unsigned int fixedLimit = FIXED_POINTS_LIMIT;

private:
    EGridType m_eType;
};

// A manual reading of x and y (millimetres) added to the point as the
// programs add new readings.
inline CBWMeasurement* AddManualReading(CBWPoint& point, double x, double y, bool onlyAveraged = true)
{
    CBWManualMeasurement reading;
    CBValue first;
    CBValue second;
    first = x;
    second = y;
    reading.SetValues(first, second);
    return point.AddMeasurement(&reading, true, onlyAveraged);
}

// A work and a grid bound to it, so that points and the calculator reach
// the parameters.
class GridTest : public ModelTest {
protected:
    void Bind(CBWGrid& grid) { grid.SetWork(&work); }
    CBWResultsParameters& Results() { return work.GetParameters().m_ResultsParameters; }

    CBWFlamiroWork work;
};

} // namespace leveltest
