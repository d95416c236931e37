#pragma once

#include <QPixmap>

#include <list>
#include <map>

// The program's one memory-bounded cache of decoded and composed pictures.
// Every object shares the same state; the last one destroyed empties it.
class CDSPixmapCache {
public:
    // Eviction starts above the high mark and goes down to the low mark.
    static constexpr int HIGH_WATER_MARK = 3500 * 1024;
    static constexpr int LOW_WATER_MARK = 1500 * 1024;

    CDSPixmapCache();
    // A copy is one more object keeping the shared cache alive.
    CDSPixmapCache(const CDSPixmapCache&);
    CDSPixmapCache& operator=(const CDSPixmapCache&) { return *this; }
    virtual ~CDSPixmapCache();

    bool Contains(unsigned long id) const;
    void Insert(const unsigned long& id, const QPixmap& picture);
    // The cached picture, now the most recently used; the placeholder when
    // the id is not cached.
    QPixmap& Take(const unsigned long& id);
    bool Take(const unsigned long& id, QPixmap& out);
    void Empty();

    // Estimated bytes of a picture.
    static int PixmapSize(const QPixmap& picture);

    static std::map<unsigned long, QPixmap>* s_pCache;
    // Most recently used first.
    static std::list<unsigned long>* s_pMRUList;
    static QPixmap* s_pEmptyPixmap;
    static int s_iMemoryUsage;
    static int s_iInstances;
};
