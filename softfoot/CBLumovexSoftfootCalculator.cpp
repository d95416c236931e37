/*
 * Computes soft-foot values for one foot from a series of measured points. Initialize takes the
 * feet state and the geometry, and StartSoftFoot picks the foot. Each AddMeasuredPoint after the
 * first turns the change in X since the reference point into a value stored in the feet state.
 * StopSoftFoot ends the series, and points are then refused until the next start.
 */
#include "softfoot/CBLumovexSoftfootCalculator.h"

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBMachine.h"

#include <cmath>

namespace {

const double kLiveSFU = CJXUnit::UNDEFINED_VALUE;
// Readings at angles whose sine is smaller give no lever.
const double kLiveSFMinimumSine = 0.000001;

} // namespace

CBLumovexSoftfootCalculator::CBLumovexSoftfootCalculator(QObject* parent)
    : CBObject(parent, nullptr)
{
    Init();
}

CBLumovexSoftfootCalculator::~CBLumovexSoftfootCalculator() = default;

void CBLumovexSoftfootCalculator::Init()
{
    m_pFeetState = nullptr;
    m_eLocation = CBFoot::LOCATION_BOTH;
    m_iPosition = -1;
    m_dFeetSpan = kLiveSFU;
    m_dGeometryFirst = kLiveSFU;
    m_dGeometrySecond = kLiveSFU;
    m_dGeometryThird = kLiveSFU;
    m_bReferenceTaken = false;
}

bool CBLumovexSoftfootCalculator::Initialize(CBMachine* machine, double first, double second, double third)
{
    if (!machine)
        return false;
    // The span is the distance from the first fixation to the last; equal distances would give no
    // span.
    const double firstDistance = machine->GetFixationDistance(0, true);
    const double lastDistance = machine->GetFixationDistance(machine->GetNumberOfFixations() - 1, true);
    if (firstDistance == kLiveSFU || third == kLiveSFU || second == kLiveSFU || lastDistance == kLiveSFU)
        return false;
    if (lastDistance == firstDistance || first + second - third < 0.0)
        return false;
    m_dFeetSpan = lastDistance - firstDistance;
    m_pFeetState = machine->GetCurrentSoftFoot();
    m_dGeometryFirst = first;
    m_dGeometrySecond = second;
    m_dGeometryThird = third;
    return true;
}

bool CBLumovexSoftfootCalculator::Initialize(
    CBSFFeetState* feetState, double span, double first, double second, double third)
{
    if (!feetState)
        return false;
    if (span == kLiveSFU || first == kLiveSFU || second == kLiveSFU || third == kLiveSFU)
        return false;
    // Here the span is given directly and must be positive, and first plus second must be positive
    // because it is a divisor in AddMeasuredPoint.
    if (span <= 0.0 || first + second <= 0.0)
        return false;
    m_dFeetSpan = span;
    m_pFeetState = feetState;
    m_dGeometryFirst = first;
    m_dGeometrySecond = second;
    m_dGeometryThird = third;
    return true;
}

bool CBLumovexSoftfootCalculator::StartSoftFoot(CBFoot::ELocation location, int position)
{
    if (!m_pFeetState)
        return false;
    // Each start drops the reference, so the next point becomes the new one.
    m_bReferenceTaken = false;
    m_eLocation = location;
    m_iPosition = position;
    return true;
}

void CBLumovexSoftfootCalculator::StopSoftFoot()
{
    m_iPosition = -1;
}

bool CBLumovexSoftfootCalculator::AddMeasuredPoint(const CBMeasuredPoint& point)
{
    // A single foot must be selected; both the both-feet location and the position reset by
    // StopSoftFoot are refused.
    if (!m_pFeetState || m_eLocation == CBFoot::LOCATION_BOTH || m_iPosition < 0)
        return false;
    if (m_dFeetSpan == kLiveSFU || m_dGeometryFirst == kLiveSFU || m_dGeometrySecond == kLiveSFU
        || m_dGeometryThird == kLiveSFU)
        return false;
    if (point.GetXAtFirstPlane() == kLiveSFU || point.GetAngle() == kLiveSFU)
        return false;
    // The first valid point is only stored as the reference, and the call returns true without
    // writing a value.
    if (!m_bReferenceTaken) {
        m_ReferencePoint = point;
        m_bReferenceTaken = true;
        return true;
    }
    const double dx = point.GetXAtFirstPlane() - m_ReferencePoint.GetXAtFirstPlane();
    const double s = std::sin(CJXUnit::Degree2Rad(point.GetAngle()));
    if (std::fabs(s) <= kLiveSFMinimumSine)
        return false;
    // Example: span 500, a change of 0.02, an angle of 90 degrees (so sine 1) and first plus
    // second of 100 give 500 times 0.02 over 100, a value of 0.1. The magnitude is stored whatever
    // the sign.
    const double value = std::fabs(m_dFeetSpan * dx / (s * (m_dGeometryFirst + m_dGeometrySecond)));
    return m_pFeetState->SetSF(m_eLocation, m_iPosition, value);
}
