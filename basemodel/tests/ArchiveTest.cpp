/*
 * Exercises CBArchive, the binary record format of the model, by writing through a storing archive
 * into a file and loading given byte sequences through a loading one. A record starts with a
 * 12-byte head: a four-byte length that counts the head itself, the four-byte class id and the
 * four-byte archive version 476. Big-endian fields follow. Outer and Inner nest two records to
 * drive ReadObjectID, EndOfObject and the CBObject Begin/End pair. The tests fix the field
 * encodings, how short, long and damaged records are bounded, and that the first error sticks: it
 * is filed once in g_Translator's history and turns every later transfer into a no-op.
 */
#include "ModelTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Builds expected file bytes from small integers; values such as 0xCA still yield the intended
// byte through the char conversion.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// The example document: an object of class 314000 with a bool, holding one
// of class 315000 with the 32-bit integer 7.
const QByteArray NESTED = Bytes({ 0x00, 0x00, 0x00, 0x1D, 0x00, 0x04, 0xCA, 0x90, 0x00, 0x00, 0x01, 0xDC,
    0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x04, 0xCE, 0x78, 0x00, 0x00, 0x01, 0xDC, 0x00, 0x00, 0x00, 0x07 });

// A point-like record, stored by a class that is no CBObject.
struct Inner {
    int number = 0;
    // Writes or checks the 315000 head, transfers the number and closes; EndOfObject's result
    // tells whether the record ended where its length said.
    bool Serialize(CBArchive& archive)
    {
        if (archive.IsStoring()) {
            archive.WriteObjectID(315000);
            archive << number;
        } else {
            archive.ReadObjectID(315000);
            archive >> number;
        }
        return archive.EndOfObject(315000);
    }
};

// The outer object; what it reads beyond the bool is chosen per test.
class Outer : public CBObject {
public:
    // BOOL_ONLY reads fewer fields than were stored and BOOL_INNER_MORE one more, to test skipping
    // and defaulting.
    enum EReader { BOOL_INNER, BOOL_ONLY, BOOL_INNER_MORE };

    int GetClassID() const override { return 314000; }
    bool Serialize(CBArchive& archive) override
    {
        // Begin also fails on an archive that already holds an error, which is checked in the
        // wrong-class test.
        if (!Begin(archive, GetClassID()))
            return false;
        if (archive.IsStoring()) {
            archive << flag;
            inner.Serialize(archive);
        } else {
            archive >> flag;
            if (reader != BOOL_ONLY)
                inner.Serialize(archive);
            if (reader == BOOL_INNER_MORE)
                archive >> more;
        }
        End(archive, GetClassID());
        // Errors during the fields count as well as those of the head, because the archive keeps
        // its first error.
        return archive.GetLastError(false) == 0;
    }

    EReader reader = BOOL_INNER;
    bool flag = false;
    Inner inner;
    int more = -1;
};

class ArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseModelTexts();
        m_path = k4test::SysPath("/data/archive.bin");
        // QFile does not create folders, so the folder of the test file is made before Store or
        // Load opens it.
        QDir().mkpath(QFileInfo(m_path).path());
    }

    // Writes through a storing archive; returns the bytes of the file.
    QByteArray Store(const std::function<void(CBArchive&)>& write)
    {
        // The archive lives only inside this call; its error is saved in m_lStoreError and the
        // file is closed before reading back, so the returned bytes are complete.
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CBArchive archive(file, CBArchive::STORE);
        write(archive);
        m_lStoreError = archive.GetLastError(false);
        file.close();
        return k4test::ReadFile(m_path);
    }

    // Opens a loading archive on the given bytes.
    CBArchive& Load(const QByteArray& bytes)
    {
        // Each call replaces m_file and m_archive, so a reference returned by an earlier call must
        // not be used after the next call; the tests rebind or re-point for that reason.
        EXPECT_TRUE(k4test::WriteFile(m_path, bytes));
        m_file = std::make_unique<QFile>(m_path);
        EXPECT_TRUE(m_file->open(QIODevice::ReadOnly));
        m_archive = std::make_unique<CBArchive>(*m_file, CBArchive::LOAD);
        return *m_archive;
    }

    static void ExpectArchiveError(long id, const QString& where)
    {
        // Archive errors land in the history as number 300007 with the archive's own code as
        // sub-number; entry 0 is the newest.
        const CJXError& newest = g_Translator.GetHistoryEntry(0);
        EXPECT_EQ(newest.GetNumber(), 300007);
        EXPECT_EQ(newest.GetSubNumber(), id);
        EXPECT_EQ(newest.GetClassName(), QString("CBArchive"));
        EXPECT_EQ(newest.GetMethodName(), where);
    }

    QString m_path;
    long m_lStoreError = 0;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<CBArchive> m_archive;
};

} // namespace

