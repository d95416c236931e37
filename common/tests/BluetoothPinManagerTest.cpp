/*
 * Tests CJXBluetoothPinManager, which converts addresses between colon text and numbers and keeps
 * a PIN file with one "address PIN" line per device. The return codes seen here are: -1 for a
 * missing file, -2 when the file or its folder cannot be opened, -3 when no entry matches, -4 for
 * an invalid address or PIN, and -5 when the PIN is already stored. Each fixture test works on a
 * fresh file under the test system path.
 */
#include "common/CJXBluetoothPinManager.h"

#include "platform/CJXPlatform.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using M = CJXBluetoothPinManager;

namespace {

class PinFile : public testing::Test {
protected:
    void SetUp() override { path = k4test::SysPath("/pinfile"); }
    void Write(const QString& text) { ASSERT_TRUE(k4test::WriteFile(path, text.toLatin1())); }
    QString Read() const { return QString::fromLatin1(k4test::ReadFile(path)); }
    QString path;
    // Built with the same path that SetUp stores in path, so Read and Write see the manager's
    // file.
    M pins { k4test::SysPath("/pinfile") };
};

const QString A = "01:0A:00:00:00:00";
const QString B = "AA:BB:CC:DD:EE:FF";

} // namespace

TEST(CJXBluetoothPinManagerAddress, TextAndNumberForms)
{
    // The lowest byte is written first: 0x0A01 gives "01:0A:00:00:00:00".
    EXPECT_EQ(M::GetBluetoothAddressString(0x0A01), "01:0A:00:00:00:00");
    EXPECT_EQ(M::GetBluetoothAddressString(0), "00:00:00:00:00:00");
    EXPECT_EQ(M::GetBluetoothAddressString(0xFFEEDDCCBBAALL), "AA:BB:CC:DD:EE:FF");
    for (long long n : { 0x0A01LL, 0LL, 0xFFEEDDCCBBAALL, 0x123456789ABCLL })
        EXPECT_EQ(M::GetBluetoothAddressNumber(M::GetBluetoothAddressString(n)), n);
    EXPECT_EQ(M::GetBluetoothAddressNumber("aa:bb:cc:dd:ee:ff"), 0xFFEEDDCCBBAALL);
    // Five sections, a non-hex digit or an empty section all give 0.
    EXPECT_EQ(M::GetBluetoothAddressNumber("01:02:03:04:05"), 0);
    EXPECT_EQ(M::GetBluetoothAddressNumber("01:GG:03:04:05:06"), 0);
    EXPECT_EQ(M::GetBluetoothAddressNumber("01::03:04:05:06"), 0);
    // One-digit sections are accepted.
    EXPECT_EQ(M::GetBluetoothAddressNumber("1:2:3:4:5:6"), 0x060504030201LL);
    // Sections are not limited to two digits: the rest spills over.
    EXPECT_EQ(M::GetBluetoothAddressNumber("101:00:00:00:00:00"), 0x0101LL);

    EXPECT_EQ(M().GetPathOfPinFile(), CJXPlatform::Path("/data/kantro/db2/userfiles/datafiles/pinfile"));
}

TEST(CJXBluetoothPinManagerAddress, EntryValidity)
{
    const M pins("/nonexistent");
    struct Case {
        QString line;
        bool valid;
    } cases[] = {
        { "01:0A:00:00:00:00 qamz", true },
        { "aa:bb:cc:dd:ee:ff 718B", true },
        { "01:0A:00:00:00:00 qam", false },
        { "01:0A:00:00:00:00 qamz1", false },
        { "01:0A:00:00:00:00 qa z", false },
        { "01:0A:00:00:00:00 qa-z", false },
        { "01-0A:00:00:00:00 qamz", false },
        { "01:0G:00:00:00:00 qamz", false },
        { "01:0A:00:00:00:00_qamz", false },
        { "01:0A:00:00:00:00 qamz\r", false },
        { "", false },
    };
    // A valid line is a 17-character address with hex digits in either case, one space and exactly
    // four letters or digits. Anything after that, even a carriage return, makes the line invalid.
    for (const Case& c : cases)
        EXPECT_EQ(pins.IsBluetoothEntry(c.line), c.valid) << qPrintable(c.line);
}

