/*
 * Drives the real results table screen, opened through the window manager on the shared fixture,
 * against trains built by each test. It checks which measurements fill the three value rows, the
 * texts, pens and sign pictures of their cells, the menu, key handling, deletion and its
 * questions, the standard-deviation hint, the details popup and the layout. A test typically
 * builds a train, adds measurements, calls OpenTable, then reads the QTableWidget or presses keys,
 * calling UpdateResults after changing the model. Expected values come from the coupling itself,
 * so the tests check where the screen puts values rather than the arithmetic behind them.
 */
#include "apps/shaft/tests/results/ResultsTableFixture.h"

#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBViewControllerBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QPalette>
#include <QSet>
#include <QTimer>

namespace {

// The measurement a details popup was opened with.
struct ResultsTableDetailsPeek : CSHMeasurementDetailsPopUp {
    // Forming the member pointer inside a derived class lets the test read the popup's protected
    // m_pMeasurement without an accessor; no ResultsTableDetailsPeek object is ever created.
    static CBBaseMeasurement* Of(CSHMeasurementDetailsPopUp* popup)
    {
        return popup->*(&ResultsTableDetailsPeek::m_pMeasurement);
    }
};

// Level 0 blue, level 1 dark green, any other level red; tests compare the cell pens in roles 44
// and 45 with this.
QColor ResultsTableLevelColour(int level)
{
    return level == 0 ? QColor(0, 0, 255) : (level == 1 ? QColor(Qt::darkGreen) : QColor(Qt::red));
}

} // namespace

// Oldest first: manual 0, a move, manual 1 to 3, so the newest three that are not moves sit at
// indexes 2, 3 and 4.
TEST_F(ResultsTableScreenTest, RowsShowTheNewestThreeMeasurementsEachAloneNeverAMove)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    MeasureNumbered(coupling, 0);
    AddMove(coupling);
    for (int k = 1; k <= 3; ++k)
        MeasureNumbered(coupling, k);
    // Marked before: A, C and E.
    coupling->GetMeasurementAt(3)->SetUsedToAverage(false);
    // Clearing the modified state here lets the last check prove that opening the screen changed
    // the document.
    Train()->ClearState(true);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;

    EXPECT_EQ(screen->GetShownMeasurements(), 3);
    EXPECT_EQ(Labels(table), QStringList({ Text(2551), Text(2550), Text(2408) }));
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        // Row r shows measurement r + 1, because index 1 is the move.
        EXPECT_EQ(screen->GetRowMeasurement(row), row + 1);
        // SingleResult evaluates a copy holding only that measurement, so equality proves each row
        // shows one measurement, not an average.
        EXPECT_EQ(RowTexts(table, row), SingleResult(coupling, row + 1));
    }
    // Neighbouring rows differ, so that a shifted row would show.
    EXPECT_NE(RowTexts(table, 1), RowTexts(table, 2));
    // RowTexts cut off everything after the first space, so this re-adds the space and the short
    // unit label to get the whole role text.
    EXPECT_EQ(table->item(1, 1)->data(42).toString(),
        RowTexts(table, 1)[0] + " " + CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName()));
    EXPECT_EQ(table->item(1, 2)->data(43).toString(),
        RowTexts(table, 1)[3] + " " + CSHTrainController::GetShortLabel(coupling->GetSecondValueUnitName()));
    // The current row starts at the bottom, the newest measurement.
    EXPECT_EQ(table->currentRow(), 3);
    EXPECT_TRUE(table->isEnabled());
    EXPECT_EQ(StatusText(), Text(2217));

    // Only the newest stays marked and selected, a change of the document.
    EXPECT_EQ(UsedFlags(coupling), QList<bool>({ false, false, false, false, true }));
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 4);
    EXPECT_TRUE(Train()->IsModified());
}

