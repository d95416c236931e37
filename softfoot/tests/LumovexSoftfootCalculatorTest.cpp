/*
 * Google tests for CBLumovexSoftfootCalculator, which writes soft-foot values into a CBSFFeetState
 * as readings arrive. A calculator is bound either to a machine, which supplies its current
 * soft-foot measurement and a span from fixation 1, or directly to a state with an explicit span.
 * StartSoftFoot then selects a foot. The first point taken becomes the reference, and each later
 * point writes an SF computed from its shift against that reference and its angle. The fixture
 * puts a machine with two foot fixations and a 400 span into a train, adds a measurement, and
 * keeps the machine's current one.
 */
#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "softfoot/CBLumovexSoftfootCalculator.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The value these tests treat as undefined.
const double kLiveTestU = -999.666;

// Lets a test read what the calculator keeps for derived calculators.
class LiveTestCalculator : public CBLumovexSoftfootCalculator {
public:
    using CBLumovexSoftfootCalculator::CBLumovexSoftfootCalculator;
    // The span taken at Initialize: in the machine form it is fixation 1's reference distance, in
    // the state form the span argument.
    double Span() const { return m_dFeetSpan; }
    CBSFFeetState* FeetState() const { return m_pFeetState; }
    int Position() const { return m_iPosition; }
    CBFoot::ELocation Location() const { return m_eLocation; }
    bool ReferenceTaken() const { return m_bReferenceTaken; }
};

class LumovexSoftfootCalculatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty text table: these tests check no message wording.
        k4test::UseEnglishTexts({});
        m_pMachine = m_Train.AddMachineAt(0);
        ASSERT_NE(m_pMachine, nullptr);
        // Machine 0 of the train gets two foot fixations, and the 400 on fixation 1 is the span
        // Initialize reads.
        m_pMachine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        m_pMachine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
        m_pMachine->GetFixationAt(1)->SetReferenceDistance(400.0, "400");
        // The measurement is added through a local state. m_pState is read back from the machine,
        // because the calculator binds to the machine's current measurement.
        CBSFFeetState taken(m_pMachine, nullptr, nullptr);
        ASSERT_TRUE(m_pMachine->AddSoftFoot(taken));
        m_pState = m_pMachine->GetCurrentSoftFoot();
        ASSERT_NE(m_pState, nullptr);
    }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
    CBMachine* m_pMachine = nullptr;
    CBSFFeetState* m_pState = nullptr;
};

TEST_F(LumovexSoftfootCalculatorTest, FirstPointIsTheReferenceAndTheNextWriteTheValue)
{
    LiveTestCalculator calculator;
    EXPECT_EQ(calculator.GetClassID(), 359000);
    // Before Initialize no foot is selected: the position is -1, the location is LOCATION_BOTH,
    // and StartSoftFoot is refused.
    EXPECT_EQ(calculator.Position(), -1);
    EXPECT_EQ(calculator.Location(), CBFoot::LOCATION_BOTH);
    EXPECT_FALSE(calculator.StartSoftFoot(CBFoot::LOCATION_CLOSER, 0));
    ASSERT_TRUE(calculator.Initialize(m_pMachine, 60.0, 40.0, 0.0));
    EXPECT_EQ(calculator.Span(), 400.0);
    EXPECT_EQ(calculator.FeetState(), m_pState);

    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 90.0);
    // Points before StartSoftFoot are refused.
    EXPECT_FALSE(calculator.AddMeasuredPoint(tight));
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_FARTHER, 1));
    CBSFFoot* foot = m_pState->GetFootAt(CBFoot::LOCATION_FARTHER, 1);
    ASSERT_NE(foot, nullptr);

    // The first point after a start only becomes the reference; it writes no SF.
    EXPECT_TRUE(calculator.AddMeasuredPoint(tight));
    EXPECT_TRUE(calculator.ReferenceTaken());
    EXPECT_EQ(foot->GetSF(), kLiveTestU);
    // |span × dx / (sin(angle) × (first + second))|
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.01, 0.0, 0.0, 0.0, 90.0)));
    // 400 × 0.01 / (sin 90° × (60 + 40)) = 4 / 100 = 0.04.
    EXPECT_NEAR(foot->GetSF(), 0.04, 1e-12);
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(-0.02, 0.0, 0.0, 0.0, 210.0)));
    // dx is taken against the reference, here -0.02, and sin 210° = -0.5, so |400 × -0.02 / (-0.5
    // × 100)| = 0.16.
    EXPECT_NEAR(foot->GetSF(), 400.0 * 0.02 / (0.5 * 100.0), 1e-9);

    // Where the sine vanishes the point is refused and the value stays.
    for (double angle : { 0.0, 180.0 }) {
        // At 0° and 180° the sine is 0 and the formula would divide by zero.
        EXPECT_FALSE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.05, 0.0, 0.0, 0.0, angle))) << angle;
        EXPECT_NEAR(foot->GetSF(), 0.16, 1e-9) << angle;
    }
    CBMeasuredPoint undefined(0.05, 0.0, 0.0, 0.0, 90.0);
    undefined.SetAnagle(kLiveTestU);
    // An undefined angle, or an undefined first value, is refused as well.
    EXPECT_FALSE(calculator.AddMeasuredPoint(undefined));
    undefined = CBMeasuredPoint(kLiveTestU, 0.0, 0.0, 0.0, 90.0);
    EXPECT_FALSE(calculator.AddMeasuredPoint(undefined));

    // After StopSoftFoot, points are refused until the next start, and the written value stays.
    calculator.StopSoftFoot();
    EXPECT_FALSE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.05, 0.0, 0.0, 0.0, 90.0)));
    EXPECT_NEAR(foot->GetSF(), 0.16, 1e-9);

    // A new start takes a new reference.
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_FARTHER, 1));
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.05, 0.0, 0.0, 0.0, 90.0)));
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.06, 0.0, 0.0, 0.0, 90.0)));
    // The reference is 0.05 and the next point 0.06, so dx = 0.01 gives 0.04 again.
    EXPECT_NEAR(foot->GetSF(), 0.04, 1e-9);
}