TEST_F(PinFile, MissingFileAndCreation)
{
    QString pin = "x";
    int position = 7;
    // With no file, scanning, removing and validating all report -1.
    EXPECT_EQ(pins.ScanBluetoothPin(A, pin, position), -1);
    EXPECT_EQ(pins.RemoveBluetoothPinEntry(A), -1);
    EXPECT_EQ(pins.ValidatePinEntries(), -1);

    // Setting creates the file with mode 0600 and writes one line ending in a line feed.
    EXPECT_EQ(pins.SetBluetoothPin(0x0A01LL, "qamz"), 0);
    EXPECT_EQ(Read(), A + " qamz\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(pins.GetBluetoothPin(0x0A01LL, pin), 0);
    EXPECT_EQ(pin, "qamz");
    EXPECT_EQ(pins.ScanBluetoothPin(A, pin, position), 0);
    // 18 is the 17 address characters plus the space: the PIN's offset in the file.
    EXPECT_EQ(position, 18);
    // A miss returns -3 and nulls the PIN but leaves the position unchanged.
    EXPECT_EQ(pins.ScanBluetoothPin(B, pin, position), -3);
    EXPECT_TRUE(pin.isNull());
    EXPECT_EQ(position, 18) << "kept on a miss";

    // No folder for the file: an error, nothing created.
    M elsewhere(k4test::SysPath("/missing/dir/pinfile"));
    // A missing folder gives -2, and no file is created.
    EXPECT_EQ(elsewhere.SetBluetoothPin(A, "qamz"), -2);
}

TEST_F(PinFile, AppendReplaceInPlaceAndSamePin)
{
    Write(A + " 1111\n" + "22:22:22:22:22:22 2222"); // last line without its line feed
    EXPECT_EQ(pins.SetBluetoothPin(B, "718B"), 0);
    // A line feed is added after the unterminated last line before the new entry is appended.
    EXPECT_EQ(Read(), A + " 1111\n22:22:22:22:22:22 2222\n" + B + " 718B\n");

    // Replacing the last line's PIN keeps its place.
    EXPECT_EQ(pins.SetBluetoothPin(B, "4728"), 0);
    EXPECT_EQ(Read(), A + " 1111\n22:22:22:22:22:22 2222\n" + B + " 4728\n");

    const QString before = Read();
    // Setting the PIN already stored returns -5 and leaves the file as it was.
    EXPECT_EQ(pins.SetBluetoothPin(B, "4728"), -5);
    EXPECT_EQ(Read(), before);

    // A PIN that differs only in case is another PIN.
    EXPECT_EQ(pins.SetBluetoothPin(A, "abcd"), 0);
    // PINs are compared case sensitively, so "ABCD" replaces "abcd".
    EXPECT_EQ(pins.SetBluetoothPin(A, "ABCD"), 0);
    EXPECT_EQ(Read(), A + " ABCD\n22:22:22:22:22:22 2222\n" + B + " 4728\n");
}

TEST_F(PinFile, InvalidEntriesAreRefusedBeforeTheFileIsTouched)
{
    Write("garbage\n");
    // Empty, three- and five-character PINs and PINs with a space or dash give -4 before the file
    // is read, so the garbage line survives.
    for (const char* pin : { "123", "12 4", "12345", "", "ab-c" })
        EXPECT_EQ(pins.SetBluetoothPin(A, pin), -4) << pin;
    EXPECT_EQ(pins.SetBluetoothPin("01:0A:00:00:00", "1234"), -4);
    EXPECT_EQ(pins.SetBluetoothPin("01:0A:00:00:00:0Z", "1234"), -4);
    EXPECT_EQ(Read(), "garbage\n");
}

TEST_F(PinFile, AddressesMatchInAnyCaseEverywhere)
{
    Write("aa:bb:cc:dd:ee:ff 1111\n" + A + " 2222\n");
    QString pin;
    // The upper-case query finds the lower-case line; the numeric form and a lower-case query for
    // A work too.
    EXPECT_EQ(pins.GetBluetoothPin(B, pin), 0);
    EXPECT_EQ(pin, "1111");
    EXPECT_EQ(pins.GetBluetoothPin(0xFFEEDDCCBBAALL, pin), 0);
    EXPECT_EQ(pins.GetBluetoothPin(A.toLower(), pin), 0);
    EXPECT_EQ(pin, "2222");

    // Set replaces the lower-case line instead of adding a second one.
    EXPECT_EQ(pins.SetBluetoothPin(B, "3333"), 0);
    // The replaced line keeps its lower-case address.
    EXPECT_EQ(Read(), "aa:bb:cc:dd:ee:ff 3333\n" + A + " 2222\n");
    EXPECT_EQ(pins.SetBluetoothPin(B, "3333"), -5);

    EXPECT_EQ(pins.RemoveBluetoothPinEntry(B), 0);
    EXPECT_EQ(Read(), A + " 2222\n");
    EXPECT_EQ(pins.GetBluetoothPin(B, pin), -3);

    // A partial address matches nothing.
    EXPECT_EQ(pins.GetBluetoothPin("01:0A", pin), -3);
}

TEST_F(PinFile, WindowsLineEndsAreEntriesToo)
{
    Write(A + " 1111\r\n" + B + " 2222\r\n" + "bad line\r\n");
    QString pin;
    int position = 0;
    EXPECT_EQ(pins.ScanBluetoothPin(B, pin, position), 0);
    EXPECT_EQ(pin, "2222");
    // The first line "A 1111\r\n" is 17 + 1 + 4 + 2 = 24 bytes, then 18 more to reach the PIN.
    EXPECT_EQ(position, 24 + 18);

    EXPECT_EQ(pins.SetBluetoothPin(B, "9999"), 0);
    // Rewriting ends each line with a line feed only and drops the invalid line.
    EXPECT_EQ(Read(), A + " 1111\n" + B + " 9999\n");
}

TEST_F(PinFile, RemoveAndValidateKeepOnlyValidEntries)
{
    // The file has a duplicate entry for A, a short line, a line holding two entries run together,
    // and a blank line.
    const QString file = A + " 1111\n" + "too short\n" + B + " 2222\n" + A + " 3333\n"
        + "01:02:03:04:05:06 abcdX01:02:03:04:05:06 abcd\n" + "\n";
    Write(file);
    QString pin;
    EXPECT_EQ(pins.GetBluetoothPin(A, pin), 0);
    EXPECT_EQ(pin, "1111") << "the first entry wins";
    // The run-together line is invalid as a whole, so neither address inside it is found.
    EXPECT_EQ(pins.GetBluetoothPin("01:02:03:04:05:06", pin), -3) << "no entry inside a long line";

    // Removing nothing says so, but still drops the invalid lines.
    EXPECT_EQ(pins.RemoveBluetoothPinEntry("12:34:56:78:9A:BC"), -3);
    EXPECT_EQ(Read(), A + " 1111\n" + B + " 2222\n" + A + " 3333\n");

    // Removing by number drops both lines for A.
    EXPECT_EQ(pins.RemoveBluetoothPinEntry(0x0A01LL), 0);
    EXPECT_EQ(Read(), B + " 2222\n");

    Write(B + " 2222\nnoise\n" + A + " 1111");
    ::chmod(QFile::encodeName(path).constData(), 0644);
    EXPECT_EQ(pins.ValidatePinEntries(), 0);
    EXPECT_EQ(Read(), B + " 2222\n" + A + " 1111\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PinFile, UnreadableFileIsAnErrorAndNotRewritten)
{
    // A directory at the file's path makes every call fail with -2 and leaves the directory in
    // place.
    QDir().mkpath(path); // a folder where the file should be
    QString pin;
    EXPECT_EQ(pins.GetBluetoothPin(A, pin), -2);
    EXPECT_EQ(pins.SetBluetoothPin(A, "1234"), -2);
    EXPECT_EQ(pins.RemoveBluetoothPinEntry(A), -2);
    EXPECT_TRUE(QFileInfo(path).isDir());
}
