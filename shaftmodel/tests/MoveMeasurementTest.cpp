/*
 * Tests a move measurement and its move-point list. Current angle and offset start undefined and
 * then follow the initial values plus deltas, which are also written into the current point. The
 * values shown for points are corrected by the coupling's fixed and initial results, depending on
 * point status. Other tests cover keeping each rotation angle once, skipping points marked for
 * deletion, point status texts and change signals, record round trips, autosave writing only newer
 * points, and the class-wide list index that reading a record raises. Autosave is a class-wide
 * flag, so the fixture turns it off before and after each test.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/measurements/CBMovePointList.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <vector>

namespace {

// Counts the signalModified emissions of one object, so tests can check that a repeated set emits
// nothing. It must stay alive while the object may still emit, because the lambda uses this.
struct MoveTestSignals {
    explicit MoveTestSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// A train that remembers which move-point lists were removed.
class MoveTestTrain : public CBTrain {
public:
    // Records the global list index reported when a move is deleted from one of the train's
    // couplings.
    void OnMoveMeasurementRemoved(int index) override { removed.push_back(index); }
    std::vector<int> removed;
};

// Count of move points stored in a move-point list record.
unsigned MoveTestStoredCount(const QByteArray& record)
{
    // Head (12 bytes), global list index, then the count.
    return record.mid(16, 4).toHex().toUInt(nullptr, 16);
}

} // namespace

class MoveMeasurementTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // Status texts s0 to s7 and the fallback text, which PointStatusTextsAndSetters reads
        // back.
        k4test::UseEnglishTexts({ { 3206, "s0" }, { 1677, "s1" }, { 3204, "s2" }, { 3203, "s3" }, { 183, "s4" },
            { 270, "s5" }, { 3201, "s6" }, { 3052, "s7" }, { 3202, "other" } });
        CBMovePointList::SetAutosaveSerialization(false);
    }
    // Restores the class-wide default even when a test that turned autosave on fails partway
    // through.
    void TearDown() override { CBMovePointList::SetAutosaveSerialization(false); }
    shafttest::ShaftSettings m_Settings;
};

TEST_F(MoveMeasurementTest, NewMoveMeasurement)
{
    CBMoveMeasurement m;
    // 339000 is the class ID that the record test later finds in the written bytes.
    EXPECT_EQ(m.GetClassID(), 339000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MOVE);
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_EQ(m.GetCurrentAngle(d), k4test::kUndefined);
        EXPECT_EQ(m.GetCurrentOffset(d), k4test::kUndefined);
        EXPECT_EQ(m.GetInitAngle(d), k4test::kUndefined);
        EXPECT_EQ(m.GetInitOffset(d), k4test::kUndefined);
    }
    EXPECT_EQ(m.GetMoveMode(), CBMoveMeasurement::MOVE_NONE);
    // -1 means there is no current point. With nothing defined, Check fails and reliability is 0.
    EXPECT_EQ(m.GetCurrentMovePoint(), -1);
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetReliability(), 0);
    // An out-of-range index falls back to the measurement's own time.
    EXPECT_EQ(m.GetTimeAt(-1), m.GetTime());
    EXPECT_FALSE(m.GetMovePoints().AreAllPointsToBeDeleted());
}

TEST_F(MoveMeasurementTest, DeltasIntoCurrentValuesAndIntoPoints)
{
    CBMoveMeasurement m;
    m.SetInitAngle(DIRECTION_X, 0.001);
    // Setting the initial angle also sets the current angle. The second offset argument is the raw
    // offset.
    m.SetInitOffset(DIRECTION_X, 0.2, 0.15);
    EXPECT_EQ(m.GetCurrentAngle(DIRECTION_X), 0.001);
    EXPECT_EQ(m.GetInitRawOffset(DIRECTION_X), 0.15);
    // The delta adds to the initial value: 0.001 + 0.0005 = 0.0015.
    EXPECT_TRUE(m.SetDeltaAngle(DIRECTION_X, 0.0005, false));
    EXPECT_DOUBLE_EQ(m.GetCurrentAngle(DIRECTION_X), 0.0015);
    // An undefined delta makes the current offset undefined instead of leaving the initial value.
    EXPECT_TRUE(m.SetDeltaOffset(DIRECTION_X, k4test::kUndefined, false, 0.0));
    EXPECT_EQ(m.GetCurrentOffset(DIRECTION_X), k4test::kUndefined);

    // Without a current point nothing is written into points.
    EXPECT_FALSE(m.SetDeltaAngle(DIRECTION_X, 0.1, true));
    m.AddMovePoint();
    EXPECT_EQ(m.GetCurrentMovePoint(), 0);
    // Point 0 gets the initial value plus the delta for the angle, 0.0015, and for the offset, 0.2
    // + 0.1 = 0.3, with raw offset 0.3.
    EXPECT_TRUE(m.SetDeltaAngle(DIRECTION_X, 0.0005, true));
    EXPECT_TRUE(m.SetDeltaOffset(DIRECTION_X, 0.1, true, 0.3));
    EXPECT_TRUE(m.SetDeltaOffset(DIRECTION_X, 0.1, true, k4test::kUndefined));
    const CBMovePoint* point = m.GetMovePoints().GetAt(0u);
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->GetAngle(DIRECTION_X), 0.0015);
    EXPECT_DOUBLE_EQ(point->GetOffset(DIRECTION_X), 0.3);
    EXPECT_EQ(point->GetRawOffset(DIRECTION_X), 0.3); // an undefined raw offset keeps it
    // An index beyond the list leaves no valid point, so both the write and GetAngle fail.
    m.SetCurrentMovePoint(5);
    EXPECT_FALSE(m.SetDeltaOffset(DIRECTION_X, 0.1, true, 0.3));
    double value = 0;
    EXPECT_FALSE(m.GetAngle(value, DIRECTION_X));
}

TEST_F(MoveMeasurementTest, PresentedValuesOfPointsAreCorrectedByTheCoupling)
{
    CBCoupling coupling;
    CBBaseMeasurement* added = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, false);
    ASSERT_TRUE(added);
    auto* m = static_cast<CBMoveMeasurement*>(added);
    EXPECT_EQ(m->GetMeasurementCoupling(), &coupling);
    // Each result is horizontal then vertical, as an offset and an angle. They correct the values
    // shown for valid and shown points.
    coupling.SetFixedMovePointResults({ 0.1, 0.002 }, { 0.3, 0.004 }, 0.0, 0.0);
    coupling.SetInitShaftResultsForMoveMeasurement({ 0.05, 0.001 }, { 0.07, 0.003 });
    m->SetInitAngle(DIRECTION_Y, 0.01);
    m->SetInitOffset(DIRECTION_Y, 1.0, 0.5);
    double value = 0;
    ASSERT_TRUE(m->GetAngle(value, DIRECTION_Y)); // no point: the current value as it is
    EXPECT_EQ(value, 0.01);

    m->AddMovePoint();
    m->SetDeltaAngle(DIRECTION_Y, 0.0, true);
    m->SetDeltaOffset(DIRECTION_Y, 0.0, true, 0.5);
    const struct {
        CBMovePoint::EStatus status;
        double angle;
        double offset;
    } cases[] = {
        { CBMovePoint::STATUS_VALID, 0.01 - 0.004 + 0.003, 1.0 - 0.3 + 0.07 },
        { CBMovePoint::STATUS_SHOWN, 0.01 - 0.004 + 0.003, 1.0 - 0.3 + 0.07 },
        { CBMovePoint::STATUS_2, k4test::kUndefined, k4test::kUndefined },
        { CBMovePoint::STATUS_0, k4test::kUndefined, k4test::kUndefined },
    };
    // Trace for valid and shown points: point minus fixed plus initial vertical results, so the
    // angle is 0.01 - 0.004 + 0.003 = 0.009 and the offset is 1.0 - 0.3 + 0.07 = 0.77. Other
    // statuses give undefined.
    for (const auto& c : cases) {
        m->GetMovePoints().GetAt(0u)->SetStatus(c.status);
        ASSERT_TRUE(m->GetAngle(value, DIRECTION_Y));
        EXPECT_DOUBLE_EQ(value, c.angle) << c.status;
        ASSERT_TRUE(m->GetOffset(value, DIRECTION_Y));
        EXPECT_DOUBLE_EQ(value, c.offset) << c.status;
    }
    // An undefined point value is not corrected.
    m->GetMovePoints().GetAt(0u)->SetStatus(CBMovePoint::STATUS_VALID);
    m->SetDeltaAngle(DIRECTION_X, k4test::kUndefined, true);
    ASSERT_TRUE(m->GetAngle(value, DIRECTION_X));
    EXPECT_EQ(value, k4test::kUndefined);
}

TEST_F(MoveMeasurementTest, RotationAnglesAreKeptOnce)
{
    CBMoveMeasurement m;
    MoveTestSignals modified(m);
    // The second 10 is skipped and emits no signal, which leaves two angles and two signals.
    m.AddAngle(10.0);
    m.AddAngle(95.0);
    m.AddAngle(10.0);
    EXPECT_EQ(modified.count, 2);
    EXPECT_EQ(m.GetNumberOfAngles(), 2);
    EXPECT_EQ(m.GetAngleAt(1), 95.0);
    // An index past the end or a negative index gives undefined.
    EXPECT_EQ(m.GetAngleAt(2), k4test::kUndefined);
    EXPECT_EQ(m.GetAngleAt(-1), k4test::kUndefined);
}

TEST_F(MoveMeasurementTest, CurrentPointSkipsPointsToBeDeleted)
{
    CBMoveMeasurement m;
    for (int i = 0; i < 3; ++i)
        m.AddMovePoint();
    CBMovePointList& points = m.GetMovePoints();
    // Points 0 and 2 are marked for deletion, so both the first and the last current point resolve
    // to 1.
    points.GetAt(0u)->SetPointToBeDeleted();
    points.GetAt(2u)->SetPointToBeDeleted();
    points.GetAt(1u)->SetTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    m.SetCurrentMovePointToFirstOne();
    EXPECT_EQ(m.GetCurrentMovePoint(), 1);
    m.SetCurrentMovePoint(0);
    m.SetCurrentMovePointToLastOne();
    EXPECT_EQ(m.GetCurrentMovePoint(), 1);
    EXPECT_EQ(m.GetTimeAt(1), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // Index 7 is beyond the list and falls back to the measurement's time.
    EXPECT_EQ(m.GetTimeAt(7), m.GetTime());
    EXPECT_FALSE(points.AreAllPointsToBeDeleted());
    points.GetAt(1u)->SetPointToBeDeleted();
    EXPECT_TRUE(points.AreAllPointsToBeDeleted());
}

TEST_F(MoveMeasurementTest, PointStatusTextsAndSetters)
{
    CBMovePoint point;
    // A new point is valid, used for replays, and has an undefined measured point.
    EXPECT_EQ(point.GetStatus(), CBMovePoint::STATUS_VALID);
    EXPECT_TRUE(point.IsUsedForReplays());
    EXPECT_FALSE(point.GetMeasuredPoint().IsDefined(false));
    EXPECT_EQ(point.GetStatusString(), "s7");
    point.SetStatus(CBMovePoint::STATUS_4);
    EXPECT_EQ(point.GetStatusString(), "s4");
    // Status 9 has no text of its own and falls back to the other text.
    point.SetStatus(CBMovePoint::EStatus(9));
    EXPECT_EQ(point.GetStatusString(), "other");

    MoveTestSignals modified(point);
    // Each setter called twice emits only on the first call, and an undefined sensor constant
    // changes nothing, so there are two signals in all.
    point.SetTemperatureValue(20.0, 21.0);
    point.SetTemperatureValue(20.0, 21.0);
    point.SetPointToBeDeleted();
    point.SetPointToBeDeleted();
    point.SetSensorConstant(k4test::kUndefined); // unchanged
    EXPECT_EQ(modified.count, 2);
    // The angle 370 reads back as 10. The fourth argument becomes the first temperature, and the
    // last argument the Y at the second plane.
    point.SetMeasuredPointAvg(1, 2, 370, 25.0, 99, 3, 4);
    EXPECT_EQ(point.GetFirstTemperatureValue(), 25.0);
    EXPECT_EQ(point.GetMeasuredPoint().GetAngle(), 10.0);
    EXPECT_EQ(point.GetMeasuredPoint().GetYAtSecondPlane(), 4.0);
}

TEST_F(MoveMeasurementTest, RecordRoundTripUpdatesTheClassWideIndex)
{
    CBMoveMeasurement stored;
    stored.SetInitAngle(DIRECTION_X, 0.001);
    stored.SetInitOffset(DIRECTION_X, 0.2, 0.15);
    stored.SetInitAngle(DIRECTION_Y, -0.002);
    // An undefined raw offset is written and read back undefined.
    stored.SetInitOffset(DIRECTION_Y, -0.3, k4test::kUndefined);
    // After reading, the current Y angle is -0.002 + 0.001 = -0.001.
    stored.SetDeltaAngle(DIRECTION_Y, 0.001, false);
    stored.SetParentMeasurementID(17);
    stored.SetSensorConstant(200.5);
    stored.SetMoveMode(CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC);
    stored.SetDistanceBetweenFirstPlaneAndPosts(12.5);
    stored.SetMoveReliability(CBBaseMeasurement::EReliability(3));
    stored.AddAngle(45.0);
    stored.AddAngle(135.0);
    stored.AddMovePoint();
    CBMovePoint* point = stored.GetMovePoints().GetAt(0u);
    point->SetMeasuredPoint(0.1, 0.2, 45.0, 0.3, 0.4);
    point->SetStatus(CBMovePoint::STATUS_3);
    // A battery status outside the named values is kept as 200.
    point->SetBatteryStatus(CBMovePoint::EBatteryStatus(200));
    point->SetVibrationVelocityRMS(1.25);
    point->SetTime(QDateTime::fromSecsSinceEpoch(1700000000));
    stored.SetCurrentMovePoint(-1);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00052c38")); // 339000
    // Each pair as count 2 and two doubles.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("00000002") + QByteArray::fromHex("3f50624dd2f1a9fc")));

    const int before = CBMovePointList::GetLastGlobalListIndex();
    // With the counter reset before loading, reading raises it to the stored list index plus one,
    // and never above the value held before.
    CBMovePointList::ResetGlobalListsIndex();
    CBMoveMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetMovePoints().GetGlobalListIndex(), stored.GetMovePoints().GetGlobalListIndex());
    EXPECT_EQ(CBMovePointList::GetLastGlobalListIndex(), stored.GetMovePoints().GetGlobalListIndex() + 1);
    EXPECT_GE(before, CBMovePointList::GetLastGlobalListIndex());
    EXPECT_EQ(read.GetInitAngle(DIRECTION_X), 0.001);
    EXPECT_EQ(read.GetInitOffset(DIRECTION_Y), -0.3);
    EXPECT_DOUBLE_EQ(read.GetCurrentAngle(DIRECTION_Y), -0.001);
    EXPECT_EQ(read.GetInitRawOffset(DIRECTION_X), 0.15);
    EXPECT_EQ(read.GetInitRawOffset(DIRECTION_Y), k4test::kUndefined);
    EXPECT_EQ(read.GetParentMeasurementID(), 17u);
    EXPECT_EQ(read.GetSensorConstant(), 200.5);
    EXPECT_EQ(read.GetMoveMode(), CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC);
    EXPECT_EQ(read.GetDistanceBetweenFirstPlaneAndPosts(), 12.5);
    EXPECT_EQ(read.GetReliability(), 3);
    ASSERT_EQ(read.GetNumberOfAngles(), 2);
    EXPECT_EQ(read.GetAngleAt(1), 135.0);
    ASSERT_EQ(read.GetMovePoints().GetCount(), 1u);
    const CBMovePoint* readPoint = read.GetMovePoints().GetAt(0u);
    EXPECT_EQ(readPoint->GetStatus(), CBMovePoint::STATUS_3);
    EXPECT_EQ(readPoint->GetBatteryStatus(), 200);
    EXPECT_EQ(readPoint->GetVibrationVelocityRMS(), 1.25);
    EXPECT_EQ(readPoint->GetTime().toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(readPoint->GetMeasuredPoint().GetYAtSecondPlane(), 0.4);

    // A copy takes the values and the points, not the coupling.
    CBMoveMeasurement copy(&read);
    EXPECT_EQ(copy.GetMovePoints().GetCount(), 1u);
    EXPECT_EQ(copy.GetAngleAt(0), 45.0);
    EXPECT_EQ(copy.GetMeasurementCoupling(), nullptr);
    CBMoveMeasurement assigned;
    // Assignment also copies the points and the rotation angles.
    assigned = read;
    EXPECT_EQ(assigned.GetMovePoints().GetCount(), 1u);
    EXPECT_EQ(assigned.GetNumberOfAngles(), 2);
}

TEST_F(MoveMeasurementTest, DoubleArraysKeepTheFirstTwo)
{
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([](CBArchive& a) {
        // Writes an array of three doubles with count 3, followed by the marker 77.
        a.WriteObjectID(333000);
        a << int(3) << 1.5 << 2.5 << 3.5 << int(77);
        a.EndOfObject(333000);
    }),
        0);
    double values[2] = { 9, 9 };
    int marker = 0;
    ASSERT_EQ(file.Load([&](CBArchive& a) {
        a.ReadObjectID(333000);
        // Reads into room for two values, and the extra element is still consumed so that the
        // marker lines up.
        CBMoveMeasurement::SerializeDoubleArray(a, values, 2);
        a >> marker;
        a.EndOfObject(333000);
    }),
        0);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], 2.5);
    EXPECT_EQ(marker, 77); // the third double was consumed
}

TEST_F(MoveMeasurementTest, AutosaveWritesOnlyTheNewerPoints)
{
    CBMoveMeasurement owner;
    CBMovePointList& list = owner.GetMovePoints();
    for (int i = 0; i < 5; ++i)
        list.Add(0)->SetSensorConstant(i);
    CBMovePointList::SetAutosaveSerialization(true);
    k4test::RecordFile first("first.bin");
    // The first autosave writes all five points.
    ASSERT_EQ(first.Store([&](CBArchive& a) { EXPECT_TRUE(list.Serialize(a)); }), 0);
    EXPECT_EQ(MoveTestStoredCount(first.Bytes()), 5u);
    for (int i = 5; i < 8; ++i)
        list.Add(0)->SetSensorConstant(i);
    k4test::RecordFile second("second.bin");
    // After three more points, the second autosave starts at point 4, so the point last saved
    // before is written again.
    ASSERT_EQ(second.Store([&](CBArchive& a) { EXPECT_TRUE(list.Serialize(a)); }), 0);
    // The count is that of the points written: 4 to 7.
    EXPECT_EQ(MoveTestStoredCount(second.Bytes()), 4u);

    CBMoveMeasurement readOwner;
    CBMovePointList& read = readOwner.GetMovePoints();
    // Reading the partial record gives only those four points, with constants 4 to 7.
    ASSERT_EQ(second.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    ASSERT_EQ(read.GetCount(), 4u);
    EXPECT_EQ(read.GetAt(0u)->GetSensorConstant(), 4.0);
    EXPECT_EQ(read.GetAt(3u)->GetSensorConstant(), 7.0);

    CBMovePointList::SetAutosaveSerialization(false);
    k4test::RecordFile full("full.bin");
    // With autosave off, the whole list of eight points is written.
    ASSERT_EQ(full.Store([&](CBArchive& a) { EXPECT_TRUE(list.Serialize(a)); }), 0);
    EXPECT_EQ(MoveTestStoredCount(full.Bytes()), 8u);
}

TEST_F(MoveMeasurementTest, ReadingAListIndexRaisesTheCounter)
{
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([](CBArchive& a) {
        // A record with list index 12 and no points.
        a.WriteObjectID(366000);
        unsigned count = 0;
        a << int(12);
        a.SerializeCustomObjectCount(count);
        a.EndOfObject(366000);
    }),
        0);
    // Each new list raises the counter, so three lists leave it at 3.
    CBMovePointList::ResetGlobalListsIndex();
    CBMovePointList first(nullptr);
    CBMovePointList second(nullptr);
    CBMovePointList third(nullptr);
    ASSERT_EQ(CBMovePointList::GetLastGlobalListIndex(), 3);
    // Reading index 12 gives the list that index and raises the counter to 12 + 1.
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(first.Serialize(a)); }), 0);
    EXPECT_EQ(CBMovePointList::GetLastGlobalListIndex(), 13);
    EXPECT_EQ(first.GetGlobalListIndex(), 12);
}

TEST_F(MoveMeasurementTest, APointCountBeyondTheRecordIsNotBelieved)
{
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([](CBArchive& a) {
        a.WriteObjectID(366000);
        // A count of 100000000 with no point data after it is not trusted, and the list stays
        // empty.
        unsigned count = 100000000;
        a << int(1);
        a.SerializeCustomObjectCount(count);
        a.EndOfObject(366000);
    }),
        0);
    CBMovePointList list(nullptr);
    file.Load([&](CBArchive& a) { list.Serialize(a); });
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(MoveMeasurementTest, TheTrainHearsOfARemovedMove)
{
    MoveTestTrain train;
    ASSERT_TRUE(train.AddMachineAt(0));
    // Two machines give a coupling at element 1.
    ASSERT_TRUE(train.AddMachineAt(1));
    auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(1));
    ASSERT_TRUE(coupling);
    CBBaseMeasurement* added = coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, false);
    ASSERT_TRUE(added);
    // The index is read before the deletion, and the train's override must receive exactly this
    // index, once.
    const int index = static_cast<CBMoveMeasurement*>(added)->GetMovePoints().GetGlobalListIndex();
    ASSERT_TRUE(coupling->DeleteMeasurementAt(0));
    EXPECT_EQ(train.removed, std::vector<int> { index });
}

TEST_F(MoveMeasurementTest, OffsetsFollowADimensionChange)
{
    CBCoupling coupling;
    // GEO sensor with distance 100, changed to 200 below.
    coupling.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GEO);
    coupling.SetDistFromSensorToCoupling(100, "100");
    CBBaseMeasurement* added = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, false);
    auto* m = static_cast<CBMoveMeasurement*>(added);
    m->SetInitAngle(DIRECTION_X, 0.001);
    m->SetInitAngle(DIRECTION_Y, 0.002);
    m->SetInitOffset(DIRECTION_X, 0.0, 0.1);
    m->SetInitOffset(DIRECTION_Y, 0.0, 0.2);
    m->AddMovePoint();
    m->SetDeltaAngle(DIRECTION_X, 0.0, true);
    m->SetDeltaAngle(DIRECTION_Y, 0.0, true);
    m->SetDeltaOffset(DIRECTION_X, 0.0, true, 0.05);
    m->SetDeltaOffset(DIRECTION_Y, 0.0, true, 0.06);
    coupling.SetDistFromSensorToCoupling(200, "200");
    // Recalculation projects the initial and point offsets again from their raw offsets with the
    // new distance of 200. A point's offset is the initial offset plus its own projected raw
    // offset.
    m->RecalculateOffsetsDueToDimensionChange();
    const double initX = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(0.1, 0.001, 200, 0, CBBaseCoupling::CT_SHORT_FLEX);
    EXPECT_DOUBLE_EQ(m->GetInitOffset(DIRECTION_X), initX);
    const double pointY = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(0.06, 0.002, 200, 0, CBBaseCoupling::CT_SHORT_FLEX);
    EXPECT_DOUBLE_EQ(m->GetMovePoints().GetAt(0u)->GetOffset(DIRECTION_Y), m->GetInitOffset(DIRECTION_Y) + pointY);
}
