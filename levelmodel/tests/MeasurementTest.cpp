/*
 * Unit tests for the three reading kinds (sensor, manual and move), run on the model test fixture,
 * whose file member stores and loads records. They check the class-wide counter that numbers new
 * readings, the defaults of a fresh reading, and how a sensor reading's result is reduced by its
 * tube extension. They also check which setters announce a change through ModifiedCount, and what
 * copies, assignment and state flags carry over. The record tests write a reading and read it
 * back, and inspect the raw bytes of a nested record. They also hand-build sensor records cut
 * after every field, to show which values fall back when a record ends early.
 */
#include "LevelModelTesting.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWSensorDataPacket.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QtEndian>

#include <functional>
#include <vector>

using leveltest::ModifiedCount;
using leveltest::U;

class MeasurementTest : public leveltest::ModelTest { };

namespace {

// Builds a CBValue that holds the given number, through its assignment operator.
CBValue MeasurementLength(double millimetres)
{
    CBValue value;
    value = millimetres;
    return value;
}

// Tubes of 100 and 50 mm with a further 5 mm entered by hand.
void MeasurementTubes(CBWExtend& tubes)
{
    // The three parts add up to 100 + 50 + 5 = 155 mm. SensorResultLessTheExtension takes that
    // figure off the Y result, and the record tests expect two tubes back.
    tubes.AddOffsetTube(MeasurementLength(100.0));
    tubes.AddOffsetTube(MeasurementLength(50.0));
    tubes.SetManualLength(5.0);
}

// A reading with every field away from its default.
void FillSensorReading(CBWSensorMeasurement& reading)
{
    // Arguments run x, y, angle, auxiliary value, temperature, averaging value and then the
    // second-plane values. The later checks read them back in this order: 7.5 as auxiliary value,
    // 21.5 as temperature and 2.5 as averaging value.
    reading.SetMeasuredPointAvg(1.0, 2.0, 370.0, 7.5, 21.5, 2.5, 3.0, 4.0, 0.0);
    // 16 and the values after it all differ from a fresh reading's defaults (32 readings, laser
    // type 4, null texts and dates). That lets every copy and load test tell a carried field from
    // a default.
    reading.SetAveraging(16);
    reading.SetSensorSerialNo("S-100");
    reading.SetLaserSerialNo("L-200");
    reading.SetSensorCalibrationDate(QDate(2020, 1, 2));
    reading.SetLaserCalibrationDate(QDate(2021, 3, 4));
    reading.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    reading.SetLaserType(JXCommonValues::MD_LASER_TYPE_3);
    CBWExtend tubes;
    MeasurementTubes(tubes);
    reading.SetExtend(tubes);
    reading.SetUsedToAverage(false);
    reading.SetStrCreator("someone");
}

// Compares the fields that every copy, assignment and load is expected to keep. The creator text
// is left out because copies drop it while records keep it.
void ExpectSameSensorFields(const CBWSensorMeasurement& a, const CBWSensorMeasurement& b)
{
    EXPECT_EQ(a.GetMeasurementID(), b.GetMeasurementID());
    EXPECT_EQ(a.GetTime(), b.GetTime());
    EXPECT_EQ(a.IsUsedToAverage(), b.IsUsedToAverage());
    EXPECT_EQ(a.GetMeasuredPoint().GetXAtFirstPlane(), b.GetMeasuredPoint().GetXAtFirstPlane());
    EXPECT_EQ(a.GetMeasuredPoint().GetYAtSecondPlane(), b.GetMeasuredPoint().GetYAtSecondPlane());
    EXPECT_EQ(a.GetAngle(), b.GetAngle());
    EXPECT_EQ(a.GetAveraging(), b.GetAveraging());
    EXPECT_EQ(a.GetAveragingValue(), b.GetAveragingValue());
    EXPECT_EQ(a.GetAuxValue(), b.GetAuxValue());
    EXPECT_EQ(a.GetSensorSerialNo(), b.GetSensorSerialNo());
    EXPECT_EQ(a.GetLaserSerialNo(), b.GetLaserSerialNo());
    EXPECT_EQ(a.GetSensorCalibrationDate(), b.GetSensorCalibrationDate());
    EXPECT_EQ(a.GetLaserCalibrationDate(), b.GetLaserCalibrationDate());
    EXPECT_EQ(a.GetSensorType(), b.GetSensorType());
    EXPECT_EQ(a.GetLaserType(), b.GetLaserType());
    EXPECT_EQ(a.GetExtend().GetTubeCount(), b.GetExtend().GetTubeCount());
    EXPECT_TRUE(a.GetResult() == b.GetResult());
}

} // namespace

