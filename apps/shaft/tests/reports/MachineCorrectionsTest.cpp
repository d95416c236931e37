/*
 * Tests the machine-corrections section of shaft reports on a two-machine train whose right
 * machine is static. Foot and V-support tests regenerate the train's polygon and build expected
 * strings from its foot planes, formatted through a CBValue set to representation 6, then compare
 * them with printed rows. The flange test counts bolt rows, and the last test calls HasResults on
 * sections built without a report.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportMachineCorrections.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"

namespace {

// Two machines, the right one static, and a measured coupling between.
void CorrectionsTrain(CBTrain* train, bool measured)
{
    ASSERT_NE(train, nullptr);
    train->RemoveAllTrainElements();
    // Each machine gets two feet, the second at reference distance 400, plus the same left and
    // right reference distances. The train then reads machine 0, coupling 1, machine 2, as the
    // lookups below assume.
    for (int i = 0; i < 2; ++i) {
        CBMachine* machine = train->AddMachineAt(train->GetNumberOfElements());
        ASSERT_NE(machine, nullptr);
        machine->RemoveAllFixations();
        ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
        ASSERT_NE(machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "");
        machine->SetDistanceToLeftReference(200, "");
        machine->SetDistanceToRightReference(150, "");
    }
    qobject_cast<CBMachine*>(train->GetElementAt(2))->SetStatic(true);
    auto* coupling = qobject_cast<CBCoupling*>(train->GetElementAt(1));
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling->SetDiameter(100, "100");
    coupling->SetRPM(1500, "1500");
    coupling->GetDistFromSensorToCoupling().SetValueAndString(50, "50");
    if (!measured)
        return;
    auto* manual = qobject_cast<CBManualMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
    ASSERT_NE(manual, nullptr);
    // One manual measurement with values in both directions.
    ASSERT_TRUE(manual->SetValues(0.3, 0.1, DIRECTION_X, *coupling));
    ASSERT_TRUE(manual->SetValues(-0.2, 0.4, DIRECTION_Y, *coupling));
    manual->SetUsedToAverage(true);
}

// The printed rows below the section's header line.
QStringList CorrectionsRows(const QStringList& rows, const QString& start)
{
    // Keeps the rows that start with the prefix, in page order, so callers can index them in print
    // order.
    QStringList found;
    for (const QString& row : rows)
        if (row.startsWith(start))
            found << row;
    return found;
}

} // namespace

using MachineCorrectionsTest = ShaftReportsTest;

TEST_F(MachineCorrectionsTest, FootPairsPrintTheNegatedPlanePositionsInOrder)
{
    CorrectionsTrain(Train(), true);
    CBMachine* machine = MachineAt(0);
    // A third foot at 600 gives machine A three foot pairs.
    ASSERT_NE(machine->AddFixation(2, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    machine->GetFixationAt(2)->SetReferenceDistance(600.0, "");
    machine->SetName("Pump", true);
    MachineAt(2)->SetName("Motor", true);
    // The foot planes as the polygon places them.
    CBPolygon* polygon = Train()->GetPolygon();
    ASSERT_NE(polygon, nullptr);
    ASSERT_TRUE(polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET));
    CBPolygonLine* line = polygon->GetLineAt(0);
    ASSERT_NE(line, nullptr);
    QList<CBPolygonPlane*> feet;
    // Walks planes until GetPlaneAt returns null, keeping those of type 3; their count must match
    // the three feet.
    for (long i = 0; line->GetPlaneAt(i); ++i)
        if (line->GetPlaneAt(i)->GetPlaneType() == 3)
            feet << line->GetPlaneAt(i);
    ASSERT_EQ(feet.size(), 3);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineCorrections(machine, &report, "corrections");
    new CSHReportMachineCorrections(MachineAt(2), &report, "static");
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Machine A: Pump | Vertical results | Horizontal results | Unit")) << all.toStdString();
    const QStringList pairs = CorrectionsRows(rows, "Foot pair");
    ASSERT_EQ(pairs.size(), 3) << all.toStdString();
    CBValue value;
    value.SetRepresenting(CBBaseValue::ERepresentation(6));
    for (int i = 0; i < 3; ++i) {
        // Each plane's Y is negated before formatting: vertical from DIRECTION_Y, horizontal from
        // DIRECTION_X.
        value = -feet.at(i)->GetY(DIRECTION_Y);
        const QString vertical = value.GetString(true);
        value = -feet.at(i)->GetY(DIRECTION_X);
        const QString horizontal = value.GetString(true);
        EXPECT_EQ(pairs.at(i), QStringLiteral("Foot pair %1 | %2 | %3 | [mm]").arg(i + 1).arg(vertical, horizontal))
            << all.toStdString();
    }
    // The static machine: its label only.
    EXPECT_TRUE(rows.contains("Machine B: Motor(static)")) << all.toStdString();
}

TEST_F(MachineCorrectionsTest, FlangeMachinePrintsOneRowAndItsBolts)
{
    // Runs once measured and once unmeasured. Measured prints the flange row with values, the bolt
    // header and eight numbered bolt rows; unmeasured prints dashes and no bolts.
    for (bool measured : { true, false }) {
        CorrectionsTrain(Train(), measured);
        CBMachine* machine = MachineAt(0);
        machine->RemoveAllFixations();
        ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false), nullptr);
        auto* flange = qobject_cast<CBFlange*>(machine->GetFixationAt(0));
        ASSERT_NE(flange, nullptr);
        flange->RemoveAllBolts();
        for (int i = 0; i < 8; ++i)
            flange->AddBolt(100, 45.0 * i, false);
        ASSERT_EQ(flange->GetNumberOfBolts(), 8);
        CRReport report(nullptr, 15, 15);
        new CSHReportMachineCorrections(machine, &report, "corrections");
        ASSERT_EQ(Print(report), 1);
        const QStringList rows = PageRows(1);
        const QString all = rows.join("\n");
        const QStringList flangeRows = CorrectionsRows(rows, "Flange");
        ASSERT_EQ(flangeRows.size(), 1) << all.toStdString();
        if (measured) {
            EXPECT_FALSE(flangeRows.at(0).contains("---")) << all.toStdString();
            EXPECT_TRUE(rows.contains("Result | Correction(+) | Unit")) << all.toStdString();
            const QStringList bolts = CorrectionsRows(rows, "Bolt ");
            ASSERT_EQ(bolts.size(), 8) << all.toStdString();
            EXPECT_TRUE(bolts.at(0).startsWith("Bolt 1 |"));
            EXPECT_TRUE(bolts.at(7).startsWith("Bolt 8 |"));
        } else {
            EXPECT_EQ(flangeRows.at(0), "Flange | --- | --- | [mm]") << all.toStdString();
            EXPECT_FALSE(all.contains("Bolt")) << all.toStdString();
        }
    }
}

TEST_F(MachineCorrectionsTest, VSupportPrintsFrontAndBackUnnegated)
{
    CorrectionsTrain(Train(), true);
    CBMachine* machine = MachineAt(0);
    // Setting V-support on the machine must carry through to its first fixation.
    machine->SetVSupport(true);
    ASSERT_TRUE(machine->GetFixationAt(0)->GetVSupport());
    CBPolygon* polygon = Train()->GetPolygon();
    ASSERT_TRUE(polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET));
    CBPolygonLine* line = polygon->GetLineAt(0);
    QList<CBPolygonPlane*> feet;
    for (long i = 0; line->GetPlaneAt(i); ++i)
        if (line->GetPlaneAt(i)->GetPlaneType() == 3)
            feet << line->GetPlaneAt(i);
    ASSERT_EQ(feet.size(), 2);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineCorrections(machine, &report, "corrections");
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    EXPECT_TRUE(all.contains("V-support front | V-support back | Unit")) << all.toStdString();
    const QStringList supports = CorrectionsRows(rows, "V-support ");
    ASSERT_EQ(supports.size(), 2) << all.toStdString();
    CBValue value;
    value.SetRepresenting(CBBaseValue::ERepresentation(6));
    // Unlike the foot pairs, front and back are printed as the plane gives them, not negated. Only
    // the first row is compared.
    value = feet.at(0)->GetVSupportFront();
    const QString front = value.GetString(true);
    value = feet.at(0)->GetVSupportBack();
    const QString back = value.GetString(true);
    EXPECT_EQ(supports.at(0), "V-support 1 | " + front + " | " + back + " | [mm]") << all.toStdString();
}

TEST_F(MachineCorrectionsTest, ResultsDependOnTheCouplingTowardTheStaticMachine)
{
    CorrectionsTrain(Train(), false);
    // Unmeasured with a static right machine: no results.
    EXPECT_FALSE(CSHReportMachineCorrections(MachineAt(0), nullptr, "c").HasResults());
    MachineAt(2)->SetStatic(false);
    // Without a static machine the inner machines count as having results;
    // the end machines still look at their one coupling.
    EXPECT_FALSE(CSHReportMachineCorrections(MachineAt(0), nullptr, "c").HasResults());
    // A machine built without a train reports results. Even so, a report holding it and a section
    // with no machine prints no Machine row.
    CBMachine loose(static_cast<CBTrain*>(nullptr), nullptr, "loose");
    EXPECT_TRUE(CSHReportMachineCorrections(&loose, nullptr, "c").HasResults());
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineCorrections(&loose, &report, "loose");
    new CSHReportMachineCorrections(nullptr, &report, "none");
    ASSERT_EQ(Print(report), 1);
    EXPECT_FALSE(PageRows(1).join("\n").contains("Machine"));
}
