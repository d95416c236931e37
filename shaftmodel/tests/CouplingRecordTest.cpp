/*
 * Tests the byte record a coupling writes and reads, along with copying, flipping and the
 * coupling's pipe-strain list. Records are taken from a RecordFile as raw bytes. Some tests then
 * patch those bytes, by finding a nested record through its class ID and the archive version, or a
 * measurement count through the type words after it. Every such patch must also rewrite the
 * big-endian length at offset 0, or the record no longer matches its outer length. The remaining
 * tests drive assignment, FlipCoupling, CopyToleranceTable and the pipe-strain methods directly
 * and check the values and signals that follow.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The offset of the record of the class, found by its class ID and the
// archive version behind it; -1 when there is none.
int CouplingRecordFind(const QByteArray& bytes, int classID, int from = 0)
{
    // A record begins with its length, then the class ID and the archive version, all big-endian
    // 32-bit words. The search matches the last two words and steps back 4 bytes to the length.
    QByteArray head(8, '\0');
    qToBigEndian<quint32>(quint32(classID), head.data());
    qToBigEndian<quint32>(quint32(CBArchive::ARCHIVE_VERSION), head.data() + 4);
    const int at = bytes.indexOf(head, from);
    // A match in the first four bytes leaves no room for a length word, so it counts as not found.
    return at < 4 ? -1 : at - 4;
}

quint32 CouplingRecordLength(const QByteArray& bytes, int offset)
{
    // Reads the big-endian length word at the start of the record at offset. The length covers the
    // whole record, length word included.
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

// The offset of a manual measurement used as a mark: its X offset.
double CouplingRecordMark(const CBCoupling& coupling, long index)
{
    // Stays -1 if GetOffset leaves it alone.
    double offset = -1.0;
    coupling.GetMeasurementAt(index)->GetOffset(offset, DIRECTION_X);
    return offset;
}

class CouplingRecordTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }

    // Appends manual measurements whose X offsets are 0.01 * (first + i).
    void AddManual(CBCoupling& coupling, int count, int first = 0)
    {
        // Only supplies the coupling type and format that SetValues needs to turn a manual entry
        // into a measurement.
        CBBaseCoupling values;
        values.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
        values.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET);
        for (int i = 0; i < count; ++i) {
            CBManualMeasurement manual;
            // With first = 60 and count = 140 the marks run from 0.60 to 1.99; each measurement
            // can be found again by its mark.
            ASSERT_TRUE(manual.SetValues(0.5, 0.01 * (first + i), DIRECTION_X, values));
            ASSERT_TRUE(coupling.AddMeasurement(manual, true)) << i;
        }
    }

    QByteArray Stored(CBCoupling& coupling)
    {
        // Store returns 0 on success. The bytes returned are the whole file RecordFile wrote.
        EXPECT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(coupling.Serialize(archive)); }), 0);
        return m_File.Bytes();
    }

    long Load(CBCoupling& coupling, const QByteArray& bytes)
    {
        EXPECT_TRUE(m_File.SetBytes(bytes));
        // The Serialize result is not checked here, so tests that feed damaged bytes rely on
        // Load's return code or on GetLastError.
        return m_File.Load([&](CBArchive& archive) { coupling.Serialize(archive); });
    }

    // Built per test; the limit tests change entries of its limits through operator->.
    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(CouplingRecordTest, RecordRoundTripsEveryStoredPart)
{
    CBCoupling source;
    source.SetName("Spacer A", true);
    source.SetCouplingType(CBBaseCoupling::CT_SPACER);
    source.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET_LEFT);
    source.GetCouplingLength().SetValueAndString(300.0, "300");
    source.GetDiameter().SetValueAndString(120.0, "120");
    source.SetRPM(2950.0, "2950");
    source.SetRpmMeasured(true);
    source.SetTargetsEnabled(true);
    source.SetUserChosenTolerance(true);
    source.SetToleranceType(CBTolerance::TOLERANCE_MAX_VALUE);
    source.GetToleranceMaxValue().SetValues(0.05, 0.04, DIRECTION_X);
    source.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(4));
    source.SetDistFromSensorToCoupling(150.0, "150");
    source.SetDistFromSensorToLaser(400.0, "400");
    source.GetTarget().SetManualLength(20.0, "20");
    // Marks 0.00, 0.01 and 0.02. Only index 1 is used to average, and it is also the selected one.
    AddManual(source, 3);
    source.GetMeasurementAt(1)->SetUsedToAverage(true);
    source.SetSelectedMeasurement(1, false);
    source.SetFixedMovePointResults({ 0.1, 0.002 }, { 0.3, 0.004 }, 0.5, 0.6);
    source.SetInitShaftResultsForMoveMeasurement({ 0.7, 0.8 }, { 0.9, 1.0 });
    // A sensor type given as a raw number and checked as 3 after reading.
    source.SetCouplingSensorType(CJXKorvathenSensor::ESensorType(3));
    CBVVibroMeasurement reading;
    reading.SetValue(2.5);
    reading.SetCreator("Vera");
    // The environment reading is set to 2.5 first. The same object, changed to 4.5, is then added
    // as a separate vibration measurement, so the two values show which is which.
    source.SetEnvironmentVibrationMeasurement(reading);
    reading.SetValue(4.5);
    ASSERT_TRUE(source.AddVibrationMeasurement(reading));
    source.SetMoveInitialAngle(30.0, true);
    CBPipeStrainMeasurement strain;
    strain.SetSpacerLength(300.0);
    ASSERT_TRUE(source.AddPipeStrainMeasurement(strain));
    source.SetCardanBracketType(CBCoupling::CARDAN_BRACKET_3);
    source.SetCardanLength(800.0, "800");
    source.SetCardanOffset(12.0, "12");
    source.SetCardanArticulationAngle(3.0, "3");

    const QByteArray bytes = Stored(source);
    // The outer length must equal the file size, and the word after it, where CouplingRecordFind
    // expects a class ID, must be 307000.
    EXPECT_EQ(CouplingRecordLength(bytes, 0), quint32(bytes.size()));
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 307000u);

    CBCoupling read;
    ASSERT_EQ(Load(read, bytes), 0);
    EXPECT_EQ(read.GetName(), "Spacer A");
    EXPECT_EQ(read.GetCouplingType(), CBBaseCoupling::CT_SPACER);
    EXPECT_EQ(read.GetCouplingFormat(), CBBaseCoupling::CF_ANGLE_OFFSET_LEFT);
    EXPECT_EQ(read.GetCouplingLength().GetValue(), 300.0);
    EXPECT_EQ(read.GetRPM().GetValue(), 2950.0);
    EXPECT_TRUE(read.IsRpmMeasured());
    EXPECT_TRUE(read.IsTargetEnabled());
    // Expected true although the test enables it only through the user-chosen tolerance and the
    // tolerance type.
    EXPECT_TRUE(read.IsToleranceEnabled());
    EXPECT_TRUE(read.IsUserChosenTolerance());
    EXPECT_EQ(read.GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    double limit = 0.0;
    double sourceLimit = 1.0;
    // The value read is compared with the source's own value, not with 0.05.
    ASSERT_TRUE(read.GetToleranceMaxValue().GetFirstValue(limit, DIRECTION_X, 1));
    ASSERT_TRUE(source.GetToleranceMaxValue().GetFirstValue(sourceLimit, DIRECTION_X, 1));
    EXPECT_EQ(limit, sourceLimit);
    EXPECT_EQ(read.GetMeasurementMode(), 4);
    EXPECT_EQ(read.GetDistFromSensorToCoupling().GetValue(), 150.0);
    EXPECT_EQ(read.GetDistFromSensorToLaser().GetValue(), 400.0);
    EXPECT_TRUE(read.GetTarget().IsAnyManualFlagSet());
    ASSERT_EQ(read.GetNumberOfMeasurements(), 3);
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetMeasurementAt(i)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
        EXPECT_NEAR(CouplingRecordMark(read, i), 0.01 * i, 1e-12);
        EXPECT_EQ(read.GetMeasurementAt(i)->GetUsedToAverage(), i == 1) << i;
        // Each measurement read back must point at the coupling that read it.
        EXPECT_EQ(read.GetMeasurementAt(i)->GetCoupling(), &read);
    }
    EXPECT_EQ(read.GetSelectedMeasurement(), 1);
    EXPECT_EQ(read.GetFixedMovePointOffset(DIRECTION_X), 0.1);
    EXPECT_EQ(read.GetFixedMovePointOffset(DIRECTION_Y), 0.3);
    EXPECT_EQ(read.GetFixedMovePointAngle(DIRECTION_X), 0.002);
    EXPECT_EQ(read.GetFixedMovePointAngle(DIRECTION_Y), 0.004);
    EXPECT_EQ(read.GetFixedMovePointSensorOffset(DIRECTION_X), 0.5);
    EXPECT_EQ(read.GetFixedMovePointSensorOffset(DIRECTION_Y), 0.6);
    // The shafts at the start of a move are not stored.
    EXPECT_EQ(read.GetInitShaftOffset(DIRECTION_X), 0.0);
    EXPECT_EQ(read.GetCouplingSensorType(), 3);
    EXPECT_EQ(read.GetEnvironmentVibrationMeasurement().GetValue(), 2.5);
    EXPECT_EQ(read.GetEnvironmentVibrationMeasurement().GetCreator(), "Vera");
    ASSERT_EQ(read.GetNumberOfVibrationMeasurements(), 1u);
    EXPECT_EQ(read.GetVibrationMeasurementAt(0)->GetValue(), 4.5);
    EXPECT_EQ(read.GetMoveInitialAngle(), 30.0);
    EXPECT_TRUE(read.IsMoveInitialAngleManual());
    ASSERT_EQ(read.GetNumberOfPipeStrainMeasurements(), 1u);
    // The pipe strain check read back must be tied to the new coupling too.
    EXPECT_EQ(read.GetPipeStrainMeasurementAt(0)->GetFirstMeasurement().GetCoupling(), &read);
    EXPECT_EQ(read.GetCardanBracketType(), CBCoupling::CARDAN_BRACKET_3);
    EXPECT_EQ(read.GetCardanLength().GetValue(), 800.0);
    EXPECT_EQ(read.GetCardanOffset().GetValue(), 12.0);
    EXPECT_EQ(read.GetCardanArticulationAngle().GetValue(), 3.0);

    // The reserved boolean behind the flags is always written false.
    int offset = 12;
    // Skips three nested records by their own lengths, starting after the length, class ID and
    // version words (offset 12).
    offset += int(CouplingRecordLength(bytes, offset)); // train element
    offset += int(CouplingRecordLength(bytes, offset)); // value set
    offset += int(CouplingRecordLength(bytes, offset)); // speed
    // Then a word that must be 3, followed by the reserved boolean byte.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + offset), 0x3u);
    EXPECT_EQ(bytes.at(offset + 4), '\0');

    // Written again, the read coupling gives the same bytes.
    EXPECT_EQ(Stored(read), bytes);
}

// The index-2 limit is set high while storing so all 60 measurements are written, then lowered to
// 50 before reading.
TEST_F(CouplingRecordTest, ReadingKeepsTheNewestMeasurementsTheLimitAllows)
{
    m_Settings->limits[2] = 100;
    CBCoupling source;
    AddManual(source, 60);
    struct {
        long stored;
        long read;
    } const cases[] = { { 55, 49 }, { 50, 49 }, { 49, 49 }, { 3, 3 } };
    for (const auto& entry : cases) {
        m_Settings->limits[2] = 100;
        source.SetSelectedMeasurement(entry.stored, false);
        const QByteArray bytes = Stored(source);
        m_Settings->limits[2] = 50;
        CBCoupling read;
        ASSERT_EQ(Load(read, bytes), 0);
        ASSERT_EQ(read.GetNumberOfMeasurements(), 50);
        // The oldest ten are dropped, so the first kept one has mark 0.10 and the last 0.59.
        EXPECT_NEAR(CouplingRecordMark(read, 0), 0.10, 1e-12);
        EXPECT_NEAR(CouplingRecordMark(read, 49), 0.59, 1e-12);
        EXPECT_EQ(read.GetSelectedMeasurement(), entry.read) << entry.stored;
    }

    // The fixed bound holds whatever the setting allows: a record of 210
    // measurements (ten more of the first in front) gives the newest 200.
    m_Settings->limits[2] = 300;
    // Marks 0.60 to 1.99 follow the 60 already there, giving 200.
    AddManual(source, 140, 60);
    ASSERT_EQ(source.GetNumberOfMeasurements(), 200);
    QByteArray bytes = Stored(source);
    // The count 200 followed by the first type word 2 marks where the measurement list starts.
    QByteArray head(8, '\0');
    qToBigEndian<quint32>(200, head.data());
    qToBigEndian<quint32>(2, head.data() + 4);
    const int count = bytes.indexOf(head);
    ASSERT_GT(count, 0);
    // After the count word come 200 type words, then the first measurement record.
    const int records = count + 4 + 200 * 4;
    const QByteArray first = bytes.mid(records, int(CouplingRecordLength(bytes, records)));
    QByteArray type(4, '\0');
    qToBigEndian<quint32>(2, type.data());
    // The copies of the first record go in before the originals. The ten extra type words are then
    // inserted at the same place, so they end up after the existing 200 type words and in front of
    // the copies.
    bytes.insert(records, first.repeated(10));
    bytes.insert(records, type.repeated(10));
    // Count and outer length are patched to match the 210 entries.
    qToBigEndian<quint32>(210, bytes.data() + count);
    qToBigEndian<quint32>(quint32(bytes.size()), bytes.data());
    CBCoupling read;
    ASSERT_EQ(Load(read, bytes), 0);
    ASSERT_EQ(read.GetNumberOfMeasurements(), 200);
    // Dropping the oldest ten removes exactly the inserted copies, so index 0 is the original mark
    // 0.0 and index 199 is 1.99.
    EXPECT_NEAR(CouplingRecordMark(read, 0), 0.0, 1e-12);
    EXPECT_NEAR(CouplingRecordMark(read, 199), 1.99, 1e-12);
}

TEST_F(CouplingRecordTest, ShortRecordGivesTheDefaults)
{
    CBCoupling source;
    // Set only so there is something a short record must reset.
    source.SetMoveInitialAngle(30.0, true);
    CBVVibroMeasurement reading;
    ASSERT_TRUE(source.AddVibrationMeasurement(reading));
    QByteArray bytes = Stored(source);
    // The record ends after the coupling sensor type: before the reserved
    // index and flag in front of the environment's reading.
    const int environment = CouplingRecordFind(bytes, CBVVibroMeasurement::CLASS_ID);
    ASSERT_GT(environment, 5);
    bytes.truncate(environment - 5);
    qToBigEndian<quint32>(quint32(bytes.size()), bytes.data());

    CBCoupling read;
    // Filled before loading so the test can see that a short record clears the lists and the angle
    // rather than leaving them.
    read.AddVibrationMeasurement(reading);
    CBPipeStrainMeasurement strain;
    read.AddPipeStrainMeasurement(strain);
    read.SetMoveInitialAngle(10.0, true);
    ASSERT_EQ(Load(read, bytes), 0);
    EXPECT_EQ(read.GetNumberOfVibrationMeasurements(), 0u);
    EXPECT_EQ(read.GetNumberOfPipeStrainMeasurements(), 0u);
    // The environment reading is expected to be kUndefined.
    EXPECT_FALSE(read.GetEnvironmentVibrationMeasurement().GetValue() != k4test::kUndefined);
    // No move point to take it from.
    EXPECT_EQ(read.GetMoveInitialAngle(), k4test::kUndefined);
    EXPECT_FALSE(read.IsMoveInitialAngleManual());
    // The cardan bracket also falls back to none.
    EXPECT_EQ(read.GetCardanBracketType(), CBCoupling::CARDAN_BRACKET_NONE);
}

TEST_F(CouplingRecordTest, SpacerDistanceOfAnOlderWriterFillsTheSensorSetup)
{
    // Records that differ only in the sensor setup's and the spacer's
    // distance: the sensor setup of a coupling without distance goes into
    // the record of one with a distance.
    const auto spacer = [](double distance) {
        auto coupling = std::make_unique<CBCoupling>();
        coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
        if (distance != k4test::kUndefined)
            coupling->SetDistFromSensorToCoupling(distance, "");
        return coupling;
    };
    const QByteArray without = Stored(*spacer(k4test::kUndefined));
    const int setupWithout = CouplingRecordFind(without, CBSensorBaseMeasurement::CLASS_ID);
    ASSERT_GT(setupWithout, 0);
    // The sensor setup record of a coupling without distance, used as the empty setup.
    const QByteArray emptySetup = without.mid(setupWithout, int(CouplingRecordLength(without, setupWithout)));

    struct {
        double spacerDistance;
        double expected;
    } const cases[] = { { 250.0, 250.0 }, { 0.0, k4test::kUndefined } };
    for (const auto& entry : cases) {
        QByteArray bytes = Stored(*spacer(entry.spacerDistance));
        const int setup = CouplingRecordFind(bytes, CBSensorBaseMeasurement::CLASS_ID);
        ASSERT_GT(setup, 0);
        // Swaps in the empty setup record and repatches the outer length, since the two records
        // may differ in size.
        bytes.replace(setup, int(CouplingRecordLength(bytes, setup)), emptySetup);
        qToBigEndian<quint32>(quint32(bytes.size()), bytes.data());
        CBCoupling read;
        ASSERT_EQ(Load(read, bytes), 0);
        EXPECT_EQ(read.GetDistFromSensorToCoupling().GetValue(), entry.expected) << entry.spacerDistance;
    }
}

TEST_F(CouplingRecordTest, DamagedMeasurementListsAreRefused)
{
    CBCoupling source;
    AddManual(source, 2);
    const QByteArray bytes = Stored(source);
    // The measurement count stands in front of the types: 2, then 2, 2.
    QByteArray types(12, '\0');
    qToBigEndian<quint32>(2, types.data());
    qToBigEndian<quint32>(2, types.data() + 4);
    qToBigEndian<quint32>(2, types.data() + 8);
    const int count = bytes.indexOf(types);
    ASSERT_GT(count, 0);

    QByteArray huge = bytes;
    // A count of one million must be refused with ERROR_BAD_LENGTH, and no measurement may be
    // kept.
    qToBigEndian<quint32>(1000000, huge.data() + count);
    CBCoupling read;
    EXPECT_EQ(Load(read, huge), CBArchive::ERROR_BAD_LENGTH);
    EXPECT_EQ(read.GetNumberOfMeasurements(), 0);

    QByteArray badType = bytes;
    // Replaces the second type word with 12; the coupling must record error 307006, which is
    // compared as given.
    qToBigEndian<quint32>(12, badType.data() + count + 8);
    CBCoupling other;
    Load(other, badType);
    EXPECT_EQ(other.GetLastError(false), 307006);
}

TEST_F(CouplingRecordTest, AssignmentCopiesEverythingAndReportsAListItCannotCopy)
{
    CBCoupling source;
    source.SetRPM(1200.0, "1200");
    source.SetCouplingType(CBBaseCoupling::CT_CARDAN);
    source.SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    AddManual(source, 2);
    CBVVibroMeasurement reading;
    source.AddVibrationMeasurement(reading);
    CBPipeStrainMeasurement strain;
    source.AddPipeStrainMeasurement(strain);
    source.SetInitShaftResultsForMoveMeasurement({ 0.7, 0.8 }, { 0.9, 1.0 });
    source.SetMoveInitialAngle(45.0, false);
    source.SetCardanOffset(5.0, "5");

    CBCoupling target;
    // Assignment must emit signalClearMovePointsCacheFlag exactly once.
    QSignalSpy cache(&target, &CBTrainElement::signalClearMovePointsCacheFlag);
    target = source;
    EXPECT_EQ(target.GetRPM().GetValue(), 1200.0);
    EXPECT_EQ(target.GetCouplingType(), CBBaseCoupling::CT_CARDAN);
    EXPECT_EQ(target.GetToleranceType(), CBTolerance::TOLERANCE_SLIDING_FRICTION);
    EXPECT_EQ(target.GetElementID(), source.GetElementID());
    ASSERT_EQ(target.GetNumberOfMeasurements(), 2);
    // The measurements are new objects, not pointers shared with the source.
    EXPECT_NE(target.GetMeasurementAt(0), source.GetMeasurementAt(0));
    EXPECT_EQ(target.GetNumberOfVibrationMeasurements(), 1u);
    EXPECT_EQ(target.GetNumberOfPipeStrainMeasurements(), 1u);
    // Unlike storing, assignment carries the move-start shaft results.
    EXPECT_EQ(target.GetInitShaftAngle(DIRECTION_Y), 1.0);
    EXPECT_EQ(target.GetMoveInitialAngle(), 45.0);
    EXPECT_EQ(target.GetCardanOffset().GetValue(), 5.0);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(target.GetLastError(false), 0);
}

TEST_F(CouplingRecordTest, FlippingASpacerExchangesItsDiametersAndSide)
{
    CBCoupling spacer;
    spacer.SetCouplingType(CBBaseCoupling::CT_SPACER);
    spacer.GetDiameter().SetValueAndString(120.0, "120");
    // Only the right-hand diameter is defined before the flip.
    spacer.GetLeftDiameter().SetUndefined();
    ASSERT_TRUE(spacer.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET_LEFT));
    ASSERT_FALSE(spacer.GetLeftDiameter().IsDefined());
    spacer.GetToleranceMaxValue().SetValues(0.05, 0.02, DIRECTION_X);
    spacer.GetToleranceMaxValue().SetValues(0.03, 0.01, DIRECTION_Y);
    // A copy of the tolerance flipped on its own, tied to the spacer without signals. It gives the
    // values the flipped coupling must show.
    CBToleranceMaxValue expected(&spacer.GetToleranceMaxValue(), nullptr, nullptr);
    expected.SetCouplingSilent(&spacer);
    expected.Flip();

    QSignalSpy changes(&spacer, &CBObject::signalChangeHappen);
    spacer.FlipCoupling();
    EXPECT_EQ(spacer.GetLeftDiameter().GetValue(), 120.0);
    EXPECT_FALSE(spacer.GetDiameter().IsDefined());
    EXPECT_EQ(spacer.GetCouplingFormat(), CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double flipped = 0.0;
        double wanted = 1.0;
        spacer.GetToleranceMaxValue().GetFirstValue(flipped, direction, 1);
        expected.GetFirstValue(wanted, direction, 1);
        EXPECT_EQ(flipped, wanted) << direction;
    }
    ASSERT_FALSE(changes.isEmpty());
    // The last signalChangeHappen must carry 0 and 4 as its first two arguments, compared as
    // given.
    EXPECT_EQ(changes.back().at(0).toLongLong(), 0);
    EXPECT_EQ(changes.back().at(1).toLongLong(), 4);

    struct {
        CBBaseCoupling::ECouplingFormat format;
        CBBaseCoupling::ECouplingFormat flipped;
    } const formats[] = {
        { CBBaseCoupling::CF_GAP_OFFSET_LEFT, CBBaseCoupling::CF_GAP_OFFSET_RIGHT },
        { CBBaseCoupling::CF_GAP_OFFSET_RIGHT, CBBaseCoupling::CF_GAP_OFFSET_LEFT },
        { CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT, CBBaseCoupling::CF_ANGLE_OFFSET_LEFT },
        { CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT },
    };
    for (const auto& entry : formats) {
        CBCoupling coupling;
        coupling.SetCouplingType(CBBaseCoupling::CT_SPACER);
        coupling.SetCouplingFormat(entry.format);
        ASSERT_EQ(coupling.GetCouplingFormat(), entry.format);
        coupling.FlipCoupling();
        EXPECT_EQ(coupling.GetCouplingFormat(), entry.flipped) << entry.format;
    }
}

TEST_F(CouplingRecordTest, FlippingOtherTypesKeepsDiametersAndFormat)
{
    CBCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET);
    ASSERT_EQ(coupling.GetCouplingFormat(), CBBaseCoupling::CF_ANGLE_OFFSET);
    coupling.GetDiameter().SetValueAndString(100.0, "100");
    QSignalSpy tolerance(&coupling.GetToleranceMaxValue(), &CBObject::signalModified);
    coupling.FlipCoupling();
    EXPECT_EQ(coupling.GetDiameter().GetValue(), 100.0);
    // For a short flex the left diameter reads 100 as well, and the diameter keeps its value
    // through the flip.
    EXPECT_EQ(coupling.GetLeftDiameter().GetValue(), 100.0);
    EXPECT_EQ(coupling.GetCouplingFormat(), CBBaseCoupling::CF_ANGLE_OFFSET);
    // The flip must still touch the tolerance, emitting signalModified at least once.
    EXPECT_GE(tolerance.count(), 1);
}

TEST_F(CouplingRecordTest, ToleranceTableIsTakenOver)
{
    CBCoupling source;
    source.GetToleranceTable().SetName("Pumps");
    CBCoupling coupling;
    coupling.GetToleranceTable().SetName("Own");
    // A null source leaves the coupling's own table unchanged.
    coupling.CopyToleranceTable(nullptr);
    EXPECT_EQ(coupling.GetToleranceTable().GetName(), "Own");
    coupling.CopyToleranceTable(&source);
    EXPECT_EQ(coupling.GetToleranceTable().GetName(), "Pumps");
    // Linked to its new coupling: it follows the coupling's type.
    coupling.SetCouplingType(CBBaseCoupling::CT_CARDAN);
    // The table taken over follows the type of its new coupling, not the source's type.
    EXPECT_EQ(coupling.GetToleranceTable().GetCouplingType(), CBBaseCoupling::CT_CARDAN);
}

TEST_F(CouplingRecordTest, PipeStrainChecksAreCopiesOwnedByTheCoupling)
{
    CBCoupling coupling;
    CBPipeStrainMeasurement strain;
    strain.SetSpacerLength(250.0);
    QSignalSpy modified(&coupling, &CBObject::signalChildModified);
    ASSERT_TRUE(coupling.AddPipeStrainMeasurement(strain));
    // The same check added twice gives two separate copies, neither of them the local object.
    ASSERT_TRUE(coupling.AddPipeStrainMeasurement(strain));
    EXPECT_GE(modified.count(), 1);
    ASSERT_EQ(coupling.GetNumberOfPipeStrainMeasurements(), 2u);
    EXPECT_NE(coupling.GetPipeStrainMeasurementAt(0), &strain);
    // Index 2 is past the end: the getter returns null and the delete returns false.
    EXPECT_EQ(coupling.GetPipeStrainMeasurementAt(2), nullptr);
    EXPECT_FALSE(coupling.DeletePipeStrainMeasurementAt(2));
    EXPECT_TRUE(coupling.DeletePipeStrainMeasurementAt(0));
    EXPECT_EQ(coupling.GetNumberOfPipeStrainMeasurements(), 1u);

    // The copy constructor carries the remaining check; RemoveAllMeasurements then clears the
    // pipe-strain list too.
    CBCoupling copy(&coupling, nullptr, nullptr, false);
    EXPECT_EQ(copy.GetNumberOfPipeStrainMeasurements(), 1u);
    coupling.RemoveAllMeasurements();
    EXPECT_EQ(coupling.GetNumberOfPipeStrainMeasurements(), 0u);
}

} // namespace
