/*
 * Tests the enhanced results table on the EnhancedTableTest fixture. The screen lists a coupling's
 * measurements in one table and the averaged result in another, carrying pictures, texts, colours
 * and row numbers in item data roles 40 to 48. Each test builds a train, adds measurements, opens
 * the table and then checks rows and roles directly. It also presses keys to toggle the
 * used-to-average mark, delete rows, move with wrap-around, show a standard deviation, switch
 * couplings, rotate the view or open other windows. Message boxes and hints are read back through
 * the fixture's `boxes`, StatusText and HintText.
 */
#include "apps/shaft/tests/results/EnhancedTableFixture.h"

#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "apps/shaft/results/CSHEnhancedTableHeader.h"
#include "frame/tests/ModalTestSupport.h"

#include <QHeaderView>

TEST_F(EnhancedTableTest, RowsShowTheNewestFifteenMeasurementsEachWithItsOwnResult)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    MeasureMany(coupling, 20);
    // Clears the document's modified state before opening, so the IsModified checks below see only
    // what viewing does.
    Train()->ClearState(true);
    const QList<bool> flags = UsedFlags(coupling);
    CSHEnhancedResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;

    EXPECT_EQ(screen->GetRowsShown(), 15);
    EXPECT_EQ(table->currentRow(), 14);
    EXPECT_TRUE(table->isEnabled());
    EXPECT_EQ(StatusText(), Text(3434));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1893));
    // Twenty measurements, fifteen rows: row r shows measurement 5 + r, so row 0 is measurement 5
    // and row 14, the current row, is measurement 19; role 48 numbers the rows 1 to 15.
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        QTableWidgetItem* first = table->item(row, 0);
        EXPECT_EQ(first->data(48).toString(), QString::number(row + 1));
        EXPECT_EQ(RowTexts(table, row), SingleResult(coupling, 5 + row));
        // Role 47 carries the used mark only for measurements flagged as used to average, and -1
        // otherwise.
        EXPECT_EQ(RolePicture(first, 47), flags[5 + row] ? 0x08004075 : -1);
        EXPECT_EQ(RolePicture(first, 46), 0x0800407A);
    }
    // Neighbouring rows differ, so a shifted row would be caught.
    EXPECT_NE(RowTexts(table, 0), RowTexts(table, 1));
    EXPECT_EQ(RowTexts(screen->m_pAveragingTable, 0), Result(coupling));
    EXPECT_EQ(screen->m_pAveragingTable->item(0, 0)->text(), Text(1897));
    // Units follow the values; colours come from the tolerance table.
    EXPECT_EQ(table->item(0, 1)->data(42).toString(),
        RowTexts(table, 0)[0] + " " + CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName()));
    EXPECT_NE(table->item(0, 1)->data(44).value<QColor>(), QColor(Qt::black));

    // Viewing leaves the flags and the document's state as they were.
    EXPECT_EQ(UsedFlags(coupling), flags);
    EXPECT_FALSE(Train()->IsModified());
    Press(screen, 0x3002);
    screen->UpdateResults();
    EXPECT_EQ(table->currentRow(), 14);
    EXPECT_EQ(UsedFlags(coupling), flags);
    EXPECT_FALSE(Train()->IsModified());
}

TEST_F(EnhancedTableTest, NullMeasurementsAreSkippedAndModesPicked)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    MeasureMany(coupling, 2);
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    // A third, brixel measurement in mode 2 gets its own mode picture in row 2. Row 3 exists but
    // has no row number, because only three rows are shown.
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    CSHEnhancedResultsTable* screen = OpenTable();
    EXPECT_EQ(screen->GetRowsShown(), 3);
    EXPECT_EQ(RolePicture(screen->m_pResultsTable->item(2, 0), 46), 0x08004077);
    EXPECT_EQ(screen->m_pResultsTable->item(3, 0)->data(48).toString(), QString());
}

