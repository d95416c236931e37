#pragma once

#include <QLinkedList>
#include <QList>
#include <QMap>
#include <QPointer>

class CJXWindow;

// The created windows by id, least recently used evicted first. The state is
// shared by every cache object.
class CJXWindowCache {
public:
    // Eviction starts above the first and goes on while above the second.
    static constexpr int EVICTION_START = 1100;
    static constexpr int EVICTION_TARGET = 500;

    CJXWindowCache();
    ~CJXWindowCache();

    void Insert(const int& id, CJXWindow* window);
    bool Contains(int id) const;
    CJXWindow* Take(const int& id);
    void OnTop(const int& id);
    void Remove(const int& id);
    // Forgets every window without deleting it.
    void Empty();
    bool IsEmpty() const;
    QList<int> GetKeysList() const;
    static int GetMemoryUsage() { return s_iMemoryUsage; }

private:
    static QMap<int, QPointer<CJXWindow>>* s_pCache;
    static QLinkedList<int>* s_pMRUList;
    static int s_iMemoryUsage;
    static int s_iInstances;
};
