#pragma once

#include "basemodel/CBObject.h"
#include "compat/Q3Signal.h"
#include "shaftmodel/measurements/CBSimplePtrList.h"

#include <QObject>

// Owning list of model objects inside an owner: each item's change
// notification reaches the owner, the owner hears once of every change of
// the list itself, and the list stores itself in the owner's record as a
// count followed by the items' own records. A concrete list supplies Add,
// which creates one item of its class and adds it.
template <class T> class CBPtrList : public CBSimplePtrList<T> {
public:
    explicit CBPtrList(CBObject* owner)
        : m_pOwner(owner)
    {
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
        for (unsigned int i = 0; i < this->GetCount(); ++i)
            m_Items[i]->ClearState(true);
    }

    virtual void SetState(int state)
    {
        for (unsigned int i = 0; i < this->GetCount(); ++i)
            m_Items[i]->SetState(state, true);
    }

    virtual void ClearError()
    {
        for (unsigned int i = 0; i < this->GetCount(); ++i)
            m_Items[i]->ClearError(true);
    }

    // The first item error, in list order; later items are not asked.
    virtual long GetRecursiveError(bool clear)
    {
        for (unsigned int i = 0; i < this->GetCount(); ++i) {
            if (const long error = m_Items[i]->GetRecursiveError(clear))
                return error;
        }
        return 0;
    }

    void SetAutoDelete(bool autoDelete) { m_Items.setAutoDelete(autoDelete); }

    // The items become copies of the other list's items, each made by Add.
    CBPtrList& operator=(const CBPtrList& other)
    {
        CBSimplePtrList<T>::operator=(other);
        return *this;
    }

protected:
    using CBSimplePtrList<T>::m_Items;
    Q3Signal m_Notifier;
    CBObject* m_pOwner;

    void ItemAttached(const T* item) override
    {
        if (!m_pOwner)
            return;
        QObject::connect(
            const_cast<T*>(item), &CBObject::signalChildModified, m_pOwner, &CBObject::slotChildModified);
        m_Notifier.activate();
    }

    void ItemDetached(const T* item) override
    {
        if (m_pOwner && item)
            QObject::disconnect(
                const_cast<T*>(item), &CBObject::signalChildModified, m_pOwner, &CBObject::slotChildModified);
    }

    void ListChanged() override
    {
        if (m_pOwner)
            m_Notifier.activate();
    }
};
