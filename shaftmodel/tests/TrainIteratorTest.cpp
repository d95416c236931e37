/*
 * Exercises CBMachineIterator and CBCouplingIterator, which step over only the machines or only
 * the couplings of a CBTrain and number them by their own index instead of by element position.
 * The tests build trains of alternating machines and couplings and move the iterators with
 * ToFirst, ToLast, To, ++, --, += and -=. The results are compared with CBTrain::GetElementAt. The
 * train is held in a unique_ptr so tests can destroy it while iterators still refer to it, and
 * then check that every query yields null or a count of -1.
 */
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBCouplingIterator.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBMachineIterator.h"
#include "shaftmodel/train/CBTrain.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TrainIteratorTest : public testing::Test {
protected:
    // A train of the given number of machines.
    void BuildIteratorTrain(int machines)
    {
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(m_pTrain->AddMachineAt(m_pTrain->GetNumberOfElements()), nullptr);
    }
    CBTrainElement* ElementAt(long position) { return m_pTrain->GetElementAt(position); }

    shafttest::ShaftSettings m_Settings;
    // Held by unique_ptr so a test can destroy the train with reset() while iterators built on it
    // are still alive.
    std::unique_ptr<CBTrain> m_pTrain = std::make_unique<CBTrain>();
};

TEST_F(TrainIteratorTest, MachineIteratorStepsOverTheMachines)
{
    BuildIteratorTrain(2);
    CBMachineIterator machines(*m_pTrain);
    EXPECT_EQ(machines.GetCount(), 2);
    EXPECT_FALSE(machines.IsEmpty());
    // Before any move the iterator points at nothing.
    EXPECT_EQ(machines.GetCurrent(), nullptr);
    EXPECT_EQ(machines.ToFirst(), ElementAt(0));
    EXPECT_TRUE(machines.AtFirst());
    // At() counts machines, not elements: the second machine sits at element 2 but has index 1.
    EXPECT_EQ(machines.At(), 0);
    EXPECT_EQ(++machines, ElementAt(2));
    EXPECT_TRUE(machines.AtLast());
    EXPECT_EQ(machines.At(), 1);
    // Stepping past the last machine gives null and an index of -1.
    EXPECT_EQ(++machines, nullptr);
    EXPECT_EQ(machines.At(), -1);
    // From past the end, -- comes back to the last machine, unlike the front end checked below.
    EXPECT_EQ(--machines, ElementAt(2));
    EXPECT_EQ(static_cast<CBMachine*>(machines), ElementAt(2));
    EXPECT_EQ(machines.ToLast(), ElementAt(2));
    EXPECT_EQ(machines -= 1, ElementAt(0));
    EXPECT_EQ(machines += 1, ElementAt(2));
    EXPECT_EQ(machines += 0, ElementAt(2));
    EXPECT_EQ(machines.To(1), ElementAt(2));
    // Index 3 lies beyond the two machines, so To gives null and leaves the iterator outside.
    EXPECT_EQ(machines.To(3), nullptr);
    EXPECT_EQ(++machines, nullptr);

    // Past the front the iterator stays outside until moved to a machine.
    machines.ToFirst();
    EXPECT_EQ(--machines, nullptr);
    EXPECT_EQ(++machines, nullptr);
    EXPECT_EQ(machines.ToFirst(), ElementAt(0));
}

TEST_F(TrainIteratorTest, CouplingIteratorStepsOverTheCouplings)
{
    BuildIteratorTrain(3);
    CBCouplingIterator couplings(*m_pTrain);
    // Three machines give M C M C M, so the couplings are elements 1 and 3 with indexes 0 and 1.
    EXPECT_EQ(couplings.GetCount(), 2);
    EXPECT_EQ(couplings.ToFirst(), ElementAt(1));
    EXPECT_TRUE(couplings.AtFirst());
    EXPECT_EQ(couplings.At(), 0);
    EXPECT_EQ(++couplings, ElementAt(3));
    EXPECT_TRUE(couplings.AtLast());
    EXPECT_EQ(couplings.At(), 1);
    EXPECT_EQ(++couplings, nullptr);
    EXPECT_EQ(--couplings, ElementAt(3));
    EXPECT_EQ(couplings.ToLast(), ElementAt(3));
    EXPECT_EQ(couplings -= 1, ElementAt(1));
    EXPECT_EQ(couplings.To(1), ElementAt(3));
    EXPECT_EQ(couplings.To(-1), nullptr);
    EXPECT_EQ(++couplings, nullptr);
}

