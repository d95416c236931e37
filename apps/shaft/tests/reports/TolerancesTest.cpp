/*
 * Tests the two coupling tolerance sections of the report: the limits of the active tolerance
 * kind, and the speed table. Row counts come from each section's table layout, read on a section
 * built without a report. Printed text comes from Print and PageRows, where cells are separated by
 * " | ". A helper fills the coupling's tolerance table with rows whose limits grow with speed. The
 * tests check that limits lose their sign, the row counts for each coupling type and kind, the
 * note printed when tolerance is off, the order of the wide and tight levels, and that printing
 * the table leaves the coupling's speed, kind and enabled state as they were.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportCouplingToleranceTable.h"
#include "apps/shaft/reports/CSHReportCouplingTolerances.h"
#include "basemodel/CBBaseValue.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceTable.h"

namespace {

template <class Section> long TolerancesContentRows(CBCoupling* coupling, long* headerRows = nullptr)
{
    // The section is built without a parent and is used only for its layout. The column, footer
    // and height counts are discarded, and the header count is handed back only when the caller
    // asks for it.
    Section section(coupling, nullptr, "section");
    long columns = 0, header = 0, footer = 0, content = 0, height = 0;
    section.GetTableLayout(columns, header, footer, content, height);
    if (headerRows)
        *headerRows = header;
    return content;
}

// The coupling's table with rows at those speeds (limits grow with speed).
CBToleranceTable* TolerancesFillTable(CBCoupling* coupling, std::initializer_list<double> speeds)
{
    // qobject_cast gives null when the coupling's table tolerance is not a CBToleranceTable, and
    // the helper then returns null. It also returns null when SetTableRows refuses the rows.
    auto* table = qobject_cast<CBToleranceTable*>(coupling->GetTolerance(CBTolerance::TOLERANCE_TABLE));
    if (!table)
        return nullptr;
    Q3ValueList<CBToleranceTable::STableRow> rows;
    // step counts the rows from 1, and each row's limits are step times 0.01 to 0.04. With speeds
    // {750, 1500, 3000}, the 3000 row gets 0.03, 0.06, 0.09 and 0.12.
    double step = 1;
    for (double speed : speeds) {
        rows.append({ speed, 0.01 * step, 0.02 * step, 0.03 * step, 0.04 * step });
        step += 1;
    }
    if (!table->SetTableRows(rows))
        return nullptr;
    return table;
}

} // namespace

using TolerancesTest = ShaftReportsTest;

TEST_F(TolerancesTest, LimitsLoseTheirSignButUndefinedLimitsStayReadable)
{
    // LimitText drops a leading minus and turns the empty value string into "---", so an undefined
    // limit still prints as readable text.
    EXPECT_EQ(CSHReportCouplingTolerances::LimitText("-0.05"), "0.05");
    EXPECT_EQ(CSHReportCouplingTolerances::LimitText("0.07"), "0.07");
    EXPECT_EQ(CSHReportCouplingTolerances::LimitText(CBBaseValue::EMPTY_STRING), "---");
}

TEST_F(TolerancesTest, RowCountsFollowKindAndCouplingType)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    auto* maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
    ASSERT_NE(maxValue, nullptr);
    struct Case {
        CBBaseCoupling::ECouplingType type;
        CBTolerance::EToleranceType kind;
        bool separate;
        long rows;
    };
    const Case cases[] = {
        { CBBaseCoupling::CT_SHORT_FLEX, CBTolerance::TOLERANCE_TABLE, false, 7 },
        { CBBaseCoupling::CT_SINGLE_PLAIN, CBTolerance::TOLERANCE_TABLE, false, 5 },
        { CBBaseCoupling::CT_SHORT_FLEX, CBTolerance::TOLERANCE_MAX_VALUE, true, 4 },
        { CBBaseCoupling::CT_SINGLE_PLAIN, CBTolerance::TOLERANCE_MAX_VALUE, true, 3 },
        { CBBaseCoupling::CT_SPACER, CBTolerance::TOLERANCE_MAX_VALUE, false, 2 },
        { CBBaseCoupling::CT_CARDAN, CBTolerance::TOLERANCE_SLIDING_FRICTION, false, 1 },
    };
    for (const Case& c : cases) {
        coupling->SetCouplingType(c.type);
        coupling->SetToleranceEnabled(true, c.kind);
        // maxValue is fetched again in every case instead of reusing the pointer taken before the
        // loop.
        maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
        maxValue->SetSeparateVHTolerances(c.separate);
        EXPECT_EQ(TolerancesContentRows<CSHReportCouplingTolerances>(coupling), c.rows) << c.type << " " << c.kind;
    }
    // With tolerance disabled, the section lays out no content rows.
    coupling->SetToleranceEnabled(false);
    EXPECT_EQ(TolerancesContentRows<CSHReportCouplingTolerances>(coupling), 0);
}

TEST_F(TolerancesTest, PrintsTheTitleAndTheLimitsOfTheActiveTolerance)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    auto* maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
    maxValue->SetSeparateVHTolerances(true);
    QString l1, l2, y1, y2;
    // The limits are read in the current units before printing, so the expected cells use the same
    // formatting as the printed ones.
    ASSERT_TRUE(maxValue->GetToleranceInCurrentUnits(l1, l2, 0));
    ASSERT_TRUE(maxValue->GetYToleranceInCurrentUnits(y1, y2, 0));
    CBCoupling* second = CouplingAt(1);
    {
        // Each report lives in its own block, so it is destroyed before the rows are read and
        // before the next report is built on the same coupling.
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingTolerances(coupling, &report, "tolerances");
        ASSERT_EQ(Print(report), 1);
    }
    QStringList rows = PageRows(1);
    QString all = rows.join("\n");
    const QString typeName = CBBaseCoupling::GetCouplingTypeName(second->GetCouplingType());
    const QString kindName = CBTolerance::GetToleranceTypeName(CBTolerance::TOLERANCE_MAX_VALUE);
    // The title joins the coupling number, the type name and the name of the tolerance kind.
    EXPECT_TRUE(all.contains("Coupling 1 " + typeName + ", Tolerance: " + kindName)) << all.toStdString();
    // The rows keep their " | " separators here, so the left and right rows are found by the text
    // before the first separator.
    const int left = rows.indexOf(QRegularExpression(".*left \\| .*"));
    const int right = rows.indexOf(QRegularExpression(".*right \\| .*"));
    ASSERT_GE(left, 0) << all.toStdString();
    // The second-value row in between stays empty.
    EXPECT_EQ(right, left + 1) << all.toStdString();
    EXPECT_TRUE(rows.at(left).contains(CSHReportCouplingTolerances::LimitText(l1))) << all.toStdString();
    EXPECT_TRUE(rows.at(right).contains(CSHReportCouplingTolerances::LimitText(y1))) << all.toStdString();
    // After LimitText, no cell may begin with a minus.
    EXPECT_FALSE(rows.at(left).contains(" | -"));

    coupling->SetToleranceEnabled(false);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingTolerances(coupling, &report, "tolerances");
        new CSHReportCouplingToleranceTable(coupling, &report, "table");
        ASSERT_EQ(Print(report), 1);
    }
    rows = PageRows(1);
    all = rows.join("\n");
    // With tolerance off, the tolerance section and the table section each print the note once,
    // and no limits appear.
    EXPECT_EQ(rows.filter(QRegularExpression("No tolerance check$")).size(), 2) << all.toStdString();
    EXPECT_FALSE(all.contains("left"));
}

TEST_F(TolerancesTest, ToleranceTablePrintsEverySpeedAndLeavesTheCouplingAsItWas)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    ASSERT_NE(TolerancesFillTable(coupling, { 750, 1500, 3000, 3600 }), nullptr);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    // The kind is switched back and forth and the RPM is set while the table is active. This gives
    // the coupling a state that the report must leave unchanged.
    coupling->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
    coupling->SetRPM(1480, "1480.0");
    coupling->SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    long header = 0;
    coupling->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
    // Four speeds give eight content rows under two header rows.
    EXPECT_EQ(TolerancesContentRows<CSHReportCouplingToleranceTable>(coupling, &header), 8);
    EXPECT_EQ(header, 2);
    coupling->SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    // The entered RPM text is saved so the test can check, after printing, that the report gave
    // the coupling back its own text.
    const QString enteredBefore = coupling->GetRPM().GetEnteredString();
    {
        CRReport report(nullptr, 15, 15);
        // Printed as the tolerance screens do: the table of the coupling
        // whose active tolerance is a table.
        coupling->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
        new CSHReportCouplingToleranceTable(coupling, &report, "table");
        ASSERT_EQ(Print(report), 1);
        coupling->SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    }
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Speed 50Hz | Wide | Tight | Unit")) << all.toStdString();
    // Each of the four speeds must begin exactly one row.
    for (const char* speed : { "750", "1500", "3000", "3600" })
        EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^%1").arg(speed))).size(), 1)
            << speed << "\n" << all.toStdString();

    // Printed again with the table active: the coupling comes back as it was.
    coupling->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
    coupling->SetToleranceEnabled(true);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingToleranceTable(coupling, &report, "table");
        ASSERT_EQ(Print(report), 1);
    }
    // After the second print, the RPM value, the entered text, the tolerance kind and the enabled
    // state match the state before printing.
    EXPECT_DOUBLE_EQ(coupling->GetRPM().GetValue(), 1480);
    EXPECT_EQ(coupling->GetRPM().GetEnteredString(), enteredBefore);
    EXPECT_EQ(coupling->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    EXPECT_TRUE(coupling->IsToleranceEnabled());

    // A cardan coupling: one row, from the table's first speed.
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    // For a cardan coupling, the table section lays out a single row.
    EXPECT_EQ(TolerancesContentRows<CSHReportCouplingToleranceTable>(coupling), 1);
}

// The two levels of a tolerance table stand in one order wherever the report
// names them: the coupling's tolerances list the wider limits first, as the
// columns of the tolerance table do.
TEST_F(TolerancesTest, BothSectionsNameTheLevelsInTheTableColumnsOrder)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    CBToleranceTable* table = TolerancesFillTable(coupling, { 1500 });
    ASSERT_NE(table, nullptr);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    coupling->SetRPM(1500, "1500");
    QString t1, t2, w1, w2;
    // The limits are read at the RPM set just before, 1500, the table's only speed.
    ASSERT_TRUE(table->GetTableToleranceInCurrentUnits(t1, t2, w1, w2));
    t1 = CSHReportCouplingTolerances::LimitText(t1);
    w1 = CSHReportCouplingTolerances::LimitText(w1);
    // t1 and w1 pass through LimitText so they compare with the printed cells. They must differ,
    // or the order checks could not tell the two levels apart.
    ASSERT_NE(t1, w1);
    {
        CRReport report(nullptr, 15, 15);
        new CSHReportCouplingTolerances(coupling, &report, "tolerances");
        new CSHReportCouplingToleranceTable(coupling, &report, "table");
        ASSERT_EQ(Print(report), 1);
    }
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // Each level name is a row of its own, and the row under it holds its limits.
    const int wide = rows.indexOf("Wide");
    const int tight = rows.indexOf("Tight");
    ASSERT_GE(wide, 0) << all.toStdString();
    ASSERT_GE(tight, 0) << all.toStdString();
    EXPECT_LT(wide, tight) << all.toStdString();
    // Under each level name its own limits.
    ASSERT_LT(tight + 1, rows.size());
    // The limit must fill a whole cell: it begins the row or follows a separator, and a separator
    // follows it. So "0.01" does not match inside "0.015 | ".
    const auto limitCell = [](const QString& limit) {
        return QRegularExpression("(^| \\| )" + QRegularExpression::escape(limit) + " \\| ");
    };
    EXPECT_TRUE(rows.at(wide + 1).contains(limitCell(w1))) << all.toStdString();
    EXPECT_TRUE(rows.at(tight + 1).contains(limitCell(t1))) << all.toStdString();
    // The table's columns: the wider limit left of the tighter one.
    EXPECT_EQ(rows.filter(QRegularExpression("^Speed \\d+Hz \\| Wide \\| Tight \\| Unit$")).size(), 1)
        << all.toStdString();
    const int speedRow = rows.indexOf(QRegularExpression("^1500 .*"));
    ASSERT_GE(speedRow, 0) << all.toStdString();
    const QString line = rows.at(speedRow);
    // On the 1500 row, the wide limit must appear to the left of the tight one.
    EXPECT_LT(line.indexOf(w1), line.indexOf(t1)) << line.toStdString();
}
