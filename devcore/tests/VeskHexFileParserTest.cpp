/*
 * Checks CMDVeskHexFileParser, which reads firmware update files whose names follow a fixed
 * pattern. A file holds one or two sections. Each section starts with "#Key=Value" header lines
 * followed by Intel HEX records, and the parser groups the data into segments, opening a new one
 * at each extended address record or address gap. The tests build files with
 * k4test::VeskUpdateFile or by hand, write them under the sysroot's usb directory and check the
 * codes ParseHexFile returns. Those codes are 0 when read, 1 when the path cannot be opened as a
 * file, 2 for a rejected name, 3 for header and layout faults and 4 for a bad or misplaced line.
 * ParseHexLine is also tested on its own, where 6, 7 and 8 report a gap, an extended address and a
 * start address.
 */
#include "devcore/vesk/CMDVeskHexFileParser.h"
#include "tests/sim/vesk/VeskUpdateFile.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace {

using k4test::VeskUpdateFile;

// Copies the buffer's bytes into a QByteArray so segment data can be compared with the pattern the
// file was built from.
QByteArray HexParserTestBytes(const CMDBuffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.Size());
}

class VeskHexFileParserTest : public ::testing::Test {
protected:
    QString Dir() const { return k4test::Sysroot() + QStringLiteral("/usb"); }

    // A failed write becomes a test failure, but the path is returned all the same.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Dir() + QLatin1Char('/') + name;
        EXPECT_TRUE(k4test::WriteFile(path, bytes));
        return path;
    }

    // One application section of version 34 holding a few bytes at 0x8000.
    static VeskUpdateFile AppOnly(int version = 34)
    {
        VeskUpdateFile file;
        // Device class 0x4805 matches the Dev4805 prefix of the names these bytes are written
        // under.
        file.sections << VeskUpdateFile::MakeSection(
            "APP", 0x4805, version, { { 0x8000, VeskUpdateFile::Pattern(40) } });
        return file;
    }

    // The header lines of a complete application section of version 34.
    static QByteArray AppHeader()
    {
        // All four keys are present, so the header is complete; its version 34 must match the
        // application number in the file name.
        return "#Section=APP\n#DeviceID=4805\n#Version=34\n#BuildDate=2026-12-14\n";
    }

    static QByteArray Rec(quint8 type, quint16 address, const QByteArray& data)
    {
        // Adds the line end, so records can be chained into file contents one per line.
        return VeskUpdateFile::Record(type, address, data) + "\n";
    }
};

TEST_F(VeskHexFileParserTest, FileNamesAreCheckedBeforeTheFileIsOpened)
{
    const QByteArray bytes = AppOnly().Bytes();
    struct Case {
        const char* name;
        int expected;
    };
    // Both numeric fields must be either two or three digits wide: "Dev4805_12_34.upd" has 17
    // characters and "Dev4805_012_034.upd" has 19, while the 18- and 20-character names are
    // refused with 2; code 3 means the name disagrees with the header.
    const Case cases[] = {
        { "Dev4805_012_034.upd", 0 }, { "Dev4805_12_34.upd", 0 },
        { "Dev4805_099_034.upd", 0 }, // the boot number plays no part for an application file
        { "dev4805_012_034.upd", 2 }, { "Dev4805_012_034.UPD", 2 },
        { "Dev4805_012_0345.upd", 2 }, // 20 characters
        { "Dev4805_12_034.upd", 2 }, // 18 characters
        { "Dev48G5_012_034.upd", 2 }, { "Dev4805-012_034.upd", 2 },
        { "Dev4805_012_034xupd", 0 }, // the dot of the pattern stands for any character
        { "Dev4805_034_012.upd", 3 }, // name says application 12, header 34
        { "Dev4806_012_034.upd", 3 }, // another class in the name than in the header
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), bytes);
        CMDVeskHexFileParser parser;
        EXPECT_EQ(parser.ParseHexFile(path), c.expected) << c.name;
    }

    // A missing file and a directory that carries a valid name both give 1.
    CMDVeskHexFileParser parser;
    EXPECT_EQ(parser.ParseHexFile(Dir() + "/Dev4805_012_035.upd"), 1);
    CMDVeskHexFileParser directory;
    QDir().mkpath(Dir() + "/Dev4805_012_036.upd");
    EXPECT_EQ(directory.ParseHexFile(Dir() + "/Dev4805_012_036.upd"), 1);
}

