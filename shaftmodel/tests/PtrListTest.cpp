/*
 * Exercises CBPtrList and CBSimplePtrList through a small item type and an owner whose spied
 * signalChildModified counts every notification a list passes up. Each fixture test edits the
 * owner's list and then checks three things: the values in order, the signal count, and whether
 * QPointer watchers were nulled by deletion. Storing and loading go through k4test::RecordFile,
 * and the expected bytes are built from big-endian words, so record lengths can be checked
 * exactly. The fixture turns on a static notify-on-change switch for each test and turns it off
 * again afterwards.
 */
#include "tests/support/RecordFile.h"
#include "shaftmodel/measurements/CBPtrList.h"
#include "shaftmodel/measurements/CBSimplePtrList.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// Both IDs are written into record heads, so the byte expectations below build their heads from
// these same constants.
const int kPtrListItemClassID = 990100;
const int kPtrListOwnerClassID = 990101;

// A model object carrying one number, stored as its own record.
class PtrListItem : public CBObject {
public:
    explicit PtrListItem(int value = 0)
        : m_iValue(value)
    {
    }
    int GetClassID() const override { return kPtrListItemClassID; }
    // Copies only the number; the rest of the object is left as it was.
    PtrListItem& operator=(const PtrListItem& other)
    {
        m_iValue = other.m_iValue;
        return *this;
    }
    // Begin opens the item's record and may refuse it, in which case the value is never touched.
    // The result is true only when the archive shows no error after End, so a short read fails
    // here.
    bool Serialize(CBArchive& archive) override
    {
        if (!Begin(archive, kPtrListItemClassID))
            return false;
        if (archive.IsStoring())
            archive << m_iValue;
        else
            archive >> m_iValue;
        End(archive, kPtrListItemClassID);
        return archive.GetLastError(false) == 0;
    }
    int m_iValue;
};

class PtrListItems : public CBPtrList<PtrListItem> {
public:
    using CBPtrList<PtrListItem>::CBPtrList;
    using CBPtrList<PtrListItem>::operator=;
    // Factory the list calls when it needs a fresh item; the int is ignored. With nothrow, a
    // failed allocation gives nullptr instead of throwing. An item the list refuses is deleted so
    // it cannot leak.
    PtrListItem* Add(int) override
    {
        PtrListItem* item = new (std::nothrow) PtrListItem;
        if (item && !Append(item)) {
            delete item;
            return nullptr;
        }
        return item;
    }
};

// Stores its list inside a record of its own, as the owners do.
class PtrListOwner : public CBObject {
public:
    // Passing this makes the owner the object that the list's notifications reach; the fixture's
    // spy watches exactly this owner.
    PtrListOwner()
        : m_List(this)
    {
    }
    int GetClassID() const override { return kPtrListOwnerClassID; }
    // The list is written inside the owner's record, and End runs even when the list failed so the
    // record is still closed. Both the list's result and the archive's error decide the return
    // value.
    bool Serialize(CBArchive& archive) override
    {
        if (!Begin(archive, kPtrListOwnerClassID))
            return false;
        const bool listRead = m_List.Serialize(archive);
        End(archive, kPtrListOwnerClassID);
        return listRead && archive.GetLastError(false) == 0;
    }
    PtrListItems m_List;
};

// Collects the item values in list order so a whole list can be compared in one expectation.
std::vector<int> PtrListValues(const PtrListItems& list)
{
    std::vector<int> values;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        values.push_back(list.GetAt(i)->m_iValue);
    return values;
}

// Writes the most significant byte first: 7 gives 00 00 00 07, and 0xFFFFFFFF (how -1 is stored)
// gives FF FF FF FF.
QByteArray PtrListBigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A head is three 4-byte words, 12 bytes in all. Its length counts the head plus the body, so one
// item record is 12 + 4 = 16.
QByteArray PtrListRecordHead(quint32 length, quint32 classID)
{
    return PtrListBigEndian(length) + PtrListBigEndian(classID) + PtrListBigEndian(476);
}

