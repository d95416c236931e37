/*
 * Tests the soft-foot diagnosis wizard on a machine with two foot fixations, the second at
 * reference distance 400. Each test adds measurements with values for four feet, creates a wizard
 * on the machine, then steps it with Next and Back. It checks state numbers, suggested texts, bolt
 * states, the feet to measure and the shim proposals. Text numbers map to "t" followed by the
 * number, so a message is checked as the chain of the text numbers it is built from.
 */
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "softfoot/CBSFDiagnoseWizard.h"
#include "tests/support/EnglishTexts.h"

#include <QMap>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The wizard reports this value for feet, gaps and shims that have no value. Set as a value, it
// leaves the foot unmeasured.
const double kWizardTestU = -999.666;
using WizardKey = CBSFDiagnoseWizard::FootKey;
// Each key pairs a location with a fixation index: Front keys are at the closer location, Back
// keys at the farther one, and the digit is the fixation.
const WizardKey kWizardFront0(CBFoot::LOCATION_CLOSER, 0);
const WizardKey kWizardBack0(CBFoot::LOCATION_FARTHER, 0);
const WizardKey kWizardFront1(CBFoot::LOCATION_CLOSER, 1);
const WizardKey kWizardBack1(CBFoot::LOCATION_FARTHER, 1);

class DiagnoseWizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Numbers 202 to 254 become "t" plus the number. 204 is then replaced by the shim format
        // with three arguments, and 260 and 261 give the unit names inserted into it.
        QMap<int, QString> texts;
        for (int number = 202; number <= 254; ++number)
            texts.insert(number, QString("t%1").arg(number));
        texts.insert(204, "%1 shims of %2 %3");
        texts.insert(261, "mm");
        texts.insert(260, "mils");
        texts.insert(3194, "t3194");
        texts.insert(3195, "t3195");
        k4test::UseEnglishTexts(texts);
        // Each new measurement copies its feet distance from the last fixation through
        // CopyMachineInformation, so every measurement here starts at 400.
        m_Machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        m_Machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
        m_Machine.GetFixationAt(1)->SetReferenceDistance(400.0, "400");
    }

    // A new measurement of the machine with values of the feet (0, 0),
    // (1, 0), (0, 1), (1, 1).
    CBSFFeetState* AddMeasurement(double v0, double v1, double v2, double v3, double minimum = 0.1)
    {
        // taken is a local; the pointer returned is the machine's last soft foot, which the tests
        // then change directly.
        CBSFFeetState taken(&m_Machine, nullptr, nullptr);
        taken.SetMinSF(minimum);
        const WizardKey keys[] = { kWizardFront0, kWizardBack0, kWizardFront1, kWizardBack1 };
        const double values[] = { v0, v1, v2, v3 };
        for (int i = 0; i < 4; ++i)
            taken.SetSF(keys[i].first, keys[i].second, values[i]);
        EXPECT_TRUE(m_Machine.AddSoftFoot(taken));
        return m_Machine.GetLastSoftFoot();
    }
    static void SetGaps(
        CBSFFeetState* state, const WizardKey& key, double g0, double g1, double g2, double g3)
    {
        // ASSERT_NE in a void helper only returns from the helper; the calling test goes on.
        CBSFFoot* foot = state->GetFootAt(key.first, key.second);
        ASSERT_NE(foot, nullptr);
        const double gaps[] = { g0, g1, g2, g3 };
        for (int i = 0; i < CBSFFoot::NUMBER_OF_GAPS; ++i)
            foot->SetGap(CBSFFoot::EGapPosition(i), gaps[i], QString::number(gaps[i]));
    }
    // The wizard after the first decision on the machine's newest measurement.
    std::unique_ptr<CBSFDiagnoseWizard> Decided()
    {
        // Every call builds a fresh wizard, so each case in a loop starts from state 0 on the
        // newest measurement.
        auto wizard = std::make_unique<CBSFDiagnoseWizard>(&m_Machine);
        EXPECT_TRUE(wizard->Next());
        return wizard;
    }

    shafttest::ShaftSettings m_Settings;
    CBMachine m_Machine;
};