TEST_F(VeskHexFileParserTest, NameFieldsAreReadAsHexadecimalAndDecimal)
{
    CMDVeskHexFileParser parser;
    // The class field is read as hexadecimal in either case ("48aF" gives 0x48AF), while the
    // numbers are read as decimal.
    ASSERT_TRUE(parser.ParseInfoFromFileName("Dev48aF_007_120.upd"));
    EXPECT_EQ(parser.GetDeviceClassId(), 0x48AF);
    ASSERT_TRUE(parser.ParseInfoFromFileName("Dev4815_07_12.upd"));
    EXPECT_EQ(parser.GetDeviceClassId(), 0x4815);
    EXPECT_FALSE(parser.ParseInfoFromFileName("Dev4815_07_12.upd2"));
}

TEST_F(VeskHexFileParserTest, TwoSectionsAreReadWithTheirSegmentsAndAddresses)
{
    VeskUpdateFile file;
    // CRLF line ends are read like plain ones.
    file.crlf = true;
    const QByteArray boot = VeskUpdateFile::Pattern(100, 1);
    const QByteArray app = VeskUpdateFile::Pattern(300, 2);
    file.sections << VeskUpdateFile::MakeSection("BOOT", 0x4805, 12, { { 0x00001000, boot } })
                  << VeskUpdateFile::MakeSection("APP", 0x4805, 34, { { 0x00020000, app } });
    CMDVeskHexFileParser parser;
    ASSERT_EQ(parser.ParseHexFile(Write(VeskUpdateFile::FileName(0x4805, 12, 34), file.Bytes())), 0);

    EXPECT_EQ(parser.GetDeviceClassId(), 0x4805);
    EXPECT_EQ(parser.GetFirstSectionType(), CMDVeskHexFileParser::SECTION_BOOT);
    EXPECT_EQ(parser.GetSecondSectionType(), CMDVeskHexFileParser::SECTION_APP);
    EXPECT_EQ(parser.GetFirstSectionVersion(), 12);
    EXPECT_EQ(parser.GetSecondSectionVersion(), 34);
    EXPECT_EQ(parser.GetFirstSectionStartAddress(), 0x1000u);
    // Each end address is the start plus the byte count, e.g. 0x20000 + 300 for the application.
    EXPECT_EQ(parser.GetFirstSectionEndAddress(), 0x1000u + 100u);
    EXPECT_EQ(parser.GetSecondSectionStartAddress(), 0x20000u);
    EXPECT_EQ(parser.GetSecondSectionEndAddress(), 0x20000u + 300u);
    ASSERT_EQ(parser.GetFirstPartSegments().count(), 1u);
    ASSERT_EQ(parser.GetSecondPartSegments().count(), 1u);
    EXPECT_EQ(HexParserTestBytes(parser.GetFirstPartSegments().getFirst()->m_Data), boot);
    EXPECT_EQ(HexParserTestBytes(parser.GetSecondPartSegments().getFirst()->m_Data), app);
}

