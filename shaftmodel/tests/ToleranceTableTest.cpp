/*
 * Exercises CBToleranceTable. It covers the built-in tables chosen by coupling type and the
 * mains-frequency setting, and the angle and offset limits looked up at the coupling's speed with
 * linear, step or no interpolation. It also covers row search and editing, display values,
 * generated keys, saving and loading, default files and import from the exchange file. Most tests
 * use the fixture's table, tied to a coupling whose speed and type they set first. Setting
 * tables60Hz before a load switches between the 50 Hz and 60 Hz rows.
 */
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBGyrentaToleranceFile.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtEndian>

#include <memory>
#include <vector>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace {

using TB = CBBaseCoupling;
using TTRow = CBToleranceTable::STableRow;

// Copies the rows into a std::vector so whole tables can be compared with ==.
std::vector<TTRow> TableRows(const CBToleranceTable& table)
{
    return std::vector<TTRow>(table.GetAvailableTableRows().begin(), table.GetAvailableTableRows().end());
}

class ToleranceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        k4test::UseEnglishTexts({ { 162, "Others" }, { 163, "Cardan" }, { 164, "Short flex" },
            { 165, "Spacer" }, { 191, "50Hz" }, { 192, "60Hz" } });
        // The table reads its speed and coupling type from this coupling, which tests change with
        // SetRPM and SetCouplingType.
        coupling = std::make_unique<CBCoupling>(nullptr, "coupling");
        table = std::make_unique<CBToleranceTable>(coupling.get(), nullptr, "table");
        table->SetCoupling(coupling.get());
    }

    // Seeds the output with 12345 so a test can see whether GetAngle overwrote it; the return
    // value goes to last.
    double Angle(int level)
    {
        double value = 12345.0;
        last = table->GetAngle(value, DIRECTION_Y, level);
        return value;
    }

    void UseRows(std::vector<TTRow> rows)
    {
        table->SetTableRows(Q3ValueList<TTRow>(QList<TTRow>(rows.begin(), rows.end())));
    }

    shafttest::ToleranceSettings settings;
    std::unique_ptr<CBCoupling> coupling;
    std::unique_ptr<CBToleranceTable> table;
    bool last = false;
};

// Numbers -1 and 1 give the short-flex rows under the name "Others", 0 gives short flex, 2 spacer
// and 3 cardan, whose two rows are the same at both frequencies. Every full load sets the built-in
// key and a fixed modification time, replacing the key "other" set before.
TEST_F(ToleranceTableTest, BuiltInTablesFollowTheMainsFrequency)
{
    const std::vector<TTRow> flex60
        = { { 600, 0.0015, 0.2286, 0.001, 0.127 }, { 900, 0.001, 0.1524, 0.0007, 0.0762 },
              { 1200, 0.0008, 0.1016, 0.0005, 0.0635 }, { 1800, 0.0005, 0.0762, 0.0003, 0.0508 },
              { 3600, 0.0003, 0.0381, 0.0002, 0.0254 }, { 7200, 0.0002, 0.0254, 0.0001, 0.0127 } };
    const std::vector<TTRow> flex50
        = { { 750, 0.0013, 0.19, 0.0009, 0.09 }, { 1500, 0.0007, 0.09, 0.0005, 0.06 },
              { 3000, 0.0004, 0.06, 0.0003, 0.03 }, { 6000, 0.0003, 0.03, 0.0002, 0.02 } };
    const std::vector<TTRow> spacer60
        = { { 600, 0.006, 0, 0.0036, 0 }, { 900, 0.004, 0, 0.0024, 0 }, { 1200, 0.003, 0, 0.0018, 0 },
              { 1800, 0.002, 0, 0.0012, 0 }, { 3600, 0.001, 0, 0.0006, 0 }, { 7200, 0.0005, 0, 0.0003, 0 } };
    const std::vector<TTRow> spacer50 = { { 750, 0.005, 0, 0.003, 0 }, { 1500, 0.0024, 0, 0.0014, 0 },
        { 3000, 0.0014, 0, 0.0008, 0 }, { 6000, 0.0006, 0, 0.0004, 0 } };
    const std::vector<TTRow> cardan
        = { { 1, 0.00436, 0.01, 0.00436, 0.01 }, { 10000, 0.00436, 0.01, 0.00436, 0.01 } };

    const struct {
        long number;
        bool hz60;
        const std::vector<TTRow>* rows;
        QString name;
    } cases[] = {
        { -1, false, &flex50, "50Hz Others" },
        { 0, false, &flex50, "50Hz Short flex" },
        { 1, true, &flex60, "60Hz Others" },
        { 0, true, &flex60, "60Hz Short flex" },
        { 2, false, &spacer50, "50Hz Spacer" },
        { 2, true, &spacer60, "60Hz Spacer" },
        { 3, false, &cardan, "50Hz Cardan" },
        { 3, true, &cardan, "60Hz Cardan" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.number << (c.hz60 ? " 60 Hz" : " 50 Hz"));
        settings->tables60Hz = c.hz60;
        CBToleranceTable built(static_cast<CBObject*>(nullptr), "built");
        built.SetTableKey("other");
        ASSERT_TRUE(built.LoadTable(c.number, false));
        EXPECT_TRUE(TableRows(built) == *c.rows);
        EXPECT_EQ(built.GetName(), c.name);
        EXPECT_EQ(built.GetTableKey(), "Default tolerance");
        EXPECT_EQ(built.GetLastModification(), QDateTime(QDate(2003, 9, 14), QTime(15, 0), Qt::LocalTime));

        // Rows only: name and key stay.
        built.SetName("mine");
        built.SetTableKey("key");
        built.LoadTable(c.number, true);
        EXPECT_EQ(built.GetName(), "mine");
        EXPECT_EQ(built.GetTableKey(), "key");
    }
}

