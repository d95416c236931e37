#pragma once

#include <algorithm>
#include <list>

class CBArchive;

// The IDs of the history labels a measurement belongs to. IDs from 0 up are
// user labels, -2 the initial label, -1 a second reserved ID.
class CBHistoryLink {
public:
    static const int CLASS_ID = 346000;

    CBHistoryLink();
    CBHistoryLink(const CBHistoryLink& other);
    CBHistoryLink& operator=(const CBHistoryLink& other);
    virtual ~CBHistoryLink();

    void AddLinkID(int id);
    void RemoveLinkID(int id);
    void Clear() { m_Links.clear(); }
    bool HasLinkID(int id) const { return std::find(m_Links.begin(), m_Links.end(), id) != m_Links.end(); }
    bool HasUserLinkID() const;
    const std::list<int>& GetLinkIDs() const { return m_Links; }
    int GetClassID() const { return CLASS_ID; }

    bool Serialize(CBArchive& archive);
    bool SerializeLinkItems(CBArchive& archive);

private:
    std::list<int> m_Links;
};
