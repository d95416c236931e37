/*
 * Manages the two shimmed feet of a machine's ordinary foot plane. Each setter routes a location
 * to the closer point, the farther point or both, and most setters then emit signalModified.
 * State, error and serialization calls go to the base fixation first and then, when recursive, to
 * both points. Shim failures are recorded on the foot itself through SetError.
 */
#include "shaftmodel/train/CBFoot.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <QString>

namespace {

const long kFootMessageShimNotAdded = 310000;
const long kFootMessageShimNotFound = 310003;

} // namespace

CBFoot::CBFoot(CBObject* parent, const char* name)
    : CBFixation(parent, name)
    , m_Closer(this)
    , m_Farther(this)
{
    // Init clears the state of the base fixation and of both points.
    Init();
}

CBFoot::CBFoot(const CBFoot* source, CBObject* parent, const char* name)
    : CBFixation(source, parent, name)
    , m_Closer(this)
    , m_Farther(this)
{
    Init();
    // A null source leaves the freshly cleared foot; otherwise the points are copied after Init
    // has cleared them.
    if (source) {
        m_Closer = source->m_Closer;
        m_Farther = source->m_Farther;
    }
}

CBFoot::~CBFoot() = default;

void CBFoot::Init()
{
    ClearState(true);
}

CBFoot& CBFoot::operator=(const CBFoot& other)
{
    if (this == &other)
        return *this;
    // Both points are copied before the base part, and listeners are told once at the end.
    m_Closer = other.m_Closer;
    m_Farther = other.m_Farther;
    CBFixation::operator=(other);
    emit signalModified();
    return *this;
}

bool CBFoot::SetTotalThickness(double thickness, ELocation location)
{
    switch (location) {
    case LOCATION_CLOSER:
        // Every branch passes empty text, and the method always returns true.
        m_Closer.SetTotalThickness(thickness, QStringLiteral(""));
        break;
    case LOCATION_FARTHER:
        m_Farther.SetTotalThickness(thickness, QStringLiteral(""));
        break;
    case LOCATION_BOTH:
        m_Farther.SetTotalThickness(thickness, QStringLiteral(""));
        m_Closer.SetTotalThickness(thickness, QStringLiteral(""));
        break;
    }
    emit signalModified();
    return true;
}

bool CBFoot::AddShim(double thickness, ELocation location)
{
    // The farther point changes first. If it fails, the closer one is untouched; if only the
    // closer one fails, the farther one keeps the new shim.
    const bool atFarther = location == LOCATION_FARTHER || location == LOCATION_BOTH;
    const bool atCloser = location == LOCATION_CLOSER || location == LOCATION_BOTH;
    if (atFarther && !m_Farther.AddShim(thickness)) {
        SetError(KIND_NO_MEMORY, kFootMessageShimNotAdded, "AddShim", "");
        return false;
    }
    if (atCloser) {
        if (!m_Closer.AddShim(thickness)) {
            SetError(KIND_NO_MEMORY, kFootMessageShimNotAdded, "AddShim", "");
            return false;
        }
        // signalModified is emitted only on this path, so a change to the farther point alone
        // returns true without it.
        emit signalModified();
    }
    return true;
}

bool CBFoot::DeleteShim(double thickness, ELocation location)
{
    const bool atFarther = location == LOCATION_FARTHER || location == LOCATION_BOTH;
    const bool atCloser = location == LOCATION_CLOSER || location == LOCATION_BOTH;
    // Same order and partial results as AddShim.
    if (atFarther && !m_Farther.DeleteShim(thickness)) {
        SetError(KIND_BAD_ARGUMENT, kFootMessageShimNotFound, "DeleteShim", "");
        return false;
    }
    if (atCloser) {
        if (!m_Closer.DeleteShim(thickness)) {
            SetError(KIND_BAD_ARGUMENT, kFootMessageShimNotFound, "DeleteShim", "");
            return false;
        }
        emit signalModified();
    }
    return true;
}

void CBFoot::SetKeepShims(bool keep, ELocation location)
{
    switch (location) {
    case LOCATION_CLOSER:
        m_Closer.SetKeepShims(keep);
        break;
    case LOCATION_FARTHER:
        m_Farther.SetKeepShims(keep);
        break;
    case LOCATION_BOTH:
        m_Closer.SetKeepShims(keep);
        m_Farther.SetKeepShims(keep);
        break;
    }
    emit signalModified();
}

bool CBFoot::GetKeepShims(ELocation location) const
{
    // Every location except the farther one reads the closer point.
    return location == LOCATION_FARTHER ? m_Farther.GetKeepShims() : m_Closer.GetKeepShims();
}

long CBFoot::GetNumberOfShims(ELocation location) const
{
    switch (location) {
    case LOCATION_CLOSER:
        return m_Closer.GetNumberOfShims();
    case LOCATION_FARTHER:
        return m_Farther.GetNumberOfShims();
    default:
        return 0;
    }
}

double CBFoot::GetShimAt(long index, ELocation location) const
{
    switch (location) {
    case LOCATION_CLOSER:
    case LOCATION_BOTH:
        return m_Closer.GetShimAt(index);
    case LOCATION_FARTHER:
        return m_Farther.GetShimAt(index);
    default:
        return CJXUnit::UNDEFINED_VALUE;
    }
}

CBValue& CBFoot::GetTotalThicknessValue(ELocation location)
{
    // Returns the point's own value object, so writes through it change that point directly.
    return location == LOCATION_FARTHER ? m_Farther.GetTotalThickness() : m_Closer.GetTotalThickness();
}

double CBFoot::GetTotalThickness(ELocation location)
{
    return GetTotalThicknessValue(location).GetValue();
}

void CBFoot::SetState(int bits, bool recursive)
{
    CBFixation::SetState(bits, recursive);
    // The points take part only when recursive is set.
    if (recursive) {
        m_Closer.SetState(bits, true);
        m_Farther.SetState(bits, true);
    }
}

void CBFoot::ClearState(bool recursive)
{
    CBFixation::ClearState(recursive);
    if (recursive) {
        m_Closer.ClearState(true);
        m_Farther.ClearState(true);
    }
}

void CBFoot::ClearError(bool recursive)
{
    CBFixation::ClearError(recursive);
    if (recursive) {
        m_Closer.ClearError(true);
        m_Farther.ClearError(true);
    }
}

long CBFoot::GetRecursiveError(bool clear)
{
    // The own error comes first, then the closer point's, then the farther point's. The first
    // non-zero one returns at once, so with clear set the later ones are not cleared.
    if (const long own = GetLastError(clear))
        return own;
    if (const long closer = m_Closer.GetRecursiveError(clear))
        return closer;
    return m_Farther.GetRecursiveError(clear);
}

bool CBFoot::Serialize(CBArchive& archive)
{
    // Without the fixation's part the points are not touched and the
    // record stays open.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBFixation::Serialize(archive))
        return false;
    // After the base part the points are written or read in a fixed order. Their own results are
    // ignored, and success depends only on the archive's last error.
    m_Closer.Serialize(archive);
    m_Farther.Serialize(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
