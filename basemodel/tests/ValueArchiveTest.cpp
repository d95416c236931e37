/*
 * Tests how CBValue records are written to and read from a CBArchive over a file: the byte layout,
 * the stream operators, tables with a stored count, and how the archive reacts to a foreign
 * record, a failing write or a call in the wrong direction. Store wraps each writer in one outer
 * record and returns the bytes; Load reopens that record before running the reader, so reads past
 * its end can be observed. Errors land both in the archive and in g_Translator's history.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBValue.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

namespace {

// Class identifier of the outer record; Load's assertion fails if the file starts with another.
const int kOuterID = 901000;

class ValueArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        k4test::UseEnglishTexts({ { 274, "read error %1" }, { 275, "write error %1" },
            { 314, "wrong class %1" }, { 315, "bad length %1" }, { 316, "bad end %1" } });
        path = k4test::Sysroot() + "/values.bin";
    }

    // Runs a writer inside one outer record and returns the file's bytes.
    template <class F> QByteArray Store(F write)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CBArchive archive(file, CBArchive::STORE);
        // The outer record gives readers an end to hit; EndOfObject must close it without error.
        archive.WriteObjectID(kOuterID);
        write(archive);
        EXPECT_TRUE(archive.EndOfObject(kOuterID));
        EXPECT_EQ(archive.GetLastError(false), 0);
        file.close();
        return k4test::ReadFile(path);
    }

    // Runs a reader inside the outer record.
    template <class F> void Load(F read)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBArchive archive(file, CBArchive::LOAD);
        ASSERT_TRUE(archive.ReadObjectID(kOuterID));
        read(archive);
    }

    k4test::UnitSettings settings;
    QString path;
};

CBValue* Distance(double mm, const QString& text)
{
    auto* value = new CBValue;
    value->SetValueAndString(mm, text); // metric settings: display unit = mm
    return value;
}

} // namespace

TEST_F(ValueArchiveTest, RecordBytesAndRoundTrip)
{
    // Entered in inch-mils as 0.5 with text "1/2"; the record holds the millimetre number 0.5 ×
    // 25.4 = 12.7 together with the text and a unit.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue value;
    value.SetValueAndString(0.5, "1/2");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CBArchive archive(file, CBArchive::STORE);
        EXPECT_TRUE(value.SaveValue(archive));
    }
    // Head, then length-prefixed text, a two-byte unit and an eight-byte number.
    const QByteArray expected = QByteArray::fromHex("00000020"
                                                    "00050528"
                                                    "000001dc"
                                                    "00000006"
                                                    "0031002f0032"
                                                    "0010"
                                                    "4029666666666666");
    EXPECT_EQ(k4test::ReadFile(path).toHex(), expected.toHex());

    // The record carries number, text and unit; representation and precision
    // stay as the owner set them, and loading emits nothing.
    settings->distance = CJXUnit::SYSTEM_METRIC;
    CBValue loaded;
    loaded.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    loaded.SetPrecision(4);
    int modified = 0;
    QObject modifiedContext; // gone before the count; the value signals when it dies
    // Counts signalModified while the context object lives; loading must leave the count at 0.
    QObject::connect(&loaded, &CBBaseValue::signalModified, &modifiedContext, [&] { ++modified; });
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBArchive archive(file, CBArchive::LOAD);
        EXPECT_TRUE(loaded.Serialize(archive));
        EXPECT_EQ(archive.GetLastError(false), 0);
    }
    EXPECT_EQ(modified, 0);
    // The number stays the stored 12.7 mm, and the unit comes from the record, not from the metric
    // settings now installed.
    EXPECT_DOUBLE_EQ(loaded.GetValue(), 12.7);
    EXPECT_EQ(loaded.GetUnit(), 16);
    EXPECT_EQ(loaded.GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_EQ(loaded.GetPrecision(), 4);
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    // Back under inch settings with a distance representation, the entered text read from the
    // record reappears.
    loaded.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_EQ(loaded.GetEnteredString(), QString("1/2"));
}

TEST_F(ValueArchiveTest, OperatorsChainAndMissingValuesReadAsZero)
{
    std::unique_ptr<CBValue> first(Distance(1.5, "1.5"));
    CBValue undefined;
    Store([&](CBArchive& archive) { archive << *first << undefined << 42; });

    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    CBValue a, b, missing;
    int marker = 0;
    missing.SetUndefined();
    Load([&](CBArchive& archive) {
        // The fourth read runs past the record's end without setting an error.
        archive >> a >> b >> marker >> missing;
        EXPECT_EQ(archive.GetLastError(false), 0);
    });
    // The first value keeps the unit from its record although the settings changed to inch-thou;
    // the second reads back undefined.
    EXPECT_EQ(a.GetValue(), 1.5);
    EXPECT_EQ(a.GetUnit(), 13);
    EXPECT_FALSE(b.IsDefined());
    EXPECT_EQ(marker, 42);
    // Past the record's end: 0 in the display unit, empty text, not undefined.
    EXPECT_TRUE(missing.IsDefined());
    EXPECT_EQ(missing.GetValue(), 0.0);
    EXPECT_EQ(missing.GetUnit(), 16);
    EXPECT_TRUE(missing.IsEqual(0.0, ""));
}

TEST_F(ValueArchiveTest, TablesKeepTheirCountAndSkipSurplusEntries)
{
    std::unique_ptr<CBValue> stored[3] = { std::unique_ptr<CBValue>(Distance(1.0, "one")),
        std::unique_ptr<CBValue>(Distance(2.0, "two")), std::unique_ptr<CBValue>(Distance(3.0, "three")) };
    CBValue table[3];
    for (int i = 0; i < 3; ++i)
        table[i] = *stored[i];
    const QByteArray bytes = Store([&](CBArchive& archive) {
        // The count is written before the entries and is checked at byte 12 below.
        EXPECT_TRUE(archive.WriteBValueTable(table, 3));
        archive << 77;
    });
    EXPECT_EQ(bytes.mid(12, 4), QByteArray::fromHex("00000003"));

    {
        CBValue room[2];
        int marker = 0;
        Load([&](CBArchive& archive) {
            // Reading into two places still consumes all three stored entries, so the next int is
            // the marker.
            EXPECT_TRUE(archive.ReadBValueTable(room, 2));
            archive >> marker;
        });
        EXPECT_EQ(room[0].GetValue(), 1.0);
        EXPECT_EQ(room[1].GetEnteredString(), QString("two"));
        EXPECT_EQ(marker, 77) << "the third entry is consumed";
    }
    {
        CBValue room[4];
        room[3].SetUndefined();
        int marker = 0;
        Load([&](CBArchive& archive) {
            // Places past the stored count are reset to 0 with empty text, even one set undefined
            // beforehand.
            EXPECT_TRUE(archive.ReadBValueTable(room, 4));
            archive >> marker;
        });
        EXPECT_EQ(room[2].GetEnteredString(), QString("three"));
        EXPECT_TRUE(room[3].IsEqual(0.0, "")) << "entries beyond the stored count are reset";
        EXPECT_EQ(marker, 77);
    }
    {
        // A table an older file lacks leaves every entry reset.
        CBValue room[2];
        room[0].SetUndefined();
        int marker = 0;
        Load([&](CBArchive& archive) {
            CBValue dummy[3];
            // Consumes the whole table and the marker so the second table read meets the record's
            // end; it still returns true and resets both places.
            EXPECT_TRUE(archive.ReadBValueTable(dummy, 3));
            archive >> marker;
            EXPECT_TRUE(archive.IsLastObjectEnd());
            EXPECT_TRUE(archive.ReadBValueTable(room, 2));
        });
        EXPECT_TRUE(room[0].IsEqual(0.0, ""));
    }
}

TEST_F(ValueArchiveTest, DamagedCountStopsAtTheRecordEnd)
{
    Store([&](CBArchive& archive) {
        archive << 2000000000; // a count far beyond the record
        std::unique_ptr<CBValue> one(Distance(5.0, "5"));
        archive << *one;
    });
    CBValue room[2];
    room[1].SetUndefined();
    // The count claims far more entries than the record holds; reading stops at the record's end
    // after the one value and resets the rest.
    Load([&](CBArchive& archive) { EXPECT_TRUE(archive.ReadBValueTable(room, 2)); });
    EXPECT_EQ(room[0].GetValue(), 5.0);
    EXPECT_TRUE(room[1].IsEqual(0.0, ""));
}

TEST_F(ValueArchiveTest, ForeignRecordStopsTheArchive)
{
    Store([&](CBArchive& archive) {
        // A nested record of another class where a value is expected.
        archive.WriteObjectID(330000);
        archive << QString("x") << short(13) << 1.0;
        archive.EndOfObject(330000);
        archive << 5;
    });
    CBValue value;
    value.SetUndefined();
    Load([&](CBArchive& archive) {
        archive >> value;
        EXPECT_EQ(archive.GetLastError(false), 341000);
        // 341003 is recorded first, then 341000 under the value operator's name.
        EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), 341000);
        EXPECT_EQ(
            g_Translator.GetHistoryEntry(0).GetMethodName(), QString("CBArchive::operator>>( CBValue& )"));
        EXPECT_EQ(g_Translator.GetHistoryEntry(1).GetSubNumber(), 341003);
        int next = -1;
        archive >> next;
        EXPECT_EQ(next, 0) << "nothing is read after the error";
        // Later reads still reset their targets: the table read fails with its entry at 0 and
        // empty text, and Serialize fails.
        CBValue room[1];
        room[0].SetUndefined();
        EXPECT_FALSE(archive.ReadBValueTable(room, 1));
        EXPECT_TRUE(room[0].IsEqual(0.0, ""));
        EXPECT_FALSE(value.Serialize(archive));
    });
    // The failed read reset the value that had been undefined.
    EXPECT_TRUE(value.IsEqual(0.0, ""));
}

TEST_F(ValueArchiveTest, WriteFailureIsReportedByTheValueOperator)
{
    // An empty file opened read-only but archived in STORE mode, so every write fails.
    ASSERT_TRUE(k4test::WriteFile(path, QByteArray()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CBArchive archive(file, CBArchive::STORE);
    std::unique_ptr<CBValue> value(Distance(1.0, "1"));
    archive << *value;
    // The failure is 341001, attributed to the value operator; a table write afterwards returns
    // false.
    EXPECT_EQ(archive.GetLastError(false), 341001);
    EXPECT_EQ(
        g_Translator.GetHistoryEntry(0).GetMethodName(), QString("CBArchive::operator<<( const CBValue& )"));
    EXPECT_FALSE(archive.WriteBValueTable(value.get(), 1));
}

TEST_F(ValueArchiveTest, DirectionMismatchDoesNothing)
{
    std::unique_ptr<CBValue> value(Distance(4.0, "4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    CBArchive storing(file, CBArchive::STORE);
    // LoadValue on a storing archive returns true without reading or changing anything, while
    // Serialize follows the archive's direction and writes.
    EXPECT_TRUE(value->LoadValue(storing));
    EXPECT_EQ(value->GetValue(), 4.0);
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(value->Serialize(storing));
    EXPECT_EQ(file.size(), 28); // head 12, text "4" 4 + 2, unit 2, number 8
}