TEST_F(MeasurementTest, NewReadingsAreNumberedCopiesKeepTheirNumber)
{
    CBWSensorMeasurement first;
    CBWManualMeasurement second;
    CBWMoveMeasurement third;
    // IDs come from one counter shared by every kind. If the first reading gets n, the manual and
    // move readings get n + 1 and n + 2, and the counter then shows n + 3.
    EXPECT_EQ(second.GetMeasurementID(), first.GetMeasurementID() + 1);
    EXPECT_EQ(third.GetMeasurementID(), first.GetMeasurementID() + 2);
    EXPECT_EQ(CBWMeasurement::GetNewMeasurementID(), first.GetMeasurementID() + 3);

    // After the counter is set to 100, the next reading takes 100 and leaves the counter at 101.
    CBWMeasurement::SetNewMeasurementID(100);
    CBWSensorMeasurement numbered;
    EXPECT_EQ(numbered.GetMeasurementID(), 100);
    EXPECT_EQ(CBWMeasurement::GetNewMeasurementID(), 101);

    // Constructing from a pointer to another reading takes over its ID and time and draws no new
    // number, so the counter stays at 101 afterwards.
    CBWSensorMeasurement sensorCopy(&numbered);
    CBWManualMeasurement manualCopy(&second);
    CBWMoveMeasurement moveCopy(&third);
    EXPECT_EQ(sensorCopy.GetMeasurementID(), 100);
    EXPECT_EQ(manualCopy.GetMeasurementID(), second.GetMeasurementID());
    EXPECT_EQ(moveCopy.GetMeasurementID(), third.GetMeasurementID());
    EXPECT_EQ(sensorCopy.GetTime(), numbered.GetTime());
    EXPECT_EQ(CBWMeasurement::GetNewMeasurementID(), 101);
}