TEST_F(VeskHexFileParserTest, GapsOpenSegmentsAndTheEndAddressFollowsTheLastRecord)
{
    const QByteArray a = VeskUpdateFile::Pattern(16, 1);
    const QByteArray b = VeskUpdateFile::Pattern(16, 2);
    const QByteArray c = VeskUpdateFile::Pattern(16, 3);
    // The extended address 0x0001 sets the upper half; records at 0 and 16 are contiguous and form
    // one 32-byte segment, while the jump to 256 opens a second one.
    const QByteArray bytes = AppHeader() + Rec(4, 0, QByteArray("\x00\x01", 2)) + Rec(0, 0, a) + Rec(0, 16, b)
        + Rec(0, 256, c) + Rec(1, 0, {});
    CMDVeskHexFileParser parser;
    ASSERT_EQ(parser.ParseHexFile(Write("Dev4805_12_34.upd", bytes)), 0);

    const CMDHexDataSegmentList& segments = parser.GetFirstPartSegments();
    ASSERT_EQ(segments.count(), 2u);
    EXPECT_EQ(segments[0]->m_usUpperAddress, 1);
    EXPECT_EQ(segments[0]->m_usLowerAddress, 0);
    EXPECT_EQ(HexParserTestBytes(segments[0]->m_Data), a + b);
    EXPECT_EQ(segments[1]->m_usUpperAddress, 1);
    EXPECT_EQ(segments[1]->m_usLowerAddress, 256);
    EXPECT_EQ(HexParserTestBytes(segments[1]->m_Data), c);
    EXPECT_EQ(parser.GetFirstSectionStartAddress(), 65536u);
    // Start is 1 << 16 = 65536; the end is taken from the last record, 65536 + 256 + 16 = 65808,
    // not from the first segment.
    EXPECT_EQ(parser.GetFirstSectionEndAddress(), 1u * 65536u + 256u + 16u);
    EXPECT_EQ(parser.GetSecondPartSegments().count(), 0u);
    EXPECT_EQ(parser.GetSecondSectionEndAddress(), 0u);
}

TEST_F(VeskHexFileParserTest, ExtendedAddressRecordsOpenSegmentsEvenWhenEmpty)
{
    // Two extended addresses in a row: the first opens a segment that stays empty, the second one
    // that gets the data.
    const QByteArray bytes = AppHeader() + Rec(4, 0, QByteArray("\x00\x02", 2))
        + Rec(4, 0, QByteArray("\x00\x03", 2)) + Rec(0, 0x0010, "\xAA\xBB")
        + Rec(5, 0, QByteArray("\x00\x03\x00\x10", 4)); // start linear address: read, not used
    CMDVeskHexFileParser parser;
    ASSERT_EQ(parser.ParseHexFile(Write("Dev4805_12_34.upd", bytes)), 0);
    const CMDHexDataSegmentList& segments = parser.GetFirstPartSegments();
    ASSERT_EQ(segments.count(), 2u);
    EXPECT_EQ(segments[0]->m_usUpperAddress, 2);
    EXPECT_EQ(segments[0]->m_Data.Size(), 0);
    EXPECT_EQ(segments[1]->m_usUpperAddress, 3);
    EXPECT_EQ(segments[1]->m_usLowerAddress, 0x10);
    EXPECT_EQ(parser.GetFirstSectionStartAddress(), 0x20000u); // the empty segment comes first
    // 0x30000 + 0x10 + 2 bytes = 0x30012.
    EXPECT_EQ(parser.GetFirstSectionEndAddress(), 0x30012u);
}

