/*
 * Checks the circular grid, where rings sorted by diameter, outermost first, cross rays sorted by
 * angle, with a point at each crossing. The fixture helpers build grids with auto update held off
 * and read diameters and angles back. They also check that each point agrees with its ring and ray
 * and is named ring, colon, ray unless user-named. Tests cover adding, inserting, moving and
 * removing lines, the static validators, and records, including hand-built and malformed ones.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWCircularGrid.h"
#include "levelmodel/CBWCircularPoint.h"
#include "levelmodel/CBWRay.h"
#include "levelmodel/CBWRing.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using leveltest::ModifiedCount;
using leveltest::U;

class CircularGridTest : public leveltest::GridTest {
protected:
    static CBValue Mm(double mm)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = mm;
        return value;
    }
    static CBValue Degrees(double degrees)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
        value = degrees;
        return value;
    }
    // Rings of the diameters, in any order, crossed by the given rays.
    static void MakeGrid(
        CBWCircularGrid& grid, std::vector<double> diameters, std::vector<double> angles = { 0.0 })
    {
        // The first ray is added with a count of 1, which creates ring 0 whose diameter is then
        // set; every later ray or ring is added with a count of 0.
        grid.EnableAutoUpdate(false);
        ASSERT_TRUE(grid.AddNewRay(Degrees(angles[0]), 1));
        for (size_t i = 1; i < angles.size(); ++i)
            ASSERT_TRUE(grid.AddNewRay(Degrees(angles[i]), 0));
        grid.SetRingDiameter(0, Mm(diameters[0]));
        for (size_t i = 1; i < diameters.size(); ++i)
            ASSERT_TRUE(grid.AddNewRing(Mm(diameters[i]), 0));
        grid.EnableAutoUpdate(true);
    }
    static std::vector<double> Diameters(const CBWCircularGrid& grid)
    {
        std::vector<double> values;
        for (unsigned int i = 0; i < grid.GetFirstCoordCount(); ++i)
            values.push_back(grid.GetRingDiameter(i).GetValue());
        return values;
    }
    static std::vector<double> Angles(const CBWCircularGrid& grid)
    {
        std::vector<double> values;
        for (unsigned int i = 0; i < grid.GetSecondCoordCount(); ++i)
            values.push_back(grid.GetRayAngle(i).GetValue());
        return values;
    }
    // Every point on its ring and ray, named after them.
    static void ExpectConsistent(CBWCircularGrid& grid)
    {
        // A grid holds exactly rings times rays points, and the point found by ring and ray must
        // also be that ray's point at the ring index, carrying the line's diameter and angle.
        EXPECT_EQ(grid.GetPoints().count(), grid.GetFirstCoordCount() * grid.GetSecondCoordCount());
        for (unsigned int ring = 0; ring < grid.GetFirstCoordCount(); ++ring) {
            for (unsigned int ray = 0; ray < grid.GetSecondCoordCount(); ++ray) {
                const CBWPoint* point = grid.GetPointAt(ring, ray);
                ASSERT_NE(point, nullptr);
                EXPECT_EQ(grid.GetSecondCoordAt(ray)->GetPointAt(ring), point);
                EXPECT_EQ(point->GetDiameter().GetValue(), grid.GetRingDiameter(ring).GetValue());
                EXPECT_EQ(point->GetAngle().GetValue(), grid.GetRayAngle(ray).GetValue());
                if (!point->IsUserNamed()) {
                    EXPECT_EQ(point->GetName(),
                        grid.GetFirstCoordAt(ring)->GetName() + ":" + grid.GetSecondCoordAt(ray)->GetName());
                }
            }
        }
    }
};

TEST_F(CircularGridTest, NewGridAndFirstRing)
{
    CBWCircularGrid grid;
    EXPECT_EQ(grid.GetGridType(), CBWGrid::GRID_TYPE_CIRCULAR);
    // An empty grid has no point and finds no ring or ray, and it hands out the shared undefined
    // value by reference, so the addresses compare equal.
    EXPECT_EQ(grid.GetPointAt(0, 0), nullptr);
    EXPECT_EQ(grid.FindRingByPosition(1.0), -1);
    EXPECT_EQ(grid.FindRayByPosition(1.0), -1);
    EXPECT_EQ(&grid.GetRingDiameter(0), &CBWPoint::UNDEFINED_VALUE);
    EXPECT_EQ(&grid.GetRayAngle(0), &CBWPoint::UNDEFINED_VALUE);
    EXPECT_EQ(grid.GetTotalWidth().GetValue(), U);

    ModifiedCount modified(grid);
    // The first ring, added with a count of 4 on a grid with no rays, brings four rays spread
    // evenly at 0, 90, 180 and 270 degrees, and raises one change.
    ASSERT_TRUE(grid.AddNewRing(Mm(50.0), 4));
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(Diameters(grid), (std::vector<double> { 50.0 }));
    EXPECT_EQ(Angles(grid), (std::vector<double> { 0.0, 90.0, 180.0, 270.0 }));
    // Lines stay unnamed until Update, which names the ring A and the fourth ray 4.
    EXPECT_EQ(grid.GetFirstCoordAt(0)->GetName(), QString());
    grid.Update();
    EXPECT_EQ(grid.GetFirstCoordAt(0)->GetName(), QString("A"));
    EXPECT_EQ(grid.GetSecondCoordAt(3)->GetName(), QString("4"));
    ExpectConsistent(grid);

    // Once rays exist, a ring must come with a count of 0 or the grid's ray count; 3 is refused
    // and the four points stay.
    EXPECT_FALSE(grid.AddNewRing(Mm(20.0), 3));
    EXPECT_EQ(grid.GetPoints().count(), 4u);
    EXPECT_TRUE(grid.AddNewRing(Mm(20.0), 0));
    EXPECT_TRUE(grid.AddNewRing(Mm(80.0), 4));
    EXPECT_EQ(Diameters(grid), (std::vector<double> { 80.0, 50.0, 20.0 }));
    grid.Update();
    ExpectConsistent(grid);
}

TEST_F(CircularGridTest, InsertingRings)
{
    struct Case {
        std::vector<double> rings;
        unsigned int index;
        double added;
    };
    // Index 0 adds 400, one interval of 100 beyond 300; index 1 adds 250 midway between 300 and
    // 200; the index after the innermost 100 adds 50. A lone ring of 100 gets 200 outside or 50
    // inside.
    for (const Case& c : { Case { { 300, 200, 100 }, 0, 400 }, Case { { 300, 200, 100 }, 1, 250 },
             Case { { 300, 200, 100 }, 3, 50 }, Case { { 100 }, 0, 200 }, Case { { 100 }, 1, 50 } }) {
        CBWCircularGrid grid;
        MakeGrid(grid, c.rings);
        ASSERT_TRUE(grid.InsertNewRing(c.index)) << c.index;
        std::vector<double> expected = c.rings;
        expected.push_back(c.added);
        std::sort(expected.rbegin(), expected.rend());
        EXPECT_EQ(Diameters(grid), expected) << c.index;
        ExpectConsistent(grid);
    }
    CBWCircularGrid grid;
    MakeGrid(grid, { 300, 200, 100 });
    EXPECT_FALSE(grid.InsertNewRing(4));

    CBWCircularGrid empty;
    // Inserting into an empty grid makes a ring of 100 with a single ray at 0, named A:1.
    ASSERT_TRUE(empty.InsertNewRing(0));
    EXPECT_EQ(Diameters(empty), (std::vector<double> { 100.0 }));
    EXPECT_EQ(Angles(empty), (std::vector<double> { 0.0 }));
    EXPECT_EQ(empty.GetPointAt(0, 0)->GetName(), QString("A:1"));

    // With inch units in the settings, the new ring's diameter is 254, which is ten inches.
    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    CBWCircularGrid inch;
    ASSERT_TRUE(inch.InsertNewRing(0));
    EXPECT_NEAR(inch.GetRingDiameter(0).GetValue(), 254.0, 1e-9);
}

TEST_F(CircularGridTest, InsertingRays)
{
    struct Case {
        std::vector<double> rays;
        unsigned int index;
        std::vector<double> expected;
    };
    // Index 1 splits 0 and 90 at 45. Index 0 and index 4 both fill the gap that closes the circle,
    // 270 to 360, at 315. Between 350 and 20 the gap crosses zero, so its middle 365 wraps to 5. A
    // lone ray at 40 gains its opposite, 220.
    for (const Case& c : { Case { { 0, 90, 180, 270 }, 1, { 0, 45, 90, 180, 270 } },
             Case { { 0, 90, 180, 270 }, 0, { 0, 90, 180, 270, 315 } },
             Case { { 0, 90, 180, 270 }, 4, { 0, 90, 180, 270, 315 } },
             Case { { 20, 350 }, 0, { 5, 20, 350 } }, Case { { 40 }, 0, { 40, 220 } } }) {
        CBWCircularGrid grid;
        MakeGrid(grid, { 100, 50 }, c.rays);
        ASSERT_TRUE(grid.InsertNewRay(c.index)) << c.index;
        EXPECT_EQ(Angles(grid), c.expected) << c.index;
        ExpectConsistent(grid);
    }

    CBWCircularGrid grid;
    // Angles are reduced into 0 to 360, so 370 becomes 10 and -30 becomes 330; an undefined angle
    // is refused.
    ASSERT_TRUE(grid.AddNewRay(Degrees(370.0), 0));
    ASSERT_TRUE(grid.AddNewRay(Degrees(-30.0), 0));
    EXPECT_EQ(Angles(grid), (std::vector<double> { 10.0, 330.0 }));
    EXPECT_FALSE(grid.AddNewRay(CBWPoint::UNDEFINED_VALUE, 0));

    // A ray of several points on an empty grid makes its rings outermost first.
    CBWCircularGrid rays;
    ASSERT_TRUE(rays.AddNewRay(Degrees(0.0), 3));
    EXPECT_EQ(Diameters(rays), (std::vector<double> { 300.0, 200.0, 100.0 }));
    rays.Update();
    ExpectConsistent(rays);
}

TEST_F(CircularGridTest, MovingRings)
{
    CBWCircularGrid grid;
    MakeGrid(grid, { 300, 200, 100 }, { 0, 120, 240 });
    CBWPoint* inner = grid.GetPointAt(2, 1);
    // SetRingDiameter returns the ring's new index: the innermost ring set to 400 moves to index
    // 0, keeps its point objects, and its points are renamed after ring A.
    EXPECT_EQ(grid.SetRingDiameter(2, Mm(400.0)), 0);
    EXPECT_EQ(Diameters(grid), (std::vector<double> { 400.0, 300.0, 200.0 }));
    EXPECT_EQ(grid.GetOuterDiameter().GetValue(), 400.0);
    EXPECT_EQ(grid.GetInnerDiameter().GetValue(), 200.0);
    EXPECT_EQ(grid.GetPointAt(0, 1), inner);
    EXPECT_EQ(inner->GetName(), QString("A:2"));
    ExpectConsistent(grid);

    CBWCircularGrid below;
    MakeGrid(below, { 300, 200, 100 });
    EXPECT_EQ(below.GetRingInterval().GetValue(), 100.0);
    // A diameter below zero shifts every ring by the shortfall so the innermost lands on 0 and the
    // interval of 100 is kept: 300, 200, -50 become 350, 250, 0. An index out of range returns -1.
    EXPECT_EQ(below.SetRingDiameter(2, Mm(-50.0)), 2);
    EXPECT_EQ(Diameters(below), (std::vector<double> { 350.0, 250.0, 0.0 }));
    EXPECT_EQ(below.GetInnerDiameter().GetValue(), 0.0);
    EXPECT_EQ(below.GetRingInterval().GetValue(), 100.0);
    ExpectConsistent(below);
    EXPECT_EQ(below.SetRingDiameter(3, Mm(1.0)), -1);

    // Rays re-sort by angle and carry their points.
    CBWCircularGrid rays;
    MakeGrid(rays, { 100 }, { 0, 90, 180 });
    EXPECT_EQ(rays.SetRayAngle(0, Degrees(200.0)), 2);
    EXPECT_EQ(Angles(rays), (std::vector<double> { 90.0, 180.0, 200.0 }));
    ExpectConsistent(rays);
}

TEST_F(CircularGridTest, RemovingLines)
{
    CBWCircularGrid grid;
    MakeGrid(grid, { 300, 200, 100 }, { 0, 180 });
    // Only two rays and three rings exist, so both removals are refused, each recording its own
    // error info and the method name.
    EXPECT_FALSE(grid.RemoveRay(2));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10021"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("CBWCircularGrid::RemoveRay"));
    EXPECT_FALSE(grid.RemoveRing(3));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10022"));

    // Removing the outer ring makes 200 the outer diameter and renames the remaining rings from A.
    ASSERT_TRUE(grid.RemoveRing(0));
    EXPECT_EQ(grid.GetOuterDiameter().GetValue(), 200.0);
    EXPECT_EQ(grid.GetFirstCoordAt(0)->GetName(), QString("A"));
    ExpectConsistent(grid);
    ASSERT_TRUE(grid.RemoveRay(0));
    ExpectConsistent(grid);
    // Removing the last ray takes the rings and points with it and leaves the total length
    // undefined.
    ASSERT_TRUE(grid.RemoveRay(0));
    EXPECT_EQ(grid.GetFirstCoordCount(), 0u);
    EXPECT_EQ(grid.GetPoints().count(), 0u);
    EXPECT_EQ(grid.GetTotalLength().GetValue(), U);
}

TEST_F(CircularGridTest, Validators)
{
    int rings = 0;
    QString message;
    // The validators take the value through a void pointer and report through the message: 0 rings
    // and 6 rings are refused, the latter with the limit 5, as are 141 points with the limit 140.
    EXPECT_FALSE(CBWCircularGrid::ValidateRings(&rings, nullptr, message));
    EXPECT_EQ(message, QString("text 10024"));
    rings = 6;
    message.clear();
    EXPECT_FALSE(CBWCircularGrid::ValidateRings(&rings, nullptr, message));
    EXPECT_EQ(message, QString("text 10026 5"));
    rings = 5;
    EXPECT_TRUE(CBWCircularGrid::ValidateRings(&rings, nullptr, message));
    int points = 141;
    message.clear();
    EXPECT_FALSE(CBWCircularGrid::ValidatePointsCount(&points, nullptr, message));
    EXPECT_EQ(message, QString("text 10017 140"));
    // Any ray count passes ValidateRays, even -5, while ValidateRaysOnCreation refuses 0.
    for (int rays : { -5, 0, 1, 100000 })
        EXPECT_TRUE(CBWCircularGrid::ValidateRays(&rays, nullptr, message));
    int none = 0;
    message.clear();
    EXPECT_FALSE(CBWCircularGrid::ValidateRaysOnCreation(&none, nullptr, message));
    EXPECT_EQ(message, QString("text 10023"));
    double angle = 361.0;
    EXPECT_FALSE(CBWCircularGrid::ValidateAngle(&angle, nullptr, message));

    using Validator = bool (*)(void*, void*, QString&);
    // Each validator refuses a null value with the same message.
    for (Validator validator : { &CBWCircularGrid::ValidateDiameter, &CBWCircularGrid::ValidateAngle,
             &CBWCircularGrid::ValidateRingPosition, &CBWCircularGrid::ValidateRingsOnCreation,
             &CBWCircularGrid::ValidateRaysOnCreation, &CBWCircularGrid::ValidateRings,
             &CBWCircularGrid::ValidateRays, &CBWCircularGrid::ValidatePointsCount }) {
        QString text;
        EXPECT_FALSE(validator(nullptr, nullptr, text));
        EXPECT_EQ(text, QString("text 389"));
    }

    // The ring limit holds for insertions.
    CBWCircularGrid grid;
    MakeGrid(grid, { 500, 400, 300, 200, 100 });
    // The five-ring limit also stops InsertNewRing, with the same message as the validator.
    EXPECT_FALSE(grid.InsertNewRing(1));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10026 5"));
    EXPECT_EQ(
        NewestError().GetMethodName(), QString("CBWCircularGrid::InsertNewRing( unsigned int iIndex )"));
}

TEST_F(CircularGridTest, RecordRoundTrip)
{
    CBWCircularGrid out;
    Bind(out);
    MakeGrid(out, { 300, 200, 100 }, { 0, 90, 180, 270 });
    // A user name, two fixed points and a manual reading are set so the round trip shows that each
    // one survives.
    out.GetPointAt(1, 2)->SetName("mine");
    ASSERT_TRUE(out.GetPointAt(0, 3)->SetFixed(true));
    ASSERT_TRUE(out.GetPointAt(2, 0)->SetFixed(true));
    leveltest::AddManualReading(*out.GetPointAt(0, 0), 0.0, 0.25);

    CBWCircularGrid in;
    ExpectSameRecord(out, in);
    EXPECT_EQ(Diameters(in), Diameters(out));
    EXPECT_EQ(Angles(in), Angles(out));
    EXPECT_EQ(in.GetOuterDiameter().GetValue(), 300.0);
    EXPECT_EQ(in.GetInnerDiameter().GetValue(), 100.0);
    EXPECT_EQ(in.GetPointAt(1, 2)->GetName(), QString("mine"));
    EXPECT_EQ(in.GetPointAt(2, 3)->GetName(), QString("C:4"));
    EXPECT_EQ(in.GetFixedPointsCount(), 2u);
    EXPECT_EQ(in.GetPointAt(0, 0)->GetMeasurementCount(), 1);
    ExpectConsistent(in);

    CBWCircularGrid copy(&in);
    EXPECT_EQ(copy.GetFixedPointsCount(), 2u);
    EXPECT_EQ(Diameters(copy), Diameters(out));
    ExpectConsistent(copy);
}

TEST_F(CircularGridTest, StartingRingAndRayFromARecord)
{
    CBWCircularGrid head;
    CBWCircularPoint first(nullptr);
    first.SetDiameter(Mm(100.0));
    CBWCircularPoint second(nullptr);
    second.SetDiameter(Mm(100.0));
    second.SetAngle(Degrees(180.0));
    // The record is hand-built from the base grid part, two distance values, the counts 2 and 1
    // for rays and rings, the point at 180 stored before the point at 0, and two trailing
    // integers.
    ASSERT_EQ(StoreRecord(CBWCircularGrid::CLASS_ID,
                  [&](CBArchive& archive) {
                      head.CBWGrid::Serialize(archive);
                      archive << Mm(100.0) << Mm(100.0) << 2u << 1u;
                      second.Serialize(archive);
                      first.Serialize(archive);
                      archive << 25 << 10;
                  }),
        0);
    CBWCircularGrid grid;
    file.Load([&](CBArchive& archive) { EXPECT_TRUE(grid.Serialize(archive)); });
    // Loading places points by their angle, not by their order in the record.
    EXPECT_EQ(Angles(grid), (std::vector<double> { 0.0, 180.0 }));
    EXPECT_EQ(grid.GetPointAt(0, 0)->GetName(), QString("Z:11"));
    EXPECT_EQ(grid.GetPointAt(0, 1)->GetName(), QString("Z:12"));
}

TEST_F(CircularGridTest, BadRecordClaimsManyRays)
{
    CBWCircularGrid head;
    ASSERT_EQ(StoreRecord(CBWCircularGrid::CLASS_ID,
                  [&](CBArchive& archive) {
                      head.CBWGrid::Serialize(archive);
                      // The ray count claims 0x80000000 with no points behind it; loading must
                      // fail without leaving partial points or rays.
                      archive << Mm(100.0) << Mm(100.0) << 0x80000000u << 1u << 0 << 0;
                  }),
        0);
    CBWCircularGrid grid;
    file.Load([&](CBArchive& archive) { EXPECT_FALSE(grid.Serialize(archive)); });
    EXPECT_EQ(NewestError().GetSubNumber(), 341002);
    EXPECT_EQ(grid.GetPoints().count(), 0u);
    EXPECT_EQ(grid.GetSecondCoordCount(), 0u);
}

TEST_F(CircularGridTest, DiameterThatIsNoNumberStopsAtItsRing)
{
    CBWRing ring;
    auto* point = new CBWCircularPoint(nullptr);
    ASSERT_TRUE(ring.AddPoint(point, false));
    CBValue diameter;
    diameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // A NaN diameter set on the point shows up as NaN on its ring; only the ring and point are
    // involved, with no grid around them.
    diameter = std::nan("");
    point->SetDiameter(diameter);
    EXPECT_TRUE(std::isnan(ring.GetDiameter().GetValue()));
    EXPECT_TRUE(std::isnan(point->GetDiameter().GetValue()));
    delete point;
}