TEST_F(DiagnoseWizardTest, WrongSetupsEndTheWizard)
{
    // A new wizard is at state 0 and offers Next but not Back.
    CBSFDiagnoseWizard wizard(&m_Machine);
    EXPECT_EQ(wizard.GetState(), 0);
    EXPECT_EQ(wizard.GetSuggestedTitle(), "t252");
    EXPECT_EQ(wizard.GetSuggestedMessage(), "t253");
    EXPECT_FALSE(wizard.IsBackAvailable());
    EXPECT_FALSE(wizard.Back());
    EXPECT_TRUE(wizard.IsNextAvailable());

    // No measurement yet.
    QSignalSpy next(&wizard, &CBSFDiagnoseWizard::signalNextState);
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(wizard.GetState(), -1);
    EXPECT_EQ(wizard.GetSuggestedTitle(), "t3194");
    EXPECT_EQ(wizard.GetSuggestedMessage(), "t3195");
    EXPECT_TRUE(wizard.IsLast());
    EXPECT_FALSE(wizard.IsNextAvailable());
    EXPECT_FALSE(wizard.Next());
    EXPECT_TRUE(wizard.Back());
    EXPECT_EQ(wizard.GetState(), 0);
    EXPECT_FALSE(wizard.IsBackAvailable());

    // Three fixations, or no feet distance.
    AddMeasurement(0.01, 0.01, 0.01, 0.01);
    // A third fixation ends the first decision at -1, although the feet are fine. Deleting it
    // gives state 2 again.
    m_Machine.AddFixation(2, CBFixation::FIXATION_TYPE_FOOT);
    EXPECT_EQ(Decided()->GetState(), -1);
    m_Machine.DeleteFixation(2);
    EXPECT_EQ(Decided()->GetState(), 2);
    m_Machine.GetLastSoftFoot()->SetFeetDistance(kWizardTestU, "");
    EXPECT_EQ(Decided()->GetState(), -1);
    // With no machine, Next still succeeds and ends at -1, and rank and tolerance queries give
    // their empty answers.
    CBSFDiagnoseWizard without(nullptr);
    EXPECT_TRUE(without.Next());
    EXPECT_EQ(without.GetState(), -1);
    EXPECT_EQ(without.GetSF(0), CBSFDiagnoseWizard::UNSPECIFIED_LOCATION);
    EXPECT_EQ(without.GetSFTolerance(), 0.0);
}