// Every call of the owner's slotChildModified shows as one signal.
class PtrListTest : public testing::Test {
protected:
    // The switch is static and shared by every object, so TearDown must reset it or later tests
    // would inherit it.
    void SetUp() override { CBObject::s_bAlwaysNotifyOnChange = true; }
    void TearDown() override { CBObject::s_bAlwaysNotifyOnChange = false; }

    PtrListOwner m_Owner;
    // Members are built in declaration order, so the spy attaches to an owner that already exists.
    QSignalSpy m_Notified { &m_Owner, &CBObject::signalChildModified };
};

// Append and each Insert notify once, and inserting at index GetCount() adds at the end.
TEST_F(PtrListTest, AppendAndInsertConnectTheItemAndNotifyOnce)
{
    PtrListItems& list = m_Owner.m_List;
    PtrListItem* first = new PtrListItem(1);
    EXPECT_TRUE(list.Append(first));
    EXPECT_EQ(m_Notified.count(), 1);
    EXPECT_TRUE(list.Insert(new PtrListItem(0), 0));
    EXPECT_EQ(m_Notified.count(), 2);
    EXPECT_TRUE(list.Insert(new PtrListItem(2), list.GetCount()));
    EXPECT_EQ(PtrListValues(list), (std::vector<int> { 0, 1, 2 }));

    // A change of an item reaches the owner through the list's connection.
    emit first->signalModified();
    // The third insert brought the count to 3; the item's own signal adds the fourth.
    EXPECT_EQ(m_Notified.count(), 4);

    m_Notified.clear();
    PtrListItem outside(9);
    // An index past the end, or a null item, is refused without any signal. The refused stack
    // object is therefore never deleted by the list.
    EXPECT_FALSE(list.Insert(&outside, list.GetCount() + 1));
    EXPECT_FALSE(list.Append(nullptr));
    EXPECT_FALSE(list.Insert(nullptr, 0));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(m_Notified.count(), 0);
}

// Each index at or past the count gives null, including the largest unsigned value, and the const
// and non-const GetAt behave the same.
TEST_F(PtrListTest, GetAtBeyondTheItemsGivesNull)
{
    PtrListItems& list = m_Owner.m_List;
    list.Append(new PtrListItem(5));
    const PtrListItems& constant = list;
    EXPECT_EQ(list.GetAt(0)->m_iValue, 5);
    EXPECT_EQ(constant.GetAt(0)->m_iValue, 5);
    for (unsigned int index : { 1u, 2u, 0xFFFFFFFFu }) {
        EXPECT_EQ(list.GetAt(index), nullptr) << index;
        EXPECT_EQ(constant.GetAt(index), nullptr) << index;
    }
}

// Clearing an empty list sends nothing.
TEST_F(PtrListTest, ClearDisconnectsEveryItemAndNotifiesOnce)
{
    PtrListItems& list = m_Owner.m_List;
    list.Clear();
    EXPECT_EQ(m_Notified.count(), 0);

    // Kept alive to see that their changes no longer reach the owner.
    std::vector<std::unique_ptr<PtrListItem>> kept;
    // Auto-delete is off because the unique_ptrs delete these items; otherwise Clear would delete
    // them first and they would be deleted twice.
    list.SetAutoDelete(false);
    for (int i = 0; i < 3; ++i) {
        kept.emplace_back(new PtrListItem(i));
        list.Append(kept.back().get());
    }
    m_Notified.clear();
    list.Clear();
    // Removing three items notifies only once.
    EXPECT_EQ(m_Notified.count(), 1);
    EXPECT_EQ(list.GetCount(), 0u);
    for (auto& item : kept)
        emit item->signalModified();
    // After Clear the items are disconnected, so their signals no longer raise the count.
    EXPECT_EQ(m_Notified.count(), 1);
}

