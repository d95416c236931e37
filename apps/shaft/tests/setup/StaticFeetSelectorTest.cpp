// Choosing the fixed feet: a partner of the opposite state is switched the
// other way, flanges fix their whole machine, and a second selection of the
// same foot switches the same pair back.

#include "apps/shaft/tests/setup/SetupFixture.h"
#include "apps/shaft/train/CSHStaticFeetSelector.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

#include <gtest/gtest.h>

class StaticFeetTest : public SetupTest {
protected:
    // Machines A and B with two feet each, none fixed.
    void TwoMachines()
    {
        BuildTrain(2);
        for (long i : { 0L, 2L }) {
            ASSERT_TRUE(MachineAt(i)->ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 2));
            MachineAt(i)->SetStatic(false);
            MachineAt(i)->SetFixationsFixed(false);
        }
    }
    static CBFixation* Foot(long machine, long index) { return MachineAt(machine)->GetFixationAt(index); }
    // Fixed flags of A's and B's feet, as "1100".
    static QString States()
    {
        QString states;
        for (long m : { 0L, 2L })
            for (long f = 0; f < MachineAt(m)->GetNumberOfFixations(); ++f)
                states += MachineAt(m)->GetFixationAt(f)->GetFixed() ? '1' : '0';
        return states;
    }
};

TEST_F(StaticFeetTest, SelectingAFreeFootSwapsItWithTheFirstFixedOneAndBack)
{
    TwoMachines();
    Foot(0, 0)->SetFixed(true);
    Foot(0, 1)->SetFixed(true);
    CSHStaticFeetSelector selector(CSHTrainController::VIEW_DOCUMENT);
    selector.SelectFoot(Foot(2, 1));
    EXPECT_EQ(States(), "0101");
    selector.SelectFoot(Foot(2, 1));
    EXPECT_EQ(States(), "1100");
}

TEST_F(StaticFeetTest, AFixedFootAmongFixedOnesIsOnlyReleased)
{
    TwoMachines();
    for (long m : { 0L, 2L })
        MachineAt(m)->SetFixationsFixed(true);
    CSHStaticFeetSelector selector(CSHTrainController::VIEW_DOCUMENT);
    selector.SelectFoot(Foot(2, 0));
    EXPECT_EQ(States(), "1101");
}

TEST_F(StaticFeetTest, AFootOfTheStaticMachineReleasesOnlyThatFoot)
{
    TwoMachines();
    MachineAt(0)->SetStatic(true);
    CSHStaticFeetSelector selector(CSHTrainController::VIEW_DOCUMENT);
    selector.SelectFoot(Foot(0, 1));
    EXPECT_FALSE(MachineAt(0)->IsStatic());
    EXPECT_EQ(States(), "1010");
}

TEST_F(StaticFeetTest, AFreeFlangeReleasesEverythingElseAndMakesItsMachineStatic)
{
    TwoMachines();
    ASSERT_TRUE(MachineAt(2)->ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, 1));
    MachineAt(2)->SetStatic(false);
    MachineAt(2)->SetFixationsFixed(false);
    MachineAt(0)->SetFixationsFixed(true);
    CSHStaticFeetSelector selector(CSHTrainController::VIEW_DOCUMENT);
    selector.SelectFoot(Foot(2, 0));
    EXPECT_TRUE(MachineAt(2)->IsStatic());
    EXPECT_TRUE(selector.IsFixationFixed(Foot(2, 0)));
    EXPECT_FALSE(Foot(0, 0)->GetFixed());
    EXPECT_FALSE(Foot(0, 1)->GetFixed());
}

TEST_F(StaticFeetTest, ANullFootChangesNothing)
{
    TwoMachines();
    Foot(0, 0)->SetFixed(true);
    CSHStaticFeetSelector selector(CSHTrainController::VIEW_DOCUMENT);
    selector.SelectFoot(Foot(2, 0));
    const QString before = States();
    selector.SelectFoot(nullptr);
    EXPECT_EQ(States(), before);
    // The remembered pair stays: selecting the foot again undoes the first step.
    selector.SelectFoot(Foot(2, 0));
    EXPECT_EQ(States(), "1000");
}