// Each case rebuilds the coupling from a string, marks every measurement, then checks each row's
// measurement index, with -1 for an empty row, and the labels. The newest shown row always takes
// Text(2408), even when no row is filled.
TEST_F(ResultsTableScreenTest, RowsAndLabelsFollowTheMeasurementsThatAreNotMoves)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    const QString average = Text(2408);
    const struct {
        const char* kinds; // m manual, v move, oldest first
        QStringList labels;
        QList<int> rows;
    } cases[] = {
        { "mvmmm", { Text(2551), Text(2550), average }, { 2, 3, 4 } },
        { "mm", { Text(2551), average, "" }, { 0, 1, -1 } },
        { "mmv", { Text(2551), average, "" }, { 0, 1, -1 } },
        { "m", { average, "", "" }, { 0, -1, -1 } },
        { "vv", { average, "", "" }, { -1, -1, -1 } },
        { "", { average, "", "" }, { -1, -1, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        // Emptying the coupling between cases makes indexes start from 0 again.
        RemoveMeasurements(coupling);
        for (int k = 0; c.kinds[k]; ++k) {
            if (c.kinds[k] == 'v')
                AddMove(coupling);
            else
                MeasureNumbered(coupling, k);
            // Marking every measurement, moves included, lets the flag check show that the update
            // clears all but the newest.
            coupling->GetMeasurementAt(k)->SetUsedToAverage(true);
        }
        screen->UpdateResults();
        // The shown count is the number of rows holding a measurement: for "mm", rows 0, 1, -1
        // give 2.
        const int shown = c.rows.count(-1) == 3 ? 0 : 3 - c.rows.count(-1);
        EXPECT_EQ(screen->GetShownMeasurements(), shown);
        EXPECT_EQ(Labels(table), c.labels);
        QList<int> rows;
        for (int row = 1; row <= 3; ++row)
            rows << screen->GetRowMeasurement(row);
        EXPECT_EQ(rows, c.rows);
        // Empty rows carry no text.
        for (int row = shown + 1; row <= 3; ++row)
            EXPECT_EQ(RowTexts(table, row), QStringList({ "", "", "", "" })) << row;
        // The newest, even a move, is the one marked and selected.
        const int count = int(strlen(c.kinds));
        QList<bool> flags;
        for (int k = 0; k < count; ++k)
            flags << (k == count - 1);
        EXPECT_EQ(UsedFlags(coupling), flags);
        if (count > 0) {
            EXPECT_EQ(coupling->GetSelectedMeasurement(), count - 1);
        }
        // With nothing shown the table is disabled and has no current row; otherwise the current
        // row is the last filled one.
        EXPECT_EQ(table->isEnabled(), shown > 0);
        EXPECT_EQ(table->currentRow(), shown > 0 ? shown : -1);
        EXPECT_EQ(StatusText(), Text(shown > 0 ? 2217 : 2218));
    }
}

TEST_F(ResultsTableScreenTest, ValueColoursFollowTheToleranceLevelsAndAnUndefinedResultIsBlack)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    Measure(coupling, 0.01, 0.01, -0.02, -0.01);
    Measure(coupling, 0.5, 0.3, -0.07, 0.06);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    ASSERT_EQ(screen->GetShownMeasurements(), 2);

    QSet<int> levels;
    for (int row = 1; row <= 2; ++row) {
        // A copy with only this row's measurement marked gives the levels the row must be coloured
        // by.
        CBCoupling only(coupling, nullptr, "Only", true);
        for (long i = only.GetNumberOfMeasurements() - 1; i >= 0; --i)
            only.GetMeasurementAt(i)->SetUsedToAverage(i == row - 1);
        for (int column : { 1, 2 }) {
            SCOPED_TRACE(QString("row %1 column %2").arg(row).arg(column).toStdString());
            const EDirection direction = column == 1 ? DIRECTION_Y : DIRECTION_X;
            const int first = only.IsFirstValueInTolerances(direction, RESULT_MEASURED_TO_TARGET);
            const int second = only.IsSecondValueInTolerances(direction, RESULT_MEASURED_TO_TARGET);
            levels << first << second;
            EXPECT_EQ(table->item(row, column)->data(44).value<QColor>(), ResultsTableLevelColour(first));
            EXPECT_EQ(table->item(row, column)->data(45).value<QColor>(), ResultsTableLevelColour(second));
        }
    }
    // The cases reach every level.
    EXPECT_EQ(levels, QSet<int>({ 0, 1, 2 }));

    // Tolerance evaluation off: every value black.
    coupling->SetToleranceEnabled(false, CBTolerance::TOLERANCE_TABLE);
    screen->UpdateResults();
    for (int row = 1; row <= 2; ++row)
        for (int column : { 1, 2 })
            for (int role : { 44, 45 })
                EXPECT_EQ(table->item(row, column)->data(role).value<QColor>(), QColor(Qt::black));

    // No result (targets on but one of them undefined): "---" in black with
    // the positive pictures, also under tolerances.
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    coupling->SetTargetsEnabled(true);
    // Both x target values undefined on side 0 leave the coupling without a result.
    ASSERT_TRUE(coupling->GetTarget().SetValues(
        CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE, DIRECTION_X, CBTarget::SIDE_0));
    screen->UpdateResults();
    ASSERT_EQ(screen->GetShownMeasurements(), 2);
    for (int column : { 1, 2 }) {
        QTableWidgetItem* cell = table->item(1, column);
        EXPECT_TRUE(cell->data(42).toString().startsWith("--- ")) << cell->data(42).toString().toStdString();
        EXPECT_TRUE(cell->data(43).toString().startsWith("--- "));
        EXPECT_EQ(cell->data(44).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(cell->data(45).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(RolePicture(cell, 40), 0x08004016);
        EXPECT_EQ(RolePicture(cell, 41), 0x08004014);
    }
}

// Each pair is indexed with `value < 0`, so index 0 is the positive picture and 1 the negative;
// the cardan case expects -1 for its second line.
TEST_F(ResultsTableScreenTest, SignPicturesFollowTheCouplingTypeFormatAndSign)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // Vertical offset negative, horizontal values positive.
    Measure(coupling, 0.04, -0.03, 0.02, 0.05);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    ASSERT_EQ(screen->GetShownMeasurements(), 1);
    // Under the starting type the negative vertical offset gives the negative second picture,
    // while the positive horizontal value gives the positive one.
    EXPECT_EQ(RolePicture(table->item(1, 1), 41), 0x08004015);
    EXPECT_EQ(RolePicture(table->item(1, 1), 40), 0x08004016);
    EXPECT_EQ(RolePicture(table->item(1, 2), 41), 0x08004014);

    const struct {
        int type;
        int format;
        long first[2]; // positive, negative
        long second[2];
    } cases[] = {
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, { 0x08004060, 0x08004062 },
            { 0x0800405F, 0x08004061 } },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT, { 0x08004063, 0x08004065 },
            { 0x08004064, 0x08004066 } },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, { 0x08004084, 0x08004086 },
            { 0x08004085, 0x08004087 } },
        { CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, { 0x08004016, 0x08004017 },
            { 0x08004014, 0x08004015 } },
        { CBBaseCoupling::CT_CARDAN, -1, { 0x08004016, 0x08004017 }, { -1, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("type %1 format %2").arg(c.type).arg(c.format).toStdString());
        coupling->SetCouplingType(CBBaseCoupling::ECouplingType(c.type));
        coupling->SetCouplingLength(500, "500");
        if (c.format >= 0) {
            coupling->SetCouplingFormat(CBBaseCoupling::ECouplingFormat(c.format));
            // Confirms the coupling took the format, so a wrong picture cannot come from an
            // unchanged format.
            ASSERT_EQ(coupling->GetCouplingFormat(), c.format);
        }
        screen->UpdateResults();
        for (int column : { 1, 2 }) {
            QString firstText;
            QString secondText;
            double first = 0;
            double second = 0;
            ASSERT_TRUE(coupling->GetResultInCurrentUnits(column == 1 ? DIRECTION_Y : DIRECTION_X, firstText,
                secondText, first, second, RESULT_MEASURED_TO_TARGET));
            QTableWidgetItem* cell = table->item(1, column);
            EXPECT_EQ(RolePicture(cell, 40), c.first[first < 0]) << first;
            EXPECT_EQ(RolePicture(cell, 41), c.second[second < 0]) << second;
            if (c.type == CBBaseCoupling::CT_CARDAN) {
                // The cardan second text ends with the value and two spaces where other types end
                // with a unit label.
                EXPECT_TRUE(cell->data(43).toString().endsWith(secondText + "  "))
                    << cell->data(43).toString().toStdString();
            }
        }
    }
}

