// The train controller's coupling defaults kept in the profile, the target
// side, the tolerance symmetry, the distances copied into measurements and
// the flip of the whole train.

#include "apps/shaft/train/CSHTrainController.h"

#include "apps/shaft/train/CSHTrainControllerSupport.h"
#include "basemodel/CBBaseMeasurement.h"
#include "frame/app/CSAApplicationProfile.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBTarget.h"

using namespace shtrain;

namespace {

const char* const kShortFlexFormatKey = "SH_DETAILS_SHORTFLEX_FORMAT";
const char* const kSpacerFormatKey = "SH_DETAILS_SPACER_FORMAT";
const char* const kTargetsSideKey = "SH_DETAILS_TARGETS_SIDE";
const char* const kNonSymmetricalToleranceKey = "SH_USER_TOLERANCE_NONSYMMETRICAL";

CSAApplicationProfile* ExistingProfile()
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

// The integer key, or the default when it or the profile is missing.
int ProfileInt(const char* key, int fallback)
{
    int value = fallback;
    if (CSAApplicationProfile* profile = ExistingProfile())
        profile->GetParam(key, value);
    return value;
}

void StoreProfileInt(const char* key, int value)
{
    if (CSAApplicationProfile* profile = ExistingProfile()) {
        profile->SetParam(key, value);
        profile->StoreAllChangedParams();
    }
}

CBBaseCoupling::ECouplingFormat DefaultFormat(int type)
{
    if (type == CBBaseCoupling::CT_CARDAN)
        return CBBaseCoupling::CF_ANGLE;
    if (type == CBBaseCoupling::CT_SPACER) {
        switch (ProfileInt(kSpacerFormatKey, 0)) {
        case 1:
            return CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT;
        case 2:
            return CBBaseCoupling::CF_GAP_OFFSET_LEFT;
        case 3:
            return CBBaseCoupling::CF_GAP_OFFSET_RIGHT;
        case 4:
            return CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT;
        case 5:
            return CBBaseCoupling::CF_ANGLE_OFFSET_LEFT;
        case 6:
            return CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT;
        default:
            return CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT;
        }
    }
    return ProfileInt(kShortFlexFormatKey, 0) == 1 ? CBBaseCoupling::CF_ANGLE_OFFSET
                                                   : CBBaseCoupling::CF_GAP_OFFSET;
}

// Both distances of a coupling as they go into measurements.
struct SCouplingDistances {
    explicit SCouplingDistances(CBCoupling* coupling)
        : dc(coupling->GetDistFromSensorToCoupling())
        , dl(coupling->GetDistFromSensorToLaser())
    {
        const CBValue& length = coupling->GetCouplingLength();
        if (coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER && length.IsDefined())
            spacerLength = length.GetValue();
    }
    bool AnyDefined() const { return dc.IsDefined() || dl.IsDefined(); }
    // Whether a Brixel measurement's own distances differ from these.
    bool DifferFrom(const CBBrixelMeasurement& measurement) const
    {
        return measurement.GetMeasurementMode() == CBBaseMeasurement::MEASUREMENT_MODE_NONE
            || measurement.GetSpacerLength() != spacerLength
            || (dc.IsDefined() && measurement.GetDistanceFromSensorToCoupling().GetValue() != dc.GetValue())
            || (dl.IsDefined() && measurement.GetDistanceFromSensorToLaser().GetValue() != dl.GetValue());
    }

    const CBValue& dc;
    const CBValue& dl;
    double spacerLength = 0.0;
};

bool IsBrixel(const CBBaseMeasurement* measurement)
{
    return measurement && measurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL;
}

bool IsGyrenta(const CBBaseMeasurement* measurement)
{
    return measurement && measurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA;
}

} // namespace

