/*
 * Tests the soft-foot tables of the machine report. The tests place elements in a CRReport, print
 * it, and compare the rows of a page. The machine element creates one child table for each
 * measurement when GetData runs. A static machine, or one without measurements, prints its label
 * and the note. The helpers read a foot's value in the same formatting the expected rows use, and
 * turn each cell separator into one blank, so an expected row can be written as plain text.
 */
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/reports/CSHReportMachineSoftFoot.h"
#include "apps/shaft/reports/CSHReportSoftFoot.h"

namespace {

QString SoftFootTablesValue(CBSFFeetState* measurement, int foot)
{
    // The expected rows are built with GetString(true) rather than with literal numbers, so they
    // follow whatever unit and precision this formatting gives.
    return measurement->GetFootAt(foot)->GetSFValue().GetString(true);
}

// The page's rows with every gap between cells one blank.
QStringList SoftFootTablesRows(const QStringList& rows)
{
    QStringList flat;
    // row is taken by value, so replace changes a copy and the input list stays as it was. For
    // example, "Foot pair 1 | 0.11 | 0.12 | [mm]" becomes "Foot pair 1 0.11 0.12 [mm]".
    for (QString row : rows)
        flat << row.replace(" | ", " ");
    return flat;
}

} // namespace

using SoftFootTablesTest = ReportPicturesTest;

TEST_F(SoftFootTablesTest, StaticOrUnmeasuredMachinePrintsItsLabelAndTheNoteOnly)
{
    BuildMeasuredTrain(3);
    CBMachine* fixedMachine = MachineAt(0);
    ASSERT_TRUE(fixedMachine->IsStatic());
    // The static machine holds two measurements but must still print only its label and the note.
    AddSoftFoot(fixedMachine, { 0.01, 0.02, 0.03, 0.04 });
    AddSoftFoot(fixedMachine, { 0.05, 0.06, 0.07, 0.08 });
    ASSERT_EQ(MachineAt(2)->GetNumberOfSoftFeet(), 0);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineSoftFoot(fixedMachine, &report, "static");
    new CSHReportMachineSoftFoot(MachineAt(2), &report, "unmeasured");
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    const int first = rows.indexOf("Machine A:");
    const int second = rows.indexOf("Machine B:");
    ASSERT_GE(first, 0) << all.toStdString();
    ASSERT_GT(second, first) << all.toStdString();
    // Each machine's note must be the row directly after its label, and no table header may
    // appear.
    EXPECT_EQ(rows.value(first + 1), "No soft foot") << all.toStdString();
    EXPECT_EQ(rows.value(second + 1), "No soft foot") << all.toStdString();
    EXPECT_FALSE(all.contains("Measurement")) << all.toStdString();
    EXPECT_FALSE(all.contains("Foot pair")) << all.toStdString();
}

TEST_F(SoftFootTablesTest, EveryMeasurementPrintsItsNumberMinimumAndFeet)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    CBSFFeetState* measurements[3] = {
        AddSoftFoot(machine, { 0.11, 0.12, 0.13, 0.14 }),
        AddSoftFoot(machine, { 0.21, 0.22, 0.23, 0.24 }),
        AddSoftFoot(machine, { 0.31, 0.32, 0.33, 0.34 }),
    };
    // Changing the second measurement's minimum makes each table's minimum depend on its own
    // measurement. The last check confirms that the two strings really differ, since otherwise a
    // table printing the wrong minimum would still pass.
    measurements[1]->SetMinSF(0.05);
    CRReport report(nullptr, 15, 15);
    auto* element = new CSHReportMachineSoftFoot(machine, &report, "machine");
    ASSERT_EQ(Print(report), 1);
    EXPECT_FALSE(element->IsEmpty());
    EXPECT_EQ(element->findChildren<CSHReportSoftFoot*>().size(), 3);
    const QStringList rows = SoftFootTablesRows(PageRows(1));
    const QString all = rows.join("\n");
    int at = rows.indexOf("Machine B:");
    ASSERT_GE(at, 0) << all.toStdString();
    // at starts at the machine's label and moves down one row for each expected row. The four rows
    // of measurement 1 must follow the label directly, then those of 2 and 3.
    for (int m = 0; m < 3; ++m) {
        CBSFFeetState* measurement = measurements[m];
        const QString minimum = measurement->GetMinSF().GetString(true);
        const QStringList expected = {
            QString("Measurement %1").arg(m + 1),
            "Smallest soft foot " + minimum + " [mm]",
            "Foot pair 1 " + SoftFootTablesValue(measurement, 0) + " " + SoftFootTablesValue(measurement, 1) + " [mm]",
            "Foot pair 2 " + SoftFootTablesValue(measurement, 2) + " " + SoftFootTablesValue(measurement, 3) + " [mm]",
        };
        for (const QString& row : expected)
            EXPECT_EQ(rows.value(++at), row) << m << "\n" << all.toStdString();
    }
    EXPECT_NE(measurements[0]->GetMinSF().GetString(true), measurements[1]->GetMinSF().GetString(true));
}

TEST_F(SoftFootTablesTest, TwoFeetLeaveTheSecondRowWithoutValues)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    CBSFFeetState* measurement = AddSoftFoot(machine, {});
    // ResetFeetState(1L) leaves two feet, as the next assertion checks, so only the first pair has
    // values.
    ASSERT_TRUE(measurement->ResetFeetState(1L));
    ASSERT_EQ(measurement->GetFeetCount(), 2);
    measurement->GetFootAt(0)->SetSF(0.17);
    measurement->GetFootAt(1)->SetSF(0.19);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineSoftFoot(machine, &report, "machine");
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = SoftFootTablesRows(PageRows(1));
    const QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Foot pair 1 " + SoftFootTablesValue(measurement, 0) + " "
        + SoftFootTablesValue(measurement, 1) + " [mm]"))
        << all.toStdString();
    // The second pair has no feet, so its row keeps only the label and the unit.
    EXPECT_TRUE(rows.contains("Foot pair 2 [mm]")) << all.toStdString();
}

TEST_F(SoftFootTablesTest, MachineOutsideTheTrainHasNothingToShow)
{
    BuildMeasuredTrain(2);
    // This machine is built without a train. GetData refuses it just as it refuses a null machine,
    // and both elements stay empty.
    CBMachine loose(static_cast<CBTrain*>(nullptr), nullptr, "loose");
    CSHReportMachineSoftFoot outside(&loose, nullptr, "outside");
    EXPECT_FALSE(outside.GetData());
    EXPECT_TRUE(outside.IsEmpty());
    CSHReportMachineSoftFoot none(nullptr, nullptr, "none");
    EXPECT_FALSE(none.GetData());
    EXPECT_TRUE(none.IsEmpty());
    // A machine of the train builds its tables anew at every GetData.
    CSHReportMachineSoftFoot inside(MachineAt(2), nullptr, "inside");
    // The measurement is added after the element is made, and GetData still finds it and builds
    // one table.
    AddSoftFoot(MachineAt(2), { 0.01, 0.02, 0.03, 0.04 });
    EXPECT_TRUE(inside.GetData());
    EXPECT_FALSE(inside.IsEmpty());
    EXPECT_EQ(inside.findChildren<CSHReportSoftFoot*>().size(), 1);
}
