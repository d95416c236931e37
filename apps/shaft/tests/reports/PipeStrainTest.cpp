/*
 * Checks the pipe-strain measurement section: the block printed for a check of two Brixel
 * measurements, its heading numbered from the index passed in, the mode and time rows for each
 * measurement, the three value blocks and the tolerance texts. It also covers how a cardan
 * coupling or a missing coupling changes the output. PipeStrainFill sets modes and times on two
 * measurements, hands them to the check and links the coupling only when one is given. Each
 * section is printed into a one-page report, and rows are found by their text and by their
 * position after the heading.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"

#include <QTime>

namespace {

// A pipe-strain check of the coupling with measurements in the given modes
// taken at the given times; no measured points.
void PipeStrainFill(CBPipeStrainMeasurement& check, CBCoupling* coupling, int firstMode, int secondMode)
{
    CBBrixelMeasurement first;
    CBBrixelMeasurement second;
    // The mode is passed as an int and cast to the enum, so a test can also use a value outside
    // the named modes.
    first.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(firstMode));
    second.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(secondMode));
    // These two times are what the Time rows show, formatted as hours:minutes:seconds.
    first.SetTime(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    second.SetTime(QDateTime(QDate(2026, 5, 6), QTime(17, 5, 0)));
    // Mode and time are set before the measurements are handed to the check, which is what the
    // printed rows reflect.
    check.SetMeasurements(first, second);
    // With a null coupling the check stays unlinked, which the no-coupling test relies on.
    if (coupling)
        check.SetCoupling(coupling);
}

} // namespace

using PipeStrainTest = ShaftReportsTest;

// Section index 0 prints the heading "Pipe-strain measurement 1", so the heading shows the index
// plus one.
TEST_F(PipeStrainTest, CheckPrintsBothMeasurementsAndTheChange)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    CBPipeStrainMeasurement check;
    PipeStrainFill(check, coupling, 1, 7);
    // Linking the check's coupling also reaches its stored second measurement.
    ASSERT_EQ(check.GetSecondMeasurement().GetCoupling(), coupling);
    CRReport report(nullptr, 15, 15);
    new CSHReportPipeStrainMeasurement(&check, 0, QFont(), QColor(Qt::black), &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // The following rows are checked by fixed offsets from the heading: the first measurement's
    // title, mode and time.
    const int head = rows.indexOf("Pipe-strain measurement 1");
    ASSERT_GE(head, 0) << all.toStdString();
    EXPECT_EQ(rows.value(head + 1), "Pipes tight");
    // Mode 1 prints as Sweep.
    EXPECT_EQ(rows.value(head + 2), "Mode | Sweep");
    EXPECT_EQ(rows.value(head + 3), "Time | 07:08:09");
    // Mode 7 is none of the four: the undefined text.
    EXPECT_TRUE(rows.contains("Mode | ---")) << all.toStdString();
    EXPECT_TRUE(rows.contains("Time | 17:05:00")) << all.toStdString();
    EXPECT_TRUE(rows.contains("Pipes loose"));
    EXPECT_TRUE(rows.contains("Pipe strain"));
    for (const char* text : { "Result", "Within tolerance", "Out of tolerance" })
        EXPECT_TRUE(rows.contains(text)) << text;
    // Two values per direction in each of the three blocks.
    // The value rows of each block: vertical first and second, horizontal
    // first and second.
    const int vertical = rows.indexOf(QRegularExpression("Vertical \\|.*"), head);
    ASSERT_GE(vertical, 0) << all.toStdString();
    EXPECT_TRUE(rows.value(vertical + 2).startsWith("Horizontal |")) << all.toStdString();
    // The row between the vertical and horizontal rows holds the second vertical value and has no
    // separator.
    EXPECT_FALSE(rows.value(vertical + 1).contains("|")) << all.toStdString();
    // Three blocks mean exactly three vertical and three horizontal rows.
    EXPECT_EQ(rows.filter(QRegularExpression("^Vertical \\|")).size(), 3);
    EXPECT_EQ(rows.filter(QRegularExpression("^Horizontal \\|")).size(), 3);
}

// With a cardan coupling each block goes straight from vertical to horizontal, so the second-value
// rows are left out.
TEST_F(PipeStrainTest, CardanCouplingLeavesTheSecondValueRowsEmpty)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CBPipeStrainMeasurement check;
    PipeStrainFill(check, coupling, 2, 4);
    CRReport report(nullptr, 15, 15);
    // Index 2 gives the heading number 3. Modes 2 and 4 print as Static and Pass.
    new CSHReportPipeStrainMeasurement(&check, 2, QFont(), QColor(Qt::black), &report);
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    EXPECT_TRUE(rows.contains("Pipe-strain measurement 3")) << all.toStdString();
    EXPECT_TRUE(rows.contains("Mode | Static"));
    EXPECT_TRUE(rows.contains("Mode | Pass"));
    // No second-value row between the vertical and the horizontal one.
    const int vertical = rows.indexOf(QRegularExpression("Vertical \\|.*"));
    ASSERT_GE(vertical, 0) << all.toStdString();
    EXPECT_TRUE(rows.value(vertical + 1).startsWith("Horizontal |")) << all.toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression("^Vertical \\|")).size(), 3);
}

// Without a coupling the section still reserves 1 header, 14 content and 8 footer rows, so the
// page layout stays the same while nothing is drawn.
TEST_F(PipeStrainTest, CheckWithoutCouplingPrintsNothingButKeepsItsHeight)
{
    CBPipeStrainMeasurement check;
    PipeStrainFill(check, nullptr, 1, 1);
    CSHReportPipeStrainMeasurement section(&check, 0, QFont(), QColor(Qt::black), nullptr);
    long columns = 0, header = 0, footer = 0, content = 0, height = 0;
    section.GetTableLayout(columns, header, footer, content, height);
    EXPECT_EQ(header + content + footer, 1 + 14 + 8);
    CRReport report(nullptr, 15, 15);
    new CSHReportPipeStrainMeasurement(&check, 0, QFont(), QColor(Qt::black), &report);
    // A null check must print nothing as well.
    new CSHReportPipeStrainMeasurement(nullptr, 1, QFont(), QColor(Qt::black), &report);
    const int pages = Print(report);
    ASSERT_GE(pages, 1);
    // Every page is scanned, since the reserved height may spill onto another page.
    for (int page = 1; page <= pages; ++page)
        EXPECT_FALSE(PageRows(page).join("\n").contains("Pipe")) << page;
}