// Sets the type, then the format that DefaultFormat gives for it, on the coupling, on its
// max-value and table tolerances and on its target. It then copies the distances into the
// coupling's measurements. The qualified CBBaseCoupling:: calls run the base-class setters
// directly, so no override in the tolerance or target type runs. Copying comes last because
// SCouplingDistances reads the type just set. For example, changing a spacer to a short flex makes
// spacerLength 0.0, and that 0.0 is what the measurements receive.
void CSHTrainController::SetCouplingTypeWithDefaults(CBCoupling* coupling, int type)
{
    if (!coupling)
        return;
    // The int is cast to the enum without a range check, so callers pass an ECouplingType value.
    const auto couplingType = CBBaseCoupling::ECouplingType(type);
    coupling->SetCouplingType(couplingType);
    const CBBaseCoupling::ECouplingFormat format = DefaultFormat(type);
    coupling->SetCouplingFormat(format);
    if (CBTolerance* maximum = coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE)) {
        maximum->CBBaseCoupling::SetCouplingType(couplingType);
        maximum->CBBaseCoupling::SetCouplingFormat(format);
        // Only the max-value tolerance needs symmetry; the table tolerance just takes type and
        // format.
        ApplyToleranceSymmetry(coupling);
    }
    if (CBTolerance* table = coupling->GetTolerance(CBTolerance::TOLERANCE_TABLE)) {
        table->CBBaseCoupling::SetCouplingType(couplingType);
        table->CBBaseCoupling::SetCouplingFormat(format);
    }
    CBTarget& target = coupling->GetTarget();
    target.CBBaseCoupling::SetCouplingType(couplingType);
    target.CBBaseCoupling::SetCouplingFormat(format);
    CopyDistancesToMeasurements(coupling);
    CopyDistancesToPipeStrainMeasurements(coupling);
}

void CSHTrainController::ApplyCouplingFormatDefaults(CBCoupling* coupling)
{
    // Re-running with the coupling's own type replaces its current format with the profile default
    // for that type.
    if (coupling)
        SetCouplingTypeWithDefaults(coupling, coupling->GetCouplingType());
}

void CSHTrainController::ApplyCouplingFormatDefaults(CBTrain* train)
{
    if (!train)
        return;
    // Couplings sit at odd element positions (1, 3, 5, …), between the machines at even ones. Only
    // short flex and spacer couplings are reset; every other type keeps its format.
    for (long i = 1; i < train->GetNumberOfElements(); i += 2) {
        CBCoupling* coupling = CouplingAt(train, int(i));
        if (!coupling)
            continue;
        const int type = coupling->GetCouplingType();
        if (type == CBBaseCoupling::CT_SHORT_FLEX || type == CBBaseCoupling::CT_SPACER)
            SetCouplingTypeWithDefaults(coupling, type);
    }
}

void CSHTrainController::ApplyCouplingFormatDefaultsToTrain()
{
    ApplyCouplingFormatDefaults(GetTrain(VIEW_DOCUMENT));
}

// Writes 1 for CF_ANGLE_OFFSET and 0 for any other format, the two values DefaultFormat reads
// back. Couplings other than short flex leave the profile alone.
void CSHTrainController::StoreShortFlexFormat(CBCoupling* coupling)
{
    if (!coupling || coupling->GetCouplingType() != CBBaseCoupling::CT_SHORT_FLEX || !ExistingProfile())
        return;
    StoreProfileInt(
        kShortFlexFormatKey, coupling->GetCouplingFormat() == CBBaseCoupling::CF_ANGLE_OFFSET ? 1 : 0);
}

// Swaps the left and right variants of the stored spacer format: 2↔3 and 5↔6. Values 0, 1 and 4
// have no sided twin and stay as they are. For example, a stored 2 (CF_GAP_OFFSET_LEFT by
// DefaultFormat) becomes 3 (CF_GAP_OFFSET_RIGHT). The profile is written only when the value
// changes.
void CSHTrainController::FlipStoredSpacerFormat()
{
    if (!ExistingProfile())
        return;
    const int stored = ProfileInt(kSpacerFormatKey, 0);
    int flipped = stored;
    switch (stored) {
    case 2:
        flipped = 3;
        break;
    case 3:
        flipped = 2;
        break;
    case 5:
        flipped = 6;
        break;
    case 6:
        flipped = 5;
        break;
    default:
        break;
    }
    if (flipped != stored)
        StoreProfileInt(kSpacerFormatKey, flipped);
}

void CSHTrainController::StoreTargetsSide(CBCoupling* coupling)
{
    // The side is stored as its integer value; ApplyStoredTargetsSide casts it back.
    if (coupling)
        StoreProfileInt(kTargetsSideKey, int(coupling->GetTarget().GetSide()));
}

void CSHTrainController::ResetTargetsSide()
{
    StoreProfileInt(kTargetsSideKey, 0);
}

