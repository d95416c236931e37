/*
 * Tests how a coupling turns its measurements, targets and the train's fixations into the offset
 * and angle results per direction. A measurement subclass returns the values it is given, and a
 * coupling subclass overrides CreateMeasurement so AddMeasurement produces those measurements,
 * also when copying. That lets the averaging rules be checked with exact numbers. The train tests
 * instead build two one-foot machines around a real coupling, add thermal growth or simulator
 * values to the feet, and compare each result type with values worked out in the test.
 */
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/tests/EllipsePoints.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Used as the unknown value; a measurement or target holding it is left out where its offset
// counts.
const double kResultsTestU = -999.666;

// A measurement that gives the angle and offset it is told, per direction.
class ResultsTestMeasurement : public CBBaseMeasurement {
public:
    // Copies of one of these keep their type and values, so a copied list gives the same results.
    explicit ResultsTestMeasurement(EMeasurementType type = MEASUREMENT_TYPE_MANUAL)
        : m_eType(type)
    {
    }
    explicit ResultsTestMeasurement(const ResultsTestMeasurement* source)
        : CBBaseMeasurement(source)
        , m_eType(source->m_eType)
        , m_Values(source->m_Values)
    {
    }
    EMeasurementType GetMeasurementType() const override { return m_eType; }
    bool Check() override { return true; }
    bool GetAngle(double& angle, EDirection direction) override
    {
        angle = m_Values[direction].angle;
        // Both getters still write the value and only signal failure through the return value, set
        // with m_bFails.
        return !m_bFails;
    }
    bool GetOffset(double& offset, EDirection direction) override
    {
        offset = m_Values[direction].offset;
        return !m_bFails;
    }

    EMeasurementType m_eType;
    // Index 0 is the horizontal direction and index 1 the vertical one, matching Add.
    SCouplingResult m_Values[2] = { { 0.0, 0.0 }, { 0.0, 0.0 } };
    bool m_bFails = false;
};

// Creates the measurements above for every type.
class ResultsTestCoupling : public CBCoupling {
public:
    // Appends a measurement (offset, angle) per direction.
    ResultsTestMeasurement& Add(SCouplingResult horizontal, SCouplingResult vertical, bool used,
        CBBaseMeasurement::EMeasurementType type = CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL)
    {
        // Valid because CreateMeasurement below builds only ResultsTestMeasurement.
        auto* m = static_cast<ResultsTestMeasurement*>(AddMeasurement(type, true));
        m->m_Values[0] = horizontal;
        m->m_Values[1] = vertical;
        m->SetUsedToAverage(used);
        return *m;
    }

protected:
    CBBaseMeasurement* CreateMeasurement(
        CBBaseMeasurement::EMeasurementType type, const CBBaseMeasurement* source) override
    {
        // A copy keeps the source's own values; a new one gets only the type.
        if (source)
            return new ResultsTestMeasurement(static_cast<const ResultsTestMeasurement*>(source));
        return new ResultsTestMeasurement(type);
    }
};

void ResultsTestExpect(const SCouplingResult& result, double offset, double angle, const char* what)
{
    EXPECT_NEAR(result.offset, offset, 1e-12) << what;
    EXPECT_NEAR(result.angle, angle, 1e-12) << what;
}

} // namespace

class CouplingResultsTest : public testing::Test {
protected:
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // M C M: two machines on one foot each and a short flex coupling.
    CBCoupling* BuildTrain()
    {
        // Adds a machine at the end twice; the train's element 1 is then the coupling between them
        // (machine, coupling, machine). Each machine has one foot, with reference distances of 200
        // to the left and 150 to the right.
        for (int i = 0; i < 2; ++i) {
            CBMachine* machine = m_Train.AddMachineAt(m_Train.GetNumberOfElements());
            EXPECT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
            machine->SetDistanceToLeftReference(200, "");
            machine->SetDistanceToRightReference(150, "");
        }
        return qobject_cast<CBCoupling*>(m_Train.GetElementAt(1));
    }
    CBMachine* Machine(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(CouplingResultsTest, MeasuredResultAveragesWhatQualifies)
{
    ResultsTestCoupling coupling;
    SCouplingResult h { 5, 5 };
    SCouplingResult v { 5, 5 };
    // With no measurement the call still succeeds and resets both results to 0.
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, -1));
    ResultsTestExpect(h, 0, 0, "no measurement");
    EXPECT_TRUE(coupling.GetResult(RESULT_MEASURED, h, v));
    ResultsTestExpect(v, 0, 0, "no measurement, type 1");