TEST_F(VeskHexFileParserTest, SectionsAndHeadersFollowTheLayoutRules)
{
    const QByteArray data = Rec(4, 0, QByteArray(2, '\0')) + Rec(0, 0x100, "\x01\x02\x03\x04");
    const QByteArray eof = Rec(1, 0, {});
    const QByteArray boot = "#Section=BOOT\n#DeviceID=4805\n#Version=12\n#BuildDate=2026-12-01\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        int expected;
    };
    // A header that is missing or incomplete where data starts, or a second section of the same
    // type, gives 3; a line that the layout forbids at its place gives 4. An end-of-file record is
    // needed only between sections, and a "#Version=34=5" line reads as 34.
    const Case cases[] = {
        { "one section without an end-of-file record", AppHeader() + data, 0 },
        { "blank, indented and foreign lines are skipped",
            "\n  :00000001FF\nfoo\n" + AppHeader() + "\n" + data + " #x\n", 0 },
        { "two sections of one type", AppHeader() + data + eof + AppHeader() + data + eof, 3 },
        { "boot and application", boot + data + eof + AppHeader() + data + eof, 0 },
        { "a third section is not read", boot + data + eof + AppHeader() + data + eof + "garbage\n#x\n:zz\n",
            0 },
        { "a second section needs the first one's end-of-file record", boot + data + AppHeader() + data, 4 },
        { "a data record before the header is complete", "#Section=APP\n#DeviceID=4805\n#Version=34\n" + data,
            3 },
        { "a non-decimal version leaves the header incomplete",
            "#Section=APP\n#DeviceID=4805\n#Version=3a\n#BuildDate=x\n" + data, 3 },
        { "a later valid version completes it",
            "#Section=APP\n#DeviceID=4805\n#Version=3a\n#BuildDate=x\n#Version=34\n" + data, 0 },
        { "an unknown key before completion is ignored",
            "#Section=APP\n#Colour=blue\n#DeviceID=4805\n#Version=34\n#BuildDate=x\n" + data, 0 },
        { "an unknown key after completion, before the data", AppHeader() + "#Colour=blue\n" + data, 4 },
        { "a header line inside the data", AppHeader() + data + "#Version=34\n" + Rec(0, 0x104, "\x05"), 4 },
        { "an unknown section value keeps the last one",
            "#Section=BOOT\n#Section=app\n#DeviceID=4805\n#Version=12\n#BuildDate=x\n" + data, 0 },
        { "key and value are trimmed, a second '=' ends the value",
            "# Section = APP = x\n#DeviceID= 4805 \n#Version = 34=5\n#BuildDate =  d \n" + data, 0 },
        { "an empty build date leaves the header incomplete",
            "#Section=APP\n#DeviceID=4805\n#Version=34\n#BuildDate=  \n" + data, 3 },
        { "a device id below 1 leaves the header incomplete",
            "#Section=APP\n#DeviceID=0\n#Version=34\n#BuildDate=x\n" + data, 3 },
        { "a file of headers only", AppHeader(), 0 },
        { "an empty file", "", 3 },
        { "a data record before any extended address", AppHeader() + Rec(0, 0, "\x01"), 4 },
    };
    for (const Case& c : cases) {
        // The boot number of the name is 12, the application number 34.
        const QString path = Write("Dev4805_12_34.upd", c.bytes);
        CMDVeskHexFileParser parser;
        EXPECT_EQ(parser.ParseHexFile(path), c.expected) << c.what;
    }
}

TEST_F(VeskHexFileParserTest, AnIncompleteSecondHeaderIsNoSection)
{
    const QByteArray boot = "#Section=BOOT\n#DeviceID=4805\n#Version=12\n#BuildDate=2026-12-01\n";
    // The second header stops after two keys at the end of the file, so the file is read with only
    // the boot section.
    const QByteArray bytes = boot + Rec(4, 0, QByteArray(2, '\0')) + Rec(0, 0x100, "\x01\x02") + Rec(1, 0, {})
        + "#Section=APP\n#DeviceID=4805\n";
    CMDVeskHexFileParser parser;
    ASSERT_EQ(parser.ParseHexFile(Write("Dev4805_12_34.upd", bytes)), 0);
    EXPECT_EQ(parser.GetFirstSectionType(), CMDVeskHexFileParser::SECTION_BOOT);
    EXPECT_EQ(parser.GetSecondSectionType(), CMDVeskHexFileParser::SECTION_NONE);
    EXPECT_EQ(parser.GetSecondSectionVersion(), -1);
}