TEST_F(MeasurementTest, KindsAndNewReadingDefaults)
{
    CBWSensorMeasurement sensor;
    CBWManualMeasurement manual;
    CBWMoveMeasurement move;
    EXPECT_EQ(sensor.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_SENSOR);
    EXPECT_EQ(manual.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_MANUAL);
    EXPECT_EQ(move.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_MOVE);
    // These class IDs also head the stored records; RecordsRoundTrip finds them in the raw bytes,
    // and the cut-record tests write them by hand.
    EXPECT_EQ(sensor.GetClassID(), 924000);
    EXPECT_EQ(manual.GetClassID(), 911000);
    EXPECT_EQ(move.GetClassID(), 929000);
    EXPECT_TRUE(sensor.IsSensorMeasurement());
    EXPECT_FALSE(manual.IsSensorMeasurement());
    EXPECT_FALSE(move.IsSensorMeasurement());
    EXPECT_FALSE(sensor.IsBoreMeasurement() || sensor.IsSpindleMeasurement());
    EXPECT_STREQ(move.ClassName(), "CBWMoveMeasurement");

    // A fresh sensor reading is new and used for averaging, and it is stamped with the current
    // time to within five seconds. It has no creator text, angle, temperature, extension or
    // result.
    EXPECT_TRUE(sensor.IsNew());
    EXPECT_TRUE(sensor.IsUsedToAverage());
    EXPECT_TRUE(sensor.GetStrCreator().isNull());
    EXPECT_LE(qAbs(sensor.GetTime().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(sensor.GetAveraging(), 32);
    EXPECT_EQ(sensor.GetAveragingValue(), 0.0);
    EXPECT_EQ(sensor.GetAuxValue(), U);
    EXPECT_EQ(int(sensor.GetSensorType()), 0);
    EXPECT_EQ(sensor.GetLaserType(), JXCommonValues::MD_LASER_TYPE_4);
    EXPECT_TRUE(sensor.GetMeasuredPoint().IsEnabled());
    EXPECT_EQ(sensor.GetAngle(), U);
    EXPECT_FALSE(sensor.GetTemperature().IsDefined());
    EXPECT_EQ(sensor.GetTemperature().GetRepresenting(), CBBaseValue::REPRESENTATION_TEMPERATURE);
    EXPECT_FALSE(sensor.HasExtend());
    EXPECT_FALSE(sensor.GetResult().IsDefined());
    // A manual reading's values are millimetre distances, and its angle is 0 rather than undefined
    // as on a sensor reading.
    EXPECT_EQ(manual.GetFirstValue().GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_FALSE(manual.GetResult().IsDefined());
    EXPECT_EQ(manual.GetAngle(), 0.0);
    EXPECT_FALSE(move.GetStartingPoint().IsDefined());

    // A default packet has its flag cleared, and the shared UNDEFINED packet holds the undefined
    // value in every slot.
    const CBWSensorDataPacket packet;
    EXPECT_FALSE(packet.m_bFlag);
    for (double value : CBWSensorDataPacket::UNDEFINED.m_adValues)
        EXPECT_EQ(value, U);
}

TEST_F(MeasurementTest, SensorResultLessTheExtension)
{
    CBWSensorMeasurement reading;
    CBWExtend tubes;
    MeasurementTubes(tubes);
    reading.SetExtend(tubes);
    EXPECT_TRUE(reading.HasExtend());
    // Y is reduced by the whole extension, 2 - (100 + 50 + 5) = -153, while X stays 1.
    reading.SetMeasuredPoint(1.0, 2.0, 0.0, U, 0.0, 0.0, 0.0);
    EXPECT_EQ(reading.GetResult().GetX(), 1.0);
    EXPECT_EQ(reading.GetResult().GetY(), -153.0);
    // An undefined X stays undefined and does not stop the Y correction.
    reading.SetMeasuredPoint(U, 2.0, 0.0, U, 0.0, 0.0, 0.0);
    EXPECT_EQ(reading.GetResult().GetX(), U);
    EXPECT_EQ(reading.GetResult().GetY(), -153.0);

    // A manual length alone is an extension, a zero one is not.
    CBWExtend manualOnly;
    manualOnly.SetManualLength(0.5);
    reading.SetExtend(manualOnly);
    EXPECT_TRUE(reading.HasExtend());
    // A default CBWExtend has no tubes and no manual length, so the reading stops counting as
    // extended.
    reading.SetExtend(CBWExtend());
    EXPECT_FALSE(reading.HasExtend());
}

TEST_F(MeasurementTest, ManualResultIsTheTwoValues)
{
    CBWManualMeasurement reading;
    // ModifiedCount counts the modification announcements the reading makes from here on.
    ModifiedCount modified(reading);
    CBValue first;
    first = 0.12;
    CBValue second;
    second = -0.05;
    reading.SetValues(first, second);
    EXPECT_EQ(reading.GetResult().GetX(), 0.12);
    EXPECT_EQ(reading.GetResult().GetY(), -0.05);
    // Setting the same pair again still announces, so two calls give two announcements.
    reading.SetValues(first, second);
    EXPECT_EQ(modified(), 2); // always announced

    // Both the pointer constructor and assignment keep the source's result; assignment also keeps
    // its ID.
    CBWManualMeasurement copy(&reading);
    EXPECT_TRUE(copy.GetResult() == reading.GetResult());
    CBWManualMeasurement assigned;
    assigned = reading;
    EXPECT_TRUE(assigned.GetResult() == reading.GetResult());
    EXPECT_EQ(assigned.GetMeasurementID(), reading.GetMeasurementID());
}

TEST_F(MeasurementTest, TakingPointsAndAveraging)
{
    CBWSensorMeasurement reading;
    ModifiedCount modified(reading);
    // An old time is set first, so the check after SetPoint shows that SetPoint restamps the
    // reading with the current time.
    reading.SetTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // The angle of 370 comes back as 10, one full turn less. The other values land in auxiliary
    // value, temperature, and the second-plane X and Y.
    EXPECT_TRUE(reading.SetPoint(1.0, 2.0, 370.0, 4.0, 20.0, 3.0, 5.0, 9.0));
    EXPECT_EQ(reading.GetAngle(), 10.0);
    EXPECT_EQ(reading.GetAuxValue(), 4.0);
    EXPECT_EQ(reading.GetTemperature().GetValue(), 20.0);
    EXPECT_EQ(reading.GetMeasuredPoint().GetXAtSecondPlane(), 3.0);
    EXPECT_EQ(reading.GetMeasuredPoint().GetYAtSecondPlane(), 5.0);
    EXPECT_LE(qAbs(reading.GetTime().secsTo(QDateTime::currentDateTime())), 5); // stamped now
    EXPECT_GE(modified(), 1);

    // Seven values: no temperature.
    EXPECT_TRUE(reading.SetMeasuredPoint(1.0, 2.0, 30.0, 4.0, 3.0, 5.0, 9.0));
    // The seven-value overload leaves the temperature undefined and the averaging count at its
    // default of 32.
    EXPECT_FALSE(reading.GetTemperature().IsDefined());
    EXPECT_EQ(reading.GetAveraging(), 32);

    // The Avg overload takes the averaging value in sixth place and leaves the averaging count
    // unchanged.
    EXPECT_TRUE(reading.SetMeasuredPointAvg(1.0, 2.0, 30.0, 4.0, 20.0, 0.75, 3.0, 5.0, 9.0));
    EXPECT_EQ(reading.GetAveragingValue(), 0.75);
    EXPECT_EQ(reading.GetAveraging(), 32);
    EXPECT_EQ(reading.GetTemperature().GetValue(), 20.0);

    // An int in sixth place picks the overload that sets the averaging count to 64, and the
    // earlier averaging value of 0.75 is kept.
    EXPECT_TRUE(reading.SetMeasuredPoint(1.0, 2.0, 30.0, 4.0, 20.0, 64, 3.0, 5.0, 9.0));
    EXPECT_EQ(reading.GetAveraging(), 64);
    EXPECT_EQ(reading.GetAveragingValue(), 0.75);

    // With no angle the first point counts as not measured, whatever X and Y hold.
    EXPECT_TRUE(reading.SetPoint(1.0, 2.0, U, 4.0, 20.0, 3.0, 5.0, 9.0));
    EXPECT_EQ(reading.GetAngle(), U);
    EXPECT_FALSE(reading.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST));
}

TEST_F(MeasurementTest, PointTestBySensorAndLaserType)
{
    struct Case {
        int sensor;
        int laser;
        double x;
        double y;
        bool measured;
    };
    // The angle is 45 in every case. Sensor type 4 needs Y, and with laser 4 it needs X as well.
    // Sensor type 1 fails when either X or Y is missing. Types 0 and 2 pass on the angle alone.
    // The second point is expected unmeasured throughout.
    const Case cases[] = {
        { 4, 2, U, 1.0, true },
        { 4, 3, U, 1.0, true },
        { 4, 4, U, 1.0, false },
        { 4, 4, 1.0, 1.0, true },
        { 4, 2, 1.0, U, false },
        { 1, 4, U, 1.0, false },
        { 1, 4, 1.0, U, false },
        { 1, 2, 1.0, 1.0, true },
        { 2, 4, U, U, true }, // other sensors: the angle alone
        { 0, 4, U, U, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "sensor " << c.sensor << " laser " << c.laser << " x " << c.x << " y " << c.y);
        CBWSensorMeasurement reading;
        reading.SetSensorType(CJXKorvathenSensor::ESensorType(c.sensor));
        reading.SetLaserType(JXCommonValues::EMDLaserType(c.laser));
        reading.SetMeasuredPoint(c.x, c.y, 45.0, U, 0.0, 0.0, 0.0);
        EXPECT_EQ(reading.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST), c.measured);
        EXPECT_FALSE(reading.IsPointMeasured(CBWSensorMeasurement::POINT_SECOND));
    }
}

TEST_F(MeasurementTest, SettersAnnounceChangesOnly)
{
    CBWSensorMeasurement reading;
    ModifiedCount modified(reading);
    // Each setter writes the value a fresh reading already has, so none of them may announce a
    // change or mark the reading modified. SetTime still returns true.
    const std::vector<std::function<void()>> setters = {
        [&] { reading.SetAveraging(32); },
        [&] { reading.SetSensorSerialNo(QString()); },
        [&] { reading.SetLaserSerialNo(QString()); },
        [&] { reading.SetSensorCalibrationDate(QDate()); },
        [&] { reading.SetLaserCalibrationDate(QDate()); },
        [&] { reading.SetSensorType(CJXKorvathenSensor::ESensorType(0)); },
        [&] { reading.SetLaserType(JXCommonValues::MD_LASER_TYPE_4); },
        [&] { reading.SetUsedToAverage(true); },
        [&] { EXPECT_TRUE(reading.SetTime(reading.GetTime())); },
    };
    for (const auto& set : setters)
        set();
    EXPECT_EQ(modified(), 0);
    EXPECT_FALSE(reading.IsModified());

    // FillSensorReading changes at least nine fields, and each changing setter announces once.
    FillSensorReading(reading);
    EXPECT_GE(modified(), 9);
    EXPECT_TRUE(reading.IsModified());

    // The creator text is announced even when unchanged.
    modified.Reset();
    reading.SetStrCreator(reading.GetStrCreator());
    EXPECT_EQ(modified(), 1);

    // A change of the carried tubes is the reading's change.
    modified.Reset();
    reading.SetExtend(CBWExtend());
    // Replacing the tubes gives exactly one announcement for the reading.
    EXPECT_EQ(modified(), 1);
}

TEST_F(MeasurementTest, CopiesAndAssignment)
{
    CBWSensorMeasurement source;
    FillSensorReading(source);

    // Copying from a pointer keeps every compared field, including the ID and the time.
    CBWSensorMeasurement copy(&source);
    ExpectSameSensorFields(copy, source);
    EXPECT_TRUE(copy.GetStrCreator().isNull()); // the creator text is not copied

    CBWSensorMeasurement assigned;
    // Counting starts before the assignment, which announces the change at least once.
    ModifiedCount modified(assigned);
    assigned = source;
    ExpectSameSensorFields(assigned, source);
    EXPECT_TRUE(assigned.GetStrCreator().isNull());
    EXPECT_GE(modified(), 1);

    CBWMoveMeasurement move;
    FillSensorReading(move);
    move.SetStartingPoint(CBWResultXy(4.0, 5.0));
    // On top of the sensor fields, the move reading copies and assigns its starting point.
    CBWMoveMeasurement moveCopy(&move);
    ExpectSameSensorFields(moveCopy, move);
    EXPECT_TRUE(moveCopy.GetStartingPoint() == CBWResultXy(4.0, 5.0));
    CBWMoveMeasurement moveAssigned;
    moveAssigned = move;
    EXPECT_TRUE(moveAssigned.GetStartingPoint() == CBWResultXy(4.0, 5.0));

    // The starting point's changes are the reading's.
    ModifiedCount moveModified(move);
    move.SetStartingPoint(CBWResultXy(4.0, 5.0));
    EXPECT_EQ(moveModified(), 2); // relayed assignment, then the reading's own
}

TEST_F(MeasurementTest, StateReachesTheTubes)
{
    CBWSensorMeasurement reading;
    CBWExtend tubes;
    MeasurementTubes(tubes);
    reading.SetExtend(tubes);
    // Setting the tubes leaves the reading modified.
    EXPECT_TRUE(reading.IsModified());
    // ClearState(true) clears the reading and its tubes, and SetState with true sets the flag on
    // both. ClearState(false) clears only the reading, so the tubes stay loaded.
    reading.ClearState(true);
    EXPECT_FALSE(reading.IsModified());
    EXPECT_FALSE(reading.GetExtend().IsModified());
    reading.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(reading.IsLoaded());
    EXPECT_TRUE(reading.GetExtend().IsLoaded());
    reading.ClearState(false);
    EXPECT_FALSE(reading.IsLoaded());
    EXPECT_TRUE(reading.GetExtend().IsLoaded());
}

TEST_F(MeasurementTest, RecordsRoundTrip)
{
    CBWSensorMeasurement sensor;
    FillSensorReading(sensor);
    CBWSensorMeasurement sensorIn;
    // ExpectSameRecord stores the first object and loads the record into the second. Unlike a
    // copy, the record brings the creator text, temperature and manual tube length along.
    ExpectSameRecord(sensor, sensorIn);
    ExpectSameSensorFields(sensorIn, sensor);
    EXPECT_EQ(sensorIn.GetStrCreator(), QString("someone"));
    EXPECT_EQ(sensorIn.GetTemperature().GetValue(), 21.5);
    EXPECT_EQ(sensorIn.GetExtend().GetManual().GetValue(), 5.0);

    CBWManualMeasurement manual;
    CBValue first;
    first = 0.12;
    CBValue second;
    second = -0.05;
    manual.SetValues(first, second);
    CBWManualMeasurement manualIn;
    ExpectSameRecord(manual, manualIn);
    EXPECT_TRUE(manualIn.GetResult() == manual.GetResult());
    EXPECT_EQ(manualIn.GetMeasurementID(), manual.GetMeasurementID());

    CBWMoveMeasurement move;
    FillSensorReading(move);
    move.SetStartingPoint(CBWResultXy(4.0, U));
    CBWMoveMeasurement moveIn;
    // The undefined Y of the starting point must survive the record as well.
    ExpectSameRecord(move, moveIn);
    ExpectSameSensorFields(moveIn, move);
    EXPECT_TRUE(moveIn.GetStartingPoint() == CBWResultXy(4.0, U));

    // Each record starts with its own head and nests its base's whole record.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(move.Serialize(archive)); }), 0);
    // The move head sits at byte 4, the nested sensor head 12 bytes later at 16, and the base head
    // at 28. The ID follows 8 bytes after the base head, at 36.
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4).toHex(), QByteArray("000e2ce8")); // 929000
    EXPECT_EQ(bytes.mid(16, 4).toHex(), QByteArray("000e1960")); // 924000
    EXPECT_EQ(bytes.mid(28, 4).toHex(), QByteArray("000dea80")); // 912000
    // The expected ID is built as big-endian bytes, the order in which it appears in the record.
    QByteArray id(4, '\0');
    qToBigEndian<qint32>(move.GetMeasurementID(), id.data());
    EXPECT_EQ(bytes.mid(36, 4).toHex(), id.toHex());
}

