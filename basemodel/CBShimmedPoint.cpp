/*
 * Keeps a support point's total shim thickness and, while shims are kept, the owned list of shim
 * objects that add up to it. AddShim and DeleteShim change the total through ChangeTotal in
 * millimetres. Only while m_bKeepShims is set do they also prepend or remove list entries, and
 * setting the total directly empties the list. Each listed shim is connected to slotModified.
 * Error, state and serialization calls handle the point itself first, then walk the list.
 */
#include "basemodel/CBShimmedPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"

#include <new>

namespace {

// Message numbers of this class, which CBTranslator looks up under class part 318000.
const long kMessageCreateShim = 318000;
const long kMessageMissingShim = 318001;

} // namespace

CBShimmedPoint::CBShimmedPoint(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBShimmedPoint::CBShimmedPoint(const CBShimmedPoint* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (source) {
        // Copies through assignment, then clears the state again, as Init does.
        operator=(*source);
        ClearState(false);
    }
}

CBShimmedPoint::~CBShimmedPoint()
{
    // The shims' last signals must not reach a point that is half gone.
    for (uint i = 0; i < m_Shims.count(); ++i)
        disconnect(m_Shims[i], nullptr, this, nullptr);
    disconnect(&m_TotalThickness, nullptr, this, nullptr);
    // With auto-delete on, clearing deletes the shims once they are disconnected.
    m_Shims.clear();
}

void CBShimmedPoint::Init()
{
    m_bKeepShims = false;
    // The list owns its shims, so removing or clearing entries deletes them.
    m_Shims.setAutoDelete(true);
    m_TotalThickness.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_TotalThickness.SetValueAndStringIfNeeded(0.0, QStringLiteral(""));
    m_TotalThickness.SetValidateMethod(&CBShimmedPoint::ValidateTotalThickness, this);
    m_TotalThickness.SetPrecision(PRECISION_IN_MM);
    connect(&m_TotalThickness, &CBBaseValue::signalModified, this, &CBObject::slotModified);
    ClearState(false);
}

CBShimmedPoint& CBShimmedPoint::operator=(const CBShimmedPoint& other)
{
    if (this == &other)
        return *this;
    m_TotalThickness = other.m_TotalThickness;
    m_bKeepShims = other.m_bKeepShims;
    CopyListOfShims(other);
    return *this;
}

void CBShimmedPoint::SetTotalThickness(double thickness, const QString& text)
{
    if (m_TotalThickness.IsEqual(thickness, text))
        return;
    // A total set by hand no longer matches any kept plates, so they are dropped.
    if (!m_Shims.isEmpty())
        m_Shims.clear();
    m_TotalThickness.SetValueAndString(thickness, text);
    emit signalModified();
}

void CBShimmedPoint::ChangeTotal(double millimetres, bool subtract)
{
    // Millimetres on both sides, so inch settings give the same total.
    const double total = m_TotalThickness.GetValue();
    // An undefined value on either side makes the total undefined, and it stays undefined through
    // later changes. For example, a total of 2.5 plus 0.5 gives 3.0, and minus 0.5 gives 2.0.
    if (total == CJXUnit::UNDEFINED_VALUE || millimetres == CJXUnit::UNDEFINED_VALUE) {
        m_TotalThickness.SetValueAndStringIfNeeded(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
        return;
    }
    m_TotalThickness.SetValueAndStringIfNeeded(
        subtract ? total - millimetres : total + millimetres, QStringLiteral(""));
}

bool CBShimmedPoint::AddShim(double thickness)
{
    // Without kept shims only the total moves. A zero thickness changes nothing, so it raises no
    // signal.
    if (!m_bKeepShims) {
        ChangeTotal(thickness, false);
        if (thickness != 0.0)
            emit signalModified();
        return true;
    }
    CBShim* shim = new (std::nothrow) CBShim(thickness);
    if (!shim) {
        SetError(KIND_NO_MEMORY, kMessageCreateShim, "AddShim", "");
        return false;
    }
    // Prepended, so index 0 always holds the newest shim.
    m_Shims.prepend(shim);
    ChangeTotal(thickness, false);
    emit signalModified();
    connect(shim, &CBObject::signalModified, this, &CBObject::slotModified);
    return true;
}

bool CBShimmedPoint::DeleteShim(double thickness)
{
    if (!m_bKeepShims) {
        ChangeTotal(thickness, true);
        if (thickness != 0.0)
            emit signalModified();
        return true;
    }
    // Removes the first shim whose thickness matches exactly. With no match the total is left
    // alone and false is returned.
    for (uint i = 0; i < m_Shims.count(); ++i) {
        if (m_Shims[i]->GetThickness() != thickness)
            continue;
        ChangeTotal(thickness, true);
        m_Shims.remove(i);
        emit signalModified();
        return true;
    }
    return false;
}

double CBShimmedPoint::GetShimAt(long index) const
{
    const CBShim* shim = GetShimObjectAt(index);
    return shim ? shim->GetThickness() : CJXUnit::UNDEFINED_VALUE;
}

CBShim* CBShimmedPoint::GetShimObjectAt(long index) const
{
    // A negative index gives null, which GetShimAt turns into an undefined thickness.
    return index < 0 ? nullptr : m_Shims[uint(index)];
}

void CBShimmedPoint::SetKeepShims(bool keep)
{
    if (m_bKeepShims == keep)
        return;
    m_bKeepShims = keep;
    // Keeping shims starts from a total of 0. Leaving keeps the current total, passed in the
    // display unit that the setter expects.
    if (keep)
        SetTotalThickness(0.0, QStringLiteral(""));
    else // the setter takes the display unit
        SetTotalThickness(m_TotalThickness.GetUnitValue(), QStringLiteral(""));
}

void CBShimmedPoint::RemoveAllShims()
{
    m_Shims.clear();
    emit signalModified();
}

bool CBShimmedPoint::CopyListOfShims(const CBShimmedPoint& other)
{
    // Drops this point's shims first. If an allocation fails, the partial copies are dropped too,
    // leaving an empty list.
    RemoveAllShims();
    for (uint i = 0; i < other.m_Shims.count(); ++i) {
        // Each copy gets this point as parent and is connected like a shim added by AddShim.
        CBShim* copy = new (std::nothrow) CBShim(other.m_Shims[i], this, nullptr);
        if (!copy) {
            SetError(KIND_NO_MEMORY, kMessageCreateShim, "CBShimmedPoint", "");
            RemoveAllShims();
            return false;
        }
        connect(copy, &CBObject::signalModified, this, &CBObject::slotModified);
        m_Shims.append(copy);
    }
    return true;
}

bool CBShimmedPoint::ValidateTotalThickness(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

void CBShimmedPoint::ClearError(bool recursive)
{
    CBObject::ClearError(recursive);
    if (recursive)
        for (uint i = 0; i < m_Shims.count(); ++i)
            m_Shims[i]->ClearError(recursive);
}

long CBShimmedPoint::GetRecursiveError(bool clear)
{
    // The point's own error wins. Otherwise the first shim with an error is reported, and with
    // clear set the shims after it are not visited.
    if (const long own = GetLastError(clear))
        return own;
    for (uint i = 0; i < m_Shims.count(); ++i)
        if (const long error = m_Shims[i]->GetRecursiveError(clear))
            return error;
    return 0;
}

void CBShimmedPoint::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (recursive)
        for (uint i = 0; i < m_Shims.count(); ++i)
            m_Shims[i]->SetState(bits, recursive);
}

void CBShimmedPoint::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive)
        for (uint i = 0; i < m_Shims.count(); ++i)
            m_Shims[i]->ClearState(recursive);
}

