/*
 * Tests CBBaseMeasurement through TestMeasurement, a subclass whose only logic is fixed quality
 * answers. Each test starts with the static measurement-ID counter at 0. Newly constructed
 * measurements therefore draw IDs 0, 1, 2 in order, while copies, assignments and loaded records
 * keep the ID they were given. Counter listens to signalModified to check that setters, link edits
 * and assignment signal only on real changes, and Links and LinkTo read and seed the history link
 * list. The record test checks fixed byte offsets of the serialized form, so changing the archive
 * layout breaks it.
 */
#include "ModelTexts.h"
#include "basemodel/CBBaseMeasurement.h"
#include "tests/support/RecordFile.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <memory>
#include <vector>

// Stands in for the machine train's coupling, which lives in a library of
// its own.
class CBCoupling : public QObject { };

namespace {

using k4test::kUndefined;

// Quality answers are fixed so the text test can predict them: aspect 2 is good, every other
// aspect insufficient, and aspect 15 reports kUndefined instead of the base value.
class TestMeasurement : public CBBaseMeasurement {
public:
    using CBBaseMeasurement::CBBaseMeasurement;
    bool Check() override { return true; }
    CBQuality::EQuality GetQuality(long aspect) const override
    {
        return aspect == 2 ? CBQuality::QUALITY_GOOD : CBQuality::QUALITY_INSUFFICIENT;
    }
    double GetQualityValue(long aspect) const override
    {
        return aspect == 15 ? kUndefined : CBBaseMeasurement::GetQualityValue(aspect);
    }
};

// The context object ends the connection with the counter.
struct Counter {
    // The context object is the connection's receiver, so destroying a Counter disconnects the
    // lambda; context is declared after count, so it is destroyed first and the lambda never
    // touches a dead count.
    explicit Counter(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, &context, [this] { ++count; });
    }
    int count = 0;
    QObject context;
};

// Copies the link IDs in their stored order, so comparisons also check ordering, such as reserved
// negative IDs staying ahead of a newly added one.
std::vector<int> Links(const CBBaseMeasurement& m)
{
    return std::vector<int>(m.GetHistoryLinks().GetLinkIDs().begin(), m.GetHistoryLinks().GetLinkIDs().end());
}

// Adds each ID non-exclusively, so IDs added earlier stay in the list.
void LinkTo(CBBaseMeasurement& m, std::initializer_list<int> ids)
{
    for (int id : ids)
        m.AddHistoryLinkID(id, false);
}

class BaseMeasurementTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseModelTexts();
        // Resets the static counter so every test sees IDs from 0; without it the expected IDs
        // would depend on which tests ran before.
        CBBaseMeasurement::SetNewMeasurementID(0);
    }
};

} // namespace

TEST_F(BaseMeasurementTest, NumbersComeFromTheCounter)
{
    const QDateTime before = QDateTime::currentDateTime();
    TestMeasurement first;
    TestMeasurement second;
    EXPECT_EQ(first.GetMeasurementID(), 0);
    EXPECT_EQ(second.GetMeasurementID(), 1);
    EXPECT_GE(first.GetTime(), before);
    EXPECT_EQ(first.GetMeasurementMode(), 0);
    EXPECT_FALSE(first.GetUsedToAverage());
    EXPECT_EQ(first.GetCoupling(), nullptr);

    // Copying from a pointer takes the source's ID and draws no number: the counter stays at 2
    // after first (0) and second (1).
    TestMeasurement copy(&first);
    EXPECT_EQ(copy.GetMeasurementID(), 0);
    EXPECT_EQ(CBBaseMeasurement::GetNewMeasurementID(), 2);

    // A copy of nothing is a new measurement with a number of its own.
    TestMeasurement fromNothing(static_cast<const CBBaseMeasurement*>(nullptr));
    EXPECT_EQ(fromNothing.GetMeasurementID(), 2);
    EXPECT_EQ(CBBaseMeasurement::GetNewMeasurementID(), 3);

    // Assignment copies the ID as well and, like the copy, leaves the counter at 3.
    second = first;
    EXPECT_EQ(second.GetMeasurementID(), 0);
    EXPECT_EQ(CBBaseMeasurement::GetNewMeasurementID(), 3);
}