// The two vertical levels must differ; under rotation the texts follow the flipped result and the
// pens trade places.
TEST_F(ResultsTableScreenTest, ARotatedSpacerShowsItsValuesFlippedWithTheirLevels)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    Measure(coupling, 0.12, 0.3, 0.12, 0.3);
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(500, "500");
    coupling->SetCouplingFormat(CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidgetItem* cell = screen->m_pResultsTable->item(1, 1);
    const int firstLevel = coupling->IsFirstValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    const int secondLevel = coupling->IsSecondValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    // Levels that differ, so that the swap shows.
    ASSERT_NE(firstLevel, secondLevel);
    EXPECT_EQ(cell->data(44).value<QColor>(), ResultsTableLevelColour(firstLevel));
    EXPECT_EQ(cell->data(45).value<QColor>(), ResultsTableLevelColour(secondLevel));

    Controller()->SetViewRotated(true);
    screen->UpdateResults();
    cell = screen->m_pResultsTable->item(1, 1);
    QString firstText;
    QString secondText;
    double first = 0;
    double second = 0;
    // The expected texts are the raw result, flipped for this format, then formatted by the
    // coupling.
    ASSERT_TRUE(coupling->GetResultInCurrentUnits(
        DIRECTION_Y, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET));
    CBViewControllerBase::FlipResultBasedOnCpgFormat(
        coupling->GetCouplingFormat(), DIRECTION_Y, first, second);
    coupling->FormatResultStrings(first, second, firstText, secondText);
    EXPECT_EQ(RowTexts(screen->m_pResultsTable, 1).mid(0, 2), QStringList({ firstText, secondText }));
    EXPECT_EQ(cell->data(44).value<QColor>(), ResultsTableLevelColour(secondLevel));
    EXPECT_EQ(cell->data(45).value<QColor>(), ResultsTableLevelColour(firstLevel));
    // Rotation is controller state that outlives the screen, so it is turned off again.
    Controller()->SetViewRotated(false);
}