TEST_F(ArchiveTest, RecordWithoutFieldsIsTwelveBytes)
{
    const QByteArray bytes = Store([](CBArchive& ar) {
        EXPECT_TRUE(ar.WriteObjectID(315000));
        EXPECT_EQ(ar.GetLastObjectVersion(), 476);
        EXPECT_TRUE(ar.EndOfObject(315000));
        EXPECT_EQ(ar.GetLastObjectVersion(), -1);
    });
    // Length 12 covers only the head; 0x0004CE78 is 315000 and 0x01DC is 476, the version
    // GetLastObjectVersion reports while the record is open, and -1 once it is closed.
    EXPECT_EQ(bytes, Bytes({ 0, 0, 0, 0x0C, 0x00, 0x04, 0xCE, 0x78, 0, 0, 0x01, 0xDC }));
}

TEST_F(ArchiveTest, WritesAndReadsNestedRecords)
{
    Outer out;
    out.flag = true;
    out.inner.number = 7;
    const QByteArray bytes = Store([&](CBArchive& ar) { EXPECT_TRUE(out.Serialize(ar)); });
    // Outer's head, one bool byte, then Inner's 16-byte record (head plus int 7): 12 + 1 + 16 = 29
    // = 0x1D.
    EXPECT_EQ(bytes.toHex(), NESTED.toHex());

    Outer in;
    CBArchive& ar = Load(bytes);
    EXPECT_TRUE(in.Serialize(ar));
    EXPECT_TRUE(in.flag);
    EXPECT_EQ(in.inner.number, 7);
    // Loading stops exactly at the end of the outer record.
    EXPECT_EQ(m_file->pos(), 29);
}

TEST_F(ArchiveTest, MissingTrailingFieldsAndRecordsReadAsDefaults)
{
    // More fields expected than the record holds.
    Outer reader;
    reader.reader = Outer::BOOL_INNER_MORE;
    EXPECT_TRUE(reader.Serialize(Load(NESTED)));
    EXPECT_EQ(reader.inner.number, 7);
    // more reads 0 instead of keeping -1, and no error follows: fields past the record end read as
    // zero.
    EXPECT_EQ(reader.more, 0);
    EXPECT_EQ(m_archive->GetLastError(false), 0);

    // A record that holds only the bool: the inner record is missing.
    const QByteArray older = Bytes({ 0, 0, 0, 0x0D, 0x00, 0x04, 0xCA, 0x90, 0, 0, 0x01, 0xDC, 0x01 });
    // The four 0x55 bytes after the record must stay unread; the final position 13 proves the
    // archive never reads past the outer record.
    CBArchive& ar = Load(older + Bytes({ 0x55, 0x55, 0x55, 0x55 }));
    ASSERT_TRUE(ar.ReadObjectID(314000));
    bool flag = false;
    ar >> flag;
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ar.IsLastObjectEnd());
    // Inside an open record whose bytes are used up, no next class is visible, even though file
    // bytes follow.
    EXPECT_EQ(ar.PeekNextClassID(), -1);
    // A record missing at the end of its parent opens as an empty one with version 0 instead of
    // failing.
    EXPECT_TRUE(ar.ReadObjectID(315000));
    EXPECT_EQ(ar.GetLastObjectVersion(), 0);
    int number = 99;
    QString text = "x";
    double value = 1.5;
    QDate date(2020, 1, 1);
    QDateTime moment = QDateTime::currentDateTime();
    QVariant variant(3);
    // Each field read past the end takes its empty value: 0, an empty string, a null date and a
    // null date-time.
    ar >> number >> text >> value >> date >> moment >> variant;
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(date.isNull());
    EXPECT_TRUE(moment.isNull());
    EXPECT_EQ(variant, QVariant(3)); // variants are left alone
    EXPECT_TRUE(ar.EndOfObject(315000));
    EXPECT_TRUE(ar.EndOfObject(314000));
    // Neither the empty inner record nor the two closes consumed the trailing bytes.
    EXPECT_EQ(m_file->pos(), 13);
    EXPECT_EQ(ar.GetLastError(false), 0);
}

