/*
 * Checks CJXError records and the CJXErrorList that collects them: building from values or from
 * pointers, copying, Clean, where ErrorMessage places each new record, and how the list's cursor
 * moves when RemoveCurrentError deletes one. Numbers walks the list with GetFirstError and
 * GetNextError, which share the list's cursor.
 */
#include "common/CJXErrorList.h"

#include <gtest/gtest.h>

namespace {

void ExpectClean(const CJXError& e)
{
    EXPECT_EQ(e.GetNumber(), 0);
    EXPECT_EQ(e.GetSubNumber(), 0);
    EXPECT_TRUE(e.GetInfo().isEmpty());
    EXPECT_TRUE(e.GetClassName().isEmpty());
    EXPECT_TRUE(e.GetMethodName().isEmpty());
}

QList<long> Numbers(CJXErrorList& list)
{
    QList<long> out;
    // Stops at the first null, which GetNextError returns past the end.
    for (CJXError* e = list.GetFirstError(); e; e = list.GetNextError())
        out << e->GetNumber();
    return out;
}

} // namespace

TEST(CJXError, ConstructCopyAndClean)
{
    ExpectClean(CJXError());
    CJXError e(-3, 341002, "info", "CBArchive", "Read");
    EXPECT_EQ(e.GetNumber(), -3);
    EXPECT_EQ(e.GetSubNumber(), 341002);
    EXPECT_EQ(e.GetInfo(), QString("info"));
    EXPECT_EQ(e.GetClassName(), QString("CBArchive"));
    EXPECT_EQ(e.GetMethodName(), QString("Read"));

    const QString info("i"), cls("c"), method("m");
    // The pointer form copies the strings the pointers refer to.
    CJXError fromPointers(1, 2, &info, &cls, &method);
    CJXError copy(fromPointers);
    EXPECT_EQ(copy.GetMethodName(), QString("m"));
    copy = e;
    EXPECT_EQ(copy.GetSubNumber(), 341002);
    copy.Clean();
    ExpectClean(copy);
    EXPECT_EQ(e.GetInfo(), QString("info")); // a copy, not shared
}

TEST(CJXErrorList, NegativeNumbersComeFirstNewestAtFront)
{
    CJXErrorList list;
    EXPECT_FALSE(list.IsError());
    list.ErrorMessage(5, 0, QString("five"));
    list.ErrorMessage(-1, 0, QString("minus one"));
    list.ErrorMessage(7, 0, "seven", "C", "M");
    list.ErrorMessage(-2, 0, QString("minus two"), QString("C"));
    list.SystemMessage("system", "C", "M");
    // A null record is not added, as the count of five below shows.
    list.AddNewErrorToTheList(nullptr);
    EXPECT_TRUE(list.IsError());
    // Negative numbers go to the front newest first (-2 before -1); the others follow in arrival
    // order, so the system message, numbered 0, ends last.
    EXPECT_EQ(Numbers(list), (QList<long> { -2, -1, 5, 7, 0 }));
    EXPECT_EQ(list.GetErrorList().getLast()->GetInfo(), QString("system"));
}

TEST(CJXErrorList, RemoveCurrentErrorCursorRules)
{
    CJXErrorList list;
    for (long n : { 1, 2, 3 })
        list.ErrorMessage(n, 0, QString());

    // Removing a middle record makes its follower current.
    list.GetFirstError();
    // The second step leaves the cursor on record 2, the middle one.
    list.GetNextError();
    EXPECT_TRUE(list.RemoveCurrentError());
    ASSERT_NE(list.GetCurrentError(), nullptr);
    EXPECT_EQ(list.GetCurrentError()->GetNumber(), 3);

    // Removing the last record makes the preceding one current.
    EXPECT_TRUE(list.RemoveCurrentError());
    ASSERT_NE(list.GetCurrentError(), nullptr);
    EXPECT_EQ(list.GetCurrentError()->GetNumber(), 1);

    // Removing the only record empties the list.
    EXPECT_TRUE(list.RemoveCurrentError());
    EXPECT_EQ(list.GetCurrentError(), nullptr);
    EXPECT_FALSE(list.IsError());
    // With nothing current, removal fails.
    EXPECT_FALSE(list.RemoveCurrentError());
    EXPECT_EQ(list.GetFirstError(), nullptr);
}