namespace {

// The fields of a sensor record in their stored order, each with a value
// away from its default.
const std::vector<std::function<void(CBArchive&)>>& SensorRecordFields()
{
    // Twelve writers, one per field, in the order a sensor record stores them after its base
    // record. The cut test writes the first k of them.
    static const std::vector<std::function<void(CBArchive&)>> fields = {
        [](CBArchive& a) {
            // Its Y at the first plane, 2.0, is the value the cut test reads back.
            CBMeasuredPoint point(1.0, 2.0, 3.0, 4.0, 30.0);
            point.Serialize(a);
        },
        [](CBArchive& a) {
            CBValue temperature;
            temperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
            temperature = 21.5;
            a << temperature;
        },
        [](CBArchive& a) { a << int(16); },
        [](CBArchive& a) { a << QString("S-100"); },
        [](CBArchive& a) { a << int(4); },
        [](CBArchive& a) {
            CBWExtend tubes;
            MeasurementTubes(tubes);
            tubes.Serialize(a);
        },
        [](CBArchive& a) { a << 2.5; },
        [](CBArchive& a) { a << QString("L-200"); },
        [](CBArchive& a) { a << QDate(2020, 1, 2); },
        [](CBArchive& a) { a << QDate(2021, 3, 4); },
        [](CBArchive& a) { a << 7.5; },
        [](CBArchive& a) { a << int(3); },
    };
    return fields;
}

} // namespace

