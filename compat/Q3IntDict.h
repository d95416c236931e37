#pragma once

// Qt 3 integer-keyed dictionary of pointers as the system uses it: a key
// inserted twice is held twice and a lookup finds the item inserted last;
// optional ownership of the items (auto-delete).

#include <QHash>
#include <QList>
#include <QPair>

template <class T> class Q3IntDict {
public:
    // The bucket count only tuned Qt 3's hashing; kept for the signature.
    explicit Q3IntDict(int size = 17)
        : m_size(size)
    {
    }
    Q3IntDict(const Q3IntDict& other)
        : m_items(other.m_items)
        , m_count(other.m_count)
        , m_size(other.m_size)
    {
    }
    Q3IntDict& operator=(const Q3IntDict& other)
    {
        if (this != &other) {
            clear();
            m_items = other.m_items;
            m_count = other.m_count;
        }
        return *this;
    }
    virtual ~Q3IntDict() { clear(); }

    void setAutoDelete(bool enable) { m_autoDelete = enable; }
    bool autoDelete() const { return m_autoDelete; }
    int size() const { return m_size; }
    uint count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    void insert(long key, const T* item)
    {
        if (!item)
            return;
        m_items[key].append(const_cast<T*>(item));
        ++m_count;
    }
    // Replaces the newest item of the key (or inserts when there is none).
    void replace(long key, const T* item)
    {
        if (!item)
            return;
        auto it = m_items.find(key);
        if (it == m_items.end() || it->isEmpty()) {
            insert(key, item);
            return;
        }
        if (m_autoDelete)
            delete it->last();
        it->last() = const_cast<T*>(item);
    }
    T* find(long key) const
    {
        auto it = m_items.constFind(key);
        return (it == m_items.constEnd() || it->isEmpty()) ? nullptr : it->last();
    }
    T* operator[](long key) const { return find(key); }

    // Removes the newest item of the key.
    T* take(long key)
    {
        auto it = m_items.find(key);
        if (it == m_items.end() || it->isEmpty())
            return nullptr;
        T* item = it->takeLast();
        if (it->isEmpty())
            m_items.erase(it);
        --m_count;
        return item;
    }
    bool remove(long key)
    {
        const bool found = find(key) != nullptr;
        T* item = take(key);
        if (m_autoDelete)
            delete item;
        return found;
    }

    void clear()
    {
        QHash<long, QList<T*>> items;
        items.swap(m_items);
        m_count = 0;
        if (m_autoDelete)
            for (const QList<T*>& list : items)
                for (T* item : list)
                    delete item;
    }

    // All (key, item) pairs; items of one key oldest first, so inserting them
    // in this order into another dictionary keeps which one a lookup finds.
    QList<QPair<long, T*>> entries() const
    {
        QList<QPair<long, T*>> out;
        for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
            for (T* item : it.value())
                out.append(qMakePair(it.key(), item));
        return out;
    }

private:
    QHash<long, QList<T*>> m_items;
    uint m_count = 0;
    int m_size = 17;
    bool m_autoDelete = false;
};

// Walks a dictionary's items; see Q3IntDict::entries for the order.
template <class T> class Q3IntDictIterator {
public:
    explicit Q3IntDictIterator(const Q3IntDict<T>& dict)
        : m_entries(dict.entries())
    {
    }
    uint count() const { return uint(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    T* toFirst()
    {
        m_pos = 0;
        return current();
    }
    T* current() const { return m_pos < m_entries.size() ? m_entries.at(m_pos).second : nullptr; }
    long currentKey() const { return m_pos < m_entries.size() ? m_entries.at(m_pos).first : 0; }
    operator T*() const { return current(); }
    T* operator++()
    {
        if (m_pos < m_entries.size())
            ++m_pos;
        return current();
    }

private:
    QList<QPair<long, T*>> m_entries;
    int m_pos = 0;
};
