/*
 * Tests CBHistoryLabel, a list of labels that starts with an initial entry of ID -2, and
 * CBHistoryLink, a list of label IDs. New label IDs come from a counter that only grows; deletions
 * and indices out of range are refused, and copies do not share state. Records are written and
 * read through k4test::RecordFile. The tests check the byte layout, that a failed read changes
 * nothing, and, through a table of hand-written records, how loading restores the initial label
 * and brings an out-of-range selection back to 0. The link tests cover user IDs, repeated IDs and
 * a damaged count.
 */
#include "basemodel/CBHistoryLabel.h"
#include "basemodel/CBHistoryLabelItem.h"
#include "basemodel/CBHistoryLink.h"
#include "tests/support/RecordFile.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the IDs in index order, index 0 being the initial label.
std::vector<int> Ids(CBHistoryLabel& history)
{
    std::vector<int> ids;
    for (int i = 0; i < history.GetNumberOfElements(); ++i)
        ids.push_back(history.GetLabelID(i));
    return ids;
}

std::vector<int> Ids(const CBHistoryLink& link)
{
    return std::vector<int>(link.GetLinkIDs().begin(), link.GetLinkIDs().end());
}

} // namespace

TEST(HistoryLabelTest, NewHistoryHoldsTheInitialLabel)
{
    const QDateTime before = QDateTime::currentDateTime();
    CBHistoryLabel history;
    EXPECT_EQ(history.GetNumberOfElements(), 1);
    // The counter starts at 0, so the first label added gets ID 1.
    EXPECT_EQ(history.GetLabelID(0), -2);
    EXPECT_EQ(history.GetLabelCounter(), 0);
    EXPECT_EQ(history.GetSelectedLabelIndex(), 0);
    EXPECT_EQ(history[0].GetLabel(), CITranslator::Str(58));
    EXPECT_GE(history.At(0).GetDateTime(), before);
    EXPECT_LE(history.At(0).GetDateTime(), QDateTime::currentDateTime());
    EXPECT_EQ(history.GetClassID(), 345000);
}

TEST(HistoryLabelTest, LabelIdsGrowAndAreNeverReused)
{
    CBHistoryLabel history;
    EXPECT_EQ(history.AddLabel("first"), 1);
    EXPECT_EQ(history.AddLabel("second"), 2);
    EXPECT_EQ(history.GetLabelString(1), "first");

    // Index 2 is selected, then index 1 is deleted; the selection is expected to become -1 rather
    // than move with the shifted label.
    history.SetSelectedLabelIndex(2);
    EXPECT_EQ(history.DeleteLabel(1), 1);
    EXPECT_EQ(history.GetSelectedLabelIndex(), -1);
    // The deleted ID 1 is not handed out again: the counter goes on to 3, giving the IDs -2, 2, 3.
    EXPECT_EQ(history.AddLabel("third"), 3);
    EXPECT_EQ(Ids(history), (std::vector<int> { -2, 2, 3 }));
}

TEST(HistoryLabelTest, RefusedDeletionsAndIndices)
{
    CBHistoryLabel history;
    // Index 0, the initial label, cannot be deleted: the call returns -1 and the selection and
    // count stay as they were.
    EXPECT_EQ(history.DeleteLabel(0), -1);
    EXPECT_EQ(history.GetSelectedLabelIndex(), 0);
    EXPECT_EQ(history.GetNumberOfElements(), 1);

    history.AddLabel("a");
    history.AddLabel("b");
    // With three elements, 3 and 5 are past the end and -1 is negative; each is refused with -1.
    for (int index : { 5, 3, -1 })
        EXPECT_EQ(history.DeleteLabel(index), -1) << index;
    EXPECT_EQ(history.GetNumberOfElements(), 3);

    EXPECT_EQ(history.GetLabelID(-1), -1);
    EXPECT_EQ(history.GetLabelID(3), -1);
    // Renames at indices out of range are ignored; only index 2 changes.
    history.SetLabelString(3, "x");
    history.SetLabelString(-1, "x");
    history.SetLabelString(2, "renamed");
    EXPECT_EQ(history.GetLabelString(1), "a");
    EXPECT_EQ(history.GetLabelString(2), "renamed");

    history.SetSelectedLabelIndex(17); // stored without a check
    EXPECT_EQ(history.GetSelectedLabelIndex(), 17);
}