TEST_F(VeskHexFileParserTest, AMalformedRecordStopsTheReadAlsoAsTheLastLine)
{
    const QByteArray good = Rec(4, 0, QByteArray(2, '\0')) + Rec(0, 0, VeskUpdateFile::Pattern(16));
    // Built without the line end, so the last character is the final checksum digit.
    QByteArray bad = VeskUpdateFile::Record(0, 16, VeskUpdateFile::Pattern(16, 9));
    bad[bad.size() - 1] = bad.at(bad.size() - 1) == '0' ? '1' : '0'; // wrong checksum
    const QByteArray tail = Rec(0, 32, VeskUpdateFile::Pattern(16, 5));

    CMDVeskHexFileParser middle;
    // The bad record stops the read with 4 in the middle of the file, as the last line, and as the
    // last line with a line end.
    EXPECT_EQ(middle.ParseHexFile(Write("Dev4805_12_34.upd", AppHeader() + good + bad + "\n" + tail)), 4);
    CMDVeskHexFileParser last;
    EXPECT_EQ(last.ParseHexFile(Write("Dev4805_012_034.upd", AppHeader() + good + bad)), 4);
    CMDVeskHexFileParser lastWithLineEnd;
    EXPECT_EQ(lastWithLineEnd.ParseHexFile(Write("Dev4805_012_034.upd", AppHeader() + good + bad + "\n")), 4);
    CMDVeskHexFileParser dataWhereHeaderBelongs;
    // After an end-of-file record, a lone section line leaves the header incomplete when the data
    // record comes, giving 3 instead of 4.
    EXPECT_EQ(dataWhereHeaderBelongs.ParseHexFile(Write("Dev4805_012_034.upd",
                  AppHeader() + good + Rec(1, 0, {}) + "#Section=BOOT\n" + Rec(0, 0, "\x01"))),
        3);
}

TEST_F(VeskHexFileParserTest, RecordsAreDecodedStrictly)
{
    struct Case {
        const char* what;
        QByteArray line;
        int expected;
    };
    // Reused below to build lower-case, padded and shortened copies of one valid record.
    const QByteArray data4 = VeskUpdateFile::Record(0, 0x0010, "\x01\x02\x03\x04");
    // ParseHexLine gives 0 for data and end of file, 4 for any rejected line, 7 for an extended
    // linear address and 8 for a start linear address; types 02, 03 and 06 are refused, as are
    // records whose length does not fit their type.
    const Case cases[] = {
        { "data", data4, 0 },
        { "lower-case digits", data4.toLower(), 0 },
        { "too short", ":0000000", 4 },
        { "a trailing blank", data4 + " ", 4 },
        { "a missing byte", data4.left(data4.size() - 2), 4 },
        { "not hexadecimal", ":02001000G102EB", 4 },
        { "a sign in a pair", ":0200100001-1" + QByteArray("00"), 4 },
        { "wrong checksum", ":0400100001020304E1", 4 },
        { "type 02", VeskUpdateFile::Record(2, 0, QByteArray(2, '\0')), 4 },
        { "type 03", VeskUpdateFile::Record(3, 0, QByteArray(4, '\0')), 4 },
        { "type 06", VeskUpdateFile::Record(6, 0, {}), 4 },
        { "end of file with data", VeskUpdateFile::Record(1, 0, "\x01"), 4 },
        { "end of file at an address", VeskUpdateFile::Record(1, 0x10, {}), 4 },
        { "extended address of three bytes", VeskUpdateFile::Record(4, 0, QByteArray(3, '\0')), 4 },
        { "start address of two bytes", VeskUpdateFile::Record(5, 0, QByteArray(2, '\0')), 4 },
        { "extended address", VeskUpdateFile::Record(4, 0, QByteArray("\x00\x07", 2)), 7 },
        { "start address", VeskUpdateFile::Record(5, 0, QByteArray("\x12\x34\x56\x78", 4)), 8 },
        { "end of file", VeskUpdateFile::EndOfFileRecord(), 0 },
    };
    for (const Case& c : cases) {
        CMDVeskHexFileParser parser;
        CMDVeskHexFileParser::SHexData section;
        // Gives the section a segment before any line is parsed.
        parser.CreateHexSegment(section);
        CMDBuffer record;
        EXPECT_EQ(parser.ParseHexLine(QString::fromLatin1(c.line), &section, record), c.expected) << c.what;
        if (c.expected == 8) {
            EXPECT_EQ(section.uiStartLinearAddress, 0x12345678u);
        }
        if (c.expected == 7) {
            EXPECT_EQ(section.lstSegments.getLast()->m_usUpperAddress, 7);
        }
    }
    CMDVeskHexFileParser parser;
    CMDBuffer record;
    // A valid data record is refused with 4 when no section is given.
    EXPECT_EQ(parser.ParseHexLine(QString::fromLatin1(data4), nullptr, record), 4);
}

