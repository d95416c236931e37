/*
 * Tests the soft-foot decision tree in CBSFDiagnosis on a four-foot CBSFFeetState built from two
 * pairs of feet. The fixture replaces the diagnosis texts with "t" plus their number, so each
 * expected message shows which text numbers the walk chose. Helpers set soft-foot values and gaps
 * in list order and read back the flags left on each foot. Each test calls Diagnose with a state,
 * or with null to go on with the state already held. It then checks the decision reached, the
 * detection state, the error flag, the foot flags and the message triple. Several tests show the
 * walk stopping where a measurement is missing and continuing from there on the next call.
 */
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "softfoot/CBSFDiagnosis.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <QMap>
#include <QVector>
#include <gtest/gtest.h>

namespace {

// The tests use this value where a foot or gap is to stay unmeasured. A foot set to it makes the
// diagnosis stop with FEET_NOT_MEASURED, and gaps set to it count as not given.
const double kDiagTestU = -999.666;
// Expected flags of a foot the result points at.
const int kDiagTestConcerned = CBSFFoot::FLAG_CONCERNED;
// Expected flags of a foot whose gaps the diagnosis asks for.
const int kDiagTestGaps = CBSFFoot::FLAG_CONCERNED | CBSFFoot::FLAG_MEASURE_GAPS;

class DiagnosisTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every text of the diagnosis as "t" and its number.
        QMap<int, QString> texts;
        for (int number = 70; number <= 153; ++number)
            texts.insert(number, QString("t%1").arg(number));
        // From here on, a message part reads "t99" when text 99 was chosen, and a part the
        // diagnosis leaves unset stays empty.
        k4test::UseEnglishTexts(texts);
        // Two pairs give four feet, which the helpers below index 0 to 3.
        ASSERT_TRUE(m_State.ResetFeetState(2L));
        // The minimum matters twice: it separates ok feet from soft ones, and it enters the limit
        // that decides whether a single foot is loosened.
        m_State.SetMinSF(0.05);
    }

    // Feet in list order: (0, 0), (1, 0), (0, 1), (1, 1).
    void SetValues(double v0, double v1, double v2, double v3)
    {
        const double values[] = { v0, v1, v2, v3 };
        for (int i = 0; i < 4; ++i)
            m_State.GetFootAt(i)->SetSF(values[i]);
    }
    void SetGaps(int foot, double g0, double g1, double g2, double g3)
    {
        const double gaps[] = { g0, g1, g2, g3 };
        // Each gap also gets its entered string from the number, as if it had been typed.
        for (int i = 0; i < CBSFFoot::NUMBER_OF_GAPS; ++i)
            m_State.GetFootAt(foot)->SetGap(CBSFFoot::EGapPosition(i), gaps[i], QString::number(gaps[i]));
    }
    // Flags come back in list order, so expected vectors line up with the SetValues arguments.
    QVector<int> Flags()
    {
        QVector<int> flags;
        for (int i = 0; i < m_State.GetFeetCount(); ++i)
            flags.append(m_State.GetFootAt(i)->GetFlags());
        return flags;
    }
    // Fails the current test if the message carries a number. It returns title, first and second
    // text in that order.
    static QStringList Texts(const CBSFDiagnosis::SMessage& message)
    {
        EXPECT_EQ(message.iValue, 0);
        return { message.strTitle, message.strFirst, message.strSecond };
    }

    k4test::UnitSettings m_Settings;
    CBSFFeetState m_State;
};

