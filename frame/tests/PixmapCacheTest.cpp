/*
 * Tests the shared pixmap cache: how many bytes it counts for a picture, how it evicts the least
 * recently used entries once usage passes the high mark, the placeholder it returns for unknown
 * ids, and the lifetime of the state that all objects share. Most tests read the static members
 * s_iMemoryUsage and s_pMRUList directly, so each test starts and ends with Empty. The order list
 * is read front first, and the front is the most recent id. The last test removes the display
 * scheme first, because the scheme's own cache object would keep the instance count above zero.
 */
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CDSPixmapCache.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <list>
#include <memory>

namespace {

// A picture of about `bytes` bytes as the cache counts them.
QPixmap PixmapCacheTestPicture(int bytes)
{
    QPixmap probe(1, 1);
    const int depth = probe.depth();
    // A row of 1000 pixels takes 1000 * depth / 8 bytes, so this many rows add up to the byte
    // count. At depth 32, 1,000,000 bytes gives 1000 * 8 / 32 = 250 rows, and 1000 x 250 x 4 =
    // 1,000,000. Integer division truncates, so a size that is not a whole number of rows comes
    // out a little smaller.
    const int height = bytes / 1000 * 8 / depth;
    QPixmap picture(1000, height);
    picture.fill(Qt::blue);
    return picture;
}

std::list<unsigned long> PixmapCacheTestOrder()
{
    // Returns a copy, so later changes the cache makes cannot disturb a comparison.
    return *CDSPixmapCache::s_pMRUList;
}

} // namespace

class PixmapCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache = std::make_unique<CDSPixmapCache>();
        // The entries, the byte total and the order list are static and shared by every object, so
        // without this call an earlier test's entries would still be present.
        cache->Empty();
    }
    void TearDown() override
    {
        cache->Empty();
        cache.reset();
    }
    std::unique_ptr<CDSPixmapCache> cache;
};

TEST_F(PixmapCacheTest, SizeIsCountedFromTheDepth)
{
    QPixmap picture(20, 10);
    EXPECT_EQ(CDSPixmapCache::PixmapSize(picture), 20 * 10 * picture.depth() / 8);
    EXPECT_EQ(CDSPixmapCache::PixmapSize(QPixmap()), 0);
    EXPECT_EQ(CDSPixmapCache::PixmapSize(PixmapCacheTestPicture(1000000)), 1000000);
}

TEST_F(PixmapCacheTest, OverTheHighMarkTheOldestGoDownToTheLowMark)
{
    const QPixmap million = PixmapCacheTestPicture(1000000);
    for (unsigned long id = 1; id <= 3; ++id)
        cache->Insert(id, million);
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 3000000);
    EXPECT_TRUE(cache->Contains(1) && cache->Contains(2) && cache->Contains(3));

    // Three pictures make 3,000,000 bytes and all stay. The fourth brings the total to 4,000,000,
    // which is over the high mark. Entries 1, 2 and 3 then leave oldest first (3,000,000, then
    // 2,000,000, then 1,000,000) until the total reaches the low mark, while the new picture is
    // kept.
    cache->Insert(4, million);
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 1000000);
    EXPECT_FALSE(cache->Contains(1));
    EXPECT_FALSE(cache->Contains(2));
    EXPECT_FALSE(cache->Contains(3));
    EXPECT_TRUE(cache->Contains(4));
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 4 }));
}

TEST_F(PixmapCacheTest, TakeRefreshesRecencySoTheOtherIsEvicted)
{
    cache->Insert(1, PixmapCacheTestPicture(500000));
    cache->Insert(2, PixmapCacheTestPicture(2000000));
    cache->Insert(3, PixmapCacheTestPicture(500000));
    // Contains does not refresh, Take does.
    EXPECT_TRUE(cache->Contains(2));
    EXPECT_EQ(cache->Take(1).width(), 1000);
    // Insertion left the order 3, 2, 1. Taking 1 moves it to the front, while 2, which was only
    // checked with Contains, stays at the back as the first to go.
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 1, 3, 2 }));
    // 3,700,000 bytes: 2 and then 3 go, which brings the total to 1,200,000.
    cache->Insert(4, PixmapCacheTestPicture(700000));
    EXPECT_TRUE(cache->Contains(1));
    EXPECT_FALSE(cache->Contains(2));
    EXPECT_FALSE(cache->Contains(3));
    EXPECT_TRUE(cache->Contains(4));
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 1200000);
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 4, 1 }));
}

TEST_F(PixmapCacheTest, AnOversizedPictureStaysUntilTheNextInsertion)
{
    const QPixmap big = PixmapCacheTestPicture(3600000);
    ASSERT_GT(CDSPixmapCache::PixmapSize(big), CDSPixmapCache::HIGH_WATER_MARK);
    cache->Insert(7, big);
    EXPECT_TRUE(cache->Contains(7));
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, CDSPixmapCache::PixmapSize(big));

    QPixmap small(10, 10);
    // Usage is still over the high mark when this insertion arrives, so 7, the oldest entry, is
    // evicted and only the small picture remains.
    cache->Insert(8, small);
    EXPECT_FALSE(cache->Contains(7));
    EXPECT_TRUE(cache->Contains(8));
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, CDSPixmapCache::PixmapSize(small));
}

