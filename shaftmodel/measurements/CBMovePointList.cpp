/*
 * Creates and stores move points for a move-point list and keeps a process-wide counter that
 * numbers each new list. Loading rebuilds the list from the record and moves the counter past the
 * loaded number. Saving writes either all points or, in autosave mode, only those from the last
 * autosave point on.
 */
#include "shaftmodel/measurements/CBMovePointList.h"

#include "basemodel/CBArchive.h"

#include <climits>
#include <new>

namespace {

// The smallest record a point can have: its record head.
const qint64 kMovePointListSmallestPoint = 12;

} // namespace

// The number the next list will take, shared by all lists of the process.
int CBMovePointList::s_iLastIndex = 0;
bool CBMovePointList::s_bAutosave = false;

CBMovePointList::CBMovePointList(CBObject* owner)
    : CBPtrList<CBMovePoint>(owner)
    , m_iGlobalListIndex(s_iLastIndex)
    , m_iAutosaveStartIndex(0)
{
    // The counter stops at INT_MAX, so every list made after that point gets INT_MAX.
    if (s_iLastIndex < INT_MAX)
        ++s_iLastIndex;
}

CBMovePointList::~CBMovePointList() = default;

CBMovePoint* CBMovePointList::Add(int)
{
    // The class id is ignored and every record becomes a plain move point. When Append fails, the
    // point is deleted and null is returned.
    CBMovePoint* point = new (std::nothrow) CBMovePoint();
    if (!point)
        return nullptr;
    if (!Append(point)) {
        delete point;
        return nullptr;
    }
    return point;
}

CBMovePointList& CBMovePointList::operator=(const CBMovePointList& other)
{
    CBPtrList<CBMovePoint>::operator=(other);
    return *this;
}

bool CBMovePointList::AreAllPointsToBeDeleted() const
{
    // An empty list answers false. Null entries are skipped, so a list whose only entries are null
    // answers true.
    if (GetCount() == 0)
        return false;
    for (unsigned int i = 0; i < GetCount(); ++i) {
        const CBMovePoint* point = GetAt(i);
        if (point && !point->IsPointToBeDeleted())
            return false;
    }
    return true;
}

bool CBMovePointList::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsLoading()) {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        Clear();
        int index = 0;
        archive >> index;
        m_iGlobalListIndex = index;
        // Keeps later lists from taking a loaded number: loading index 5 while the counter is 3
        // sets the counter to 6. A lower index leaves it alone.
        if (index >= s_iLastIndex && index < INT_MAX)
            s_iLastIndex = index + 1;
        unsigned int count = 0;
        if (!archive.SerializeCustomObjectCount(count))
            return false;
        // A count the record cannot hold is not believed.
        if (qint64(count) > archive.GetLastObjectUnreadBytes() / kMovePointListSmallestPoint)
            count = 0;
        for (unsigned int i = 0; i < count; ++i) {
            const int classID = archive.PeekNextClassID();
            // A negative id at the record's end stops reading early, keeping the points read so
            // far.
            if (classID < 0 && archive.IsLastObjectEnd())
                break;
            CBMovePoint* point = Add(classID);
            if (!point || !archive.SerializeCustomObject(*point, int(i)))
                return false;
        }
        archive.EndOfObject(CLASS_ID);
        return archive.GetLastError(false) == 0;
    }
    if (!archive.WriteObjectID(CLASS_ID))
        return false;
    const unsigned int total = GetCount();
    unsigned int start = 0;
    if (s_bAutosave && m_iAutosaveStartIndex > 0)
        start = qMin(unsigned(m_iAutosaveStartIndex), total);
    // The count is that of the points written, so that the record reads back.
    unsigned int count = total - start;
    archive << m_iGlobalListIndex;
    archive.SerializeCustomObjectCount(count);
    for (unsigned int i = start; i < total; ++i)
        if (CBMovePoint* point = GetAt(i))
            archive.SerializeCustomObject(*point, int(i));
    if (s_bAutosave && total > 0)
        m_iAutosaveStartIndex = int(total - 1);
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}
