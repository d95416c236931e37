/*
 * Turns the ellipse fitted through a laser-sensor measurement into an angle and an offset for each
 * direction, and rates how far those results can be relied on. Each result getter first starts its
 * outputs at the initial values and calls PrepareResult, so a false return still leaves defined
 * values. GetOffset hands the carried distance to the owning coupling's calculation, while
 * GetResult carries each offset in a straight line. Reliability and the score quality both come
 * from the number of enabled points and the rotation they cover. Serialization wraps the base
 * measurement's data in a block tagged with CLASS_ID.
 */
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"

namespace {

// Measurement mode in which GetReliability skips the minimum point count and rates small rotations
// low.
const int kGyrentaModeFreePoints = 1;
// Degrees; in free-point mode, a rotation at or below this rates low once it has missed the
// minimum rotation angle.
const double kGyrentaSmallRotation = 10.0;
// GetQuality and GetQualityValue rate this aspect themselves; any other aspect that shares its
// bits rates insufficient or zero.
const long kGyrentaScoreAspect = CBQuality::QUALITY_ASPECT_SCORE;

// Values of the measurement's reliability.
const int kGyrentaReliabilityLow = 1;
const int kGyrentaReliabilityMedium = 2;
const int kGyrentaReliabilityHigh = 3;

} // namespace

const double CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET = 18.48;

CBGyrentaMeasurement::CBGyrentaMeasurement(CBObject* parent, const char* name)
    : CBEllipseMeasurement(parent, name)
{
}

CBGyrentaMeasurement::CBGyrentaMeasurement(
    const CBGyrentaMeasurement* source, CBObject* parent, const char* name)
    : CBEllipseMeasurement(source, parent, name)
{
}

CBGyrentaMeasurement::~CBGyrentaMeasurement() = default;

CBGyrentaMeasurement& CBGyrentaMeasurement::operator=(const CBGyrentaMeasurement& other)
{
    CBEllipseMeasurement::operator=(other);
    return *this;
}

void CBGyrentaMeasurement::SetSensorConstant(double constant)
{
    GetEllipse().SetSensorConstant(constant);
}

double CBGyrentaMeasurement::GetSensorDistanceOffset() const
{
    // Sensor type VESK adds nothing to the distance; every other type adds SENSOR_DISTANCE_OFFSET.
    return GetSensorType() == CJXKorvathenSensor::SENSOR_TYPE_VESK ? 0.0 : SENSOR_DISTANCE_OFFSET;
}

bool CBGyrentaMeasurement::PrepareResult()
{
    // Fitting only when no fit exists keeps repeated getter calls from refitting, but Check runs
    // on every call, so a failing check blocks results even after a fit.
    if (!GetEllipse().IsCalculated())
        GetEllipse().CalculateEllipse();
    return Check();
}

bool CBGyrentaMeasurement::GetAngle(double& angle, EDirection direction)
{
    angle = INITIAL_ANGLE;
    if (!PrepareResult())
        return false;
    angle = GetEllipse().GetAngle(direction);
    if (angle == CJXUnit::UNDEFINED_VALUE)
        return false;
    // With the laser reversed the ellipse angle has the opposite sign, so it is negated.
    if (GetLaserPosition() == LASER_POSITION_REVERSED)
        angle = -angle;
    return true;
}

bool CBGyrentaMeasurement::GetOffset(double& offset, EDirection direction)
{
    offset = INITIAL_OFFSET;
    if (!PrepareResult())
        return false;
    const double measured = GetEllipse().GetOffset(direction);
    const double angle = GetEllipse().GetAngle(direction);
    const double sensorOffset = GetSensorDistanceOffset();
    const double distance = GetDistanceFromSensorToCoupling().GetValue();
    // Any undefined input, such as a distance not yet entered, returns false and leaves offset at
    // INITIAL_OFFSET.
    for (double value : { measured, angle, sensorOffset, distance })
        if (value == CJXUnit::UNDEFINED_VALUE)
            return false;
    const CBCoupling* coupling = GetCoupling();
    if (!coupling)
        return false;
    // The carry length is distance plus sensor offset; e.g. a distance of 200 with 18.48 added
    // gives 218.48 to the coupling calculation.
    offset = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(measured, angle, distance + sensorOffset,
        coupling->GetCouplingLength().GetValue(), coupling->GetCouplingType());
    // A cardan or spacer coupling without a usable length has no offset at
    // its centre; the coupling must not average it as a result.
    return offset != CJXUnit::UNDEFINED_VALUE;
}

