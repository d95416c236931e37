/*
 * Tests the checks CBTrain runs before computing results, its search for the newest measurement,
 * and its history labels. The fixture builds trains by appending machines, which gives elements
 * alternating machine, coupling, machine, so couplings sit at odd positions and MachineAt or
 * CouplingAt casts the element found there. Failures are traced through the element ID each check
 * writes back, the train's last error and entry 0 of the global translator history. Two derived
 * fixtures add helpers: one stamps measurements with an hour and a creator, the other adds one
 * measurement to every coupling before a label is made.
 */
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

class TrainChecksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installs English for the text IDs the checks report, so the recorded info text can be
        // compared literally.
        k4test::UseEnglishTexts(
            { { 369, "target not valid" }, { 357, "flange not ready" }, { 389, "no value" } });
    }

    // Machines without fixations and couplings of diameter 100: every
    // element passes its own check.
    void Build(int machines)
    {
        // Appending at the current count puts each machine at the end, and a coupling stands
        // between neighbouring machines, so three machines give positions 0 to 4.
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(m_Train.AddMachineAt(m_Train.GetNumberOfElements()), nullptr);
        // Couplings stand at the odd positions 1, 3 and so on; giving each a diameter lets its own
        // check pass.
        for (long i = 1; i < m_Train.GetNumberOfElements(); i += 2)
            CouplingAt(i)->SetDiameter(100.0, "100");
    }
    // qobject_cast yields null when the element at that position is of another type.
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* CouplingAt(long position)
    {
        return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position));
    }
    // Entry 0 of the global translator history, where the failing checks below find the error they
    // logged.
    static const CJXError& Recorded() { return g_Translator.GetHistoryEntry(0); }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(TrainChecksTest, EmptyTrainPassesEveryCheck)
{
    long elementID = 77;
    // With no elements, none of the checks writes to elementID, so it keeps 77.
    EXPECT_TRUE(m_Train.CheckBeforeResults(elementID));
    EXPECT_TRUE(m_Train.CheckTargetsBeforeResults(elementID));
    EXPECT_TRUE(m_Train.CheckFlangesBeforeResults(elementID));
    EXPECT_EQ(elementID, 77);
    // With no coupling, no target can be enabled or entered.
    EXPECT_FALSE(m_Train.CheckTargetsEnabledOrEntered());
    EXPECT_EQ(m_Train.GetLastError(false), 0);
}

TEST_F(TrainChecksTest, FailingElementHandsItsMessageToTheTrain)
{
    Build(2);
    long elementID = 0;
    ASSERT_TRUE(m_Train.CheckBeforeResults(elementID));
    // After a pass, the ID is that of the last element checked, the machine at position 2.
    EXPECT_EQ(elementID, MachineAt(2)->GetElementID());

    // A spacer without its length cannot give results.
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(k4test::kUndefined, "");
    long ownID = 0;
    // The coupling's own check fails, and GetLastError(true) takes its message and resets it to 0.
    ASSERT_FALSE(coupling->CheckBeforeResults(ownID));
    const long message = coupling->GetLastError(true);
    ASSERT_NE(message, 0);

    elementID = 0;
    // The train repeats the coupling's check, reports the coupling's ID and takes over its
    // message, which leaves the coupling's own error at 0.
    EXPECT_FALSE(m_Train.CheckBeforeResults(elementID));
    EXPECT_EQ(elementID, coupling->GetElementID());
    EXPECT_EQ(m_Train.GetLastError(false), message);
    EXPECT_EQ(coupling->GetLastError(false), 0);
}