TEST_F(DiagnoseWizardTest, MeasurementStateWaitsForTheNewMeasurementOfAllFourFeet)
{
    AddMeasurement(0.5, 0.5, 0.5, 0.5);
    CBSFDiagnoseWizard wizard(&m_Machine);
    // StartNewMeasurement drops the re-measured value set just before and asks for all four feet
    // at state 1.
    wizard.SetAuxSF(CBFoot::LOCATION_CLOSER, 0, 0.2);
    wizard.StartNewMeasurement();
    EXPECT_EQ(wizard.GetAuxSFValue(kWizardFront0), kWizardTestU);
    EXPECT_EQ(wizard.GetState(), 1);
    EXPECT_EQ(wizard.GetSuggestedTitle(), "t225");
    EXPECT_EQ(wizard.GetRequiredMeasurement(), CBSFDiagnoseWizard::REQUIRED_SOFT_FOOT);
    EXPECT_EQ(wizard.GetSFMeasurementType(), CBSFDiagnoseWizard::SF_MEASUREMENT_NEWEST);
    for (const WizardKey& key : { kWizardFront0, kWizardBack0, kWizardFront1, kWizardBack1 }) {
        EXPECT_TRUE(wizard.GetMeasureFoot(key.first, key.second));
        EXPECT_EQ(wizard.GetBoltStateAt(key.first, key.second), CBSFDiagnoseWizard::BOLT_STATE_2);
        // The old measurement does not count for this procedure.
        EXPECT_EQ(wizard.GetSFValue(key), kWizardTestU);
    }
    EXPECT_FALSE(wizard.GetMeasureFoot(CBFoot::LOCATION_BOTH, 0));
    EXPECT_EQ(wizard.GetBoltStateAt(CBFoot::LOCATION_BOTH, 0), CBSFDiagnoseWizard::BOLT_STATE_NONE);
    EXPECT_TRUE(wizard.AreBoltStatesAvailable());
    EXPECT_FALSE(wizard.AreShimValuesAvailable());
    EXPECT_FALSE(wizard.IsNextAvailable());

    // Front 0 counts, but back 0 is unset, so Next stays unavailable until that foot gets a value.
    CBSFFeetState* state = AddMeasurement(0.5, kWizardTestU, 0.02, 0.03);
    EXPECT_EQ(wizard.GetSFValue(kWizardFront0), 0.5);
    EXPECT_FALSE(wizard.IsNextAvailable());
    state->SetSF(CBFoot::LOCATION_FARTHER, 0, 0.04);
    EXPECT_TRUE(wizard.IsNextAvailable());
    EXPECT_TRUE(wizard.Next());
    // One foot above the tolerance, the second below: squishy foot.
    EXPECT_EQ(wizard.GetState(), 3);
    EXPECT_EQ(wizard.GetSuggestedMessage(), "t250t228t230t229t233");
    EXPECT_FALSE(wizard.AreBoltStatesAvailable());
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(wizard.GetState(), 4);
    EXPECT_TRUE(wizard.IsLast());

    // Back through the history.
    EXPECT_TRUE(wizard.Back());
    EXPECT_EQ(wizard.GetState(), 3);
    EXPECT_TRUE(wizard.Back());
    EXPECT_EQ(wizard.GetState(), 1);
    EXPECT_FALSE(wizard.IsBackAvailable());
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(wizard.GetState(), 3);
}

TEST_F(DiagnoseWizardTest, FirstDecisionOnTheNewestMeasurement)
{
    // The minimum here is the default 0.1. With 0.09 as the highest value no foot is soft (state
    // 2, the only last state here). At 0.1 one foot is soft and the next is below it (state 3).
    const struct {
        double values[4];
        int state;
    } cases[] = {
        { { 0.09, 0.05, 0.0, 0.01 }, 2 },
        { { 0.1, 0.09, 0.0, 0.01 }, 3 },
        // The two highest diagonally opposite, the second at least half.
        { { 1.0, 0.1, 0.2, 0.5 }, 5 },
        { { 0.1, 1.0, 0.5, 0.2 }, 5 },
        { { 1.0, 0.1, 0.2, 0.49 }, 13 },
        // The two highest on one fixation.
        { { 1.0, 0.8, 0.2, 0.1 }, 13 },
        // Three values only: measure again.
        { { 1.0, 0.8, kWizardTestU, 0.1 }, 1 },
    };
    for (const auto& c : cases) {
        AddMeasurement(c.values[0], c.values[1], c.values[2], c.values[3]);
        auto wizard = Decided();
        EXPECT_EQ(wizard->GetState(), c.state) << c.values[0] << " " << c.values[1];
        EXPECT_EQ(wizard->IsLast(), c.state == 2) << c.values[0] << " " << c.values[1];
    }
}