TEST_F(PixmapCacheTest, ReplacingAPictureCountsOnlyTheNewOne)
{
    const QPixmap million = PixmapCacheTestPicture(1000000);
    QPixmap small(10, 10);
    // Inserting under an id that is already present replaces the entry and subtracts the old size,
    // so ten insertions still count 1,000,000 bytes.
    for (int i = 0; i < 10; ++i)
        cache->Insert(5, million);
    cache->Insert(6, small);
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 1000000 + CDSPixmapCache::PixmapSize(small));
    EXPECT_TRUE(cache->Contains(5));
    EXPECT_TRUE(cache->Contains(6));
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 6, 5 }));

    cache->Insert(5, small);
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 2 * CDSPixmapCache::PixmapSize(small));
    EXPECT_EQ(cache->Take(5).width(), 10);
}

TEST_F(PixmapCacheTest, UncachedIdsGiveThePlaceholder)
{
    QPixmap cached(3, 4);
    cached.fill(Qt::green);
    cache->Insert(1, cached);
    cache->Insert(2, cached);
    const std::list<unsigned long> before = PixmapCacheTestOrder();

    // An unknown id yields a 10 x 10 picture filled with translucent red, and the order list stays
    // unchanged.
    const QPixmap& placeholder = cache->Take(99);
    EXPECT_EQ(placeholder.size(), QSize(10, 10));
    const QImage image = placeholder.toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 200));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(255, 0, 0, 200));
    EXPECT_EQ(PixmapCacheTestOrder(), before);

    QPixmap out;
    // The two-argument Take reports the miss as false but still writes the placeholder into out.
    EXPECT_FALSE(cache->Take(99, out));
    EXPECT_EQ(out.size(), QSize(10, 10));
    EXPECT_EQ(PixmapCacheTestOrder(), before);

    EXPECT_TRUE(cache->Take(1, out));
    EXPECT_EQ(out.size(), QSize(3, 4));
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 1, 2 }));
}

TEST_F(PixmapCacheTest, EmptyForgetsEverything)
{
    QPixmap picture(10, 10);
    cache->Insert(1, picture);
    cache->Insert(2, picture);
    cache->Empty();
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 0);
    EXPECT_FALSE(cache->Contains(1));
    EXPECT_FALSE(cache->Contains(2));
    EXPECT_TRUE(PixmapCacheTestOrder().empty());
    cache->Insert(3, picture);
    EXPECT_EQ(PixmapCacheTestOrder(), std::list<unsigned long>({ 3 }));
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, CDSPixmapCache::PixmapSize(picture));
}

TEST(PixmapCacheLifetimeTest, TheLastObjectEmptiesTheSharedCache)
{
    // The display scheme holds a cache object of its own while it is set up.
    const bool schemeWasUp = CDSDisplayScheme::IsSchemeInitialized();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_EQ(CDSPixmapCache::s_iInstances, 0) << "another object keeps the cache alive";
    auto first = std::make_unique<CDSPixmapCache>();
    auto second = std::make_unique<CDSPixmapCache>();
    EXPECT_EQ(CDSPixmapCache::s_iInstances, 2);
    QPixmap picture(10, 10);
    first->Insert(1, picture);
    EXPECT_TRUE(second->Contains(1));

    first.reset();
    EXPECT_TRUE(second->Contains(1));
    EXPECT_EQ(second->Take(1).size(), QSize(10, 10));

    second.reset();
    // The last destructor deletes the shared cache and the placeholder and zeroes the byte count;
    // the order list object stays, emptied.
    EXPECT_EQ(CDSPixmapCache::s_iInstances, 0);
    EXPECT_EQ(CDSPixmapCache::s_pCache, nullptr);
    EXPECT_EQ(CDSPixmapCache::s_pEmptyPixmap, nullptr);
    EXPECT_EQ(CDSPixmapCache::s_iMemoryUsage, 0);
    ASSERT_NE(CDSPixmapCache::s_pMRUList, nullptr);
    EXPECT_TRUE(CDSPixmapCache::s_pMRUList->empty());

    // A new object starts an empty cache again.
    {
        CDSPixmapCache again;
        EXPECT_FALSE(again.Contains(1));
        EXPECT_EQ(again.Take(1).size(), QSize(10, 10));
        // Copies of an object (frames and bars embed one) count as well.
        auto copy = std::make_unique<CDSPixmapCache>(again);
        again.Insert(2, picture);
        copy.reset();
        // The copy counted as an instance, so destroying it took the count from 2 to 1 and kept
        // the entry inserted through the original.
        EXPECT_EQ(CDSPixmapCache::s_iInstances, 1);
        EXPECT_TRUE(again.Contains(2));
    }
    if (schemeWasUp)
        CDSDisplayScheme::InitScheme();
}