TEST_F(ToleranceTableTest, ANewTableHoldsTheFlexibleDefaults)
{
    CBToleranceTable system(static_cast<CBObject*>(nullptr), "system");
    EXPECT_EQ(system.GetName(), "50Hz Others");
    EXPECT_EQ(system.GetTableKey(), CBToleranceTable::DEFAULT_TABLE_KEY);
    EXPECT_EQ(system.GetNumberOfTableRows(), 4);
    EXPECT_TRUE(system.IsFromSystem());
    EXPECT_TRUE(system.IsInterpolating());
    EXPECT_FALSE(system.IsDefaultTable());
    EXPECT_FALSE(system.IsModified());
    EXPECT_EQ(system.GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    EXPECT_EQ(system.GetClassID(), 324000);

    coupling->SetCouplingType(TB::CT_CARDAN);
    CBToleranceTable forCoupling(coupling.get(), nullptr, "train");
    EXPECT_TRUE(forCoupling.IsFromTrain());
    EXPECT_EQ(forCoupling.GetName(), "50Hz Others");
}

TEST_F(ToleranceTableTest, LimitsAtTheCouplingSpeed)
{
    settings->tables60Hz = true;
    // 60 Hz short flex: 600 rpm has angles 0.0015/0.001 and 900 rpm has 0.001/0.0007. At 750 rpm,
    // halfway, linear gives 0.0015 + 0.5 × (0.001 − 0.0015) = 0.00125 for level 1 and 0.00085 for
    // level 2. Levels 0 and 7 answer like level 1.
    table->LoadTable(0L, false);
    const struct {
        double rpm;
        CBToleranceTable::EInterpolationType interpolation;
        int level;
        double angle;
    } cases[] = {
        { 750, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.00125 },
        { 600, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.0015 },
        { 900, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.001 },
        { 300, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.0015 },
        { 9000, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.00015 },
        { 30000, CBToleranceTable::INTERPOLATION_LINEAR, 1, 0.0 },
        { 750, CBToleranceTable::INTERPOLATION_LINEAR, 2, 0.00085 },
        { 750, CBToleranceTable::INTERPOLATION_LINEAR, 0, 0.00125 },
        { 750, CBToleranceTable::INTERPOLATION_LINEAR, 7, 0.00125 },
        { 750, CBToleranceTable::INTERPOLATION_NONE, 1, 0.001 },
        { 750, CBToleranceTable::INTERPOLATION_STEP, 2, 0.0007 },
        { 900, CBToleranceTable::INTERPOLATION_STEP, 1, 0.001 },
        { 300, CBToleranceTable::INTERPOLATION_STEP, 1, 0.0015 },
        { 7201, CBToleranceTable::INTERPOLATION_NONE, 1, 0.0 },
    };
    // Below 600 rpm the first row holds. Above 7200 rpm the line through the last two rows is
    // extended: 0.0002 − 1800 × 0.0001 / 3600 = 0.00015 at 9000 rpm, while at 30000 rpm it would
    // fall below zero and 0 is expected. Without interpolation and with step, 750 rpm takes the
    // 900 rpm row, and past the last row it gives 0. Every case returns true.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.rpm << " rpm, interpolation " << c.interpolation << ", level " << c.level);
        coupling->SetRPM(c.rpm, "");
        table->SetInterpolation(c.interpolation);
        EXPECT_NEAR(Angle(c.level), c.angle, 1e-12);
        EXPECT_TRUE(last);
    }

    coupling->SetRPM(750, "");
    table->SetInterpolation(CBToleranceTable::INTERPOLATION_LINEAR);
    double offset = 0.0;
    // 750 rpm is halfway between 600 and 900, so the level-1 X offset is the mean of those rows'
    // offsets.
    EXPECT_TRUE(table->GetOffset(offset, DIRECTION_X, 1));
    EXPECT_NEAR(offset, (0.2286 + 0.1524) / 2, 1e-12);
}