TEST_F(TrainIteratorTest, CountsFollowTheSizeOfTheTrain)
{
    CBMachineIterator machines(*m_pTrain);
    CBCouplingIterator couplings(*m_pTrain);
    EXPECT_EQ(machines.GetCount(), 0);
    EXPECT_TRUE(machines.IsEmpty());
    // The coupling count is one less than the machine count, so an empty train gives -1 and a
    // single machine gives 0; both count as empty.
    EXPECT_EQ(couplings.GetCount(), -1);
    EXPECT_TRUE(couplings.IsEmpty());
    EXPECT_EQ(machines.ToFirst(), nullptr);
    EXPECT_EQ(couplings.ToFirst(), nullptr);

    BuildIteratorTrain(1);
    EXPECT_EQ(machines.GetCount(), 1);
    EXPECT_EQ(couplings.GetCount(), 0);
    EXPECT_TRUE(couplings.IsEmpty());
    EXPECT_EQ(couplings.ToFirst(), nullptr);

    BuildIteratorTrain(1);
    EXPECT_EQ(machines.GetCount(), 2);
    EXPECT_EQ(couplings.GetCount(), 1);
    EXPECT_EQ(couplings.ToFirst(), ElementAt(1));
    EXPECT_EQ(++couplings, nullptr);
}

TEST_F(TrainIteratorTest, CopiesWalkTheSameTrainOnTheirOwn)
{
    BuildIteratorTrain(3);
    CBMachineIterator machines(*m_pTrain);
    machines.To(1);
    CBMachineIterator copy(machines);
    // The copy starts at the original's position: machine index 1, element 2.
    EXPECT_EQ(copy.GetCurrent(), ElementAt(2));
    ++copy;
    // Moving the copy leaves the original where it was.
    EXPECT_EQ(machines.GetCurrent(), ElementAt(2));

    CBTrain other;
    other.AddMachineAt(0);
    CBMachineIterator elsewhere(other);
    // Assignment drops the iterator's own train, other, and takes over copy's train and its
    // position at element 4.
    elsewhere = copy;
    EXPECT_EQ(elsewhere.GetCurrent(), ElementAt(4));
    // The assigned iterator follows the destruction of its new train.
    m_pTrain.reset();
    EXPECT_EQ(elsewhere.GetCount(), -1);
    EXPECT_EQ(elsewhere.GetCurrent(), nullptr);
}

TEST_F(TrainIteratorTest, EveryStepGivesNullOnceTheTrainIsDestroyed)
{
    BuildIteratorTrain(2);
    CBMachineIterator machines(*m_pTrain);
    CBCouplingIterator couplings(*m_pTrain);
    machines.ToFirst();
    couplings.ToFirst();
    m_pTrain.reset();

    EXPECT_EQ(machines.GetCount(), -1);
    // IsEmpty differs between the kinds here: with a count of -1 the machine iterator reports not
    // empty, while the coupling iterator reports empty.
    EXPECT_FALSE(machines.IsEmpty());
    EXPECT_EQ(couplings.GetCount(), -1);
    EXPECT_TRUE(couplings.IsEmpty());
    EXPECT_EQ(machines.GetCurrent(), nullptr);
    EXPECT_EQ(couplings.GetCurrent(), nullptr);
    EXPECT_EQ(machines.ToFirst(), nullptr);
    EXPECT_EQ(couplings.ToFirst(), nullptr);
    EXPECT_EQ(machines.ToLast(), nullptr);
    EXPECT_EQ(couplings.ToLast(), nullptr);
    EXPECT_EQ(++machines, nullptr);
    EXPECT_EQ(++couplings, nullptr);
    EXPECT_EQ(machines.To(0), nullptr);
    EXPECT_EQ(couplings.To(0), nullptr);
    EXPECT_FALSE(machines.AtFirst());
    EXPECT_FALSE(couplings.AtLast());
}

} // namespace