TEST(HistoryLabelTest, ClearHistoryStartsAgain)
{
    CBHistoryLabel history;
    history.AddLabel("a");
    history.AddLabel("b");
    history.SetSelectedLabelIndex(2);
    // Clearing goes back to the initial label alone, with its default text and selection 0, and
    // resets the counter, so IDs start again at 1.
    history.ClearHistory();
    EXPECT_EQ(Ids(history), (std::vector<int> { -2 }));
    EXPECT_EQ(history.GetLabelString(0), CITranslator::Str(58));
    EXPECT_EQ(history.GetSelectedLabelIndex(), 0);
    EXPECT_EQ(history.AddLabel("again"), 1);
}

TEST(HistoryLabelTest, CopiesAreIndependent)
{
    CBHistoryLabel history;
    history.AddLabel("a");
    CBHistoryLabel copy(history);
    copy.AddLabel("b");
    EXPECT_EQ(history.GetNumberOfElements(), 2);
    EXPECT_EQ(copy.GetNumberOfElements(), 3);
    // Assignment takes the copy's counter as well, so the next ID follows on from the copy's 2.
    history = copy;
    EXPECT_EQ(Ids(history), (std::vector<int> { -2, 1, 2 }));
    EXPECT_EQ(history.AddLabel("c"), 3);
}

TEST(HistoryLabelTest, RecordRoundTripAndLayout)
{
    CBHistoryLabel history;
    history.AddLabel("one");
    history.AddLabel("two");
    // After deleting ID 1 the counter stays at 2 and the labels are -2 and 2; selecting index 1
    // picks "two".
    history.DeleteLabel(1);
    history.SetSelectedLabelIndex(1);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(history.Serialize(a)); }), 0);

    const QByteArray bytes = file.Bytes();
    // Head of 345000, counter 2, selection 1, two labels.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("000543a8"));
    EXPECT_EQ(bytes.mid(12, 12), QByteArray::fromHex("000000020000000100000002"));
    EXPECT_EQ(bytes.mid(28, 4), QByteArray::fromHex("00053fc0")); // first label record
    EXPECT_EQ(bytes.mid(36, 4), QByteArray::fromHex("fffffffe")); // its ID -2 first

    CBHistoryLabel read;
    // The stale label must be replaced by the loaded list, not kept alongside it.
    read.AddLabel("stale");
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(Ids(read), (std::vector<int> { -2, 2 }));
    EXPECT_EQ(read.GetLabelString(1), "two");
    // Times are compared only to the second, so the test does not depend on milliseconds surviving
    // the record.
    EXPECT_EQ(read.At(1).GetDate(), history.At(1).GetDate());
    EXPECT_EQ(read.At(1).GetTime().second(), history.At(1).GetTime().second());
    EXPECT_EQ(read.GetSelectedLabelIndex(), 1);
    // The loaded counter of 2 carries on, so the next ID is 3.
    EXPECT_EQ(read.AddLabel("three"), 3);
}

TEST(HistoryLabelTest, NothingMovesAfterAnArchiveError)
{
    k4test::RecordFile file;
    file.SetBytes(QByteArray::fromHex("0000001000054399000001dc")); // wrong class follows nothing
    CBHistoryLabel read;
    read.AddLabel("kept");
    CBHistoryLink link;
    link.AddLinkID(4);
    file.Load([&](CBArchive& a) {
        EXPECT_FALSE(link.Serialize(a)); // 346000 expected, 345000 found
        EXPECT_FALSE(read.Serialize(a));
    });
    // The second read is also expected to fail, and both objects keep exactly what they held
    // before.
    EXPECT_EQ(Ids(read), (std::vector<int> { -2, 1 }));
    EXPECT_EQ(Ids(link), (std::vector<int> { 4 }));
}