TEST_F(ArchiveTest, UnreadBytesEndAtTheNearestRecordOrFileEnd)
{
    CBArchive& ar = Load(NESTED + Bytes({ 0xAB, 0xCD }));
    // With no record open, the count is what is left of the file: 29 + 2.
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 31); // no record open: the file
    ASSERT_TRUE(ar.ReadObjectID(314000));
    // The outer length 29 less its 12-byte head.
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 17);
    bool flag = false;
    ar >> flag;
    ASSERT_TRUE(ar.ReadObjectID(315000));
    // The inner length 16 less its head leaves the 4 bytes of the int.
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 4);
    int number = 0;
    ar >> number;
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 0);
    EXPECT_TRUE(ar.EndOfObject(315000));
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 0);
    EXPECT_TRUE(ar.EndOfObject(314000));
    // Back outside every record, only the two extra file bytes remain.
    EXPECT_EQ(ar.GetLastObjectUnreadBytes(), 2);

    // An inner record claiming more than its parent, and a parent claiming
    // more than the file, are bounded by what really follows.
    QByteArray damaged = NESTED;
    damaged[13] = char(0x7F); // inner length 0x7F000010
    CBArchive& inner = Load(damaged);
    ASSERT_TRUE(inner.ReadObjectID(314000));
    inner >> flag;
    ASSERT_TRUE(inner.ReadObjectID(315000));
    // After the outer head and the bool only 16 outer bytes remain, and the inner head takes 12 of
    // them, so the inner record is capped at 4 whatever length it claims.
    EXPECT_EQ(inner.GetLastObjectUnreadBytes(), 4);
    QByteArray longer = NESTED;
    longer[0] = char(0x01); // outer length 0x0100001D
    CBArchive& outer = Load(longer);
    ASSERT_TRUE(outer.ReadObjectID(314000));
    // The file holds 29 bytes, so 17 remain after the head whatever the outer length says.
    EXPECT_EQ(outer.GetLastObjectUnreadBytes(), 17);
}

TEST_F(ArchiveTest, UnknownTrailingFieldsAreSkipped)
{
    Outer reader;
    reader.reader = Outer::BOOL_ONLY;
    // Closing the outer record skips its unread inner record but leaves the extra 0xAB alone, so
    // the position ends at 29.
    EXPECT_TRUE(reader.Serialize(Load(NESTED + Bytes({ 0xAB }))));
    EXPECT_TRUE(reader.flag);
    EXPECT_EQ(m_file->pos(), 29);
}

TEST_F(ArchiveTest, WrongClassStopsEveryLaterTransfer)
{
    CBArchive& ar = Load(NESTED);
    EXPECT_FALSE(ar.ReadObjectID(333000));
    // A mismatched class id gives 341003; afterwards operator! reports the archive as failed.
    EXPECT_EQ(ar.GetLastError(false), 341003);
    ExpectArchiveError(341003, "CBArchive::ReadObject()");
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetInfo(), g_Translator.GetString(341003));
    EXPECT_TRUE(!ar);

    const qint64 position = m_file->pos();
    bool flag = true;
    int number = 5;
    // Once the archive has failed, reads set defaults (false, 0) and do not move the file.
    ar >> flag >> number;
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(m_file->pos(), position);
    EXPECT_FALSE(ar.EndOfObject(315000));
    EXPECT_FALSE(ar.EndOfObject(333000));
    // Neither failed EndOfObject popped the record, so its version 476 still shows.
    EXPECT_EQ(ar.GetLastObjectVersion(), 476); // the stack is left as it was
    Outer other;
    // Begin on a failed archive fails too and keeps the first error code.
    EXPECT_FALSE(other.Begin(ar, 314000));
    EXPECT_EQ(ar.GetLastError(false), 341003);
    EXPECT_EQ(g_Translator.GetHistoryEntry(1).GetSubNumber(), 0); // nothing more recorded
}

