/*
 * Tests CBVVibroMeasurement from end to end. It checks the defaults, setters that signal only on
 * real changes, copying, and a round trip through an archive held by k4test::RecordFile, including
 * a record cut off right after the value. The last test stores a CBVibrationMeasurementList of two
 * readings and reads it back. It then checks that changing an entry of the read list marks that
 * list's owner as modified.
 */
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(VibroMeasurementTest, DefaultsAndSettersThatSignalOnlyChanges)
{
    CBVVibroMeasurement reading;
    EXPECT_EQ(reading.GetClassID(), 365000);
    EXPECT_EQ(reading.GetValue(), -999.666);
    EXPECT_EQ(reading.GetType(), 0);
    EXPECT_EQ(reading.GetFrequencyBand(), 1);
    EXPECT_TRUE(reading.IsUsedToAverage());
    EXPECT_FALSE(reading.IsManual());
    EXPECT_EQ(reading.GetMeasurementSetId(), 0);
    EXPECT_TRUE(reading.GetTime().isValid());
    EXPECT_EQ(CBVVibroMeasurement::GetVelocityRmsRange(), 1000.0);

    // There are five setter calls but only two changes. The repeated SetValue and SetCreator pass
    // equal values, and SetManual(false) matches the default checked above.
    QSignalSpy modified(&reading, &CBObject::signalModified);
    reading.SetValue(3.5);
    reading.SetValue(3.5);
    reading.SetCreator("anna");
    reading.SetCreator("anna");
    reading.SetManual(false);
    EXPECT_EQ(modified.count(), 2);

    // A copy takes every field and announces itself even when equal.
    CBVVibroMeasurement copy(&reading, nullptr, nullptr);
    EXPECT_EQ(copy.GetValue(), 3.5);
    EXPECT_EQ(copy.GetCreator(), "anna");
    EXPECT_EQ(copy.GetTime(), reading.GetTime());
    // The spy is attached after copy construction, so the single count comes from the assignment
    // alone.
    QSignalSpy copyModified(&copy, &CBObject::signalModified);
    copy = reading;
    EXPECT_EQ(copyModified.count(), 1);
}

TEST(VibroMeasurementTest, RecordKeepsWholeSecondsAndLosesAValueWithoutFields)
{
    CBVVibroMeasurement reading;
    reading.SetValue(4.25);
    reading.SetType(CBVVibroMeasurement::EType(2));
    reading.SetFrequencyBand(CBVVibroMeasurement::EFrequencyBand(3));
    // Milliseconds are set here so the read-back below can show they are not kept: only whole
    // seconds survive the record.
    reading.SetTime(QDateTime(QDate(2025, 6, 2), QTime(8, 30, 15, 640)));
    reading.SetCreator("anna");
    reading.SetSensorSerial("V-1201");
    reading.SetUsedToAverage(false);
    reading.SetManual(true);
    reading.SetMeasurementSetId(7);
    reading.SetComment("pump side");

    k4test::RecordFile file;
    // Each lambda runs against the file's archive; the test treats a result of 0 as a completed
    // store or load.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { reading.Serialize(archive); }), 0);
    CBVVibroMeasurement read;
    bool ok = false;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { ok = read.Serialize(archive); }), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.GetValue(), 4.25);
    EXPECT_EQ(read.GetType(), 2);
    EXPECT_EQ(read.GetFrequencyBand(), 3);
    EXPECT_EQ(read.GetTime(), QDateTime(QDate(2025, 6, 2), QTime(8, 30, 15)));
    EXPECT_EQ(read.GetCreator(), "anna");
    EXPECT_EQ(read.GetSensorSerial(), "V-1201");
    EXPECT_FALSE(read.IsUsedToAverage());
    EXPECT_TRUE(read.IsManual());
    EXPECT_EQ(read.GetMeasurementSetId(), 7);
    EXPECT_EQ(read.GetComment(), "pump side");

    // Header (length, class, version) and the value alone.
    QByteArray bytes = file.Bytes().left(20);
    // Byte 3 is set to 20, the size that is kept, so the header's length agrees with the cut
    // record and the load still goes through.
    bytes[3] = char(20);
    ASSERT_TRUE(file.SetBytes(bytes));
    CBVVibroMeasurement shortRead;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { shortRead.Serialize(archive); }), 0);
    // With the fields after the value missing, the reader keeps its default instead of the stored
    // 4.25.
    EXPECT_EQ(shortRead.GetValue(), -999.666);
}

TEST(VibroMeasurementTest, ListRoundTripsItsReadingsAndTellsItsOwner)
{
    CBVVibroMeasurement owner;
    CBVibrationMeasurementList list(&owner);
    CBVVibroMeasurement reading;
    reading.SetValue(2.5);
    reading.SetComment("drive end");
    // The list gets its own copies, so changing reading afterwards leaves the first entry at 2.5.
    ASSERT_TRUE(list.Append(new CBVVibroMeasurement(&reading, nullptr, nullptr)));
    reading.SetValue(4.0);
    reading.SetManual(true);
    ASSERT_TRUE(list.Append(new CBVVibroMeasurement(&reading, nullptr, nullptr)));

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(list.Serialize(archive)); }), 0);
    CBVVibroMeasurement readOwner;
    CBVibrationMeasurementList read(&readOwner);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(0u)->GetValue(), 2.5);
    EXPECT_EQ(read.GetAt(0u)->GetComment(), "drive end");
    EXPECT_FALSE(read.GetAt(0u)->IsManual());
    EXPECT_EQ(read.GetAt(1u)->GetValue(), 4.0);
    EXPECT_TRUE(read.GetAt(1u)->IsManual());

    // Clearing the owner's state first means the check below sees only the change made through the
    // read list's entry.
    readOwner.ClearState(false);
    read.GetAt(1u)->SetValue(5.0);
    EXPECT_TRUE(readOwner.IsModified());
}