TEST_F(DiagnoseWizardTest, RockingSoftFootIsRemeasuredFootByFoot)
{
    AddMeasurement(1.0, 0.1, 0.2, 0.5);
    auto wizard = Decided();
    // With 1.0 at front 0 and 0.5 at back 1, these two rank first and second, and they are
    // diagonally opposite.
    ASSERT_EQ(wizard->GetState(), 5);
    EXPECT_EQ(wizard->GetSuggestedTitle(), "t238");
    EXPECT_EQ(wizard->GetSF(0), kWizardFront0);
    EXPECT_EQ(wizard->GetSF(1), kWizardBack1);
    ASSERT_TRUE(wizard->Next());
    EXPECT_EQ(wizard->GetState(), 6);
    const struct {
        WizardKey key;
        CBSFDiagnoseWizard::EBoltState bolt;
    } bolts[] = {
        { kWizardFront0, CBSFDiagnoseWizard::BOLT_STATE_1 },
        { kWizardBack1, CBSFDiagnoseWizard::BOLT_STATE_1 },
        { kWizardFront1, CBSFDiagnoseWizard::BOLT_STATE_3 },
        { kWizardBack0, CBSFDiagnoseWizard::BOLT_STATE_3 },
    };
    // The two highest ranked feet get BOLT_STATE_1 and the other two BOLT_STATE_3.
    for (const auto& b : bolts)
        EXPECT_EQ(wizard->GetBoltStateAt(b.key.first, b.key.second), b.bolt);

    ASSERT_TRUE(wizard->Next());
    EXPECT_EQ(wizard->GetState(), 7);
    EXPECT_EQ(wizard->GetRequiredMeasurement(), CBSFDiagnoseWizard::REQUIRED_SOFT_FOOT);
    EXPECT_EQ(wizard->GetSFMeasurementType(), CBSFDiagnoseWizard::SF_MEASUREMENT_AUXILIARY);
    EXPECT_TRUE(wizard->GetMeasureFoot(CBFoot::LOCATION_CLOSER, 0));
    EXPECT_FALSE(wizard->GetMeasureFoot(CBFoot::LOCATION_FARTHER, 1));
    EXPECT_EQ(wizard->GetBoltStateAt(CBFoot::LOCATION_FARTHER, 0), CBSFDiagnoseWizard::BOLT_STATE_3);
    EXPECT_FALSE(wizard->IsNextAvailable());
    // An unset re-measured value keeps Next unavailable, just like no value at all.
    wizard->SetAuxSF(CBFoot::LOCATION_CLOSER, 0, kWizardTestU);
    EXPECT_FALSE(wizard->IsNextAvailable());
    wizard->SetAuxSF(CBFoot::LOCATION_CLOSER, 0, 0.6);
    ASSERT_TRUE(wizard->Next());
    EXPECT_EQ(wizard->GetState(), 8);
    ASSERT_TRUE(wizard->Next());
    EXPECT_EQ(wizard->GetState(), 9);
    EXPECT_TRUE(wizard->GetMeasureFoot(CBFoot::LOCATION_FARTHER, 1));
    EXPECT_FALSE(wizard->IsNextAvailable());

    // Back and forth keep the re-measured values.
    ASSERT_TRUE(wizard->Back());
    EXPECT_EQ(wizard->GetState(), 8);
    ASSERT_TRUE(wizard->Back());
    EXPECT_EQ(wizard->GetState(), 7);
    EXPECT_TRUE(wizard->IsNextAvailable());
    ASSERT_TRUE(wizard->Next());
    ASSERT_TRUE(wizard->Next());
    EXPECT_EQ(wizard->GetState(), 9);

    // Against the minimum 0.1: both feet soft gives state 10, with each shim equal to the foot's
    // re-measured value. Only front 0 soft gives 11, with a shim there alone. Neither soft gives
    // 12, the last state. States 10 and 11 lead on to 4.
    const struct {
        double first;
        double second;
        int state;
        double shimFront0;
        double shimBack1;
    } cases[] = {
        { 0.6, 0.3, 10, 0.6, 0.3 },
        { 0.6, 0.05, 11, 0.6, kWizardTestU },
        { 0.05, 0.09, 12, kWizardTestU, kWizardTestU },
    };
    for (const auto& c : cases) {
        wizard->SetAuxSF(CBFoot::LOCATION_CLOSER, 0, c.first);
        wizard->SetAuxSF(CBFoot::LOCATION_FARTHER, 1, c.second);
        ASSERT_TRUE(wizard->Next()) << c.state;
        EXPECT_EQ(wizard->GetState(), c.state);
        EXPECT_EQ(wizard->GetShimValue(CBFoot::LOCATION_CLOSER, 0), c.shimFront0) << c.state;
        EXPECT_EQ(wizard->GetShimValue(CBFoot::LOCATION_FARTHER, 1), c.shimBack1) << c.state;
        EXPECT_EQ(wizard->GetShimNumber(CBFoot::LOCATION_CLOSER, 0), 0) << c.state;
        EXPECT_EQ(wizard->IsLast(), c.state == 12);
        // Back from 4 first returns to 10 or 11, so these cases need two Back calls to reach 9.
        if (c.state != 12) {
            ASSERT_TRUE(wizard->Next());
            EXPECT_EQ(wizard->GetState(), 4);
            ASSERT_TRUE(wizard->Back());
        }
        ASSERT_TRUE(wizard->Back());
        EXPECT_EQ(wizard->GetState(), 9);
    }
}

