/*
 * Checks the coupling results report section: its heading, the sensor row, the direction headings
 * with their value rows, and rating rows. It also checks the picture id chosen for the evaluation.
 * Helpers add manual or dial gauge measurements to a coupling and mark them as used in the
 * average. Each test then prints the section into a CRReport and reads page 1 back as text rows.
 * Expected values are fetched from the coupling's own result getters, so the tests compare
 * placement and order rather than number formatting.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportCouplingResults.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBFixation.h"

namespace {

// A manual measurement of the coupling with values in both directions.
void ResultsAddManual(CBCoupling* coupling, double value)
{
    // The diameter, length and sensor distance are set before the measurement is added. When the
    // helper is called several times, these simply set the same values again.
    coupling->SetDiameter(100, "100");
    coupling->SetCouplingLength(300, "300");
    coupling->GetDistFromSensorToCoupling().SetValueAndString(50, "50");
    auto* manual = qobject_cast<CBManualMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
    ASSERT_NE(manual, nullptr);
    // X gets the value and half of it, Y a third and a quarter. For 0.3 that is 0.3/0.15
    // horizontally and 0.1/0.075 vertically, so the two directions give different results.
    ASSERT_TRUE(manual->SetValues(value, value / 2, DIRECTION_X, *coupling));
    ASSERT_TRUE(manual->SetValues(value / 3, value / 4, DIRECTION_Y, *coupling));
    // Only measurements used in the average count toward results. The empty-table test clears this
    // flag to leave the coupling without results.
    manual->SetUsedToAverage(true);
}

// A dial gauge measurement of the coupling, rim and face, with all readings.
void ResultsAddDialGauge(CBCoupling* coupling)
{
    auto* gauge = qobject_cast<CBDialGaugeMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, true));
    ASSERT_NE(gauge, nullptr);
    // A rim-face setup with an offset distance of 100 and a face radius of 50. Four reading
    // positions each get an axial and a radial reading, both zero at the first position.
    gauge->SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    gauge->SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 100.0, "100");
    gauge->SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 50.0, "50");
    const double axial[4] = { 0.0, 0.02, 0.10, 0.08 };
    const double radial[4] = { 0.0, 0.30, 0.40, 0.10 };
    for (int k = 0; k < 4; ++k) {
        // The loop index is cast straight to the reading position, which relies on the four
        // positions being numbered 0 to 3.
        const auto position = CBDialGaugeBase::EReadingPosition(k);
        gauge->SetReadingAxial(position, axial[k], QString::number(axial[k]));
        gauge->SetReadingRadial(position, radial[k], QString::number(radial[k]));
    }
    gauge->SetUsedToAverage(true);
}

} // namespace

using CouplingResultsTest = ShaftReportsTest;

TEST_F(CouplingResultsTest, AveragedMeasurementsPrintTheCountAndBothDirections)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling->SetRPM(1500, "1500");
    // Three used manual measurements make the heading read "average of 3" rather than naming a
    // single sensor.
    for (double value : { 0.1, 0.2, 0.3 })
        ResultsAddManual(coupling, value);
    coupling->SetToleranceEnabled(false);
    ASSERT_TRUE(coupling->AreResultsAvailable());
    QString vFirst, vSecond, hFirst, hSecond;
    double a = 0, b = 0;
    // RESULT_MEASURED_TO_TARGET selects the kind of result the section prints; the strings fetched
    // here are what the value rows must contain.
    ASSERT_TRUE(coupling->GetResultInCurrentUnits(DIRECTION_Y, vFirst, vSecond, a, b, RESULT_MEASURED_TO_TARGET));
    ASSERT_TRUE(coupling->GetResultInCurrentUnits(DIRECTION_X, hFirst, hSecond, a, b, RESULT_MEASURED_TO_TARGET));
    CRReport report(nullptr, 15, 15);
    new CSHReportCouplingResults(coupling, &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Coupling 1 | Result: average of 3")) << all.toStdString();
    EXPECT_TRUE(rows.contains("Sensor | Manual entry")) << all.toStdString();
    // Vertical heading and values before the horizontal ones.
    const int vertical = rows.indexOf("Vertical results");
    const int horizontal = rows.indexOf("Horizontal results");
    ASSERT_GE(vertical, 0) << all.toStdString();
    ASSERT_GT(horizontal, vertical);
    const QString firstName = coupling->GetFirstValueName();
    const QString secondName = coupling->GetSecondValueName();
    // Each direction heading is followed directly by its first value row and then its second.
    EXPECT_TRUE(rows.at(vertical + 1).contains(vFirst)) << all.toStdString();
    EXPECT_TRUE(rows.at(vertical + 2).contains(vSecond)) << all.toStdString();
    EXPECT_TRUE(rows.at(horizontal + 1).contains(hFirst)) << all.toStdString();
    EXPECT_TRUE(rows.at(horizontal + 2).contains(hSecond)) << all.toStdString();
    // Tolerances off: no rating rows.
    EXPECT_FALSE(all.contains("rating"));
}

TEST_F(CouplingResultsTest, VerticalTrainAndSingleValueCouplingChangeTheRows)
{
    BuildTrain(2);
    // A vertical train replaces the vertical and horizontal headings with X and Y ones, and rating
    // rows appear because the max value tolerance is on.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    coupling->SetRPM(1500, "1500");
    ResultsAddManual(coupling, 0.2);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    ASSERT_TRUE(coupling->AreResultsAvailable());
    CRReport report(nullptr, 15, 15);
    new CSHReportCouplingResults(coupling, &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // With one used measurement, the heading names its sensor instead of an average count.
    EXPECT_TRUE(rows.contains("Coupling 1 | Result: Manual entry")) << all.toStdString();
    for (const char* text : { "Results along X", "Results along Y", "Rating X", "Rating Y" })
        EXPECT_TRUE(all.contains(text)) << text << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains("Vertical results"));
    // Cardan: one value row per direction.
    const int x = rows.indexOf("Results along X");
    const int y = rows.indexOf("Results along Y");
    ASSERT_GE(x, 0);
    // A cardan has a single value per direction, so the Y heading comes two rows after the X
    // heading: the X heading, one value row, then Y.
    EXPECT_EQ(y - x, 2) << all.toStdString();
}

TEST_F(CouplingResultsTest, EvaluationPictureFollowsToleranceKindAndSpeed)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    ResultsAddManual(coupling, 0.0);
    CSHReportCouplingResults section(coupling, nullptr);
    // The picture id depends on whether tolerances are on, whether a speed is known, whether
    // vertical and horizontal tolerances are separate, and the first argument. The checks below
    // step through these states one at a time on a single section object.
    EXPECT_EQ(section.GetEvaluationPictureId(1, true), 0x80050b5);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    coupling->GetRPM().SetUndefined();
    // With the speed undefined, both values of the first argument give the same picture.
    EXPECT_EQ(section.GetEvaluationPictureId(1, false), 0x800406b);
    EXPECT_EQ(section.GetEvaluationPictureId(0, false), 0x800406b);
    coupling->SetRPM(1500, "1500");
    auto* maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_NE(maxValue, nullptr);
    maxValue->SetSeparateVHTolerances(true);
    // With zero measured values the vertical result rates 0 here. With separate tolerances the two
    // first-argument values then give different pictures.
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 0);
    EXPECT_EQ(section.GetEvaluationPictureId(1, false), 0x8004072);
    EXPECT_EQ(section.GetEvaluationPictureId(0, false), 0x800406f);
    maxValue->SetSeparateVHTolerances(false);
    EXPECT_EQ(section.GetEvaluationPictureId(1, false), 0x800406c);
    coupling->SetToleranceEnabled(false);
    EXPECT_EQ(section.GetEvaluationPictureId(0, false), 0x800406b);
}

TEST_F(CouplingResultsTest, CouplingWithoutUsedMeasurementPrintsAnEmptyTable)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    ResultsAddManual(coupling, 0.2);
    // The only measurement stops being used, so the train's coupling has no results.
    coupling->GetMeasurementAt(0)->SetUsedToAverage(false);
    CBCoupling loose(nullptr, 1500, nullptr, "loose");
    CRReport report(nullptr, 15, 15);
    new CSHReportCouplingResults(coupling, &report);
    new CSHReportCouplingResults(&loose, &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // Only the coupling in the train says that it has no results; no values.
    EXPECT_EQ(rows.filter("Coupling").size(), 1) << all.toStdString();
    EXPECT_TRUE(rows.contains("Coupling 1 | No results for coupling 1")) << all.toStdString();
    EXPECT_FALSE(all.contains("Sensor")) << all.toStdString();
    EXPECT_FALSE(all.contains("Vertical results")) << all.toStdString();
}

TEST_F(CouplingResultsTest, TheSensorRowNamesWhatTookTheMeasurements)
{
    struct SCase {
        const char* name;
        int manual;
        int gauges;
        const char* row;
    };
    // Each case gives a count of manual and dial gauge measurements. The sensor row names each
    // kind of sensor once, no matter how many measurements of that kind there are, with dial
    // gauges before manual entry in the mixed case.
    for (const SCase& c : { SCase { "one manual entry", 1, 0, "Sensor | Manual entry" },
             SCase { "a dial gauge", 0, 1, "Sensor | Dial gauges" },
             SCase { "an average of both", 2, 1, "Sensor | Dial gauges, Manual entry" } }) {
        SCOPED_TRACE(c.name);
        BuildTrain(2);
        CBCoupling* coupling = CouplingAt(1);
        coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
        for (int k = 0; k < c.gauges; ++k)
            ResultsAddDialGauge(coupling);
        for (int k = 0; k < c.manual; ++k)
            ResultsAddManual(coupling, 0.1 * (k + 1));
        ASSERT_TRUE(coupling->AreResultsAvailable());
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingResults(coupling, &report);
        ASSERT_EQ(Print(report), 1);
        const QStringList rows = PageRows(1);
        EXPECT_TRUE(rows.contains(c.row)) << rows.join("\n").toStdString();
        EXPECT_FALSE(rows.join("\n").contains("Brixel")) << rows.join("\n").toStdString();
    }
}