TEST_F(TrainChecksTest, TargetsAreCheckedOnlyWhereSwitchedOn)
{
    Build(3);
    CBCoupling* first = CouplingAt(1);
    CBCoupling* second = CouplingAt(3);
    first->SetTargetsEnabled(false);
    second->SetTargetsEnabled(false);
    // Both couplings have targets off and nothing entered.
    EXPECT_FALSE(m_Train.CheckTargetsEnabledOrEntered());

    // A gap beyond half the diameter of a short flexible coupling; unread
    // while targets are off.
    first->GetTarget().SetAngle(0.9, DIRECTION_Y);
    long elementID = 0;
    // Targets are not checked while they are off, so the check passes and elementID stays 0. The
    // entered angle still counts for CheckTargetsEnabledOrEntered.
    EXPECT_TRUE(m_Train.CheckTargetsBeforeResults(elementID));
    EXPECT_EQ(elementID, 0);
    EXPECT_TRUE(m_Train.CheckTargetsEnabledOrEntered());

    // A value the validators refuse and a value that cannot be read both make the train fail with
    // the same error, pointing at the second coupling.
    const struct {
        double angle;
        const char* what;
    } cases[] = { { 0.9, "refused by the validators" }, { k4test::kUndefined, "unreadable" } };
    for (const auto& c : cases) {
        second->SetTargetsEnabled(true);
        second->GetTarget().SetAngle(c.angle, DIRECTION_Y);
        elementID = 0;
        EXPECT_FALSE(m_Train.CheckTargetsBeforeResults(elementID)) << c.what;
        EXPECT_EQ(elementID, second->GetElementID()) << c.what;
        // Passing true clears the train's error, so the next case starts without one.
        EXPECT_EQ(m_Train.GetLastError(true), 336002) << c.what;
        EXPECT_EQ(Recorded().GetNumber(), 300006);
        EXPECT_EQ(Recorded().GetMethodName(), "CheckTargetsBeforeResults");
    }
    // A small angle passes, so the failures came from the angle value alone.
    second->GetTarget().SetAngle(0.001, DIRECTION_Y);
    EXPECT_TRUE(m_Train.CheckTargetsBeforeResults(elementID));
}

TEST_F(TrainChecksTest, AnyNonZeroTargetCountsAsEntered)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetTargetsEnabled(false);
    EXPECT_FALSE(m_Train.CheckTargetsEnabledOrEntered());
    // A non-zero offset counts as entered even with targets off.
    coupling->GetTarget().SetOffset(0.05, DIRECTION_X);
    EXPECT_TRUE(m_Train.CheckTargetsEnabledOrEntered());
    coupling->GetTarget().SetOffset(0.0, DIRECTION_X);
    // With the offset back at zero, enabling the targets is enough on its own.
    coupling->SetTargetsEnabled(true);
    EXPECT_TRUE(m_Train.CheckTargetsEnabledOrEntered());

    // One-value formats leave the second value undefined: nothing entered.
    coupling->SetTargetsEnabled(false);
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    coupling->SetCouplingLength(500.0, "500");
    // Asserted so that the false below comes from the one-value format and not from a refused
    // format change.
    ASSERT_TRUE(coupling->SetCouplingFormat(CBBaseCoupling::CF_ANGLE));
    EXPECT_FALSE(m_Train.CheckTargetsEnabledOrEntered());
}

TEST_F(TrainChecksTest, FlangesMustBeConfirmedWhereTheyStandFirst)
{
    Build(2);
    long elementID = 0;
    EXPECT_TRUE(m_Train.CheckFlangesBeforeResults(elementID));

    // A flange behind a foot is not asked.
    ASSERT_NE(MachineAt(0)->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    ASSERT_NE(MachineAt(0)->AddFixation(1, CBFixation::FIXATION_TYPE_FLANGE, false), nullptr);
    EXPECT_TRUE(m_Train.CheckFlangesBeforeResults(elementID));
    // CheckFlangesBeforeResults writes no ID when it passes.
    EXPECT_EQ(elementID, 0);

    // A flange standing first on the last machine is checked. Because it is not yet confirmed, it
    // fails with that machine's ID, a train error and a history entry carrying the text installed
    // in SetUp.
    auto* flange = static_cast<CBFlange*>(MachineAt(2)->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE));
    ASSERT_NE(flange, nullptr);
    EXPECT_FALSE(m_Train.CheckFlangesBeforeResults(elementID));
    EXPECT_EQ(elementID, MachineAt(2)->GetElementID());
    EXPECT_EQ(m_Train.GetLastError(true), 312035);
    EXPECT_EQ(Recorded().GetNumber(), 300006);
    EXPECT_EQ(Recorded().GetMethodName(), "CheckFlangesBeforeResults");
    EXPECT_EQ(Recorded().GetInfo(), "flange not ready");

    // Confirming the manual input is what lets the flange pass.
    flange->SetManualInputFlag(CBFlange::MANUAL_INPUT_CONFIRMED);
    EXPECT_TRUE(m_Train.CheckFlangesBeforeResults(elementID));
}