TEST_F(EnhancedTableTest, ACouplingWithoutMeasurementsDisablesTheTables)
{
    BuildTrain(2, false);
    CSHEnhancedResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetRowsShown(), 0);
    EXPECT_FALSE(screen->m_pResultsTable->isEnabled());
    EXPECT_FALSE(screen->m_pAveragingTable->isEnabled());
    // Both tables are disabled. Enter opens no box, while each of the other two keys shows only
    // text 1892.
    EXPECT_EQ(StatusText(), Text(2218));
    EXPECT_EQ(screen->m_pAveragingTable->item(0, 1)->data(42).toString(), QString());
    Press(screen, 0x3008);
    EXPECT_TRUE(boxes.isEmpty());
    for (int key : { 0x300E, 0x3001 }) {
        Press(screen, key);
        EXPECT_EQ(boxes, QStringList { Text(1892) }) << key;
    }
}

TEST_F(EnhancedTableTest, EnterTogglesTheMarkThroughTheModelsCheck)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    MeasureMany(coupling, 3);
    CSHEnhancedResultsTable* screen = OpenTable();
    const QStringList before = RowTexts(screen->m_pAveragingTable, 0);
    // The newest is used; Enter takes it out of the average.
    ASSERT_TRUE(coupling->GetMeasurementAt(2)->GetUsedToAverage());
    Press(screen, 0x3008);
    EXPECT_FALSE(coupling->GetMeasurementAt(2)->GetUsedToAverage());
    EXPECT_EQ(RolePicture(screen->m_pResultsTable->item(2, 0), 47), -1);
    // After each toggle the averaging row is recomputed and matches the coupling's own result.
    EXPECT_EQ(RowTexts(screen->m_pAveragingTable, 0), Result(coupling));
    EXPECT_NE(RowTexts(screen->m_pAveragingTable, 0), before);
    Press(screen, 0x3008);
    EXPECT_TRUE(coupling->GetMeasurementAt(2)->GetUsedToAverage());
    EXPECT_EQ(RolePicture(screen->m_pResultsTable->item(2, 0), 47), 0x08004075);

    // Behind a move, older measurements may not join the average.
    ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
    Measure(coupling, 0.01, 0.01, 0.01, 0.01);
    screen->UpdateResults();
    screen->m_pResultsTable->setCurrentCell(1, 0);
    ASSERT_FALSE(coupling->GetMeasurementAt(1)->GetUsedToAverage());
    Press(screen, 0x3008);
    // Marking measurement 1 is refused with hint 3265, and its flag and mark stay off.
    EXPECT_EQ(HintText(), Text(3265));
    EXPECT_FALSE(coupling->GetMeasurementAt(1)->GetUsedToAverage());
    EXPECT_EQ(RolePicture(screen->m_pResultsTable->item(1, 0), 47), -1);
    EXPECT_EQ(RolePicture(screen->m_pResultsTable->item(3, 0), 46), 0x08004076);
}

TEST_F(EnhancedTableTest, DeletingKeepsTheRowPositionOrSelectsTheNewNewest)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    MeasureMany(coupling, 5);
    CSHEnhancedResultsTable* screen = OpenTable();
    QTableWidget* table = screen->m_pResultsTable;
    // Keeps measurement 3's result so the row that slides into position 2 after the delete can be
    // compared with it.
    const QStringList third = SingleResult(coupling, 3);
    table->setCurrentCell(2, 0);
    Press(screen, 0x300E);
    EXPECT_EQ(boxes, QStringList { Text(1890) });
    // Left alone, the question waits: it never deletes by itself.
    EXPECT_EQ(boxesUnattended, QList<int> { -1 });
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 4);
    EXPECT_EQ(screen->GetRowsShown(), 4);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(RowTexts(table, 2), third);

    table->setCurrentCell(3, 0);
    Press(screen, 0x300E);
    // Deleting the last of four rows leaves three, and the selection moves to row 2, the new
    // newest.
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 3);
    EXPECT_EQ(table->currentRow(), 2);
}

