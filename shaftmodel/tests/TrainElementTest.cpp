/*
 * Tests behaviour shared by train elements, using CBMachine, and by CBTrainProperties. The tests
 * cover how element IDs are assigned and copied, which setters signal, how the train pointer is
 * kept and dropped, and the exact bytes of the records. Records are written and read through the
 * fixture's RecordFile, whose Store and Load return 0 on success. ElementTestBigEndian builds the
 * 4-byte fields that the expected bytes are compared against. Each record here starts with its
 * total size, its class ID and one more 4-byte value, followed by its fields and any nested
 * record.
 */
#include "tests/support/RecordFile.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the value as four bytes, most significant first; char() keeps only the low 8 bits of
// each shifted value, so 258 becomes 00 00 01 02.
QByteArray ElementTestBigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

class TrainElementTest : public testing::Test {
protected:
    shafttest::ShaftSettings m_Settings;
    // Provides the Store, Load, Bytes and SetBytes calls used below on one record file.
    k4test::RecordFile m_File;
};

TEST_F(TrainElementTest, ElementIDsCountUpAndCopiesKeepTheirSource)
{
    CBMachine first;
    CBMachine second;
    // Each new element takes the next ID in sequence.
    EXPECT_EQ(second.GetElementID(), first.GetElementID() + 1);

    // Copies, whether built from another element or assigned from one, carry the source's ID.
    const CBMachine copy(&first, nullptr, nullptr);
    EXPECT_EQ(copy.GetElementID(), first.GetElementID());
    CBMachine assigned;
    assigned = second;
    EXPECT_EQ(assigned.GetElementID(), second.GetElementID());

    // The copies used up IDs of their own: a new element never reuses one.
    const CBMachine next;
    EXPECT_GT(next.GetElementID(), assigned.GetElementID());
}

TEST_F(TrainElementTest, NameChangesAreSignalledAndTheUserFlagSticks)
{
    CBMachine machine;
    QSignalSpy modified(&machine, &CBObject::signalModified);
    QSignalSpy changed(&machine, &CBObject::signalChangeHappen);

    // Naming with the user flag emits one modification and one change signal with arguments 0 and
    // 3.
    machine.SetName("Pump", true);
    EXPECT_EQ(machine.GetName(), "Pump");
    EXPECT_TRUE(machine.IsNamedByUser());
    EXPECT_EQ(modified.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(changed.at(0).at(1).toLongLong(), 3);

    // The same name is no change, so nothing is emitted, and a false flag does not clear the user
    // flag.
    machine.SetName("Pump", false);
    EXPECT_EQ(modified.count(), 1);
    machine.SetName("Motor", false);
    EXPECT_EQ(machine.GetName(), "Motor");
    EXPECT_TRUE(machine.IsNamedByUser());

    // The rename and the two mirror calls together raise the count by two.
    machine.SetMirrorViewOption(CBTrainElement::MIRROR_VIEW);
    machine.SetMirrorViewOption(CBTrainElement::MIRROR_VIEW);
    EXPECT_EQ(modified.count(), 3);
}

TEST_F(TrainElementTest, ElementForgetsATrainThatIsDestroyed)
{
    auto train = std::make_unique<CBTrain>();
    CBMachine machine(train.get(), nullptr, nullptr);
    EXPECT_EQ(machine.GetTrain(), train.get());
    const CBMachine copy(&machine, nullptr, nullptr);
    EXPECT_EQ(copy.GetTrain(), train.get());

    train.reset();
    // Destroying the train clears the pointer both in the element and in the copy built from it.
    EXPECT_EQ(machine.GetTrain(), nullptr);
    EXPECT_EQ(copy.GetTrain(), nullptr);
}

TEST_F(TrainElementTest, AssignmentTakesTheSourceTrainOnlyWithoutOne)
{
    CBTrain first;
    CBTrain second;
    CBMachine source(&first, nullptr, nullptr);
    CBMachine free;
    // free has no train, so assignment takes the source's train; attached keeps its own.
    free = source;
    EXPECT_EQ(free.GetTrain(), &first);
    CBMachine attached(&second, nullptr, nullptr);
    attached = source;
    EXPECT_EQ(attached.GetTrain(), &second);
}

TEST_F(TrainElementTest, RecordKeepsNameOptionAndUserFlagButNoID)
{
    CBMachine source;
    source.SetName("Gearbox", true);
    source.SetMirrorViewOption(CBTrainElement::MIRROR_VIEW);
    // The qualified call writes only the element part of the machine's record.
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { source.CBTrainElement::Serialize(archive); }), 0);
    const QByteArray name = QByteArray("\0G\0e\0a\0r\0b\0o\0x", 14);
    // The size of 35 counts the whole record: 12 header bytes, the 4-byte name length 14, the name
    // at two bytes per character, the 4-byte mirror option and one byte for the user flag. No
    // element ID appears.
    EXPECT_EQ(m_File.Bytes(),
        ElementTestBigEndian(12 + 4 + 14 + 4 + 1) + ElementTestBigEndian(327000) + ElementTestBigEndian(476)
            + ElementTestBigEndian(14) + name + ElementTestBigEndian(1) + QByteArray(1, '\1'));

    CBMachine read;
    EXPECT_EQ(m_File.Load([&](CBArchive& archive) { read.CBTrainElement::Serialize(archive); }), 0);
    EXPECT_EQ(read.GetName(), "Gearbox");
    EXPECT_TRUE(read.IsNamedByUser());
    EXPECT_EQ(read.GetMirrorViewOption(), CBTrainElement::MIRROR_VIEW);
    // Loading sets no ID, so the element keeps the fresh one from construction.
    EXPECT_NE(read.GetElementID(), source.GetElementID());
}