TEST_F(MeasurementTest, SensorRecordCutAfterAnyField)
{
    const auto& fields = SensorRecordFields();
    // kept runs from zero to all twelve fields, so every cut is tried, including the whole record.
    for (size_t kept = 0; kept <= fields.size(); ++kept) {
        SCOPED_TRACE(testing::Message() << kept << " fields");
        // The body is stored under 924000, the sensor class ID seen in KindsAndNewReadingDefaults.
        ASSERT_EQ(StoreRecord(924000,
                      [&](CBArchive& archive) {
                          // The base record is written by hand: its head, the ID 42, a time, a
                          // text and false (which comes back as the used flag), then its end mark.
                          archive.WriteObjectID(912000);
                          archive << int(42) << QDateTime(QDate(2022, 5, 6), QTime(7, 8), Qt::UTC)
                                  << QString("c") << false;
                          archive.EndOfObject(912000);
                          for (size_t i = 0; i < kept; ++i)
                              fields[i](archive);
                      }),
            0);
        CBWSensorMeasurement in;
        ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
        EXPECT_EQ(in.GetMeasurementID(), 42);
        EXPECT_FALSE(in.IsUsedToAverage());
        // has(k) is true when field k, counted from zero, was written.
        const auto has = [&](size_t field) { return kept > field; };
        // A missing field leaves a zero value, not a fresh reading's default: the averaging count
        // reads 0 rather than 32, and the point is disabled.
        EXPECT_EQ(in.GetMeasuredPoint().GetYAtFirstPlane(), has(0) ? 2.0 : 0.0);
        EXPECT_EQ(in.GetMeasuredPoint().IsEnabled(), has(0));
        EXPECT_EQ(in.GetTemperature().GetValue(), has(1) ? 21.5 : 0.0);
        EXPECT_EQ(in.GetAveraging(), has(2) ? 16 : 0);
        EXPECT_EQ(in.GetSensorSerialNo(), has(3) ? QString("S-100") : QString());
        EXPECT_EQ(int(in.GetSensorType()), has(4) ? 4 : 0);
        EXPECT_EQ(in.GetExtend().GetTubeCount(), has(5) ? 2 : 0);
        EXPECT_EQ(in.GetAveragingValue(), has(6) ? 2.5 : 0.0);
        EXPECT_EQ(in.GetLaserSerialNo(), has(7) ? QString("L-200") : QString());
        EXPECT_EQ(in.GetSensorCalibrationDate(), has(8) ? QDate(2020, 1, 2) : QDate());
        EXPECT_EQ(in.GetLaserCalibrationDate(), has(9) ? QDate(2021, 3, 4) : QDate());
        // A record that ends before the auxiliary value is an older one.
        EXPECT_EQ(in.GetAuxValue(), has(10) ? 7.5 : U);
        // A missing laser type reads 0, which also differs from the fresh default of type 4.
        EXPECT_EQ(int(in.GetLaserType()), has(11) ? 3 : 0);
    }
}

