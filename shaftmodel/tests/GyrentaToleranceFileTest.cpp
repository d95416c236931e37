/*
 * Checks how CBGyrentaToleranceFile translates between the raw table-information codes of the file
 * it wraps and the coupling model's enums, and how it reads and writes table rows. Tests either
 * set raw codes through GetFile() setters and read through the wrapper, or write through the
 * wrapper and inspect the raw codes, so both directions of each mapping are covered. Row values
 * are compared with the conversions of a CBBaseCoupling built with the same geometry. The last
 * test saves a table, reloads it, then alters one byte on disk and loads it again.
 */
#include "shaftmodel/measurements/CBGyrentaToleranceFile.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using TB = CBBaseCoupling;

class GyrentaToleranceFileTest : public ::testing::Test {
protected:
    // Declared before file, so it is built first and destroyed last and exists for the tolerance
    // file's whole lifetime.
    shafttest::ToleranceSettings settings;
    CBGyrentaToleranceFile file;
};

TEST_F(GyrentaToleranceFileTest, CouplingTypesBothWays)
{
    const struct {
        unsigned short stored;
        TB::ECouplingType type;
    } reading[] = { { 1, TB::CT_SHORT_FLEX }, { 2, TB::CT_SPACER }, { 3, TB::CT_SINGLE_PLAIN },
        { 4, TB::CT_CARDAN }, { 0, TB::CT_SHORT_FLEX }, { 9, TB::CT_SHORT_FLEX } };
    // Stored codes 1 to 4 map to the four types; 0 and 9, which no type uses, fall back to
    // CT_SHORT_FLEX.
    for (const auto& c : reading) {
        file.GetFile().SetTableInformationCouplingType(c.stored);
        EXPECT_EQ(file.GetCouplingType(), c.type) << c.stored;
    }
    const struct {
        TB::ECouplingType type;
        unsigned short stored;
    } writing[] = { { TB::CT_SHORT_FLEX, 1 }, { TB::CT_SINGLE_PLAIN, 3 }, { TB::CT_CARDAN, 4 },
        { TB::CT_SPACER, 2 }, { TB::ECouplingType(7), 0 } };
    // Writing does not mirror reading for unknown values: type 7 is stored as 0, which reads back
    // as CT_SHORT_FLEX rather than 7.
    for (const auto& c : writing) {
        file.SetCouplingType(c.type);
        EXPECT_EQ(file.GetFile().GetTableInformationCouplingType(), c.stored) << c.type;
    }
}

TEST_F(GyrentaToleranceFileTest, CouplingModesVectorAndInterpolation)
{
    // Indexed by stored mode 0 to 15, and several modes share one format. Mode 3 gives 4. Modes 10
    // and 12 give 0, the format SavedAndLoadedAgain expects as CF_ANGLE for a cardan. Modes 11 and
    // 13 give 1, and modes 0, 1, 14 and 15 all give 2.
    const int formats[] = { 2, 2, 3, 4, 6, 5, 8, 7, 10, 9, 0, 1, 0, 1, 2, 2 };
    for (unsigned short mode = 0; mode < 16; ++mode) {
        file.GetFile().SetTableInformationCouplingMode(mode);
        EXPECT_EQ(file.GetCouplingFormat(), formats[mode]) << mode;
    }

    // Only stored code 5 counts as vector tolerance; 0, 1 and 6 all read as false.
    for (unsigned short vector : { 0, 1, 5, 6 }) {
        file.GetFile().SetTableInformationVector(vector);
        EXPECT_EQ(file.GetVectorTolerance(), vector == 5) << vector;
    }
    file.SetVectorTolerance(true);
    EXPECT_EQ(file.GetFile().GetTableInformationVector(), 5);
    file.SetVectorTolerance(false);
    EXPECT_EQ(file.GetFile().GetTableInformationVector(), 0);

    const struct {
        short stored;
        CBGyrentaToleranceFile::EInterpolationType type;
    } interpolation[] = { { 1, CBGyrentaToleranceFile::INTERPOLATION_1 },
        { 2, CBGyrentaToleranceFile::INTERPOLATION_2 }, { 3, CBGyrentaToleranceFile::INTERPOLATION_NONE },
        { -1, CBGyrentaToleranceFile::INTERPOLATION_NONE } };
    // Codes other than 1 and 2, here 3 and -1, read as INTERPOLATION_NONE.
    for (const auto& c : interpolation) {
        file.GetFile().SetTableInformationInterpolation(c.stored);
        EXPECT_EQ(file.GetInterpolationType(), c.type) << c.stored;
    }
    // An enum value with no code is written as 0, while INTERPOLATION_2 writes its code 2.
    file.SetInterpolationType(CBGyrentaToleranceFile::EInterpolationType(7));
    EXPECT_EQ(file.GetFile().GetTableInformationInterpolation(), 0);
    file.SetInterpolationType(CBGyrentaToleranceFile::INTERPOLATION_2);
    EXPECT_EQ(file.GetFile().GetTableInformationInterpolation(), 2);
}

