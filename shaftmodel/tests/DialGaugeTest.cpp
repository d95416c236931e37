/*
 * Exercises dial-gauge alignment: the setup holding gauge type, dimensions and sag, the static
 * helpers that normalise and compare four-reading sets, and the double-reversed calculator that
 * turns reverse-indicator readings into angles and offsets and back. It also covers the
 * measurement that combines setup and readings into coupling results. Readings come in sets of
 * four by position 0 to 3. A set counts as normalised when its first reading is within 1e-4 of
 * zero and r0 + r2 matches r1 + r3. Measurements report results through GetAngle and GetOffset per
 * direction, write readings back from results, check themselves with message codes, validate
 * entries by distance unit and round-trip through the archive.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBDialGaugeBase.h"
#include "shaftmodel/measurements/CBDialGaugeDoubleReversed.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Reversed = CBDialGaugeDoubleReversed;
using GaugeSetup = CBDialGaugeSetup;
// Tolerance for comparing computed readings and parameters.
const double kGaugeTestEps = 1e-9;

// Writes the four readings of a set in position order.
void GaugeTestSet(CBValue (&set)[4], double r0, double r1, double r2, double r3)
{
    CBDialGaugeBase::SetReadings(set, r0, r1, r2, r3);
}

// Expected values are matched position by position within eps, with the index in any failure
// message.
void GaugeTestExpectSet(const CBValue (&set)[4], std::vector<double> expected, double eps = kGaugeTestEps)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(set[i].GetValue(), expected[size_t(i)], eps) << "reading " << i;
}

// Counts signalModified emissions from the object, so create it just before the calls being
// counted. The lambda captures this, so the counter has to stay where it was built.
struct GaugeTestSignals {
    explicit GaugeTestSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// The rim-and-face example: D0 100, D1 50, axial (0, 0.02, 0.10, 0.08), radial (0, 0.30, 0.40, 0.10).
void GaugeTestFillExample(CBDialGaugeMeasurement& m, GaugeSetup::EDialGaugeSetupType type)
{
    m.SetGaugeSetupType(type);
    m.SetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE, 100, "100");
    m.SetDimension(GaugeSetup::DIMENSION_FACE_RADIUS, 50, "50");
    const double axial[4] = { 0, 0.02, 0.10, 0.08 };
    const double radial[4] = { 0, 0.30, 0.40, 0.10 };
    for (int i = 0; i < 4; ++i) {
        m.GetReadingAxial(CBDialGaugeBase::EReadingPosition(i)) = axial[i];
        m.GetReadingRadial(CBDialGaugeBase::EReadingPosition(i)) = radial[i];
    }
}

} // namespace

class DialGaugeTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // Text ids are mapped to short markers, so Check messages compare as joined marker strings
        // and the range message shows its %1 and %2 bounds.
        k4test::UseEnglishTexts({ { 296, "[no D0]" }, { 294, "[no D2]" }, { 295, "[D zero]" }, { 292, "[no D1]" },
            { 293, "[D1 zero]" }, { 297, "[no reading]" }, { 389, "no value" }, { 181, "range %1 to %2" } });
    }
    shafttest::ShaftSettings m_Settings;
};

TEST_F(DialGaugeTest, SetupDefinitionFollowsTheType)
{
    GaugeSetup setup;
    // A new setup is type rim-and-face 1 with nothing entered. AnythingDefined(true) already
    // reports it as defined; AnythingDefined(false) does not.
    EXPECT_EQ(setup.GetGaugeSetupType(), GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    EXPECT_FALSE(setup.IsDialGaugeSetupDefined());
    EXPECT_TRUE(setup.IsDialGaugeSetupAnythingDefined(true));
    EXPECT_FALSE(setup.IsDialGaugeSetupAnythingDefined(false));

    setup.SetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE, 200, "200");
    setup.SetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE, 50, "50");
    EXPECT_FALSE(setup.IsDialGaugeSetupDefined()); // type 1 needs the face radius
    // The reverse indicator needs only the two distances set here, D0 200 and coupling distance
    // 50.
    setup.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    EXPECT_TRUE(setup.IsDialGaugeSetupDefined());
    setup.SetDimension(GaugeSetup::DIMENSION_FACE_RADIUS, 40, "40");
    // Type none is never defined, but the entered dimensions still count for
    // AnythingDefined(false).
    setup.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_NONE);
    EXPECT_FALSE(setup.IsDialGaugeSetupDefined());
    EXPECT_TRUE(setup.IsDialGaugeSetupAnythingDefined(false));

    // A sag alone is enough for AnythingDefined(false).
    GaugeSetup sagOnly;
    sagOnly.SetSag(GaugeSetup::SAG_RADIAL, 0.02, "0.02");
    EXPECT_TRUE(sagOnly.IsDialGaugeSetupAnythingDefined(false));

    GaugeTestSignals modified(setup);
    // Clearing emits at least one modification signal and returns the type to rim-and-face 1.
    setup.ClearSetup();
    EXPECT_GE(modified.count, 1);
    EXPECT_EQ(setup.GetGaugeSetupType(), GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    EXPECT_FALSE(setup.IsDialGaugeSetupAnythingDefined(false));
}

TEST_F(DialGaugeTest, CopyGaugeDimensionsFillsOnlyWhatIsMissing)
{
    GaugeSetup full;
    full.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3);
    full.SetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE, 100, "100");
    full.SetDimension(GaugeSetup::DIMENSION_FACE_RADIUS, 60, "60");
    full.SetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE, 30, "30");
    full.SetSag(GaugeSetup::SAG_AXIAL, 0.01, "0.01");
    GaugeSetup partial;
    partial.SetDimension(GaugeSetup::DIMENSION_FACE_RADIUS, 45, "45");
    // Only undefined dimensions are taken: the offset and coupling distances come from full, the
    // face radius 45 stays, and neither the type nor the sag is copied.
    partial.CopyGaugeDimensions(full);
    EXPECT_EQ(partial.GetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue(), 100.0);
    EXPECT_EQ(partial.GetDimension(GaugeSetup::DIMENSION_FACE_RADIUS).GetValue(), 45.0);
    EXPECT_EQ(partial.GetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE).GetValue(), 30.0);
    EXPECT_EQ(partial.GetGaugeSetupType(), GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    EXPECT_FALSE(partial.GetSag(GaugeSetup::SAG_AXIAL).IsDefined());
}

TEST_F(DialGaugeTest, NormalisationAndComparison)
{
    double r[4] = { 1, 4, 3, 2 };
    // Normalising (1, 4, 3, 2) gives the same set as rebuilding from r2 − r0 = 2 and r3 − r1 = −2,
    // which is (0, (2 + 2)/2, 2, (2 − 2)/2).
    ASSERT_TRUE(CBDialGaugeBase::NormalizeReadings(r[0], r[1], r[2], r[3]));
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double> { 0, 2, 2, 0 }));

    // (0, 1, 0, 1) fails because r0 + r2 = 0 against r1 + r3 = 2. A first reading of 0.0002 is too
    // far from zero, while 0.00005 is close enough. An undefined reading fails outright.
    const struct {
        std::vector<double> set;
        bool normalized;
    } cases[] = {
        { { 0, 1, 0, -1 }, true },
        { { 0, 1, 2, 1 }, true },
        { { 0, 1, 0, 1 }, false },
        { { 0.00005, 1, 2, 1 }, true },
        { { 0.0002, 1, 2, 1 }, false },
        { { 0, k4test::kUndefined, 2, 1 }, false },
    };
    for (const auto& c : cases) {
        CBValue set[4];
        GaugeTestSet(set, c.set[0], c.set[1], c.set[2], c.set[3]);
        EXPECT_EQ(CBDialGaugeBase::IsReadingsNormalized(set), c.normalized) << testing::PrintToString(c.set);
    }

    CBValue withHole[4];
    GaugeTestSet(withHole, 1, k4test::kUndefined, 3, 2);
    // A set with a hole cannot be normalised, and all its readings stay as they were.
    EXPECT_FALSE(CBDialGaugeBase::NormalizeReadings(withHole));
    GaugeTestExpectSet(withHole, { 1, k4test::kUndefined, 3, 2 });

    CBValue rebuilt[4];
    // From (2, 1) the set is (0, (2 − 1)/2, 2, (2 + 1)/2): the first value becomes r2 and the
    // second becomes r3 − r1.
    EXPECT_TRUE(CBDialGaugeBase::SetRecalculatedValues(rebuilt, 2, 1));
    GaugeTestExpectSet(rebuilt, { 0, 0.5, 2, 1.5 });

    // Compare accepts a difference up to 1e-4 inclusive, and the signs count.
    EXPECT_FALSE(CBDialGaugeBase::Compare(1, -1));
    EXPECT_TRUE(CBDialGaugeBase::Compare(1, 1.00005));
    EXPECT_TRUE(CBDialGaugeBase::Compare(0, 0.0001)); // the bound counts
    EXPECT_FALSE(CBDialGaugeBase::Compare(1, 1.0002));
}

TEST_F(DialGaugeTest, ReverseIndicatorBothWays)
{
    // Against length 0, a length of 40 moves r2 of each set by 0.04 (0.001 × 40) and r3 − r1 by
    // 0.02 (0.0005 × 40), in magnitude.
    const struct {
        double length;
        std::vector<double> first;
        std::vector<double> second;
    } cases[] = {
        { 0, { 0, -0.175, -0.1, 0.075 }, { 0, -0.125, -0.3, -0.175 } },
        { 40, { 0, -0.145, -0.06, 0.085 }, { 0, -0.155, -0.34, -0.185 } },
    };
    for (const auto& c : cases) {
        Reversed calculator;
        // Recalculate derives both reading sets from these parameters. The 50, 200 and length
        // arguments must match those later given to Calculate for the round trip to hold.
        calculator.SetParameters(Reversed::PARAMETER_HORIZONTAL_ANGLE, 0.0005);
        calculator.SetParameters(Reversed::PARAMETER_VERTICAL_ANGLE, -0.001);
        calculator.SetParameters(Reversed::PARAMETER_HORIZONTAL_OFFSET, 0.05);
        calculator.SetParameters(Reversed::PARAMETER_VERTICAL_OFFSET, 0.1);
        ASSERT_TRUE(calculator.Recalculate(k4test::kUndefined, k4test::kUndefined, 50, 200, c.length));
        CBValue first[4];
        CBValue second[4];
        calculator.GetMR(first);
        calculator.GetSR(second);
        GaugeTestExpectSet(first, c.first);
        GaugeTestExpectSet(second, c.second);

        // A fresh calculator given only the readings must recover all four parameters.
        Reversed back;
        back.SetMR(first);
        back.SetSR(second);
        ASSERT_TRUE(back.Calculate(k4test::kUndefined, k4test::kUndefined, 50, 200, c.length));
        EXPECT_NEAR(back.GetParameter(Reversed::PARAMETER_HORIZONTAL_ANGLE), 0.0005, kGaugeTestEps);
        EXPECT_NEAR(back.GetParameter(Reversed::PARAMETER_VERTICAL_ANGLE), -0.001, kGaugeTestEps);
        EXPECT_NEAR(back.GetParameter(Reversed::PARAMETER_HORIZONTAL_OFFSET), 0.05, kGaugeTestEps);
        EXPECT_NEAR(back.GetParameter(Reversed::PARAMETER_VERTICAL_OFFSET), 0.1, kGaugeTestEps);
    }
}

TEST_F(DialGaugeTest, ReverseIndicatorEdges)
{
    Reversed calculator;
    CBValue first[4];
    CBValue second[4];
    GaugeTestSet(first, 0, -0.175, -0.1, 0.075);
    GaugeTestSet(second, 0, -0.125, -0.3, -0.175);
    calculator.SetMR(first);
    calculator.SetSR(second);
    // D = 0: true, nothing to give.
    EXPECT_TRUE(calculator.Calculate(k4test::kUndefined, k4test::kUndefined, 50, 0, 0));
    EXPECT_FALSE(calculator.CheckParameters(Reversed::PARAMETERS_RESULTS));
    // An undefined coupling length: false, nothing changes.
    calculator.SetParameters(Reversed::PARAMETER_VERTICAL_ANGLE, 0.5);
    EXPECT_FALSE(calculator.Calculate(0, 0, 50, 200, k4test::kUndefined));
    EXPECT_EQ(calculator.GetParameter(Reversed::PARAMETER_VERTICAL_ANGLE), 0.5);
    EXPECT_FALSE(calculator.Recalculate(0, 0, 50, 200, k4test::kUndefined));

    EXPECT_EQ(calculator.GetParameter(Reversed::EDoubleReversedParameters(0x3)), k4test::kUndefined);
    EXPECT_TRUE(calculator.CheckParameters(0));
    // PARAMETER_M1 reads back the second reading of the MR set as given.
    EXPECT_EQ(calculator.GetParameter(Reversed::PARAMETER_M1), -0.175);

    // A set that is not normalised gives the results of its normalised form;
    // a sag changes only the vertical values.
    Reversed normal;
    // The reference result: the normalised set with no sag.
    normal.SetMR(first);
    normal.SetSR(second);
    ASSERT_TRUE(normal.Calculate(0, 0, 50, 200, 0));
    Reversed shifted;
    CBValue moved[4];
    // The same set lifted by 1 is not normalised (r0 = 1), yet its horizontal results equal those
    // of the original.
    GaugeTestSet(moved, 1, 1 - 0.175, 1 - 0.1, 1 + 0.075);
    shifted.SetMR(moved);
    shifted.SetSR(second);
    // The first argument carries the 0.02 sag.
    ASSERT_TRUE(shifted.Calculate(0.02, 0, 50, 200, 0));
    EXPECT_NEAR(shifted.GetParameter(Reversed::PARAMETER_HORIZONTAL_ANGLE),
        normal.GetParameter(Reversed::PARAMETER_HORIZONTAL_ANGLE), kGaugeTestEps);
    EXPECT_NEAR(shifted.GetParameter(Reversed::PARAMETER_HORIZONTAL_OFFSET),
        normal.GetParameter(Reversed::PARAMETER_HORIZONTAL_OFFSET), kGaugeTestEps);
    EXPECT_GT(std::fabs(shifted.GetParameter(Reversed::PARAMETER_VERTICAL_ANGLE)
                  - normal.GetParameter(Reversed::PARAMETER_VERTICAL_ANGLE)),
        1e-6);
}

TEST_F(DialGaugeTest, RimAndFaceResults)
{
    // The expected offsets decompose as half the radial differences, (0.10 − 0.30)/2 = −0.1
    // horizontal and 0.40/2 = 0.2 vertical, plus the angle sines times D0 100 (0.06 and 0.1). Type
    // 1 flips the radial part, giving 0.1 + 0.06 = 0.16 and −0.2 + 0.1 = −0.10. Type 4 keeps it,
    // giving −0.04 and 0.30, and reverses the angle sign.
    const struct {
        GaugeSetup::EDialGaugeSetupType type;
        double sign;
        double offsetH;
        double offsetV;
    } cases[] = {
        { GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1, 1, 0.16, -0.10 },
        { GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4, -1, -0.04, 0.30 },
    };
    for (const auto& c : cases) {
        CBDialGaugeMeasurement m;
        GaugeTestFillExample(m, c.type);
        double value = 0;
        ASSERT_TRUE(m.GetAngle(value, DIRECTION_X));
        // The sine is the axial difference over twice the face radius: (0.08 − 0.02)/100 = 0.0006
        // horizontal and 0.10/100 = 0.001 vertical.
        EXPECT_NEAR(value, c.sign * std::asin(0.0006), kGaugeTestEps);
        ASSERT_TRUE(m.GetAngle(value, DIRECTION_Y));
        EXPECT_NEAR(value, c.sign * std::asin(0.001), kGaugeTestEps);
        ASSERT_TRUE(m.GetOffset(value, DIRECTION_X));
        EXPECT_NEAR(value, c.offsetH, kGaugeTestEps);
        ASSERT_TRUE(m.GetOffset(value, DIRECTION_Y));
        EXPECT_NEAR(value, c.offsetV, kGaugeTestEps);
        // With all four readings in both sets, a rim-and-face measurement reports reliability 3.
        EXPECT_EQ(m.GetReliability(), 3);
        EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 4);
    }
}

TEST_F(DialGaugeTest, InverseWritesTheReadingsBack)
{
    CBDialGaugeMeasurement m;
    GaugeTestFillExample(m, GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    // The readings are cleared first, so the checked values can only come from the inverse.
    m.ClearMeasurementData();
    ASSERT_TRUE(m.CalculateValuesFromCouplingResults(std::asin(0.0006), std::asin(0.001), 0.16, -0.10));
    const double axial[4] = { 0, 0.02, 0.10, 0.08 };
    const double radial[4] = { 0, 0.30, 0.40, 0.10 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.GetRAxial(CBDialGaugeBase::EReadingPosition(i)), axial[i], kGaugeTestEps);
        EXPECT_NEAR(m.GetRRadial(CBDialGaugeBase::EReadingPosition(i)), radial[i], kGaugeTestEps);
    }
    // An undefined offset counts as 0 for rim and face...
    EXPECT_TRUE(m.CalculateValuesFromCouplingResults(0.0, 0.0, k4test::kUndefined, 0.0));
    // ...but makes the reverse indicator fail, leaving no reading.
    m.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    m.SetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE, 50, "50");
    // The failed call also clears the readings the previous call had set.
    EXPECT_FALSE(m.CalculateValuesFromCouplingResults(0.0005, -0.001, k4test::kUndefined, 0.1));
    EXPECT_FALSE(m.IsReadingAnythingDefined());
    // With the offset the reverse-indicator inverse runs through the calculator.
    ASSERT_TRUE(m.CalculateValuesFromCouplingResults(0.0005, -0.001, 0.05, 0.1));
    double value = 0;
    ASSERT_TRUE(m.GetOffset(value, DIRECTION_Y));
    EXPECT_NEAR(value, 0.1, kGaugeTestEps);
}

TEST_F(DialGaugeTest, CheckCollectsEveryMessage)
{
    CBDialGaugeMeasurement m;
    m.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2);
    // With no dimensions and no readings, every missing item is collected into one message under
    // code 330005, in marker order.
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(false), 330005);
    EXPECT_EQ(g_Translator.GetLastError(330005, false), "[no D0][no D1][no reading]");
    // Asking for the reliability runs its own check, after which the measurement's last error
    // reads 0.
    EXPECT_EQ(m.GetReliability(), 2);
    EXPECT_EQ(m.GetLastError(false), 0);
    // The reliability's own check left no entry behind: only the first one is there.
    EXPECT_EQ(g_Translator.GetLastError(330005, true), "[no D0][no D1][no reading]");
    // After the read with true the entry is gone, so a read with false returns empty.
    EXPECT_EQ(g_Translator.GetLastError(330005, false), "");
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 0);

    GaugeTestFillExample(m, GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    // A zero face radius fails with its own code. Switching to the reverse indicator, which has no
    // coupling distance here, gives yet another code.
    m.SetDimension(GaugeSetup::DIMENSION_FACE_RADIUS, 0, "0");
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(true), 330004);
    m.SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(true), 330001);
    EXPECT_TRUE(m.Check(true)); // the readings alone are complete
}

TEST_F(DialGaugeTest, AFaceBeyondTheRadiusLeavesBothAnglesUndefined)
{
    CBDialGaugeMeasurement m;
    GaugeTestFillExample(m, GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    // The horizontal angle would need asin((150 − 0.02)/100), outside asin's domain. The vertical
    // angle fails as well although 0.10/100 is in range, and the output value is set undefined.
    m.GetReadingAxial(CBDialGaugeBase::READING_POSITION_3) = 150.0;
    double value = 0;
    EXPECT_FALSE(m.GetAngle(value, DIRECTION_X));
    EXPECT_FALSE(m.GetAngle(value, DIRECTION_Y));
    EXPECT_EQ(value, k4test::kUndefined);
}

TEST_F(DialGaugeTest, ReverseIndicatorOnASpacerNeedsItsLength)
{
    CBCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SPACER);
    // The measurement is added through the coupling, whose spacer length the reverse indicator
    // then needs.
    CBBaseMeasurement* added = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, false);
    ASSERT_TRUE(added);
    auto* m = static_cast<CBDialGaugeMeasurement*>(added);
    m->SetGaugeSetupType(GaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    m->SetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE, 200, "200");
    m->SetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE, 50, "50");
    CBValue first[4];
    CBValue second[4];
    // These are the readings of the length-40 case in the round-trip test, so the vertical offset
    // must come back as 0.1 once the length is 40.
    GaugeTestSet(first, 0, -0.145, -0.06, 0.085);
    GaugeTestSet(second, 0, -0.155, -0.34, -0.185);
    for (int i = 0; i < 4; ++i) {
        m->GetReadingAxial(CBDialGaugeBase::EReadingPosition(i)) = first[i];
        m->GetReadingRadial(CBDialGaugeBase::EReadingPosition(i)) = second[i];
    }
    // The cast reaches the base-class length accessor to make the length undefined.
    static_cast<CBBaseCoupling&>(coupling).GetCouplingLength().SetUndefined();
    double value = 0;
    EXPECT_FALSE(m->GetAngle(value, DIRECTION_X));
    EXPECT_FALSE(m->GetOffset(value, DIRECTION_Y));
    coupling.SetCouplingLength(40, "40");
    ASSERT_TRUE(m->GetOffset(value, DIRECTION_Y));
    EXPECT_NEAR(value, 0.1, kGaugeTestEps);

    // A second dial gauge is mounted as the first one.
    CBBaseMeasurement* second2 = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, false);
    ASSERT_TRUE(second2);
    const auto* copy = static_cast<CBDialGaugeMeasurement*>(second2);
    EXPECT_EQ(copy->GetGaugeSetupType(), GaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    EXPECT_EQ(copy->GetGaugeSetup().GetDimension(GaugeSetup::DIMENSION_COUPLING_DISTANCE).GetValue(), 50.0);
    // The added gauge takes the first one's setup but none of its readings.
    EXPECT_FALSE(copy->IsReadingAnythingDefined());
}

TEST_F(DialGaugeTest, ReadingValidatorLimitsByUnit)
{
    QString message;
    double value = 100;
    // In the default distance unit the range is ±100 with the bound included. A null value fails
    // with its own message.
    EXPECT_TRUE(CBDialGaugeMeasurement::ValidateReading(&value, nullptr, message));
    value = 100.1;
    EXPECT_FALSE(CBDialGaugeMeasurement::ValidateReading(&value, nullptr, message));
    EXPECT_EQ(message, "range -100 to 100");
    EXPECT_FALSE(CBDialGaugeMeasurement::ValidateReading(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
    // Inch-mils widen the range to ±4000, and the message prints the bounds with three decimals.
    m_Settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    value = 4000;
    EXPECT_TRUE(CBDialGaugeMeasurement::ValidateReading(&value, nullptr, message));
    value = -4000.5;
    message.clear();
    EXPECT_FALSE(CBDialGaugeMeasurement::ValidateReading(&value, nullptr, message));
    EXPECT_EQ(message, "range -4000.000 to 4000.000");
}

TEST_F(DialGaugeTest, StopNormaliseAndClear)
{
    CBDialGaugeMeasurement m;
    // Three readings are entered with their text; the other five stay missing.
    m.SetReadingAxial(CBDialGaugeBase::READING_POSITION_0, 1, "1");
    m.SetReadingAxial(CBDialGaugeBase::READING_POSITION_1, 4, "4");
    m.SetReadingRadial(CBDialGaugeBase::READING_POSITION_2, 3, "3");
    EXPECT_FALSE(m.Normalize()); // readings missing
    GaugeTestSignals modified(m);
    // Stopping fills each missing reading with 0, keeps entered values and their text, and emits a
    // modification signal.
    m.StopMeasurement();
    EXPECT_GE(modified.count, 1);
    EXPECT_EQ(m.GetRAxial(CBDialGaugeBase::READING_POSITION_0), 1.0);
    EXPECT_EQ(m.GetReadingAxial(CBDialGaugeBase::READING_POSITION_0).GetEnteredString(), "1");
    EXPECT_EQ(m.GetRAxial(CBDialGaugeBase::READING_POSITION_2), 0.0);
    EXPECT_EQ(m.GetRRadial(CBDialGaugeBase::READING_POSITION_2), 3.0);
    EXPECT_EQ(m.GetRRadial(CBDialGaugeBase::READING_POSITION_3), 0.0);

    EXPECT_FALSE(m.IsNormalized());
    // For the axial set (1, 4, 0, 0), r2 − r0 = −1 and r3 − r1 = −4, so r1 becomes (−1 + 4)/2 =
    // 1.5.
    EXPECT_TRUE(m.Normalize());
    EXPECT_TRUE(m.IsNormalized());
    EXPECT_NEAR(m.GetRAxial(CBDialGaugeBase::READING_POSITION_1), 1.5, kGaugeTestEps); // (1, 4, 0, 0)

    m.SetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE, 100, "100");
    // Clearing drops the readings but keeps the setup dimensions and mode 5.
    m.ClearMeasurementData();
    EXPECT_FALSE(m.IsReadingAnythingDefined());
    EXPECT_EQ(m.GetGaugeSetup().GetDimension(GaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue(), 100.0);
    EXPECT_EQ(m.GetMeasurementMode(), 5);
}

TEST_F(DialGaugeTest, NewMeasurementAndRecordRoundTrip)
{
    CBDialGaugeMeasurement stored;
    // A new measurement starts in mode 5 with reference type 1 and no readings.
    EXPECT_EQ(stored.GetMeasurementMode(), 5);
    EXPECT_EQ(stored.GetReferenceType(), 1);
    EXPECT_EQ(stored.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE);
    EXPECT_EQ(stored.GetClassID(), 330000);
    EXPECT_FALSE(stored.IsReadingAnythingDefined());
    GaugeTestFillExample(stored, GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3);
    stored.SetSag(GaugeSetup::SAG_RADIAL, 0.01, "0.01");

    k4test::RecordFile file;
    // The file calls return 0 here, and the Serialize result is checked inside each callback.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00050910")); // 330000
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("00049bb0")); // the base record first
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("00055348"))); // the set-up record last

    CBDialGaugeMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetGaugeSetupType(), GaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3);
    EXPECT_EQ(read.GetGaugeSetup().GetSag(GaugeSetup::SAG_RADIAL).GetValue(), 0.01);
    for (int i = 0; i < 4; ++i) {
        const auto position = CBDialGaugeBase::EReadingPosition(i);
        EXPECT_EQ(read.GetRAxial(position), stored.GetRAxial(position));
        EXPECT_EQ(read.GetRRadial(position), stored.GetRRadial(position));
    }
    // A copy built from the loaded measurement, with null for the other two arguments, gives
    // exactly the stored vertical offset.
    CBDialGaugeMeasurement copy(&read, nullptr, nullptr);
    double a = 0;
    double b = 0;
    ASSERT_TRUE(copy.GetOffset(a, DIRECTION_Y));
    ASSERT_TRUE(stored.GetOffset(b, DIRECTION_Y));
    EXPECT_EQ(a, b);
}