TEST_F(DiagnoseWizardTest, GapsOfTheHighestFootChooseAngledOrInduced)
{
    // Each case varies the smallest gap, the largest gap and the measurement's minimum, and
    // chooses between state 15 and state 16.
    const struct {
        double minimum;
        double maximum;
        double tolerance;
        int state;
    } cases[] = {
        // 0.300001 < 0.3 fails, and 0.2 + 0.000001 reaches L = 0.2.
        { 0.1, 0.3, 0.1, 15 },
        { 0.1, 0.3, 0.11, 16 },
        // The largest gap below three times the smallest.
        { 0.1, 0.29, 0.01, 16 },
        { 0.0, 0.4, 0.1, 15 },
    };
    for (const auto& c : cases) {
        CBSFFeetState* state = AddMeasurement(1.0, 0.8, 0.2, 0.1, c.tolerance);
        auto wizard = Decided();
        ASSERT_EQ(wizard->GetState(), 13);
        EXPECT_EQ(wizard->GetSuggestedTitle(), "t202");
        ASSERT_TRUE(wizard->Next());
        EXPECT_EQ(wizard->GetState(), 14);
        EXPECT_EQ(wizard->GetRequiredMeasurement(), CBSFDiagnoseWizard::REQUIRED_GAPS);
        EXPECT_TRUE(wizard->GetMeasureFoot(CBFoot::LOCATION_CLOSER, 0));
        // Three gaps are enough, two are not.
        SetGaps(state, kWizardFront0, c.minimum, kWizardTestU, kWizardTestU, c.maximum);
        EXPECT_FALSE(wizard->IsNextAvailable());
        EXPECT_FALSE(wizard->Next());
        // This call overwrites all four positions, so the gaps become minimum, unset, maximum,
        // maximum.
        SetGaps(state, kWizardFront0, c.minimum, kWizardTestU, c.maximum, c.maximum);
        EXPECT_TRUE(wizard->IsNextAvailable());
        ASSERT_TRUE(wizard->Next());
        EXPECT_EQ(wizard->GetState(), c.state) << c.minimum << " " << c.maximum << " " << c.tolerance;
        ASSERT_TRUE(wizard->Next());
        EXPECT_EQ(wizard->GetState(), 4);
    }
}