TEST_F(BaseMeasurementTest, CopiesTakeEveryField)
{
    // Declared first so the coupling outlives the measurements that point to it.
    CBCoupling coupling;
    TestMeasurement source;
    source.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));
    source.SetReferenceType(CBBaseMeasurement::EReferenceType(2));
    source.SetStrCreator("anna");
    source.SetUsedToAverage(true);
    source.SetTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    LinkTo(source, { -2, 4 });
    source.SetCoupling(&coupling);

    TestMeasurement copy(&source);
    TestMeasurement assigned;
    // Attached before the assignment so it sees the signals the assignment emits; the test asks
    // only for at least one.
    Counter modified(assigned);
    assigned = source;
    EXPECT_GE(modified.count, 1);
    for (const CBBaseMeasurement* m :
        { static_cast<CBBaseMeasurement*>(&copy), static_cast<CBBaseMeasurement*>(&assigned) }) {
        EXPECT_EQ(m->GetMeasurementMode(), 3);
        EXPECT_EQ(m->GetReferenceType(), 2);
        EXPECT_EQ(m->GetStrCreator(), "anna");
        EXPECT_TRUE(m->GetUsedToAverage());
        EXPECT_EQ(m->GetTime(), source.GetTime());
        EXPECT_EQ(Links(*m), (std::vector<int> { -2, 4 }));
        EXPECT_EQ(m->GetCoupling(), &coupling);
    }
}

TEST_F(BaseMeasurementTest, SettersSignalOnlyChanges)
{
    TestMeasurement m;
    Counter modified(m);
    // Each call passes the value a fresh measurement already has, so none may emit signalModified;
    // SetTime still returns true for an unchanged time.
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(0));
    m.ClearMeasurementData();
    m.SetUsedToAverage(false);
    m.SetStrCreator("");
    m.SetReferenceType(CBBaseMeasurement::REFERENCE_TYPE_NONE);
    EXPECT_TRUE(m.SetTime(m.GetTime()));
    EXPECT_EQ(modified.count, 0);

    // Six real changes follow, one signal each: mode 4, ClearMeasurementData putting the mode back
    // to 0, then used-to-average, creator, reference type and time.
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(4));
    m.ClearMeasurementData();
    EXPECT_EQ(m.GetMeasurementMode(), 0);
    m.SetUsedToAverage(true);
    m.SetStrCreator("bo");
    m.SetReferenceType(CBBaseMeasurement::EReferenceType(2));
    EXPECT_TRUE(m.SetTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0))));
    EXPECT_EQ(modified.count, 6);
}

TEST_F(BaseMeasurementTest, ExclusiveLinksKeepTheReservedIds)
{
    struct Case {
        std::vector<int> before;
        int id;
        std::vector<int> after;
        bool signal;
    };
    // Exclusive adds keep negative IDs in place, drop the other positive IDs and append the new
    // one; an ID already present changes nothing and emits nothing, even with another positive ID
    // left, as the third case shows.
    const Case cases[] = {
        { { -2, 3, -1 }, 5, { -2, -1, 5 }, true },
        { { 3 }, 5, { 5 }, true },
        { { 3, 4 }, 3, { 3, 4 }, false },
        { { -1, 7 }, 8, { -1, 8 }, true },
    };
    for (const Case& c : cases) {
        TestMeasurement m;
        for (int id : c.before)
            m.AddHistoryLinkID(id, false);
        // Attached after the seeding so only the exclusive add is counted.
        Counter modified(m);
        m.AddHistoryLinkID(c.id, true);
        EXPECT_EQ(Links(m), c.after) << c.id;
        EXPECT_EQ(modified.count, c.signal ? 1 : 0) << c.id;
    }
}

TEST_F(BaseMeasurementTest, AssignSelectAndDeleteLinks)
{
    TestMeasurement m;
    LinkTo(m, { -2, 7, 9 });
    m.AssignHistoryLinkID(7); // not used to average: removed
    EXPECT_EQ(Links(m), (std::vector<int> { -2, 9 }));
    m.SetUsedToAverage(true);
    m.AssignHistoryLinkID(7); // used: linked exclusively
    EXPECT_EQ(Links(m), (std::vector<int> { -2, 7 }));
    // Only 7 counts as a user link here: once it is deleted, -2 alone gives false.
    EXPECT_TRUE(m.HasUserHistoryLinkID());

    // Selecting sets used-to-average from whether the ID is linked: 3 is not, 7 is.
    m.SelectHistoryLinkID(3);
    EXPECT_FALSE(m.GetUsedToAverage());
    m.SelectHistoryLinkID(7);
    EXPECT_TRUE(m.GetUsedToAverage());

    Counter modified(m);
    // Deleting an ID that is not linked emits nothing; deleting a linked one emits once and leaves
    // the reserved -2.
    m.DeleteHistoryLinkID(42);
    EXPECT_EQ(modified.count, 0);
    m.DeleteHistoryLinkID(7);
    EXPECT_EQ(modified.count, 1);
    EXPECT_FALSE(m.HasUserHistoryLinkID());
    EXPECT_TRUE(m.HasHistoryLinkID(-2));
}