// Below the only row's speed its values apply; above it the limit is 0, yet the call still
// succeeds.
TEST_F(ToleranceTableTest, ASingleRowHoldsUpToItsSpeed)
{
    UseRows({ { 1000, 0.002, 0.05, 0.001, 0.03 } });
    coupling->SetRPM(800, "");
    EXPECT_DOUBLE_EQ(Angle(1), 0.002);
    EXPECT_DOUBLE_EQ(Angle(2), 0.001);
    coupling->SetRPM(1200, "");
    EXPECT_DOUBLE_EQ(Angle(1), 0.0);
    EXPECT_TRUE(last);
}

// No rows, an undefined coupling speed or no coupling at all each give false and the undefined
// value.
TEST_F(ToleranceTableTest, NoRowsOrNoSpeedGiveNoLimit)
{
    coupling->SetRPM(1500, "");
    UseRows({});
    EXPECT_EQ(Angle(1), k4test::kUndefined);
    EXPECT_FALSE(last);

    table->LoadTable(0L, false);
    coupling->GetRPM().SetUndefined();
    EXPECT_EQ(Angle(1), k4test::kUndefined);
    EXPECT_FALSE(last);

    CBToleranceTable detached(static_cast<CBObject*>(nullptr), "detached");
    double value = 1.0;
    EXPECT_FALSE(detached.GetAngle(value, DIRECTION_X, 1));
    EXPECT_EQ(value, k4test::kUndefined);
}

// Single-plane and cardan couplings get false with the output untouched; a spacer coupling
// succeeds.
TEST_F(ToleranceTableTest, SinglePlaneAndCardanTablesHaveNoOffsetLimit)
{
    coupling->SetRPM(1500, "");
    for (TB::ECouplingType type : { TB::CT_SINGLE_PLAIN, TB::CT_CARDAN }) {
        coupling->SetCouplingType(type);
        double offset = 42.0;
        EXPECT_FALSE(table->GetOffset(offset, DIRECTION_X, 1));
        EXPECT_EQ(offset, 42.0);
    }
    coupling->SetCouplingType(TB::CT_SPACER);
    double offset = 42.0;
    EXPECT_TRUE(table->GetOffset(offset, DIRECTION_X, 1));
}

// Rows are 0:900, 1:600, 2:900, 3:1200, 4:600. Next finds the lowest speed above the given one, or
// equal when the flag is true, and previous finds the highest below. Of equal speeds the lower
// index wins, so FindNextRange(600, false) is 0 and the minimum is 1. No match or no rows gives
// -1.
TEST_F(ToleranceTableTest, LookupOverUnorderedRows)
{
    UseRows({ { 900, 0, 0, 0, 0 }, { 600, 0, 0, 0, 0 }, { 900, 0, 0, 0, 0 }, { 1200, 0, 0, 0, 0 },
        { 600, 0, 0, 0, 0 } });
    EXPECT_EQ(table->FindNextRange(600, true), 1);
    EXPECT_EQ(table->FindNextRange(600, false), 0);
    EXPECT_EQ(table->FindNextRange(1200, false), -1);
    EXPECT_EQ(table->FindPreviousRange(1200, false), 0);
    EXPECT_EQ(table->FindPreviousRange(600, false), -1);
    EXPECT_EQ(table->FindPreviousRange(600, true), 1);
    EXPECT_EQ(table->FindMinimumRange(), 1);
    EXPECT_EQ(table->FindMaximumRange(), 3);
    UseRows({});
    EXPECT_EQ(table->FindMinimumRange(), -1);
    EXPECT_EQ(table->FindMaximumRange(), -1);
}

