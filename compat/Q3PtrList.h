#pragma once

// Qt 3 pointer list as the system uses it: optional ownership of the items
// (auto-delete) and a current-item cursor that insertion, navigation and
// removal move the way Qt 3 did.

#include <QList>

template <class T> class Q3PtrList {
public:
    Q3PtrList() = default;
    // A copy shares the pointers and never owns them.
    Q3PtrList(const Q3PtrList& other)
        : m_items(other.m_items)
    {
    }
    Q3PtrList& operator=(const Q3PtrList& other)
    {
        if (this != &other) {
            clear();
            m_items = other.m_items;
            m_current = -1;
        }
        return *this;
    }
    virtual ~Q3PtrList() { clear(); }

    void setAutoDelete(bool enable) { m_autoDelete = enable; }
    bool autoDelete() const { return m_autoDelete; }

    uint count() const { return uint(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Room for that many items without growing on the way.
    void reserve(uint items) { m_items.reserve(int(items)); }

    // Insertion makes the new item current.
    void append(const T* item) { insert(count(), item); }
    void prepend(const T* item) { insert(0, item); }
    bool insert(uint index, const T* item)
    {
        if (index > count())
            return false;
        m_items.insert(int(index), const_cast<T*>(item));
        m_current = int(index);
        return true;
    }

    // Removal of the current item (or of the one at index, which first
    // becomes current): the item after it becomes current, or the new last
    // item when the last was removed.
    bool remove()
    {
        if (!current())
            return false;
        T* item = take();
        if (m_autoDelete)
            delete item;
        return true;
    }
    bool remove(uint index) { return at(index) && remove(); }
    bool removeRef(const T* item) { return findRef(item) >= 0 && remove(); }
    bool removeFirst() { return !isEmpty() && remove(0u); }
    bool removeLast() { return !isEmpty() && remove(count() - 1); }

    T* take()
    {
        if (m_current < 0 || m_current >= m_items.size())
            return nullptr;
        T* item = m_items.takeAt(m_current);
        if (m_current >= m_items.size())
            m_current = m_items.size() - 1;
        return item;
    }
    T* take(uint index) { return at(index) ? take() : nullptr; }

    void clear()
    {
        QList<T*> items;
        items.swap(m_items);
        m_current = -1;
        if (m_autoDelete)
            for (T* item : items)
                delete item;
    }

    // Navigation; each call moves the cursor.
    T* at(uint index)
    {
        if (index >= count())
            return nullptr;
        m_current = int(index);
        return m_items.at(m_current);
    }
    int at() const { return m_current; }
    T* current() const
    {
        return (m_current >= 0 && m_current < m_items.size()) ? m_items.at(m_current) : nullptr;
    }
    T* first() { return isEmpty() ? nullptr : at(0u); }
    T* last() { return isEmpty() ? nullptr : at(count() - 1); }
    T* next()
    {
        if (m_current < 0)
            return nullptr;
        if (++m_current >= m_items.size()) {
            m_current = -1;
            return nullptr;
        }
        return m_items.at(m_current);
    }
    T* prev()
    {
        if (m_current < 0)
            return nullptr;
        if (--m_current < 0)
            return nullptr;
        return m_items.at(m_current);
    }

    // Access without moving the cursor.
    T* getFirst() const { return isEmpty() ? nullptr : m_items.first(); }
    T* getLast() const { return isEmpty() ? nullptr : m_items.last(); }
    T* operator[](uint index) const { return index < count() ? m_items.at(int(index)) : nullptr; }

    // Search by pointer; a hit becomes current.
    int findRef(const T* item)
    {
        const int index = m_items.indexOf(const_cast<T*>(item));
        if (index >= 0)
            m_current = index;
        return index;
    }
    bool containsRef(const T* item) const { return m_items.contains(const_cast<T*>(item)); }

private:
    QList<T*> m_items;
    int m_current = -1;
    bool m_autoDelete = false;
};
