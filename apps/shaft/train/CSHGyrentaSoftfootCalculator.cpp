/*
 * Feeds measured points into the soft-foot calculation of one foot. A point is refused while there
 * is no feet state, no single foot location or position, or an undefined feet span or first
 * geometry. It is also refused when any plane coordinate is undefined or shows the no-laser value,
 * or when the angle is undefined. The first accepted point becomes the reference, and each later
 * point goes with the reference to the foot's own two-plane calculation.
 */
#include "apps/shaft/train/CSHGyrentaSoftfootCalculator.h"

#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"

namespace {

const double kGyrSFU = CJXUnit::UNDEFINED_VALUE;
// A detector that sees no laser reports this value on its axes.
const double kGyrSFNoLaser = -8.192;

bool GyrSFIsUsable(double value)
{
    return value != kGyrSFU && value != kGyrSFNoLaser;
}

} // namespace

CSHGyrentaSoftfootCalculator::CSHGyrentaSoftfootCalculator(QObject* parent)
    : CBLumovexSoftfootCalculator(parent)
{
}

bool CSHGyrentaSoftfootCalculator::AddMeasuredPoint(const CBMeasuredPoint& point)
{
    if (!m_pFeetState || m_eLocation == CBFoot::LOCATION_BOTH || m_iPosition < 0)
        return false;
    if (m_dFeetSpan == kGyrSFU || m_dGeometryFirst == kGyrSFU)
        return false;
    if (!GyrSFIsUsable(point.GetXAtFirstPlane()) || !GyrSFIsUsable(point.GetYAtFirstPlane())
        || !GyrSFIsUsable(point.GetXAtSecondPlane()) || !GyrSFIsUsable(point.GetYAtSecondPlane())
        || point.GetAngle() == kGyrSFU)
        return false;
    // The reference point only reports success; the foot is calculated from the next accepted
    // point on.
    if (!m_bReferenceTaken) {
        m_ReferencePoint = point;
        m_bReferenceTaken = true;
        return true;
    }
    CBSFFoot* foot = m_pFeetState->GetFootAt(m_eLocation, m_iPosition);
    if (!foot)
        return false;
    return foot->Calculate(m_ReferencePoint, point, m_dGeometryFirst, kGyrSFU);
}
