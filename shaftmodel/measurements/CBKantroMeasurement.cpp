/*
 * Kantro measurement: copying, assignment and serialization all defer to the ellipse base. Every
 * result query reports the initial offset and angle and returns false, so no caller gets a
 * coupling result from it. Serialize nests the base data inside its own class frame.
 */
#include "shaftmodel/measurements/CBKantroMeasurement.h"

#include "basemodel/CBArchive.h"

CBKantroMeasurement::CBKantroMeasurement(CBObject* parent, const char* name)
    : CBEllipseMeasurement(parent, name)
{
}

CBKantroMeasurement::CBKantroMeasurement(
    const CBKantroMeasurement* source, CBObject* parent, const char* name)
    : CBEllipseMeasurement(source, parent, name)
{
}

CBKantroMeasurement::~CBKantroMeasurement() = default;

CBKantroMeasurement& CBKantroMeasurement::operator=(const CBKantroMeasurement& other)
{
    CBEllipseMeasurement::operator=(other);
    return *this;
}

bool CBKantroMeasurement::GetResult(SCouplingResult& first, SCouplingResult& second)
{
    // Both results get the initial values, so a caller that ignores the false return still reads
    // defined numbers.
    first = { INITIAL_OFFSET, INITIAL_ANGLE };
    second = { INITIAL_OFFSET, INITIAL_ANGLE };
    return false;
}

bool CBKantroMeasurement::GetAngle(double& angle, EDirection)
{
    angle = INITIAL_ANGLE;
    return false;
}

bool CBKantroMeasurement::GetOffset(double& offset, EDirection)
{
    offset = INITIAL_OFFSET;
    return false;
}

bool CBKantroMeasurement::Serialize(CBArchive& archive)
{
    // When the frame cannot be opened, End is skipped and the archive's error decides the return.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    CBEllipseMeasurement::Serialize(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
