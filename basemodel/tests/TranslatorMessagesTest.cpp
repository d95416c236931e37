/*
 * Checks that g_Translator turns message identifiers into texts and keeps an error history with
 * the newest entry at place 0. The fixture's texts read "text n", so each expected string names
 * the text an identifier maps to. Errors are recorded with SetError, then looked up by sub-number
 * or taken from the front; the lookups with true shown here remove their entry and shift later
 * ones forward.
 */
#include "basemodel/CBTranslator.h"
#include "basemodel/tests/ModelTexts.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

namespace {

// An english file in which text n reads "text n" for the numbers used here.
class MessageTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseModelTexts();
        // Stops the test early if the texts are missing, since every expectation below compares
        // against them.
        ASSERT_EQ(CITranslator::Str(281), QString("text 281"));
    }
};

} // namespace

TEST_F(MessageTextTest, MapsIdentifiersToTexts)
{
    struct Case {
        int id;
        QString text;
    } cases[] = {
        { 341002, "text 315" },
        { 300001, "text 281" },
        { 310001, "text 346" },
        { 340003, "text 179" },
        { 376001, "Undefined sensor constant." },
        { 377008, "Standard deviation can not be calculated for undefined result" },
        { 322005, "" },
        { 324999, "" },
        { 999000, "text 376" },
        { 310004, "text 376" }, // past the end of its table
        { 299500, "text 376" }, // below the first class
        { 375006, "text 376" },
    };
    // Identifiers that are unknown, past their table's end or below the first class fall back to
    // text 376; others map to an empty string or a fixed English sentence.
    for (const Case& c : cases)
        EXPECT_EQ(g_Translator.GetString(c.id), c.text) << c.id;
    EXPECT_EQ(g_Translator.GetClassID(), 328000);
}

TEST_F(MessageTextTest, HistoryKeepsTenNewestFirst)
{
    g_Translator.SetError(300006, 336002, "CBTrain", "CBTrain::Calculate()", "");
    // With no info text given, the last error reads as the text mapped to its sub-number.
    EXPECT_EQ(g_Translator.GetLastError(false), QString("text 369"));
    const CJXError& newest = g_Translator.GetHistoryEntry(0);
    EXPECT_EQ(newest.GetNumber(), 300006);
    EXPECT_EQ(newest.GetSubNumber(), 336002);
    EXPECT_EQ(newest.GetClassName(), QString("CBTrain"));
    EXPECT_EQ(newest.GetMethodName(), QString("CBTrain::Calculate()"));

    // Eleven errors overflow the history, so e1 drops out and places 0 to 9 hold e11 down to e2.
    for (int i = 1; i <= 11; ++i)
        g_Translator.SetError(300002, 300000 + i, "C", "C::M()", QString("e%1").arg(i));
    for (int place = 0; place < CBTranslator::HISTORY_SIZE; ++place)
        EXPECT_EQ(g_Translator.GetHistoryEntry(place).GetInfo(), QString("e%1").arg(11 - place));

    // Removing place 4 closes the gap and clears place 9.
    EXPECT_EQ(g_Translator.GetLastError(300007, true), QString("e7"));
    // The lookup matched sub-number 300007 at place 4 and returned its info text, e7.
    const QStringList expected = { "e11", "e10", "e9", "e8", "e6", "e5", "e4", "e3", "e2", "" };
    for (int place = 0; place < CBTranslator::HISTORY_SIZE; ++place)
        EXPECT_EQ(g_Translator.GetHistoryEntry(place).GetInfo(), expected.at(place));
    EXPECT_EQ(g_Translator.GetHistoryEntry(9).GetSubNumber(), 0);
}

TEST_F(MessageTextTest, LastErrorLookupAndClear)
{
    EXPECT_TRUE(g_Translator.GetLastError(false).isEmpty());
    g_Translator.SetError(300002, 340003, "CBValidator", "CBValidator::Check()", "");
    g_Translator.SetError(300002, 340004, "CBValidator", "CBValidator::Check()", "own text");
    g_Translator.SetError(300007, 341000, "CBArchive", "CBArchive::Open()", "");

    // Lookup by sub-number reaches past the newest entry; false leaves the entry in place, and an
    // absent sub-number gives an empty string.
    EXPECT_EQ(g_Translator.GetLastError(340003, false), QString("text 179"));
    EXPECT_TRUE(g_Translator.GetLastError(340005, false).isEmpty());
    CJXError found(1, 2, "x", "y", "z");
    // The CJXError overload returns false on no match and leaves the argument as constructed; with
    // true it copies the match out and removes it.
    EXPECT_FALSE(g_Translator.GetLastError(340005, false, found));
    EXPECT_EQ(found.GetInfo(), QString("x"));
    EXPECT_TRUE(g_Translator.GetLastError(340004, true, found));
    EXPECT_EQ(found.GetInfo(), QString("own text"));
    EXPECT_EQ(found.GetMethodName(), QString("CBValidator::Check()"));
    EXPECT_TRUE(g_Translator.GetLastError(340004, false).isEmpty());

    // Clearing the newest leaves the rest in order with empty places behind.
    EXPECT_EQ(g_Translator.GetLastError(true), QString("text 274"));
    // 341000 was taken and 340004 removed earlier, so 340003 moves to place 0.
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), 340003);
    EXPECT_EQ(g_Translator.GetHistoryEntry(1).GetSubNumber(), 0);
    EXPECT_TRUE(g_Translator.GetHistoryEntry(1).GetInfo().isEmpty());
}
