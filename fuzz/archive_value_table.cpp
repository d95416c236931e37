// Value tables and single values of the archive, shown afterwards in every
// representation. Input: a byte for the table size, a byte for the units,
// then the archive.

#include "basemodel/CBArchive.h"
#include "basemodel/CBValue.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

const int kValueTableRecordID = 903000;
// A table holds at most 12 entries; the size byte taken modulo 13 gives 0 to 12.
const int kValueTableMaxEntries = 12;

QByteArray StoredValueTable(
    uint8_t tableSize, uint8_t units, const QList<double>& numbers, const QStringList& texts, int unit)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CBArchive archive(file, CBArchive::STORE);
        CBValue table[kValueTableMaxEntries];
        for (int i = 0; i < numbers.size() && i < kValueTableMaxEntries; ++i) {
            // The representations cycle through 0 to 8. Missing texts become empty strings through
            // QList::value.
            table[i].SetRepresenting(CBBaseValue::ERepresentation(i % 9));
            table[i].SetValueAndString(numbers[i], texts.value(i));
            table[i].SetUnit(unit);
        }
        archive.WriteObjectID(kValueTableRecordID);
        archive.WriteBValueTable(table, qMin(int(numbers.size()), kValueTableMaxEntries));
        // The first entry is stored again as the single value.
        archive << table[0];
        archive.EndOfObject(kValueTableRecordID);
    }
    return QByteArray(1, char(tableSize)) + char(units) + k4fuzz::ReadFile(path);
}

// Reads each getter whose result depends on the representation and the unit; the values are
// discarded.
void ShowValue(const CBValue& value)
{
    (void)value.GetString(false);
    (void)value.GetString(true);
    (void)value.GetUnitValue();
    (void)value.GetEnteredString();
    (void)value.IsDefined();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const double undefined = CJXUnit::UNDEFINED_VALUE;
    seeds.Add("three", StoredValueTable(3, 0, { 1.5, -0.02, undefined }, { "1.5", "-0.02", "" }, 13));
    seeds.Add("inch", StoredValueTable(5, 4, { 25.4, 1e-3, 90.0, 37.5, 0.0 }, { "1.000", "0.04" }, 16));
    seeds.Add("short-table", StoredValueTable(8, 11, { 0.5, 2.0 }, { "0.5" }, 14));
    seeds.Add("extremes",
        StoredValueTable(6, 17,
            { 1e300, -1e300, std::numeric_limits<double>::denorm_min(), 359.999, 4e9, -4e9 },
            { "1e300", "", "x" }, 9));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Example: a first byte of 200 gives 200 % 13 = 5 entries.
    const int tableSize = data[0] % (kValueTableMaxEntries + 1);
    k4fuzz::Units units(data[1]);
    QFile file(k4fuzz::WriteFile("input", data + 2, size - 2));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    CBValue table[kValueTableMaxEntries];
    CBValue single;
    {
        CBArchive archive(file, CBArchive::LOAD);
        if (archive.ReadObjectID(kValueTableRecordID)) {
            archive.ReadBValueTable(table, tableSize);
            archive >> single;
            archive.EndOfObject(kValueTableRecordID);
        }
    }
    // All 12 entries are shown, including those the archive left at their defaults, each with its
    // representation set first.
    for (int i = 0; i < kValueTableMaxEntries; ++i) {
        table[i].SetRepresenting(CBBaseValue::ERepresentation(i % 9));
        ShowValue(table[i]);
    }
    ShowValue(single);
    return 0;
}
