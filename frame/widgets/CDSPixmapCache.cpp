/*
 * Keeps one process-wide picture cache in static members shared by every CDSPixmapCache object,
 * counted by s_iInstances so that the last destructor frees it. Insert puts each id at the front
 * of a most-recently-used list and adds its estimated size to the total. Once the total passes
 * HIGH_WATER_MARK, pictures are evicted from the back of the list until it falls to
 * LOW_WATER_MARK. Take returns a reference into the map and refreshes the id's recency, or returns
 * the shared 10 by 10 translucent red picture when the id is absent.
 */
#include "frame/widgets/CDSPixmapCache.h"

#include <QColor>

std::map<unsigned long, QPixmap>* CDSPixmapCache::s_pCache = nullptr;
std::list<unsigned long>* CDSPixmapCache::s_pMRUList = nullptr;
QPixmap* CDSPixmapCache::s_pEmptyPixmap = nullptr;
int CDSPixmapCache::s_iMemoryUsage = 0;
int CDSPixmapCache::s_iInstances = 0;

// Only the first construction allocates the shared state; later ones just count.
CDSPixmapCache::CDSPixmapCache()
{
    if (!s_pCache)
        s_pCache = new std::map<unsigned long, QPixmap>;
    if (!s_pMRUList)
        s_pMRUList = new std::list<unsigned long>;
    if (!s_pEmptyPixmap) {
        s_pEmptyPixmap = new QPixmap(10, 10);
        s_pEmptyPixmap->fill(QColor(255, 0, 0, 200));
    }
    ++s_iInstances;
}

// Delegates so that the copy is counted like any other object.
CDSPixmapCache::CDSPixmapCache(const CDSPixmapCache&)
    : CDSPixmapCache()
{
}

CDSPixmapCache::~CDSPixmapCache()
{
    // Every object but the last leaves the shared state untouched.
    if (--s_iInstances > 0)
        return;
    Empty();
    delete s_pCache;
    s_pCache = nullptr;
    delete s_pEmptyPixmap;
    s_pEmptyPixmap = nullptr;
}

int CDSPixmapCache::PixmapSize(const QPixmap& picture)
{
    // Example: 100 by 100 pixels at depth 32 gives 100 * 100 * 32 / 8 = 40000 bytes.
    return picture.width() * picture.height() * picture.depth() / 8;
}

bool CDSPixmapCache::Contains(unsigned long id) const
{
    return s_pCache && s_pCache->count(id) != 0;
}

void CDSPixmapCache::Insert(const unsigned long& id, const QPixmap& picture)
{
    // After the last object is destroyed, inserts are dropped.
    if (!s_pCache)
        return;
    // Copy first: the caller may pass a reference into the cache.
    const QPixmap copy = picture;
    const unsigned long key = id;
    auto old = s_pCache->find(key);
    if (old != s_pCache->end()) {
        // A replaced picture no longer counts, and the new one is treated as
        // new so that its own insertion cannot evict it.
        s_iMemoryUsage -= PixmapSize(old->second);
        s_pCache->erase(old);
    }
    s_pMRUList->remove(key);
    s_pMRUList->push_front(key);
    s_iMemoryUsage += PixmapSize(copy);
    // Example: with 3500 * 1024 bytes already in use, any further picture passes the high mark,
    // and the oldest entries go until at most 1500 * 1024 bytes remain.
    if (s_iMemoryUsage > HIGH_WATER_MARK) {
        while (!s_pMRUList->empty() && s_iMemoryUsage > LOW_WATER_MARK) {
            const unsigned long oldest = s_pMRUList->back();
            auto entry = s_pCache->find(oldest);
            // The new key is not in the map yet, so reaching it at the back of the list ends the
            // loop instead of evicting it.
            if (entry == s_pCache->end())
                break;
            s_iMemoryUsage -= PixmapSize(entry->second);
            s_pCache->erase(entry);
            s_pMRUList->remove(oldest);
        }
    }
    (*s_pCache)[key] = copy;
}

QPixmap& CDSPixmapCache::Take(const unsigned long& id)
{
    if (s_pCache) {
        auto entry = s_pCache->find(id);
        if (entry != s_pCache->end()) {
            const unsigned long key = id;
            // Moving the id to the front makes it the last candidate for eviction.
            s_pMRUList->remove(key);
            s_pMRUList->push_front(key);
            return entry->second;
        }
    }
    return *s_pEmptyPixmap;
}

bool CDSPixmapCache::Take(const unsigned long& id, QPixmap& out)
{
    if (Contains(id)) {
        out = Take(id);
        return true;
    }
    // Without a hit, `out` gets a copy of the placeholder when one exists, and the result is
    // false.
    if (s_pEmptyPixmap)
        out = *s_pEmptyPixmap;
    return false;
}

// Replacing the map rather than clearing it keeps a torn-down map null, and references into the
// old entries become invalid.
void CDSPixmapCache::Empty()
{
    s_iMemoryUsage = 0;
    if (s_pMRUList)
        s_pMRUList->clear();
    if (s_pCache) {
        delete s_pCache;
        s_pCache = new std::map<unsigned long, QPixmap>;
    }
}
