/*
 * Checks the link's telegram handling against the PC side of the tests: checksums, answer framing,
 * byte escaping, parsing of whole, bad and partial telegrams, and the byte buffer beneath them
 * all. Each test builds the link's objects itself and compares their bytes with what
 * k4test::PcClient frames, escapes or computes, so the two sides check each other. Parse keeps a
 * scan position between calls, so a test that replaces the receive buffer's bytes calls ResetScan
 * first. The buffer tests pin down how CPCByteBuffer grows, reuses room it dropped at its front,
 * bounds its reads and lays out numbers.
 */
#include "pclink/CPCCheckSum.h"
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/tests/PcLinkFixture.h"

using PcLinkFrameTest = PcLinkTest;

TEST_F(PcLinkFrameTest, CheckValuesOfTheCrcTypes)
{
    // The nine-character check text; the array's trailing NUL is not counted, hence the length 9
    // in each call.
    const unsigned char text[] = "123456789";
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2)->Generate(text, 9), 0xFEE8);
    // CRC_TYPE_0 and CRC_TYPE_3 must agree on this text, while CRC_TYPE_2 gives a different value.
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_0)->Generate(text, 9), 0x29B1);
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_3)->Generate(text, 9), 0x29B1);
    // With zero bytes the result is 0xFFFF.
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_0)->Generate(text, 0), 0xFFFF);
    // A null data pointer gives 0 even with a nonzero length.
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2)
                  ->Generate(static_cast<const unsigned char*>(nullptr), 9),
        0);
    // The link's table gives what the PC side computes bit by bit.
    const QByteArray frame = k4test::PcClient::Frame(0x0991, QByteArray("\xD0\x00\xFF", 3)).left(16);
    // The first 16 bytes of a framed telegram are used, so the table is tried on the start byte,
    // the hex header and escaped data alike.
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2)
                  ->Generate(reinterpret_cast<const unsigned char*>(frame.constData()), 16),
        k4test::PcClient::Crc(frame));
}

TEST_F(PcLinkFrameTest, AnswersCarryTheDeviceIdAndTheirChecksum)
{
    CPCHardwareInformation information;
    // 12345678 is 0x00BC614E, the eight hex digits that follow the start byte in each answer
    // below.
    information.SetDeviceId(12345678);
    CPCFileServer files;
    CPCCommander commander;
    // BuildAnswer takes the device id from the hardware information set here.
    commander.SetHardwareInformation(&information);
    commander.SetFileServer(&files);
    // An answer without data: 0x10, the device id, command 0001, then 0x14 at once, the checksum
    // 15A2 in four upper-case hex digits and the 0x0A terminator.
    EXPECT_EQ(Bytes(commander.BuildAnswer(1, nullptr)),
        QByteArray("\x10"
                   "00BC614E"
                   "0001"
                   "\x14"
                   "15A2"
                   "\x0A"));
    // Only the command differs from the answer above, so only the checksum changes; right(6)
    // covers 0x14, the four digits and 0x0A.
    EXPECT_EQ(Bytes(commander.BuildAnswer(2, nullptr)).right(6),
        QByteArray("\x14"
                   "15A8"
                   "\x0A"));

    CPCByteBuffer data;
    // Bytes that need escaping, 0xD0 among them.
    Put(data, QByteArray("\x00\xD0\xFF\x41", 4));
    const QByteArray answer = Bytes(commander.BuildAnswer(0x0605, &data));
    // Data start at offset 13, after the start byte and 8 + 4 hex digits; the four data bytes go
    // out as five, 0xD0 taking two.
    EXPECT_EQ(answer.mid(13, 5), QByteArray("\x40\x12\x50\x3F\x81", 5));
    EXPECT_EQ(k4test::PcClient::Unescape(answer.mid(13, 5)), QByteArray("\x00\xD0\xFF\x41", 4));
    // The checksum sits at offsets 19 to 22, after the 0x14 at 18, and covers everything before
    // that 0x14, the start byte included.
    EXPECT_EQ(answer.mid(19, 4).toUInt(nullptr, 16), k4test::PcClient::Crc(answer.left(18)));
}