// A QPointer turns null when its object is deleted, which shows that DeleteAt and Clear free what
// they remove.
TEST_F(PtrListTest, ClearAndDeleteAtDeleteTheirItems)
{
    PtrListItems& list = m_Owner.m_List;
    QPointer<PtrListItem> first = new PtrListItem(1);
    QPointer<PtrListItem> second = new PtrListItem(2);
    QPointer<PtrListItem> third = new PtrListItem(3);
    list.Append(first);
    list.Append(second);
    list.Append(third);
    m_Notified.clear();

    // Index 3 is one past the last item, so DeleteAt refuses it without a signal.
    EXPECT_FALSE(list.DeleteAt(3));
    EXPECT_EQ(m_Notified.count(), 0);
    EXPECT_TRUE(list.DeleteAt(1));
    EXPECT_EQ(m_Notified.count(), 1);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(PtrListValues(list), (std::vector<int> { 1, 3 }));

    list.Clear();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(third.isNull());
}

// The owner's length is 12 for the head, 4 for the count and 32 for two item records of 16, which
// makes 48.
TEST_F(PtrListTest, ListIsACountFollowedByTheItemRecords)
{
    k4test::RecordFile file;
    m_Owner.m_List.Append(new PtrListItem(7));
    m_Owner.m_List.Append(new PtrListItem(-1));
    ASSERT_EQ(file.Store([&](CBArchive& archive) { m_Owner.Serialize(archive); }), 0);
    const QByteArray item7 = PtrListRecordHead(16, kPtrListItemClassID) + PtrListBigEndian(7);
    const QByteArray itemMinus1 = PtrListRecordHead(16, kPtrListItemClassID) + PtrListBigEndian(0xFFFFFFFF);
    EXPECT_EQ(file.Bytes(),
        PtrListRecordHead(12 + 4 + 32, kPtrListOwnerClassID) + PtrListBigEndian(2) + item7 + itemMinus1);

    PtrListOwner empty;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { empty.Serialize(archive); }), 0);
    // An empty list still writes its count of 0, giving an owner record of 12 + 4 = 16.
    EXPECT_EQ(file.Bytes(), PtrListRecordHead(16, kPtrListOwnerClassID) + PtrListBigEndian(0));
}

// Stores 4, 5, 6 and loads them over a list that already holds 1, 2.
TEST_F(PtrListTest, ReadingReplacesWhatTheListHeld)
{
    k4test::RecordFile file;
    PtrListOwner source;
    for (int value : { 4, 5, 6 })
        source.m_List.Append(new PtrListItem(value));
    ASSERT_EQ(file.Store([&](CBArchive& archive) { source.Serialize(archive); }), 0);

    m_Owner.m_List.Append(new PtrListItem(1));
    m_Owner.m_List.Append(new PtrListItem(2));
    bool read = false;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { read = m_Owner.Serialize(archive); }), 0);
    EXPECT_TRUE(read);
    // Loading replaced the old items; it did not add to them.
    EXPECT_EQ(PtrListValues(m_Owner.m_List), (std::vector<int> { 4, 5, 6 }));

    m_Notified.clear();
    for (unsigned int i = 0; i < m_Owner.m_List.GetCount(); ++i)
        emit m_Owner.m_List.GetAt(i)->signalModified();
    // Loaded items are connected just like appended ones, so each of the three signals reaches the
    // owner.
    EXPECT_EQ(m_Notified.count(), 3);
}

// The count word claims 0xFFFFFFFF items, but only one record follows inside the owner's length.
TEST_F(PtrListTest, CountBeyondTheStoredRecordsIsNotBelieved)
{
    k4test::RecordFile file;
    const QByteArray item = PtrListRecordHead(16, kPtrListItemClassID) + PtrListBigEndian(42);
    const QByteArray body = PtrListBigEndian(0xFFFFFFFF) + item;
    ASSERT_TRUE(file.SetBytes(PtrListRecordHead(12 + body.size(), kPtrListOwnerClassID) + body));

    bool read = false;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { read = m_Owner.Serialize(archive); }), 0);
    EXPECT_TRUE(read);
    // Reading stops when the owner's records run out, so the huge count neither fails the read nor
    // creates extra items.
    EXPECT_EQ(PtrListValues(m_Owner.m_List), (std::vector<int> { 42 }));
}