class TrainNewestTest : public TrainChecksTest {
protected:
    // The day is fixed and only the hour varies, so the hour alone orders the measurements.
    static QDateTime At(int hour) { return QDateTime(QDate(2026, 3, 1), QTime(hour, 0)); }
    // Adds a manual measurement to the coupling and stamps its time and creator.
    void MeasureCoupling(long position, int hour, const QString& who)
    {
        CBBaseMeasurement* m
            = CouplingAt(position)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true);
        ASSERT_NE(m, nullptr);
        m->SetTime(At(hour));
        m->SetStrCreator(who);
    }
    // Adds a vibration measurement of the given kind at index 0 of the machine.
    void MeasureMachine(long position, int kind, int hour, const QString& who)
    {
        auto* m = new CBVVibroMeasurement;
        m->SetTime(At(hour));
        m->SetCreator(who);
        MachineAt(position)->AddVibroMeasurementAt(CBMachine::EMeasurements(kind), m, 0);
    }
};

TEST_F(TrainNewestTest, NothingMeasured)
{
    EXPECT_TRUE(m_Train.GetLastMeasurementDate().isNull());
    EXPECT_TRUE(m_Train.GetLastMeasurementModifier().isEmpty());
    // When no coupling has been measured the index is 1, the first coupling position, even on an
    // empty train.
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 1);
    Build(3);
    EXPECT_TRUE(m_Train.GetLastMeasurementDate().isNull());
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 1);
}

TEST_F(TrainNewestTest, NewestOfCouplingsAndMachinesFirstOfEqualDates)
{
    Build(3);
    MeasureCoupling(3, 9, "bea");
    // The times are equal, so the first coupling in train order wins, and its creator and index
    // are reported.
    MeasureCoupling(1, 9, "al");
    EXPECT_EQ(m_Train.GetLastMeasurementDate(), At(9));
    EXPECT_EQ(m_Train.GetLastMeasurementModifier(), "al");
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 1);

    // Only the coupling's newest (last) measurement counts.
    MeasureCoupling(1, 8, "al");
    // Coupling 1's newest measurement is now the 8 o'clock one added last, so coupling 3 at 9
    // becomes the newest.
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 3);
    EXPECT_EQ(m_Train.GetLastMeasurementModifier(), "bea");

    // A machine's vibration reading is a measurement of the train too.
    MeasureMachine(4, 0, 11, "cy");
    EXPECT_EQ(m_Train.GetLastMeasurementDate(), At(11));
    EXPECT_EQ(m_Train.GetLastMeasurementModifier(), "cy");
    // The machine's reading is newer, but the coupling index stays 3 because only couplings are
    // ranked for it.
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 3);
    MeasureCoupling(1, 12, "di");
    EXPECT_EQ(m_Train.GetLastMeasurementModifier(), "di");
    EXPECT_EQ(m_Train.GetCouplingIndexWithLastestMeasurement(), 1);
}