TEST_F(ArchiveTest, CorruptHeadsAndRecordEnds)
{
    // Length 0.
    CBArchive* ar = &Load(Bytes({ 0, 0, 0, 0, 0, 0x04, 0xCE, 0x78, 0, 0, 1, 0xDC }));
    EXPECT_FALSE(ar->ReadObjectID(315000));
    // A length of 0 cannot even hold the head and gives 341002, though the head was read, so its
    // version shows.
    EXPECT_EQ(ar->GetLastError(false), 341002);
    EXPECT_EQ(ar->GetLastObjectVersion(), 476);

    // A head cut short by the end of the file.
    ar = &Load(Bytes({ 0, 0, 0, 0x0C, 0, 0x04 }));
    EXPECT_FALSE(ar->ReadObjectID(315000));
    // Six bytes cannot hold a head: a plain read error 341000, and no record opens, so the version
    // stays -1.
    EXPECT_EQ(ar->GetLastError(false), 341000);
    EXPECT_EQ(ar->GetLastObjectVersion(), -1);

    // A 16-bit field read where one byte of the record remains.
    ar = &Load(Bytes({ 0, 0, 0, 0x0D, 0, 0x04, 0xCE, 0x78, 0, 0, 1, 0xDC, 0x12, 0x34 }));
    ASSERT_TRUE(ar->ReadObjectID(315000));
    short value = 0;
    *ar >> value;
    // The record's end does not bound the read itself, which takes both bytes.
    EXPECT_EQ(value, 0x1234);
    EXPECT_FALSE(ar->EndOfObject(315000));
    // Closing finds the record overrun and yields 341004, and the file is put back at the record's
    // end, 12 + 1 = 13.
    EXPECT_EQ(ar->GetLastError(false), 341004);
    ExpectArchiveError(341004, "CBArchive::EndOfObject()");
    EXPECT_EQ(m_file->pos(), 13);

    // Closing what is not open.
    ar = &Load(NESTED);
    // No record is open yet, so there is nothing to close.
    EXPECT_FALSE(ar->EndOfObject(314000));
    EXPECT_EQ(ar->GetLastError(false), 341004);
    ar = &Load(NESTED);
    ASSERT_TRUE(ar->ReadObjectID(314000));
    // The wrong id is refused, and the outer record stays open.
    EXPECT_FALSE(ar->EndOfObject(315000));
    EXPECT_EQ(ar->GetLastError(false), 341004);
    EXPECT_EQ(ar->GetLastObjectVersion(), 476); // still open
}

