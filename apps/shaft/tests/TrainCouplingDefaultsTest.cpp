/*
 * Checks how CSHTrainController applies and stores coupling defaults kept in the application
 * profile. It covers the format chosen for spacer and short-flex couplings, flipping the stored
 * spacer format and target side, and spreading the stored side and tolerance symmetry to
 * couplings. It also checks copying a coupling's sensor distances into its measurements. Most
 * tests call Profile() first so the profile exists before values are written, and one test checks
 * the fixed values used when no profile exists. The last test passes null to each helper and
 * expects the stored side to stay unchanged.
 */
#include "apps/shaft/tests/TrainControllerFixture.h"

#include "basemodel/CBBaseMeasurement.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBTarget.h"

using TrainCouplingDefaultsTest = TrainControllerTest;

TEST_F(TrainCouplingDefaultsTest, SpacerAndShortFlexFormatsComeFromTheProfile)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    Profile();
    // Stored spacer format mapped to the expected coupling format. Values 1 to 6 give distinct
    // formats, while 0 and 7 give 4, the same as the no-profile value. The format must reach the
    // coupling, its target and its table tolerance.
    const int spacer[][2]
        = { { 1, 5 }, { 2, 7 }, { 3, 8 }, { 4, 6 }, { 5, 9 }, { 6, 10 }, { 0, 4 }, { 7, 4 } };
    for (const auto& c : spacer) {
        SetProfileInt("SH_DETAILS_SPACER_FORMAT", c[0]);
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SPACER);
        EXPECT_EQ(coupling->GetCouplingType(), CBBaseCoupling::CT_SPACER);
        EXPECT_EQ(int(coupling->GetCouplingFormat()), c[1]) << c[0];
        EXPECT_EQ(int(coupling->GetTarget().GetCouplingFormat()), c[1]) << c[0];
        EXPECT_EQ(int(coupling->GetTolerance(CBTolerance::TOLERANCE_TABLE)->GetCouplingFormat()), c[1]);
    }
    // For short flex only 1 gives format 2, while 0 and 2 both give 3. A cardan coupling gets 0
    // whatever the profile says.
    const int shortFlex[][2] = { { 1, 2 }, { 0, 3 }, { 2, 3 } };
    for (const auto& c : shortFlex) {
        SetProfileInt("SH_DETAILS_SHORTFLEX_FORMAT", c[0]);
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SHORT_FLEX);
        EXPECT_EQ(int(coupling->GetCouplingFormat()), c[1]) << c[0];
    }
    CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_CARDAN);
    EXPECT_EQ(int(coupling->GetCouplingFormat()), 0);
}

TEST_F(TrainCouplingDefaultsTest, WithoutAProfileTheFixedDefaultsApply)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // The fixture destroyed the profile singleton and this test never calls Profile(). The
    // controller must therefore use fixed values without creating a profile, as the final check
    // confirms.
    ASSERT_FALSE(CSAApplicationProfile::CheckInstance());
    CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SPACER);
    EXPECT_EQ(int(coupling->GetCouplingFormat()), 4);
    CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SHORT_FLEX);
    EXPECT_EQ(int(coupling->GetCouplingFormat()), 3);
    CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_CARDAN);
    EXPECT_EQ(int(coupling->GetCouplingFormat()), 0);
    EXPECT_FALSE(CSAApplicationProfile::CheckInstance());
}

