/*
 * Holds a length made of an owned list of offset tube lengths plus one manual length, and reports
 * their sum as the second value of a result pair. The list holds at most MAXIMUM_TUBES
 * heap-allocated values, which are deleted on removal, reset and destruction. Edits emit
 * signalModified; assignment and loading block signals while they rebuild, so listeners are not
 * called once per tube.
 */
#include "levelmodel/CBWExtend.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

namespace {

// Translator text key for the too-many-tubes error; MAXIMUM_TUBES is filled into its placeholder.
const int kExtendTextTooManyTubes = 10020;

} // namespace

CBWExtend::CBWExtend(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWExtend::CBWExtend(const CBWExtend* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (source)
        operator=(*source);
}

CBWExtend::~CBWExtend()
{
    qDeleteAll(m_Tubes);
}

void CBWExtend::Init()
{
    m_ManualLength = 0.0;
    ClearState(false);
}

int CBWExtend::GetClassID() const
{
    return CLASS_ID;
}

CBWExtend& CBWExtend::operator=(const CBWExtend& other)
{
    if (&other == this)
        return *this;
    // Blocking signals hides RemoveAll's notification, so listeners get a single signalModified
    // after the whole copy.
    const bool wasBlocked = blockSignals(true);
    RemoveAll();
    for (const CBValue* tube : other.m_Tubes) {
        // Each tube is copied into a new value, so the two objects never share or double-delete
        // one.
        CBValue* copy = new CBValue;
        *copy = *tube;
        m_Tubes.append(copy);
    }
    m_ManualLength = other.m_ManualLength;
    blockSignals(wasBlocked);
    emit signalModified();
    return *this;
}

bool CBWExtend::AddOffsetTube(const CBValue& a_rTubeLength)
{
    // A full list refuses the new tube with an error instead of growing.
    if (m_Tubes.size() >= MAXIMUM_TUBES) {
        SetError(0, 0, QStringLiteral("AddOffsetTube( CBValue& a_rTubeLength )"),
            CITranslator::Str(kExtendTextTooManyTubes).arg(MAXIMUM_TUBES));
        return false;
    }
    CBValue* tube = new CBValue;
    *tube = a_rTubeLength;
    m_Tubes.append(tube);
    emit signalModified();
    return true;
}

bool CBWExtend::RemoveTubeAt(int index)
{
    const bool removed = index >= 0 && index < m_Tubes.size();
    if (removed)
        delete m_Tubes.takeAt(index);
    emit signalModified();
    return removed;
}

bool CBWExtend::RemoveTube(const CBValue& length)
{
    bool removed = false;
    for (int i = 0; i < m_Tubes.size(); ++i) {
        // Only the first tube with an exactly equal value is removed.
        if (m_Tubes.at(i)->GetValue() == length.GetValue()) {
            removed = RemoveTubeAt(i);
            break;
        }
    }
    emit signalModified();
    return removed;
}

void CBWExtend::RemoveAll()
{
    qDeleteAll(m_Tubes);
    m_Tubes.clear();
    emit signalModified();
}

void CBWExtend::SetTubeAt(int index, const CBValue& length)
{
    if (index >= 0 && index < m_Tubes.size())
        *m_Tubes[index] = length;
}

void CBWExtend::SetManual(const CBValue& length)
{
    m_ManualLength = length;
    emit signalModified();
}

void CBWExtend::SetManualLength(double millimetres)
{
    m_ManualLength = millimetres;
    emit signalModified();
}

const CBValue* CBWExtend::GetTubeAt(int index) const
{
    return index >= 0 && index < m_Tubes.size() ? m_Tubes.at(index) : nullptr;
}

CBWResultXy CBWExtend::GetResult() const
{
    // An undefined length would otherwise count as -999.666 mm.
    double total = m_ManualLength.GetValue();
    bool defined = m_ManualLength.IsDefined();
    for (const CBValue* tube : m_Tubes) {
        total += tube->GetValue();
        defined = defined && tube->IsDefined();
    }
    // Example: manual 100 with tubes 50 and 25 gives (0, 175); a single undefined tube makes the
    // whole result undefined.
    return CBWResultXy(0.0, defined ? total : CJXUnit::UNDEFINED_VALUE);
}

bool CBWExtend::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBObject::Serialize(archive)) {
        if (archive.IsStoring()) {
            // The stored layout is the tube count, each tube, then the manual length, and loading
            // reads them in this order.
            archive << (unsigned int)(m_Tubes.size());
            for (const CBValue* tube : m_Tubes)
                archive << *tube;
            archive << m_ManualLength;
        } else {
            // Existing tubes are cleared first, so a load that fails the count check leaves no
            // tubes and keeps the previous manual length.
            RemoveAll();
            unsigned int count = 0;
            archive >> count;
            if (CBWStoredCount::IsPossible(
                    archive, count, QStringLiteral("CBWExtend::Serialize( CBArchive& )"))) {
                const bool wasBlocked = blockSignals(true);
                CBValue stored;
                for (unsigned int i = 0;
                     i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd(); ++i) {
                    archive >> stored;
                    AddOffsetTube(stored);
                }
                archive >> m_ManualLength;
                blockSignals(wasBlocked);
            }
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