TEST_F(DiagnosisTest, FeetBelowTheMinimumHaveNoSoftFoot)
{
    // All four values are under the 0.05 minimum; 0.049 checks that a value just below the limit
    // still counts as ok.
    SetValues(0.01, 0.02, 0.03, 0.049);
    CBSFDiagnosis diagnosis;
    // Before the first Diagnose there is no decision (-1) and the message is empty.
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), -1);
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "", "", "" }));
    EXPECT_TRUE(diagnosis.Diagnose(&m_State));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::NO_SF);
    EXPECT_EQ(diagnosis.GetDetectionState(), CBSFDiagnosis::DETECTION_EVERY_FOOT_OK);
    EXPECT_FALSE(diagnosis.GetError());
    EXPECT_EQ(Flags(), QVector<int>({ 0, 0, 0, 0 }));
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "t99", "t97", "t98" }));
    // The historical switch picks another text set for the same decision, here 141, 139 and 140
    // instead of 99, 97 and 98.
    diagnosis.SetHistorical(true);
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "t141", "t139", "t140" }));
}

TEST_F(DiagnosisTest, FootWithoutValueStopsTheWalkAndIsMarked)
{
    SetValues(0.1, kDiagTestU, 0.2, 0.3);
    // The state is bound at construction, so Diagnose(nullptr) works on it.
    CBSFDiagnosis diagnosis(&m_State, nullptr, nullptr);
    // Foot 1 has no value: the call fails with the error flag set, and only that foot is flagged
    // for a soft-foot measurement.
    EXPECT_FALSE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::FEET_NOT_MEASURED);
    EXPECT_TRUE(diagnosis.GetError());
    EXPECT_EQ(diagnosis.GetDetectionState(), CBSFDiagnosis::DETECTION_MEASUREMENT_CHECKED);
    EXPECT_EQ(Flags(), QVector<int>({ 0, CBSFFoot::FLAG_CONCERNED | CBSFFoot::FLAG_MEASURE_SF, 0, 0 }));
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "t75", "t73", "t74" }));

    // Measured now, the next call starts again from the top.
    m_State.GetFootAt(1)->SetSF(0.01);
    SetValues(0.01, 0.01, 0.02, 0.03);
    EXPECT_TRUE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::NO_SF);
    EXPECT_FALSE(diagnosis.GetError());
}