TEST_F(TrainCouplingDefaultsTest, StoredFormatAndSideFlipAndFlipBack)
{
    Profile();
    // Flipping swaps 5 with 6 and 2 with 3, and leaves 4 and 1 as they are.
    const int spacer[][2] = { { 5, 6 }, { 6, 5 }, { 2, 3 }, { 3, 2 }, { 4, 4 }, { 1, 1 } };
    for (const auto& c : spacer) {
        SetProfileInt("SH_DETAILS_SPACER_FORMAT", c[0]);
        CSHTrainController::FlipStoredSpacerFormat();
        EXPECT_EQ(ProfileInt("SH_DETAILS_SPACER_FORMAT"), c[1]) << c[0];
    }
    // Sides 0 and 1 swap, while 2 is left unchanged.
    const int sides[][2] = { { 0, 1 }, { 1, 0 }, { 2, 2 } };
    for (const auto& c : sides) {
        SetProfileInt("SH_DETAILS_TARGETS_SIDE", c[0]);
        CSHTrainController::FlipStoredTargetsSide();
        EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), c[1]) << c[0];
    }

    Build(3);
    SetProfileInt("SH_DETAILS_SPACER_FORMAT", 5);
    SetProfileInt("SH_DETAILS_TARGETS_SIDE", 0);
    CBMachine* first = MachineAt(0);
    // FlipTrain is expected to flip both stored values and keep the 5 elements. A second flip
    // restores the values, and settings.ini read directly shows the restored spacer format.
    Controller()->FlipTrain();
    EXPECT_EQ(ProfileInt("SH_DETAILS_SPACER_FORMAT"), 6);
    EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), 1);
    EXPECT_EQ(Train()->GetNumberOfElements(), 5);
    Controller()->FlipTrain();
    EXPECT_EQ(ProfileInt("SH_DETAILS_SPACER_FORMAT"), 5);
    EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), 0);
    EXPECT_EQ(Ini().value("SH_DETAILS_SPACER_FORMAT").toInt(), 5);
    (void)first;
}

TEST_F(TrainCouplingDefaultsTest, StoredTargetsSideReachesEveryTarget)
{
    Build(3);
    Profile();
    CBTarget& target = CouplingAt(3)->GetTarget();
    // Only coupling 3's target is set to side 1. Storing it and applying it to the train must
    // carry side 1 to coupling 1, and ResetTargetsSide then stores 0.
    target.SetSide(CBTarget::ECouplingSide(1));
    CSHTrainController::StoreTargetsSide(CouplingAt(3));
    EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), 1);
    CSHTrainController::ApplyStoredTargetsSide(Train());
    EXPECT_EQ(int(CouplingAt(1)->GetTarget().GetSide()), 1);
    CSHTrainController::ResetTargetsSide();
    EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), 0);
}

TEST_F(TrainCouplingDefaultsTest, ToleranceSymmetryFollowsTheProfile)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    auto& maximum = coupling->GetToleranceMaxValue();
    Profile();
    // Profile value 1 makes SetToleranceType enable separate VH tolerances on the max-value
    // tolerance. Storing 0 and applying it to all couplings turns them off again.
    SetProfileInt("SH_USER_TOLERANCE_NONSYMMETRICAL", 1);
    CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_TRUE(maximum.IsSeparateVHTolerancesEnabled());
    SetProfileInt("SH_USER_TOLERANCE_NONSYMMETRICAL", 0);
    CSHTrainController::ApplyToleranceSymmetryToAllCouplings();
    EXPECT_FALSE(maximum.IsSeparateVHTolerancesEnabled());
}

TEST_F(TrainCouplingDefaultsTest, DistancesReachBrixelMeasurementsOfAShortFlexCoupling)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling->SetDistFromSensorToCoupling(80.0, "80");
    coupling->SetDistFromSensorToLaser(300.0, "300");
    auto* brixel = static_cast<CBBrixelMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    // The Brixel measurement starts with no mode and a spacer length of 150, so its distances
    // count as different from the coupling's.
    brixel->SetSpacerLength(150.0);
    ASSERT_EQ(brixel->GetMeasurementMode(), CBBaseMeasurement::MEASUREMENT_MODE_NONE);
    EXPECT_TRUE(CSHTrainController::AreMeasurementDistancesDifferent(coupling));

    // On this short-flex coupling, copying clears the spacer length to 0, sets mode 1 and takes
    // both distances, after which nothing differs.
    CSHTrainController::CopyDistancesToMeasurements(coupling);
    EXPECT_EQ(brixel->GetSpacerLength(), 0.0);
    EXPECT_EQ(int(brixel->GetMeasurementMode()), 1);
    EXPECT_DOUBLE_EQ(brixel->GetDistanceFromSensorToCoupling().GetUnitValue(), 80.0);
    EXPECT_DOUBLE_EQ(brixel->GetDistanceFromSensorToLaser().GetUnitValue(), 300.0);
    EXPECT_FALSE(CSHTrainController::AreMeasurementDistancesDifferent(coupling));
}