TEST_F(MeasurementTest, OtherRecordsCutShort)
{
    // A manual record holding only its base record.
    ASSERT_EQ(StoreRecord(911000,
                  [](CBArchive& archive) {
                      CBWManualMeasurement base;
                      // Only the base class's Serialize writes here, so the manual reading's own
                      // fields are absent from the record.
                      base.CBWMeasurement::Serialize(archive);
                  }),
        0);
    CBWManualMeasurement manual;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(manual.Serialize(archive)); }), 0);
    // The missing first value loads as 0.
    EXPECT_EQ(manual.GetFirstValue().GetValue(), 0.0);

    // A move record without the extra point and the starting point.
    ASSERT_EQ(StoreRecord(929000,
                  [](CBArchive& archive) {
                      CBWSensorMeasurement base;
                      base.SetMeasuredPoint(1.0, 2.0, 30.0, U, 0.0, 0.0, 0.0);
                      base.Serialize(archive);
                  }),
        0);
    CBWMoveMeasurement move;
    // The starting point is set before loading, to show that the short record resets it to (0, 0)
    // rather than leaving it as it was.
    move.SetStartingPoint(CBWResultXy(4.0, 5.0));
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(move.Serialize(archive)); }), 0);
    EXPECT_EQ(move.GetResult().GetX(), 1.0);
    EXPECT_TRUE(move.GetStartingPoint() == CBWResultXy(0.0, 0.0));

    // A reading record of the wrong class fails the load.
    ASSERT_EQ(StoreRecord(911000, [](CBArchive&) {}), 0);
    CBWSensorMeasurement wrong;
    // The record carries the manual class ID, so the sensor reading's Serialize returns false and
    // the load reports 341003.
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(wrong.Serialize(archive)); }), 341003);
}
