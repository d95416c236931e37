/*
 * Stores one shimmed bolt point whose two values hold either Cartesian x and y or polar angle and
 * radius. XY2RadAngle and RadAngle2XY switch between the forms in place, and m_bCartesian records
 * which form is current. Each conversion, including one that leaves both values undefined, reports
 * through EmitChangedSignal to slotChildModified. Serialize writes the shimmed part and then the
 * point part inside the point's own record.
 */
#include "shaftmodel/train/CBBoltPoint.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

const long kBoltPointMessageNoPoint = 318002;

} // namespace

CBBoltPoint::CBBoltPoint(CBObject* parent, const char* name)
    : CBShimmedPoint(parent, name)
    , CBPoint()
{
}

CBBoltPoint::CBBoltPoint(const CBBoltPoint* source, CBObject* parent, const char* name)
    : CBShimmedPoint(source, parent, name)
    , CBPoint(source)
{
}

CBBoltPoint::~CBBoltPoint() = default;

CBBoltPoint& CBBoltPoint::operator=(const CBBoltPoint& other)
{
    if (this == &other)
        return *this;
    CBShimmedPoint::operator=(other);
    CBPoint::operator=(other);
    return *this;
}

void CBBoltPoint::XY2RadAngle()
{
    // Already polar, so nothing changes and nothing is signalled.
    if (!m_bCartesian)
        return;
    // One undefined component makes both undefined, but the form still switches.
    if (!m_First.IsDefined() || !m_Second.IsDefined()) {
        m_First.SetUndefined();
        m_Second.SetUndefined();
    } else {
        const double x = m_First.GetValue();
        const double y = m_Second.GetValue();
        // Keeps a bolt just left of the top near 0 rather than near 360.
        double angle = CJXUnit::Rad2Degree(std::atan2(x, y)) + 360.0;
        // atan2(x, y) measures from +Y towards +X. Adding 360, and taking it off again once the
        // rounded result reaches 360, gives 90 for x = 1, y = 0 and 270 for x = -1, y = 0, while x
        // = 0, y = 1 gives 0.
        if (std::floor(angle + 0.5) >= 360.0)
            angle -= 360.0;
        m_Second = std::sqrt(x * x + y * y);
        m_First = angle;
    }
    m_bCartesian = false;
    EmitChangedSignal();
}

void CBBoltPoint::RadAngle2XY()
{
    if (m_bCartesian)
        return;
    if (!m_First.IsDefined() || !m_Second.IsDefined()) {
        m_First.SetUndefined();
        m_Second.SetUndefined();
    } else {
        // Inverse of XY2RadAngle: angle 90 with radius 50 gives x = 50 and y near 0.
        const double angle = CJXUnit::Degree2Rad(m_First.GetValue());
        const double radius = m_Second.GetValue();
        m_First = radius * std::sin(angle);
        m_Second = radius * std::cos(angle);
    }
    m_bCartesian = true;
    EmitChangedSignal();
}

void CBBoltPoint::EmitChangedSignal()
{
    slotChildModified();
}

bool CBBoltPoint::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBShimmedPoint::Serialize(archive))
        return false;
    const bool transferred = archive.IsStoring() ? SavePoint(archive) : LoadPoint(archive);
    // A failed point transfer is reported as a no-memory error and returns before End, which
    // leaves the record open.
    if (!transferred) {
        SetError(KIND_NO_MEMORY, kBoltPointMessageNoPoint, "CBBoltPoint::Serialize()", "");
        return false;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