    coupling.Add({ 0.1, 0.002 }, { 0.3, -0.001 }, true);
    coupling.Add({ 9.0, 9.0 }, { 9.0, 9.0 }, false);
    // Its vertical offset is unknown: it counts horizontally only.
    coupling.Add({ 0.2, 0.004 }, { kResultsTestU, 0.5 }, true);
    // This measurement fails on reading, so it must be skipped, and the coupling must clear the
    // error set on it below.
    ResultsTestMeasurement& failing = coupling.Add({ 7.0, 7.0 }, { 7.0, 7.0 }, true);
    failing.m_bFails = true;
    failing.SetError(300003, 309000, "GetAngle", "");
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, -1));
    // Used and readable in X: (0.1 + 0.2) / 2 = 0.15 and (0.002 + 0.004) / 2 = 0.003.
    ResultsTestExpect(h, 0.15, 0.003, "horizontal mean");
    // The measurement with the unknown vertical offset is left out of Y entirely, so Y is the
    // first one alone, angle included.
    ResultsTestExpect(v, 0.3, -0.001, "vertical without the unknown offset");
    EXPECT_EQ(failing.GetLastError(false), 0);

    // The angle formats have no offset; a cardan shaft needs the angle only.
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    // A single plain coupling defaults to the gap format, which reports no offset.
    ASSERT_EQ(coupling.GetCouplingFormat(), CBBaseCoupling::CF_GAP);
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, -1));
    ResultsTestExpect(h, 0.0, 0.003, "format 1");
    ResultsTestExpect(v, 0.0, -0.001, "format 1");
    coupling.SetCouplingType(CBBaseCoupling::CT_CARDAN);
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, -1));
    // Needing only the angle, the cardan counts the third measurement too: (-0.001 + 0.5) / 2 =
    // 0.2495.
    ResultsTestExpect(v, 0.0, 0.2495, "cardan counts the angle alone");
}

TEST_F(CouplingResultsTest, AveragingStopsAfterAMoveAndFollowsHistoryLabels)
{
    ResultsTestCoupling coupling;
    coupling.Add({ 0.1, 0.001 }, { 0.1, 0.001 }, false);
    coupling.Add({ 0.3, 0.003 }, { 0.3, 0.003 }, false, CBBaseMeasurement::MEASUREMENT_TYPE_MOVE);
    coupling.Add({ 0.5, 0.005 }, { 0.5, 0.005 }, true);
    coupling.Add({ 0.7, 0.007 }, { 0.7, 0.007 }, true);
    // All four are linked to label 4, whether used or not.
    for (long i = 0; i < 4; ++i)
        coupling.GetMeasurementAt(i)->AddHistoryLinkID(4, false);
    SCouplingResult h;
    SCouplingResult v;
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, 4));
    // Label 4 averages up to and including the move: (0.1 + 0.3) / 2 = 0.2.
    ResultsTestExpect(h, 0.2, 0.002, "label: up to the move");
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, -1));
    // Without a label only the used ones count: (0.5 + 0.7) / 2 = 0.6.
    ResultsTestExpect(v, 0.6, 0.006, "used ones");
    EXPECT_TRUE(coupling.GetMeasuredResult(h, v, 9));
    ResultsTestExpect(h, 0.0, 0.0, "no measurement linked");

    // The history read-outs take the label's average.
    QString first;
    QString second;
    double firstValue = 0;
    double secondValue = 0;
    EXPECT_TRUE(
        coupling.GetHistoryResultInCurrentUnits(4, DIRECTION_X, first, second, firstValue, secondValue));
    // The second value is the offset of the label's average, 0.2.
    EXPECT_NEAR(secondValue, 0.2, 1e-12);
    bool firstPositive = false;
    bool secondPositive = false;
    // Index -1 fails, giving "---" for both texts with both signs set positive.
    EXPECT_FALSE(coupling.GetMeasuredResultInCurrentUnitsAt(
        -1, DIRECTION_X, first, second, firstPositive, secondPositive));
    EXPECT_EQ(first, "---");
    EXPECT_EQ(second, "---");
    EXPECT_TRUE(firstPositive && secondPositive);
    EXPECT_TRUE(
        coupling.GetMeasuredResultInCurrentUnitsAt(3, DIRECTION_Y, first, second, firstValue, secondValue));
    // Index 3's vertical offset, 0.7, comes back as the second value.
    EXPECT_NEAR(secondValue, 0.7, 1e-12);
    EXPECT_NE(second, "---");
}