TEST_F(EnhancedTableTest, UpAndDownWrapAroundTheRows)
{
    BuildTrain(2, false);
    MeasureMany(CouplingAt(1), 4);
    CSHEnhancedResultsTable* screen = OpenTable();
    QTableWidget* table = screen->m_pResultsTable;
    const struct {
        int from;
        int key;
        int to;
    } cases[] = { { 0, 0x3002, 3 }, { 2, 0x3002, 1 }, { 3, 0x3003, 0 }, { 1, 0x3003, 2 }, { -1, 0x3002, 3 } };
    for (const auto& step : cases) {
        // A start of −1 clears the current cell instead of selecting a row.
        table->setCurrentCell(step.from, step.from < 0 ? -1 : 0);
        Press(screen, step.key);
        EXPECT_EQ(table->currentRow(), step.to) << step.from << " " << step.key;
    }
}

TEST_F(EnhancedTableTest, DigitSevenThenRightShowsTheStandardDeviation)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    brixel->SetStandardDeviation(1.23);
    CSHEnhancedResultsTable* screen = OpenTable();
    ASSERT_EQ(screen->GetRowsShown(), 1);

    Press(screen, 0x3015);
    EXPECT_TRUE(screen->IsDeviationKeyArmed());
    Press(screen, 0x3001);
    // The stored deviation 1.23 is shown as 0.0123 mm to three decimals, "0.012"; the mils check
    // below converts that same 0.0123.
    EXPECT_EQ(HintText(), "text 2644 0.012");
    EXPECT_FALSE(screen->IsDeviationKeyArmed());

    // Any key between disarms it: right opens the details instead.
    CJXHintWidget::HideMessage();
    Press(screen, 0x3015);
    Press(screen, 0x3003);
    EXPECT_FALSE(screen->IsDeviationKeyArmed());
    bool details = false;
    // Closes the details popup with ModalExit(0) once it runs modally, so the key press returns.
    k4test::WhenModalRuns<CSHMeasurementDetailsPopUp>(screen, [&](CSHMeasurementDetailsPopUp* popup) {
        details = true;
        popup->ModalExit(0);
    });
    Press(screen, 0x3001);
    EXPECT_TRUE(details);
    EXPECT_EQ(HintText(), QString());
    EXPECT_TRUE(boxes.isEmpty());

    // The length unit comes from the profile, so the hint is shown in mils, and metric is set back
    // afterwards.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    Press(screen, 0x3015);
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), QString("text 2644 %1").arg(CJXUnit::Mm2Mils(0.0123), 0, 'f', 3));
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_METRIC);
}

TEST_F(EnhancedTableTest, DigitsSwitchCouplingsRotateAndOpenTheResults)
{
    BuildTrain(3);
    MeasureMany(CouplingAt(3), 2);
    CSHEnhancedResultsTable* screen = OpenTable();
    // The title numbers couplings among couplings only: element 1 is coupling "1", element 3 is
    // "2".
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2212 1");
    EXPECT_EQ(screen->GetRowsShown(), 1);
    // Coupling 3 has two extra measurements, so switching to it shows three rows instead of one.
    Press(screen, 0x3010);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 3);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2212 2");
    EXPECT_EQ(screen->GetRowsShown(), 3);
    Press(screen, 0x300F);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 1);

    Press(screen, 0x3017);
    EXPECT_TRUE(Controller()->IsViewRotated());
    Press(screen, 0x3017);
    EXPECT_FALSE(Controller()->IsViewRotated());

    Press(screen, 0x3018);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
}