// The count says 2 but only one item record follows, and the owner's length runs 16 bytes past the
// end of the file.
TEST_F(PtrListTest, TruncatedItemRecordIsAnArchiveError)
{
    k4test::RecordFile file;
    const QByteArray body
        = PtrListBigEndian(2) + PtrListRecordHead(16, kPtrListItemClassID) + PtrListBigEndian(1);
    // The owner's record claims more bytes than the file holds.
    ASSERT_TRUE(file.SetBytes(PtrListRecordHead(12 + body.size() + 16, kPtrListOwnerClassID) + body));

    bool read = true;
    EXPECT_NE(file.Load([&](CBArchive& archive) { read = m_Owner.Serialize(archive); }), 0);
    EXPECT_FALSE(read);
    // How many items survive a failed read is left open; only the bound of the stored count is
    // checked.
    EXPECT_LE(m_Owner.m_List.GetCount(), 2u);
}

TEST_F(PtrListTest, RecursiveErrorStopsAtTheFirstItemWithAnError)
{
    PtrListItems& list = m_Owner.m_List;
    for (int i = 0; i < 3; ++i)
        list.Append(new PtrListItem(i));
    list.GetAt(1)->SetLastError(111);
    list.GetAt(2)->SetLastError(222);

    // With true, the first item that has an error gives its value 111 and only that item's error
    // is cleared; item 2 keeps 222 for the next call.
    EXPECT_EQ(list.GetRecursiveError(true), 111);
    EXPECT_EQ(list.GetAt(1)->GetLastError(false), 0);
    EXPECT_EQ(list.GetAt(2)->GetLastError(false), 222);
    EXPECT_EQ(list.GetRecursiveError(false), 222);

    // ClearError resets every item, and a list with no items and no owner reports 0.
    list.ClearError();
    EXPECT_EQ(list.GetRecursiveError(false), 0);
    PtrListItems empty(nullptr);
    EXPECT_EQ(empty.GetRecursiveError(true), 0);
}

// SetState sets each item to loaded, and ClearState returns each one to new.
TEST_F(PtrListTest, StateReachesEveryItem)
{
    PtrListItems& list = m_Owner.m_List;
    list.Append(new PtrListItem(1));
    list.Append(new PtrListItem(2));
    list.SetState(CBObject::STATE_LOADED);
    EXPECT_TRUE(list.GetAt(0)->IsLoaded());
    EXPECT_TRUE(list.GetAt(1)->IsLoaded());
    list.ClearState();
    EXPECT_TRUE(list.GetAt(0)->IsNew());
    EXPECT_TRUE(list.GetAt(1)->IsNew());
}

TEST_F(PtrListTest, AssignmentCopiesEveryItemThroughAdd)
{
    PtrListOwner source;
    for (int value : { 8, 9 })
        source.m_List.Append(new PtrListItem(value));
    m_Owner.m_List.Append(new PtrListItem(1));
    m_Notified.clear();

    // Assignment clears the target and then makes a new item through Add for each source item.
    // That gives one signal for the clear plus two for the items, and separate objects from the
    // source's.
    m_Owner.m_List = source.m_List;
    EXPECT_EQ(PtrListValues(m_Owner.m_List), (std::vector<int> { 8, 9 }));
    EXPECT_NE(m_Owner.m_List.GetAt(0), source.m_List.GetAt(0));
    // One for the clearing, one per copied item.
    EXPECT_EQ(m_Notified.count(), 3);

    PtrListItems& self = m_Owner.m_List;
    // Assigning a list to itself must leave its items intact.
    self = m_Owner.m_List;
    EXPECT_EQ(PtrListValues(m_Owner.m_List), (std::vector<int> { 8, 9 }));
}

