/*
 * Keeps created windows by id, together with a most-recently-used order and a running price total,
 * in static state that the first cache object allocates and the last one frees. Insert records a
 * window, moves its id to the front and evicts from the back once the total passes the limit.
 * OnTop refreshes the order when a window is reused, and Take only looks a window up.
 */
#include "frame/app/CJXWindowCache.h"

#include "frame/app/CJXWindow.h"

QMap<int, QPointer<CJXWindow>>* CJXWindowCache::s_pCache = nullptr;
QLinkedList<int>* CJXWindowCache::s_pMRUList = nullptr;
int CJXWindowCache::s_iMemoryUsage = 0;
int CJXWindowCache::s_iInstances = 0;

// Allocates the shared map and list only when they are absent, so later cache objects reuse them.
CJXWindowCache::CJXWindowCache()
{
    if (!s_pCache)
        s_pCache = new QMap<int, QPointer<CJXWindow>>();
    if (!s_pMRUList)
        s_pMRUList = new QLinkedList<int>();
    ++s_iInstances;
}

// The last object to go forgets the windows through Empty, without deleting them, and then frees
// the shared containers.
CJXWindowCache::~CJXWindowCache()
{
    if (--s_iInstances == 0) {
        Empty();
        delete s_pCache;
        s_pCache = nullptr;
        delete s_pMRUList;
        s_pMRUList = nullptr;
    }
}

void CJXWindowCache::Insert(const int& id, CJXWindow* window)
{
    if (!s_pCache || !window)
        return;
    const int key = id;
    s_pMRUList->removeAll(key);
    s_pMRUList->prepend(key);
    s_iMemoryUsage += window->GetPrice();
    // Eviction example: a usage of 900 plus a window priced 300 gives 1200, which is above 1100.
    // Least recently used windows then go until the total is at most 500: dropping one priced 400
    // leaves 800, and dropping one priced 350 leaves 450 and stops.
    if (s_iMemoryUsage > EVICTION_START) {
        while (!s_pMRUList->isEmpty() && s_iMemoryUsage > EVICTION_TARGET) {
            // The back of the list holds the least recently used id. An id with no map entry ends
            // eviction instead of looping.
            const int last = s_pMRUList->last();
            auto entry = s_pCache->find(last);
            if (entry == s_pCache->end())
                break;
            int price = 0;
            // A window already deleted elsewhere leaves a null QPointer and subtracts nothing.
            // Each evicted window gets WindowDestroyed before it is deleted.
            if (CJXWindow* evicted = entry.value().data()) {
                price = evicted->GetPrice();
                entry.value().clear();
                evicted->WindowDestroyed();
                delete evicted;
            }
            s_iMemoryUsage -= price;
            s_pMRUList->removeAll(last);
            s_pCache->remove(last);
        }
    }
    s_pCache->insert(key, QPointer<CJXWindow>(window));
}

bool CJXWindowCache::Contains(int id) const
{
    return s_pCache && s_pCache->contains(id);
}

// Returns the stored pointer, or null for an unknown id or a deleted window, and leaves both the
// entry and its order in place.
CJXWindow* CJXWindowCache::Take(const int& id)
{
    if (!s_pCache)
        return nullptr;
    auto entry = s_pCache->constFind(id);
    return entry == s_pCache->constEnd() ? nullptr : entry.value().data();
}

// Ids not in the map are ignored.
void CJXWindowCache::OnTop(const int& id)
{
    if (!s_pCache || !s_pCache->contains(id))
        return;
    const int key = id;
    s_pMRUList->removeAll(key);
    s_pMRUList->prepend(key);
}

// Deletes the window and drops its id from the order; the map keeps the key with a null pointer,
// so Contains still reports it.
void CJXWindowCache::Remove(const int& id)
{
    if (!s_pCache)
        return;
    const int key = id;
    auto entry = s_pCache->find(key);
    if (entry != s_pCache->end() && entry.value()) {
        CJXWindow* window = entry.value().data();
        entry.value().clear();
        delete window;
    }
    s_pMRUList->removeAll(key);
}

void CJXWindowCache::Empty()
{
    // Resetting the usage to zero makes later eviction count only windows inserted afterwards.
    s_iMemoryUsage = 0;
    if (s_pMRUList)
        s_pMRUList->clear();
    if (s_pCache)
        *s_pCache = QMap<int, QPointer<CJXWindow>>();
}

bool CJXWindowCache::IsEmpty() const
{
    return !s_pCache || s_pCache->isEmpty();
}

QList<int> CJXWindowCache::GetKeysList() const
{
    return s_pCache ? s_pCache->keys() : QList<int>();
}