TEST_F(EnhancedTableTest, SpacerAndCardanCellsTakeTheirPicturesAndColours)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    // One end of the spacer nearly aligned, the other far off.
    Measure(coupling, 0.12, 0.3, 0.12, 0.3);
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(500, "500");
    coupling->SetCouplingFormat(CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    CSHEnhancedResultsTable* screen = OpenTable();
    QTableWidgetItem* cell = screen->m_pAveragingTable->item(0, 1);
    const long first = RolePicture(cell, 40);
    const long second = RolePicture(cell, 41);
    // Each of the two sign pictures may take either of two ids, depending on the sign of its
    // value.
    EXPECT_TRUE(first == 0x08004060 || first == 0x08004062) << std::hex << first;
    EXPECT_TRUE(second == 0x0800405F || second == 0x08004061) << std::hex << second;

    ASSERT_NE(cell->data(42).toString(), "--- mm");
    const int firstLevel = coupling->IsFirstValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    const int secondLevel = coupling->IsSecondValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    // Levels that differ, so that the swap shows.
    ASSERT_NE(firstLevel, secondLevel) << cell->data(42).toString().toStdString() << " / "
                                       << cell->data(43).toString().toStdString();
    const QColor colours[] = { Qt::blue, Qt::darkGreen, Qt::red };
    // Level 0 maps to blue, 1 to dark green and any other level to red.
    const auto colourOf = [&colours](int level) { return colours[level == 0 ? 0 : (level == 1 ? 1 : 2)]; };
    EXPECT_EQ(cell->data(44).value<QColor>(), colourOf(firstLevel));
    EXPECT_EQ(cell->data(45).value<QColor>(), colourOf(secondLevel));
    Controller()->SetViewRotated(true);
    screen->UpdateResults();
    cell = screen->m_pAveragingTable->item(0, 1);
    // A rotated view swaps the two colours along with the ends of the spacer.
    EXPECT_EQ(cell->data(44).value<QColor>(), colourOf(secondLevel));
    EXPECT_EQ(cell->data(45).value<QColor>(), colourOf(firstLevel));
    Controller()->SetViewRotated(false);

    // Cardan: one sign picture, two blanks after the second value.
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    screen->UpdateResults();
    // For a cardan coupling the values move to column 2: only the first sign picture is set, and
    // the second text ends with two blanks.
    cell = screen->m_pAveragingTable->item(0, 2);
    EXPECT_NE(RolePicture(cell, 40), -1);
    EXPECT_EQ(RolePicture(cell, 41), -1);
    EXPECT_TRUE(cell->data(43).toString().endsWith("  "));

    // Tolerance evaluation off: every value black.
    coupling->SetToleranceEnabled(false, CBTolerance::TOLERANCE_TABLE);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    screen->UpdateResults();
    // With tolerance evaluation off, both value colours of the first results row are black.
    for (int role : { 44, 45 })
        EXPECT_EQ(screen->m_pResultsTable->item(0, 1)->data(role).value<QColor>(), QColor(Qt::black));
}

TEST_F(EnhancedTableTest, ScreenLooksAsATable)
{
    BuildTrain(2, false);
    MeasureMany(CouplingAt(1), 4);
    CSHEnhancedResultsTable* screen = OpenTable();
    EXPECT_EQ(screen->m_pResultsTable->geometry(), QRect(6, 22, 310, 148));
    EXPECT_EQ(screen->m_pAveragingTable->geometry(), QRect(6, 178, 310, 44));
    EXPECT_EQ(screen->m_pResultsTable->columnWidth(1), 130);
    EXPECT_EQ(screen->m_pResultsTable->rowHeight(0), 41);
    EXPECT_NE(dynamic_cast<CSHEnhancedTableHeader*>(screen->m_pResultsTable->horizontalHeader()), nullptr);
    // Saves a screenshot to the path in K4_SHOT, or into the sysroot when that variable is not
    // set.
    screen->grab().save(qEnvironmentVariableIsSet("K4_SHOT") ? qgetenv("K4_SHOT") : k4test::Sysroot() + "/enhancedtable.png");
}