// Item 2 appears only with three machines, item 3 only for a horizontal train; the default item is
// 0 in every case.
TEST_F(ResultsTableScreenTest, MenuOffersCouplingsAndRotationOnlyWhereTheyApply)
{
    const struct {
        int machines;
        bool vertical;
        QList<int> ids;
    } cases[] = {
        { 2, false, { 0, 1, 3 } },
        { 3, false, { 0, 1, 2, 3 } },
        { 3, true, { 0, 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machines);
        BuildTrain(c.machines);
        Train()->SetTrainType(c.vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        CSHResultsTable* screen = OpenTable();
        ASSERT_NE(screen, nullptr);
        int defaultItem = -1;
        EXPECT_EQ(MenuIds(screen, &defaultItem), c.ids);
        EXPECT_EQ(defaultItem, 0);
        // The header names the directions of the train.
        QTableWidgetItem* vertical = screen->m_pResultsTable->item(0, 1);
        EXPECT_EQ(vertical->text(), Text(c.vertical ? 2219 : 1895));
        EXPECT_EQ(screen->m_pResultsTable->item(0, 2)->text(), Text(c.vertical ? 2220 : 1896));
        // The icon is rendered at 25 by 25 first, so PictureId names the picture the header
        // actually shows.
        const QPixmap icon = vertical->icon().pixmap(25, 25);
        EXPECT_EQ(PictureId(&icon), c.vertical ? 0x080050B8 : 0x080050B6);
    }
}

TEST_F(ResultsTableScreenTest, DigitsAndLongKeysStepCouplingsAndOpenOtherScreens)
{
    BuildTrain(3);
    // Coupling 3 with three measurements, coupling 1 with one.
    MeasureNumbered(CouplingAt(3), 1);
    MeasureNumbered(CouplingAt(3), 2);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    // Couplings sit at element indexes 1 and 3, and the title gives their ordinal: index 3 reads
    // "text 2212 2".
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2212 1");
    Press(screen, 0x3010);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 3);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2212 2");
    EXPECT_EQ(screen->GetShownMeasurements(), 3);

    // Digit 2 again changes nothing: the table is not built again.
    CouplingAt(3)->GetMeasurementAt(0)->SetUsedToAverage(true);
    Press(screen, 0x3010);
    EXPECT_EQ(UsedFlags(CouplingAt(3)), QList<bool>({ true, false, true }));
    // Digits beyond the train's couplings.
    Press(screen, 0x3013);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 3);
    Press(screen, 0x300F);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 1);
    // Returning to coupling 1 refills the table with its single measurement.
    EXPECT_EQ(screen->GetShownMeasurements(), 1);

    // Long right is the next coupling, long left the previous; the rotated
    // view shows the train mirrored. Menu item 2 steps as long right.
    const struct {
        bool rotated;
        int key; // 0 for menu item 2
        int to;
    } steps[] = { { false, 0x3005, 3 }, { false, 0x3004, 1 }, { false, 0, 3 }, { true, 0x3004, 1 },
        { true, 0x3005, 3 }, { true, 0, 1 } };
    // Each step starts where the previous one ended, so the order of the table matters.
    for (const auto& step : steps) {
        Controller()->SetViewRotated(step.rotated);
        if (step.key)
            Press(screen, step.key);
        else
            Answering([&] { screen->OnMenuOption(CSHResultsTable::MENU_NEXT_COUPLING); });
        EXPECT_EQ(Controller()->GetCurrentElementIndex(0), step.to) << step.rotated << " " << step.key;
    }
    Controller()->SetViewRotated(false);

    // The same key toggles rotation on and then off.
    Press(screen, 0x3017);
    EXPECT_TRUE(Controller()->IsViewRotated());
    Press(screen, 0x3017);
    EXPECT_FALSE(Controller()->IsViewRotated());

    const struct {
        int key;
        int window;
    } switches[] = { { 0x3014, 9 }, { 0x3018, 30002 }, { 0x3019, 1 } };
    // Each switch starts from window 2 with the openings cleared, so OpenedIds holds only what
    // that key asked for.
    for (const auto& s : switches) {
        manager->openings.clear();
        StartOn(2);
        Press(screen, s.key);
        EXPECT_EQ(manager->OpenedIds(), QList<int> { s.window }) << std::hex << s.key;
    }
    StartOn(2);
    Press(screen, 0x3016);
    EXPECT_TRUE(manager->openings.isEmpty());
    screen->OnMenuOption(1345);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30000 });
}