TEST_F(VeskHexFileParserTest, TheGapRuleUsesThePlainDifferenceOfTheAddresses)
{
    CMDVeskHexFileParser parser;
    CMDVeskHexFileParser::SHexData section;
    CMDBuffer record;
    // Sets the upper half to 5 without a prior CreateHexSegment call.
    ASSERT_EQ(
        parser.ParseHexLine(QString::fromLatin1(VeskUpdateFile::ExtendedAddressRecord(5)), &section, record),
        7);
    // 16 bytes at 0xFFF0 end where the next record would have to start at 0x10000.
    EXPECT_EQ(parser.ParseHexLine(QString::fromLatin1(VeskUpdateFile::Record(0, 0xFFF0, QByteArray(16, 'a'))),
                  &section, record),
        0);
    // 0x0000 follows 0xFFF0 + 16 only modulo 65536: a new segment that keeps
    // the upper half.
    EXPECT_EQ(parser.ParseHexLine(QString::fromLatin1(VeskUpdateFile::Record(0, 0x0000, QByteArray(8, 'b'))),
                  &section, record),
        6);
    ASSERT_EQ(section.lstSegments.count(), 2u);
    EXPECT_EQ(section.lstSegments[1]->m_usUpperAddress, 5);
    EXPECT_EQ(section.lstSegments[1]->m_usLowerAddress, 0);
    // iLastByteCount holds the size of the latest data record, 8 here.
    EXPECT_EQ(section.iLastByteCount, 8);
    // Going backwards is a gap too.
    EXPECT_EQ(parser.ParseHexLine(QString::fromLatin1(VeskUpdateFile::Record(0, 0x0004, QByteArray(4, 'c'))),
                  &section, record),
        6);
    EXPECT_EQ(section.lstSegments.count(), 3u);
}

TEST_F(VeskHexFileParserTest, AFailedReadKeepsTheFileOpenUntilTheParserGoes)
{
    const QByteArray bad = AppHeader() + Rec(0, 0, "\x01") + "\n";
    const QString path = Write("Dev4805_12_34.upd", bad);
    CMDVeskHexFileParser parser;
    // The data record comes before any extended address, so the read stops with 4.
    ASSERT_EQ(parser.ParseHexFile(path), 4);
    // The open file is kept: a second call reads on where the first stopped.
    VeskUpdateFile other;
    other.sections << VeskUpdateFile::MakeSection("APP", 0x4806, 34, { { 0, VeskUpdateFile::Pattern(8) } });
    const QString otherPath = Dir() + "/other/Dev4806_012_034.upd";
    EXPECT_TRUE(k4test::WriteFile(otherPath, other.Bytes()));
    // Opening a second file returns 0, yet the class id is still 0x4805 from the first file.
    EXPECT_EQ(parser.OpenHexFile(otherPath), 0);
    EXPECT_EQ(parser.GetDeviceClassId(), 0x4805);
    // Only after CloseHexFile does a new parse read the other file and report class 0x4806.
    parser.CloseHexFile();
    EXPECT_EQ(parser.ParseHexFile(otherPath), 0);
    EXPECT_EQ(parser.GetDeviceClassId(), 0x4806);
}

} // namespace
