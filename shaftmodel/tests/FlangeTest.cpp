/*
 * Checks CBFlange and CBBoltPoint: default outline and pattern sizes, the size rules that keep the
 * bolt pattern within the outline, bolt generation for each shape, centre shift and flip, polar
 * conversion, bolt-count limits, per-mode bolt offsets, the in-outline validator, record round
 * trips and copying. Each test builds fresh flanges through the FlangeTest fixture, changing
 * m_Settings before constructing the flange or making the call that should see the change. Bolt
 * lists are compared through FlangeBolts and FlangeExpectBolts in the flange's own list order, to
 * 0.01 mm.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "shaftmodel/train/CBFlange.h"
#include "tests/support/RecordFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Bolt positions in millimetres, in list order.
std::vector<std::pair<double, double>> FlangeBolts(CBFlange& flange)
{
    // Reads every bolt through GetBoltAt in index order, so the pairs keep the flange's list order
    // that the comparisons depend on; a flange with no bolts gives an empty vector.
    std::vector<std::pair<double, double>> bolts;
    for (long i = 0; i < flange.GetNumberOfBolts(); ++i) {
        CBBoltPoint* bolt = flange.GetBoltAt(i);
        bolts.emplace_back(bolt->GetX().GetValue(), bolt->GetY().GetValue());
    }
    return bolts;
}

// Compares bolts position by position within 0.01 mm on each axis, so an expected list must follow
// the flange's own bolt order, not just hold the same points.
void FlangeExpectBolts(CBFlange& flange, const std::vector<std::pair<double, double>>& expected)
{
    const auto bolts = FlangeBolts(flange);
    // ASSERT_EQ returns from this helper on a count mismatch, so the loop never indexes past the
    // shorter list; the calling test still carries on.
    ASSERT_EQ(bolts.size(), expected.size());
    for (size_t i = 0; i < bolts.size(); ++i) {
        EXPECT_NEAR(bolts[i].first, expected[i].first, 0.01) << "bolt " << i;
        EXPECT_NEAR(bolts[i].second, expected[i].second, 0.01) << "bolt " << i;
    }
}

// SetUp loads the machine texts before each test; tests change m_Settings for inch units or other
// bolt limits, and m_File is the record written by Store and read back by Load.
class FlangeTest : public testing::Test {
protected:
    void SetUp() override { UseMachineTexts(); }

    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(FlangeTest, NewFlangeHasDefaultsAndEightBolts)
{
    CBFlange flange;
    EXPECT_EQ(flange.GetFixationType(), CBFixation::FIXATION_TYPE_FLANGE);
    EXPECT_FALSE(flange.IsThermalGrowthAvailable());
    EXPECT_EQ(flange.GetFlangeShape(), CBFlange::SHAPE_CIRCLE);
    EXPECT_EQ(flange.GetBoltsShape(), CBFlange::SHAPE_CIRCLE);
    EXPECT_EQ(flange.GetMountType(), CBFlange::MOUNT_TYPE_0);
    EXPECT_EQ(flange.GetManualInputFlag(), CBFlange::MANUAL_INPUT_2);
    EXPECT_EQ(flange.GetStartingAngle(), 0.0);
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_EQ(flange.GetFlangeSize(d).GetValue(), 1200.0);
        EXPECT_EQ(flange.GetBoltsSize(d).GetValue(), 1000.0);
    }
    // The default eight bolts sit on the 1000 mm pattern circle, radius 500, every 45 degrees
    // clockwise from the top; r = 500/√2 ≈ 353.55, so bolt 1 is at (353.55, 353.55) and bolt 2 at
    // (500, 0).
    const double r = 500.0 / std::sqrt(2.0);
    FlangeExpectBolts(flange,
        { { 0, 500 }, { r, r }, { 500, 0 }, { r, -r }, { 0, -500 }, { -r, -r }, { -500, 0 }, { -r, r } });
    // Of the three shapes offered, the tests here use circle, rectangle and polygon.
    EXPECT_EQ(CBFlange::GetAvailableMountTypes().size(), 2);
    EXPECT_EQ(CBFlange::GetAvailableShapes().size(), 3);
}

TEST_F(FlangeTest, InchSettingsStartWithInchSizes)
{
    // Set before construction, the inch system makes the new flange start at a 30 in outline and
    // 25 in pattern, held in millimetres; bolt 0 at the top then lies 12.5 in from the centre.
    m_Settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBFlange flange;
    EXPECT_NEAR(flange.GetFlangeSize(DIRECTION_X).GetValue(), CJXUnit::Inch2Mm(30), 1e-9);
    EXPECT_NEAR(flange.GetBoltsSize(DIRECTION_Y).GetValue(), CJXUnit::Inch2Mm(25), 1e-9);
    ASSERT_EQ(flange.GetNumberOfBolts(), 8);
    EXPECT_NEAR(flange.GetBoltAt(0)->GetY().GetValue(), CJXUnit::Inch2Mm(12.5), 1e-6);
}

TEST_F(FlangeTest, SizeRulesKeepThePatternInsideTheOutline)
{
    CBFlange flange;
    flange.SetBoltsShape(CBFlange::SHAPE_RECTANGLE);
    // A square pattern inside the 1200 mm circle shrinks to the inscribed square, 1200/√2 ≈ 848.53
    // mm a side, so its corners stay on the outline.
    EXPECT_NEAR(flange.GetBoltsSize(DIRECTION_X).GetValue(), 1200 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(flange.GetBoltsSize(DIRECTION_Y).GetValue(), 1200 / std::sqrt(2.0), 1e-9);

    // Setting one side of the square pattern to 900 sets the other too, and the circle outline
    // grows to the square's diagonal, 900·√2 ≈ 1272.79 mm, instead of the size being refused.
    EXPECT_TRUE(flange.SetBoltsSize(900, "900", DIRECTION_X));
    EXPECT_EQ(flange.GetBoltsSize(DIRECTION_X).GetValue(), 900.0);
    EXPECT_EQ(flange.GetBoltsSize(DIRECTION_Y).GetValue(), 900.0);
    EXPECT_NEAR(flange.GetFlangeSize(DIRECTION_X).GetValue(), 900 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(flange.GetFlangeSize(DIRECTION_Y).GetValue(), 900 * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(flange.GetNumberOfBolts(), 8);

    // A rectangular outline limits its own direction only.
    CBFlange rectangle;
    rectangle.SetFlangeShape(CBFlange::SHAPE_RECTANGLE);
    EXPECT_TRUE(rectangle.SetFlangeSize(800, "800", DIRECTION_Y));
    EXPECT_EQ(rectangle.GetBoltsSize(DIRECTION_Y).GetValue(), 800.0);
    EXPECT_EQ(rectangle.GetBoltsSize(DIRECTION_X).GetValue(), 1000.0);

    // A diamond outline around a circle pattern.
    CBFlange diamond;
    diamond.SetFlangeShape(CBFlange::SHAPE_POLYGON);
    // The circle pattern must fit a diamond whose diagonals are 1200 mm; the circle inscribed in
    // it has diameter 1200/√2 ≈ 848.53 mm, the same figure as the square case.
    EXPECT_NEAR(diamond.GetBoltsSize(DIRECTION_X).GetValue(), 1200 / std::sqrt(2.0), 1e-9);
}

TEST_F(FlangeTest, UndefinedAndUnchangedSizes)
{
    CBFlange flange;
    // An undefined outline size is accepted, not refused: the setter returns true, the size reads
    // as undefined and every bolt is removed.
    EXPECT_TRUE(flange.SetFlangeSize(CJXUnit::UNDEFINED_VALUE, "", DIRECTION_X));
    EXPECT_EQ(flange.GetNumberOfBolts(), 0);
    EXPECT_FALSE(flange.GetFlangeSize(DIRECTION_X).IsDefined());

    // Sizes are stored by number, so an unchanged value comes with no text.
    CBFlange other;
    ASSERT_TRUE(other.SetFlangeSize(1300, "", DIRECTION_X));
    other.GetBoltAt(0)->SetTotalThickness(0.3, "0.3");
    // Setting the same 1300 again succeeds and leaves the bolts untouched, so bolt 0 keeps its 0.3
    // thickness.
    EXPECT_TRUE(other.SetFlangeSize(1300, "", DIRECTION_X));
    EXPECT_EQ(other.GetBoltAt(0)->GetTotalThickness().GetValue(), 0.3);
    // The pattern size regenerates the bolts even when unchanged.
    EXPECT_TRUE(other.SetBoltsSize(1000, "", DIRECTION_X));
    ASSERT_EQ(other.GetNumberOfBolts(), 8);
    // After that regeneration bolt 0 no longer has the 0.3 thickness set above.
    EXPECT_NE(other.GetBoltAt(0)->GetTotalThickness().GetValue(), 0.3);
}

TEST_F(FlangeTest, CentreShiftMovesTheBolts)
{
    CBFlange flange;
    const double x0 = flange.GetBoltAt(2)->GetX().GetValue();
    // Bolt coordinates are held relative to the centre: moving the centre 10 mm in +X takes bolt 2
    // from X 500 to 490 without generating new bolts.
    flange.SetCenterXValue(10, "10");
    EXPECT_EQ(flange.GetCenterXValue().GetValue(), 10.0);
    EXPECT_NEAR(flange.GetBoltAt(2)->GetX().GetValue(), x0 - 10, 1e-9);
    // A regenerated pattern is placed relative to the centre again.
    ASSERT_TRUE(flange.GenerateBolts(4));
    FlangeExpectBolts(flange, { { -10, 500 }, { 490, 0 }, { -10, -500 }, { -510, 0 } });

    // Flip changes the sign of the centre X and of every bolt X, so (490, 0) becomes (−490, 0);
    // two flips restore the first layout.
    flange.Flip();
    EXPECT_EQ(flange.GetCenterXValue().GetValue(), -10.0);
    FlangeExpectBolts(flange, { { 10, 500 }, { -490, 0 }, { 10, -500 }, { 510, 0 } });
    flange.Flip();
    FlangeExpectBolts(flange, { { -10, 500 }, { 490, 0 }, { -10, -500 }, { -510, 0 } });
}

TEST_F(FlangeTest, BoltPolarAngleRunsFromTheTop)
{
    const struct {
        double x, y, angle, radius;
    } cases[] = { { 0, -50, 180, 50 }, { 50, 0, 90, 50 }, { -0.1, 100, -0.0573, 100 }, { -50, 0, 270, 50 } };
    for (const auto& c : cases) {
        CBBoltPoint bolt;
        bolt.SetX(c.x, "");
        bolt.SetY(c.y, "");
        // XY2RadAngle switches the bolt to polar mode; RadAngle2XY afterwards must give back the
        // same coordinates to 1e-9.
        bolt.XY2RadAngle();
        EXPECT_FALSE(bolt.GetXYMode());
        EXPECT_NEAR(bolt.GetAngle().GetValue(), c.angle, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(bolt.GetRadious().GetValue(), c.radius, 1e-3);
        bolt.RadAngle2XY();
        EXPECT_NEAR(bolt.GetX().GetValue(), c.x, 1e-9);
        EXPECT_NEAR(bolt.GetY().GetValue(), c.y, 1e-9);
    }
    // A bolt with no coordinates still switches to polar mode, but its angle stays undefined.
    CBBoltPoint undefined;
    undefined.XY2RadAngle();
    EXPECT_FALSE(undefined.GetXYMode());
    EXPECT_FALSE(undefined.GetAngle().IsDefined());
}

TEST_F(FlangeTest, GeneratesPatternsOfEveryShape)
{
    CBFlange flange;
    // The starting angle is in radians: π/8 is 22.5 degrees, so bolt 0 is at (500·sin 22.5°,
    // 500·cos 22.5°) ≈ (191.34, 461.94), and bolt 2 at 112.5° has X ≈ 461.94.
    flange.SetStartingAngle(M_PI / 8);
    ASSERT_TRUE(flange.GenerateBolts(8));
    EXPECT_NEAR(flange.GetBoltAt(0)->GetX().GetValue(), 191.34, 0.01);
    EXPECT_NEAR(flange.GetBoltAt(0)->GetY().GetValue(), 461.94, 0.01);
    EXPECT_NEAR(flange.GetBoltAt(2)->GetX().GetValue(), 461.94, 0.01);

    CBFlange rectangle;
    rectangle.SetFlangeShape(CBFlange::SHAPE_RECTANGLE);
    rectangle.SetBoltsShape(CBFlange::SHAPE_RECTANGLE);
    ASSERT_TRUE(rectangle.SetBoltsSize(400, "", DIRECTION_X));
    ASSERT_TRUE(rectangle.SetBoltsSize(200, "", DIRECTION_Y));
    // Six bolts on the 400 by 200 rectangle, corners at (±200, ±100), are listed clockwise from
    // the top-left corner and include no bolt in the middle of the bottom side.
    ASSERT_TRUE(rectangle.GenerateBolts(6));
    FlangeExpectBolts(
        rectangle, { { -200, 100 }, { 0, 100 }, { 200, 100 }, { 200, 0 }, { 200, -100 }, { -200, -100 } });

    CBFlange diamond;
    diamond.SetFlangeShape(CBFlange::SHAPE_POLYGON);
    diamond.SetBoltsShape(CBFlange::SHAPE_POLYGON);
    ASSERT_TRUE(diamond.SetFlangeSize(1000, "", DIRECTION_X));
    ASSERT_TRUE(diamond.SetBoltsSize(400, "", DIRECTION_X));
    ASSERT_TRUE(diamond.SetBoltsSize(200, "", DIRECTION_Y));
    // Four bolts on a 400 by 200 diamond pattern land on its vertices, half of each size from the
    // centre, clockwise from the top.
    ASSERT_TRUE(diamond.GenerateBolts(4));
    FlangeExpectBolts(diamond, { { 0, 100 }, { 200, 0 }, { 0, -100 }, { -200, 0 } });
}

TEST_F(FlangeTest, GenerateBoltsLimits)
{
    CBFlange flange;
    // A refused count leaves the current bolts in place: 51 fails at the default settings and the
    // flange keeps its eight bolts.
    EXPECT_FALSE(flange.GenerateBolts(51));
    EXPECT_EQ(flange.GetLastError(false), 309010);
    EXPECT_EQ(flange.GetNumberOfBolts(), 8);
    // With limits[5] raised to 200, 100 bolts are still refused, with a different error number
    // than the 51 case, while 99 pass.
    m_Settings->limits[5] = 200;
    EXPECT_FALSE(flange.GenerateBolts(100));
    EXPECT_EQ(flange.GetLastError(false), 309011);
    EXPECT_TRUE(flange.GenerateBolts(99));
    EXPECT_EQ(flange.GetNumberOfBolts(), 99);
    // AddBolt signals failure with nullptr and an error number: 309008 at 99 bolts here, 309007
    // further down at 50 bolts under a limits[5] of 50.
    EXPECT_EQ(flange.AddBolt(1, 1, true), nullptr);
    EXPECT_EQ(flange.GetLastError(false), 309008);
    // Zero is an accepted count and empties the list.
    EXPECT_TRUE(flange.GenerateBolts(0));
    EXPECT_EQ(flange.GetNumberOfBolts(), 0);

    m_Settings->limits[5] = 50;
    ASSERT_TRUE(flange.GenerateBolts(50));
    EXPECT_EQ(flange.AddBolt(1, 1, true), nullptr);
    EXPECT_EQ(flange.GetLastError(false), 309007);
    // DeleteBoltAt takes only indices 0 to count − 1: on 50 bolts, −1 and 50 fail and 49 removes
    // the last.
    EXPECT_FALSE(flange.DeleteBoltAt(-1));
    EXPECT_EQ(flange.GetLastError(false), 309014);
    EXPECT_FALSE(flange.DeleteBoltAt(50));
    EXPECT_TRUE(flange.DeleteBoltAt(49));
    EXPECT_EQ(flange.GetNumberOfBolts(), 49);
}

TEST_F(FlangeTest, BoltOffsetsPerResultMode)
{
    CBFlange flange; // circle 1200 outline, pattern 1000
    // An outline of 1000 both ways still holds the 1000 mm pattern circle, so all eight bolts
    // remain.
    ASSERT_TRUE(flange.SetFlangeSize(1000, "", DIRECTION_X));
    ASSERT_TRUE(flange.SetFlangeSize(1000, "", DIRECTION_Y));
    ASSERT_EQ(flange.GetNumberOfBolts(), 8);
    // Bolt 2 stands at X 500, bolt 6 at X -500.
    const double a = 0.001;
    // lift = 1000·sin(0.001) ≈ 0.99999983 is what the angle a makes over the 1000 mm between bolts
    // 2 and 6.
    const double lift = 1000 * std::sin(a);
    // The modes differ in which point reads zero: lowest point gives bolt 2 zero and bolt 6 the
    // full lift, highest point gives bolt 2 −lift and bolt 6 zero, and centre gives bolt 2
    // −lift/2.
    EXPECT_NEAR(flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_LOWEST_POINT), 0, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(6, a, 0, CBFlange::RESULT_MODE_LOWEST_POINT), lift, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_HIGHEST_POINT), -lift, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(6, a, 0, CBFlange::RESULT_MODE_HIGHEST_POINT), 0, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_LOWEST_BOLT), 0, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(6, a, 0, CBFlange::RESULT_MODE_HIGHEST_BOLT), 0, 1e-9);
    EXPECT_NEAR(flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_HIGHEST_BOLT), -lift, 1e-9);
    const double centred = flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_CENTER);
    EXPECT_NEAR(centred, -lift / 2, 1e-9);

    // With zero angle all five modes, cast from 0 to 4, give 0 for every bolt.
    for (int mode = 0; mode <= 4; ++mode) {
        for (long i = 0; i < 8; ++i)
            EXPECT_NEAR(flange.GetBoltOffsetValue(i, 0, 0, CBFlange::EResultMode(mode)), 0, 1e-12);
    }

    // Mount type 1 turns the sign of the centre-mode offset round, giving bolt 2 +lift/2.
    flange.SetMountType(CBFlange::MOUNT_TYPE_1);
    EXPECT_NEAR(flange.GetBoltOffsetValue(2, a, 0, CBFlange::RESULT_MODE_CENTER), -centred, 1e-12);

    // An index outside 0..7 or an undefined angle yields CJXUnit::UNDEFINED_VALUE; the string form
    // gives the undefined string for a bad index and non-empty text for a valid one.
    EXPECT_EQ(flange.GetBoltOffsetValue(-1, a, 0, CBFlange::RESULT_MODE_CENTER), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(flange.GetBoltOffsetValue(8, a, 0, CBFlange::RESULT_MODE_CENTER), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(flange.GetBoltOffsetValue(0, CJXUnit::UNDEFINED_VALUE, 0, CBFlange::RESULT_MODE_CENTER),
        CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(
        flange.GetBoltOffsetString(8, a, 0, CBFlange::RESULT_MODE_CENTER), CBValue().GetUndefinedString());
    EXPECT_FALSE(flange.GetBoltOffsetString(2, a, 0, CBFlange::RESULT_MODE_CENTER).isEmpty());
}

TEST_F(FlangeTest, BoltInsideTheOutline)
{
    CBFlange flange; // circle of 1200
    // The context names which coordinate the candidate value replaces, for which bolt of which
    // flange; the bolt's other coordinate is taken as it stands.
    CBFlange::SBoltInFlangeContext context { CBFlange::BOLT_COORDINATE_X, &flange, flange.GetBoltAt(2) };
    flange.GetBoltAt(2)->SetY(0, "");
    QString message;
    // With Y 0 the bolt may reach X 600 on the 1200 mm circle exactly, the bound being inclusive;
    // 600.1 falls outside, and with Y 1 even X 600 is out, since √(600² + 1) > 600.
    double x = 600;
    EXPECT_TRUE(CBFlange::ValidateBoltInFlange(&x, &context, message));
    x = 600.1;
    EXPECT_FALSE(CBFlange::ValidateBoltInFlange(&x, &context, message));
    flange.GetBoltAt(2)->SetY(1, "");
    x = 600;
    EXPECT_FALSE(CBFlange::ValidateBoltInFlange(&x, &context, message));

    // In radius mode the value is checked against the 600 mm outline radius: 590 passes, 610
    // fails, and a null value or a null bolt is refused.
    context.coordinate = CBFlange::BOLT_COORDINATE_RADIUS;
    double radius = 590;
    EXPECT_TRUE(CBFlange::ValidateBoltInFlange(&radius, &context, message));
    radius = 610;
    EXPECT_FALSE(CBFlange::ValidateBoltInFlange(&radius, &context, message));
    EXPECT_FALSE(CBFlange::ValidateBoltInFlange(nullptr, &context, message));
    context.bolt = nullptr;
    EXPECT_FALSE(CBFlange::ValidateBoltInFlange(&radius, &context, message));
}

TEST_F(FlangeTest, RecordRoundTrips)
{
    CBFlange source;
    source.SetFlangeShape(CBFlange::SHAPE_RECTANGLE);
    source.SetMountType(CBFlange::MOUNT_TYPE_1);
    source.SetXYDisplay(CBFlange::EDisplayMode(1));
    source.SetManualInputFlag(CBFlange::MANUAL_INPUT_CONFIRMED);
    source.SetStartingAngle(0.25);
    source.SetCenterYValue(-20, "-20");
    ASSERT_TRUE(source.GenerateBolts(5));
    source.GetBoltAt(1)->XY2RadAngle();
    source.GetBoltAt(3)->SetTotalThickness(0.4, "0.4");
    // The test treats a 0 from Store and Load as success.
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    const QByteArray bytes = m_File.Bytes();
    // The record is big-endian: the word at offset 4 holds 309000, and the word at offset 16 holds
    // 308000.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 309000u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 16), 308000u);

    CBFlange read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetFlangeShape(), CBFlange::SHAPE_RECTANGLE);
    EXPECT_EQ(read.GetMountType(), CBFlange::MOUNT_TYPE_1);
    EXPECT_EQ(read.GetXYDisplay(), CBFlange::EDisplayMode(1));
    EXPECT_EQ(read.GetManualInputFlag(), CBFlange::MANUAL_INPUT_CONFIRMED);
    EXPECT_EQ(read.GetStartingAngle(), 0.25);
    EXPECT_EQ(read.GetCenterYValue().GetValue(), -20.0);
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_EQ(read.GetFlangeSize(d).GetValue(), source.GetFlangeSize(d).GetValue());
        EXPECT_EQ(read.GetBoltsSize(d).GetValue(), source.GetBoltsSize(d).GetValue());
    }
    ASSERT_EQ(read.GetNumberOfBolts(), 5);
    // Bolt 1 stays in polar mode and bolt 3 keeps its thickness after the round trip, so per-bolt
    // state is stored along with positions.
    EXPECT_FALSE(read.GetBoltAt(1)->GetXYMode());
    EXPECT_EQ(read.GetBoltAt(3)->GetTotalThickness().GetValue(), 0.4);
    const auto readBolts = FlangeBolts(read);
    const auto sourceBolts = FlangeBolts(source);
    for (size_t i = 0; i < readBolts.size(); ++i) {
        EXPECT_NEAR(readBolts[i].first, sourceBolts[i].first, 1e-9);
        EXPECT_NEAR(readBolts[i].second, sourceBolts[i].second, 1e-9);
    }

    // An unknown manual-input mode reads as 3; a huge bolt count reads none.
    QByteArray changed = bytes;
    // The field sits 12 bytes before the end of the record; writing first 0 and then 7 there shows
    // both read back as MANUAL_INPUT_3 without failing the load.
    const int modeAt = changed.size() - 12;
    for (qint32 mode : { 0, 7 }) {
        qToBigEndian<qint32>(mode, changed.data() + modeAt);
        ASSERT_TRUE(m_File.SetBytes(changed));
        CBFlange odd;
        ASSERT_EQ(m_File.Load([&](CBArchive& archive) { odd.Serialize(archive); }), 0);
        EXPECT_EQ(odd.GetManualInputFlag(), CBFlange::MANUAL_INPUT_3);
    }
}

TEST_F(FlangeTest, CopiesTakeEverything)
{
    CBFlange source;
    source.SetBoltsShape(CBFlange::SHAPE_POLYGON);
    source.SetStartingAngle(0.5);
    ASSERT_TRUE(source.GenerateBolts(6));
    // The pointer constructor and the assignment operator must both carry shape, starting angle
    // and the six generated bolts.
    CBFlange copy(&source);
    EXPECT_EQ(copy.GetBoltsShape(), CBFlange::SHAPE_POLYGON);
    EXPECT_EQ(copy.GetStartingAngle(), 0.5);
    EXPECT_EQ(copy.GetNumberOfBolts(), 6);
    CBFlange assigned;
    assigned = source;
    // Vectors of pairs compare exactly, not within a tolerance, so assignment must reproduce every
    // bolt coordinate bit for bit.
    EXPECT_EQ(FlangeBolts(assigned), FlangeBolts(source));
}

} // namespace