TEST_F(DiagnoseWizardTest, AngledSoftFootShimsRoundToTheNearerStep)
{
    const struct {
        double minimum;
        double maximum;
        int count;
        double step;
        const char* message;
    } cases[] = {
        // (0.375 - 0.125) × 0.25 / 0.025 = 2.5: down, four shims.
        { 0.125, 0.375, 4, 0.05, "4 shims of 0.05 mm" },
        // 2.6: up, three shims.
        { 0.125, 0.385, 3, 0.075, "3 shims of 0.075 mm" },
        { 0.1, 0.345, 4, 0.05, "4 shims of 0.05 mm" },
    };
    for (const auto& c : cases) {
        CBSFFeetState* state = AddMeasurement(1.0, 0.8, 0.2, 0.1, 0.05);
        // The gaps exist before the wizard starts, so two Next calls pass 13 and 14 and reach 15.
        SetGaps(state, kWizardFront0, c.minimum, c.maximum, 0.2, 0.2);
        auto wizard = Decided();
        ASSERT_TRUE(wizard->Next());
        ASSERT_TRUE(wizard->Next());
        ASSERT_EQ(wizard->GetState(), 15);
        EXPECT_EQ(wizard->GetSuggestedTitle(), "t203");
        EXPECT_EQ(wizard->GetSuggestedMessage(), c.message);
        EXPECT_EQ(wizard->GetShimNumber(CBFoot::LOCATION_CLOSER, 0), c.count);
        // The shim value is the number of shims times the step.
        EXPECT_NEAR(wizard->GetShimValue(CBFoot::LOCATION_CLOSER, 0), c.step * c.count, 1e-12);
        EXPECT_TRUE(wizard->AreShimValuesAvailable());

        // The state shown anew gives the same proposal.
        wizard->RefreshState();
        EXPECT_EQ(wizard->GetState(), 15);
        EXPECT_EQ(wizard->GetShimNumber(CBFoot::LOCATION_CLOSER, 0), c.count);
    }

    // In mils a step is one mil: 10 mils of difference give 2.5 steps.
    m_Settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBSFFeetState* state = AddMeasurement(1.0, 0.8, 0.2, 0.1, 0.05);
    SetGaps(state, kWizardFront0, 5.0, 15.0, 10.0, 10.0);
    auto wizard = Decided();
    ASSERT_TRUE(wizard->Next());
    ASSERT_TRUE(wizard->Next());
    ASSERT_EQ(wizard->GetState(), 15);
    EXPECT_EQ(wizard->GetSuggestedMessage(), "4 shims of 2 mils");
    EXPECT_NEAR(wizard->GetShimValue(CBFoot::LOCATION_CLOSER, 0), 8.0 * 0.0254, 1e-9);
}

TEST_F(DiagnoseWizardTest, RefreshKeepsFinalStatesAsTheyAre)
{
    AddMeasurement(0.01, 0.01, 0.01, 0.01);
    auto wizard = Decided();
    ASSERT_EQ(wizard->GetState(), 2);
    // Refreshing a last state keeps it, and Next stays refused.
    wizard->RefreshState();
    EXPECT_EQ(wizard->GetState(), 2);
    EXPECT_EQ(wizard->GetSuggestedTitle(), "t226");
    EXPECT_TRUE(wizard->IsLast());
    EXPECT_FALSE(wizard->Next());

    // Init returns the wizard to state 0 with no history to go back to.
    wizard->Init();
    EXPECT_EQ(wizard->GetState(), 0);
    EXPECT_FALSE(wizard->IsBackAvailable() && wizard->Back());
}

TEST_F(DiagnoseWizardTest, ReMeasuredValuesRankWithEqualValuesInKeyOrder)
{
    // The two equal values 0.4 rank with kWizardFront1 before kWizardBack1, and the unset front 0
    // is not ranked. Ranks below 0 or past the ranked feet give UNSPECIFIED_LOCATION.
    CBSFDiagnoseWizard wizard(&m_Machine);
    EXPECT_EQ(wizard.GetAuxSF(0), CBSFDiagnoseWizard::UNSPECIFIED_LOCATION);
    wizard.SetAuxSF(CBFoot::LOCATION_FARTHER, 1, 0.4);
    wizard.SetAuxSF(CBFoot::LOCATION_CLOSER, 1, 0.4);
    wizard.SetAuxSF(CBFoot::LOCATION_CLOSER, 0, kWizardTestU);
    EXPECT_EQ(wizard.GetAuxSF(0), kWizardFront1);
    EXPECT_EQ(wizard.GetAuxSF(1), kWizardBack1);
    EXPECT_EQ(wizard.GetAuxSF(2), CBSFDiagnoseWizard::UNSPECIFIED_LOCATION);
    EXPECT_EQ(wizard.GetAuxSF(-1), CBSFDiagnoseWizard::UNSPECIFIED_LOCATION);
    EXPECT_FALSE(wizard.IsAuxSFMeasured(kWizardFront0));
    EXPECT_TRUE(wizard.IsAuxSFMeasured(kWizardBack1));
    // 0.9 takes rank 0 and pushes both 0.4 feet down by one, so back 1 moves to rank 2.
    wizard.SetAuxSF(CBFoot::LOCATION_FARTHER, 0, 0.9);
    EXPECT_EQ(wizard.GetAuxSF(0), kWizardBack0);
    EXPECT_EQ(wizard.GetAuxSF(2), kWizardBack1);
    EXPECT_EQ(wizard.GetAuxSF(CBFoot::LOCATION_FARTHER, 0), 0.9);
    wizard.CleanAuxSFData();
    EXPECT_EQ(wizard.GetAuxSF(CBFoot::LOCATION_FARTHER, 0), kWizardTestU);
}

