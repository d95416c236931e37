/*
 * Checks how CBTrain::FlipTrain reverses a train of alternating machines and couplings. Machines
 * and couplings swap ends, and couplings keep their speed, type and measurements. The middle
 * machine's angle is negated, a moved machine's reference distances change sides, and the dial
 * gauge setup is mirrored. Each test builds a fresh train through Build, reads it back as text
 * with Layout, and watches the flip and modified signals with QSignalSpy. Flipping twice restores
 * the original, and trains with fewer than two machines are left untouched.
 */
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

class TrainFlipTest : public testing::Test {
protected:
    // No message IDs are overridden here because no test below compares message texts.
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // Machines named M0, M2, ... by position; coupling i runs at i * 1000
    // r/min.
    void Build(int machines)
    {
        // Appending at the current element count adds a machine and, from the second one on, a
        // coupling in front of it, so n machines give 2n-1 elements; Build(3) yields M0 C1 M2 C3
        // M4.
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(m_Train.AddMachineAt(m_Train.GetNumberOfElements()), nullptr);
        for (long i = 0; i < m_Train.GetNumberOfElements(); ++i) {
            // MachineAt gives null for a coupling, which selects the else branch; giving each
            // coupling its own speed lets Layout tell couplings apart after a flip, e.g. C3 runs
            // at 3000 r/min.
            if (CBMachine* machine = MachineAt(i))
                machine->SetName(QString("M%1").arg(i), true);
            else
                CouplingAt(i)->SetRPM(double(i) * 1000.0, "");
        }
    }
    // qobject_cast yields null when the element is a coupling or the position is empty, so callers
    // learn the element kind from the result.
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* CouplingAt(long position)
    {
        return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position));
    }
    // The machine names and coupling speeds in train order.
    std::string Layout()
    {
        std::string layout;
        for (long i = 0; i < m_Train.GetNumberOfElements(); ++i) {
            if (CBMachine* machine = MachineAt(i))
                layout += machine->GetName().toStdString();
            else
                layout += "C" + std::to_string(int(CouplingAt(i)->GetRPM().GetValue() / 1000.0));
            // Every entry, the last one included, is followed by a space, which is why each
            // expected string ends in one.
            layout += ' ';
        }
        return layout;
    }
    CBDialGaugeSetup::EDialGaugeSetupType GaugeSetup() const
    {
        return m_Train.GetTrainProperties().GetGaugeSetup().GetGaugeSetupType();
    }

    // Declared before m_Train, so by C++ member order it is constructed first and destroyed after
    // the train.
    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(TrainFlipTest, FewerThanTwoMachinesStayAsTheyAre)
{
    QSignalSpy flips(&m_Train, &CBTrain::signalFlipMachines);
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // The first flip runs on a train with no elements at all.
    m_Train.FlipTrain();
    Build(1);
    // Discards whatever Build emitted, so only the second flip is counted.
    modified.clear();
    m_Train.FlipTrain();
    EXPECT_EQ(Layout(), "M0 ");
    EXPECT_FALSE(m_Train.IsTrainFlipped());
    EXPECT_EQ(flips.count(), 0);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(TrainFlipTest, ThreeElementsExchangeTheMachines)
{
    Build(2);
    m_Train.GetTrainProperties().GetGaugeSetup().SetGaugeSetupType(
        CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2);
    QSignalSpy flips(&m_Train, &CBTrain::signalFlipMachines);
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // Build(2) gave M0 C1 M2; the flip swaps the two machines around the single coupling.
    m_Train.FlipTrain();
    EXPECT_EQ(Layout(), "M2 C1 M0 ");
    EXPECT_TRUE(m_Train.IsTrainFlipped());
    EXPECT_EQ(GaugeSetup(), CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4);
    EXPECT_EQ(flips.count(), 1);
    EXPECT_GT(modified.count(), 0);

    // A second flip restores the order and the gauge setup and resets the flipped flag, so the
    // flag toggles on each flip.
    m_Train.FlipTrain();
    EXPECT_EQ(Layout(), "M0 C1 M2 ");
    EXPECT_FALSE(m_Train.IsTrainFlipped());
    EXPECT_EQ(GaugeSetup(), CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2);
    EXPECT_EQ(flips.count(), 2);

    m_Train.FlipTrain();
    // ClearFlipTrainFlag resets the flag while the train stays in its flipped order.
    m_Train.ClearFlipTrainFlag();
    EXPECT_FALSE(m_Train.IsTrainFlipped());
}

TEST_F(TrainFlipTest, DialGaugeSetupIsMirrored)
{
    Build(2);
    const struct {
        CBDialGaugeSetup::EDialGaugeSetupType before;
        CBDialGaugeSetup::EDialGaugeSetupType after;
    } cases[] = {
        { CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1, CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3 },
        { CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3, CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1 },
        { CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4, CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2 },
        { CBDialGaugeSetup::DIAL_GAUGE_SETUP_NONE, CBDialGaugeSetup::DIAL_GAUGE_SETUP_NONE },
        { CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR,
            CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR },
    };
    // Each case flips the train again; only the gauge setup is checked, so the element order does
    // not matter. Together with the previous test, 1 and 3 swap, 2 and 4 swap, and NONE and
    // REVERSE_INDICATOR stay.
    for (const auto& c : cases) {
        m_Train.GetTrainProperties().GetGaugeSetup().SetGaugeSetupType(c.before);
        m_Train.FlipTrain();
        EXPECT_EQ(GaugeSetup(), c.after) << c.before;
    }
}

TEST_F(TrainFlipTest, FiveElementsExchangeOutsideInAndMirrorTheMiddle)
{
    Build(3);
    // The coupling's length reaches the mirrored machine's distances.
    CBCoupling* spacer = CouplingAt(3);
    spacer->SetCouplingType(CBBaseCoupling::CT_SPACER);
    spacer->SetCouplingLength(100.0, "100");
    // M4 gets two feet and distances of 200 to the left reference and 150 to the right one, so the
    // swap is visible.
    CBMachine* last = MachineAt(4);
    ASSERT_NE(last->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    ASSERT_NE(last->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    last->SetDistanceToLeftReference(200.0, "200");
    last->SetDistanceToRightReference(150.0, "150");
    // Only C1 gets a measurement, so after the flip its count shows where the old C1 went.
    ASSERT_NE(CouplingAt(1)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, false), nullptr);
    MachineAt(2)->SetAngle(5.0, "5");

    m_Train.FlipTrain();
    EXPECT_EQ(Layout(), "M4 C3 M2 C1 M0 ");
    // Position 1 now holds the old C3, so the spacer type moved with its coupling.
    EXPECT_EQ(CouplingAt(1)->GetCouplingType(), CBBaseCoupling::CT_SPACER);
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 0);
    EXPECT_EQ(CouplingAt(3)->GetNumberOfMeasurements(), 1); // measurements go with their couplings
    EXPECT_EQ(MachineAt(2)->GetAngle(), -5.0); // mirrored in place
    CBMachine* first = MachineAt(0);
    EXPECT_EQ(first->GetNumberOfFixations(), 2);
    EXPECT_DOUBLE_EQ(first->GetDistanceToLeftReference().GetValue(), 150.0);
    // The old right distance 150 becomes the left one; the old left distance 200 plus the spacer's
    // 100 becomes the right one, giving 300.
    EXPECT_DOUBLE_EQ(first->GetDistanceToRightReference().GetValue(), 200.0 + 100.0);

    // Flipping back takes the 100 off again, so M4 returns to exactly 200 and 150 and M2 to an
    // angle of 5.
    m_Train.FlipTrain();
    EXPECT_EQ(Layout(), "M0 C1 M2 C3 M4 ");
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 1);
    EXPECT_EQ(MachineAt(2)->GetAngle(), 5.0);
    EXPECT_DOUBLE_EQ(MachineAt(4)->GetDistanceToLeftReference().GetValue(), 200.0);
    EXPECT_DOUBLE_EQ(MachineAt(4)->GetDistanceToRightReference().GetValue(), 150.0);
    EXPECT_FALSE(m_Train.IsTrainFlipped());
}

TEST_F(TrainFlipTest, FlippedElementsStayConnectedToTheTrain)
{
    Build(3);
    ASSERT_NE(MachineAt(0)->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    m_Train.FlipTrain();
    // Every element, moved or not, must still report m_Train as its train.
    for (long i = 0; i < m_Train.GetNumberOfElements(); ++i)
        EXPECT_EQ(m_Train.GetElementAt(i)->GetTrain(), &m_Train) << i;
    CBMachine* last = MachineAt(4);
    ASSERT_EQ(last->GetNumberOfFixations(), 1);
    EXPECT_EQ(last->GetFixationAt(0)->GetMachine(), last);

    // The static machine still excludes the others through the train.
    MachineAt(0)->SetStatic(true);
    // MachineAt(0) is now the old last machine; making the new last machine static clears it, so
    // the static rule still works through the train after reordering.
    last->SetStatic(true);
    EXPECT_FALSE(MachineAt(0)->IsStatic());
    EXPECT_TRUE(last->IsStatic());
    long position = -1;
    // GetMachineStatic also reports the static machine's element position through its out
    // parameter.
    EXPECT_EQ(m_Train.GetMachineStatic(position), last);
    EXPECT_EQ(position, 4);
}