class TrainHistoryTest : public TrainChecksTest {
protected:
    // A measurement averaged now on every coupling.
    void Measure()
    {
        // Visits the odd positions, where the couplings stand.
        for (long i = 1; i < m_Train.GetNumberOfElements(); i += 2) {
            CBCoupling* coupling = CouplingAt(i);
            ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, false), nullptr);
        }
    }
    int LabelID(int index) { return m_Train.GetHistoryLabelItem(index)->GetID(); }
};

TEST_F(TrainHistoryTest, NewLabelLinksTheAveragedMeasurementsOfEveryCoupling)
{
    Build(3);
    EXPECT_EQ(m_Train.GetNumberOfHistoryLabels(), 1); // the fixed initial entry
    Measure();
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // Creates the label at index 1 and links it to the measurement on every coupling.
    const int id = m_Train.AddHistoryLabel("first");
    EXPECT_GT(modified.count(), 0);
    ASSERT_EQ(m_Train.GetNumberOfHistoryLabels(), 2);
    EXPECT_EQ(LabelID(1), id);
    EXPECT_EQ(m_Train.GetHistoryLabelItem(1)->GetLabel(), "first");
    for (long i : { 1, 3 })
        EXPECT_TRUE(CouplingAt(i)->GetMeasurementAt(0)->HasHistoryLinkID(id)) << i;
    // Indices past the end or below zero yield null.
    EXPECT_EQ(m_Train.GetHistoryLabelItem(2), nullptr);
    EXPECT_EQ(m_Train.GetHistoryLabelItem(-1), nullptr);
}

TEST_F(TrainHistoryTest, UnusedLabelsGoInOneCall)
{
    Build(2);
    // Each label links the one measurement averaged when it was made.
    Measure();
    const int a = m_Train.AddHistoryLabel("a");
    Measure();
    const int b = m_Train.AddHistoryLabel("b");
    Measure();
    const int c = m_Train.AddHistoryLabel("c");
    ASSERT_EQ(m_Train.GetNumberOfHistoryLabels(), 4);
    // Selects label a, which survives the cleanup below.
    m_Train.SetSelectedHistoryLabelIndex(1);
    // With only one coupling, removing its links leaves labels b and c unused.
    CouplingAt(1)->DeleteHistoryLink(b);
    CouplingAt(1)->DeleteHistoryLink(c);

    EXPECT_TRUE(m_Train.DeleteUnusuedHistoryLabels());
    ASSERT_EQ(m_Train.GetNumberOfHistoryLabels(), 2);
    EXPECT_EQ(LabelID(0), int(CBHistoryLabel::INITIAL_LABEL_ID));
    EXPECT_EQ(LabelID(1), a);
    // The selection stays at index 1, where label a still stands.
    EXPECT_EQ(m_Train.GetSelectedHistoryLabelIndex(), 1);
    // Nothing is left to remove, so the second call reports false.
    EXPECT_FALSE(m_Train.DeleteUnusuedHistoryLabels());

    // Deleting drops the links; the initial entry stays.
    EXPECT_TRUE(m_Train.DeleteHistoryLabel(1));
    EXPECT_FALSE(CouplingAt(1)->GetMeasurementAt(0)->HasHistoryLinkID(a));
    // An index beyond the labels deletes nothing.
    EXPECT_FALSE(m_Train.DeleteHistoryLabel(5));
    EXPECT_EQ(m_Train.GetNumberOfHistoryLabels(), 1);
}

TEST_F(TrainHistoryTest, SelectingTheSelectedLabelDoesNothing)
{
    Build(2);
    Measure();
    m_Train.AddHistoryLabel("a");
    m_Train.SetSelectedHistoryLabelIndex(1);
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // Reselecting the current index emits nothing, while a rename emits exactly one change.
    m_Train.SetSelectedHistoryLabelIndex(1);
    EXPECT_EQ(modified.count(), 0);
    m_Train.SetHistoryLabelString(1, "renamed");
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(m_Train.GetHistoryLabelItem(1)->GetLabel(), "renamed");
}