TEST_F(DiagnoseWizardTest, OppositeFeetAreDiagonal)
{
    // Opposite feet differ in both location and fixation, whatever their order. An unspecified
    // key, or a fixation index outside the machine, is never opposite.
    const struct {
        WizardKey first;
        WizardKey second;
        bool opposite;
    } cases[] = {
        { kWizardFront0, kWizardBack1, true },
        { kWizardBack1, kWizardFront0, true },
        { kWizardBack0, kWizardFront1, true },
        { kWizardFront0, kWizardBack0, false },
        { kWizardFront0, kWizardFront1, false },
        { kWizardFront0, CBSFDiagnoseWizard::UNSPECIFIED_LOCATION, false },
        { WizardKey(CBFoot::LOCATION_CLOSER, 2), WizardKey(CBFoot::LOCATION_FARTHER, 1), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBSFDiagnoseWizard::AreLocationsOpposite(c.first, c.second), c.opposite)
            << c.first.first << c.first.second << " " << c.second.first << c.second.second;
}

TEST_F(DiagnoseWizardTest, GapQueriesOnTheNewestMeasurement)
{
    // The wizard is created before any measurement and still answers for the one added later, so
    // each query reads the machine's newest measurement.
    CBSFDiagnoseWizard wizard(&m_Machine);
    EXPECT_FALSE(wizard.AreAirGapsMeasured(kWizardFront0));
    EXPECT_EQ(wizard.GetMinGapValue(kWizardFront0), kWizardTestU);
    CBSFFeetState* state = AddMeasurement(1.0, 0.8, 0.2, 0.1, 0.07);
    SetGaps(state, kWizardBack0, 0.3, 0.1, kWizardTestU, 0.2);
    EXPECT_TRUE(wizard.AreAirGapsMeasured(kWizardBack0));
    EXPECT_FALSE(wizard.AreAirGapsMeasured(kWizardFront0));
    // The unset gap is skipped: of 0.3, 0.1 and 0.2, the smallest is 0.1 and the largest 0.3, and
    // three gaps count as measured.
    EXPECT_EQ(wizard.GetMinGapValue(kWizardBack0), 0.1);
    EXPECT_EQ(wizard.GetMaxGapValue(kWizardBack0), 0.3);
    EXPECT_EQ(wizard.GetMaxGapValue(CBSFDiagnoseWizard::UNSPECIFIED_LOCATION), kWizardTestU);
    EXPECT_EQ(wizard.GetSFTolerance(), 0.07);
    // Back 1 holds the lowest of the four values (0.1), so it ranks last at index 3, and index 4
    // is past the feet.
    EXPECT_EQ(wizard.GetSF(3), kWizardBack1);
    EXPECT_EQ(wizard.GetSF(4), CBSFDiagnoseWizard::UNSPECIFIED_LOCATION);
    EXPECT_EQ(wizard.GetMachine(), &m_Machine);
}

} // namespace