bool CBGyrentaMeasurement::GetResult(SCouplingResult& first, SCouplingResult& second)
{
    first = { INITIAL_OFFSET, INITIAL_ANGLE };
    second = { INITIAL_OFFSET, INITIAL_ANGLE };
    if (!PrepareResult())
        return false;
    const double offsetX = GetEllipse().GetOffset(DIRECTION_X);
    const double angleX = GetEllipse().GetAngle(DIRECTION_X);
    const double offsetY = GetEllipse().GetOffset(DIRECTION_Y);
    const double angleY = GetEllipse().GetAngle(DIRECTION_Y);
    const double sensorOffset = GetSensorDistanceOffset();
    const double distance = GetDistanceFromSensorToCoupling().GetValue();
    for (double value : { offsetX, angleX, offsetY, angleY, sensorOffset, distance })
        if (value == CJXUnit::UNDEFINED_VALUE)
            return false;
    // Straight-line carry of offset plus angle times length; e.g. offset 0.1, angle 0.001 and a
    // length of 218.48 give 0.1 + 0.21848 = 0.31848.
    first = { offsetX + angleX * (distance + sensorOffset), angleX };
    second = { offsetY + angleY * (distance + sensorOffset), angleY };
    return true;
}

CBBaseMeasurement::EReliability CBGyrentaMeasurement::GetReliability()
{
    const long enabled = GetNumberOfMeasuredPoints(false);
    // Two or fewer enabled points always rate low, whatever the mode or the rotation.
    if (enabled <= 2)
        return EReliability(kGyrentaReliabilityLow);
    const int mode = GetMeasurementMode();
    if (mode != kGyrentaModeFreePoints) {
        // Modes 2 and 6 need four enabled points and every other mode except free points needs
        // five; e.g. mode 3 with four points rates medium.
        const long required = (mode == 2 || mode == 6) ? 4 : 5;
        if (enabled < required)
            return EReliability(kGyrentaReliabilityMedium);
    }
    const double rotation = GetRotateAngle(false);
    // With enough points, a rotation above the minimum rates high; otherwise the rating is medium,
    // except in free-point mode at 10 degrees or less, which rates low.
    if (rotation > GetMinimumRotationAngle())
        return EReliability(kGyrentaReliabilityHigh);
    if (mode == kGyrentaModeFreePoints && rotation <= kGyrentaSmallRotation)
        return EReliability(kGyrentaReliabilityLow);
    return EReliability(kGyrentaReliabilityMedium);
}

double CBGyrentaMeasurement::GetQualityValue(long aspect) const
{
    if (aspect == kGyrentaScoreAspect) {
        double rotation = GetRotateAngle(false);
        // Rotations from 70 degrees count as good.
        if (rotation >= 70.0 && rotation < 80.0)
            rotation += 5.0;
        const EQuality angleQuality = GetRotateAngleQuality(rotation);
        const EQuality pointsQuality = GetNumberOfMeasuredPointsQuality();
        // An insufficient rating in either aspect gives 0; both good give 1, exactly one good
        // gives 0.75, and the remaining cases give 0.5.
        if (angleQuality == QUALITY_INSUFFICIENT || pointsQuality == QUALITY_INSUFFICIENT)
            return 0.0;
        if (angleQuality == QUALITY_GOOD && pointsQuality == QUALITY_GOOD)
            return 1.0;
        if (angleQuality == QUALITY_GOOD || pointsQuality == QUALITY_GOOD)
            return 0.75;
        return 0.5;
    }
    // A combined aspect that includes the score bit scores zero here; aspects without that bit go
    // to the base class.
    if (aspect & kGyrentaScoreAspect)
        return 0.0;
    return CBEllipseMeasurement::GetQualityValue(aspect);
}

CBQuality::EQuality CBGyrentaMeasurement::GetQuality(long aspect) const
{
    if (aspect == kGyrentaScoreAspect) {
        const double value = GetQualityValue(kGyrentaScoreAspect);
        // Reads the score back into a level: 1.0 gives level 3, 0.75 gives good, 0.5 sufficient
        // and 0 insufficient.
        if (value > 0.75)
            return CBQuality::EQuality(3);
        if (value > 0.5)
            return CBQuality::QUALITY_GOOD;
        if (value > 0.25)
            return CBQuality::QUALITY_SUFFICIENT;
        return CBQuality::QUALITY_INSUFFICIENT;
    }
    if (aspect & kGyrentaScoreAspect)
        return CBQuality::QUALITY_INSUFFICIENT;
    return CBEllipseMeasurement::GetQuality(aspect);
}

bool CBGyrentaMeasurement::Serialize(CBArchive& archive)
{
    // If the block cannot be opened, the base data is neither read nor written, and the result
    // depends only on the archive's error state.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    // The base's return value is not used; success is judged from the archive's last error after
    // End closes the block.
    CBEllipseMeasurement::Serialize(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