// Only the values 0 and 1 are flipped, through 1 - side. Any other stored value is kept.
void CSHTrainController::FlipStoredTargetsSide()
{
    if (!ExistingProfile())
        return;
    const int side = ProfileInt(kTargetsSideKey, 0);
    if (side == 0 || side == 1)
        StoreProfileInt(kTargetsSideKey, 1 - side);
}

// Gives every coupling's target the stored side, or side 0 when the profile or the key is missing.
void CSHTrainController::ApplyStoredTargetsSide(CBTrain* train)
{
    if (!train)
        return;
    const int side = ProfileInt(kTargetsSideKey, 0);
    for (long i = 1; i < train->GetNumberOfElements(); i += 2)
        if (CBCoupling* coupling = CouplingAt(train, int(i)))
            SetTargetSide(&coupling->GetTarget(), side);
}

void CSHTrainController::SetTargetSide(CBTarget* target, int side)
{
    // SetSide is called only when the side actually changes. The int is cast to ECouplingSide
    // unchecked.
    if (target && int(target->GetSide()) != side)
        target->SetSide(CBTarget::ECouplingSide(side));
}

// Only short flex targets are flipped. Each is given its own coupling's current format.
void CSHTrainController::FlipShortFlexTargets()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return;
    for (long i = 1; i < train->GetNumberOfElements(); i += 2) {
        CBCoupling* coupling = CouplingAt(train, int(i));
        if (coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX)
            coupling->GetTarget().FlipTarget(coupling->GetCouplingFormat(), true);
    }
}

void CSHTrainController::SetToleranceType(CBCoupling* coupling, int type)
{
    if (!coupling)
        return;
    // Symmetry is reapplied after the type change, so whatever max-value tolerance the coupling
    // holds afterwards follows the profile.
    coupling->SetToleranceType(CBTolerance::EToleranceType(type));
    ApplyToleranceSymmetry(coupling);
}

void CSHTrainController::ApplyToleranceSymmetry(CBCoupling* coupling)
{
    if (!coupling)
        return;
    // The dynamic_cast leaves any tolerance that is not a CBToleranceMaxValue untouched.
    auto* maximum
        = dynamic_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
    if (!maximum)
        return;
    // The tolerance is symmetric when there is no profile or the key is 0. Any non-zero value
    // makes it keep separate vertical and horizontal tolerances.
    const bool symmetric = !ExistingProfile() || ProfileInt(kNonSymmetricalToleranceKey, 0) == 0;
    maximum->SetSeparateVHTolerances(!symmetric);
}

void CSHTrainController::ApplyToleranceSymmetryToAllCouplings()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return;
    // Unlike the odd-step loops, this walks every position and acts only where CouplingAt yields a
    // coupling.
    for (long i = 0; i < train->GetNumberOfElements(); ++i)
        if (CBCoupling* coupling = CouplingAt(train, int(i)))
            ApplyToleranceSymmetry(coupling);
}

// Pushes the coupling's distances into its Brixel and Gyrenta measurements. Gyrenta measurements
// take only the sensor-to-coupling distance. Measurements of other types are skipped. Nothing is
// copied when neither distance is defined, not even the spacer length.
void CSHTrainController::CopyDistancesToMeasurements(CBCoupling* coupling)
{
    if (!coupling)
        return;
    const SCouplingDistances distances(coupling);
    if (!distances.AnyDefined())
        return;
    for (long i = coupling->GetNumberOfMeasurements() - 1; i >= 0; --i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (IsBrixel(measurement)) {
            auto* brixel = static_cast<CBBrixelMeasurement*>(measurement);
            // A Brixel measurement whose mode is MEASUREMENT_MODE_NONE is given mode value 1.
            // DifferFrom treats a NONE mode as a difference for the same reason.
            if (brixel->GetMeasurementMode() == CBBaseMeasurement::MEASUREMENT_MODE_NONE)
                brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
            if (distances.dc.IsDefined())
                brixel->SetDistanceFromSensorToCoupling(distances.dc.GetUnitValue(), QString());
            if (distances.dl.IsDefined())
                brixel->SetDistanceFromSensorToLaser(distances.dl.GetUnitValue(), QString());
            // The spacer length is copied whether or not dc and dl are defined. Only this change
            // emits signalModified.
            if (brixel->GetSpacerLength() != distances.spacerLength) {
                brixel->SetSpacerLength(distances.spacerLength);
                emit brixel->signalModified();
            }
        } else if (IsGyrenta(measurement) && distances.dc.IsDefined()) {
            static_cast<CBSensorBaseMeasurement*>(measurement)
                ->SetDistanceFromSensorToCoupling(distances.dc.GetUnitValue(), QString());
        }
    }
}

