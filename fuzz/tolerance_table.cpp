// Tolerance documents: a tolerance table document (CBToleranceTable::Load)
// and the PC software's tolerance file read as a table
// (CBGyrentaToleranceFile::LoadTable, then imported into a table). One byte
// chooses the reader, one the units and the coupling's speed; the rest is
// the file. The limits are then looked up and shown as the screens do.

#include "basemodel/CBBusinessSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/measurements/CBGyrentaToleranceFile.h"
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBCoupling.h"

namespace {

using ToleranceFuzzUnits = k4fuzz::UnitsOn<CBSBusinessSettingsModel>;

// TOLERANCE_READERS is the number of readers and serves as the modulus for the first input byte,
// so an even byte picks the table document and an odd byte the Gyrenta file.
enum EToleranceReader { TOLERANCE_TABLE_DOCUMENT, TOLERANCE_GYRENTA_FILE, TOLERANCE_READERS };

// Everything the tolerance screens show of a table.
void ShowToleranceTable(CBToleranceTable& table)
{
    (void)table.GetLongName();
    (void)table.GetTableHzBase();
    // Five slots because a row has five values; the table-wide tolerance calls use only the first
    // four.
    QString texts[5];
    double values[5];
    (void)table.GetTableToleranceInCurrentUnits(texts[0], texts[1], texts[2], texts[3]);
    (void)table.GetTableToleranceInCurrentUnitsValues(values[0], values[1], values[2], values[3]);
    // The count is checked before it bounds the loop, so a negative count would be caught rather
    // than skipping the loop unnoticed.
    K4_FUZZ_CHECK(table.GetNumberOfTableRows() >= 0);
    for (long i = 0; i < table.GetNumberOfTableRows(); ++i) {
        K4_FUZZ_CHECK(
            table.GetTableRowInCurrentUnitsValues(i, values[0], values[1], values[2], values[3], values[4]));
        (void)table.GetTableRowInCurrentUnits(i, texts[0], texts[1], texts[2], texts[3], texts[4]);
    }
    // The first index past the last row must be refused.
    K4_FUZZ_CHECK(!table.GetTableRowInCurrentUnitsValues(
        table.GetNumberOfTableRows(), values[0], values[1], values[2], values[3], values[4]));
    // Each pass looks up the angle limit in X and the offset limit in Y, for level 1 and then
    // level 2.
    for (int level : { 1, 2 }) {
        double limit = 0.0;
        (void)table.GetAngle(limit, DIRECTION_X, level);
        (void)table.GetOffset(limit, DIRECTION_Y, level);
    }
    (void)table.FindMinimumRange();
    (void)table.FindMaximumRange();
}

// Reads the just-saved file back with the reader it will be fed to, so a seed that reader refuses
// stops the run instead of entering the corpus.
QByteArray ToleranceSeed(int reader, const QString& path)
{
    // A seed the reader refuses would find nothing.
    CBToleranceTable table(static_cast<CBObject*>(nullptr), "check");
    CBGyrentaToleranceFile file;
    if (reader == TOLERANCE_TABLE_DOCUMENT ? !table.Load(path) : !file.LoadTable(path))
        k4fuzz::CheckFailed("the seed loads", __FILE__, __LINE__);
    // Prepends the two bytes LLVMFuzzerTestOneInput consumes: the reader, then reader * 11 for
    // units and speed; the table document gets 0, 0 and the Gyrenta file 1, 11, which gives a
    // speed of 250 * (11 % 17) = 2750.
    return QByteArray(1, char(reader)) + char(reader * 11) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // The seeds are written under the units chosen by 0, the value the table document seeds carry
    // as their second byte.
    ToleranceFuzzUnits units(0);
    // All three seeds share this path; each save overwrites it before ToleranceSeed reads it back.
    const QString path = k4fuzz::WriteFile("seed", QByteArray());

    CBToleranceTable table(static_cast<CBObject*>(nullptr), "seed");
    table.SetCouplingType(CBBaseCoupling::CT_SPACER);
    // Three rows at speeds 500, 1000 and 3000, each value smaller as the speed rises.
    table.SetTableRows(Q3ValueList<CBToleranceTable::STableRow>(
        QList<CBToleranceTable::STableRow> { { 500, 0.01, 0.2, 0.005, 0.1 },
            { 1000, 0.008, 0.1, 0.004, 0.05 }, { 3000, 0.004, 0.05, 0.002, 0.03 } }));
    table.SetName("Pump");
    table.SetComment("Grade B");
    table.SetInterpolation(CBToleranceTable::INTERPOLATION_LINEAR);
    table.SetOrigin(CBToleranceTable::ORIGIN_TRAIN);
    table.SetVector(true);
    if (!table.Save(path))
        k4fuzz::CheckFailed("the seed table saves", __FILE__, __LINE__);
    seeds.Add("table", ToleranceSeed(TOLERANCE_TABLE_DOCUMENT, path));

    CBToleranceTable builtIn(static_cast<CBObject*>(nullptr), "built-in");
    // Fills the table through LoadTable rather than setting rows, and step interpolation is then
    // set, so this seed differs from the first in both rows and interpolation.
    builtIn.LoadTable(0L, false);
    builtIn.SetInterpolation(CBToleranceTable::INTERPOLATION_STEP);
    if (!builtIn.Save(path))
        k4fuzz::CheckFailed("the built-in table saves", __FILE__, __LINE__);
    seeds.Add("built-in-table", ToleranceSeed(TOLERANCE_TABLE_DOCUMENT, path));

    CBGyrentaToleranceFile file;
    file.SetTableName("ANSI 1800");
    file.SetTableComment("short flexible");
    file.SetInterpolationType(CBGyrentaToleranceFile::INTERPOLATION_2);
    file.SetVectorTolerance(true);
    file.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    file.SetCouplingDiameter(120.0);
    file.SetCouplingLength(40.0);
    file.SetNumberOfTableRows(3);
    // Rows at speeds 1000, 2000 and 3000, with the second value 0.05, 0.025 and about 0.0167 and
    // the fourth 0.03, 0.015 and 0.01.
    for (unsigned int i = 0; i < 3; ++i)
        file.SetTableRowAt(i, 1000.0 * (i + 1), 0.05 / (i + 1), 0.07, 0.03 / (i + 1), 0.05);
    if (!file.SaveTable(path))
        k4fuzz::CheckFailed("the seed tolerance file saves", __FILE__, __LINE__);
    seeds.Add("gyrenta-file", ToleranceSeed(TOLERANCE_GYRENTA_FILE, path));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shorter inputs lack the reader byte or the units byte and end at once.
    if (size < 2)
        return 0;
    ToleranceFuzzUnits units(data[1]);
    const QString path = k4fuzz::WriteFile("input", data + 2, size - 2);
    CBCoupling coupling;
    // The same byte that picked the units sets the speed: data[1] % 17 runs 0 to 16, so the speed
    // is 0 to 4000 in steps of 250; for example 40 gives 40 % 17 = 6 and 1500.
    coupling.SetRPM(250.0 * (data[1] % 17), "");
    // The table is built on the coupling, so the row lookups in ShowToleranceTable run with this
    // speed.
    CBToleranceTable table(&coupling, nullptr, "loaded");
    if (data[0] % TOLERANCE_READERS == TOLERANCE_TABLE_DOCUMENT) {
        // Load's result is not checked; whatever it left is shown.
        table.Load(path);
        ShowToleranceTable(table);
        return 0;
    }
    CBGyrentaToleranceFile file;
    // A file that does not load has nothing to read or import.
    if (!file.LoadTable(path))
        return 0;
    (void)file.GetTableName();
    (void)file.GetCouplingType();
    (void)file.GetCouplingFormat();
    (void)file.GetInterpolationType();
    double v[5];
    for (unsigned int i = 0; i < file.GetNumberOfTableRows(); ++i) {
        // Every row below the count must read back; the saved-in-file variant may refuse, so its
        // result is ignored.
        K4_FUZZ_CHECK(file.GetTableRowAt(i, v[0], v[1], v[2], v[3], v[4]));
        (void)file.GetTableRowAtForSavedInFileCoupling(i, v[0], v[1], v[2], v[3], v[4]);
    }
    // One index past the last row must be refused.
    K4_FUZZ_CHECK(!file.GetTableRowAt(file.GetNumberOfTableRows(), v[0], v[1], v[2], v[3], v[4]));
    // The table is shown only when the import reports success.
    if (table.ImportGyrentaTolerance(file))
        ShowToleranceTable(table);
    return 0;
}