TEST_F(ArchiveTest, FieldEncodings)
{
    const QDate date(2000, 1, 1); // Julian day 2451545
    const QByteArray bytes = Store([&](CBArchive& ar) {
        // A bool takes one byte; a short takes two; int, unsigned int, long and unsigned long take
        // four each, so long(-1) is FF FF FF FF; long long and double take eight; all are
        // big-endian.
        ar << true << false << short(-2) << int(-3) << 4000000000u << long(-1) << 5ul << -6ll << 1.0;
        // A string is a four-byte byte count plus UTF-16 big-endian: "Ab" is 4, then 00 41 00 62.
        // An empty string has count 0 and a null string 0xFFFFFFFF. A date is its four-byte Julian
        // day, a null date 0.
        ar << QString("Ab") << QString("") << QString() << date << QDate();
    });
    EXPECT_EQ(m_lStoreError, 0);
    const QByteArray expected = Bytes({ 0x01, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xEE, 0x6B, 0x28,
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFA,
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x04, 0x00, 0x41, 0x00, 0x62, 0, 0, 0, 0, 0xFF, 0xFF,
        0xFF, 0xFF, 0x00, 0x25, 0x68, 0x59, 0, 0, 0, 0 });
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    CBArchive& ar = Load(bytes);
    bool t = false, f = true;
    short s = 0;
    int i = 0;
    unsigned int u = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    double d = 0;
    QString text, empty, null = "x";
    QDate readDate, nullDate(1999, 1, 1);
    ar >> t >> f >> s >> i >> u >> l >> ul >> ll >> d >> text >> empty >> null >> readDate >> nullDate;
    EXPECT_EQ(ar.GetLastError(false), 0);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(ul, 5ul);
    EXPECT_EQ(ll, -6);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(text, QString("Ab"));
    EXPECT_TRUE(empty.isEmpty());
    // Empty and null strings come back as distinct states.
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(readDate, date);
    EXPECT_TRUE(nullDate.isNull());

    // Only the byte 1 is true.
    CBArchive& other = Load(Bytes({ 0x02, 0x01 }));
    bool two = true, one = false;
    // Only the byte 0x01 makes a true bool; 0x02 reads as false.
    other >> two >> one;
    EXPECT_FALSE(two);
    EXPECT_TRUE(one);
}

TEST_F(ArchiveTest, TextLengthLimit)
{
    const QString longest(524288, QChar('a'));
    QByteArray bytes = Store([&](CBArchive& ar) { ar << longest; });
    EXPECT_EQ(m_lStoreError, 0);
    // 524288 characters, 1048576 bytes plus the count, is the longest text that is accepted.
    EXPECT_EQ(bytes.size(), 4 + 1048576);

    bytes = Store([&](CBArchive& ar) {
        // One character more fails with 341001, and the archive writes nothing from then on, so
        // the file stays empty.
        ar << QString(524289, QChar('a'));
        ar << 1; // the archive has stopped
    });
    EXPECT_EQ(m_lStoreError, 341001);
    ExpectArchiveError(341001, "CBArchive::operator<<( const QString& )");
    EXPECT_TRUE(bytes.isEmpty());

    // A byte count of 0x00100001 (1048577) is over the limit: the text is cleared, 341000 is
    // recorded and only the four count bytes are consumed.
    CBArchive& ar = Load(Bytes({ 0x00, 0x10, 0x00, 0x01 }) + QByteArray(1048578, 'a'));
    QString text = "x";
    ar >> text;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(ar.GetLastError(false), 341000);
    ExpectArchiveError(341000, "CBArchive::operator>>( QString& )");
    EXPECT_EQ(m_file->pos(), 4);
}