TEST_F(GyrentaToleranceFileTest, ARowBeyondTheEntriesIsRefused)
{
    // With one row only index 0 exists, so index 1 is out of range for both reading and writing.
    file.SetNumberOfTableRows(1);
    double values[5] = { 1, 1, 1, 1, 1 };
    EXPECT_FALSE(file.GetTableRowAt(1, values[0], values[1], values[2], values[3], values[4]));
    // A refused read still overwrites its outputs, the first with 0.0 and the other four with
    // kUndefined, so no caller value survives it.
    EXPECT_EQ(values[0], 0.0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(values[i], k4test::kUndefined);
    EXPECT_FALSE(file.SetTableRowAt(1, 1, 1, 1, 1, 1));
}

TEST_F(GyrentaToleranceFileTest, SpacerOffsetsEnterWithTheirSignChanged)
{
    // Stored type 2 reads as CT_SPACER; with mode 3 the row holds two value pairs.
    file.GetFile().SetTableInformationCouplingType(2);
    file.GetFile().SetTableInformationCouplingMode(3); // offset left, offset right
    file.SetCouplingDiameter(200.0);
    file.SetCouplingLength(500.0);
    file.SetNumberOfTableRows(1);
    // Writes raw floats straight into the file, bypassing the wrapper's own row conversion.
    ASSERT_TRUE(file.GetFile().SetTableEntryAt(0, 1500.0f, 0.3f, 0.1f, 0.2f, -0.05f));
    double row[5];
    ASSERT_TRUE(file.GetTableRowAt(0, row[0], row[1], row[2], row[3], row[4]));

    // The expected values come from a spacer coupling with the same diameter and length. Each
    // stored pair is fed through SetValues and read back as angle and offset, so the wrapper must
    // use the same conversion.
    CBBaseCoupling expected;
    expected.SetCouplingType(TB::CT_SPACER);
    expected.SetCouplingFormat(TB::CF_OFFSET_LEFT_OFFSET_RIGHT);
    expected.SetDiameter(200.0, "");
    expected.SetLeftDiameter(200.0, "");
    expected.SetCouplingLength(500.0, "");
    double angle = 0.0;
    double offset = 0.0;
    // The second value of each pair enters negated: 0.1 becomes -0.1 here, and -0.05 becomes 0.05
    // below.
    expected.SetValues(0.3f, -0.1f, DIRECTION_X);
    expected.GetAngle(angle, DIRECTION_X, 0);
    expected.GetOffset(offset, DIRECTION_X, 0);
    // The first column passes through unchanged.
    EXPECT_DOUBLE_EQ(row[0], 1500.0);
    EXPECT_DOUBLE_EQ(row[1], angle);
    EXPECT_DOUBLE_EQ(row[2], offset);
    expected.SetValues(0.2f, 0.05f, DIRECTION_X);
    expected.GetAngle(angle, DIRECTION_X, 0);
    expected.GetOffset(offset, DIRECTION_X, 0);
    EXPECT_DOUBLE_EQ(row[3], angle);
    EXPECT_DOUBLE_EQ(row[4], offset);
    // Taken as stored, the pair would mean another alignment.
    expected.SetValues(0.3f, 0.1f, DIRECTION_X);
    expected.GetAngle(angle, DIRECTION_X, 0);
    EXPECT_NE(row[1], angle);
}

TEST_F(GyrentaToleranceFileTest, SavedCouplingVariantSkipsOffsetsOfSingleValueFormats)
{
    // Stored type 3 is CT_SINGLE_PLAIN, and mode 10 leaves one value per pair.
    file.GetFile().SetTableInformationCouplingType(3);
    file.GetFile().SetTableInformationCouplingMode(10); // angle only
    file.SetCouplingDiameter(100.0);
    file.SetNumberOfTableRows(1);
    ASSERT_TRUE(file.GetFile().SetTableEntryAt(0, 900.0f, 2.0f, 0.0f, 1.0f, 0.0f));
    double row[5];
    ASSERT_TRUE(file.GetTableRowAtForSavedInFileCoupling(0, row[0], row[1], row[2], row[3], row[4]));
    // The stored 2.0 and 1.0 come back divided by 1000, as 0.002 and 0.001.
    EXPECT_NEAR(row[1], 0.002, 1e-9);
    EXPECT_NEAR(row[3], 0.001, 1e-9);
    // The offset columns of a single-value format are set to kUndefined instead of being read.
    EXPECT_EQ(row[2], k4test::kUndefined);
    EXPECT_EQ(row[4], k4test::kUndefined);
}

TEST_F(GyrentaToleranceFileTest, WritingRowsByCouplingType)
{
    // Gives, for each stored type, whether SetTableRowAt accepts the row, the mode it leaves in
    // the file and the value expected in the second column.
    const struct {
        unsigned short type;
        bool written;
        unsigned short mode;
        float second;
    } cases[] = { { 3, true, 10, 0.0f }, { 4, true, 12, 0.0f }, { 1, true, 1, 0.2f }, { 7, true, 1, 0.2f },
        { 2, false, 99, 0.0f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CBGyrentaToleranceFile written;
        written.GetFile().SetTableInformationCouplingType(c.type);
        // Mode 99 is preset, so a changed mode shows that the write set it, and a refused write
        // leaves 99.
        written.GetFile().SetTableInformationCouplingMode(99);
        written.SetNumberOfTableRows(1);
        // Types 3 and 4 rewrite the mode to 10 and 12 and store 0 in the second and fourth
        // columns. Type 1 and the unknown 7 both write mode 1 with all four values. Spacer type 2
        // is refused.
        EXPECT_EQ(written.SetTableRowAt(0, 1000, 0.1, 0.2, 0.3, 0.4), c.written);
        EXPECT_EQ(written.GetFile().GetTableInformationCouplingMode(), c.mode);
        float e[5];
        // The entry can still be read after a refused write; its contents are not checked.
        ASSERT_TRUE(written.GetFile().GetTableEntryAt(0, e[0], e[1], e[2], e[3], e[4]));
        if (!c.written)
            continue;
        EXPECT_EQ(e[0], 1000.0f);
        EXPECT_EQ(e[1], 0.1f);
        EXPECT_EQ(e[2], c.second);
        EXPECT_EQ(e[3], 0.3f);
        EXPECT_EQ(e[4], c.second == 0.0f ? 0.0f : 0.4f);
    }
}

TEST_F(GyrentaToleranceFileTest, SavedAndLoadedAgain)
{
    const QString path = k4test::Sysroot() + "/pc.tol";
    file.SetTableName("Name");
    file.SetTableComment("Comment");
    file.SetCouplingType(TB::CT_CARDAN);
    file.SetCouplingDiameter(123.5);
    file.SetCouplingLength(456.25);
    file.SetNumberOfTableRows(2);
    // Only row 1 is written. For a cardan this write sets the mode to 12, as
    // WritingRowsByCouplingType shows, which is why the reloaded format is CF_ANGLE.
    file.SetTableRowAt(1, 3000, 1.0, 2.0, 3.0, 4.0);
    ASSERT_TRUE(file.SaveTable(path));

    CBGyrentaToleranceFile loaded;
    ASSERT_TRUE(loaded.LoadTable(path));
    EXPECT_EQ(loaded.GetTableName(), "Name");
    EXPECT_EQ(loaded.GetTableComment(), "Comment");
    EXPECT_EQ(loaded.GetCouplingType(), TB::CT_CARDAN);
    EXPECT_EQ(loaded.GetCouplingFormat(), TB::CF_ANGLE);
    EXPECT_DOUBLE_EQ(loaded.GetCouplingDiameter(), 123.5);
    EXPECT_DOUBLE_EQ(loaded.GetCouplingLength(), 456.25);
    EXPECT_EQ(loaded.GetNumberOfTableRows(), 2u);
    // A path with no file behind it is refused.
    EXPECT_FALSE(loaded.LoadTable(k4test::Sysroot() + "/missing.tol"));

    // More entries than the file holds: version 0, count 2, first entry.
    QByteArray bytes = k4test::ReadFile(path);
    const int header = bytes.indexOf(QByteArray("\x00\x00\x02\x00\x00\x00\x00\x00", 8));
    ASSERT_GT(header, 0);
    bytes[header + 3] = '\xff';
    ASSERT_TRUE(k4test::WriteFile(path, bytes));
    CBGyrentaToleranceFile damaged;
    // The load must fail instead of reading past the data, and the rows it leaves never exceed the
    // two saved.
    EXPECT_FALSE(damaged.LoadTable(path));
    EXPECT_LE(damaged.GetNumberOfTableRows(), 2u);
}

} // namespace
