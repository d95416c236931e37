// The measurement model: collecting a run, checking its result and storing
// a copy in the current coupling.

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuredPoint.h"
#include "devcore/framework/CMDSensorEllipseData.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QList>

#include <limits>

namespace {

// All six ellipse parameters are defined, with 3 points, a deviation of 1.0 and a constant of 2.0;
// the failure tests derive a bad ellipse from this one.
CMDSensorEllipseData OvalTestEllipse()
{
    CMDSensorEllipseData ellipse;
    const auto re = CMDSensorEllipseData::NUMBER_PART_REAL;
    const auto im = CMDSensorEllipseData::NUMBER_PART_IMAGINARY;
    ellipse.SetA(re, 0.1);
    ellipse.SetA(im, 0.2);
    ellipse.SetB(re, 0.3);
    ellipse.SetB(im, 0.4);
    ellipse.SetK(re, 0.5);
    ellipse.SetK(im, 0.6);
    ellipse.SetStandardDeviation(1.0);
    ellipse.SetPointsCount(3);
    ellipse.SetEllipseConst(2.0);
    return ellipse;
}

} // namespace

class OvalModelTest : public MeasureTest {
protected:
    // A run in the given mode with points at the angles, ended by the sensor's ellipse.
    void Collect(int mode, const QList<double>& angles, bool withEllipse = true)
    {
        model.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        // ModelStart fails when there is no coupling, as the no-coupling test below shows.
        ASSERT_TRUE(model.ModelStart());
        for (double angle : angles)
            model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, angle));
        // Without the ellipse the run has nothing to store, so ModelStop returns false without
        // marking a failure.
        if (withEllipse)
            model.SetEllipseData(OvalTestEllipse());
    }
    // Measurements the coupling holds before the run.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(Coupling()->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, false), nullptr);
    }

    CSHMeasurementOvalModel model;
};

TEST_F(OvalModelTest, StoresACopyAsTheNewestMeasurementUsedToAverage)
{
    Files();
    Fill(2);
    // Measurement 1 is marked as used to average; after storing, only the newest copy carries that
    // mark.
    Coupling()->GetMeasurementAt(1)->SetUsedToAverage(true);
    Collect(3, { 0.0, 30.0, 60.0 });
    // Rotate angle 0 reads 60, the last angle of the run.
    ASSERT_DOUBLE_EQ(model.GetMeasurement().GetRotateAngle(0), 60.0);

    // Stop stores a copy at index 2, selects it, clears the model's points and writes the autosave
    // file.
    EXPECT_TRUE(model.ModelStop());
    ASSERT_EQ(Coupling()->GetNumberOfMeasurements(), 3);
    auto* stored = qobject_cast<CBBrixelMeasurement*>(Coupling()->GetMeasurementAt(2));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &model.GetMeasurement());
    EXPECT_TRUE(stored->GetUsedToAverage());
    EXPECT_FALSE(Coupling()->GetMeasurementAt(1)->GetUsedToAverage());
    EXPECT_EQ(Coupling()->GetSelectedMeasurement(), 2);
    EXPECT_DOUBLE_EQ(stored->GetARealPart(), 0.1);
    EXPECT_DOUBLE_EQ(stored->GetKImaginaryPart(), 0.6);
    EXPECT_EQ(int(stored->GetMeasurementMode()), 3);
    EXPECT_TRUE(model.IsStored());
    EXPECT_FALSE(model.IsEvaluationFailed());
    EXPECT_EQ(model.GetNumberOfPoints(), 0);
    EXPECT_TRUE(QFileInfo::exists(Files()->GetAutosaveFileName()));

    // One ellipse stores once.
    EXPECT_FALSE(model.ModelStop());
    EXPECT_EQ(Coupling()->GetNumberOfMeasurements(), 3);
}

