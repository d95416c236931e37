/*
 * Checks that a shaft train keeps its content through its archive record and through a saved
 * document, and how it reads stored or damaged records. TrainFileWriteRecord writes a train record
 * by hand, so a test can feed the reader out-of-range, shortened or impossible fields.
 * TrainFileFill and TrainFileMeasuredPair build trains to save. TrainFileWithoutWork and
 * TrainFileEmptyTexts normalise records so that byte comparisons ignore the time of saving and
 * missing-versus-empty texts, and TrainFileFirstDifference finds where two records part. The
 * fixture's record file is shared: tests rely on each Load reading the record from the Store just
 * before it.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBHistoryLabel.h"
#include "basemodel/CBMeasurementWork.h"
#include "basemodel/CBMeasuringUnit.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/tests/EllipsePoints.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The fields of a train record after the element list, as a writer of the
// past may have stored them.
struct TrainFileTail {
    // Each default lies inside the range the reader keeps, as the third case of
    // StoredFieldsAreClampedWhenRead shows, so a test that changes one field leaves the others
    // loadable unchanged.
    int isoGroup = 2;
    int vibroStandard = 1;
    int vibroToleranceType = 1;
    bool foundationFlexible = true;
    // Pairs of set ID and seconds since the epoch, written as int and unsigned int;
    // FullTrainComesBackFromItsDocument expects set 1 to read back as ID 9 with 1710000000
    // seconds.
    std::vector<std::pair<int, unsigned int>> measurementSets { { 7, 1700000000u }, { 9, 1710000000u } };
    std::vector<CBTrain::SVibroParameter> vibroParameters;
    double softFootAveraging = 0.25;
    double moveAveraging = 0.5;
    bool sensorTypeInheritanceBlock = true;
    int vibroDeviceType = 2;
    // Written as an int: the clamping cases read 1 as flipped and both 0 and 2 as not flipped.
    int flipped = 1;
    // Ends the record after the measuring unit.
    bool endAfterUnit = false;
    // Element types of the skeleton; no element records follow.
    std::vector<int> skeleton;
};

// A train record written field by field.
void TrainFileWriteRecord(CBArchive& archive, const TrainFileTail& tail)
{
    // The measurement work's record must come right after the ID, because TrainFileWithoutWork
    // cuts it out starting at byte 12.
    archive.WriteObjectID(CBTrain::CLASS_ID);
    CBMeasurementWork work;
    work.Serialize(archive);
    CBValue angle;
    angle = 0.0;
    // Four fields with fixed contents, written between the work and the properties.
    archive << int(1) << int(2) << angle << 0.0;
    CBTrainProperties properties;
    properties.Serialize(archive);
    CBHistoryLabel labels;
    // A record with this one label loads as a train with two history labels, as the clamping test
    // checks.
    labels.AddLabel("stored");
    labels.Serialize(archive);
    // Only the count and the element types are written; with no element records following, just an
    // empty skeleton can load, and any other skeleton tests how the reader refuses it.
    archive << int(tail.skeleton.size());
    for (int type : tail.skeleton)
        archive << type;
    CBMeasuringUnit unit;
    unit.Serialize(archive);
    // With endAfterUnit, everything from the ISO group onward is missing;
    // ShortRecordGivesTheDefaults checks what the reader puts in its place.
    if (!tail.endAfterUnit) {
        archive << tail.isoGroup << tail.vibroStandard << tail.vibroToleranceType << tail.foundationFlexible;
        archive << int(tail.measurementSets.size());
        for (const auto& set : tail.measurementSets)
            archive << set.first << set.second;
        // This count is written as unsigned, unlike the other counts of the record.
        archive << (unsigned int)(tail.vibroParameters.size());
        for (const auto& parameter : tail.vibroParameters)
            archive << parameter.strText1 << parameter.strText2 << parameter.strText3 << parameter.iSetNumber
                    << parameter.iKey;
        // A fixed zero comes first, then the averaging values and the last settings in the order
        // the reader expects.
        archive << int(0) << tail.softFootAveraging << tail.moveAveraging << tail.sensorTypeInheritanceBlock
                << tail.vibroDeviceType << tail.flipped;
    }
    archive.EndOfObject(CBTrain::CLASS_ID);
}

// Machines sit at even positions and couplings at odd ones, so in a three-machine train 0, 2 and 4
// are machines; qobject_cast gives null for a position holding the other kind.
CBMachine* TrainFileMachine(CBTrain& train, long position)
{
    return qobject_cast<CBMachine*>(train.GetElementAt(position));
}

CBCoupling* TrainFileCoupling(CBTrain& train, long position)
{
    return qobject_cast<CBCoupling*>(train.GetElementAt(position));
}

// A train with every kind of element part the document holds: machines on
// feet, a flange and bearings, couplings with measurements of the sensor,
// the dial gauge, by hand and of a move, targets, tolerances and vibration
// readings, history labels and the train-wide settings; the spacer coupling
// also holds a Brixel sweep, both cardan methods and a pipe-strain check.
void TrainFileFill(CBTrain& train)
{
    // Appending three machines gives five elements, since a coupling comes between each pair,
    // which the load check of five elements expects.
    for (int i = 0; i < 3; ++i) {
        CBMachine* machine = train.AddMachineAt(train.GetNumberOfElements());
        ASSERT_NE(machine, nullptr);
        machine->SetDistanceToLeftReference(200.0, "200");
        machine->SetDistanceToRightReference(150.0, "150");
    }
    CBMachine* pump = TrainFileMachine(train, 0);
    pump->SetName("Pump", true);
    pump->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    pump->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT)->SetReferenceDistance(400.0, "400");
    pump->GetFixationAt(1)->SetXThermalGrowth(0.1, "0.1");
    pump->SetThermalGrowth(true);
    pump->SetStatic(true);
    // One soft foot of 0.03 at foot 0 on the closer side; the read train must report one soft
    // foot.
    CBSFFeetState feet(pump, nullptr, nullptr);
    feet.SetSF(CBFoot::LOCATION_CLOSER, 0, 0.03);
    ASSERT_TRUE(pump->AddSoftFoot(feet));
    CBVVibroMeasurement* reading = new CBVVibroMeasurement();
    reading->SetValue(1.8);
    reading->SetTime(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    pump->AddVibroMeasurementAt(CBMachine::VIBRO_POINT_1, reading, 0);
    // The flange is the third machine's fixation; it is cast to CBFlange to add a bolt, and the
    // read check expects its type to be FIXATION_TYPE_FLANGE.
    CBFixation* flange = TrainFileMachine(train, 2)->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    ASSERT_NE(flange, nullptr);
    static_cast<CBFlange*>(flange)->AddBolt(100.0, 50.0, true);
    CBMachine* motor = TrainFileMachine(train, 4);
    motor->AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
    motor->AddFixation(1, CBFixation::FIXATION_TYPE_BEARING)->SetReferenceDistance(600.0, "600");

    CBCoupling* first = TrainFileCoupling(train, 1);
    first->GetDiameter().SetValueAndString(100.0, "100");
    first->SetRPM(2950.0, "2950");
    first->SetDistFromSensorToCoupling(120.0, "120");
    first->GetTarget().SetManualDiameter(100.0, "100");
    first->SetTargetsEnabled(true);
    first->GetTarget().SetValues(0.05, 0.001, DIRECTION_Y, CBTarget::SIDE_0);
    // Measurements come back in the order they are added: dial gauge, move, then the ellipse
    // measurement at index 2.
    auto* dialGauge = static_cast<CBDialGaugeMeasurement*>(
        first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, true));
    ASSERT_NE(dialGauge, nullptr);
    dialGauge->SetReadingAxial(CBDialGaugeBase::READING_POSITION_1, 0.5, "0.5");
    ASSERT_NE(first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
    auto* gyrenta = static_cast<CBGyrentaMeasurement*>(
        first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false));
    ASSERT_NE(gyrenta, nullptr);
    // Ellipse points from the given parameters; a false result stops this helper through the
    // ASSERT, and callers check HasFailure.
    ASSERT_TRUE(
        shafttest::AddEllipsePoints(*gyrenta, { 0.2, 0.1 }, { -0.1, 0.3 }, { 1.5, -0.7 }, 100.0, 120.0));
    // One object supplies both the environment reading of 0.7 and, after SetValue, the single
    // vibration reading of 2.2 that the read train must count.
    CBVVibroMeasurement environment;
    environment.SetValue(0.7);
    first->SetEnvironmentVibrationMeasurement(environment);
    environment.SetValue(2.2);
    first->AddVibrationMeasurement(environment);

    CBCoupling* second = TrainFileCoupling(train, 3);
    // The spacer coupling's length of 300 matches the Brixel sweep's spacer length, which the
    // pipe-strain check reads back.
    second->SetCouplingType(CBBaseCoupling::CT_SPACER);
    second->GetCouplingLength().SetValueAndString(300.0, "300");
    second->GetDiameter().SetValueAndString(150.0, "150");
    second->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    second->GetToleranceMaxValue().SetValues(0.05, 0.04, DIRECTION_X);
    CBManualMeasurement manual;
    // X values first, then Y; each must be accepted for the coupling before the manual measurement
    // is added.
    ASSERT_TRUE(manual.SetValues(0.2, 0.1, DIRECTION_X, *second));
    ASSERT_TRUE(manual.SetValues(-0.1, 0.05, DIRECTION_Y, *second));
    ASSERT_NE(second->AddMeasurement(manual, false), nullptr);
    auto* brixel = static_cast<CBBrixelMeasurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    brixel->SetARealPart(0.15);
    brixel->SetSpacerLength(300.0);
    // Three sweep angles; the read train must report a first rotate angle of 90 from them.
    for (double angle : { 340.0, 20.0, 70.0 })
        brixel->AddMeasuredPoint(angle);
    brixel->GetEllipse().AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 45.0);
    auto* halfTurn = static_cast<CBCardanDeg180Measurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180, true));
    ASSERT_NE(halfTurn, nullptr);
    halfTurn->SetSensorConstant(90.0);
    // Two points at 10 and 190 degrees, a half turn apart; the read measurement must report a
    // reliability of 3.
    ASSERT_NE(halfTurn->AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 10.0, 0.0), nullptr);
    ASSERT_NE(halfTurn->AddMeasuredPoint(0.3, 0.1, 0.2, 0.5, 190.0, 0.0), nullptr);
    auto* plane = static_cast<CBCardanRotatingPlaneMeasurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE, true));
    ASSERT_NE(plane, nullptr);
    plane->SetSensorConstant(110.0);
    // Five points at 0, 72, 144, 216 and 288 degrees; disabling point 2 leaves 4 counted by
    // GetNumberOfMeasuredPoints(false) after reading.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(plane->AddMeasuredPoint(0.1 * i, 0.2, 0.0, -0.1, 72.0 * i, 30.0 * i), nullptr);
    plane->GetMeasuredPointAt(2)->SetEnabled(false);
    // Before-sweep with B imaginary part -0.25 and the added sweep as second; the read check looks
    // at one field of each to tell them apart.
    CBPipeStrainMeasurement pipeStrain;
    CBBrixelMeasurement before;
    before.SetBImaginaryPart(-0.25);
    before.AddMeasuredPoint(15.0);
    pipeStrain.SetMeasurements(before, *brixel);
    ASSERT_TRUE(second->AddPipeStrainMeasurement(pipeStrain));

    // The label "before" is stored, then "after" becomes the current one, so the last label of the
    // read train must be "after".
    train.AddHistoryLabel("before");
    train.StoreCurrentHistoryLabel(false);
    train.AddHistoryLabel("after");
    train.SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    // The laser is added while the unit stays a sensor; the read check expects both.
    train.GetMeasuringUnit().AddLaser();
    train.GetTrainProperties().SetThermalGrowthEnabled(true);
    train.SetIsoGroup(CBTrain::ISO_GROUP_3);
    train.SetFoundationFlexible(true);
    train.SetVibroStandard(CBTrain::EVibroStandard(2));
    train.SetVibroToleranceType(CBTrain::VIBRO_TOLERANCE_MACHINE);
    train.SetVibroDeviceType(CBTrain::EVibroSensor(1));
    train.SetSoftFootAveraging(0.3);
    train.SetMoveAveraging(0.2);
    // The key combines set 2 and vibration point 3 through GetVibroParameterId; the read train
    // must hold a parameter equal to this one.
    CBTrain::SVibroParameter* parameter = new CBTrain::SVibroParameter;
    parameter->strText1 = "bearing";
    parameter->strText2 = "drive end";
    parameter->iSetNumber = 4;
    parameter->iKey = int(CBTrain::GetVibroParameterId(2, CBMachine::VIBRO_POINT_3));
    ASSERT_TRUE(train.InsertVibroParameter(0, parameter));
}

// The train record without the measurement work's record, which holds the
// time of saving.
QByteArray TrainFileWithoutWork(const QByteArray& record)
{
    // A big-endian 32-bit length at byte 12 counts from the length field itself: with a length of
    // 40, bytes 12 to 51 go and byte 52 follows byte 11.
    const int length = int(qFromBigEndian<quint32>(record.constData() + 12));
    return record.left(12) + record.mid(12 + length);
}

// Value records with their entered text: a missing text stored as an
// empty one, which a value shows alike.
QByteArray TrainFileEmptyTexts(QByteArray record)
{
    // Every place where this 8-byte big-endian pattern occurs is treated as the start of a value
    // record.
    QByteArray head(8, '\0');
    qToBigEndian<quint32>(329000u, head.data());
    qToBigEndian<quint32>(quint32(CBArchive::ARCHIVE_VERSION), head.data() + 4);
    // The search resumes 8 bytes past each match, so matches never overlap.
    for (int at = record.indexOf(head); at >= 0; at = record.indexOf(head, at + 8)) {
        // The bounds check makes sure a whole word follows the pattern; a word of all ones there
        // becomes zero, so ff ff ff ff turns into 00 00 00 00.
        if (at + 12 <= record.size() && qFromBigEndian<quint32>(record.constData() + at + 8) == 0xffffffffu)
            qToBigEndian<quint32>(0u, record.data() + at + 8);
    }
    return record;
}

// Where two records differ first; -1 when they are the same.
int TrainFileFirstDifference(const QByteArray& a, const QByteArray& b)
{
    // Bytes are compared only up to the shorter length.
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            return i;
    // Equal prefixes of different length differ at the shorter length: "abc" and "abcd" give 3.
    return a.size() == b.size() ? -1 : qMin(a.size(), b.size());
}

class TrainFileTest : public testing::Test {
protected:
    // Runs before each test, so every test reads with the same measurement texts.
    void SetUp() override { UseMeasurementTexts(); }

    // Writes the train into the fixture's record file and returns those bytes; a failed Serialize
    // or a non-zero Store code is reported, but the bytes are still returned.
    QByteArray Stored(CBTrain& train)
    {
        EXPECT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(train.Serialize(archive)); }), 0);
        return m_File.Bytes();
    }

    // Writes a hand-made record and loads it into the train; returns Load's code, 0 on success,
    // and ignores Serialize's result so callers judge the load by the code and the fields.
    long LoadTail(CBTrain& train, const TrainFileTail& tail)
    {
        EXPECT_EQ(m_File.Store([&](CBArchive& archive) { TrainFileWriteRecord(archive, tail); }), 0);
        return m_File.Load([&](CBArchive& archive) { train.Serialize(archive); });
    }

    shafttest::ShaftSettings m_Settings;
    // Shared by Stored, LoadTail and the direct calls; a Load reads the record of the last Store
    // or SetBytes.
    k4test::RecordFile m_File;
    // One document path shared by the tests; each Save writes over it.
    const QString m_strDocument = k4test::Sysroot() + "/train.shf";
};

TEST_F(TrainFileTest, FullTrainComesBackFromItsDocument)
{
    // Measurement sets come only from documents.
    CBTrain source;
    // Loading the default tail first gives the source its two measurement sets, a flipped flag of
    // 1 and no elements before TrainFileFill adds them.
    ASSERT_EQ(LoadTail(source, TrainFileTail()), 0);
    ASSERT_EQ(source.GetNumberOfMeasurementSets(), 2u);
    source.SetFileHeaderLongFileName("Compressor line 2");
    TrainFileFill(source);
    ASSERT_FALSE(HasFailure());
    // Save writes the file header as well as the record, which the long name and last measurement
    // date checks rely on.
    ASSERT_TRUE(source.Save(m_strDocument));

    CBTrain read;
    ASSERT_TRUE(read.Load(m_strDocument)) << read.GetLastError(false);
    ASSERT_EQ(read.GetNumberOfElements(), 5);
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(read.GetElementType(i), source.GetElementType(i));
        EXPECT_EQ(read.GetElementAt(i)->GetName(), source.GetElementAt(i)->GetName());
        EXPECT_EQ(read.GetElementAt(i)->GetTrain(), &read);
        // Element IDs are new ones.
        EXPECT_NE(read.GetElementAt(i)->GetElementID(), source.GetElementAt(i)->GetElementID());
    }
    CBMachine* pump = TrainFileMachine(read, 0);
    EXPECT_TRUE(pump->IsStatic());
    // The static machine must be found again as the pump after loading.
    EXPECT_EQ(read.GetMachineStatic(), pump);
    EXPECT_EQ(pump->GetNumberOfSoftFeet(), 1);
    EXPECT_EQ(pump->GetVibroMeasurementAt(CBMachine::VIBRO_POINT_1, 0)->GetValue(), 1.8);
    EXPECT_EQ(
        TrainFileMachine(read, 2)->GetFixationAt(0)->GetFixationType(), CBFixation::FIXATION_TYPE_FLANGE);
    EXPECT_EQ(TrainFileMachine(read, 4)->GetFixationAt(1)->GetReferenceDistance().GetValue(), 600.0);
    CBCoupling* first = TrainFileCoupling(read, 1);
    // Three measurements: dial gauge, move, and the ellipse measurement whose averaging flag must
    // read back as set.
    ASSERT_EQ(first->GetNumberOfMeasurements(), 3);
    EXPECT_EQ(
        first->GetMeasurementAt(0)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE);
    EXPECT_EQ(first->GetMeasurementAt(1)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MOVE);
    EXPECT_TRUE(first->GetMeasurementAt(2)->GetUsedToAverage());
    EXPECT_EQ(first->GetNumberOfVibrationMeasurements(), 1u);
    EXPECT_EQ(TrainFileCoupling(read, 3)->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    // Every measurement kind of the second coupling, and its pipe-strain check.
    CBCoupling* second = TrainFileCoupling(read, 3);
    ASSERT_EQ(second->GetNumberOfMeasurements(), 4);
    EXPECT_EQ(second->GetMeasurementAt(0)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
    auto* brixel = dynamic_cast<CBBrixelMeasurement*>(second->GetMeasurementAt(1));
    ASSERT_NE(brixel, nullptr);
    EXPECT_EQ(brixel->GetARealPart(), 0.15);
    EXPECT_DOUBLE_EQ(brixel->GetRotateAngle(0), 90.0);
    EXPECT_EQ(brixel->GetEllipse().GetNumberOfMeasuredPoints(true), 1);
    auto* halfTurn = dynamic_cast<CBCardanDeg180Measurement*>(second->GetMeasurementAt(2));
    ASSERT_NE(halfTurn, nullptr);
    EXPECT_EQ(halfTurn->GetReliability(), 3);
    auto* plane = dynamic_cast<CBCardanRotatingPlaneMeasurement*>(second->GetMeasurementAt(3));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetNumberOfMeasuredPoints(false), 4);
    EXPECT_EQ(plane->GetSensorConstant(), 110.0);
    ASSERT_EQ(second->GetNumberOfPipeStrainMeasurements(), 1u);
    EXPECT_EQ(second->GetPipeStrainMeasurementAt(0)->GetFirstMeasurement().GetBImaginaryPart(), -0.25);
    EXPECT_EQ(second->GetPipeStrainMeasurementAt(0)->GetSecondMeasurement().GetSpacerLength(), 300.0);
    EXPECT_EQ(read.GetNumberOfHistoryLabels(), source.GetNumberOfHistoryLabels());
    ASSERT_GE(read.GetNumberOfHistoryLabels(), 2);
    ASSERT_NE(read.GetHistoryLabelItem(read.GetNumberOfHistoryLabels() - 1), nullptr);
    EXPECT_EQ(read.GetHistoryLabelItem(read.GetNumberOfHistoryLabels() - 1)->GetLabel(), "after");
    EXPECT_EQ(read.GetTrainType(), CBTrain::TRAIN_TYPE_VERTICAL);
    EXPECT_TRUE(read.GetMeasuringUnit().IsLaser());
    // Adding the laser must not turn off the sensor.
    EXPECT_TRUE(read.GetMeasuringUnit().IsSensor());
    EXPECT_TRUE(read.IsThermalGrowthEnabled());
    EXPECT_EQ(read.GetIsoGroup(), CBTrain::ISO_GROUP_3);
    EXPECT_TRUE(read.IsFoundationFlexible());
    EXPECT_EQ(read.GetVibroStandard(), 2);
    EXPECT_EQ(read.GetVibroToleranceType(), CBTrain::VIBRO_TOLERANCE_MACHINE);
    EXPECT_EQ(read.GetVibroDeviceType(), 1);
    EXPECT_EQ(read.GetSoftFootAveraging(), 0.3);
    EXPECT_EQ(read.GetMoveAveraging(), 0.2);
    // TrainFileFill never flips the train; the flag comes from the tail loaded at the start.
    EXPECT_TRUE(read.IsTrainFlipped());
    ASSERT_EQ(read.GetVibroParametersCount(), 1u);
    EXPECT_EQ(*read.GetVibroParameterAt(0), *source.GetVibroParameterAt(0));
    ASSERT_EQ(read.GetNumberOfMeasurementSets(), 2u);
    // ID and seconds of the second set from the default tail, unchanged by the save and load.
    EXPECT_EQ(read.GetMeasurementSetAt(1)->iID, 9);
    EXPECT_EQ(read.GetMeasurementSetAt(1)->dateTime.toSecsSinceEpoch(), 1710000000);
    EXPECT_EQ(read.GetFileHeader().GetFileHeaderLongFileName(), "Compressor line 2");
    EXPECT_EQ(read.GetFileHeader().GetFileHeaderLastMeasurementDate().toSecsSinceEpoch(),
        source.GetLastMeasurementDate().toSecsSinceEpoch());

    // Everything else the record holds: the loaded train writes the same
    // record again (but for the time of saving).
    const QByteArray again = TrainFileEmptyTexts(TrainFileWithoutWork(Stored(read)));
    const QByteArray written = TrainFileEmptyTexts(TrainFileWithoutWork(Stored(source)));
    const int difference = TrainFileFirstDifference(again, written);
    // On a mismatch, 64 bytes around the difference are printed in hex for each record.
    EXPECT_EQ(difference, -1) << again.mid(difference - 32, 64).toHex().constData() << "\n"
                              << written.mid(difference - 32, 64).toHex().constData();
}

TEST_F(TrainFileTest, StoredFieldsAreClampedWhenRead)
{
    struct {
        int isoGroup;
        int standard;
        int toleranceType;
        int flipped;
        int expectedIso;
        int expectedStandard;
        int expectedToleranceType;
        bool expectedFlipped;
    } const cases[] = {
        { 0, 5, 2, 2, 1, 3, 1, false },
        { 7, -1, -4, 1, 4, 0, 0, true },
        { 3, 2, 1, 0, 3, 2, 1, false },
    };
    for (const auto& entry : cases) {
        TrainFileTail tail;
        tail.isoGroup = entry.isoGroup;
        tail.vibroStandard = entry.standard;
        tail.vibroToleranceType = entry.toleranceType;
        tail.flipped = entry.flipped;
        CBTrain train;
        // Each case loads into a new train, so no value carries over between cases.
        ASSERT_EQ(LoadTail(train, tail), 0);
        EXPECT_EQ(train.GetIsoGroup(), entry.expectedIso) << entry.isoGroup;
        EXPECT_EQ(train.GetVibroStandard(), entry.expectedStandard) << entry.standard;
        EXPECT_EQ(train.GetVibroToleranceType(), entry.expectedToleranceType) << entry.toleranceType;
        EXPECT_EQ(train.IsTrainFlipped(), entry.expectedFlipped) << entry.flipped;
        // The tail has an empty skeleton, so no elements are read.
        EXPECT_EQ(train.GetNumberOfElements(), 0);
        EXPECT_EQ(train.GetNumberOfHistoryLabels(), 2);
    }
}

TEST_F(TrainFileTest, ShortRecordGivesTheDefaults)
{
    // Loading the full tail first sets a parameter and an averaging of 0.25, so the short load
    // that follows must reset them rather than keep them.
    TrainFileTail full;
    full.vibroParameters.push_back({ "a", "b", "c", 1, 0x101 });
    CBTrain train;
    ASSERT_EQ(LoadTail(train, full), 0);
    ASSERT_EQ(train.GetVibroParametersCount(), 1u);
    EXPECT_EQ(train.GetSoftFootAveraging(), 0.25);

    TrainFileTail shortened;
    shortened.endAfterUnit = true;
    // The same train is loaded again: every field checked below must change back from what the
    // full tail set.
    ASSERT_EQ(LoadTail(train, shortened), 0);
    EXPECT_EQ(train.GetIsoGroup(), CBTrain::ISO_GROUP_1);
    EXPECT_EQ(train.GetVibroStandard(), CBTrain::VIBRO_STANDARD_NONE);
    EXPECT_EQ(train.GetVibroToleranceType(), CBTrain::VIBRO_TOLERANCE_STANDARD);
    EXPECT_FALSE(train.IsFoundationFlexible());
    EXPECT_EQ(train.GetNumberOfMeasurementSets(), 0u);
    EXPECT_EQ(train.GetVibroParametersCount(), 0u);
    // Not the undefined value of a new train.
    EXPECT_EQ(train.GetSoftFootAveraging(), 0.0);
    EXPECT_EQ(train.GetMoveAveraging(), 0.0);
    EXPECT_EQ(train.GetVibroDeviceType(), CBTrain::VIBRO_SENSOR_NONE);
    EXPECT_FALSE(train.IsTrainFlipped());
    EXPECT_TRUE(train.GetMeasuringUnit().IsSensor());
    // A new coupling inherits the sensor type again.
    train.AddMachineAt(0);
    train.AddMachineAt(1);
    EXPECT_EQ(TrainFileCoupling(train, 1)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
}

TEST_F(TrainFileTest, EmptyTrainWritesACountOfZero)
{
    CBTrain empty;
    const QByteArray bytes = Stored(empty);
    CBTrain read;
    // A machine present before loading must be gone after it, as a stored count of zero gives no
    // elements.
    read.AddMachineAt(0);
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetNumberOfElements(), 0);
    // Defaults of a new train travel as they are.
    EXPECT_EQ(read.GetSoftFootAveraging(), k4test::kUndefined);
    // Apart from the measurement work, the read empty train writes exactly the record it was read
    // from.
    EXPECT_EQ(TrainFileFirstDifference(TrainFileWithoutWork(Stored(read)), TrainFileWithoutWork(bytes)), -1);
}

TEST_F(TrainFileTest, SkeletonsThatCannotBeATrainAreRefused)
{
    const std::vector<int> skeletons[] = {
        { 0, 2, 0 }, // no such element
        { 1 }, // a coupling first
        { 0, 0 }, // two machines side by side
        { 0, 1 }, // a coupling last
    };
    // Every skeleton fails Serialize with the same archive error code.
    for (const auto& skeleton : skeletons) {
        TrainFileTail tail;
        tail.skeleton = skeleton;
        CBTrain train;
        m_File.Store([&](CBArchive& archive) { TrainFileWriteRecord(archive, tail); });
        long error = 0;
        m_File.Load([&](CBArchive& archive) {
            EXPECT_FALSE(train.Serialize(archive));
            error = archive.GetLastError(false);
        });
        EXPECT_EQ(error, 325003) << skeleton.size();
    }

    // A count that the record cannot hold.
    TrainFileTail tail;
    tail.skeleton = { 0 };
    m_File.Store([&](CBArchive& archive) { TrainFileWriteRecord(archive, tail); });
    QByteArray bytes = m_File.Bytes();
    // The count follows the history labels' record.
    QByteArray labels(8, '\0');
    // The labels record starts with its class ID and archive version, in big-endian byte order.
    qToBigEndian<quint32>(quint32(CBHistoryLabel::CLASS_ID), labels.data());
    qToBigEndian<quint32>(quint32(CBArchive::ARCHIVE_VERSION), labels.data() + 4);
    // The labels record's length word sits 4 bytes before the pattern; a missing pattern gives -5,
    // which the ASSERT stops.
    const int labelsAt = bytes.indexOf(labels) - 4;
    ASSERT_GT(labelsAt, 0);
    // The count follows the labels record: if the pattern is at 104 and the length word holds 60,
    // the record starts at 100 and the count is at 160.
    const int count = labelsAt + int(qFromBigEndian<quint32>(bytes.constData() + labelsAt));
    ASSERT_EQ(qFromBigEndian<quint32>(bytes.constData() + count), 1u);
    // A count far beyond the bytes left makes Load report ERROR_BAD_LENGTH, and Serialize must
    // fail.
    qToBigEndian<quint32>(0x7fffffff, bytes.data() + count);
    ASSERT_TRUE(m_File.SetBytes(bytes));
    CBTrain train;
    EXPECT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(train.Serialize(archive)); }),
        CBArchive::ERROR_BAD_LENGTH);
}

TEST_F(TrainFileTest, HeaderCarriesTheNewestMeasurement)
{
    CBTrain train;
    train.AddMachineAt(0);
    train.AddMachineAt(1);
    CBManualMeasurement manual;
    CBBaseMeasurement* added = TrainFileCoupling(train, 1)->AddMeasurement(manual, false);
    ASSERT_NE(added, nullptr);
    // The measurement time in local time must come back from the header as it was set.
    added->SetTime(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    ASSERT_TRUE(train.Save(m_strDocument));
    CBTrain read;
    ASSERT_TRUE(read.Load(m_strDocument));
    EXPECT_EQ(read.GetFileHeader().GetFileHeaderLastMeasurementDate(),
        QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    // Three elements: two machines and the coupling between them.
    EXPECT_EQ(read.GetNumberOfElements(), 3);

    // A file without a readable header still loads its record.
    CBTrain plain;
    plain.AddMachineAt(0);
    const QByteArray record = Stored(plain);
    // Writes only the record, with no file header in front of it.
    ASSERT_TRUE(k4test::WriteFile(m_strDocument, record));
    CBTrain headless;
    EXPECT_TRUE(headless.Load(m_strDocument));
    EXPECT_EQ(headless.GetNumberOfElements(), 1);
}

// The whole shaft computation from a document: coupling results and the
// corrections at every foot come out as before saving.
// Two machines on feet with a measured coupling that has a target.
void TrainFileMeasuredPair(CBTrain& train)
{
    for (int i = 0; i < 2; ++i) {
        // AddDefaultMachineAt gives fixations from the start, so fixation 1 can be set right away;
        // the entered texts are left empty.
        CBMachine* machine = train.AddDefaultMachineAt(train.GetNumberOfElements());
        ASSERT_NE(machine, nullptr);
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "");
        machine->SetDistanceToLeftReference(200.0, "");
        machine->SetDistanceToRightReference(150.0, "");
    }
    TrainFileMachine(train, 0)->SetStatic(true);
    CBCoupling* coupling = TrainFileCoupling(train, 1);
    coupling->GetDiameter().SetValueAndString(100.0, "100");
    coupling->SetTargetsEnabled(true);
    coupling->GetTarget().SetValues(0.02, 0.0005, DIRECTION_X, CBTarget::SIDE_0);
    auto* measurement = static_cast<CBGyrentaMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false));
    ASSERT_NE(measurement, nullptr);
    ASSERT_TRUE(
        shafttest::AddEllipsePoints(*measurement, { 0.2, 0.1 }, { -0.1, 0.3 }, { 1.5, -0.7 }, 100.0, 180.0));
}

// The coupling results of the pair and the feet corrections of its polygon.
std::vector<double> TrainFileResultNumbers(CBTrain& train)
{
    std::vector<double> values;
    // Horizontal and vertical offset and angle for both result types: eight numbers.
    for (EResultType type : { RESULT_MEASURED, RESULT_MEASURED_TO_TARGET }) {
        SCouplingResult horizontal;
        SCouplingResult vertical;
        EXPECT_TRUE(TrainFileCoupling(train, 1)->GetResult(type, horizontal, vertical));
        values.insert(values.end(), { horizontal.offset, horizontal.angle, vertical.offset, vertical.angle });
    }
    long element = 0;
    // The element out-value is not used; only the check's result matters.
    EXPECT_TRUE(train.CheckBeforeResults(element));
    CBPolygon* polygon = train.GetPolygon();
    EXPECT_NE(polygon, nullptr);
    // Without a polygon only the eight coupling numbers return, which the size check of the caller
    // catches.
    if (!polygon || !polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET))
        return values;
    // Only lines at even indexes are read; for each plane the X and Y values are negated and
    // appended.
    for (long i = 0; i < polygon->GetNumberOfLines(); i += 2) {
        const CBPolygonLine* line = polygon->GetLineAt(i);
        for (long j = 0; j < line->GetNumberOfPlanes(); ++j)
            for (EDirection direction : { DIRECTION_X, DIRECTION_Y })
                values.push_back(-line->GetPlaneAt(j)->GetY(direction));
    }
    return values;
}

TEST_F(TrainFileTest, LoadedDocumentGivesTheSameResultsAndCorrections)
{
    CBTrain source;
    TrainFileMeasuredPair(source);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(source.Save(m_strDocument));
    CBTrain read;
    ASSERT_TRUE(read.Load(m_strDocument));

    const std::vector<double> before = TrainFileResultNumbers(source);
    // Eight coupling numbers and at least eight from the polygon.
    ASSERT_GE(before.size(), 8u + 8u);
    // The measurement gives a result that is not nothing.
    EXPECT_NE(before[0], 0.0);
    // Exact equality: the loaded train must give the same doubles as the one saved.
    EXPECT_EQ(TrainFileResultNumbers(read), before);
}

TEST_F(TrainFileTest, CopyOwnsItsElementsAfterTheSourceIsGone)
{
    auto source = std::make_unique<CBTrain>();
    TrainFileMeasuredPair(*source);
    ASSERT_FALSE(HasFailure());
    const std::vector<double> results = TrainFileResultNumbers(*source);

    // One train is built from the source and one is assigned; the source is destroyed before
    // either is used, so each must hold its own elements.
    CBTrain copy(source.get(), nullptr, nullptr, true);
    CBTrain assigned;
    assigned = *source;
    source.reset();

    for (CBTrain* train : { &copy, &assigned }) {
        for (long i = 0; i < train->GetNumberOfElements(); ++i)
            EXPECT_EQ(train->GetElementAt(i)->GetTrain(), train) << i;
        EXPECT_EQ(TrainFileResultNumbers(*train), results);
        // Flipped twice: the train as it was.
        train->FlipTrain();
        train->FlipTrain();
        EXPECT_EQ(TrainFileResultNumbers(*train), results);
        // Saving and loading each copy must give the same numbers as the destroyed source.
        ASSERT_TRUE(train->Save(m_strDocument));
        CBTrain read;
        ASSERT_TRUE(read.Load(m_strDocument));
        EXPECT_EQ(TrainFileResultNumbers(read), results);
    }
}

TEST_F(TrainFileTest, FailedLoadLeavesTheTrainAsItWas)
{
    CBTrain full;
    TrainFileFill(full);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(full.Save(m_strDocument));
    QFile document(m_strDocument);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    // The bytes of a full document, cut short below to make damaged files.
    const QByteArray bytes = document.readAll();
    document.close();

    // The train in use, saved unmodified.
    CBTrain train;
    TrainFileMeasuredPair(train);
    ASSERT_FALSE(HasFailure());
    train.SetFileHeaderLongFileName("Kept line");
    const QString kept = k4test::Sysroot() + "/kept.shf";
    // The saved train is the one each reload below must leave in place.
    ASSERT_TRUE(train.Save(kept));
    // A missing text comes back as an empty one, which a value shows alike.
    const auto record
        = [this](CBTrain& train) { return TrainFileEmptyTexts(TrainFileWithoutWork(Stored(train))); };
    // Results and normalised record of the train before any failed load, for comparison after each
    // one.
    const std::vector<double> results = TrainFileResultNumbers(train);
    const QByteArray before = record(train);

    // Cut in the header, in the element list, inside the elements and at the
    // record's end.
    std::vector<int> cuts { 10, int(bytes.size()) - 1 };
    // The element list of five: after two types the partial train would end
    // in a coupling.
    const int skeleton
        = bytes.indexOf(QByteArray::fromHex("000000050000000000000001000000000000000100000000"));
    ASSERT_GT(skeleton, 0);
    // Cuts right after the count and after each of 0 to 5 types.
    for (int types = 0; types <= 5; ++types)
        cuts.push_back(skeleton + 4 + 4 * types);
    // About 40 evenly spaced cuts from byte 40: with 4000 bytes the step is 100, giving 40, 140,
    // 240 and so on; qMax keeps the step at least 1.
    for (int cut = 40; cut < bytes.size(); cut += qMax(1, int(bytes.size()) / 40))
        cuts.push_back(cut);
    const QString damaged = k4test::Sysroot() + "/damaged.shf";
    for (int cut : cuts) {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.left(cut)), qint64(cut));
        file.close();
        // Unmodified before: unmodified after.
        train.ClearState(true);
        // Each cut must fail and leave the error code, record, name and results as they were
        // before.
        EXPECT_FALSE(train.Load(damaged)) << cut;
        EXPECT_NE(train.GetLastError(true), 0) << cut;
        EXPECT_FALSE(train.IsModified()) << cut;
        EXPECT_EQ(TrainFileFirstDifference(record(train), before), -1) << cut;
        EXPECT_EQ(train.GetFileHeader().GetFileHeaderLongFileName(), QString("Kept line")) << cut;
        EXPECT_EQ(TrainFileResultNumbers(train), results) << cut;

        // The untouched train must still save and reload as three elements after each failed load.
        ASSERT_TRUE(train.Save(kept)) << cut;
        CBTrain again;
        EXPECT_TRUE(again.Load(kept)) << cut;
        EXPECT_EQ(again.GetNumberOfElements(), 3) << cut;
    }
}

} // namespace

// The first measurement set's time is all ones, which reads as an invalid date and must stay
// invalid through a save and load; readings and move points without a time also keep no time.
TEST_F(TrainFileTest, StoredTimesNeverSetReadAsNoDate)
{
    // A measurement set's time: all ones is the mark for none, not 2106.
    TrainFileTail tail;
    // A time of all ones in the stored record, next to an ordinary time.
    tail.measurementSets = { { 7, 0xffffffffu }, { 9, 1710000000u } };
    CBTrain train;
    ASSERT_EQ(LoadTail(train, tail), 0);
    ASSERT_EQ(train.GetNumberOfMeasurementSets(), 2u);
    EXPECT_FALSE(train.GetMeasurementSetAt(0)->dateTime.isValid());
    EXPECT_EQ(train.GetMeasurementSetAt(1)->dateTime.toSecsSinceEpoch(), 1710000000);
    ASSERT_TRUE(train.Save(m_strDocument));
    CBTrain read;
    ASSERT_TRUE(read.Load(m_strDocument)) << read.GetLastError(false);
    ASSERT_EQ(read.GetNumberOfMeasurementSets(), 2u);
    EXPECT_FALSE(read.GetMeasurementSetAt(0)->dateTime.isValid());
    EXPECT_EQ(read.GetMeasurementSetAt(1)->dateTime.toSecsSinceEpoch(), 1710000000);

    // Readings without a time keep none through their records.
    CBVVibroMeasurement vibro;
    vibro.SetTime(QDateTime());
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { vibro.Serialize(archive); }), 0);
    CBVVibroMeasurement vibroRead;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { vibroRead.Serialize(archive); }), 0);
    EXPECT_FALSE(vibroRead.GetTime().isValid()) << vibroRead.GetTime().toString(Qt::ISODate).toStdString();

    CBMovePoint point;
    point.SetTime(QDateTime());
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { point.Serialize(archive); }), 0);
    CBMovePoint pointRead;
    // The point gets the current time first, so the check shows that loading replaces it with no
    // time rather than keeping it.
    ASSERT_TRUE(pointRead.SetCurrentTime());
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { pointRead.Serialize(archive); }), 0);
    EXPECT_FALSE(pointRead.GetTime().isValid()) << pointRead.GetTime().toString(Qt::ISODate).toStdString();
}
