// The rotating-shaft sensors' soft-foot calculator on a machine with two
// feet 400 mm apart and a soft-foot measurement of its own.

#include "apps/shaft/train/CSHGyrentaSoftfootCalculator.h"
#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

namespace {

// The value passed to CBSFFoot::Calculate as its last argument, and the value the foot holds until
// a point has been compared with a reference.
const double kGyrCalcU = -999.666;

// Fixture: one machine with two feet, reference distance 400 on foot 1, and a soft-foot state of
// its own. Every test reads the farther foot at slot 1.
class GyrentaSoftfootCalculatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        k4test::UseEnglishTexts({});
        m_pMachine = m_Train.AddMachineAt(0);
        ASSERT_NE(m_pMachine, nullptr);
        m_pMachine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        m_pMachine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
        m_pMachine->GetFixationAt(1)->SetReferenceDistance(400.0, "400");
        // AddSoftFoot receives a local state, so the fixture reads the machine's current state
        // back instead of keeping a pointer to the local.
        CBSFFeetState taken(m_pMachine, nullptr, nullptr);
        ASSERT_TRUE(m_pMachine->AddSoftFoot(taken));
        m_pState = m_pMachine->GetCurrentSoftFoot();
        ASSERT_NE(m_pState, nullptr);
        m_pFoot = m_pState->GetFootAt(CBFoot::LOCATION_FARTHER, 1);
        ASSERT_NE(m_pFoot, nullptr);
    }

    // Sensor constant 50 mm, as the model binds it.
    bool Bind(CSHGyrentaSoftfootCalculator& calculator)
    {
        // && stops before StartSoftFoot if Initialize fails, so false means either step failed.
        return calculator.Initialize(m_pMachine, 50.0, 0.0, 0.0)
            && calculator.StartSoftFoot(CBFoot::LOCATION_FARTHER, 1);
    }

    // Members initialize in declaration order, so the settings exist before the train and its
    // machine are built.
    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
    CBMachine* m_pMachine = nullptr;
    CBSFFeetState* m_pState = nullptr;
    CBSFFoot* m_pFoot = nullptr;
};

const CBMeasuredPoint kGyrTight(0.0, 0.0, 0.0, 0.0, 0.0);
// Differs from the tight point only in the second and fourth values.
const CBMeasuredPoint kGyrLoose(0.0, 0.01, 0.0, 0.05, 0.0);

TEST_F(GyrentaSoftfootCalculatorTest, LaterPointsAreComparedWithTheFirstOne)
{
    CSHGyrentaSoftfootCalculator calculator;
    EXPECT_STREQ(calculator.metaObject()->className(), "CSHGyrentaSoftfootCalculator");
    ASSERT_TRUE(Bind(calculator));

    EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrTight));
    // The first point only becomes the reference, so the foot keeps kGyrCalcU.
    EXPECT_EQ(m_pFoot->GetSF(), kGyrCalcU);

    // The foot's own two-plane calculation against the reference.
    CBSFFoot probe(*m_pFoot);
    ASSERT_TRUE(probe.Calculate(kGyrTight, kGyrLoose, 50.0, kGyrCalcU));
    ASSERT_GT(probe.GetSF(), 0.0);
    EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrLoose));
    EXPECT_DOUBLE_EQ(m_pFoot->GetSF(), probe.GetSF());

    // Against the second point the third would give no soft foot at all.
    EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrLoose));
    EXPECT_DOUBLE_EQ(m_pFoot->GetSF(), probe.GetSF());

    // A new foot takes a new reference.
    ASSERT_TRUE(calculator.StartSoftFoot(CBFoot::LOCATION_FARTHER, 1));
    // The restarted foot takes the first loose point as reference, and an identical second point
    // gives 0.0.
    EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrLoose));
    EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrLoose));
    EXPECT_DOUBLE_EQ(m_pFoot->GetSF(), 0.0);
}

TEST_F(GyrentaSoftfootCalculatorTest, PointsWithoutLaserOrValuesAreRefusedAndNeverTheReference)
{
    const double noLaser = -8.192;
    const CBMeasuredPoint refused[] = {
        { noLaser, 0.0, 0.0, 0.0, 0.0 },
        { 0.0, noLaser, 0.0, 0.0, 0.0 },
        { 0.0, 0.0, noLaser, 0.0, 0.0 },
        { 0.0, 0.0, 0.0, noLaser, 0.0 },
        { kGyrCalcU, 0.0, 0.0, 0.0, 0.0 },
        { 0.0, 0.0, 0.0, kGyrCalcU, 0.0 },
        { 0.0, 0.0, 0.0, 0.0, kGyrCalcU },
    };
    // A new calculator per point, so each check starts with no reference.
    for (const CBMeasuredPoint& point : refused) {
        SCOPED_TRACE(point.GetXAtFirstPlane());
        CSHGyrentaSoftfootCalculator calculator;
        ASSERT_TRUE(Bind(calculator));
        // A point with the value named noLaser, or kGyrCalcU, in any listed slot is refused.
        EXPECT_FALSE(calculator.AddMeasuredPoint(point));
        // Had it become the reference, this would be a computed value.
        EXPECT_TRUE(calculator.AddMeasuredPoint(kGyrLoose));
        EXPECT_EQ(m_pFoot->GetSF(), kGyrCalcU);
    }
}

TEST_F(GyrentaSoftfootCalculatorTest, NothingIsTakenUnboundStoppedOrOnBothSides)
{
    CSHGyrentaSoftfootCalculator unbound;
    // Without Initialize, both adding a point and starting a foot fail.
    EXPECT_FALSE(unbound.AddMeasuredPoint(kGyrTight));
    EXPECT_FALSE(unbound.StartSoftFoot(CBFoot::LOCATION_FARTHER, 1));
    EXPECT_FALSE(unbound.AddMeasuredPoint(kGyrLoose));

    CSHGyrentaSoftfootCalculator stopped;
    ASSERT_TRUE(Bind(stopped));
    EXPECT_TRUE(stopped.AddMeasuredPoint(kGyrTight));
    // After stopping, points are refused and the foot keeps kGyrCalcU.
    stopped.StopSoftFoot();
    EXPECT_FALSE(stopped.AddMeasuredPoint(kGyrLoose));
    EXPECT_FALSE(stopped.AddMeasuredPoint(kGyrTight));
    EXPECT_EQ(m_pFoot->GetSF(), kGyrCalcU);

    CSHGyrentaSoftfootCalculator both;
    ASSERT_TRUE(both.Initialize(m_pMachine, 50.0, 0.0, 0.0));
    // Starting on LOCATION_BOTH succeeds, but no point is accepted for it.
    ASSERT_TRUE(both.StartSoftFoot(CBFoot::LOCATION_BOTH, 0));
    EXPECT_FALSE(both.AddMeasuredPoint(kGyrTight));
}

} // namespace