TEST_F(OvalModelTest, RejectsTooLittleRotationOrTooFewPoints)
{
    struct Case {
        int mode;
        QList<double> angles;
        bool stored;
    };
    // Mode 3 needs 60 degrees, and 59.9 is rejected; modes 2 and 3 accept three points at 60,
    // while mode 1 needs the fourth point and mode 4 rejects three.
    const QList<Case> cases = {
        { 3, { 0.0, 30.0, 59.9 }, false },
        { 3, { 0.0, 30.0, 60.0 }, true },
        { 2, { 0.0, 30.0, 60.0 }, true },
        { 1, { 0.0, 30.0, 60.0 }, false },
        { 4, { 0.0, 30.0, 60.0 }, false },
        { 1, { 0.0, 20.0, 40.0, 60.0 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", last angle " << c.angles.last());
        // Each case starts from an empty coupling, so the count is 1 or 0.
        Coupling()->RemoveAllMeasurements();
        Collect(c.mode, c.angles);
        EXPECT_EQ(model.ModelStop(), c.stored);
        EXPECT_EQ(Coupling()->GetNumberOfMeasurements(), c.stored ? 1 : 0);
        EXPECT_EQ(model.IsEvaluationFailed(), !c.stored);
        // The rejected run's angles are dropped.
        if (!c.stored) {
            EXPECT_TRUE(model.GetMeasurement().GetRotationAngles().isEmpty());
        }
    }
}

TEST_F(OvalModelTest, WithoutAnEllipseNothingIsStoredAndNothingFailed)
{
    Collect(3, { 0.0, 30.0, 90.0 }, false);
    EXPECT_FALSE(model.ModelStop());
    EXPECT_FALSE(model.IsEvaluationFailed());
    EXPECT_EQ(Coupling()->GetNumberOfMeasurements(), 0);
}

TEST_F(OvalModelTest, AnUndefinedEllipseParameterFailsTheEvaluationAtOnce)
{
    // Either value in one parameter counts as undefined, and the failure is set as soon as the
    // ellipse arrives, before ModelStop.
    for (double bad : { -999.666, std::numeric_limits<double>::quiet_NaN() }) {
        SCOPED_TRACE(bad);
        Collect(3, { 0.0, 30.0, 90.0 }, false);
        CMDSensorEllipseData ellipse = OvalTestEllipse();
        ellipse.SetB(CMDSensorEllipseData::NUMBER_PART_IMAGINARY, bad);
        ellipse.SetPointsCount(0);
        model.SetEllipseData(ellipse);
        EXPECT_TRUE(model.IsEvaluationFailed());
        EXPECT_FALSE(model.ModelStop());
        EXPECT_TRUE(model.IsEvaluationFailed());
        EXPECT_EQ(Coupling()->GetNumberOfMeasurements(), 0);
    }
}

TEST_F(OvalModelTest, KeepsTheFifteenNewestMeasurements)
{
    // 20 stored plus the new one make 21; the six oldest (indices 0 to 5) are dropped, so old
    // index 6 becomes index 0 and the new one sits at 14.
    Fill(20);
    const CBBaseMeasurement* sixth = Coupling()->GetMeasurementAt(6);
    Collect(3, { 0.0, 45.0, 90.0 });
    EXPECT_TRUE(model.ModelStop());
    ASSERT_EQ(Coupling()->GetNumberOfMeasurements(), 15);
    EXPECT_EQ(Coupling()->GetMeasurementAt(0), sixth);
    EXPECT_EQ(Coupling()->GetSelectedMeasurement(), 14);
    EXPECT_TRUE(Coupling()->GetMeasurementAt(14)->GetUsedToAverage());
}

TEST_F(OvalModelTest, WithoutACouplingNothingStartsOrStops)
{
    // Destroying the train controller leaves no current coupling, so start and stop both fail and
    // nothing is stored.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_FALSE(model.ModelStart());
    model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 0.0, 0.0, 10.0));
    model.SetEllipseData(OvalTestEllipse());
    EXPECT_FALSE(model.ModelStop());
    EXPECT_FALSE(model.IsStored());
    QLinkedList<double> angles;
    EXPECT_EQ(CSHMeasurementOvalModel::GetCurrentCoupling(), nullptr);
}

TEST_F(OvalModelTest, HintTextAsksForRotationFirstThenForPoints)
{
    const QString sixty = QString::number(60.0, 'f', CJXUnit::GetPrecision(CJXUnit::ANGLE_DEGREE));
    struct Case {
        double rotation;
        int points;
        QString hint;
    };
    // Rotation is checked first: at 59 degrees the hint asks for 60, given in angle precision,
    // even with 5 points; with one point at 60 degrees it shows 2, and three points give 1875.
    const QList<Case> cases = {
        { 59.0, 5, Text(1877) + " " + sixty },
        { 60.0, 1, Text(1878) + " 2" },
        { 60.0, 3, Text(1875) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        model.ModelRestart();
        for (int i = 0; i < c.points; ++i)
            model.AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 10.0 * i));
        model.SetRotationAngle(c.rotation);
        EXPECT_EQ(model.GetHintText(), c.hint);
    }
}

TEST_F(OvalModelTest, PointsAndAnglesFollowEachOther)
{
    model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 10.0));
    model.AddMeasuredPoint(CBMeasuredPoint(5.0, 6.0, 7.0, 8.0, 50.0));
    EXPECT_EQ(model.GetNumberOfPoints(), 2);
    EXPECT_DOUBLE_EQ(model.GetLastPointAngle(), 50.0);
    EXPECT_DOUBLE_EQ(model.GetPoints().last().GetYAtSecondPlane(), 8.0);
    EXPECT_EQ(model.GetAngles(), (QLinkedList<double> { 10.0, 50.0 }));
    // Removing a point also removes its angle; a third remove on the empty model returns false.
    EXPECT_TRUE(model.RemoveLastMeasuredPoint());
    EXPECT_EQ(model.GetAngles(), QLinkedList<double> { 10.0 });
    EXPECT_TRUE(model.RemoveLastMeasuredPoint());
    EXPECT_FALSE(model.RemoveLastMeasuredPoint());

    // The serial number survives the clearing of a start.
    model.SetSensorSerialNumber("S123");
    ASSERT_TRUE(model.ModelStart());
    EXPECT_EQ(model.GetMeasurement().GetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR), "S123");
    EXPECT_DOUBLE_EQ(model.GetSensorAngle(), 0.0);
    EXPECT_TRUE(model.m_bClearDataOnStart);
}
