// The tolerance exchange file: document header, table header, rows and
// table information.

#include "basemodel/CBKorvathenAliToleranceFile.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Creates an empty file at the seed path, lets the table's own Save overwrite it and returns what
// was written; a failed save stops the run through CheckFailed, so every seed comes from the
// writer the reader is paired with.
QByteArray SavedTolerances(CBKorvathenAliToleranceFile& file)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    if (!file.Save(path, false))
        k4fuzz::CheckFailed("the seed tolerance file saves", __FILE__, __LINE__);
    return k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CBKorvathenAliToleranceFile table;
    table.SetFileHeaderLongFileName("ANSI 1500 rpm");
    table.SetNumberOfTableEntries(4);
    // Row i gets a speed of 600 * (i + 1) and a second value of 0.05 * i, so the four rows run
    // 600, 1200, 1800, 2400 with 0, 0.05, 0.1, 0.15; the other three values stay the same in every
    // row.
    for (int i = 0; i < 4; ++i)
        table.SetTableEntryAt(i, 600.0f * (i + 1), 0.05f * i, 0.07f, 0.1f, 0.2f);
    table.SetTableInfomationName("Short flexible");
    table.SetTableInformationComment("rpm, offset, angle");
    table.SetTableInformationInterpolation(1);
    table.SetTableInformationVector(2);
    table.SetTableInformationCouplingType(3);
    table.SetTableInformationDefaultDiameter(100.0f);
    table.SetTableInformationDefaultDistance(250.5f);
    seeds.Add("four-rows", SavedTolerances(table));
    CBKorvathenAliToleranceFile empty;
    // A table left as constructed gives the file Save writes with no rows set.
    seeds.Add("empty", SavedTolerances(empty));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("input", data, size);
    CBKorvathenAliToleranceFile table;
    // Load's result is ignored; the checks below hold for whatever count the load left, including
    // a failed or partial one.
    table.Load(path, false);
    float v[5];
    // Every index below the count must read back, and the first index past it must be refused.
    for (int i = 0; i < table.GetNumberOfTableEntries(); ++i)
        K4_FUZZ_CHECK(table.GetTableEntryAt(i, v[0], v[1], v[2], v[3], v[4]));
    K4_FUZZ_CHECK(!table.GetTableEntryAt(table.GetNumberOfTableEntries(), v[0], v[1], v[2], v[3], v[4]));
    return 0;
}