TEST_F(BaseMeasurementTest, CouplingBackPointer)
{
    TestMeasurement m;
    auto coupling = std::make_unique<CBCoupling>();
    Counter modified(m);
    m.SetCoupling(coupling.get());
    EXPECT_EQ(m.GetCoupling(), coupling.get());
    EXPECT_EQ(modified.count, 1);
    // Setting the same coupling again, or nullptr twice, emits no signal.
    m.SetCoupling(coupling.get());
    EXPECT_EQ(modified.count, 1);

    m.SetCoupling(nullptr);
    EXPECT_EQ(modified.count, 2);
    m.SetCoupling(nullptr);
    EXPECT_EQ(modified.count, 2);
    coupling.reset(); // disconnected: nothing reaches the measurement

    auto owner = std::make_unique<CBCoupling>();
    m.SetCoupling(owner.get());
    const int before = modified.count;
    // Destroying the coupling while it is set clears the measurement's pointer without emitting
    // signalModified.
    owner.reset();
    EXPECT_EQ(m.GetCoupling(), nullptr);
    EXPECT_EQ(modified.count, before);
}

TEST_F(BaseMeasurementTest, DefaultAnswersAndQualityTexts)
{
    TestMeasurement m;
    SCouplingResult h { 1, 2 };
    SCouplingResult v { 3, 4 };
    // Without results GetResult returns false and zeroes both outputs, while GetAngle and
    // GetOffset return true with 0.
    EXPECT_FALSE(m.GetResult(h, v));
    EXPECT_EQ(h.offset, 0.0);
    EXPECT_EQ(v.angle, 0.0);
    double value = 7;
    EXPECT_TRUE(m.GetAngle(value, DIRECTION_Y));
    EXPECT_EQ(value, 0.0);
    value = 7;
    EXPECT_TRUE(m.GetOffset(value, DIRECTION_X));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(m.GetMeasurementType(), 0);
    EXPECT_EQ(m.GetReliability(), 0);
    EXPECT_FALSE(m.IsSensorBasedMeasurement());
    EXPECT_FALSE(m.IsEllipseMeasurement());
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 0);

    // The text follows the overrides: aspect 2 (good) gives 0.75, aspect 1 (insufficient) 0.00,
    // and aspect 15, undefined, gives ---.
    EXPECT_EQ(m.GetQualityValueString(2), "0.75");
    EXPECT_EQ(m.GetQualityValueString(1), "0.00");
    EXPECT_EQ(m.GetQualityValueString(15), "---");
}

TEST_F(BaseMeasurementTest, RecordRoundTrip)
{
    TestMeasurement m;
    // Sets the static counter through an instance: m already holds 0, stored draws 41, read draws
    // 42, leaving the counter at 43.
    m.SetNewMeasurementID(41);
    TestMeasurement stored;
    stored.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(6));
    stored.SetReferenceType(CBBaseMeasurement::EReferenceType(2));
    stored.SetStrCreator("eva");
    stored.SetUsedToAverage(true);
    stored.SetTime(QDateTime(QDate(2019, 5, 6), QTime(7, 8, 9)));
    LinkTo(stored, { -2, 1 });

    k4test::RecordFile file;
    // Store and Load report 0 on success; writing and reading go through the same Serialize.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    // These checks fix fields at exact offsets, so any change to field order or sizes fails here.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00049bb0"));
    EXPECT_EQ(bytes.mid(12, 4), QByteArray::fromHex("00000029")); // ID 41
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("00054790000001dc00000002fffffffe00000001")));

    TestMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetMeasurementID(), 41);
    EXPECT_EQ(read.GetMeasurementMode(), 6);
    EXPECT_EQ(read.GetReferenceType(), 2);
    EXPECT_EQ(read.GetStrCreator(), "eva");
    EXPECT_TRUE(read.GetUsedToAverage());
    EXPECT_EQ(read.GetTime(), stored.GetTime());
    EXPECT_EQ(Links(read), (std::vector<int> { -2, 1 }));
    EXPECT_EQ(CBBaseMeasurement::GetNewMeasurementID(), 43); // loading draws no number
}
