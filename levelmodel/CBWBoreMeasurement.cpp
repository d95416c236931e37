/*
 * Implements a two-point opposite measurement built with REFERENCE_ROTATION. Its result averages
 * the two measured points after turning each one by its own rotation angle. Serialization writes a
 * single record under the class's ID.
 */
#include "levelmodel/CBWBoreMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

const double kBorePi = 3.141592653589793;

} // namespace

CBWBoreMeasurement::CBWBoreMeasurement(CBObject* parent, const char* name)
    : CBWOppositeMeasurement(REFERENCE_ROTATION, "CBWBoreMeasurement", parent, name)
{
}

CBWBoreMeasurement::CBWBoreMeasurement(const CBWBoreMeasurement* source, CBObject* parent, const char* name)
    : CBWOppositeMeasurement(REFERENCE_ROTATION, "CBWBoreMeasurement", source, parent, name)
{
}

CBWBoreMeasurement::~CBWBoreMeasurement() = default;

int CBWBoreMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWBoreMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_BORE;
}

CBWBoreMeasurement& CBWBoreMeasurement::operator=(const CBWBoreMeasurement& other)
{
    CBWOppositeMeasurement::operator=(other);
    return *this;
}

bool CBWBoreMeasurement::HasExtend()
{
    return false;
}

CBWResultXy CBWBoreMeasurement::GetResult() const
{
    CBWResultXy result;
    // Unless both points are measured, the default-constructed result is returned unchanged.
    if (!IsPointMeasured(POINT_FIRST) || !IsPointMeasured(POINT_SECOND))
        return result;
    double u[2];
    double v[2];
    for (int i = 0; i < 2; ++i) {
        const CBMeasuredPoint& point = m_Points.GetPoint(i);
        const double x = point.GetXAtFirstPlane();
        const double y = point.GetYAtFirstPlane();
        // Each reading turned by its own rotation angle into one frame.
        const double a = point.GetAngle() * kBorePi / 180.0;
        // u is x cos a + y sin a. Because b is a minus half a revolution, cos b = -cos a and sin b
        // = -sin a, so v works out to x sin a - y cos a. Example: (1, 2) at 0 degrees and (-1, -2)
        // at 180 degrees both give u = 1 and v = -2, so the result is X = 1, Y = 2.
        const double b = (point.GetAngle() - 180.0) * kBorePi / 180.0;
        u[i] = x * std::cos(a) + y * std::sin(a);
        v[i] = y * std::cos(b) - x * std::sin(b);
    }
    result.SetX((u[0] + u[1]) * 0.5);
    result.SetY(-(v[0] + v[1]) * 0.5);
    return result;
}

bool CBWBoreMeasurement::Serialize(CBArchive& archive)
{
    return SerializeRecord(archive, CLASS_ID);
}
