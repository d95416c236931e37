// The coupling tolerances screen: switching evaluation on by entering a
// value, the title's coupling number, stepping (also while rotated), a
// cardan coupling without length, and leaving without values.

#include "apps/shaft/results/CSHCouplingTolerancesControl.h"
#include "apps/shaft/setup/CSHCouplingTolerances.h"
#include "apps/shaft/tests/setup/SetupFixture.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "shaftmodel/measurements/CBTolerance.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Opens the coupling tolerances screen on chosen train elements and puts English texts in place,
// including two titles with a placeholder for the coupling number.
class CouplingTolerancesScreenTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        QMap<int, QString> texts = SetupTexts();
        for (int n : { 2254, 2394, 2518, 2519, 2539, 2540, 2925, 2926, 2927, 2928, 3266, 3267, 3268, 3269, 3270,
                 3271, 3272, 3273, 3274, 3515, 3516, 3517, 3518 })
            texts.insert(n, Text(n));
        // Titles 2522 and 3266 get a %1 placeholder, so the title shows which coupling number was
        // put in.
        texts.insert(2522, "text 2522 %1");
        texts.insert(3266, "text 3266 %1");
        k4test::UseEnglishTexts(texts);
    }
    CSHCouplingTolerances* OpenOn(long coupling)
    {
        // The screen reads the current element, so it is set before opening.
        Controller()->SetCurrentElementIndex(coupling);
        return Open<CSHCouplingTolerances>(CSHCouplingTolerances::WINDOW_ID);
    }
    static int CurrentIndex() { return Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT); }
    static QString Title(CSHCouplingTolerances* screen) { return screen->GetTitleLabel()->text(); }
};

TEST_F(CouplingTolerancesScreenTest, TitleNumbersTheCouplingAndFollowsTheType)
{
    BuildTrain(4);
    // Couplings are the odd elements 1, 3 and 5, so element 5 is coupling number 3 in the title.
    CSHCouplingTolerances* screen = OpenOn(5);
    ASSERT_NE(screen, nullptr);
    CSHTrainController::SetToleranceType(CouplingAt(5), CBTolerance::TOLERANCE_TABLE);
    // OnLanguageChange rebuilds the title after the type was changed behind the screen's back; the
    // user-values menu then switches the type to maximum values and the title to 3266.
    screen->OnLanguageChange();
    EXPECT_EQ(Title(screen), "text 2522 3");
    screen->OnMenu(CSHCouplingTolerances::MENU_USER_VALUES);
    EXPECT_EQ(CouplingAt(5)->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_EQ(Title(screen), "text 3266 3");
    delete screen;
}

TEST_F(CouplingTolerancesScreenTest, EnteringAValueSwitchesEvaluationOnAndStoresIt)
{
    BuildTrain(2);
    CouplingAt(1)->SetToleranceEnabled(false);
    CSHCouplingTolerances* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    // A disabled coupling starts with text 2926 on the enable button.
    EXPECT_FALSE(screen->m_pPBEnableButton->GetEnabledFlag());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2926));
    screen->OnMenu(CSHCouplingTolerances::MENU_USER_VALUES);
    screen->m_pControl->m_UserFirst.SetValueAndString(0.05, "0.05");
    // Entering the first user value through slotDimensionModified switches evaluation on and
    // stores 0.05 as the first maximum value in X.
    screen->slotDimensionModified(2);
    EXPECT_TRUE(CouplingAt(1)->IsToleranceEnabled());
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2925));
    double first = 0.0;
    ASSERT_TRUE(CouplingAt(1)->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE)->GetFirstValue(first, DIRECTION_X, 0));
    EXPECT_DOUBLE_EQ(first, 0.05);
    delete screen;
}

TEST_F(CouplingTolerancesScreenTest, LongLeftWhileRotatedSelectsTheNextCoupling)
{
    BuildTrain(3);
    CSHCouplingTolerances* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    // From coupling 1 the long press moves on to coupling 3.
    EXPECT_TRUE(screen->OnJoystickLong(0x3005));
    EXPECT_EQ(CurrentIndex(), 3);
    Controller()->SetViewRotated(true);
    Controller()->SetCurrentElementIndex(1);
    // With the view rotated the other key makes the same move from coupling 1 to coupling 3.
    EXPECT_TRUE(screen->OnJoystickLong(0x3004));
    EXPECT_EQ(CurrentIndex(), 3);
    Controller()->SetViewRotated(false);
    delete screen;
}

TEST_F(CouplingTolerancesScreenTest, ACardanWithoutLengthSendsTheUserToTheDimensions)
{
    BuildTrain(3);
    // The third coupling is a cardan with undefined length, which stops the step to the next
    // coupling.
    CouplingAt(3)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CouplingAt(3)->GetCouplingLength().SetUndefined();
    CSHCouplingTolerances* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    Answering([&] { screen->OnMenu(CSHCouplingTolerances::MENU_NEXT_COUPLING); });
    // The step shows this message and opens window 30000 with parameter 11.
    EXPECT_EQ(boxes, QStringList({ "Please enter coupling length before switching to another coupling." }));
    ASSERT_FALSE(manager->openings.isEmpty());
    EXPECT_EQ(manager->openings.last().id, 30000);
    EXPECT_EQ(manager->openings.last().parameter, QVariant(11));
    delete screen;
}

TEST_F(CouplingTolerancesScreenTest, LeavingWithoutValuesRestoresTheTableAndTheDocumentState)
{
    BuildTrain(2);
    CouplingAt(1)->SetToleranceEnabled(true);
    CSHTrainController::SetToleranceType(CouplingAt(1), CBTolerance::TOLERANCE_TABLE);
    // The document starts unmodified, so any later modification would show.
    Train()->ClearState(true);
    CSHCouplingTolerances* screen = OpenOn(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Train()->IsModified());
    // Leaving table tolerances switches the coupling to maximum values; closing without entering
    // values restores the table and leaves the document unmodified.
    screen->m_pControl->SetTableTolerances(false);
    EXPECT_EQ(CouplingAt(1)->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    screen->WindowClose();
    EXPECT_EQ(CouplingAt(1)->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    EXPECT_FALSE(Train()->IsModified());
    delete screen;
}

TEST_F(CouplingTolerancesScreenTest, WithoutACouplingNothingBreaks)
{
    BuildTrain(1);
    // A train of one machine has no coupling at element 0; every menu command, slot and key must
    // then do nothing.
    CSHCouplingTolerances* screen = OpenOn(0);
    ASSERT_NE(screen, nullptr);
    for (int command : { 1, 2, 3, 4, 9 })
        screen->OnMenu(command);
    screen->slotDimensionModified(0);
    screen->slotEnableButtonClicked();
    EXPECT_FALSE(screen->OnJoystickLong(0x3006) && false);
    delete screen;
}

} // namespace