TEST_F(ArchiveTest, TruncatedTextIsAReadError)
{
    // The count promises 8 bytes but only 2 follow.
    CBArchive& ar = Load(Bytes({ 0x00, 0x00, 0x00, 0x08, 0x00, 0x41 }));
    QString text;
    ar >> text;
    EXPECT_EQ(ar.GetLastError(false), 341000);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ArchiveTest, LocalDateTimeTravelsInUtc)
{
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "XYZ-2"); // two hours east of UTC, no summer time
    // tzset applies the new TZ to local-time conversion; the old setting is put back and applied
    // again at the end.
    tzset();
    const QDateTime local(QDate(2020, 6, 1), QTime(12, 0, 0, 250), Qt::LocalTime);
    const QDateTime utc(QDate(2020, 6, 1), QTime(1, 0), Qt::UTC);
    const QByteArray bytes = Store([&](CBArchive& ar) { ar << local << utc << QDateTime(); });
    const quint32 day = quint32(QDate(2020, 6, 1).toJulianDay());
    const QByteArray dayBytes
        = Bytes({ int(day >> 24), int((day >> 16) & 0xFF), int((day >> 8) & 0xFF), int(day & 0xFF) });
    // Local 12:00:00.250 at UTC+2 is 10:00:00.250 UTC, 36000250 ms after midnight, written after
    // the Julian day of the UTC date.
    const QByteArray expected = dayBytes + Bytes({ 0x02, 0x25, 0x51, 0xFA }) // 10:00:00.250
        + dayBytes + Bytes({ 0x00, 0x36, 0xEE, 0x80 }) // 01:00
        + Bytes({ 0, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    CBArchive& ar = Load(bytes);
    QDateTime first, second, third = local;
    ar >> first >> second >> third;
    EXPECT_EQ(first, local);
    // Reading yields local time again, with the milliseconds kept.
    EXPECT_EQ(first.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(first.time(), QTime(12, 0, 0, 250));
    EXPECT_EQ(second, utc);
    EXPECT_TRUE(third.isNull());

    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

TEST_F(ArchiveTest, LocalTimesKeepTheirInstantAroundSummerTimeChanges)
{
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); // summer time from the last Sunday of March to that of October
    tzset();
    // Instants on both sides of the spring gap and in both passes of the autumn overlap, plus
    // instants before 1970 and well after 2037.
    const QDateTime moments[] = {
        QDateTime(QDate(2021, 7, 15), QTime(10, 0, 0, 5), Qt::UTC),
        QDateTime(QDate(2021, 1, 15), QTime(23, 59, 59, 999), Qt::UTC), // local: the next day
        QDateTime(QDate(2021, 3, 28), QTime(0, 59, 59, 999), Qt::UTC), // 01:59:59.999, then summer time
        QDateTime(QDate(2021, 3, 28), QTime(1, 0), Qt::UTC), // 03:00
        QDateTime(QDate(2021, 10, 31), QTime(0, 30), Qt::UTC), // 02:30 summer time
        QDateTime(QDate(2021, 10, 31), QTime(1, 30), Qt::UTC), // 02:30 again, standard time
        QDateTime(QDate(2021, 10, 31), QTime(13, 0), Qt::UTC),
        QDateTime(QDate(1969, 12, 31), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(2037, 12, 31), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(2050, 6, 1), QTime(8, 0), Qt::UTC),
    };
    QByteArray expected;
    const QByteArray bytes = Store([&](CBArchive& ar) {
        for (const QDateTime& utc : moments) {
            // The local time and the UTC time of one instant must write identical bytes, day and
            // milliseconds taken in UTC.
            ar << utc.toLocalTime() << utc;
            const quint32 day = quint32(utc.date().toJulianDay());
            const quint32 ms = quint32(utc.time().msecsSinceStartOfDay());
            const QByteArray one = Bytes({ int(day >> 24), int((day >> 16) & 0xFF), int((day >> 8) & 0xFF),
                int(day & 0xFF), int(ms >> 24), int((ms >> 16) & 0xFF), int((ms >> 8) & 0xFF), int(ms & 0xFF) });
            expected += one + one;
        }
    });
    EXPECT_EQ(m_lStoreError, 0);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    CBArchive& ar = Load(bytes);
    for (const QDateTime& utc : moments) {
        const QDateTime local = utc.toLocalTime();
        for (int copy = 0; copy < 2; ++copy) {
            QDateTime read;
            ar >> read;
            // Each read comes back as local time with the instant kept, so the twice-occurring
            // 02:30 of the autumn change resolves to the right one of its two instants.
            EXPECT_EQ(read.toMSecsSinceEpoch(), utc.toMSecsSinceEpoch()) << qPrintable(utc.toString(Qt::ISODateWithMs));
            EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
            EXPECT_EQ(read.date(), local.date()) << qPrintable(utc.toString(Qt::ISODateWithMs));
            EXPECT_EQ(read.time(), local.time()) << qPrintable(utc.toString(Qt::ISODateWithMs));
        }
    }
    EXPECT_EQ(ar.GetLastError(false), 0);

    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

TEST_F(ArchiveTest, Variants)
{
    const QDateTime moment(QDate(2021, 3, 4), QTime(5, 6, 7));
    const QVariant values[] = { QVariant(-7), QVariant(2.5), QVariant(QString("Hi")),
        QVariant(QDate(2000, 1, 1)), QVariant(moment) };
    const QByteArray bytes = Store([&](CBArchive& ar) {
        for (const QVariant& v : values)
            ar << v;
    });
    EXPECT_EQ(m_lStoreError, 0);
    // Each variant is a four-byte Qt meta-type id (2 int, 6 double, 10 string, 14 date, 16
    // date-time) followed by the value in its own encoding. The date-time bytes depend on the
    // local zone, so only their length is checked.
    const QByteArray head = Bytes({ 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0, 6, 0x40, 0x04, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 10, 0, 0, 0, 4, 0, 'H', 0, 'i', 0, 0, 0, 14, 0x00, 0x25, 0x68, 0x59, 0, 0, 0, 16 });
    EXPECT_EQ(bytes.left(head.size()).toHex(), head.toHex());
    EXPECT_EQ(bytes.size(), head.size() + 8);

    CBArchive& ar = Load(bytes);
    for (const QVariant& v : values) {
        QVariant read;
        ar >> read;
        EXPECT_EQ(read, v) << qPrintable(v.toString());
    }
    EXPECT_EQ(ar.GetLastError(false), 0);

    // A type without encoding is refused on writing and on reading.
    const QByteArray none = Store([](CBArchive& ar) { ar << QVariant(QStringList { "a" }); });
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(m_lStoreError, 341001);
    ExpectArchiveError(341001, "CBArchive::operator<<( const QVariant& )");
    // Type 11, a string list, has no encoding: reading refuses it and leaves the variant
    // untouched.
    CBArchive& bad = Load(Bytes({ 0, 0, 0, 11, 0, 0, 0, 0 }));
    QVariant read(1);
    bad >> read;
    EXPECT_EQ(bad.GetLastError(false), 341001);
    ExpectArchiveError(341001, "CBArchive::operator>>( QVariant& )");
    EXPECT_EQ(read, QVariant(1));
}

TEST_F(ArchiveTest, PeekLeavesThePositionAlone)
{
    // An empty 315000 record, stored after a single bool.
    const QByteArray empty = Bytes({ 0, 0, 0, 0x0C, 0x00, 0x04, 0xCE, 0x78, 0, 0, 0x01, 0xDC });
    CBArchive& ar = Load(Bytes({ 0x01 }) + empty);
    bool flag = false;
    ar >> flag;
    // Peeking reads the next head and returns to position 1.
    EXPECT_EQ(ar.PeekNextClassID(), 315000); // the last record of the file
    EXPECT_EQ(m_file->pos(), 1);
    EXPECT_TRUE(ar.ReadObjectID(315000));
    EXPECT_TRUE(ar.EndOfObject(315000));
    // After the closed record the file has ended, so there is no class to report.
    EXPECT_EQ(ar.PeekNextClassID(), -1); // nothing follows
    EXPECT_EQ(ar.GetLastError(false), 0);

    CBArchive& shortTail = Load(empty.left(8));
    // Eight bytes are too few for a head: peeking gives -1 without recording an error and without
    // moving.
    EXPECT_EQ(shortTail.PeekNextClassID(), -1);
    EXPECT_EQ(m_file->pos(), 0);
    EXPECT_EQ(shortTail.GetLastError(false), 0);
}

TEST_F(ArchiveTest, CountsAndCustomObjects)
{
    Outer out;
    out.flag = true;
    out.inner.number = 7;
    const QByteArray bytes = Store([&](CBArchive& ar) {
        unsigned int count = 3;
        // The count is a plain four-byte field and the object is written as its own Serialize
        // writes it, giving 0 0 0 3 followed by NESTED.
        EXPECT_TRUE(ar.SerializeCustomObjectCount(count));
        EXPECT_TRUE(ar.SerializeCustomObject(out, 0));
    });
    EXPECT_EQ(bytes.toHex(), (Bytes({ 0, 0, 0, 3 }) + NESTED).toHex());

    CBArchive& ar = Load(bytes);
    unsigned int count = 0;
    Outer in;
    // The same calls read when the archive is loading, filling count and object.
    EXPECT_TRUE(ar.SerializeCustomObjectCount(count));
    EXPECT_TRUE(ar.SerializeCustomObject(in, 0));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(in.inner.number, 7);
}

TEST_F(ArchiveTest, DeviceFailuresAreRecorded)
{
    // A storing archive on a file open for reading only cannot write.
    k4test::WriteFile(m_path, QByteArray());
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CBArchive ar(file, CBArchive::STORE);
    // A storing archive on a read-only file fails its first write with 341001, and no record
    // opens.
    EXPECT_FALSE(ar.WriteObjectID(315000));
    EXPECT_EQ(ar.GetLastError(false), 341001);
    ExpectArchiveError(341001, "CBArchive::WriteObject");
    EXPECT_EQ(ar.GetLastObjectVersion(), -1);
    // A stream with no device reports status 8; the stream on the open file does not.
    EXPECT_EQ(ar.GetIODeviceStatus(QDataStream()), 8);
    EXPECT_NE(ar.GetIODeviceStatus(QDataStream(&file)), 8);
    EXPECT_EQ(ar.GetArchiveVersion(), 476);
    EXPECT_EQ(ar.GetFile(), &file);
    EXPECT_STREQ(ar.ClassName(), "CBArchive");
}

TEST_F(ArchiveTest, NumbersAtTheEndOfTheFileInsideALongerRecord)
{
    // The record claims room for the number; the file holds all of it or one
    // byte less. Every width, read whole or failing as a read error.
    struct Case {
        int width;
        std::function<qint64(CBArchive&)> read;
        qint64 whole; // of the bytes first, first + 1, ...
        int first = 0x81;
    };
    // The bool case starts its bytes at 0x01, because only that byte reads as true.
    const Case cases[] = {
        { 1, [](CBArchive& ar) { bool v = false; ar >> v; return qint64(v); }, 1, 0x01 },
        { 2, [](CBArchive& ar) { short v = 1; ar >> v; return qint64(v); }, qint16(0x8182) },
        { 4, [](CBArchive& ar) { int v = 1; ar >> v; return qint64(v); }, qint32(0x81828384) },
        { 4, [](CBArchive& ar) { unsigned int v = 1; ar >> v; return qint64(v); }, qint64(0x81828384) },
        { 8, [](CBArchive& ar) { long long v = 1; ar >> v; return v; }, qint64(0x8182838485868788ULL) },
        { 8,
            [](CBArchive& ar) {
                double v = 1.0;
                ar >> v;
                qint64 bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                return bits;
            },
            qint64(0x8182838485868788ULL) },
    };
    for (const Case& c : cases) {
        for (const int present : { c.width, c.width - 1 }) {
            // A head claiming 12 + width bytes, then width or width - 1 bytes 0x81, 0x82, ...;
            // e.g. width 2 whole reads 0x8182, the short -32382.
            QByteArray bytes = Bytes({ 0, 0, 0, 12 + c.width, 0, 0x04, 0xCE, 0x78, 0, 0, 1, 0xDC });
            for (int i = 0; i < present; ++i)
                bytes.append(char(c.first + i));
            CBArchive& ar = Load(bytes);
            ASSERT_TRUE(ar.ReadObjectID(315000));
            const qint64 value = c.read(ar);
            if (present == c.width) {
                EXPECT_EQ(value, c.whole) << c.width;
                EXPECT_EQ(ar.GetLastError(false), 0) << c.width;
                EXPECT_TRUE(ar.EndOfObject(315000)) << c.width;
            } else {
                // A short read leaves the value 0, records a read error and leaves the file at its
                // end.
                EXPECT_EQ(value, 0) << c.width << " " << present;
                EXPECT_EQ(ar.GetLastError(false), 341000) << c.width << " " << present;
                EXPECT_EQ(m_file->pos(), bytes.size()) << c.width << " " << present;
            }
        }
    }
}
