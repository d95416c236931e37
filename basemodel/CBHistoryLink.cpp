/*
 * Keeps a measurement's label IDs in a list that rejects repeats when an ID is added, and moves
 * the list through a CBArchive. Serialize frames the record with the class ID and passes the
 * count-prefixed ID list to SerializeLinkItems.
 */
#include "basemodel/CBHistoryLink.h"

#include "basemodel/CBArchive.h"

CBHistoryLink::CBHistoryLink() = default;

CBHistoryLink::CBHistoryLink(const CBHistoryLink& other) = default;

CBHistoryLink& CBHistoryLink::operator=(const CBHistoryLink& other) = default;

CBHistoryLink::~CBHistoryLink() = default;

void CBHistoryLink::AddLinkID(int id)
{
    // The linear HasLinkID scan keeps added IDs unique, but a load can still bring in repeats.
    if (!HasLinkID(id))
        m_Links.push_back(id);
}

void CBHistoryLink::RemoveLinkID(int id)
{
    // std::list::remove drops every copy of id, so repeats that came from a load all go at once.
    m_Links.remove(id);
}

bool CBHistoryLink::HasUserLinkID() const
{
    for (int id : m_Links)
        if (id >= 0)
            return true;
    return false;
}

bool CBHistoryLink::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    // A record that does not start with CLASS_ID is refused before any item is touched.
    if (archive.IsStoring() ? !archive.WriteObjectID(CLASS_ID) : !archive.ReadObjectID(CLASS_ID))
        return false;
    SerializeLinkItems(archive);
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBHistoryLink::SerializeLinkItems(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << int(m_Links.size());
        for (int id : m_Links)
            archive << id;
    } else {
        // A negative count skips the loop and leaves the list empty.
        int count = 0;
        archive >> count;
        m_Links.clear();
        // Repetitions are kept as stored; a damaged count stops at the end of
        // the record.
        for (int i = 0; i < count && !archive.IsLastObjectEnd() && archive.GetLastError(false) == 0; ++i) {
            int id = 0;
            archive >> id;
            m_Links.push_back(id);
        }
    }
    return archive.GetLastError(false) == 0;
}