TEST_F(CouplingResultsTest, TargetsByFormatAndUnknownResultTypes)
{
    ResultsTestCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    ASSERT_TRUE(coupling.SetCouplingFormat(CBBaseCoupling::CF_ANGLE));
    CBTarget& target = coupling.GetTarget();
    target.SetAngle(0.002, DIRECTION_X);
    target.SetAngle(-0.001, DIRECTION_Y);
    target.SetOffset(kResultsTestU, DIRECTION_X);
    target.SetOffset(kResultsTestU, DIRECTION_Y);
    SCouplingResult h { 1, 1 };
    SCouplingResult v { 1, 1 };
    // Targets are off, so both results are reset to zero despite the values set.
    EXPECT_TRUE(coupling.GetTarget(h, v));
    ResultsTestExpect(h, 0, 0, "targets off");

    coupling.SetTargetsEnabled(true);
    EXPECT_TRUE(coupling.GetTarget(h, v));
    // The angle format passes the target angles through and leaves the unknown offset as it is.
    EXPECT_EQ(h.offset, kResultsTestU);
    EXPECT_EQ(h.angle, 0.002);
    EXPECT_EQ(v.angle, -0.001);

    // A format with an offset needs the target offset.
    coupling.SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling.GetTarget().SetAngle(0.002, DIRECTION_X);
    coupling.GetTarget().SetOffset(kResultsTestU, DIRECTION_X);
    // A spacer's format needs the target offset, so the unknown one is refused and the results are
    // zeroed.
    EXPECT_FALSE(coupling.GetTarget(h, v));
    ResultsTestExpect(h, 0, 0, "refused target");

    // Types 0 and 8 are unknown: both getters return false and zero the result.
    for (int type : { 0, 8 }) {
        h = { 1, 1 };
        EXPECT_FALSE(coupling.GetResult(EResultType(type), h, v)) << type;
        ResultsTestExpect(h, 0, 0, "no result type");
        EXPECT_FALSE(coupling.GetResultStoredInCoupling(EResultType(type), h, v)) << type;
    }
}

TEST_F(CouplingResultsTest, ResultTypesCombineMeasurementTargetAndFixations)
{
    CBCoupling* coupling = BuildTrain();
    ASSERT_NE(coupling, nullptr);
    auto* m = static_cast<CBGyrentaMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false));
    ASSERT_NE(m, nullptr);
    // Ellipse points on the new measurement give a nonzero measured result for the following
    // checks.
    ASSERT_TRUE(shafttest::AddEllipsePoints(*m, { 0.3, -0.2 }, { 0.1, 0.05 }, { 1.5, -0.7 }, 100.0, 200.0));

    // Without targets and fixation values: 2, 4 and 6 are zero, the others
    // the measured result.
    SCouplingResult measured[2];
    ASSERT_TRUE(coupling->GetResult(RESULT_MEASURED, measured[0], measured[1]));
    ASSERT_NE(measured[0].angle, 0.0);
    ASSERT_NE(measured[1].offset, 0.0);
    for (int type = 2; type <= 7; ++type) {
        SCouplingResult h { 9, 9 };
        SCouplingResult v { 9, 9 };
        ASSERT_TRUE(coupling->GetResult(EResultType(type), h, v)) << type;
        // With no target and no fixation values, the even types come out as zero and the odd ones
        // as the measured result.
        const bool zero = type % 2 == 0;
        ResultsTestExpect(h, zero ? 0 : measured[0].offset, zero ? 0 : measured[0].angle, "plain");
        ResultsTestExpect(v, zero ? 0 : measured[1].offset, zero ? 0 : measured[1].angle, "plain");
    }

    // Growth of the right machine's foot lifts the target at the coupling.
    CBMachine* right = Machine(2);
    right->SetThermalGrowth(true);
    right->GetFixationAt(0)->SetXThermalGrowth(0.2, "");
    SCouplingResult h;
    SCouplingResult v;
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    // The right foot's growth of 0.2 gives a target horizontal offset of -0.2.
    ResultsTestExpect(h, -0.2, 0, "type 2");
    ResultsTestExpect(v, 0, 0, "type 2");
    ASSERT_TRUE(coupling->GetResult(RESULT_MEASURED_TO_TARGET, h, v));
    ResultsTestExpect(h, measured[0].offset + 0.2, measured[0].angle, "type 3");
    // Simulation counts only the simulator values.
    ASSERT_TRUE(coupling->GetResult(RESULT_SIMULATION, h, v));
    ResultsTestExpect(h, 0, 0, "type 4 without simulator values");
    right->GetFixationAt(0)->SetSimulatorValue(0.05, DIRECTION_Y);
    ASSERT_TRUE(coupling->GetResult(RESULT_SIMULATION, h, v));
    ResultsTestExpect(v, 0.05, 0, "type 4");
    ASSERT_TRUE(coupling->GetResult(RESULT_MEASURED_WITH_SIMULATION, h, v));
    ResultsTestExpect(v, measured[1].offset + 0.05, measured[1].angle, "type 5");
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET_WITH_SIMULATION, h, v));
    ResultsTestExpect(h, -0.2, 0, "type 6");
    // Target with simulation negates the simulator value: 0.05 in Y gives -0.05.
    ResultsTestExpect(v, -0.05, 0, "type 6");

    // The stored values stand in for the measurements.
    coupling->SetAngle(0.001, DIRECTION_X);
    coupling->SetOffset(0.03, DIRECTION_X);
    ASSERT_TRUE(coupling->GetResultStoredInCoupling(RESULT_MEASURED_TO_TARGET, h, v));
    // The stored X values replace the measured ones: 0.03 + 0.2 = 0.23 for the offset and 0.001
    // for the angle.
    ResultsTestExpect(h, 0.23, 0.001, "stored type 3");
    double first = 0;
    double second = 0;
    EXPECT_TRUE(coupling->GetResultValues(DIRECTION_X, first, second, RESULT_MEASURED));
    EXPECT_NEAR(second, 0.03, 1e-12);
}