// 2 for speeds from the 60 Hz series, even a subset; 1 for the 50 Hz series, with 750.4 still
// counting; 0 otherwise or with no rows.
TEST_F(ToleranceTableTest, MainsFrequencyOfTheRowsAndTheLongName)
{
    const struct {
        std::vector<double> speeds;
        int base;
    } cases[] = {
        { { 600, 900, 1200, 1800, 3600, 7200 }, 2 },
        { { 750, 1500, 3000, 6000 }, 1 },
        { { 1, 10000 }, 0 },
        { { 600, 1200, 1800, 3600 }, 2 },
        { { 750.4, 1500 }, 1 },
        { {}, 0 },
    };
    for (const auto& c : cases) {
        std::vector<TTRow> rows;
        for (double speed : c.speeds)
            rows.push_back({ speed, 0, 0, 0, 0 });
        UseRows(rows);
        EXPECT_EQ(table->GetTableHzBase(), c.base) << c.speeds.size();
    }

    // On a base-1 table "50Hz " is put before the name, but "60 Pump" and "60Hz Pump" stay as they
    // are. On base 0 the name stays bare.
    UseRows({ { 750, 0, 0, 0, 0 }, { 1500, 0, 0, 0, 0 } });
    table->SetName("Pump");
    EXPECT_EQ(table->GetLongName(), "50Hz Pump");
    table->SetName("60 Pump");
    EXPECT_EQ(table->GetLongName(), "60 Pump");
    table->SetName("60Hz Pump");
    EXPECT_EQ(table->GetLongName(), "60Hz Pump");
    UseRows({ { 1, 0, 0, 0, 0 } });
    table->SetName("Pump");
    EXPECT_EQ(table->GetLongName(), "Pump");
}

// A key joins device ID, epoch seconds and a counter with dashes. The counter is 1000000 for the
// first key in each second and rises by one within it.
TEST_F(ToleranceTableTest, KeysCountWithinASecondAndStartAgainInTheNext)
{
    // "K4-7-<seconds>-<counter>": the device ID holds a dash itself.
    const auto parts = [](const QString& key) { return key.split('-'); };
    const QStringList first = parts(CBToleranceTable::GenerateTableKey());
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0] + "-" + first[1], "K4-7");
    EXPECT_NEAR(first[2].toLongLong(), QDateTime::currentSecsSinceEpoch(), 2);

    // Wait for the next second; its first key starts the counter again.
    QStringList next = first;
    // Polls for up to 3000 ms until a key carries a new second.
    k4test::WaitFor(
        [&] {
            next = parts(CBToleranceTable::GenerateTableKey());
            return next[2] != first[2];
        },
        3000);
    ASSERT_NE(next[2], first[2]);
    EXPECT_EQ(next[3], "1000000");
    // The next key may fall into yet another second, so both outcomes are accepted.
    const QStringList second = parts(CBToleranceTable::GenerateTableKey());
    if (second[2] == next[2])
        EXPECT_EQ(second[3], "1000001");
    else
        EXPECT_EQ(second[3], "1000000");
}

// SetCouplingType loads that type's built-in table, and LoadTable with any name reloads it and
// returns true. For type 4, set through the base class, it returns false and keeps the name.
TEST_F(ToleranceTableTest, CouplingTypeChoosesTheBuiltInTable)
{
    CBToleranceTable detached(static_cast<CBObject*>(nullptr), "detached");
    detached.SetCouplingType(TB::CT_SPACER);
    EXPECT_EQ(detached.GetName(), "50Hz Spacer");
    detached.SetCouplingType(TB::CT_CARDAN);
    EXPECT_EQ(detached.GetName(), "50Hz Cardan");
    detached.SetName("x");
    EXPECT_TRUE(detached.LoadTable(QString("ignored"), false));
    EXPECT_EQ(detached.GetName(), "50Hz Cardan");
    detached.CBBaseCoupling::SetCouplingType(TB::ECouplingType(4));
    detached.SetName("x");
    EXPECT_FALSE(detached.LoadTable(QString(), false));
    EXPECT_EQ(detached.GetName(), "x");
}