TEST(HistoryLabelTest, LoadedHistoryKeepsItsInitialLabelAndSelectsInsideTheList)
{
    // Each case writes a record by hand and checks which IDs and which selection a loaded history
    // ends up with.
    struct Case {
        const char* name;
        int selection;
        std::vector<int> storedIds;
        std::vector<int> loadedIds;
        int loadedSelection;
    } cases[] = {
        { "no labels", 0, {}, { -2 }, 0 },
        { "no labels, selection past them", 5, {}, { -2 }, 0 },
        { "initial label missing", 0, { 7 }, { -2, 7 }, 1 },
        { "initial label missing, selection past the list", 1, { 7 }, { -2, 7 }, 0 },
        { "selection past the list", 9, { -2, 3 }, { -2, 3 }, 0 },
        { "selection just past the list", 2, { -2, 3 }, { -2, 3 }, 0 },
        { "no selection", -1, { -2, 3 }, { -2, 3 }, 0 },
        { "negative selection", -5, { -2 }, { -2 }, 0 },
        { "last label selected", 1, { -2, 3 }, { -2, 3 }, 1 },
    };
    for (const Case& c : cases) {
        k4test::RecordFile file;
        ASSERT_EQ(file.Store([&](CBArchive& a) {
            // Written field by field in the layout checked above: counter (here 3), selection,
            // label count, then each label record. This allows lists Serialize would never write,
            // such as one without the initial label.
            a.WriteObjectID(CBHistoryLabel::CLASS_ID);
            a << int(3) << c.selection << int(c.storedIds.size());
            for (int id : c.storedIds)
                CBHistoryLabelItem(QString("label %1").arg(id), QDateTime::currentDateTime(), id)
                    .Serialize(a);
            a.EndOfObject(CBHistoryLabel::CLASS_ID);
        }),
            0)
            << c.name;
        CBHistoryLabel read;
        ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)) << c.name; }), 0) << c.name;
        EXPECT_EQ(Ids(read), c.loadedIds) << c.name;
        EXPECT_EQ(read.GetSelectedLabelIndex(), c.loadedSelection) << c.name;
        const int last = read.GetNumberOfElements() - 1;
        // Whatever was stored, the loaded selection names a label that exists.
        EXPECT_EQ(read.GetLabelString(read.GetSelectedLabelIndex()), read.At(c.loadedSelection).GetLabel());
        EXPECT_EQ(read.At(last).GetID(), c.loadedIds.back()) << c.name;
        // When the stored list does not start with -2, loading puts the default initial label in
        // front; when it does, the stored text is kept.
        if (c.storedIds.empty() || c.storedIds.front() != -2)
            EXPECT_EQ(read.At(0).GetLabel(), CITranslator::Str(58)) << c.name;
        else
            EXPECT_EQ(read.At(0).GetLabel(), "label -2") << c.name;
    }
}

TEST(HistoryLinkTest, AddRemoveAndUserLinks)
{
    CBHistoryLink link;
    EXPECT_FALSE(link.HasUserLinkID());
    // -2 and -1 do not count as user IDs, while 0 does; adding 0 twice keeps a single copy.
    link.AddLinkID(-2);
    link.AddLinkID(-1);
    EXPECT_FALSE(link.HasUserLinkID());
    link.AddLinkID(0);
    link.AddLinkID(0);
    EXPECT_EQ(Ids(link), (std::vector<int> { -2, -1, 0 }));
    EXPECT_TRUE(link.HasUserLinkID());
    EXPECT_TRUE(link.HasLinkID(-1));
    // Once 0 is removed, only -2 and -1 remain, so there is no user ID left.
    link.RemoveLinkID(0);
    EXPECT_FALSE(link.HasUserLinkID());
    EXPECT_FALSE(link.HasLinkID(0));
    link.Clear();
    EXPECT_TRUE(Ids(link).empty());
    EXPECT_EQ(link.GetClassID(), 346000);
}

TEST(HistoryLinkTest, RecordKeepsStoredRepetitions)
{
    k4test::RecordFile file;
    // Record 346000 with the IDs 3, 3, -2.
    file.SetBytes(QByteArray::fromHex("0000001c"
                                      "00054790"
                                      "000001dc"
                                      "00000003"
                                      "00000003"
                                      "00000003"
                                      "fffffffe"));
    CBHistoryLink link;
    link.AddLinkID(9);
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(link.Serialize(a)); }), 0);
    // Loading replaces the earlier 9 and keeps the repeated 3 that AddLinkID would not have added
    // twice.
    EXPECT_EQ(Ids(link), (std::vector<int> { 3, 3, -2 }));
    // RemoveLinkID drops every copy of 3, not just the first.
    link.RemoveLinkID(3);
    EXPECT_EQ(Ids(link), (std::vector<int> { -2 }));

    CBHistoryLink written;
    written.AddLinkID(5);
    written.AddLinkID(-1);
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(written.Serialize(a)); }), 0);
    EXPECT_EQ(file.Bytes(), QByteArray::fromHex("0000001800054790000001dc0000000200000005ffffffff"));
}

TEST(HistoryLinkTest, DamagedCountStopsAtTheRecordEnd)
{
    k4test::RecordFile file;
    // The count field claims far more IDs than the record holds; reading stops at the record's end
    // and keeps only the one ID present.
    file.SetBytes(QByteArray::fromHex("00000014"
                                      "00054790"
                                      "000001dc"
                                      "7fffffff"
                                      "00000008"));
    CBHistoryLink link;
    file.Load([&](CBArchive& a) { link.Serialize(a); });
    EXPECT_EQ(Ids(link), (std::vector<int> { 8 }));
}