// Up from row 1 and down from row 3 stay put. After a deletion leaves two rows, the current row is
// row 2 and down cannot enter the empty row 3.
TEST_F(ResultsTableScreenTest, UpAndDownStayWithinTheFilledRows)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    for (int k = 0; k < 3; ++k)
        MeasureNumbered(coupling, k);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    const struct {
        int from;
        int key;
        int to;
    } cases[] = { { 3, 0x3002, 2 }, { 2, 0x3002, 1 }, { 1, 0x3002, 1 }, { 1, 0x3003, 2 }, { 3, 0x3003, 3 } };
    for (const auto& c : cases) {
        table->setCurrentCell(c.from, 1);
        Press(screen, c.key);
        EXPECT_EQ(table->currentRow(), c.to) << c.from << " " << c.key;
    }
    coupling->DeleteMeasurementAt(0);
    screen->UpdateResults();
    Press(screen, 0x3003);
    EXPECT_EQ(table->currentRow(), 2);
}

TEST_F(ResultsTableScreenTest, DeletingTheOldestRowDropsTrailingMovesKeepsFifteenAndSelectsTheNewest)
{
    // 17 manual then 2 moves. Deleting measurement 14 and both moves leaves 16; dropping the
    // oldest brings the count to 15, so old measurement 16 becomes index 14.
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // A document may hold more than the program keeps.
    for (int k = 0; k < 17; ++k)
        MeasureNumbered(coupling, k);
    AddMove(coupling);
    AddMove(coupling);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    // Recorded before the deletion; afterwards this measurement must fill the bottom row.
    const QStringList newest = SingleResult(coupling, 16);
    ASSERT_EQ(screen->GetRowMeasurement(1), 14);
    table->setCurrentCell(1, 1);
    Press(screen, 0x300E);
    EXPECT_EQ(boxes, QStringList { Text(1890) });
    // Left alone, the question waits: it never deletes by itself.
    EXPECT_EQ(boxesUnattended, QList<int> { -1 });

    // Measurement 14 and both moves are gone; of the 16 left the oldest.
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 15);
    for (long i = 0; i < 15; ++i)
        EXPECT_NE(
            coupling->GetMeasurementAt(i)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MOVE);
    EXPECT_EQ(RowTexts(table, 3), newest);
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 14);
    EXPECT_EQ(UsedFlags(coupling).count(true), 1);
    EXPECT_TRUE(coupling->GetMeasurementAt(14)->GetUsedToAverage());
    EXPECT_EQ(table->currentRow(), 3);
    EXPECT_EQ(screen->GetShownMeasurements(), 3);
}