TEST_F(DiagnosisTest, ResultsOfTheTree)
{
    // Each case below gives the four values, the four gaps of each foot, the expected decision and
    // the expected flags. Feet 0 and 1 share position 0, and feet 0 and 2 share location 0. So
    // "one fixation" picks feet 0 and 1, "one side" picks feet 0 and 2, and "diagonal" picks feet
    // 0 and 3. A second value of 0.97 under a top of 1.0 falls below the loosening limit, so those
    // cases single out foot 0 and then judge its gaps: even, wedge-shaped or narrow.
    const double u = kDiagTestU;
    const struct {
        const char* name;
        double values[4];
        double gaps[4][4];
        int result;
        QVector<int> flags;
    } cases[] = {
        { "three feet near the top", { 1.0, 0.99, 0.98, 0.1 },
            { { u, u, u, u }, { u, u, u, u }, { u, u, u, u }, { u, u, u, u } }, CBSFDiagnosis::ROUGH_NEEDED,
            { 0, 0, 0, 0 } },
        { "diagonal, both gaps wide", { 0.5, 0.1, 0.1, 0.5 },
            { { 0.3, 0.3, 0.3, 0.3 }, { u, u, u, u }, { u, u, u, u }, { 0.2, 0.3, 0.3, 0.4 } },
            CBSFDiagnosis::FILL_GAP_FOUND, { kDiagTestConcerned, 0, 0, kDiagTestConcerned } },
        { "diagonal, one gap narrow", { 0.5, 0.1, 0.1, 0.5 },
            { { 0.1, 0.1, 0.1, 0.1 }, { u, u, u, u }, { u, u, u, u }, { 0.3, 0.3, 0.3, 0.3 } },
            CBSFDiagnosis::FOOT_SQUISHY, { kDiagTestConcerned, 0, 0, kDiagTestConcerned } },
        { "both feet of one fixation", { 0.5, 0.5, 0.1, 0.1 },
            { { 0.1, 0.1, 0.1, 0.1 }, { 0.3, 0.3, 0.3, 0.3 }, { u, u, u, u }, { u, u, u, u } },
            CBSFDiagnosis::INDUCED_SF_COUPLING_STRAIN, { kDiagTestConcerned, kDiagTestConcerned, 0, 0 } },
        { "one side of the machine", { 0.5, 0.1, 0.5, 0.1 },
            { { 0.1, 0.1, 0.1, 0.1 }, { u, u, u, u }, { 0.3, 0.3, 0.3, 0.3 }, { u, u, u, u } },
            CBSFDiagnosis::INDUCED_SF_EXTERNAL_STRAINS, { kDiagTestConcerned, 0, kDiagTestConcerned, 0 } },
        { "same fixation, gaps narrow", { 0.5, 0.5, 0.1, 0.1 },
            { { 0.1, 0.1, 0.1, 0.1 }, { 0.2, 0.2, 0.2, 0.2 }, { u, u, u, u }, { u, u, u, u } },
            CBSFDiagnosis::FOOT_SQUISHY, { kDiagTestConcerned, kDiagTestConcerned, 0, 0 } },
        { "one foot stands out, even gap", { 1.0, 0.97, 0.1, 0.1 },
            { { 0.8, 0.8, 0.85, 0.9 }, { u, u, u, u }, { u, u, u, u }, { u, u, u, u } },
            CBSFDiagnosis::PARALLEL_SF, { kDiagTestConcerned, kDiagTestConcerned, 0, 0 } },
        { "one foot stands out, wedge gap", { 1.0, 0.97, 0.1, 0.1 },
            { { 0.5, 0.8, 0.85, 0.9 }, { u, u, u, u }, { u, u, u, u }, { u, u, u, u } },
            CBSFDiagnosis::ANGULAR_SF, { kDiagTestConcerned, 0, 0, 0 } },
        { "one foot stands out, no gap", { 1.0, 0.97, 0.1, 0.1 },
            { { 0.1, 0.1, 0.1, 0.1 }, { u, u, u, u }, { u, u, u, u }, { u, u, u, u } },
            CBSFDiagnosis::FOOT_LIKELY_SQUISHY, { kDiagTestConcerned, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SetValues(c.values[0], c.values[1], c.values[2], c.values[3]);
        for (int foot = 0; foot < 4; ++foot)
            SetGaps(foot, c.gaps[foot][0], c.gaps[foot][1], c.gaps[foot][2], c.gaps[foot][3]);
        // A fresh diagnosis per case, so no case continues a walk left over from the one before.
        CBSFDiagnosis diagnosis;
        EXPECT_TRUE(diagnosis.Diagnose(&m_State)) << c.name;
        EXPECT_EQ(diagnosis.GetCurrentDecisionID(), c.result) << c.name;
        EXPECT_EQ(diagnosis.GetDetectionState(), CBSFDiagnosis::DETECTION_SOFT_FOOT) << c.name;
        EXPECT_EQ(Flags(), c.flags) << c.name;
        // The message of a finished walk equals the static message of its decision.
        EXPECT_EQ(Texts(diagnosis.GetMessage()), Texts(CBSFDiagnosis::GetMessage(c.result))) << c.name;
    }
}

TEST_F(DiagnosisTest, MissingGapsStopTheWalkWhereItContinuesLater)
{
    // Equal top values: no foot stands out, so the gaps of both are asked for.
    SetValues(0.5, 0.1, 0.1, 0.5);
    CBSFDiagnosis diagnosis;
    // Without any gaps the walk stops and asks for them. Both top feet, 0 and 3, get the gap flag,
    // and the state then reports that a gap measurement is needed.
    EXPECT_FALSE(diagnosis.Diagnose(&m_State));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::GAPS_MEASUREMENT);
    EXPECT_TRUE(diagnosis.GetError());
    EXPECT_EQ(Flags(), QVector<int>({ kDiagTestGaps, 0, 0, kDiagTestGaps }));
    EXPECT_TRUE(m_State.IsGapsMeasurementNeeded());
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "t108", "t82", "t83" }));

    // One foot's gaps only: the walk goes on and stops at the gap comparison.
    SetGaps(3, 0.3, 0.3, 0.3, 0.3);
    // Null continues at the stop. With foot 0 still lacking gaps, it stops again at a control
    // phase that has no message of its own.
    EXPECT_FALSE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::CONTROL_PHASE_6);
    EXPECT_TRUE(diagnosis.GetError());
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "", "", "" }));

    SetGaps(0, 0.3, 0.3, 0.3, 0.3);
    EXPECT_TRUE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::FILL_GAP_FOUND);
    // The previous decision is the one the walk passed through just before the result.
    EXPECT_EQ(diagnosis.GetPrevDecisionID(), CBSFDiagnosis::PARALLEL_SF);

    // After a result the whole tree is walked again.
    SetValues(0.01, 0.01, 0.01, 0.01);
    EXPECT_TRUE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::NO_SF);

    // Gaps asked again although both feet have them.
    SetValues(0.5, 0.1, 0.1, 0.5);
    // Re-entering gaps together with Reset makes the walk ask for gaps even though feet 0 and 3
    // already hold them from above.
    diagnosis.SetGapsReentering(true);
    diagnosis.Reset();
    EXPECT_FALSE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::GAPS_MEASUREMENT);
    EXPECT_EQ(Flags(), QVector<int>({ kDiagTestGaps, 0, 0, kDiagTestGaps }));
}