// A null source fails and keeps the four default rows, and a source of another type fails and
// leaves no rows. With matching types, rows, comment and vector flag are copied while system
// origin stays. The copying constructor takes the origin too.
TEST_F(ToleranceTableTest, CopyingFromATableOfAnotherTypeLeavesNoRows)
{
    CBToleranceTable source(static_cast<CBObject*>(nullptr), "source");
    source.SetCouplingType(TB::CT_SPACER);
    source.SetComment("comment");
    source.SetVector(true);
    source.SetOrigin(CBToleranceTable::ORIGIN_NONE);

    CBToleranceTable target(static_cast<CBObject*>(nullptr), "target");
    EXPECT_FALSE(target.LoadTable(static_cast<const CBToleranceTable*>(nullptr)));
    EXPECT_EQ(target.GetNumberOfTableRows(), 4);
    EXPECT_FALSE(target.LoadTable(&source));
    EXPECT_EQ(target.GetNumberOfTableRows(), 0);

    target.CBBaseCoupling::SetCouplingType(TB::CT_SPACER);
    EXPECT_TRUE(target.LoadTable(&source));
    EXPECT_TRUE(TableRows(target) == TableRows(source));
    EXPECT_EQ(target.GetComment(), "comment");
    EXPECT_TRUE(target.IsVector());
    EXPECT_TRUE(target.IsFromSystem());

    CBToleranceTable copy(&source, nullptr, "copy");
    EXPECT_TRUE(TableRows(copy) == TableRows(source));
    EXPECT_EQ(copy.GetOrigin(), CBToleranceTable::ORIGIN_NONE);
    EXPECT_TRUE(copy.IsVector());
}

TEST_F(ToleranceTableTest, RowEditing)
{
    UseRows({ { 1, 1, 1, 1, 1 } });
    TTRow row { 2, 2, 2, 2, 2 };
    // Index 1 is out of range on a one-row table until AddRow appends a second row.
    EXPECT_FALSE(table->ModifyRow(1, row));
    EXPECT_FALSE(table->DeleteTableRow(1));
    EXPECT_TRUE(table->AddRow(row));
    EXPECT_TRUE(table->ModifyRow(0, row));
    EXPECT_TRUE(table->DeleteTableRow(1));
    EXPECT_TRUE(TableRows(*table) == std::vector<TTRow>({ row }));
}

TEST_F(ToleranceTableTest, RowsForDisplay)
{
    settings->tables60Hz = true;
    table->LoadTable(0L, false);
    coupling->SetCouplingType(TB::CT_SHORT_FLEX);
    // In angle-offset format a row reads speed, level-2 angle, level-2 offset, level-1 angle and
    // level-1 offset, with angles in milliradians: 0.0015 rad shows as 1.5.
    table->SetCouplingFormat(TB::CF_ANGLE_OFFSET);
    double values[5];
    ASSERT_TRUE(
        table->GetTableRowInCurrentUnitsValues(0, values[0], values[1], values[2], values[3], values[4]));
    EXPECT_DOUBLE_EQ(values[0], 600);
    EXPECT_NEAR(values[1], 1.0, 1e-9); // level 2 angle in milliradians
    EXPECT_NEAR(values[2], 0.127, 1e-9);
    EXPECT_NEAR(values[3], 1.5, 1e-9);
    EXPECT_NEAR(values[4], 0.2286, 1e-9);

    QString texts[5] = { "speed", "", "", "", "" };
    // Index 6 is past the six rows. The call fails, leaves the speed text and writes "---"; index
    // -1 gives the undefined value.
    EXPECT_FALSE(table->GetTableRowInCurrentUnits(6, texts[0], texts[1], texts[2], texts[3], texts[4]));
    EXPECT_EQ(texts[0], "speed");
    EXPECT_EQ(texts[1], "---");
    EXPECT_FALSE(
        table->GetTableRowInCurrentUnitsValues(-1, values[0], values[1], values[2], values[3], values[4]));
    EXPECT_EQ(values[1], k4test::kUndefined);
    ASSERT_TRUE(table->GetTableRowInCurrentUnits(5, texts[0], texts[1], texts[2], texts[3], texts[4]));
    EXPECT_EQ(texts[0], "7200");
    EXPECT_NE(texts[1], "---");

    // The limits at the coupling's speed, level 2 first.
    coupling->SetRPM(900, "");
    // 900 rpm is a row speed, so the limits are that row's: 0.7 and 1.0 milliradians, offsets
    // 0.0762 and 0.1524.
    ASSERT_TRUE(table->GetTableToleranceInCurrentUnitsValues(values[0], values[1], values[2], values[3]));
    EXPECT_NEAR(values[0], 0.7, 1e-9);
    EXPECT_NEAR(values[1], 0.0762, 1e-9);
    EXPECT_NEAR(values[2], 1.0, 1e-9);
    EXPECT_NEAR(values[3], 0.1524, 1e-9);
}

