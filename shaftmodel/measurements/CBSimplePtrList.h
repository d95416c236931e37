#pragma once

#include "basemodel/CBArchive.h"
#include "compat/Q3PtrList.h"

// Owning list of plain items (not model objects) that store themselves as
// records: T needs a virtual GetClassID() and Serialize(CBArchive&). The
// list is stored as a count followed by the items' records. A concrete list
// supplies Add, which creates one item of its class and adds it.
template <class T> class CBSimplePtrList {
public:
    CBSimplePtrList() { m_Items.setAutoDelete(true); }
    CBSimplePtrList(const CBSimplePtrList&) = delete;
    virtual ~CBSimplePtrList() { m_Items.clear(); }

    virtual bool Serialize(CBArchive& archive)
    {
        if (archive.IsStoring()) {
            const unsigned int count = GetCount();
            archive << count;
            for (unsigned int i = 0; i < count; ++i) {
                if (T* item = m_Items[i])
                    item->Serialize(archive);
            }
            return archive.GetLastError(false) == 0;
        }
        Clear();
        unsigned int count = 0;
        archive >> count;
        for (unsigned int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
            // A count beyond the records that follow is not believed.
            const int classID = archive.PeekNextClassID();
            if (classID < 0 && archive.IsLastObjectEnd())
                break;
            T* item = Add(classID);
            if (!item)
                break;
            item->Serialize(archive);
        }
        return archive.GetLastError(false) == 0;
    }

    // Creates an item for a record of the given class and adds it.
    virtual T* Add(int classID) = 0;

    virtual bool Append(const T* item)
    {
        if (!item || !CanAppend(item))
            return false;
        m_Items.append(item);
        ItemAttached(item);
        return true;
    }

    virtual bool Insert(const T* item, unsigned int index)
    {
        if (!item || !CanInsert(item, index))
            return false;
        if (!m_Items.insert(index, item))
            return false;
        ItemAttached(item);
        return true;
    }

    virtual void Clear()
    {
        if (m_Items.isEmpty())
            return;
        for (unsigned int i = 0; i < GetCount(); ++i)
            ItemDetached(m_Items[i]);
        m_Items.clear();
        ListChanged();
    }

    virtual T* GetAt(unsigned int index) { return index < GetCount() ? m_Items[index] : nullptr; }
    virtual T* GetAt(unsigned int index) const { return m_Items[index]; }

    virtual bool DeleteAt(unsigned int index)
    {
        T* item = GetAt(index);
        if (!item)
            return false;
        ItemDetached(item);
        if (!m_Items.remove(index))
            return false;
        ListChanged();
        return true;
    }

    virtual bool CanAppend(const T*) { return true; }
    virtual bool CanInsert(const T*, unsigned int index) { return index <= GetCount(); }

    // The items become copies of the other list's items, each made by Add.
    CBSimplePtrList& operator=(const CBSimplePtrList& other)
    {
        if (&other == this)
            return *this;
        Clear();
        for (unsigned int i = 0; i < other.GetCount(); ++i) {
            const T* source = other.GetAt(i);
            if (!source)
                continue;
            if (T* copy = Add(source->GetClassID()))
                *copy = *source;
        }
        return *this;
    }

    unsigned int GetCount() const { return m_Items.count(); }

protected:
    // Hooks for a list that tells others of its changes: an item has joined
    // the list, an item is about to leave it, items have left it.
    virtual void ItemAttached(const T*) { }
    virtual void ItemDetached(const T*) { }
    virtual void ListChanged() { }

    Q3PtrList<T> m_Items;
};