TEST_F(TrainElementTest, LastMeasurementChoiceNeedsAModeForSensorMethods)
{
    CBTrainProperties properties;
    CBBaseMeasurement::EMeasurementType type = CBBaseMeasurement::MEASUREMENT_TYPE_NONE;
    CBBaseMeasurement::EMeasurementMode mode = CBBaseMeasurement::MEASUREMENT_MODE_NONE;
    // A fresh properties object reports type 4 with mode 1 and counts as usable.
    EXPECT_TRUE(properties.GetLastMeasurementTypeAndMode(type, mode));
    EXPECT_EQ(type, 4);
    EXPECT_EQ(mode, 1);

    const struct {
        int type;
        int mode;
        bool usable;
    } cases[] = { { 2, 0, true }, { 1, 0, true }, { 0, 3, false }, { 4, 0, false }, { 5, 0, false },
        { 7, 0, false }, { 8, 0, false }, { 9, 0, false }, { 6, 0, true }, { 7, 2, true } };
    for (const auto& c : cases) {
        properties.SetLastMeasurementTypeAndMode(
            CBBaseMeasurement::EMeasurementType(c.type), CBBaseMeasurement::EMeasurementMode(c.mode));
        EXPECT_EQ(properties.GetLastMeasurementTypeAndMode(type, mode), c.usable) << c.type << " " << c.mode;
        // The stored pair is returned even when it is not usable.
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(mode, c.mode);
    }
}

TEST_F(TrainElementTest, PropertySettersSignalAsTheirKindDemands)
{
    CBTrainProperties properties;
    QSignalSpy modified(&properties, &CBObject::signalModified);
    properties.SetThermalGrowthEnabled(false);
    properties.SetResultTypeOptions(0);
    properties.SetCouplingResolution(0);
    properties.SetLastMeasurementTypeAndMode(
        CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, CBBaseMeasurement::EMeasurementMode(1));
    // These four calls emit nothing here.
    EXPECT_EQ(modified.count(), 0);
    // These two announce every call.
    properties.SetMachineOneValueForBothFeet(false);
    properties.SetHistoryView(false);
    EXPECT_EQ(modified.count(), 2);
    properties.SetThermalGrowthEnabled(true);
    properties.SetResultTypeOptions(3);
    properties.SetCouplingResolution(1);
    // Each of the three changed values emits once, so the count goes from 2 to 5.
    EXPECT_EQ(modified.count(), 5);
}

