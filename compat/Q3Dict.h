#pragma once

// Qt 3 string-keyed dictionary of pointers as the system uses it: a key
// inserted twice is held twice and a lookup finds the item inserted last;
// keys compared with or without letter case; optional ownership of the items
// (auto-delete).

#include <QHash>
#include <QList>
#include <QString>

template <class T> class Q3Dict {
public:
    // The bucket count only tuned Qt 3's hashing; kept for the signature.
    explicit Q3Dict(int size = 17, bool caseSensitive = true)
        : m_size(size)
        , m_caseSensitive(caseSensitive)
    {
    }
    Q3Dict(const Q3Dict&) = delete;
    Q3Dict& operator=(const Q3Dict&) = delete;
    virtual ~Q3Dict() { clear(); }

    void setAutoDelete(bool enable) { m_autoDelete = enable; }
    bool autoDelete() const { return m_autoDelete; }
    int size() const { return m_size; }
    uint count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    void insert(const QString& key, const T* item)
    {
        if (!item)
            return;
        m_items[Key(key)].append(const_cast<T*>(item));
        ++m_count;
    }
    T* find(const QString& key) const
    {
        auto it = m_items.constFind(Key(key));
        return (it == m_items.constEnd() || it->isEmpty()) ? nullptr : it->last();
    }
    T* operator[](const QString& key) const { return find(key); }

    // Removes the newest item of the key.
    T* take(const QString& key)
    {
        auto it = m_items.find(Key(key));
        if (it == m_items.end() || it->isEmpty())
            return nullptr;
        T* item = it->takeLast();
        if (it->isEmpty())
            m_items.erase(it);
        --m_count;
        return item;
    }
    bool remove(const QString& key)
    {
        T* item = take(key);
        if (m_autoDelete)
            delete item;
        return item != nullptr;
    }

    void clear()
    {
        QHash<QString, QList<T*>> items;
        items.swap(m_items);
        m_count = 0;
        if (m_autoDelete)
            for (const QList<T*>& list : items)
                for (T* item : list)
                    delete item;
    }

private:
    QString Key(const QString& key) const { return m_caseSensitive ? key : key.toLower(); }

    QHash<QString, QList<T*>> m_items;
    uint m_count = 0;
    int m_size = 17;
    bool m_caseSensitive = true;
    bool m_autoDelete = false;
};