bool CBShimmedPoint::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring())
        archive << m_bKeepShims << m_TotalThickness;
    else
        archive >> m_bKeepShims >> m_TotalThickness;
    SerializeShimArray(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBShimmedPoint::SerializeShimArray(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        const int count = int(m_Shims.count());
        // Stored as a count followed by each shim's own record; loading below reads the same
        // layout.
        archive << count;
        for (int i = 0; i < count; ++i) {
            CBShim* shim = m_Shims[uint(i)];
            if (!shim) {
                SetError(KIND_NO_MEMORY, kMessageMissingShim, "SerializeShimArray()", "");
                return false;
            }
            shim->Serialize(archive);
        }
        return archive.GetLastError(false) == 0;
    }

    // Each record is read into this scratch shim, and a new list shim is then built from it by the
    // copying constructor.
    CBShim scratch;
    RemoveAllShims();
    int count = 0;
    archive >> count;
    // A damaged count ends with the record instead of filling memory.
    for (int i = 0; i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd(); ++i) {
        scratch.Serialize(archive);
        CBShim* shim = new (std::nothrow) CBShim(&scratch);
        if (!shim) {
            SetError(KIND_NO_MEMORY, kMessageCreateShim, "SerializeShimArray()", "");
            return false;
        }
        // Connected like new shims, so that editing a loaded one is noticed.
        connect(shim, &CBObject::signalModified, this, &CBObject::slotModified);
        m_Shims.append(shim);
    }
    return archive.GetLastError(false) == 0;
}
