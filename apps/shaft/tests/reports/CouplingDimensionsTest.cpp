/*
 * Checks what the coupling dimensions and coupling targets report sections print for the coupling
 * between two machines. Each test builds a train through the report fixture, sets up that
 * coupling's type, format, fixations, dimensions or targets, then adds a section to a CRReport,
 * prints it and reads page 1 back as text rows whose cells are joined by " | ". A section built
 * with a null report is only asked for GetTableLayout. Its content row count is compared with the
 * rows that actually print, so layout and printing must agree.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportCouplingDimensions.h"
#include "apps/shaft/reports/CSHReportCouplingTargets.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTarget.h"

namespace {

// The description cells of the printed rows below the header.
QStringList DimensionsDescriptions(const QStringList& rows)
{
    // Keeps only value rows, which hold a cell separator and end in a bracketed unit. Their first
    // cell is returned, so "Diameter: | 123.4 [mm]" gives "Diameter:". Heading rows without a unit
    // are skipped.
    QStringList descriptions;
    for (const QString& row : rows)
        if (row.contains(" | ") && row.endsWith(']'))
            descriptions << row.section(" | ", 0, 0);
    return descriptions;
}

// Replaces whatever fixations the machine has with two feet at indexes 0 and 1. The reference rows
// of the dimensions table depend on these: a machine left without fixations loses its reference
// row, as the second test shows.
void DimensionsGiveFeet(CBMachine* machine)
{
    machine->RemoveAllFixations();
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
    machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false);
}

} // namespace

using CouplingDimensionsTest = ShaftReportsTest;

TEST_F(CouplingDimensionsTest, ShortFlexCouplingPrintsItsRowsInOrderWithTheDistanceUnit)
{
    // In this fixture machines sit at even element indexes and couplings at odd ones, so coupling
    // 1 joins machines 0 and 2.
    BuildTrain(2);
    DimensionsGiveFeet(MachineAt(0));
    DimensionsGiveFeet(MachineAt(2));
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling->SetDiameter(123.4, "123.4");
    coupling->SetRPM(1480, "1480");
    {
        // The inner scope ends each report before its page is read back, and the second print
        // after the unit change gets a report of its own.
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingDimensions(coupling, &report);
        ASSERT_EQ(Print(report), 1);
    }
    const QStringList rows = PageRows(1);
    EXPECT_EQ(DimensionsDescriptions(rows),
        QStringList({ "Diameter:", "Sensor to coupling", "Left reference:", "Right reference:", "Speed:" }))
        << rows.join("\n").toStdString();
    // The expected text is built from the coupling's own formatted value, so the check does not
    // depend on how numbers are rounded.
    EXPECT_TRUE(rows.contains("Diameter: | " + coupling->GetDiameter().GetString(true) + " [mm]"))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains("Speed: | " + coupling->GetRPM().GetString(true) + " [1/min]"))
        << rows.join("\n").toStdString();
    // Four rows carry [mm]: diameter, sensor distance and both references. Speed is the fifth
    // value row and has its own unit.
    EXPECT_EQ(rows.filter("[mm]").size(), 4);

    // Switching the length unit profile to inch/mils turns all four length rows to [inch], while
    // the speed row keeps [1/min].
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingDimensions(coupling, &report);
        ASSERT_EQ(Print(report), 1);
    }
    const QStringList inchRows = PageRows(1);
    EXPECT_EQ(inchRows.filter("[inch]").size(), 4) << inchRows.join("\n").toStdString();
    EXPECT_EQ(inchRows.filter("[mm]").size(), 0);
    EXPECT_EQ(inchRows.filter("[1/min]").size(), 1);
}

TEST_F(CouplingDimensionsTest, CouplingTypeAndFixationsDecideTheRows)
{
    struct Case {
        CBBaseCoupling::ECouplingType type;
        // A format of -1 skips SetCouplingFormat. The spacer case sets format 9, and its rows then
        // read "Spacer length" and "Sensor to spacer".
        int format; // -1 keeps the type's own
        bool leftFeet;
        QStringList descriptions;
    };
    const QList<Case> cases {
        { CBBaseCoupling::CT_CARDAN, -1, true,
            { "Cardan length", "Sensor to coupling", "Left reference:", "Right reference:", "Speed:" } },
        { CBBaseCoupling::CT_SPACER, 9, true,
            { "Spacer length", "Sensor to spacer", "Left reference:", "Right reference:", "Speed:" } },
        { CBBaseCoupling::CT_SHORT_FLEX, -1, false,
            { "Diameter:", "Sensor to coupling", "Right reference:", "Speed:" } },
    };
    for (const Case& c : cases) {
        BuildTrain(2);
        DimensionsGiveFeet(MachineAt(2));
        if (c.leftFeet)
            DimensionsGiveFeet(MachineAt(0));
        else
            MachineAt(0)->RemoveAllFixations();
        CBCoupling* coupling = CouplingAt(1);
        coupling->SetCouplingType(c.type);
        if (c.format >= 0) {
            ASSERT_TRUE(coupling->SetCouplingFormat(CBBaseCoupling::ECouplingFormat(c.format)));
        }
        // Built with a null report, the section is only used for its layout; the content count
        // must match the number of description rows printed below.
        CSHReportCouplingDimensions section(coupling, nullptr);
        long columns = 0, header = 0, footer = 0, content = 0, height = 0;
        section.GetTableLayout(columns, header, footer, content, height);
        EXPECT_EQ(content, c.descriptions.size()) << c.type;
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingDimensions(coupling, &report);
        ASSERT_EQ(Print(report), 1);
        EXPECT_EQ(DimensionsDescriptions(PageRows(1)), c.descriptions) << PageRows(1).join("\n").toStdString();
    }
}

TEST_F(CouplingDimensionsTest, CouplingWithoutTwoNeighbouringMachinesGivesAnEmptyTable)
{
    BuildTrain(2);
    // A coupling built with null parents belongs to no train, so it has no neighbouring machines.
    // A null coupling pointer must be handled the same way: every layout count stays zero.
    CBCoupling loose(nullptr, 1500, nullptr, "loose");
    for (CBCoupling* coupling : { &loose, static_cast<CBCoupling*>(nullptr) }) {
        CSHReportCouplingDimensions section(coupling, nullptr);
        long columns = 0, header = 0, footer = 0, content = 0, height = 0;
        section.GetTableLayout(columns, header, footer, content, height);
        EXPECT_EQ(columns + header + footer + content, 0);
    }
    CRReport report(nullptr, 15, 15);
    new CSHReportCouplingDimensions(&loose, &report);
    new CSHReportCouplingTargets(&loose, &report);
    // The report still prints one page, but neither section writes a "Coupling" heading for the
    // loose coupling.
    EXPECT_EQ(Print(report), 1);
    EXPECT_FALSE(PageRows(1).join("\n").contains("Coupling"));
}

TEST_F(CouplingDimensionsTest, TargetsPrintVerticalBeforeHorizontalAndSayWhenSwitchedOff)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling->SetTargetsEnabled(false);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingTargets(coupling, &report);
        ASSERT_EQ(Print(report), 1);
    }
    QStringList rows = PageRows(1);
    const QString typeName = CBBaseCoupling::GetCouplingTypeName(coupling->GetCouplingType());
    // With targets switched off, only a heading with the number, the type name and "no targets"
    // prints, and no row carries a bracketed unit.
    EXPECT_TRUE(rows.contains("Coupling 1 " + typeName + ", no targets")) << rows.join("\n").toStdString();
    EXPECT_EQ(rows.filter("[").size(), 0) << rows.join("\n").toStdString();

    coupling->SetTargetsEnabled(true);
    CBTarget& target = coupling->GetTarget();
    // Different values for X and Y on the same side make the vertical and horizontal texts differ,
    // which the ASSERT_NE below guarantees; only then does the column order in a row prove
    // anything.
    ASSERT_TRUE(target.SetValues(0.11, 0.22, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(0.33, 0.44, DIRECTION_Y, CBTarget::SIDE_0));
    QString hFirst, hSecond, vFirst, vSecond;
    bool a = false, b = false;
    ASSERT_TRUE(target.GetTargetInCurrentUnits(DIRECTION_X, hFirst, hSecond, a, b, 2));
    ASSERT_TRUE(target.GetTargetInCurrentUnits(DIRECTION_Y, vFirst, vSecond, a, b, 2));
    ASSERT_NE(hFirst, vFirst);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingTargets(coupling, &report);
        ASSERT_EQ(Print(report), 1);
    }
    rows = PageRows(1);
    // Each value row holds the vertical value in the cell before the horizontal one; first and
    // second values each appear in exactly one row.
    const QStringList first = rows.filter(vFirst + " | " + hFirst);
    const QStringList second = rows.filter(vSecond + " | " + hSecond);
    EXPECT_EQ(first.size(), 1) << rows.join("\n").toStdString();
    EXPECT_EQ(second.size(), 1) << rows.join("\n").toStdString();

    // One value row for the types with a single value.
    for (CBBaseCoupling::ECouplingType type : { CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CT_CARDAN }) {
        coupling->SetCouplingType(type);
        CSHReportCouplingTargets section(coupling, nullptr);
        long columns = 0, header = 0, footer = 0, content = 0, height = 0;
        section.GetTableLayout(columns, header, footer, content, height);
        EXPECT_EQ(content, 1) << type;
    }
    // A spacer needs two value rows in the targets table, while single plain and cardan couplings
    // need one.
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    CSHReportCouplingTargets spacer(coupling, nullptr);
    long columns = 0, header = 0, footer = 0, content = 0, height = 0;
    spacer.GetTableLayout(columns, header, footer, content, height);
    EXPECT_EQ(content, 2);
}