TEST_F(PcLinkFrameTest, EveryByteValueSurvivesEscaping)
{
    CPCByteBuffer in;
    // Each of the 256 byte values once, in order.
    for (int b = 0; b < 256; ++b)
        in.Append(char(b));
    CPCByteBuffer escaped;
    ASSERT_TRUE(CPCCommandParser::EncodeData(&in, &escaped));
    const QByteArray wire = Bytes(&escaped);
    // The link's escaping must match the PC side's byte for byte.
    EXPECT_EQ(wire, k4test::PcClient::Escape(Bytes(&in)));
    for (const char framing : { '\x10', '\x14', '\x0A' })
        EXPECT_FALSE(wire.contains(framing)) << int(framing);
    // 256 values in, 268 bytes out: twelve values take two bytes each, the others one.
    EXPECT_EQ(wire.size(), 256 + 12);

    CPCByteBuffer receive;
    // The parser is bound to a receive buffer, but DecodeData takes its source as an argument,
    // here the escaped buffer.
    CPCCommandParser parser(&receive);
    EXPECT_EQ(Bytes(parser.DecodeData(&escaped, 0, escaped.GetLength())), Bytes(&in));
    // A lone escape at the end is dropped; two escapes take the byte after them.
    Put(receive, QByteArray("\x81\x12", 2));
    EXPECT_EQ(Bytes(parser.DecodeData(&receive, 0, 2)), QByteArray("\x41"));
    Put(receive, QByteArray("\x12\x12\x50", 3));
    EXPECT_EQ(Bytes(parser.DecodeData(&receive, 0, 3)), QByteArray("\xD0"));
    // With no source buffer DecodeData returns nullptr, not an empty buffer.
    EXPECT_EQ(parser.DecodeData(nullptr, 0, 3), nullptr);
}

TEST_F(PcLinkFrameTest, ParserAcceptsGoodFramesAndTurnsBadOnesIntoCommandTwo)
{
    const QByteArray data("\x0D\x00\x03\x00", 4);
    const QByteArray good = k4test::PcClient::Frame(0x0992, data);
    QByteArray lower = good;
    // Offset 9 begins the command field, after the start byte and the eight id digits; it is
    // rewritten in lower case.
    lower.replace(9, 4, "09a2");
    const int crc = k4test::PcClient::Crc(lower.left(lower.indexOf('\x14')));
    // The checksum is recomputed over the changed bytes and written in lower case too, so only the
    // letter case differs from a valid telegram.
    lower.replace(lower.indexOf('\x14') + 1, 4, QByteArray::number(crc, 16).rightJustified(4, '0').toLower());
    QByteArray nonHex = good;
    // Offset 10 lies inside the command field, so the command stops being hexadecimal.
    nonHex[10] = 'G';
    // Each case gives the receive buffer's bytes, the command Parse must report and the decoded
    // data: a checksum field of 0 lets the data through unchecked, a rejected telegram comes back
    // as command 2 with no data, a fill byte before the start byte is skipped, and of two whole
    // telegrams the later one is reported.
    const struct {
        const char* name;
        QByteArray frame;
        unsigned short command;
        QByteArray decoded;
    } cases[] = {
        { "good", good, 0x0992, data },
        { "lower case", lower, 0x09A2, data },
        { "checksum off", k4test::PcClient::Frame(0x1234, "whatever", 0), 0x1234, "whatever" },
        { "wrong checksum", k4test::PcClient::Frame(0x1234, "x", 0x1111), 2, QByteArray() },
        { "non-hexadecimal code", nonHex, 2, QByteArray() },
        { "fill byte in front", QByteArray(1, '\0') + good, 0x0992, data },
        { "two telegrams: the second", k4test::PcClient::Frame(0x1234, "a") + good, 0x0992, data },
    };
    for (const auto& c : cases) {
        CPCByteBuffer receive;
        CPCCommandParser parser(&receive);
        Put(receive, c.frame);
        unsigned short command = 0;
        CPCByteBuffer* decoded = parser.Parse(&command);
        ASSERT_NE(decoded, nullptr) << c.name;
        EXPECT_EQ(command, c.command) << c.name;
        // When Parse hands back the receive buffer itself, as for the rejected telegrams, it still
        // holds the raw bytes; clearing it makes the comparison see no data.
        if (decoded == &receive)
            decoded->Clear();
        EXPECT_EQ(Bytes(decoded), c.decoded) << c.name;
    }
}

