/*
 * Checks the machine-dimensions and machine thermal-growth report sections. It covers how many
 * content rows each section's table layout asks for, given the machine's fixations, flange bolts,
 * V-support and thermal-growth flag, and which rows appear once printed. MachineSectionContentRows
 * builds a section with no report and keeps only the content count from GetTableLayout.
 * MachineDimensionsDescriptions picks the leading cell of each printed data row. The tests print
 * one-section reports, compare rows and counts, and finally check that machines outside the
 * fixture's train print nothing.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportMachineDimensions.h"
#include "apps/shaft/reports/CSHReportMachineThermalGrowth.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"

namespace {

// The section type is a template parameter. GetTableLayout fills all five values through its
// out-parameters, but only the content row count is returned.
template <class Section> long MachineSectionContentRows(CBMachine* machine)
{
    Section section(machine, nullptr);
    long columns = 0, header = 0, footer = 0, content = 0, height = 0;
    section.GetTableLayout(columns, header, footer, content, height);
    return content;
}

// The description cells (second column) of the printed content rows.
QStringList MachineDimensionsDescriptions(const QStringList& rows)
{
    QStringList descriptions;
    // Keeps rows that have a separator, skips the machine header and any row starting with
    // "Printed", and takes the text before the first separator.
    for (const QString& row : rows)
        if (row.contains(" | ") && !row.startsWith("Machine") && !row.startsWith("Printed"))
            descriptions << row.section(" | ", 0, 0);
    return descriptions;
}

} // namespace

using MachineDimensionsTest = ShaftReportsTest;

// A flange at fixation 0 and a foot at fixation 1 give four content rows: bolts, flange diameter,
// bolt circle and a single distance row for the second fixation.
TEST_F(MachineDimensionsTest, FlangeMachinePrintsFlangeRowsAndOneDistance)
{
    BuildTrain(2);
    CBMachine* machine = MachineAt(2);
    machine->SetName("Motor", true);
    machine->RemoveAllFixations();
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false), nullptr);
    ASSERT_NE(machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    auto* flange = qobject_cast<CBFlange*>(machine->GetFixationAt(0));
    ASSERT_NE(flange, nullptr);
    // The flange's default bolts are removed so the bolt count is exactly the eight added below.
    flange->RemoveAllBolts();
    for (int i = 0; i < 8; ++i)
        flange->AddBolt(100, 45.0 * i, false);
    EXPECT_EQ(MachineSectionContentRows<CSHReportMachineDimensions>(machine), 4);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineDimensions(machine, &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // MachineAt(2) is the second machine, so its header row shows letter B followed by the
    // machine's name.
    EXPECT_TRUE(rows.contains("Machine B: | Motor")) << all.toStdString();
    const QStringList descriptions = MachineDimensionsDescriptions(rows);
    ASSERT_EQ(descriptions.size(), 4) << all.toStdString();
    EXPECT_EQ(descriptions.at(0), "Bolts");
    EXPECT_EQ(descriptions.at(1), "Flange diameter");
    EXPECT_EQ(descriptions.at(2), "Bolt circle");
    // Fixations are numbered from 1 in the rows, so the foot at fixation index 1 prints as
    // "Fixation 2:".
    EXPECT_TRUE(descriptions.at(3).startsWith("Fixation 2:")) << all.toStdString();
    // The Bolts row carries the flange's own bolt count rather than a fixed number.
    EXPECT_TRUE(rows.contains("Bolts | " + QString::number(flange->GetNumberOfBolts()))) << all.toStdString();
}

// One foot with V-support on gives two content rows, one angle for each side, in degrees.
TEST_F(MachineDimensionsTest, VSupportAddsBothAngleRows)
{
    BuildTrain(2);
    CBMachine* machine = MachineAt(0);
    machine->RemoveAllFixations();
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    machine->SetVSupport(true);
    ASSERT_TRUE(machine->GetVSupport());
    EXPECT_EQ(MachineSectionContentRows<CSHReportMachineDimensions>(machine), 2);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineDimensions(machine, &report);
    ASSERT_EQ(Print(report), 1);
    const QString all = PageRows(1).join("\n");
    EXPECT_TRUE(all.contains("V-support angle front")) << all.toStdString();
    EXPECT_TRUE(all.contains("V-support angle back")) << all.toStdString();
    EXPECT_TRUE(all.contains("[ deg ]")) << all.toStdString();
}

// Three feet are added, but only the first and last fixations get a thermal-growth row, numbered 1
// and 3 as in the printed rows.
TEST_F(MachineDimensionsTest, ThermalGrowthPrintsTheEndFixationsOnly)
{
    BuildTrain(2);
    CBMachine* machine = MachineAt(0);
    machine->RemoveAllFixations();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(machine->AddFixation(i, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    machine->SetThermalGrowth(true);
    // The middle fixation gets no value; its row is not expected in either case.
    machine->GetFixationAt(0)->SetYThermalGrowth(0.11, "0.11");
    machine->GetFixationAt(2)->SetYThermalGrowth(0.33, "0.33");
    // Two content rows means one row for each end fixation.
    EXPECT_EQ(MachineSectionContentRows<CSHReportMachineThermalGrowth>(machine), 2);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportMachineThermalGrowth(machine, &report);
        ASSERT_EQ(Print(report), 1);
    }
    QStringList rows = PageRows(1);
    QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Machine A:")) << all.toStdString();
    const QStringList growth = rows.filter("Thermal growth");
    ASSERT_EQ(growth.size(), 2) << all.toStdString();
    // The value cell must match the fixation's own formatted string from GetString(true), so
    // formatting is not fixed in the test.
    EXPECT_TRUE(growth.at(0).startsWith("1 Thermal growth | " + machine->GetFixationAt(0)->GetYThermalGrowth().GetString(true)))
        << all.toStdString();
    EXPECT_TRUE(growth.at(0).endsWith("| [mm]")) << all.toStdString();
    EXPECT_TRUE(growth.at(1).startsWith("3 Thermal growth | " + machine->GetFixationAt(2)->GetYThermalGrowth().GetString(true)))
        << all.toStdString();

    // With the flag off the layout asks for no content rows, and only a header saying there is no
    // growth is printed.
    machine->SetThermalGrowth(false);
    EXPECT_EQ(MachineSectionContentRows<CSHReportMachineThermalGrowth>(machine), 0);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportMachineThermalGrowth(machine, &report);
        ASSERT_EQ(Print(report), 1);
    }
    rows = PageRows(1);
    all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Machine A, no thermal growth:")) << all.toStdString();
    EXPECT_FALSE(all.contains("Thermal growth"));
}

TEST_F(MachineDimensionsTest, MachinesOutsideTheTrainPrintNothing)
{
    BuildTrain(1);
    // A machine built with a null train belongs to no train, so sections for it, like those for a
    // null machine, print no label.
    CBMachine loose(static_cast<CBTrain*>(nullptr), nullptr, "loose");
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineDimensions(&loose, &report);
    new CSHReportMachineThermalGrowth(&loose, &report);
    new CSHReportMachineDimensions(nullptr, &report);
    new CSHReportMachineThermalGrowth(nullptr, &report);
    // One page is still produced even though nothing is printed on it.
    ASSERT_EQ(Print(report), 1);
    EXPECT_FALSE(PageRows(1).join("\n").contains("Machine"));
}
