/*
 * Builds the spindle reading on the opposite-point measurement, set up with the auxiliary
 * reference and its class name. Its result is the mean of the two points' first-plane x and y once
 * both are measured, less the extension's result. The base stores and loads its record under this
 * class id.
 */
#include "levelmodel/CBWSpindleMeasurement.h"

#include "basemodel/CBArchive.h"

CBWSpindleMeasurement::CBWSpindleMeasurement(CBObject* parent, const char* name)
    : CBWOppositeMeasurement(REFERENCE_AUX, "CBWSpindleMeasurement", parent, name)
{
}

CBWSpindleMeasurement::CBWSpindleMeasurement(
    const CBWSpindleMeasurement* source, CBObject* parent, const char* name)
    : CBWOppositeMeasurement(REFERENCE_AUX, "CBWSpindleMeasurement", source, parent, name)
{
}

CBWSpindleMeasurement::~CBWSpindleMeasurement() = default;

int CBWSpindleMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWSpindleMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_SPINDLE;
}

CBWSpindleMeasurement& CBWSpindleMeasurement::operator=(const CBWSpindleMeasurement& other)
{
    CBWOppositeMeasurement::operator=(other);
    return *this;
}

CBWResultXy CBWSpindleMeasurement::GetResult() const
{
    CBWResultXy result;
    // Example: first-plane x values of 0.4 and 0.2 give 0.3. With either point unmeasured, nothing
    // is averaged and only the extension is subtracted.
    if (IsPointMeasured(POINT_FIRST) && IsPointMeasured(POINT_SECOND)) {
        const CBMeasuredPoint& first = m_Points.GetPoint(POINT_FIRST);
        const CBMeasuredPoint& second = m_Points.GetPoint(POINT_SECOND);
        result.SetX((first.GetXAtFirstPlane() + second.GetXAtFirstPlane()) * 0.5);
        result.SetY((first.GetYAtFirstPlane() + second.GetYAtFirstPlane()) * 0.5);
    }
    result -= GetExtend().GetResult();
    return result;
}

bool CBWSpindleMeasurement::Serialize(CBArchive& archive)
{
    return SerializeRecord(archive, CLASS_ID);
}