TEST_F(DiagnosisTest, SecondValueAgainstTheTopDecidesWhetherOneFootIsLoosened)
{
    // The loosening limit here is the smaller of 0.98 × top and top − 0.25 × minimum. A second
    // value under that limit stops at LOOSEN_FOOT; a value at or above it stops at
    // GAPS_MEASUREMENT. The cases sit on both sides of each limit, and the 0.98 case shows that a
    // value equal to the limit is not under it.
    const struct {
        double second;
        double minimum;
        int stop;
    } cases[] = {
        // 0.98 × 1.0 is below 1.0 − 0.25 × 0.05.
        { 0.97, 0.05, CBSFDiagnosis::LOOSEN_FOOT },
        { 0.98, 0.05, CBSFDiagnosis::GAPS_MEASUREMENT },
        { 1.0, 0.05, CBSFDiagnosis::GAPS_MEASUREMENT },
        // 1.0 − 0.25 × 0.4 = 0.9 is the smaller limit now.
        { 0.91, 0.4, CBSFDiagnosis::GAPS_MEASUREMENT },
        { 0.89, 0.4, CBSFDiagnosis::LOOSEN_FOOT },
    };
    for (const auto& c : cases) {
        m_State.SetMinSF(c.minimum);
        SetValues(1.0, c.second, 0.1, 0.1);
        CBSFDiagnosis diagnosis;
        EXPECT_FALSE(diagnosis.Diagnose(&m_State)) << c.second;
        EXPECT_EQ(diagnosis.GetCurrentDecisionID(), c.stop) << c.second;
        const QVector<int> loosen = { kDiagTestGaps, 0, 0, 0 };
        const QVector<int> both = { kDiagTestGaps, kDiagTestGaps, 0, 0 };
        // Loosening flags only the top foot; asking for gaps flags both top feet.
        EXPECT_EQ(Flags(), c.stop == CBSFDiagnosis::LOOSEN_FOOT ? loosen : both) << c.second;
    }
}

TEST_F(DiagnosisTest, WithoutTwoFeetNothingIsDiagnosed)
{
    CBSFDiagnosis diagnosis;
    // Without any state there is nothing to walk, and no decision is recorded.
    EXPECT_FALSE(diagnosis.Diagnose(nullptr));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), -1);

    // Zero pairs leave the state with no feet, so the walk fails at its first phase.
    ASSERT_TRUE(m_State.ResetFeetState(0L));
    EXPECT_FALSE(diagnosis.Diagnose(&m_State));
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), CBSFDiagnosis::FIRST_PHASE);
    EXPECT_EQ(Texts(diagnosis.GetMessage()), QStringList({ "t78", "t76", "t77" }));
    EXPECT_FALSE(diagnosis.CheckControlCondition(CBSFDiagnosis::CONTROL_PHASE_5));
}