// Every field set here comes back from the file. The settings' user name lands in the file header,
// and the file starts with a fixed 32-bit little-endian marker.
TEST_F(ToleranceTableTest, ADocumentRestoresTheWholeTable)
{
    const QString path = k4test::Sysroot() + "/pump.5to";
    CBToleranceTable stored(static_cast<CBObject*>(nullptr), "stored");
    stored.SetCouplingType(TB::CT_SPACER);
    UseRows({});
    stored.SetTableRows(Q3ValueList<TTRow>(
        QList<TTRow> { { 500, 0.01, 0.2, 0.005, 0.1 }, { 1000, 0.008, 0.1, 0.004, 0.05 } }));
    stored.SetTableKey("K4-7-1700000000-1000003");
    const QDateTime modified(QDate(2024, 2, 29), QTime(8, 15, 30));
    stored.SetLastModification(modified);
    stored.SetName("Pump");
    stored.SetComment("Grade B");
    stored.SetInterpolation(CBToleranceTable::INTERPOLATION_STEP);
    stored.SetOrigin(CBToleranceTable::ORIGIN_TRAIN);
    stored.SetDefaultTable(true);
    stored.SetVector(true);
    ASSERT_TRUE(stored.Save(path));

    const QByteArray bytes = k4test::ReadFile(path);
    ASSERT_GT(bytes.size(), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 0x14101970u);

    CBToleranceTable loaded(static_cast<CBObject*>(nullptr), "loaded");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_TRUE(TableRows(loaded) == TableRows(stored));
    EXPECT_EQ(loaded.GetTableKey(), stored.GetTableKey());
    EXPECT_EQ(loaded.GetLastModification(), modified);
    EXPECT_EQ(loaded.GetName(), "Pump");
    EXPECT_EQ(loaded.GetComment(), "Grade B");
    EXPECT_EQ(loaded.GetInterpolation(), CBToleranceTable::INTERPOLATION_STEP);
    EXPECT_TRUE(loaded.IsFromTrain());
    EXPECT_TRUE(loaded.IsDefaultTable());
    EXPECT_TRUE(loaded.IsVector());
    EXPECT_EQ(loaded.GetCouplingType(), TB::CT_SPACER);
    EXPECT_EQ(loaded.GetZorIrerur().GetFileHeaderUserName(), "tester");
}

// The row count is the four big-endian bytes just before the first built-in row's speed, 750.0 as
// a big-endian double. Each of these counts, far above the four stored rows, must make Load fail
// with no rows left.
TEST_F(ToleranceTableTest, ARowCountTheRecordCannotHoldIsRefused)
{
    const QString path = k4test::Sysroot() + "/damaged.5to";
    CBToleranceTable stored(static_cast<CBObject*>(nullptr), "stored");
    stored.SetTableKey("KEY");
    ASSERT_TRUE(stored.Save(path));
    QByteArray bytes = k4test::ReadFile(path);
    // The count follows the key "KEY"; the first row speed is 750.
    QByteArray speed(8, 0);
    qToBigEndian<double>(750.0, speed.data());
    const int rows = bytes.indexOf(speed);
    ASSERT_GT(rows, 4);
    ASSERT_EQ(qFromBigEndian<quint32>(bytes.constData() + rows - 4), 4u);
    for (quint32 count : { 0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, 50u }) {
        qToBigEndian<quint32>(count, bytes.data() + rows - 4);
        ASSERT_TRUE(k4test::WriteFile(path, bytes));
        CBToleranceTable loaded(static_cast<CBObject*>(nullptr), "loaded");
        EXPECT_FALSE(loaded.Load(path)) << count;
        EXPECT_EQ(loaded.GetNumberOfTableRows(), 0) << count;
    }
}