TEST_F(PcLinkFrameTest, IncompleteTelegramsWaitForTheirEnd)
{
    const QByteArray good = k4test::PcClient::Frame(0x0991, "abc");
    CPCByteBuffer receive;
    CPCCommandParser parser(&receive);
    unsigned short command = 0;
    // Cut after every byte: nothing until the whole telegram is there.
    for (int cut = 1; cut < good.size(); ++cut) {
        // Put replaces the buffer's bytes, so ResetScan drops the scan position remembered from
        // the previous, longer content.
        Put(receive, good.left(cut));
        parser.ResetScan();
        EXPECT_EQ(parser.Parse(&command), nullptr) << cut;
    }
    // Piece by piece into the same buffer.
    receive.Clear();
    parser.ResetScan();
    // Five bytes at a time without ResetScan: the buffer only grows, so the parser may go on from
    // where it stopped.
    for (int at = 0; at < good.size(); at += 5) {
        const QByteArray piece = good.mid(at, 5);
        receive.Append(piece.constData(), static_cast<unsigned long>(piece.size()));
        CPCByteBuffer* decoded = parser.Parse(&command);
        // Only the piece that completes the telegram yields it.
        if (at + 5 < good.size()) {
            EXPECT_EQ(decoded, nullptr) << at;
        } else {
            ASSERT_NE(decoded, nullptr);
            EXPECT_EQ(command, 0x0991);
            EXPECT_EQ(Bytes(decoded), QByteArray("abc"));
        }
    }
    // A complete telegram followed by the start of the next: the parser
    // anchors on the incomplete one.
    Put(receive, good + good.left(7));
    parser.ResetScan();
    // The later start byte wins, as in the two-telegram case, and the earlier telegram is not
    // reported.
    EXPECT_EQ(parser.Parse(&command), nullptr);
    // The whole first telegram is removed from the buffer; only the partial one is kept, to be
    // completed by later bytes.
    EXPECT_EQ(Bytes(&receive), good.left(7));
}

TEST_F(PcLinkFrameTest, NoiseIsScannedOnceAsItGrows)
{
    CPCByteBuffer receive;
    CPCCommandParser parser(&receive);
    unsigned short command = 0;
    QByteArray noise(1024, '\x55');
    // Only the first kilobyte carries the start byte 0x10, so the telegram begun there stays open
    // while the rest arrives.
    noise[0] = '\x10';
    // The byte-moving counter is static and shared by every buffer, so it is reset before
    // counting.
    CPCByteBuffer::s_ullBytesMoved = 0;
    // A megabyte arriving a kilobyte at a time, with a start byte and a
    // terminator but no end-of-data byte.
    const unsigned long long total = 1024ULL * 1024;
    for (int i = 0; i < 1024; ++i) {
        // From the second piece on, the start byte is gone and a 0x0A sits at offset 5 of each
        // piece.
        if (i == 1) {
            noise[0] = '\x55';
            noise[5] = '\x0A';
        }
        receive.Append(noise.constData(), 1024);
        EXPECT_EQ(parser.Parse(&command), nullptr);
    }
    // Linear work: neither the growing buffer nor the parser goes over the
    // bytes again for every piece (that would be some 500 times the total).
    EXPECT_LE(CPCByteBuffer::s_ullBytesMoved.load(), 4 * total);
    EXPECT_LE(parser.GetBytesExamined(), 4 * total);
    EXPECT_GE(receive.GetCapacity(), receive.GetLength());
    // Then a good telegram is found all the same.
    const QByteArray good = k4test::PcClient::Frame(0x1234, "ok");
    receive.Append(good.constData(), static_cast<unsigned long>(good.size()));
    // The megabyte of noise ahead of the good telegram's start byte does not keep it from being
    // found.
    CPCByteBuffer* decoded = parser.Parse(&command);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(command, 0x1234);
    EXPECT_EQ(Bytes(decoded), QByteArray("ok"));
}