// With no owner, the list still deletes what it removes, and no signal reaches the fixture's
// owner.
TEST_F(PtrListTest, ListWithoutOwnerStillOwnsItsItems)
{
    PtrListItems list(nullptr);
    QPointer<PtrListItem> first = new PtrListItem(1);
    QPointer<PtrListItem> second = new PtrListItem(2);
    EXPECT_TRUE(list.Append(first));
    EXPECT_TRUE(list.Append(second));
    EXPECT_TRUE(list.DeleteAt(0));
    EXPECT_TRUE(first.isNull());
    list.Clear();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(m_Notified.count(), 0);
}

// A plain item framed by the archive's own record operations.
class SimpleListPoint {
public:
    // Unlike the CBObject item, this point has no framing of its own; Serialize frames it through
    // the archive's object-ID calls. Its class ID is offset by 10 so it differs from the item's.
    explicit SimpleListPoint(double x = 0.0)
        : m_dX(x)
    {
    }
    virtual ~SimpleListPoint() = default;
    virtual int GetClassID() const { return kPtrListItemClassID + 10; }
    virtual bool Serialize(CBArchive& archive)
    {
        if (archive.IsStoring()) {
            archive.WriteObjectID(GetClassID());
            archive << m_dX;
        } else {
            archive.ReadObjectID(GetClassID());
            archive >> m_dX;
        }
        archive.EndOfObject(GetClassID());
        return archive.GetLastError(false) == 0;
    }
    double m_dX;
};

class SimpleListPoints : public CBSimplePtrList<SimpleListPoint> {
public:
    using CBSimplePtrList<SimpleListPoint>::operator=;
    // Same factory pattern as the CBPtrList items: allocation without throwing, and deletion if
    // the list refuses the point.
    SimpleListPoint* Add(int) override
    {
        SimpleListPoint* point = new (std::nothrow) SimpleListPoint;
        if (point && !Append(point)) {
            delete point;
            return nullptr;
        }
        return point;
    }
};

std::vector<double> SimpleListValues(const SimpleListPoints& list)
{
    std::vector<double> values;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        values.push_back(list.GetAt(i)->m_dX);
    return values;
}

TEST(CBSimplePtrList, EditsStoresAndCopiesItsItems)
{
    SimpleListPoints points;
    EXPECT_TRUE(points.Append(new SimpleListPoint(1.5)));
    EXPECT_TRUE(points.Insert(new SimpleListPoint(0.5), 0));
    SimpleListPoint outside;
    // The list holds two points, so inserting at 3 and deleting at 2 are both past the end and are
    // refused.
    EXPECT_FALSE(points.Insert(&outside, 3));
    EXPECT_FALSE(points.DeleteAt(2));
    EXPECT_EQ(points.GetAt(2), nullptr);
    EXPECT_EQ(SimpleListValues(points), (std::vector<double> { 0.5, 1.5 }));

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { points.Serialize(archive); }), 0);
    // The stored data starts with the item count, 2, as one big-endian word.
    EXPECT_EQ(file.Bytes().left(4), PtrListBigEndian(2));

    SimpleListPoints read;
    read.Append(new SimpleListPoint(9.0));
    // Loading replaces the 9.0 point with the two stored points.
    EXPECT_EQ(file.Load([&](CBArchive& archive) { read.Serialize(archive); }), 0);
    EXPECT_EQ(SimpleListValues(read), (std::vector<double> { 0.5, 1.5 }));

    SimpleListPoints copy;
    copy = points;
    EXPECT_EQ(SimpleListValues(copy), (std::vector<double> { 0.5, 1.5 }));
    // The copy owns new points, so deleting from it leaves the source list untouched.
    EXPECT_NE(copy.GetAt(0), points.GetAt(0));
    EXPECT_TRUE(copy.DeleteAt(0));
    EXPECT_EQ(SimpleListValues(copy), (std::vector<double> { 1.5 }));
}

} // namespace
