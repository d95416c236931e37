/*
 * Checks CBSensorBaseMeasurement from the outside: what a new object holds, which setters signal
 * and when, copying and clearing, Check's error entry, the sensor type list and names, the two
 * distance validators, the turning direction taken from a run of angles, and the archive record in
 * both directions. A small counter connected to signalModified measures notifications, and each
 * test attaches it at the point from which counts matter. The fixture's WriteRecord builds records
 * by hand after a fixed head, so reading meets layouts the class does not produce itself, such as
 * extra or missing serial numbers and dates. Expected texts are compared literally.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using SensorPosition = CBSensorBaseMeasurement::ESensorPositionType;
// The two positions that own a serial number and a calibration date; the per-position getters and
// setters below are indexed with these, and any other value is ignored.
const SensorPosition kLaser = CBSensorBaseMeasurement::SENSOR_POSITION_LASER;
const SensorPosition kSensor = CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR;

// Counts signalModified emissions of one object from the moment the counter is built. The
// connected lambda keeps this object's address, so the counter must stay where it was created; a
// copy would never count.
struct SensorBaseSignalCounter {
    explicit SensorBaseSignalCounter(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

class SensorBaseMeasurementTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }

    // A record of the class written field by field, for records that the
    // class itself would never write.
    static void WriteRecord(CBArchive& archive, const std::function<void(CBArchive&)>& fields)
    {
        // Writes a record under the class ID of CBSensorBaseMeasurement: the base-class part of a
        // default object, then sensor type 4, laser position 1, a distance to the coupling of 250
        // and a distance to the laser of 80, then whatever the caller's fields write, then the end
        // marker. Every record-reading case below expects these four head values back.
        CBSensorBaseMeasurement base;
        archive.WriteObjectID(CBSensorBaseMeasurement::CLASS_ID);
        // The qualified call runs only the base-class Serialize; an unqualified call would write a
        // complete sensor-base record with its own fields and end marker nested inside this one.
        base.CBBaseMeasurement::Serialize(archive);
        CBValue distance;
        distance = 250.0;
        CBValue laser;
        laser = 80.0;
        archive << int(4) << int(1) << distance << laser;
        // The caller continues from here with the serial-number count, so the rest of the record
        // may be any length, cut short or with counts that do not match what follows.
        fields(archive);
        archive.EndOfObject(CBSensorBaseMeasurement::CLASS_ID);
    }
};

// A new object: both distances undefined with empty entered text yet already typed as distances,
// serial numbers reading as the text "undefined" rather than empty, null calibration dates,
// averaging index 3 and reference type 2.
TEST_F(SensorBaseMeasurementTest, NewMeasurementHoldsTheDefaults)
{
    CBSensorBaseMeasurement m;
    EXPECT_EQ(m.GetClassID(), 316000);
    EXPECT_EQ(m.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(m.GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_NORMAL);
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetValue(), k4test::kUndefined);
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetEnteredString(), "");
    EXPECT_EQ(m.GetDistanceFromSensorToLaser().GetValue(), k4test::kUndefined);
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_EQ(m.GetDistanceFromSensorToLaser().GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_EQ(m.GetSensorSerialNumber(kLaser), "undefined");
    EXPECT_EQ(m.GetSensorSerialNumber(kSensor), "undefined");
    EXPECT_EQ(m.GetSensorAveragingIndex(), 3);
    EXPECT_EQ(m.GetMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    EXPECT_TRUE(m.GetCalibrationDate(kLaser).isNull());
    EXPECT_TRUE(m.GetCalibrationDate(kSensor).isNull());
    EXPECT_EQ(m.GetReferenceType(), 2);
    EXPECT_TRUE(m.IsSensorBasedMeasurement());
    EXPECT_FALSE(m.IsEllipseMeasurement());
    EXPECT_TRUE(m.IsNew());
}

// Setters compare before storing: a value equal to the current one sends nothing and leaves the
// object new, and each real change sends exactly one signal.
TEST_F(SensorBaseMeasurementTest, SettersSignalOnlyChanges)
{
    CBSensorBaseMeasurement m;
    SensorBaseSignalCounter modified(m);
    const QString undefinedText("undefined");
    const QDate nullDate;
    // Each call repeats the value a new object already has.
    m.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    m.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_NORMAL);
    m.SetSensorAveragingIndex(3);
    m.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    m.SetSensorSerialNumber(kSensor, undefinedText);
    m.SetCalibrationDate(kLaser, nullDate);
    EXPECT_EQ(modified.count, 0);
    EXPECT_TRUE(m.IsNew());

    // Six real changes, one signal each, turning the object from new to modified.
    m.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    m.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    m.SetSensorAveragingIndex(9);
    m.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    m.SetSensorSerialNumber(kLaser, QString("L-1"));
    m.SetCalibrationDate(kSensor, QDate(2021, 3, 4));
    EXPECT_EQ(modified.count, 6);
    EXPECT_TRUE(m.IsModified());
    EXPECT_EQ(m.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
    EXPECT_EQ(m.GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    EXPECT_EQ(m.GetSensorAveragingIndex(), 9);
    EXPECT_EQ(m.GetMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    EXPECT_EQ(m.GetSensorSerialNumber(kLaser), "L-1");
    EXPECT_EQ(m.GetCalibrationDate(kSensor), QDate(2021, 3, 4));

    // Positions other than laser and sensor are neither stored nor reported.
    const SensorPosition outside = SensorPosition(2);
    m.SetSensorSerialNumber(outside, QString("X"));
    m.SetCalibrationDate(outside, QDate(2000, 1, 1));
    // A negative position is ignored like position 2; none of these three calls changes the count.
    m.SetSensorSerialNumber(SensorPosition(-1), QString("Y"));
    EXPECT_EQ(modified.count, 6);
    // An unknown position reads back the same "undefined" text and null date a new object reports,
    // not the values passed above.
    EXPECT_EQ(m.GetSensorSerialNumber(outside), "undefined");
    EXPECT_TRUE(m.GetCalibrationDate(outside).isNull());
    EXPECT_EQ(m.GetSensorSerialNumber(kLaser), "L-1");
}

// Distances keep both the number and the text as entered; repeating the same pair sends nothing.
TEST_F(SensorBaseMeasurementTest, DistancesStoreEntriesAndReportEdits)
{
    CBSensorBaseMeasurement m;
    SensorBaseSignalCounter modified(m);
    m.SetDistanceFromSensorToCoupling(120.5, "120.5");
    m.SetDistanceFromSensorToLaser(300, "300");
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetValue(), 120.5);
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetEnteredString(), "120.5");
    EXPECT_EQ(m.GetDistanceFromSensorToLaser().GetValue(), 300.0);
    // At least one signal per distance; how many a single set sends is left open.
    EXPECT_GE(modified.count, 2);

    const int before = modified.count;
    m.SetDistanceFromSensorToCoupling(120.5, "120.5");
    m.SetDistanceFromSensorToLaser(300, "300");
    EXPECT_EQ(modified.count, before);

    // An edit of the value object itself marks the measurement modified.
    m.ClearState(false);
    // The getter returns a reference to the stored value object, so assigning through it edits the
    // measurement itself and is reported through the measurement's own signal.
    m.GetDistanceFromSensorToLaser() = 42.0;
    EXPECT_GT(modified.count, before);
    EXPECT_TRUE(m.IsModified());
}

// SetMeasurementMode stores mode 5 as 0 but still signals on that call, even on a new object whose
// mode already reads 0; other modes are stored as given and signal only when they change.
TEST_F(SensorBaseMeasurementTest, TransientModeIsStoredAsNone)
{
    CBSensorBaseMeasurement m;
    SensorBaseSignalCounter modified(m);
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(5));
    EXPECT_EQ(m.GetMeasurementMode(), 0);
    EXPECT_EQ(modified.count, 1);

    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    EXPECT_EQ(m.GetMeasurementMode(), 2);
    EXPECT_EQ(modified.count, 2);
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    EXPECT_EQ(modified.count, 2);
    // From mode 2, mode 5 lands on 0, a real change, so the count goes from 2 to 3.
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(5));
    EXPECT_EQ(m.GetMeasurementMode(), 0);
    EXPECT_EQ(modified.count, 3);
}

// The copy constructor and assignment take every field across, while CopyDimensionsAndSensorSetup
// takes only the sensor type, the laser position and both distances.
TEST_F(SensorBaseMeasurementTest, CopiesAndSetupTransfer)
{
    CBSensorBaseMeasurement source;
    source.SetSensorType(CJXKorvathenSensor::ESensorType(0));
    source.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    source.SetDistanceFromSensorToCoupling(150, "150");
    source.SetDistanceFromSensorToLaser(400, "400.0");
    source.SetSensorSerialNumber(kLaser, QString("L7"));
    source.SetSensorSerialNumber(kSensor, QString("S9"));
    source.SetCalibrationDate(kLaser, QDate(2020, 2, 29));
    source.SetCalibrationDate(kSensor, QDate(2019, 12, 31));
    source.SetSensorAveragingIndex(7);
    source.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING);
    // Mode 6 survives both copies, unlike mode 5, which SetMeasurementMode stores as 0.
    source.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(6));
    source.SetStrCreator("kim");

    // Copied through the constructor that takes a pointer to the source.
    CBSensorBaseMeasurement copy(&source);
    CBSensorBaseMeasurement assigned;
    SensorBaseSignalCounter assignedSignals(assigned);
    assigned = source;
    // Assignment reports itself to the target's listeners at least once.
    EXPECT_GE(assignedSignals.count, 1);
    for (const CBSensorBaseMeasurement* m : { &copy, &assigned }) {
        EXPECT_EQ(m->GetSensorType(), 0);
        EXPECT_EQ(m->GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
        EXPECT_EQ(m->GetDistanceFromSensorToCoupling().GetValue(), 150.0);
        EXPECT_EQ(m->GetDistanceFromSensorToLaser().GetEnteredString(), "400.0");
        EXPECT_EQ(m->GetSensorSerialNumber(kLaser), "L7");
        EXPECT_EQ(m->GetSensorSerialNumber(kSensor), "S9");
        EXPECT_EQ(m->GetCalibrationDate(kLaser), QDate(2020, 2, 29));
        EXPECT_EQ(m->GetCalibrationDate(kSensor), QDate(2019, 12, 31));
        EXPECT_EQ(m->GetSensorAveragingIndex(), 7);
        EXPECT_EQ(m->GetMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING);
        EXPECT_EQ(m->GetMeasurementMode(), 6);
        EXPECT_EQ(m->GetStrCreator(), "kim");
        EXPECT_EQ(m->GetReferenceType(), 2);
    }

    // The coupling's set-up carries only the sensor and the two distances.
    CBSensorBaseMeasurement target;
    SensorBaseSignalCounter targetSignals(target);
    target.CopyDimensionsAndSensorSetup(source);
    EXPECT_GE(targetSignals.count, 1);
    EXPECT_EQ(target.GetSensorType(), 0);
    EXPECT_EQ(target.GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    EXPECT_EQ(target.GetDistanceFromSensorToCoupling().GetValue(), 150.0);
    EXPECT_EQ(target.GetDistanceFromSensorToLaser().GetValue(), 400.0);
    // Serial numbers, dates, averaging index 3, direction and mode stay at what a new object
    // holds.
    EXPECT_EQ(target.GetSensorSerialNumber(kLaser), "undefined");
    EXPECT_TRUE(target.GetCalibrationDate(kLaser).isNull());
    EXPECT_EQ(target.GetSensorAveragingIndex(), 3);
    EXPECT_EQ(target.GetMeasurementDirection(), 0);
    EXPECT_EQ(target.GetMeasurementMode(), 0);

    // Copying the same set-up again still tells the owner.
    const int before = targetSignals.count;
    target.CopyDimensionsAndSensorSetup(source);
    // Exactly one signal for an identical set-up, unlike the setters, which stay silent on equal
    // values.
    EXPECT_EQ(targetSignals.count, before + 1);
}

// ClearMeasurementData puts every field back to what a new object holds, including empty entered
// texts for the distances, and signals at least once.
TEST_F(SensorBaseMeasurementTest, ClearingReturnsToTheDefaults)
{
    CBSensorBaseMeasurement m;
    m.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    m.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    m.SetDistanceFromSensorToCoupling(150, "150");
    m.SetDistanceFromSensorToLaser(400, "400");
    m.SetSensorSerialNumber(kSensor, QString("S9"));
    m.SetCalibrationDate(kLaser, QDate(2020, 2, 29));
    m.SetSensorAveragingIndex(7);
    m.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));

    // Attached only after the setters, so the count below comes from the clearing alone.
    SensorBaseSignalCounter modified(m);
    m.ClearMeasurementData();
    EXPECT_GE(modified.count, 1);
    EXPECT_EQ(m.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(m.GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_NORMAL);
    EXPECT_FALSE(m.GetDistanceFromSensorToCoupling().IsDefined());
    EXPECT_EQ(m.GetDistanceFromSensorToCoupling().GetEnteredString(), "");
    EXPECT_FALSE(m.GetDistanceFromSensorToLaser().IsDefined());
    EXPECT_EQ(m.GetSensorSerialNumber(kSensor), "undefined");
    EXPECT_TRUE(m.GetCalibrationDate(kLaser).isNull());
    EXPECT_EQ(m.GetSensorAveragingIndex(), 3);
    EXPECT_EQ(m.GetMeasurementDirection(), 0);
    EXPECT_EQ(m.GetMeasurementMode(), 0);
    EXPECT_EQ(m.GetReferenceType(), 2);
}

// Only the distance to the coupling is required. Without it Check returns false, the last error
// reads the class ID 316000, and the newest history entry of g_Translator carries number 300006,
// that ID as sub number, the method and class names and the reason text.
TEST_F(SensorBaseMeasurementTest, CheckWantsTheDistanceToTheCoupling)
{
    CBSensorBaseMeasurement m;
    m.SetDistanceFromSensorToLaser(400, "400");
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(true), 316000);
    const CJXError& entry = g_Translator.GetHistoryEntry(0);
    EXPECT_EQ(entry.GetNumber(), 300006);
    EXPECT_EQ(entry.GetSubNumber(), 316000);
    EXPECT_EQ(entry.GetMethodName(), "Check");
    EXPECT_EQ(entry.GetClassName(), "CBSensorBaseMeasurement");
    EXPECT_EQ(entry.GetInfo(), "no distance to coupling");

    // The distance to the laser is not asked for here.
    CBSensorBaseMeasurement set;
    // A distance of 0 still counts as entered: Check passes and the last error reads 0.
    set.SetDistanceFromSensorToCoupling(0, "0");
    EXPECT_TRUE(set.Check());
    EXPECT_EQ(set.GetLastError(false), 0);
}

// The sensor type list is one shared object returned by reference, in the order 0, 1, 4; a change
// made through one reference shows in every later call.
TEST_F(SensorBaseMeasurementTest, SensorTypesAndNames)
{
    QLinkedList<CJXKorvathenSensor::ESensorType>& first = CBSensorBaseMeasurement::GetAvailableSensorTypes();
    QLinkedList<CJXKorvathenSensor::ESensorType>& second = CBSensorBaseMeasurement::GetAvailableSensorTypes();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(std::vector<int>(first.begin(), first.end()), (std::vector<int> { 0, 1, 4 }));

    // Types 0, 1 and 4 have names of their own; every other value, including 2, 6 and -1, gets the
    // same fallback text.
    const std::pair<int, QString> names[] = {
        { 0, "type zero" },
        { 1, "type one" },
        { 4, "type four" },
        { 2, "other type" },
        { 6, "other type" },
        { -1, "other type" },
    };
    for (const auto& name : names)
        EXPECT_EQ(CBSensorBaseMeasurement::GetSensorTypeName(CJXKorvathenSensor::ESensorType(name.first)),
            name.second)
            << name.first;
}

// The distance to the coupling is taken from -1000000 to 1000000 with both ends included, so 0 and
// negative values pass; the distance to the laser must be above 0 and at most 1000000, so 0 and -2
// fail while 0.001 passes. 1000000.5 fails both.
TEST_F(SensorBaseMeasurementTest, DistanceValidators)
{
    struct SCase {
        double value;
        bool toCoupling; // taken as the distance to the coupling
        bool toLaser; // taken as the distance to the laser
    };
    const SCase cases[] = {
        { 0.0, true, false },
        { -2.0, true, false },
        { -1000000.0, true, false },
        { 0.001, true, true },
        { 1000000.0, true, true },
        { 1000000.5, false, false },
        { -1000000.5, false, false },
    };
    for (auto validate : { &CBSensorBaseMeasurement::ValidateDistanceFromSensorToCoupling,
             &CBSensorBaseMeasurement::ValidateDistanceFromLaserToSensor }) {
        // Both validators are called through plain function pointers, so comparing the pointer is
        // how the loop knows which one it holds.
        const bool laser = validate == &CBSensorBaseMeasurement::ValidateDistanceFromLaserToSensor;
        QString message;
        // A null value pointer is refused before any range check, with the message "no value".
        EXPECT_FALSE(validate(nullptr, nullptr, message));
        EXPECT_EQ(message, "no value");

        for (const SCase& c : cases) {
            QString text;
            double value = c.value;
            const bool taken = laser ? c.toLaser : c.toCoupling;
            EXPECT_EQ(validate(&value, nullptr, text), taken) << c.value << " laser " << laser;
            // Acceptance leaves the message empty; refusal always fills it.
            EXPECT_EQ(text.isEmpty(), taken) << c.value;
            // The refusal names the range the distance takes.
            if (!taken) {
                EXPECT_EQ(text, laser ? "above 0 up to 1000000" : "range -1000000 to 1000000");
            }
        }
    }

    // The value objects refuse entries through them.
    CBSensorBaseMeasurement m;
    QString message;
    // Through the value objects, 2000000 lies outside the coupling range and is refused with a
    // message, while 20 lies inside the laser range.
    EXPECT_FALSE(m.GetDistanceFromSensorToCoupling().Validate(message, 2000000.0));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(m.GetDistanceFromSensorToLaser().Validate(message, 20.0));
}

// CalculateMeasurementDirection takes angles in measured order. By these cases, fewer than two
// angles give no direction, a step across 0 counts the short way round (350, 10, 30 rises by 20
// twice), half turns and repeats decide nothing, rises and falls that balance give none (10, 20,
// 10), one more rise tips it (10, 20, 10, 20), and angles below 0 or past 360 are taken as they
// come.
TEST_F(SensorBaseMeasurementTest, TurningDirectionOfAngleRuns)
{
    struct Case {
        std::vector<double> angles;
        CBBaseMeasurement::EMeasurementDirection direction;
    };
    const auto up = CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING;
    const auto down = CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING;
    const auto none = CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED;
    const Case cases[] = {
        { {}, none },
        { { 40 }, none },
        { { 10, 20, 30, 40 }, up },
        { { 40, 30, 20, 10 }, down },
        { { 350, 10, 30 }, up },
        { { 30, 10, 350, 330 }, down },
        { { 10, 20, 10 }, none },
        { { 10, 20, 10, 20 }, up },
        { { 0, 90, 180 }, up },
        { { 0, 270, 180 }, down },
        { { 300, 0, 60 }, up },
        { { 60, 0, 300 }, down },
        { { 0, 180, 0 }, none }, // half turns tell nothing
        { { 10, 10, 10 }, none },
        { { -30, -20, -10 }, up },
        { { 710, 730, 750 }, up },
    };
    for (const Case& c : cases) {
        // The function takes a Q3ValueList, so each case's vector is copied into one first.
        Q3ValueList<double> angles;
        for (double angle : c.angles)
            angles.append(angle);
        EXPECT_EQ(CBSensorBaseMeasurement::CalculateMeasurementDirection(angles), c.direction)
            << testing::PrintToString(c.angles);
    }
}

// Writes a fully set object, checks fixed points of its bytes, and reads them into a fresh object.
TEST_F(SensorBaseMeasurementTest, RecordRoundTrip)
{
    CBSensorBaseMeasurement stored;
    stored.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    stored.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    stored.SetDistanceFromSensorToCoupling(150, "150");
    stored.SetDistanceFromSensorToLaser(400, "400");
    stored.SetSensorSerialNumber(kLaser, QString("L7"));
    stored.SetSensorSerialNumber(kSensor, QString("S9"));
    stored.SetCalibrationDate(kLaser, QDate(2020, 2, 29));
    stored.SetCalibrationDate(kSensor, QDate(2019, 12, 31));
    stored.SetSensorAveragingIndex(7);
    stored.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    stored.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));

    k4test::RecordFile file;
    // Store and Load return 0 on success, which every record test asserts before looking further.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    // The first four bytes, taken as a big-endian number, equal the size of the whole file.
    EXPECT_EQ(bytes.mid(0, 4).toHex().toUInt(nullptr, 16), uint(bytes.size()));
    EXPECT_EQ(bytes.mid(4, 8), QByteArray::fromHex("0004d260000001dc")); // 316000, version 476
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("00049bb0")); // the base record first
    // Serial numbers, the averaging index twice, the direction, the dates.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("00000002"
                                                   "00000004004c0037"
                                                   "0000000400530039"
                                                   "00000007"
                                                   "00000007"
                                                   "00000002"
                                                   "00000002")));
    // The last twelve bytes are fixed: a count of 2 followed by two four-byte fields that change
    // with the calibration dates.
    EXPECT_TRUE(bytes.endsWith(
        QByteArray::fromHex("00000002") + QByteArray::fromHex("0025851d") + QByteArray::fromHex("002584e1")));

    CBSensorBaseMeasurement read;
    // The fresh object gets the measurement ID of the stored one, so the ID travels in the record.
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
    EXPECT_EQ(read.GetLaserPosition(), CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    EXPECT_EQ(read.GetDistanceFromSensorToCoupling().GetValue(), 150.0);
    EXPECT_EQ(read.GetDistanceFromSensorToCoupling().GetEnteredString(), "150");
    EXPECT_EQ(read.GetDistanceFromSensorToLaser().GetValue(), 400.0);
    EXPECT_EQ(read.GetSensorSerialNumber(kLaser), "L7");
    EXPECT_EQ(read.GetSensorSerialNumber(kSensor), "S9");
    EXPECT_EQ(read.GetCalibrationDate(kLaser), QDate(2020, 2, 29));
    EXPECT_EQ(read.GetCalibrationDate(kSensor), QDate(2019, 12, 31));
    EXPECT_EQ(read.GetSensorAveragingIndex(), 7);
    EXPECT_EQ(read.GetMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    EXPECT_EQ(read.GetMeasurementMode(), 2);
    EXPECT_EQ(read.GetMeasurementID(), stored.GetMeasurementID());
}

// Hand-written records with layouts the class does not write, each read into a fresh object.
TEST_F(SensorBaseMeasurementTest, RecordsTheClassNeverWrites)
{
    struct Case {
        const char* what;
        std::function<void(CBArchive&)> fields;
        QString laserSerial;
        QString sensorSerial;
        int averaging;
        int direction;
        QDate laserDate;
        QDate sensorDate;
    };
    const QDate d1(2018, 1, 2);
    const QDate d2(2017, 3, 4);
    // After WriteRecord's fixed head each case writes a serial-number count and that many strings,
    // two averaging values, the direction, then a date count and that many dates, or stops early.
    const Case cases[] = {
        { "second averaging copy stays",
            [&](CBArchive& a) {
                // Averaging 5 then 8: the second value is the one kept.
                a << int(2) << QString("A") << QString("B") << int(5) << int(8) << int(1) << int(2) << d1
                  << d2;
            },
            "A", "B", 8, 1, d1, d2 },
        { "ends after the direction",
            [](CBArchive& a) { a << int(2) << QString("A") << QString("B") << int(5) << int(5) << int(2); },
            "A", "B", 5, 2, QDate(), QDate() },
        { "three serial numbers",
            [&](CBArchive& a) {
                // Three serial numbers and three dates: the third of each is read past and
                // dropped, and the fields after it still line up.
                a << int(3) << QString("A") << QString("B") << QString("C") << int(6) << int(6) << int(1)
                  << int(3) << d1 << d2 << d1;
            },
            "A", "B", 6, 1, d1, d2 },
        { "one serial number, one date",
            [&](CBArchive& a) { a << int(1) << QString("A") << int(4) << int(4) << int(0) << int(1) << d2; },
            "A", "", 4, 0, d2, QDate() },
        { "no serial numbers", [&](CBArchive& a) { a << int(-5) << int(4) << int(4) << int(0) << int(0); },
            "", "", 4, 0, QDate(), QDate() },
    };
    // Each case gets its own file, so one case's bytes never reach the next.
    for (const Case& c : cases) {
        k4test::RecordFile file;
        ASSERT_EQ(file.Store([&](CBArchive& a) { WriteRecord(a, c.fields); }), 0) << c.what;
        CBSensorBaseMeasurement read;
        ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)) << c.what; }), 0) << c.what;
        EXPECT_EQ(read.GetSensorType(), 4) << c.what;
        EXPECT_EQ(read.GetLaserPosition(), 1) << c.what;
        EXPECT_EQ(read.GetDistanceFromSensorToCoupling().GetValue(), 250.0) << c.what;
        EXPECT_EQ(read.GetDistanceFromSensorToLaser().GetValue(), 80.0) << c.what;
        // A serial number missing from the record reads as empty text, not as the "undefined" of a
        // new object; a count of -5 reads no strings at all.
        EXPECT_EQ(read.GetSensorSerialNumber(kLaser), c.laserSerial) << c.what;
        EXPECT_EQ(read.GetSensorSerialNumber(kSensor), c.sensorSerial) << c.what;
        EXPECT_EQ(read.GetSensorAveragingIndex(), c.averaging) << c.what;
        EXPECT_EQ(read.GetMeasurementDirection(), c.direction) << c.what;
        EXPECT_EQ(read.GetCalibrationDate(kLaser), c.laserDate) << c.what;
        EXPECT_EQ(read.GetCalibrationDate(kSensor), c.sensorDate) << c.what;
    }
}

// Counts far beyond the record's end, then a record cut short.
TEST_F(SensorBaseMeasurementTest, DamagedCountsEndWithTheRecord)
{
    // A count far beyond the record reads what is there and stops.
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([](CBArchive& a) {
        // The serial count is 0x7fffffff but only one string follows.
        WriteRecord(a, [](CBArchive& f) { f << int(0x7fffffff) << QString("A"); });
    }),
        0);
    CBSensorBaseMeasurement read;
    // The results of Load and Serialize are left unchecked here; only the fields read matter.
    file.Load([&](CBArchive& a) { read.Serialize(a); });
    EXPECT_EQ(read.GetSensorSerialNumber(kLaser), "A");
    EXPECT_EQ(read.GetSensorSerialNumber(kSensor), "");

    ASSERT_EQ(file.Store([](CBArchive& a) {
        // No serial numbers, averaging 3 twice, direction 1, then a huge date count with no dates
        // behind it.
        WriteRecord(a, [](CBArchive& f) { f << int(0) << int(3) << int(3) << int(1) << int(0x7fffffff); });
    }),
        0);
    CBSensorBaseMeasurement dates;
    // Serialize still succeeds, and the dates stay null.
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(dates.Serialize(a)); }), 0);
    EXPECT_TRUE(dates.GetCalibrationDate(kLaser).isNull());
    EXPECT_EQ(dates.GetSensorAveragingIndex(), 3);

    // A record cut short inside the base part fails without touching more.
    QByteArray bytes = file.Bytes();
    // Keeping 20 bytes leaves only four bytes past offset 16, where RecordRoundTrip finds the base
    // record starting.
    ASSERT_TRUE(file.SetBytes(bytes.left(20)));
    CBSensorBaseMeasurement cut;
    // Load reports failure and Serialize returns false.
    EXPECT_NE(file.Load([&](CBArchive& a) { EXPECT_FALSE(cut.Serialize(a)); }), 0);
}