TEST_F(PcLinkFrameTest, ByteBufferReusesTheRoomDroppedAtItsFront)
{
    QByteArray bytes(100, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    CPCByteBuffer buffer;
    Put(buffer, bytes);
    // Put appends 100 bytes into an empty buffer, which allocates exactly 100.
    ASSERT_EQ(buffer.GetCapacity(), 100u);
    // Remove drops bytes from the front: 80 go, 20 remain at offset 80 of the allocation.
    buffer.Remove(80);
    // 20 bytes kept and 30 more fit into the allocation once closed up.
    ASSERT_TRUE(buffer.Append(bytes.constData(), 30));
    // 20 + 30 = 50 fits into 100 once the kept bytes move to the front, so nothing is allocated.
    EXPECT_EQ(buffer.GetCapacity(), 100u);
    EXPECT_EQ(Bytes(&buffer), bytes.mid(80) + bytes.left(30));
    // No room left that way: the buffer grows by more than asked.
    ASSERT_TRUE(buffer.Append(bytes.constData(), 60));
    // 50 + 60 = 110 is more than 100, and the new capacity is at least 150.
    EXPECT_GE(buffer.GetCapacity(), 150u);
    EXPECT_EQ(Bytes(&buffer), bytes.mid(80) + bytes.left(30) + bytes.left(60));
}

TEST_F(PcLinkFrameTest, ByteBufferBoundsAndLittleEndianNumbers)
{
    CPCByteBuffer buffer;
    // Append returns the number of bytes written, and numbers go in little-endian order.
    EXPECT_EQ(buffer.Append(short(0x1234)), 2);
    // A long is written as four bytes even where long is wider, and Extract gives back -2 with its
    // sign.
    EXPECT_EQ(buffer.Append(long(-2)), 4);
    EXPECT_EQ(buffer.Append(char(7)), 1);
    EXPECT_EQ(Bytes(&buffer), QByteArray("\x34\x12\xFE\xFF\xFF\xFF\x07", 7));
    EXPECT_GE(buffer.GetCapacity(), 7u);
    short s = 0;
    long l = 0;
    char c = 0;
    EXPECT_EQ(buffer.Extract(&s, 0), 2);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(buffer.Extract(&l, 2), 4);
    EXPECT_EQ(l, -2);
    s = 99;
    // A short at offset 6 needs bytes 6 and 7, but the length is 7: Extract returns 0 and leaves
    // the target as it was.
    EXPECT_EQ(buffer.Extract(&s, 6), 0);
    EXPECT_EQ(s, 99);
    // Offset 7 equals the length, so there is nothing to read.
    EXPECT_EQ(buffer.Extract(&c, 7), 0);
    EXPECT_EQ(buffer.Extract(static_cast<short*>(nullptr), 0), 0);
    char many[8] = {};
    // ExtractMulti is all or nothing: 8 bytes asked of 7 gives 0.
    EXPECT_EQ(buffer.ExtractMulti(many, 8, 0), 0u);
    EXPECT_EQ(buffer.ExtractMulti(many, 7, 0), 7u);

    // RequestBuffer lengthens the buffer by 10 at once, 7 + 10 = 17, and returns where the caller
    // may write.
    char* room = buffer.RequestBuffer(10);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(buffer.GetLength(), 17u);
    // More than the 10 requested bytes cannot be reported as used.
    EXPECT_FALSE(buffer.RequestUsed(11));
    // Using 3 of the 10 shrinks the length to 7 + 3 = 10.
    EXPECT_TRUE(buffer.RequestUsed(3));
    EXPECT_EQ(buffer.GetLength(), 10u);

    // Remove(2) drops the short from the front, so the long now starts at offset 0.
    buffer.Remove(2);
    EXPECT_EQ(buffer.GetLength(), 8u);
    EXPECT_EQ(buffer.Extract(&l, 0), 4);
    EXPECT_EQ(l, -2);
    // Removing more than the length empties the buffer and frees its allocation, leaving a null
    // buffer of capacity 0.
    buffer.Remove(100);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    // Appending from a null buffer fails.
    EXPECT_FALSE(buffer.Append(static_cast<const CPCByteBuffer*>(nullptr)));
}
