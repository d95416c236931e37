/*
 * Tests CJXSingleton, which gives a class one shared instance through GetInstance, CheckInstance
 * and DestroyInstance. Each test first calls DestroyInstance, so an instance left by an earlier
 * test does not leak in, and it destroys its own instance at the end.
 */
#include "common/CJXSingleton.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <vector>

namespace {

std::atomic<int> g_created { 0 };

class Counter : public QObject, public CJXSingleton<Counter> {
public:
    Counter()
    {
        ++g_created;
        // The pause widens the window in which concurrent first calls could each build an object.
        QThread::msleep(5);
    }
};

class Plain : public CJXSingleton<Plain> {
public:
    int value = 0;
};

} // namespace

TEST(CJXSingleton, CreatesOnFirstUseOnly)
{
    Plain::DestroyInstance();
    EXPECT_FALSE(Plain::CheckInstance());
    EXPECT_FALSE(Plain::CheckInstance());
    Plain* first = Plain::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Plain::CheckInstance());
    EXPECT_EQ(Plain::GetInstance(), first);
    Plain::DestroyInstance();
    EXPECT_FALSE(Plain::CheckInstance());
    Plain::DestroyInstance(); // no instance: nothing happens
    EXPECT_NE(Plain::GetInstance(), nullptr);
    Plain::DestroyInstance();
}

TEST(CJXSingleton, FirstDirectlyConstructedObjectIsTheInstance)
{
    Plain::DestroyInstance();
    {
        // A directly constructed object becomes the instance when none exists; a second one does
        // not replace it, and destroying the first leaves no instance.
        Plain local;
        local.value = 7;
        EXPECT_EQ(Plain::GetInstance(), &local);
        {
            Plain second;
            EXPECT_EQ(Plain::GetInstance(), &local);
        }
        EXPECT_EQ(Plain::GetInstance()->value, 7);
    }
    EXPECT_FALSE(Plain::CheckInstance());
    Plain* fresh = Plain::GetInstance();
    EXPECT_EQ(fresh->value, 0);
    Plain::DestroyInstance();
}

TEST(CJXSingleton, ConcurrentFirstUseCreatesOneObject)
{
    Counter::DestroyInstance();
    g_created = 0;
    std::vector<QThread*> threads;
    std::vector<Counter*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.push_back(QThread::create([&seen, i] { seen[i] = Counter::GetInstance(); }));
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    // Eight threads racing on the first GetInstance build one Counter and all get it.
    EXPECT_EQ(g_created.load(), 1);
    for (Counter* c : seen)
        EXPECT_EQ(c, seen[0]);
    Counter::DestroyInstance();
}