TEST_F(TrainCouplingDefaultsTest, OnlyTheDefinedDistanceIsCopied)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // The coupling's sensor-to-coupling distance is undefined, so copying keeps the measurement's
    // 42, and the undefined value does not count as a difference.
    coupling->SetDistFromSensorToCoupling(k4test::kUndefined, "");
    coupling->SetDistFromSensorToLaser(300.0, "300");
    auto* gyrenta = static_cast<CBSensorBaseMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, true));
    ASSERT_NE(gyrenta, nullptr);
    gyrenta->SetDistanceFromSensorToCoupling(42.0, "42");
    CSHTrainController::CopyDistancesToMeasurements(coupling);
    EXPECT_DOUBLE_EQ(gyrenta->GetDistanceFromSensorToCoupling().GetUnitValue(), 42.0);
    EXPECT_FALSE(CSHTrainController::AreMeasurementDistancesDifferent(coupling));

    // Once defined as 80, the coupling's distance differs from 42 and the copy overwrites it.
    coupling->SetDistFromSensorToCoupling(80.0, "80");
    EXPECT_TRUE(CSHTrainController::AreMeasurementDistancesDifferent(coupling));
    CSHTrainController::CopyDistancesToMeasurements(coupling);
    EXPECT_DOUBLE_EQ(gyrenta->GetDistanceFromSensorToCoupling().GetUnitValue(), 80.0);
}

TEST_F(TrainCouplingDefaultsTest, WholeTrainDefaultsLeaveSinglePlaneAndCardanAlone)
{
    Build(3);
    Profile();
    // Profile value 1 gives short flex the angle-offset format, which differs from the
    // single-plane coupling's gap format, so an unchanged coupling 1 shows that the train-wide
    // apply skipped it.
    SetProfileInt("SH_DETAILS_SHORTFLEX_FORMAT", 1);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    CouplingAt(1)->SetCouplingFormat(CBBaseCoupling::CF_GAP);
    const auto singlePlaneFormat = CouplingAt(1)->GetCouplingFormat();
    ASSERT_NE(singlePlaneFormat, CBBaseCoupling::CF_ANGLE_OFFSET);
    CouplingAt(3)->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    CSHTrainController::ApplyCouplingFormatDefaultsToTrain();
    EXPECT_EQ(CouplingAt(1)->GetCouplingFormat(), singlePlaneFormat);
    EXPECT_EQ(CouplingAt(3)->GetCouplingFormat(), CBBaseCoupling::CF_ANGLE_OFFSET);

    // Storing reads the coupling's format back into the profile: angle-offset stores 1 and
    // gap-offset stores 0.
    CSHTrainController::StoreShortFlexFormat(CouplingAt(3));
    EXPECT_EQ(ProfileInt("SH_DETAILS_SHORTFLEX_FORMAT"), 1);
    CouplingAt(3)->SetCouplingFormat(CBBaseCoupling::CF_GAP_OFFSET);
    CSHTrainController::StoreShortFlexFormat(CouplingAt(3));
    EXPECT_EQ(ProfileInt("SH_DETAILS_SHORTFLEX_FORMAT"), 0);
}

TEST_F(TrainCouplingDefaultsTest, NullCouplingsChangeNothing)
{
    Profile();
    // Side 2 is stored first, so any null call that wrote the side would show up as a changed
    // value at the end.
    SetProfileInt("SH_DETAILS_TARGETS_SIDE", 2);
    CSHTrainController::SetCouplingTypeWithDefaults(nullptr, 3);
    CSHTrainController::ApplyCouplingFormatDefaults(static_cast<CBCoupling*>(nullptr));
    CSHTrainController::ApplyCouplingFormatDefaults(static_cast<CBTrain*>(nullptr));
    CSHTrainController::StoreShortFlexFormat(nullptr);
    CSHTrainController::StoreTargetsSide(nullptr);
    CSHTrainController::ApplyStoredTargetsSide(nullptr);
    CSHTrainController::SetTargetSide(nullptr, 1);
    CSHTrainController::SetToleranceType(nullptr, 1);
    CSHTrainController::ApplyToleranceSymmetry(nullptr);
    CSHTrainController::CopyDistancesToMeasurements(nullptr);
    CSHTrainController::CopyDistancesToPipeStrainMeasurements(nullptr);
    EXPECT_FALSE(CSHTrainController::AreMeasurementDistancesDifferent(nullptr));
    EXPECT_FALSE(CSHTrainController::ArePipeStrainDistancesDifferent(nullptr));
    EXPECT_EQ(ProfileInt("SH_DETAILS_TARGETS_SIDE"), 2);
}