TEST_F(DiagnosisTest, GoneMeasurementIsForgotten)
{
    // The state is deleted while the diagnosis still holds it. The diagnosis must then drop it and
    // clear its decision and detection state instead of keeping a dangling pointer.
    auto* state = new CBSFFeetState;
    ASSERT_TRUE(state->ResetFeetState(2L));
    state->SetMinSF(0.05);
    for (int i = 0; i < 4; ++i)
        state->GetFootAt(i)->SetSF(0.0);
    CBSFDiagnosis diagnosis;
    EXPECT_TRUE(diagnosis.Diagnose(state));
    delete state;
    EXPECT_EQ(diagnosis.GetFeetState(), nullptr);
    EXPECT_EQ(diagnosis.GetCurrentDecisionID(), -1);
    EXPECT_EQ(diagnosis.GetDetectionState(), CBSFDiagnosis::DETECTION_NONE);
    EXPECT_FALSE(diagnosis.Diagnose(nullptr));

    // Also when it was given at construction.
    auto* given = new CBSFFeetState;
    // The same holds for a state bound by the constructor.
    CBSFDiagnosis bound(given, nullptr, nullptr);
    EXPECT_EQ(bound.GetFeetState(), given);
    delete given;
    EXPECT_EQ(bound.GetFeetState(), nullptr);
    EXPECT_FALSE(bound.Diagnose(nullptr));
}

TEST_F(DiagnosisTest, SoftFeetFlagsAndTheTwoBases)
{
    SetValues(0.5, 0.01, 0.3, 0.2);
    CBSFDiagnosis diagnosis(&m_State, nullptr, nullptr);
    // The first call sets flag 8 on the two highest feet, 0 (0.5) and 2 (0.3), and returns 2. The
    // later request for seven feet reaches only three of them. It leaves out foot 1, which holds
    // 0.01, the lowest value and under the 0.05 minimum, and flag 8 does not remain on any foot.
    EXPECT_EQ(diagnosis.SwitchSoftFeetFlags(8, 2, true), 2);
    EXPECT_EQ(Flags(), QVector<int>({ 8, 0, 8, 0 }));
    EXPECT_EQ(diagnosis.SwitchSoftFeetFlags(8, 0, false), 3);
    EXPECT_EQ(diagnosis.SwitchSoftFeetFlags(16, 7, true), 3);
    EXPECT_EQ(Flags(), QVector<int>({ 16, 0, 16, 16 }));

    // The Qt cast resolves both the class itself and its decision-tree base, the latter at the
    // base-class address.
    EXPECT_EQ(diagnosis.qt_metacast("CBSFDiagnosis"), static_cast<void*>(&diagnosis));
    EXPECT_EQ(diagnosis.qt_metacast("CJXDecisionTree"),
        static_cast<void*>(static_cast<CJXDecisionTree*>(&diagnosis)));
    EXPECT_EQ(diagnosis.GetClassID(), 352000);
    // Control phases count as state controls, and results do not.
    EXPECT_TRUE(CBSFDiagnosis::IsStateControl(CBSFDiagnosis::CONTROL_PHASE_1));
    EXPECT_FALSE(CBSFDiagnosis::IsStateControl(CBSFDiagnosis::INDUCED_SF_COUPLING_STRAIN));
    EXPECT_EQ(Texts(CBSFDiagnosis::GetHistoricalMessage(CBSFDiagnosis::SF_DETECTED)),
        QStringList({ "t150", "t149", "" }));
    EXPECT_EQ(
        Texts(CBSFDiagnosis::GetMessage(CBSFDiagnosis::ROUGH_DETECTED)), QStringList({ "t103", "", "" }));
    // An unknown decision gives an empty message rather than failing.
    EXPECT_EQ(Texts(CBSFDiagnosis::GetMessage(-2)), QStringList({ "", "", "" }));
}

} // namespace
