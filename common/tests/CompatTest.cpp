/*
 * Checks the Q3PtrList and Q3IntDict compatibility containers: how insertion and removal move the
 * list's current item, when auto-delete destroys items, and which of several entries under one
 * integer key a lookup returns. Tracked adds one to a caller-owned counter when destroyed, so the
 * tests can see which items a container deleted.
 */
#include "compat/Q3IntDict.h"
#include "compat/Q3PtrList.h"

#include <gtest/gtest.h>

namespace {

struct Tracked {
    explicit Tracked(int v, int* deaths = nullptr)
        : value(v)
        , deaths(deaths)
    {
    }
    ~Tracked()
    {
        // A null counter means the destruction goes uncounted, as for the items of the first test.
        if (deaths)
            ++*deaths;
    }
    int value;
    int* deaths;
};

// Collects the values by index from 0 to count(), giving a plain list to compare with the expected
// order.
QList<int> Values(Q3PtrList<Tracked>& list)
{
    QList<int> out;
    for (uint i = 0; i < list.count(); ++i)
        out << list[i]->value;
    return out;
}

} // namespace

TEST(Q3PtrList, InsertionMakesTheItemCurrent)
{
    Q3PtrList<Tracked> list;
    list.setAutoDelete(true);
    list.append(new Tracked(1));
    EXPECT_EQ(list.current()->value, 1);
    list.prepend(new Tracked(0));
    // at() with no argument gives the current item's index, and the prepended item sits at index
    // 0.
    EXPECT_EQ(list.at(), 0);
    list.insert(1, new Tracked(5));
    EXPECT_EQ(list.current()->value, 5);
    // A refused item stays the caller's.
    Tracked refused(9);
    // Index 9 lies past the end of a three-item list, so insert fails and the current item stays
    // the one at index 1.
    EXPECT_FALSE(list.insert(9, &refused));
    EXPECT_EQ(list.current()->value, 5);
    EXPECT_EQ(Values(list), (QList<int> { 0, 5, 1 }));
}

TEST(Q3PtrList, RemovalMovesCursorToFollowerOrNewLast)
{
    int deaths = 0;
    Q3PtrList<Tracked> list;
    list.setAutoDelete(true);
    for (int i = 0; i < 3; ++i)
        list.append(new Tracked(i, &deaths));

    ASSERT_EQ(list.first()->value, 0);
    // remove() with no argument drops the current item and, with auto-delete on, destroys it, as
    // the counter shows.
    EXPECT_TRUE(list.remove());
    EXPECT_EQ(list.current()->value, 1); // the follower
    EXPECT_EQ(deaths, 1);

    list.last();
    EXPECT_TRUE(list.remove());
    // The removed last item has no follower, so the cursor falls back to the item before it.
    EXPECT_EQ(list.current()->value, 1); // the new last
    EXPECT_TRUE(list.remove());
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.remove());
    EXPECT_EQ(deaths, 3);
}

TEST(Q3PtrList, NavigationAndOwnership)
{
    int deaths = 0;
    {
        // Auto-delete stays off, so neither clear() nor the list's own destruction deletes the
        // stack objects.
        Q3PtrList<Tracked> list; // not owning
        Tracked a(1, &deaths), b(2, &deaths);
        list.append(&a);
        list.append(&b);
        EXPECT_EQ(list.first(), &a);
        EXPECT_EQ(list.next(), &b);
        EXPECT_EQ(list.next(), nullptr);
        EXPECT_EQ(list.current(), nullptr);
        // findRef matches by address and makes the found item current, which is why prev() then
        // steps back to a.
        EXPECT_EQ(list.findRef(&b), 1);
        EXPECT_EQ(list.prev(), &a);
        EXPECT_EQ(list.take(0u), &a);
        EXPECT_EQ(list.count(), 1u);
        list.clear();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 2); // only the stack objects' own destruction
}

TEST(Q3IntDict, DuplicateKeysFindTheNewest)
{
    Q3IntDict<QString> dict(17);
    dict.setAutoDelete(true);
    dict.insert(4, new QString("old"));
    // A second insert under key 4 adds an entry beside the first instead of replacing it, so all
    // three count.
    dict.insert(4, new QString("new"));
    dict.insert(5, new QString("five"));
    EXPECT_EQ(dict.count(), 3u);
    EXPECT_EQ(*dict.find(4), QString("new"));
    EXPECT_EQ(dict.find(6), nullptr);
    EXPECT_TRUE(dict.remove(4));
    // remove(4) drops only the newest entry, so the older one becomes visible to find again.
    EXPECT_EQ(*dict.find(4), QString("old"));

    // Copying entries in iteration order keeps what a lookup finds.
    dict.insert(4, new QString("newer"));
    // The copy owns and deletes its own QStrings, apart from those of dict.
    Q3IntDict<QString> copy;
    copy.setAutoDelete(true);
    for (Q3IntDictIterator<QString> it(dict); it.current(); ++it)
        copy.insert(it.currentKey(), new QString(*it.current()));
    EXPECT_EQ(*copy.find(4), QString("newer"));
    EXPECT_EQ(copy.count(), 3u);
}
