#pragma once

#include "basemodel/CBArchive.h"
#include "basemodel/CBObject.h"
#include "common/compat/Q3PtrList.h"
#include "common/compat/Q3Signal.h"

#include <QObject>

// Owning list of model objects inside an owner: each item's change
// notification reaches the owner, the owner hears once of every change of
// the list itself, and the list stores itself in the owner's record as a
// count followed by the items' own records. A concrete list supplies Add,
// which creates one item of its class and adds it.
template <class T> class CBPtrList {
public:
    explicit CBPtrList(CBObject* owner)
        : m_pOwner(owner)
    {
        m_Items.setAutoDelete(true);
        if (m_pOwner)
            m_Notifier.connect(m_pOwner, SLOT(slotChildModified()));
    }
    CBPtrList(const CBPtrList&) = delete;

    virtual ~CBPtrList()
    {
        if (m_pOwner)
            m_Notifier.disconnect(m_pOwner);
        m_Items.clear();
    }

    virtual void ClearState()
    {
        for (unsigned int i = 0; i < GetCount(); ++i)
            m_Items[i]->ClearState(true);
    }

    virtual void SetState(int state)
    {
        for (unsigned int i = 0; i < GetCount(); ++i)
            m_Items[i]->SetState(state, true);
    }

    virtual void ClearError()
    {
        for (unsigned int i = 0; i < GetCount(); ++i)
            m_Items[i]->ClearError(true);
    }

    // The first item error, in list order; later items are not asked.
    virtual long GetRecursiveError(bool clear)
    {
        for (unsigned int i = 0; i < GetCount(); ++i) {
            if (const long error = m_Items[i]->GetRecursiveError(clear))
                return error;
        }
        return 0;
    }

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
            // A count beyond the records that follow is not believed: the
            // list ends with the owner's record.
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
        Attach(item);
        return true;
    }

    virtual bool Insert(const T* item, unsigned int index)
    {
        if (!item || !CanInsert(item, index))
            return false;
        if (!m_Items.insert(index, item))
            return false;
        Attach(item);
        return true;
    }

    virtual void Clear()
    {
        if (m_Items.isEmpty())
            return;
        for (unsigned int i = 0; i < GetCount(); ++i)
            Detach(m_Items[i]);
        m_Items.clear();
        if (m_pOwner)
            m_Notifier.activate();
    }

    virtual T* GetAt(unsigned int index) { return index < GetCount() ? m_Items[index] : nullptr; }
    virtual T* GetAt(unsigned int index) const { return m_Items[index]; }

    virtual bool DeleteAt(unsigned int index)
    {
        T* item = GetAt(index);
        if (!item)
            return false;
        Detach(item);
        if (!m_Items.remove(index))
            return false;
        if (m_pOwner)
            m_Notifier.activate();
        return true;
    }

    virtual bool CanAppend(const T*) { return true; }
    virtual bool CanInsert(const T*, unsigned int index) { return index <= GetCount(); }

    void SetAutoDelete(bool autoDelete) { m_Items.setAutoDelete(autoDelete); }

    // The items become copies of the other list's items, each made by Add.
    CBPtrList& operator=(const CBPtrList& other)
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
    Q3PtrList<T> m_Items;
    Q3Signal m_Notifier;
    CBObject* m_pOwner;

private:
    void Attach(const T* item)
    {
        if (!m_pOwner)
            return;
        QObject::connect(
            const_cast<T*>(item), &CBObject::signalChildModified, m_pOwner, &CBObject::slotChildModified);
        m_Notifier.activate();
    }

    void Detach(const T* item)
    {
        if (m_pOwner && item)
            QObject::disconnect(
                const_cast<T*>(item), &CBObject::signalChildModified, m_pOwner, &CBObject::slotChildModified);
    }
};
