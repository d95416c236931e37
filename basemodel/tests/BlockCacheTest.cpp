/*
 * Tests CBBlockCache, which hands out fixed-size blocks from a per-thread cache filled by freed
 * blocks. It keeps at most KEPT of them and returns the rest to the allocator. Take returns the
 * newest kept block first, and Give ignores null. CBMeasuredPoint allocates through the cache of
 * its own size, so a deleted point's block is reused.
 */
#include "basemodel/CBBlockCache.h"
#include "basemodel/CBMeasuredPoint.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Sizes of their own, so that no other test shares these caches.
using BlockCacheThree = CBBlockCache<40, 40 * 3>;
using BlockCacheOther = CBBlockCache<48>;

} // namespace

TEST(BlockCacheTest, FreedBlocksComeBackNewestFirstWithinTheBudget)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) {
        void* block = BlockCacheThree::Take();
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        BlockCacheThree::Give(block);
    // Three kept (in sanitizer builds none), the other two given back.
    EXPECT_EQ(BlockCacheThree::Cached(), BlockCacheThree::KEPT);
    if (BlockCacheThree::KEPT == 0)
        return;
    // Newest first: blocks[2] was the last one kept, then blocks[1].
    EXPECT_EQ(BlockCacheThree::Take(std::nothrow), blocks[2]);
    EXPECT_EQ(BlockCacheThree::Take(), blocks[1]);
    EXPECT_EQ(BlockCacheThree::Cached(), BlockCacheThree::KEPT - 2);
    BlockCacheThree::Give(blocks[1]);
    BlockCacheThree::Give(blocks[2]);
    // Null is ignored, so the count is back at KEPT, not one more.
    BlockCacheThree::Give(nullptr);
    EXPECT_EQ(BlockCacheThree::Cached(), BlockCacheThree::KEPT);
}

TEST(BlockCacheTest, ABlockFreedByAnotherThreadStaysWithThatThread)
{
    void* block = BlockCacheOther::Take();
    const std::size_t here = BlockCacheOther::Cached();
    std::size_t there = 0;
    std::thread other([&] {
        BlockCacheOther::Give(block);
        there = BlockCacheOther::Cached();
    }); // the thread's cache goes back to the allocator as it ends
    other.join();
    // The block went into the other thread's cache, not into the cache of the thread it was taken
    // from.
    EXPECT_EQ(there, BlockCacheOther::KEPT > 0 ? 1u : 0u);
    EXPECT_EQ(BlockCacheOther::Cached(), here);
}

TEST(BlockCacheTest, MeasuredPointsReuseTheBlocksOfDeletedOnes)
{
    auto* first = new CBMeasuredPoint(1, 2, 3, 4, 5);
    void* const block = first;
    delete first;
    std::unique_ptr<CBMeasuredPoint> second(new (std::nothrow) CBMeasuredPoint(6, 7, 8, 9, 10));
    ASSERT_TRUE(second);
    // Reuse holds only when caching is on; with KEPT at 0 the allocator decides the address.
    if (CBBlockCache<sizeof(CBMeasuredPoint)>::KEPT > 0) {
        EXPECT_EQ(static_cast<void*>(second.get()), block);
    }
    EXPECT_DOUBLE_EQ(second->GetXAtFirstPlane(), 6.0);
    EXPECT_DOUBLE_EQ(second->GetAngle(), 10.0);

    // Containers that keep points by value still build theirs.
    QList<CBMeasuredPoint> copies;
    copies.append(*second);
    copies.append(CBMeasuredPoint(1, 1, 1, 1, 90));
    EXPECT_EQ(copies.size(), 2);
    EXPECT_DOUBLE_EQ(copies.front().GetYAtSecondPlane(), 9.0);
    EXPECT_DOUBLE_EQ(copies.back().GetAngle(), 90.0);
}
