/*
 * Checks CBBearing and its list of CBSupportPoint objects with Google Test. A bearing keeps one
 * list of support points sorted by ascending angle, and its type decides which of them are in use:
 * a lower-half bearing starts with eight points but counts only the five from 90 to 270 degrees,
 * while a full bearing uses them all. Two index schemes run through the tests. GetSupportPointAt
 * and SetSupportPoint address the whole list, while GetSupportPoint and the bolt-offset getters
 * address only the points in use. Each test gets a fresh fixture whose settings carry the point
 * limit and whose record file takes a bearing through an archive and back.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBSupportPoint.h"
#include "tests/support/RecordFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The angles of every point of the list, in list order.
std::vector<double> BearingAngles(const CBBearing& bearing)
{
    // Walks GetNumberOfAllSupportPoints rather than the count in use, so a lower-half bearing
    // yields all eight default angles, including those outside 90..270.
    std::vector<double> angles;
    for (long i = 0; i < bearing.GetNumberOfAllSupportPoints(); ++i)
        angles.push_back(bearing.GetSupportPointAt(i)->GetAngle());
    return angles;
}

class BearingTest : public testing::Test {
protected:
    // UseMachineTexts runs before every test body, so the texts are in place before the first
    // bearing is built.
    void SetUp() override { UseMachineTexts(); }

    // Writing m_Settings->limits[4] sets the bound the tests use for how many points a bearing may
    // hold.
    shafttest::ShaftSettings m_Settings;
    // Store and Load run a lambda against an archive on this file and return 0 on success; Bytes
    // and SetBytes expose and replace the raw record.
    k4test::RecordFile m_File;
};

TEST_F(BearingTest, NewBearingUsesTheLowerHalfOfEightPoints)
{
    CBBearing bearing;
    EXPECT_EQ(bearing.GetBearingType(), CBBearing::BEARING_TYPE_LOWER_HALF);
    EXPECT_EQ(BearingAngles(bearing), (std::vector<double> { 0, 45, 90, 135, 180, 225, 270, 315 }));
    // Of the eight listed points only 90, 135, 180, 225 and 270 are in use, so GetSupportPoint
    // counts from 90 and index 5 is past the end.
    EXPECT_EQ(bearing.GetNumberOfSupportPoints(), 5);
    EXPECT_EQ(bearing.GetSupportPoint(0)->GetAngle(), 90.0);
    EXPECT_EQ(bearing.GetSupportPoint(4)->GetAngle(), 270.0);
    EXPECT_EQ(bearing.GetSupportPoint(5), nullptr);
    EXPECT_FALSE(bearing.IsModified());
    EXPECT_FALSE(bearing.GetDiameter().IsDefined());
    EXPECT_EQ(bearing.GetSupportPoint(0)->GetBearing(), &bearing);

    // Switching to full puts every listed point in use without adding any, so index 0 is now the
    // 0-degree point.
    bearing.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    EXPECT_EQ(bearing.GetNumberOfSupportPoints(), 8);
    EXPECT_EQ(bearing.GetSupportPoint(0)->GetAngle(), 0.0);
    double angle = 0.0;
    // Index 8 is one past the eight points in use, so the call fails and writes UNDEFINED_VALUE
    // into its output rather than leaving it at 0.
    EXPECT_FALSE(bearing.GetSupportPointValue(angle, 8));
    EXPECT_EQ(angle, CJXUnit::UNDEFINED_VALUE);
}

TEST_F(BearingTest, ModAngleNormalises)
{
    CBBearing bearing;
    // Each pair is an input and its expected result. Whole turns come off (365 gives 5, 720 gives
    // 0) and one decimal is kept (12.34 gives 12.3). 359.7 comes out as 0 while 359.4 stays, and a
    // negative angle gives 0 rather than wrapping to 350.
    const struct {
        double in;
        double out;
    } cases[]
        = { { 365, 5 }, { 720, 0 }, { 359.7, 0 }, { 359.4, 359.4 }, { -10, 0 }, { 12.34, 12.3 }, { 45, 45 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bearing.ModAngle(c.in), c.out) << c.in;
}

TEST_F(BearingTest, AddSupportPointNormalisesAndRefusesDuplicates)
{
    CBBearing bearing;
    bearing.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    // On a full bearing with a point every 45 degrees, 360 and -30 both normalise to 0 and 90 is
    // already there, so each add is refused with the same error code.
    for (double duplicate : { 360.0, -30.0, 90.0 }) {
        EXPECT_EQ(bearing.AddSupportPoint(duplicate), nullptr) << duplicate;
        EXPECT_EQ(bearing.GetLastError(false), 304005);
    }
    // 400 normalises to 40, which falls between 0 and 45, so the new point lands at whole-list
    // index 1 and the count goes from 8 to 9.
    CBSupportPoint* added = bearing.AddSupportPoint(400);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetAngle(), 40.0);
    EXPECT_EQ(bearing.GetSupportPointAt(1), added);
    EXPECT_EQ(added->GetBearing(), &bearing);
    EXPECT_EQ(bearing.GetNumberOfAllSupportPoints(), 9);
}

TEST_F(BearingTest, LimitTakesAPointOutsideTheLowerHalfFirst)
{
    // With a limit of 8 the default lower-half bearing is already at the limit.
    m_Settings->limits[4] = 8;
    CBBearing lower;
    ASSERT_EQ(lower.GetNumberOfAllSupportPoints(), 8);
    // On the lower half the add still succeeds, because a point outside 90..270 can give way.
    ASSERT_NE(lower.AddSupportPoint(100), nullptr);
    // 0 degrees left the list to make room.
    EXPECT_EQ(BearingAngles(lower), (std::vector<double> { 45, 90, 100, 135, 180, 225, 270, 315 }));

    CBBearing full;
    full.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    // On a full bearing every point is in use, so nothing can give way and the add fails with the
    // count unchanged.
    EXPECT_EQ(full.AddSupportPoint(100), nullptr);
    EXPECT_EQ(full.GetLastError(false), 304003);
    EXPECT_EQ(full.GetNumberOfAllSupportPoints(), 8);

    // The fixed bound holds whatever the settings allow.
    m_Settings->limits[4] = 1000;
    CBBearing many;
    many.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    int added = 0;
    // The angles 3.5, 6.5, ... 297.5 never hit a multiple of 45, so only the bound can refuse
    // them. The first 52 bring the list from 8 to 60, and the other 47 fail with a different code
    // than the settings limit gave.
    for (int i = 1; i < 100; ++i) {
        if (many.AddSupportPoint(i * 3 + 0.5))
            ++added;
    }
    EXPECT_EQ(many.GetNumberOfAllSupportPoints(), 60);
    EXPECT_EQ(added, 52);
    EXPECT_EQ(many.GetLastError(false), 304004);
}

TEST_F(BearingTest, SetSupportPointKeepsTheOrder)
{
    CBBearing bearing;
    // SetSupportPoint indexes the whole list: 8 is past the end of the eight default points, and
    // -1 is refused as well.
    EXPECT_FALSE(bearing.SetSupportPoint(8, 10));
    EXPECT_EQ(bearing.GetLastError(false), 304008);
    EXPECT_FALSE(bearing.SetSupportPoint(-1, 10));
    // Its own angle is a duplicate as well.
    EXPECT_FALSE(bearing.SetSupportPoint(2, 90));
    EXPECT_EQ(bearing.GetLastError(false), 304009);
    // 405 normalises to 45, which is an existing point, so it is refused just like the unchanged
    // angle.
    EXPECT_FALSE(bearing.SetSupportPoint(2, 405));
    // Index 0 is the 0-degree point, which is not in use on a lower half. Moving it to 200
    // re-sorts the list so that it sits between 180 and 225.
    EXPECT_TRUE(bearing.SetSupportPoint(0, 200));
    EXPECT_EQ(BearingAngles(bearing), (std::vector<double> { 45, 90, 135, 180, 200, 225, 270, 315 }));
}

TEST_F(BearingTest, DeletingTakesPointsOutOfTheList)
{
    CBBearing bearing;
    // Deletion matches the angle exactly, so 44.9 finds nothing and 45 removes one point.
    EXPECT_FALSE(bearing.DeleteSupportPoint(44.9));
    EXPECT_TRUE(bearing.DeleteSupportPoint(45));
    EXPECT_EQ(bearing.GetNumberOfAllSupportPoints(), 7);

    // Between 90 and 270 the default points hold 90, 135, 180, 225 and 270. The flag decides
    // whether the two ends count, giving 5, 4 or 3 points taken, and flag 4 takes none. The call
    // returns true only when something was deleted.
    const struct {
        int flag;
        size_t taken;
    } cases[] = { { 0, 5 }, { 1, 4 }, { 2, 3 }, { 3, 4 }, { 4, 0 } };
    for (const auto& c : cases) {
        CBBearing fresh;
        EXPECT_EQ(
            fresh.DeleteSupportPointsInRange(90, 270, CBBearing::EComparisionFlag(c.flag)), c.taken > 0);
        EXPECT_EQ(8 - BearingAngles(fresh).size(), c.taken) << c.flag;
    }
    CBBearing fresh;
    // COMPARE_EXCLUDE_BOTH keeps both ends, so only 135, 180 and 225 go.
    fresh.DeleteSupportPointsInRange(90, 270, CBBearing::COMPARE_EXCLUDE_BOTH);
    EXPECT_EQ(BearingAngles(fresh), (std::vector<double> { 0, 45, 90, 270, 315 }));
}

TEST_F(BearingTest, OffsetsUseSineAndCosine)
{
    CBBearing bearing;
    const double p = 0.25;
    const double q = -0.4;
    // The expected values match p·sin a + q·cos a: 90 gives p, 0 gives q and 180 gives −q.
    EXPECT_NEAR(bearing.GetOffsetAtBoltAngle(90, p, q), p, 1e-12);
    EXPECT_NEAR(bearing.GetOffsetAtBoltAngle(0, p, q), q, 1e-12);
    EXPECT_NEAR(bearing.GetOffsetAtBoltAngle(180, p, q), -q, 1e-12);
    // An undefined angle, or either undefined input, gives UNDEFINED_VALUE.
    EXPECT_EQ(bearing.GetOffsetAtBoltAngle(CJXUnit::UNDEFINED_VALUE, p, q), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(bearing.GetOffsetAtBoltAngle(0, CJXUnit::UNDEFINED_VALUE, q), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(bearing.GetOffsetAtBoltAngle(0, p, CJXUnit::UNDEFINED_VALUE), CJXUnit::UNDEFINED_VALUE);

    // Indexes count the points in use: index 0 is the point at 90 degrees.
    EXPECT_NEAR(bearing.GetOffsetAtBoltValue(0, p, q), p, 1e-12);
    EXPECT_NEAR(bearing.GetOffsetAtBoltValue(2, p, q), -q, 1e-12);
    // Indexes 5 and -1 lie outside the five points in use and give UNDEFINED_VALUE; the string
    // form shows them as ---.
    EXPECT_EQ(bearing.GetOffsetAtBoltValue(5, p, q), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(bearing.GetOffsetAtBoltValue(-1, p, q), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(bearing.GetOffsetAtBoltString(5, p, q), "---");
    EXPECT_NE(bearing.GetOffsetAtBoltString(0, p, q), "---");
}

TEST_F(BearingTest, AngleValidationRefusesDuplicatesAndTheUpperHalf)
{
    CBBearing bearing;
    // On a lower-half bearing, point 0 in use is the 90-degree point.
    CBSupportPoint* point = bearing.GetSupportPoint(0);
    QString message;
    double value = 180.0;
    // 180 already belongs to another point of the same bearing, so validation fails.
    EXPECT_FALSE(CBSupportPoint::ValidateAngle(&value, point, message));
    value = 90.0; // its own angle
    EXPECT_TRUE(CBSupportPoint::ValidateAngle(&value, point, message));
    value = 100.0;
    EXPECT_TRUE(CBSupportPoint::ValidateAngle(&value, point, message));
    // 10 lies outside 90..270. It is refused while the bearing is lower half and accepted once it
    // is full.
    value = 10.0;
    EXPECT_FALSE(CBSupportPoint::ValidateAngle(&value, point, message));
    bearing.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    EXPECT_TRUE(CBSupportPoint::ValidateAngle(&value, point, message));
    // Unlike AddSupportPoint, ValidateAngle does not wrap, so 361 fails even on a full bearing; a
    // null value pointer fails too.
    value = 361.0;
    EXPECT_FALSE(CBSupportPoint::ValidateAngle(&value, point, message));
    EXPECT_FALSE(CBSupportPoint::ValidateAngle(nullptr, point, message));

    // A point with no bearing refuses even 10, which a full bearing would take.
    CBSupportPoint loose;
    value = 10.0;
    EXPECT_FALSE(CBSupportPoint::ValidateAngle(&value, &loose, message));

    value = 0.0;
    // A diameter of 0 is refused and 250 is accepted.
    EXPECT_FALSE(CBBearing::ValidateDiameter(&value, &bearing, message));
    value = 250.0;
    EXPECT_TRUE(CBBearing::ValidateDiameter(&value, &bearing, message));
}

TEST_F(BearingTest, FlipMirrorsTheAngles)
{
    CBBearing bearing;
    bearing.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    // Whole-list index 1 moves from 45 to 30, giving 0, 30, 90, ... 315.
    ASSERT_TRUE(bearing.SetSupportPoint(1, 30));
    // Flip maps each angle a to 360 − a and re-sorts. 0 becomes 360 rather than 0, 30 becomes 330,
    // and 315 becomes 45.
    bearing.Flip();
    EXPECT_EQ(BearingAngles(bearing), (std::vector<double> { 45, 90, 135, 180, 225, 270, 330, 360 }));
    // The list stays ascending, so adding still finds duplicates.
    EXPECT_EQ(bearing.AddSupportPoint(330), nullptr);
    EXPECT_EQ(bearing.GetLastError(false), 304005);
    // A second flip maps 360 back to 0 and 330 back to 30, restoring the list.
    bearing.Flip();
    EXPECT_EQ(BearingAngles(bearing), (std::vector<double> { 0, 30, 90, 135, 180, 225, 270, 315 }));
}

TEST_F(BearingTest, CopiesPointAtTheCopy)
{
    CBBearing source;
    source.SetBearingType(CBBearing::BEARING_TYPE_FULL);
    source.SetDiameter(300, "300");
    source.GetSupportPoint(3)->SetTotalThickness(0.5, "0.5");
    // The pointer constructor carries over the type, the diameter, all points and their thickness.
    // Each copied point names the copy as its bearing, not the source.
    CBBearing copy(&source);
    EXPECT_EQ(copy.GetBearingType(), CBBearing::BEARING_TYPE_FULL);
    EXPECT_EQ(copy.GetDiameter().GetValue(), 300.0);
    EXPECT_EQ(BearingAngles(copy), BearingAngles(source));
    EXPECT_EQ(copy.GetSupportPoint(3)->GetBearing(), &copy);
    EXPECT_EQ(copy.GetSupportPoint(3)->GetTotalThickness().GetValue(), 0.5);

    CBBearing assigned;
    // Assignment turns the default lower-half bearing into a full one with 8 points in use, and
    // its first point then belongs to the assigned bearing.
    assigned = source;
    EXPECT_EQ(assigned.GetNumberOfSupportPoints(), 8);
    EXPECT_EQ(assigned.GetSupportPoint(0)->GetBearing(), &assigned);
}

TEST_F(BearingTest, RecordKeepsTheFileOrder)
{
    CBBearing source;
    source.SetDiameter(120, "120");
    // Before the flip, in-use index 1 is the 135-degree point.
    source.GetSupportPoint(1)->SetTotalThickness(0.2, "0.2");
    source.Flip(); // 360 .. 45 after mirroring, sorted again
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    const QByteArray bytes = m_File.Bytes();
    ASSERT_GT(bytes.size(), 24);
    // The test fixes the big-endian 32-bit words at byte offsets 4 and 16 of the stored record.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 304000u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 16), 308000u);

    CBBearing read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    // Loading gives the same ascending angles, the diameter and the thickness of in-use point 1,
    // and every loaded point belongs to the loaded bearing.
    EXPECT_EQ(BearingAngles(read), BearingAngles(source));
    EXPECT_EQ(read.GetDiameter().GetValue(), 120.0);
    EXPECT_EQ(read.GetSupportPoint(1)->GetTotalThickness().GetValue(),
        source.GetSupportPoint(1)->GetTotalThickness().GetValue());
    EXPECT_EQ(read.GetSupportPointAt(0)->GetBearing(), &read);
}

TEST_F(BearingTest, RecordWithAnImpossibleCountReadsNoPoints)
{
    CBBearing source;
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    QByteArray bytes = m_File.Bytes();
    // The count follows the fixation record, the kind and the diameter.
    const int fixationLength = int(qFromBigEndian<quint32>(bytes.constData() + 12));
    const int kindAt = 12 + fixationLength;
    const int diameterLength = int(qFromBigEndian<quint32>(bytes.constData() + kindAt + 4));
    const int countAt = kindAt + 4 + diameterLength;
    ASSERT_EQ(qFromBigEndian<qint32>(bytes.constData() + countAt), 8);
    // 0x7fffffff is the largest qint32, far more points than the record holds, so loading then
    // reads none; Load's result is not checked here.
    qToBigEndian<qint32>(0x7fffffff, bytes.data() + countAt);
    ASSERT_TRUE(m_File.SetBytes(bytes));

    CBBearing read;
    m_File.Load([&](CBArchive& archive) { read.Serialize(archive); });
    EXPECT_EQ(read.GetNumberOfAllSupportPoints(), 0);
}

} // namespace
