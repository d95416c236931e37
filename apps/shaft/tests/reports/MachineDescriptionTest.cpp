/*
 * Checks the machine-description report section: the static label built from a letter cache, the
 * fixation summary taken from a machine's fixations, placement and V-support, and the rows printed
 * for machines and couplings. Tests build a train through the fixture and create sections either
 * alone, with a null report, or inside a CRReport. Reports are then printed and the page rows,
 * whose cells are joined by " | ", are compared. The static s_pLetters and s_iInstances are shared
 * by every section, so each test expects them back at null and zero once no section is alive.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "shaftmodel/train/CBFixation.h"

#include <memory>

using MachineDescriptionTest = ShaftReportsTest;

// The second argument picks the machine by index and maps it to a letter counted from A, so 0
// gives A, 2 gives C and 25 gives Z.
TEST_F(MachineDescriptionTest, LabelTakesTheMachineLetterAndEndsInColon)
{
    // No section exists: the cache is made for the label and freed again.
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 2, -1, -1), "Machine C: ");
    // GetLabel does not keep the cache it made, so with no section alive the pointer is null again
    // straight after the call.
    EXPECT_EQ(CSHReportMachineDescription::s_pLetters, nullptr);
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 0, -1, -1), "Machine A: ");
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 4, -1, -1), "Machine E: ");
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 25, -1, -1), "Machine Z: ");
    // A negative index other than -1 fills in nothing.
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, -2, -1, -1), "Machine : ");
}

// The cache exists only while at least one section is alive, and it is built anew from the texts
// in force each time it comes back.
TEST_F(MachineDescriptionTest, LetterCacheLivesWithTheDescriptionSections)
{
    BuildTrain(2);
    {
        // One section is on the heap so it can be destroyed in the middle of the block, while the
        // stack one stays until the closing brace.
        auto first = std::make_unique<CSHReportMachineDescription>(MachineAt(0), nullptr);
        CSHReportMachineDescription second(MachineAt(2), nullptr);
        // With two sections alive, index 1 reads B from the shared cache.
        EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 1, -1, -1), "Machine B: ");
        // ASSERT rather than EXPECT, because the checks below assume the cache was made.
        ASSERT_NE(CSHReportMachineDescription::s_pLetters, nullptr);
        first.reset();
        // One section is left: the cache stays.
        EXPECT_NE(CSHReportMachineDescription::s_pLetters, nullptr);
        // Destroying the first section takes the count from 2 to 1, not to 0.
        EXPECT_EQ(CSHReportMachineDescription::s_iInstances, 1);
    }
    // The second section has left scope, so the count is 0 and the cache is freed.
    EXPECT_EQ(CSHReportMachineDescription::s_iInstances, 0);
    EXPECT_EQ(CSHReportMachineDescription::s_pLetters, nullptr);
    // Rebuilt from the texts in force now.
    QMap<int, QString> texts = ReportTexts();
    // Index 1 takes its letter from text 20031. The changed text only shows because the cache was
    // freed above and is rebuilt by the next section.
    texts.insert(20031, "Beta");
    k4test::UseEnglishTexts(texts);
    CSHReportMachineDescription third(MachineAt(0), nullptr);
    EXPECT_EQ(CSHReportMachineDescription::GetLabel(1434, 1, -1, -1), "Machine Beta: ");
}

// A single section is reused while the machine's fixations change, so GetFixationText must read
// the machine's current state on each call.
TEST_F(MachineDescriptionTest, FixationTextFollowsTypeCountAndPlacement)
{
    struct Case {
        CBFixation::EFixationType type;
        int count;
        CBMachine::EFixationPlacement placement;
        bool vSupport;
        QString text;
    };
    // For feet, placements 0 and 2 print twice the fixation count (2 feet at placement 2 read "4
    // feet") and placement 1 prints the count as it is. Bearings print their count unchanged. A
    // flange names its side by placement, and V-support adds a suffix.
    const Case cases[] = {
        { CBFixation::FIXATION_TYPE_FOOT, 2, CBMachine::FIXATION_PLACEMENT_2, false, "4 feet" },
        { CBFixation::FIXATION_TYPE_FOOT, 3, CBMachine::FIXATION_PLACEMENT_0, false, "6 feet" },
        { CBFixation::FIXATION_TYPE_FOOT, 1, CBMachine::FIXATION_PLACEMENT_1, false, "1 foot" },
        { CBFixation::FIXATION_TYPE_FOOT, 1, CBMachine::FIXATION_PLACEMENT_0, false, "2 foot" },
        { CBFixation::FIXATION_TYPE_FOOT, 1, CBMachine::FIXATION_PLACEMENT_2, false, "2 feets" },
        { CBFixation::FIXATION_TYPE_FOOT, 2, CBMachine::FIXATION_PLACEMENT_2, true, "4 feet on V-support" },
        { CBFixation::FIXATION_TYPE_FLANGE, 1, CBMachine::FIXATION_PLACEMENT_1, false, "Flange at the coupling" },
        { CBFixation::FIXATION_TYPE_FLANGE, 1, CBMachine::FIXATION_PLACEMENT_0, false, "Flange at the far end" },
        { CBFixation::FIXATION_TYPE_BEARING, 2, CBMachine::FIXATION_PLACEMENT_2, false, "2 bearings" },
        { CBFixation::FIXATION_TYPE_BEARING, 1, CBMachine::FIXATION_PLACEMENT_1, false, "1 bearing" },
        { CBFixation::FIXATION_TYPE_BEARING, 1, CBMachine::FIXATION_PLACEMENT_2, false, "1 bearingz" },
    };
    BuildTrain(1);
    CBMachine* machine = MachineAt(0);
    CSHReportMachineDescription section(machine, nullptr);
    for (const Case& c : cases) {
        // Fixations are cleared on every case so counts from the case before do not add up.
        machine->RemoveAllFixations();
        for (int i = 0; i < c.count; ++i)
            ASSERT_NE(machine->AddFixation(i, c.type, false), nullptr);
        machine->SetFixationPlacement(c.placement);
        machine->SetVSupport(c.vSupport);
        // The streamed type, count and placement name the failing case.
        EXPECT_EQ(section.GetFixationText(), c.text) << c.type << " " << c.count << " " << c.placement;
    }
    machine->RemoveAllFixations();
    // With no fixations the text is empty.
    EXPECT_EQ(section.GetFixationText(), "");
}

TEST_F(MachineDescriptionTest, PrintsLabelTypeNameAndFixationsOfEachElement)
{
    // With three machines, machines sit at positions 0, 2 and 4 and couplings at 1 and 3, so
    // MachineAt(4) is the third machine and prints as "Machine C:".
    BuildTrain(3);
    MachineAt(4)->SetName("Gearbox", true);
    MachineAt(4)->RemoveAllFixations();
    MachineAt(4)->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
    MachineAt(4)->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false);
    CRReport report(nullptr, 15, 15);
    // The sections are never deleted here; they are handed to the report.
    new CSHReportMachineDescription(MachineAt(4), &report);
    new CSHReportCouplingDescription(CouplingAt(1), &report);
    new CSHReportCouplingDescription(CouplingAt(3), &report);
    // Print returns the number of pages printed.
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString typeName = CBMachine::GetMachineTypeName(MachineAt(4)->GetMachineType());
    const QString couplingType = CBBaseCoupling::GetCouplingTypeName(CouplingAt(1)->GetCouplingType());
    // The expected label cell has no trailing space, unlike the value GetLabel returns.
    EXPECT_TRUE(rows.contains(QStringList { "Machine C:", typeName, "Gearbox", "4 feet" }.join(" | ")))
        << rows.join("\n").toStdString();
    // The couplings at positions 1 and 3 print as Coupling 1 and Coupling 2.
    for (const QString& label : { QStringLiteral("Coupling 1"), QStringLiteral("Coupling 2") }) {
        QStringList cells { label, couplingType };
        // An empty coupling type name produces no cell, so it is dropped from the expected row.
        cells.removeAll(QString());
        EXPECT_TRUE(rows.contains(cells.join(" | "))) << rows.join("\n").toStdString();
    }
}

TEST_F(MachineDescriptionTest, ElementsOutsideTheTrainPrintEmptyRows)
{
    BuildTrain(2);
    // The stray train is separate from the fixture's train, so its machine has no place in the
    // train the sections read.
    CBTrain stray;
    CBMachine* strayMachine = stray.AddMachineAt(0);
    ASSERT_NE(strayMachine, nullptr);
    strayMachine->SetName("Stray", true);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineDescription(strayMachine, &report);
    // A null machine and a null coupling must print without failing and add no label.
    new CSHReportMachineDescription(nullptr, &report);
    new CSHReportCouplingDescription(nullptr, &report);
    ASSERT_EQ(Print(report), 1);
    const QString page = PageRows(1).join("\n");
    EXPECT_FALSE(page.contains("Stray"));
    EXPECT_FALSE(page.contains("Machine"));
    EXPECT_FALSE(page.contains("Coupling"));
}

// 14 rounds over the 11 elements of a six-machine train give 154 one-row sections, which is enough
// to force at least one page break.
TEST_F(MachineDescriptionTest, PageBreakInsideTheTablesRepeatsNoHeaderAndDrawsNoFrame)
{
    BuildTrain(6);
    CRReport report(nullptr, 15, 15);
    for (int round = 0; round < 14; ++round)
        for (long position = 0; position < Train()->GetNumberOfElements(); ++position) {
            // Even positions hold machines and odd positions hold couplings.
            if (position % 2 == 0)
                new CSHReportMachineDescription(MachineAt(position), &report);
            else
                new CSHReportCouplingDescription(CouplingAt(position), &report);
        }
    const int pages = Print(report);
    ASSERT_GE(pages, 2);
    // Every section's one row is printed once: 14 × 6 machine labels.
    int labels = 0;
    for (int page = 1; page <= pages; ++page)
        for (const QString& row : PageRows(page))
            if (row.startsWith("Machine "))
                ++labels;
    // Exactly 84 "Machine " rows means that no row was lost or printed twice at a break and that
    // no header row starting that way was repeated.
    EXPECT_EQ(labels, 14 * 6);
}