// The current row starts on the newest, measurement 3, so the press deletes it and the move slides
// down to index 3.
TEST_F(ResultsTableScreenTest, DeletingTheNewestRowKeepsTheMovesBehindIt)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    for (int k = 0; k < 4; ++k)
        MeasureNumbered(coupling, k);
    AddMove(coupling);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    const QStringList second = SingleResult(coupling, 2);
    Press(screen, 0x300E);
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 4);
    EXPECT_EQ(coupling->GetMeasurementAt(3)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MOVE);
    EXPECT_EQ(RowTexts(screen->m_pResultsTable, 3), second);
    EXPECT_EQ(screen->GetShownMeasurements(), 3);

    // With one row left, its deletion takes the move too.
    RemoveMeasurements(coupling);
    MeasureNumbered(coupling, 0);
    AddMove(coupling);
    screen->UpdateResults();
    Press(screen, 0x300E);
    EXPECT_EQ(coupling->GetNumberOfMeasurements(), 0);
    EXPECT_EQ(screen->GetShownMeasurements(), 0);
    EXPECT_EQ(screen->m_pResultsTable->currentRow(), -1);
}

// The current row is measurement 2, which carries a user history link; pressing then shows two
// boxes and deletes nothing.
TEST_F(ResultsTableScreenTest, RefusedOrAnsweredNoDeletionsChangeNothing)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    for (int k = 0; k < 3; ++k)
        MeasureNumbered(coupling, k);
    coupling->GetMeasurementAt(2)->AddHistoryLinkID(0, false);
    ASSERT_TRUE(coupling->GetMeasurementAt(2)->HasUserHistoryLinkID());
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    QList<QStringList> before;
    for (int row = 1; row <= 3; ++row)
        before << RowTexts(table, row);
    Train()->ClearState(true);

    Press(screen, 0x300E);
    EXPECT_EQ(boxes, QStringList({ Text(1890), Text(1891) }));
    EXPECT_EQ(coupling->GetNumberOfMeasurements(), 3);
    EXPECT_FALSE(Train()->IsModified());
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(RowTexts(table, row), before[row - 1]);
    EXPECT_EQ(table->currentRow(), 3);

    // No to the question.
    table->setCurrentCell(2, 1);
    // The box runs a modal loop that would block OnMenuOption, so a timer polls every 5 ms and
    // closes whichever box is modal with No.
    QTimer no;
    no.setInterval(5);
    QObject::connect(&no, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            if (box && box->IsModalWindowActive())
                box->ModalExit(CJXMessageBox::BUTTON_NO);
        }
    });
    no.start();
    screen->OnMenuOption(CSHResultsTable::MENU_DELETE);
    no.stop();
    EXPECT_EQ(coupling->GetNumberOfMeasurements(), 3);
    EXPECT_FALSE(Train()->IsModified());
    EXPECT_EQ(table->currentRow(), 2);
}

// A manual measurement in row 1, a brixel in mode 1 in row 2. The stored deviation 1.23 is shown
// as 0.012 in millimetres and as Mm2Mils(0.0123) in mils, both to three decimals.
TEST_F(ResultsTableScreenTest, DigitSevenThenRightShowsTheStandardDeviation)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    MeasureNumbered(coupling, 0);
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    brixel->SetStandardDeviation(1.23);
    CSHResultsTable* screen = OpenTable();
    ASSERT_EQ(screen->GetShownMeasurements(), 2);

    Press(screen, 0x3015);
    EXPECT_TRUE(screen->IsStdDevHintArmed());
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), "text 2644 0.012");
    EXPECT_FALSE(screen->IsStdDevHintArmed());

    // Any other key between disarms it, whichever handler takes it.
    for (int key : { 0x3003, 0x3016, 0x3006 }) {
        CJXHintWidget::HideMessage();
        Press(screen, 0x3015);
        Press(screen, key);
        EXPECT_FALSE(screen->IsStdDevHintArmed()) << std::hex << key;
        Press(screen, 0x3001);
        EXPECT_EQ(HintText(), QString()) << std::hex << key;
    }

    // Changing the profile's length unit is enough without UpdateResults; it is set back to metric
    // afterwards.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    Press(screen, 0x3015);
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), QString("text 2644 %1").arg(CJXUnit::Mm2Mils(0.0123), 0, 'f', 3));
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_METRIC);

    // Nothing for a deviation never measured, a static mode 0 or another kind.
    CJXHintWidget::HideMessage();
    brixel->SetStandardDeviation(CJXUnit::UNDEFINED_VALUE);
    Press(screen, 0x3015);
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), QString());
    brixel->SetStandardDeviation(1.23);
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(0));
    Press(screen, 0x3015);
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), QString());
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    // Row 1 holds the manual measurement, so no hint appears despite the brixel's valid deviation.
    screen->m_pResultsTable->setCurrentCell(1, 1);
    Press(screen, 0x3015);
    Press(screen, 0x3001);
    EXPECT_EQ(HintText(), QString());
    EXPECT_TRUE(boxes.isEmpty());
}