TEST_F(TrainElementTest, PropertiesRecordRoundTripsWithTheGaugeSetup)
{
    CBTrainProperties source;
    source.SetLastMeasurementTypeAndMode(
        CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, CBBaseMeasurement::EMeasurementMode(2));
    source.SetThermalGrowthEnabled(true);
    source.SetHistoryView(true);
    source.SetResultTypeOptions(6);
    source.SetCouplingResolution(1);
    source.GetGaugeSetup().SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    source.GetGaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 120.0, "120");
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { source.Serialize(archive); }), 0);
    // Fields after the 12-byte header: type 1, mode 2, one byte each for thermal growth, one value
    // for both feet and history view, then result options 6 and coupling resolution 1.
    const QByteArray fields = ElementTestBigEndian(1) + ElementTestBigEndian(2) + QByteArray("\1\0\1", 3)
        + ElementTestBigEndian(6) + ElementTestBigEndian(1);
    EXPECT_EQ(m_File.Bytes().mid(4, 8), ElementTestBigEndian(326000) + ElementTestBigEndian(476));
    EXPECT_EQ(m_File.Bytes().mid(12, fields.size()), fields);
    // The gauge setup follows as a nested record; its ID sits 4 bytes in, after its size.
    EXPECT_EQ(m_File.Bytes().mid(12 + fields.size() + 4, 4), ElementTestBigEndian(349000));

    CBTrainProperties read;
    EXPECT_EQ(m_File.Load([&](CBArchive& archive) { read.Serialize(archive); }), 0);
    CBBaseMeasurement::EMeasurementType type;
    CBBaseMeasurement::EMeasurementMode mode;
    read.GetLastMeasurementTypeAndMode(type, mode);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(read.GetThermalGrowthEnabled());
    EXPECT_FALSE(read.GetMachineOneValueForBothFeet());
    EXPECT_TRUE(read.GetHistoryView());
    EXPECT_EQ(read.GetResultTypeOptions(), 6);
    EXPECT_EQ(read.GetCouplingResolution(), 1);
    EXPECT_EQ(read.GetGaugeSetup().GetGaugeSetupType(), CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    EXPECT_DOUBLE_EQ(
        read.GetGaugeSetup().GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue(), 120.0);
    // A sag that was never set stays undefined through the round trip.
    EXPECT_FALSE(read.GetGaugeSetup().GetSag(CBDialGaugeSetup::SAG_RADIAL).IsDefined());
}

TEST_F(TrainElementTest, ShortPropertiesRecordLeavesTheMissingFieldsZero)
{
    // Ends after the history-view flag.
    const QByteArray body = ElementTestBigEndian(7) + ElementTestBigEndian(3) + QByteArray("\0\1\1", 3);
    // The size is 12 + 11 = 23, and the record lacks the result options and coupling resolution
    // fields.
    ASSERT_TRUE(m_File.SetBytes(ElementTestBigEndian(12 + body.size()) + ElementTestBigEndian(326000)
        + ElementTestBigEndian(476) + body));
    CBTrainProperties read;
    // Set before loading to show that the missing fields are reset to 0 rather than left as they
    // were.
    read.SetResultTypeOptions(5);
    read.SetCouplingResolution(1);
    bool loaded = false;
    EXPECT_EQ(m_File.Load([&](CBArchive& archive) { loaded = read.Serialize(archive); }), 0);
    EXPECT_TRUE(loaded);
    CBBaseMeasurement::EMeasurementType type;
    CBBaseMeasurement::EMeasurementMode mode;
    EXPECT_TRUE(read.GetLastMeasurementTypeAndMode(type, mode));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(mode, 3);
    // The flag bytes 0, 1, 1 turn thermal growth off and the other two flags on.
    EXPECT_TRUE(read.GetMachineOneValueForBothFeet());
    EXPECT_TRUE(read.GetHistoryView());
    EXPECT_EQ(read.GetResultTypeOptions(), 0);
    EXPECT_EQ(read.GetCouplingResolution(), 0);
}

TEST_F(TrainElementTest, PropertiesCopyEverythingAndPassStateToTheGaugeSetup)
{
    CBTrainProperties source;
    source.SetMachineOneValueForBothFeet(true);
    source.SetCouplingResolution(1);
    source.GetGaugeSetup().SetSag(CBDialGaugeSetup::SAG_AXIAL, 0.02, "0.02");
    // Building from a pointer copies every field, including the gauge setup's sag.
    CBTrainProperties copy(&source);
    EXPECT_TRUE(copy.GetMachineOneValueForBothFeet());
    EXPECT_EQ(copy.GetCouplingResolution(), 1);
    EXPECT_DOUBLE_EQ(copy.GetGaugeSetup().GetSag(CBDialGaugeSetup::SAG_AXIAL).GetValue(), 0.02);

    // The loaded state is passed on to the gauge setup. ClearState(false) leaves the gauge setup
    // loaded, while ClearState(true) resets it to new.
    copy.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(copy.GetGaugeSetup().IsLoaded());
    copy.ClearState(false);
    EXPECT_TRUE(copy.GetGaugeSetup().IsLoaded());
    copy.ClearState(true);
    EXPECT_TRUE(copy.GetGaugeSetup().IsNew());

    copy.GetGaugeSetup().SetLastError(349001);
    // Passing false reports the gauge setup's error without taking it.
    EXPECT_EQ(copy.GetRecursiveError(false), 349001);
    copy.SetLastError(326001);
    // With true, each call takes one error: the object's own first, then the gauge setup's, and
    // then none is left.
    EXPECT_EQ(copy.GetRecursiveError(true), 326001);
    EXPECT_EQ(copy.GetRecursiveError(true), 349001);
    EXPECT_EQ(copy.GetRecursiveError(true), 0);
}

} // namespace
