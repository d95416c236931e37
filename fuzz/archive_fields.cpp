// The archive's field readers and nested records: one record holding a field
// of every kind, variants, and a nested record with a counted list, read the
// way the model classes read theirs.

#include "basemodel/CBArchive.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

namespace {

// Written by WriteObjectID and matched by ReadObjectID; a mismatch makes Load return with the
// record untouched.
const int kFieldsOuterID = 901000;
const int kFieldsInnerID = 902000;

// Load reads in exactly Store's order. Any change to one must be mirrored in the other, or every
// later field is read at the wrong place.
struct FieldsRecord {
    bool flag = false;
    short small = 0;
    int number = 0;
    unsigned int unsignedNumber = 0;
    long longNumber = 0;
    unsigned long unsignedLong = 0;
    long long wide = 0;
    double real = 0.0;
    QString text;
    QString nullText;
    QDate date;
    QDateTime dateTime;
    QVariant variants[5];
    // Whether Store writes the nested record; Load sets it from the next class ID in the archive.
    bool withInner = true;
    QString innerText;
    QList<int> innerNumbers;

    void Store(CBArchive& archive) const
    {
        archive.WriteObjectID(kFieldsOuterID);
        archive << flag << small << number << unsignedNumber << longNumber << unsignedLong << wide << real
                << text << nullText << date << dateTime;
        for (const QVariant& variant : variants)
            archive << variant;
        if (withInner) {
            archive.WriteObjectID(kFieldsInnerID);
            archive << innerText;
            unsigned int count = unsigned(innerNumbers.size());
            // The count goes before the numbers; on load the same call fills it in.
            archive.SerializeCustomObjectCount(count);
            for (int n : innerNumbers)
                archive << n;
            archive.EndOfObject(kFieldsInnerID);
        }
        archive.EndOfObject(kFieldsOuterID);
    }

    void Load(CBArchive& archive)
    {
        if (!archive.ReadObjectID(kFieldsOuterID))
            return;
        archive >> flag >> small >> number >> unsignedNumber >> longNumber >> unsignedLong >> wide >> real
            >> text >> nullText >> date >> dateTime;
        for (QVariant& variant : variants)
            archive >> variant;
        // Peeking the next class ID lets records stored without the nested record load too, as the
        // without-inner seed checks.
        withInner = archive.PeekNextClassID() == kFieldsInnerID;
        if (withInner && archive.ReadObjectID(kFieldsInnerID)) {
            archive >> innerText;
            unsigned int count = 0;
            archive.SerializeCustomObjectCount(count);
            // A damaged count ends at the record's end or the first error.
            for (unsigned int i = 0; i < count && !archive.IsLastObjectEnd() && !!archive; ++i) {
                int n = 0;
                archive >> n;
                innerNumbers.append(n);
            }
            archive.EndOfObject(kFieldsInnerID);
        }
        (void)archive.GetLastObjectVersion();
        archive.EndOfObject(kFieldsOuterID);
    }
};

QByteArray StoredFields(const QList<FieldsRecord>& records)
{
    // The inner block destroys the archive and the file before ReadFile reads the bytes back.
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CBArchive archive(file, CBArchive::STORE);
        for (const FieldsRecord& record : records)
            record.Store(archive);
    }
    return k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    FieldsRecord full;
    full.flag = true;
    full.small = -12;
    full.number = 476;
    full.unsignedNumber = 0xFEDCBA98u;
    full.longNumber = -300000;
    full.unsignedLong = 345000;
    full.wide = -0x123456789ALL;
    full.real = -999.666;
    full.text = QString::fromUtf8("Pumpe 7 \xc3\xa4\xe2\x82\xac");
    full.date = QDate(2009, 10, 14);
    full.dateTime = QDateTime(QDate(2012, 2, 29), QTime(23, 59, 58, 999), Qt::UTC);
    full.variants[0] = QVariant(42);
    full.variants[1] = QVariant(0.125);
    full.variants[2] = QVariant(QString("variant text"));
    full.variants[3] = QVariant(QDate(1999, 12, 31));
    full.variants[4] = QVariant(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    full.innerText = "inner";
    full.innerNumbers = { 1, -2, 3 };
    // Sets every field, including non-ASCII text, a negative 64-bit value and a UTC date-time.
    seeds.Add("full", StoredFields({ full }));

    FieldsRecord empty;
    empty.text = "";
    empty.variants[0] = QVariant(QString());
    for (int i = 1; i < 5; ++i)
        empty.variants[i] = QVariant(0);
    // Empty text and null or zero variants.
    seeds.Add("empty", StoredFields({ empty }));

    FieldsRecord older = full;
    older.withInner = false;
    seeds.Add("without-inner", StoredFields({ older }));

    FieldsRecord long_ = full;
    long_.text = QString(2000, QChar(0x4e2d));
    for (int i = 0; i < 200; ++i)
        long_.innerNumbers.append(i * 7919);
    // 2000 characters and 200 extra numbers, followed by a second record, so the second Load in
    // the fuzz entry reads real data.
    seeds.Add("long", StoredFields({ long_, full }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(k4fuzz::WriteFile("input", data, size));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    CBArchive archive(file, CBArchive::LOAD);
    FieldsRecord first;
    first.Load(archive);
    FieldsRecord second;
    second.Load(archive);
    // The first record's text may have at most half as many characters as the input has bytes.
    // Example: a 100-byte input allows 50 characters and 25 inner numbers.
    K4_FUZZ_CHECK(qint64(first.text.size()) * 2 <= qint64(size));
    K4_FUZZ_CHECK(first.innerNumbers.size() <= int(size / 4));
    return 0;
}