// Three brixel measurements fill rows 1 to 3 as measurements 0 to 2; the popup for row r must
// receive measurement r - 1.
TEST_F(ResultsTableScreenTest, EnterShowsTheDetailsOfTheCurrentRow)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    for (int k = 0; k < 3; ++k)
        ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true), nullptr);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    for (int row : { 3, 2 }) {
        screen->m_pResultsTable->setCurrentCell(row, 1);
        CBBaseMeasurement* shown = nullptr;
        k4test::WhenModalRuns<CSHMeasurementDetailsPopUp>(screen, [&](CSHMeasurementDetailsPopUp* popup) {
            shown = ResultsTableDetailsPeek::Of(popup);
            popup->ModalExit(0);
        });
        Press(screen, 0x3008);
        EXPECT_EQ(shown, coupling->GetMeasurementAt(row - 1)) << row;
        EXPECT_TRUE(boxes.isEmpty());
    }
}

// One machine gives no coupling: the labels fall back to Text(2408), "2" and "3", and both command
// keys only raise box 1892.
TEST_F(ResultsTableScreenTest, WithoutACouplingTheTableKeepsItsLabelsAndRefusesCommands)
{
    BuildTrain(1);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    EXPECT_EQ(screen->GetShownMeasurements(), 0);
    EXPECT_EQ(Labels(table), QStringList({ Text(2408), "2", "3" }));
    EXPECT_EQ(table->item(0, 0)->text(), Text(1894));
    EXPECT_FALSE(table->isEnabled());
    EXPECT_EQ(StatusText(), Text(2218));
    for (int key : { 0x3008, 0x300E }) {
        Press(screen, key);
        EXPECT_EQ(boxes, QStringList { Text(1892) }) << std::hex << key;
    }

    // A fill without a coupling says so.
    ResultsTableProbe probe;
    EXPECT_FALSE(probe.FillTable(nullptr));
    EXPECT_EQ(probe.m_pResultsTable->rowCount(), 4);
    EXPECT_EQ(probe.GetShownMeasurements(), 0);
}

TEST_F(ResultsTableScreenTest, TableIsLaidOutAsFourRowsOfThree)
{
    BuildTrain(2, false);
    for (int k = 0; k < 3; ++k)
        MeasureNumbered(CouplingAt(1), k, k == 1 ? -0.03 : 0.02);
    CSHResultsTable* screen = OpenTable();
    ASSERT_NE(screen, nullptr);
    QTableWidget* table = screen->m_pResultsTable;
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->rowHeight(0), 30);
    EXPECT_EQ(table->columnWidth(0), 40);
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(table->rowHeight(row), 52);
    for (int column = 1; column < 3; ++column)
        EXPECT_EQ(table->columnWidth(column), 135);
    EXPECT_FALSE(table->showGrid());
    EXPECT_EQ(table->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(table->horizontalHeader()->isHidden());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // A transparent base colour and item background let the screen's own background show through
    // the cells.
    EXPECT_EQ(table->palette().color(QPalette::Inactive, QPalette::Base).alpha(), 0);
    EXPECT_EQ(table->item(2, 1)->data(Qt::BackgroundRole).value<QColor>().alpha(), 0);
    EXPECT_EQ(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(table->item(0, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_NE(dynamic_cast<CSHResultsTableItemDelegate*>(table->itemDelegate()), nullptr);
    EXPECT_EQ(screen->objectName(), "CSHResultsTable");
    EXPECT_EQ(screen->gridLayout->indexOf(table), 0);
    // The shot goes to the path in K4_SHOT when that is set, otherwise to resultstable.png under
    // the test sysroot; nothing is asserted about it.
    screen->grab().save(
        qEnvironmentVariableIsSet("K4_SHOT") ? qgetenv("K4_SHOT") : k4test::Sysroot() + "/resultstable.png");
}