TEST_F(LumovexSoftfootCalculatorTest, FootMissingInTheMeasurementTakesNoValue)
{
    CBLumovexSoftfootCalculator calculator;
    // The state form takes the span directly, 400 here.
    ASSERT_TRUE(calculator.Initialize(m_pState, 400.0, 60.0, 40.0, 0.0));
    // Position 5 has no foot in this measurement: the reference is still taken, but the next point
    // has nowhere to write.
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_CLOSER, 5));
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 90.0)));
    EXPECT_FALSE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.01, 0.0, 0.0, 0.0, 90.0)));
    // LOCATION_BOTH names no single foot, so even the first point is refused.
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_BOTH, 0));
    EXPECT_FALSE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 90.0)));
    EXPECT_EQ(m_pState->GetMeasuredFeetCount(), 0);
}

TEST_F(LumovexSoftfootCalculatorTest, MachineBindingNeedsASpanAndAFittingGeometry)
{
    LiveTestCalculator calculator;
    EXPECT_FALSE(calculator.Initialize(static_cast<CBMachine*>(nullptr), 60.0, 40.0, 0.0));
    // With first 60 and second 40, a third value of 100.0 is accepted and 100.5 refused.
    EXPECT_FALSE(calculator.Initialize(m_pMachine, 60.0, 40.0, 100.5));
    EXPECT_TRUE(calculator.Initialize(m_pMachine, 60.0, 40.0, 100.0));
    EXPECT_FALSE(calculator.Initialize(m_pMachine, 60.0, kLiveTestU, 0.0));
    EXPECT_FALSE(calculator.Initialize(m_pMachine, 60.0, 40.0, kLiveTestU));

    // A zero or undefined reference distance on fixation 1 leaves no span, so the binding is
    // refused.
    m_pMachine->GetFixationAt(1)->SetReferenceDistance(0.0, "0");
    EXPECT_FALSE(calculator.Initialize(m_pMachine, 60.0, 40.0, 0.0));
    m_pMachine->GetFixationAt(1)->SetReferenceDistance(kLiveTestU, "");
    EXPECT_FALSE(calculator.Initialize(m_pMachine, 60.0, 40.0, 0.0));

    // Out of a train no distance is known.
    CBMachine alone;
    alone.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    alone.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    alone.GetFixationAt(1)->SetReferenceDistance(400.0, "400");
    EXPECT_FALSE(calculator.Initialize(&alone, 60.0, 40.0, 0.0));
    // The refusals left the earlier binding.
    EXPECT_EQ(calculator.Span(), 400.0);

    const struct {
        double span;
        double first;
        double second;
        double third;
        bool accepted;
    } cases[] = {
        { 400.0, 60.0, 40.0, 0.0, true },
        { 0.0, 60.0, 40.0, 0.0, false },
        { -400.0, 60.0, 40.0, 0.0, false },
        { 400.0, 60.0, -60.0, 0.0, false },
        { 400.0, kLiveTestU, 40.0, 0.0, false },
        { 400.0, 60.0, 40.0, kLiveTestU, false },
        { kLiveTestU, 60.0, 40.0, 0.0, false },
        // The state-bound form does not compare the third value.
        { 400.0, 60.0, 40.0, 500.0, true },
    };
    for (const auto& c : cases) {
        // A fresh calculator per case, so an accepted case cannot leave a binding behind for the
        // next.
        LiveTestCalculator fresh;
        EXPECT_EQ(fresh.Initialize(m_pState, c.span, c.first, c.second, c.third), c.accepted)
            << c.span << " " << c.first << " " << c.second << " " << c.third;
    }
    EXPECT_FALSE(calculator.Initialize(static_cast<CBSFFeetState*>(nullptr), 400.0, 60.0, 40.0, 0.0));
}

TEST_F(LumovexSoftfootCalculatorTest, MeasurementRemovedFromTheMachineIsDropped)
{
    LiveTestCalculator calculator;
    ASSERT_TRUE(calculator.Initialize(m_pMachine, 60.0, 40.0, 0.0));
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_CLOSER, 0));
    EXPECT_TRUE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 90.0)));
    // Removing the machine's measurements clears the calculator's state pointer, and later points
    // are refused.
    m_pMachine->RemoveAllSoftFootMeasurements();
    EXPECT_EQ(calculator.FeetState(), nullptr);
    EXPECT_FALSE(calculator.AddMeasuredPoint(CBMeasuredPoint(0.01, 0.0, 0.0, 0.0, 90.0)));
}

} // namespace