TEST_F(CouplingResultsTest, CorrectionsByCouplingType)
{
    CBCoupling* coupling = BuildTrain();
    ASSERT_NE(coupling, nullptr);
    CBMachine* left = Machine(0);
    CBMachine* right = Machine(2);
    left->SetThermalGrowth(true);
    right->SetThermalGrowth(true);
    left->GetFixationAt(0)->SetXThermalGrowth(0.1, "");
    right->GetFixationAt(0)->SetXThermalGrowth(0.3, "");
    SCouplingResult h;
    SCouplingResult v;

    // Short flex: both machines fully (the left one's value comes negated).
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    // Left growth 0.1 minus right growth 0.3 gives -0.2.
    ResultsTestExpect(h, 0.1 - 0.3, 0, "short flex");

    // Spacer without a length: only angles, which one-foot machines lack.
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    ResultsTestExpect(h, 0, 0, "spacer without length");
    coupling->SetCouplingLength(400, "");
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    ResultsTestExpect(h, 0.1 - 0.3, 0, "spacer");

    // Cardan: one-foot machines turn about the far reference.
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    coupling->SetCouplingLength(600, "");
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    // With the coupling length 600 split in half: the left machine turns by -atan(-0.1 / (150 -
    // 300)), about -0.000667, and the right one by atan(0.3 / 500), about 0.0006.
    const double leftTurn = -std::atan(-0.1 / (150.0 - 300.0));
    const double rightTurn = std::atan(0.3 / (200.0 + 300.0));
    ResultsTestExpect(h, 0.1 - 0.3, leftTurn + rightTurn, "cardan");

    // Single plane without a stationary machine: pivot steps on both sides.
    coupling->SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    double angle = 0.0;
    double offset = 0.0;
    // (right of the coupling, offset at the coupling, machine length): the
    // first machine reaches to its right reference, the last from its left.
    struct Side {
        bool right;
        double offset;
        double g;
    };
    // Left side: offset -0.1 over 150 adds about -0.025 and +0.000167. Right side: 0.3 over 200
    // adds 200 * 0.0015 - 200 * 0.002 = -0.1 and about -0.0005. Totals are roughly -0.125 and
    // -0.000333.
    for (const Side side : { Side { false, -0.1, 150.0 }, Side { true, 0.3, 200.0 } }) {
        const double g = side.g;
        const double kLeft = side.offset / 200.0;
        const double kRight = side.offset / 150.0;
        angle += std::atan(kLeft) - std::atan(kRight);
        offset += side.right ? g * kLeft - g * kRight : -g * kLeft + g * kRight;
    }
    ResultsTestExpect(h, offset, angle, "single plane");

    // With the stationary machine on the left only the right one pivots,
    // and only about its left reference.
    left->SetStatic(true);
    // The polygon is generated for target results before GetStaticMachineIndex is read, and must
    // report machine 0 as the static one.
    ASSERT_TRUE(m_Train.GetPolygon()->GeneratePolygon(RESULT_TARGET));
    ASSERT_EQ(m_Train.GetPolygon()->GetStaticMachineIndex(), 0);
    ASSERT_TRUE(coupling->GetResult(RESULT_TARGET, h, v));
    // Only the right growth counts, pivoting about its 200 left reference: offset -0.3, angle
    // atan(0.0015).
    ResultsTestExpect(h, -0.3, std::atan(0.3 / 200.0), "single plane, left static");
}