TEST_F(ToleranceTableTest, DefaultFilesReplaceOnlyTheRows)
{
    settings->directory = k4test::Sysroot() + "/tolerances/";
    QDir().mkpath(settings->directory);
    CBToleranceTable stored(static_cast<CBObject*>(nullptr), "stored");
    stored.SetName("from file");
    stored.SetTableRows(Q3ValueList<TTRow>(QList<TTRow> { { 1000, 0.1, 0.2, 0.3, 0.4 } }));
    // With the file names used here, LoadTableRowsFromFile takes only the rows and keeps the
    // built-in name; cardan's file name has no frequency.
    ASSERT_TRUE(stored.Save(settings->directory + "default_tolerance_50Hz_spacer.5td"));
    ASSERT_TRUE(stored.Save(settings->directory + "default_tolerance_cardan.5td"));

    CBToleranceTable spacer(static_cast<CBObject*>(nullptr), "spacer");
    spacer.SetCouplingType(TB::CT_SPACER);
    EXPECT_TRUE(spacer.LoadTableRowsFromFile(2));
    EXPECT_TRUE(TableRows(spacer) == TableRows(stored));
    EXPECT_EQ(spacer.GetName(), "50Hz Spacer");
    EXPECT_TRUE(spacer.LoadTableRowsFromFile(3));

    // The 60 Hz file is missing: the built-in rows stay.
    settings->tables60Hz = true;
    // Under 60 Hz this loads the built-in 60 Hz spacer rows, which must survive the missing file.
    spacer.SetCouplingType(TB::CT_SPACER);
    const std::vector<TTRow> builtIn = TableRows(spacer);
    EXPECT_FALSE(spacer.LoadTableRowsFromFile(2));
    EXPECT_TRUE(TableRows(spacer) == builtIn);
}

TEST_F(ToleranceTableTest, ImportFromTheExchangeFile)
{
    CBGyrentaToleranceFile file;
    file.SetCouplingType(TB::CT_SHORT_FLEX);
    file.SetTableName("PC table");
    file.SetTableComment("from the PC");
    file.SetInterpolationType(CBGyrentaToleranceFile::INTERPOLATION_1);
    file.SetVectorTolerance(true);
    file.SetCouplingDiameter(100.0);
    file.SetCouplingLength(100.0);
    file.SetNumberOfTableRows(2);
    ASSERT_TRUE(file.SetTableRowAt(0, 1000, 1.5, 0.2, 1.0, 0.1));
    ASSERT_TRUE(file.SetTableRowAt(1, 3000, 0.5, 0.05, 0.25, 0.025));

    coupling->SetCouplingType(TB::CT_SPACER);
    // Refused because the exchange file's coupling type differs from the coupling's; the name
    // stays.
    EXPECT_FALSE(table->ImportGyrentaTolerance(file));
    EXPECT_EQ(table->GetName(), "50Hz Short flex");

    coupling->SetCouplingType(TB::CT_SHORT_FLEX);
    // Interpolation type 1 becomes step and a fresh key is generated. Angles arrive divided by
    // 1000 (1.5 becomes 0.0015), and the offsets stay as given.
    ASSERT_TRUE(table->ImportGyrentaTolerance(file));
    EXPECT_EQ(table->GetName(), "PC table");
    EXPECT_EQ(table->GetComment(), "from the PC");
    EXPECT_EQ(table->GetInterpolation(), CBToleranceTable::INTERPOLATION_STEP);
    EXPECT_TRUE(table->IsVector());
    EXPECT_TRUE(table->GetTableKey().startsWith("K4-7-"));
    ASSERT_EQ(table->GetNumberOfTableRows(), 2);
    const TTRow row = table->GetAvailableTableRows().first();
    EXPECT_DOUBLE_EQ(row.m_dSpeed, 1000);
    EXPECT_NEAR(row.m_dAngle1, 0.0015, 1e-7);
    EXPECT_NEAR(row.m_dOffset1, 0.2, 1e-6);
    EXPECT_NEAR(row.m_dAngle2, 0.001, 1e-7);
    EXPECT_NEAR(row.m_dOffset2, 0.1, 1e-6);
}

} // namespace

QT_WARNING_POP
