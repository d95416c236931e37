/*
 * Converts detector coordinates to system coordinates by doubling and then applying a sign flip
 * chosen by the coordinate mode, and back by halving and the same flip. The undefined marker
 * passes through every step unchanged.
 */
#include "devcore/families/CMDBrixelLinearization.h"

namespace {

// The system's marker for a missing value, compared exactly.
const double BRIXEL_LINEARIZATION_UNDEFINED = -999.666;

} // namespace

CMDBrixelLinearization::CMDBrixelLinearization()
    : m_iCoordinateMode(0)
{
    Init();
}

CMDBrixelLinearization::~CMDBrixelLinearization() = default;

void CMDBrixelLinearization::Init()
{
    m_iCoordinateMode = 0;
}

bool CMDBrixelLinearization::LinearizeX(double value, double& out)
{
    // The marker is tested before doubling, because twice the marker would no longer match it
    // exactly in GetTranslatedX. In mode 0, 1.5 becomes 3.0.
    out = value == BRIXEL_LINEARIZATION_UNDEFINED ? value : GetTranslatedX(2.0 * value);
    return true;
}

bool CMDBrixelLinearization::LinearizeY(double value, double& out)
{
    // In mode 0, 1.5 becomes -3.0. UnlinearizeY(-3.0) halves that to -1.5 and negates it back to
    // 1.5.
    out = value == BRIXEL_LINEARIZATION_UNDEFINED ? value : GetTranslatedY(2.0 * value);
    return true;
}

bool CMDBrixelLinearization::UnlinearizeX(double value, double& out)
{
    // Halving undoes the factor 2 of LinearizeX, again only for values other than the marker.
    out = value == BRIXEL_LINEARIZATION_UNDEFINED ? value : GetUntranslatedX(0.5 * value);
    return true;
}

bool CMDBrixelLinearization::UnlinearizeY(double value, double& out)
{
    out = value == BRIXEL_LINEARIZATION_UNDEFINED ? value : GetUntranslatedY(0.5 * value);
    return true;
}

double CMDBrixelLinearization::GetTranslatedX(double value) const
{
    if (value == BRIXEL_LINEARIZATION_UNDEFINED)
        return value;
    // Translating and untranslating apply the same flip, so each undoes the other. A value
    // translated twice comes back unchanged.
    return m_iCoordinateMode == 1 ? -value : value;
}

double CMDBrixelLinearization::GetTranslatedY(double value) const
{
    if (value == BRIXEL_LINEARIZATION_UNDEFINED)
        return value;
    return m_iCoordinateMode == 1 ? value : -value;
}

double CMDBrixelLinearization::GetUntranslatedX(double value) const
{
    if (value == BRIXEL_LINEARIZATION_UNDEFINED)
        return value;
    return m_iCoordinateMode == 1 ? -value : value;
}

double CMDBrixelLinearization::GetUntranslatedY(double value) const
{
    if (value == BRIXEL_LINEARIZATION_UNDEFINED)
        return value;
    return m_iCoordinateMode == 1 ? value : -value;
}