// Asks whether CopyDistancesToMeasurements would change anything, and stops at the first Brixel or
// Gyrenta measurement that differs. Undefined distances are not compared.
bool CSHTrainController::AreMeasurementDistancesDifferent(CBCoupling* coupling)
{
    if (!coupling)
        return false;
    const SCouplingDistances distances(coupling);
    if (!distances.AnyDefined())
        return false;
    for (long i = coupling->GetNumberOfMeasurements() - 1; i >= 0; --i) {
        const CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (IsBrixel(measurement)
            && distances.DifferFrom(*static_cast<const CBBrixelMeasurement*>(measurement)))
            return true;
        if (IsGyrenta(measurement) && distances.dc.IsDefined()
            && static_cast<const CBSensorBaseMeasurement*>(measurement)
                    ->GetDistanceFromSensorToCoupling()
                    .GetValue()
                != distances.dc.GetValue())
            return true;
    }
    return false;
}

// Like CopyDistancesToMeasurements, but for pipe-strain measurements. Each one is first pointed
// back at this coupling. Its spacer length is always overwritten, with no change check and no
// signal.
void CSHTrainController::CopyDistancesToPipeStrainMeasurements(CBCoupling* coupling)
{
    if (!coupling)
        return;
    const SCouplingDistances distances(coupling);
    if (!distances.AnyDefined())
        return;
    // The count is cast to int so that an empty list starts the loop at -1 and runs no iterations.
    for (int i = int(coupling->GetNumberOfPipeStrainMeasurements()) - 1; i >= 0; --i) {
        CBPipeStrainMeasurement* measurement = coupling->GetPipeStrainMeasurementAt(uint(i));
        if (!measurement)
            continue;
        measurement->SetCoupling(coupling);
        if (distances.dc.IsDefined())
            measurement->SetDistanceFromSensorToCoupling(distances.dc.GetUnitValue(), QString());
        if (distances.dl.IsDefined())
            measurement->SetDistanceFromSensorToLaser(distances.dl.GetUnitValue(), QString());
        measurement->SetSpacerLength(distances.spacerLength);
    }
}

// A pipe-strain measurement counts as different when either of its two Brixel sub-measurements
// differs under the same DifferFrom rules.
bool CSHTrainController::ArePipeStrainDistancesDifferent(CBCoupling* coupling)
{
    if (!coupling)
        return false;
    const SCouplingDistances distances(coupling);
    if (!distances.AnyDefined())
        return false;
    for (int i = int(coupling->GetNumberOfPipeStrainMeasurements()) - 1; i >= 0; --i) {
        CBPipeStrainMeasurement* measurement = coupling->GetPipeStrainMeasurementAt(uint(i));
        if (measurement
            && (distances.DifferFrom(measurement->GetFirstMeasurement())
                || distances.DifferFrom(measurement->GetSecondMeasurement())))
            return true;
    }
    return false;
}

// Flips the train and brings the stored left/right profile choices along with it. The selection
// and the rotated copy are dropped first, and the view is set unrotated.
void CSHTrainController::FlipTrain()
{
    if (!m_pTrain)
        return;
    m_pSelectedCoupling = nullptr;
    m_pSelectedMachine = nullptr;
    DeleteRotatedTrain();
    CBViewControllerBase::SetViewRotated(false);
    m_pTrain->FlipTrain();
    // The profile is flipped before the defaults are reapplied, so spacer couplings read the
    // mirrored value. For example, a stored 2 becomes 3 and spacers get CF_GAP_OFFSET_RIGHT.
    FlipStoredSpacerFormat();
    FlipStoredTargetsSide();
    ApplyCouplingFormatDefaultsToTrain();
    // Machine order is reversed, so machines still carrying default names are renamed to match
    // their new ordinals. byUser is false for these renames.
    RenameMachinesWithDefaultNames(m_pTrain, false);
}
