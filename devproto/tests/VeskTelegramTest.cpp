/*
 * Tests the VESK telegram class against an independent wire helper, VeskWire. It covers framing
 * basic and data requests, byte stuffing and unstuffing, header-parse statuses, ACK and NACK
 * answers, and conversions of sensor values and dates. It also checks the debug texts. Each test
 * lends a fresh wire and work buffer pair to the telegrams. Creating a request writes the framed
 * bytes into the wire buffer and the raw, unstuffed telegram into the work buffer. Parsing leaves
 * the unstuffed answer in the work buffer. Most expected frames are built with VeskWire rather
 * than typed out, so the telegram and the helper must agree byte for byte.
 */
#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDCrcChecksum.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegram.h"
#include "devproto/tests/VeskTestBuffers.h"
#include "tests/sim/vesk/VeskWire.h"
#include "tests/support/MessageLog.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstring>

using k4test::VeskWire;

namespace {

// Removes the spaces so that readable spaced hex text parses as bytes; an empty text gives an
// empty array.
QByteArray VeskTestHex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A request of the rotating-shaft variant, set up as its classes do.
class VeskTestGyrTelegram : public CMDVeskTelegram {
public:
    // Sets the fields the rotating-shaft classes set: the device type and header class that
    // answers are checked against, the class name that shows in debug output, and zero-run
    // escaping, which changes what Encode produces.
    VeskTestGyrTelegram(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
        : CMDVeskTelegram(tcn, wire, work)
    {
        m_eDeviceType = DEVICE_CLASS_VESKGYR;
        m_RequestHeader.DeviceClassID = DEVICE_CLASS_VESKGYR;
        m_strClassName = QStringLiteral("CMDVeskGyrTelegram");
        m_bZeroRunEscaping = true;
    }
};

// A request with data, built the way the request classes build theirs.
class VeskTestDataRequest : public CMDVeskTelegram {
public:
    using CMDVeskTelegram::CMDVeskTelegram;
    // BeginRequest takes the telegram id and the data length and returns a pointer to the data
    // area, or null; FinishRequest frames the telegram and returns the wire buffer.
    CMDBuffer* CreateReqMDB() override
    {
        unsigned char* data = BeginRequest(0x320, 3);
        if (!data)
            return nullptr;
        data[0] = 0x10;
        data[1] = 0x00;
        data[2] = 0xAB;
        return FinishRequest();
    }
};

// Buffers a controller lends to its telegrams.
struct VeskTestBuffers {
    CMDBuffer wire;
    CMDBuffer work;
};

// The default serial is nonzero, which a telegram with request serial 0 still accepts; the default
// class is the plain VESK class.
VeskWire::Header VeskTestAnswer(
    quint16 id, quint8 tcn, quint32 serial = 0x01020304, quint16 deviceClass = VeskWire::CLASS_VESK)
{
    VeskWire::Header header;
    header.serial = serial;
    header.deviceClass = deviceClass;
    header.telegramId = id;
    header.tcn = tcn;
    return header;
}

} // namespace

// Each case frames a basic request with no data, compares it with a literal frame and with
// VeskWire's framing, then reads it back.
TEST(CMDVeskTelegram, BasicRequestsOnTheLine)
{
    // The 0x12 TCN gets stuffed, so its frame is two bytes longer than the first case's; the gyr
    // case differs in its device class and its escaping.
    struct Case {
        unsigned char tcn;
        bool gyr;
        const char* frame;
    } cases[] = {
        { 5, false, "10 00 00 00 00 05 48 00 03 05 00 00 00 16 58 14" },
        { 0x12, false, "10 00 00 00 00 05 48 00 03 12 52 00 00 00 12 53 F4 14" },
        { 5, true, "10 00 00 12 40 00 15 48 00 03 05 00 00 12 40 73 D8 14" },
    };
    for (const Case& c : cases) {
        VeskTestBuffers b;
        CMDVeskTelegram vesk(c.tcn, b.wire, b.work);
        VeskTestGyrTelegram gyr(c.tcn, b.wire, b.work);
        // The static_cast gives the conditional operator one common type, so either telegram can
        // be chosen through the same reference.
        CMDVeskTelegram& telegram = c.gyr ? static_cast<CMDVeskTelegram&>(gyr) : vesk;
        CMDBuffer* wire = telegram.CreateBasicReq(0x300);
        // The result must be the lent wire buffer itself, not a new one.
        ASSERT_EQ(wire, &b.wire);
        EXPECT_EQ(vesktest::Bytes(*wire), VeskTestHex(c.frame)) << c.frame;

        // The wire helper, written apart from the telegram, frames the same.
        VeskWire::Header header;
        header.deviceClass = c.gyr ? VeskWire::CLASS_VESKGYR : VeskWire::CLASS_VESK;
        header.telegramId = 0x300;
        header.tcn = c.tcn;
        EXPECT_EQ(VeskWire::Telegram(header, QByteArray(), c.gyr), VeskTestHex(c.frame));
        VeskWire::Header read;
        // Data is primed with a byte so that isEmpty shows ReadRequest cleared it rather than
        // leaving it untouched.
        QByteArray data("x");
        ASSERT_TRUE(VeskWire::ReadRequest(vesktest::Bytes(*wire), read, data));
        EXPECT_EQ(read.telegramId, 0x300);
        EXPECT_EQ(read.tcn, c.tcn);
        EXPECT_TRUE(data.isEmpty());
    }

    // The raw request stays in the work buffer.
    VeskTestBuffers b;
    CMDVeskTelegram telegram(5, b.wire, b.work);
    telegram.CreateBasicReq(0x300);
    EXPECT_EQ(vesktest::Bytes(b.work), VeskTestHex("00 00 00 00 05 48 00 03 05 00 00 00 16 58"));
    // Pins the CRC variant with the usual check string "123456789".
    EXPECT_EQ(VeskWire::Crc16("123456789"), 0xFEE8);
}

TEST(CMDVeskTelegram, SerialTcnAndLaserAddressing)
{
    VeskTestBuffers b;
    CMDVeskTelegram telegram(1, b.wire, b.work);
    telegram.SetRequestSerialNum(0x00A1B2C3);
    telegram.SetRequestTcnNum(7);
    // Switches the header's device class to the laser class, so answers are then checked against
    // that class too.
    telegram.SetCommunicationTypeToLaser();
    const QByteArray frame = vesktest::Bytes(*telegram.CreateBasicReq(0x305));
    VeskWire::Header header;
    QByteArray data;
    ASSERT_TRUE(VeskWire::ReadRequest(frame, header, data));
    EXPECT_EQ(header.serial, 0x00A1B2C3u);
    EXPECT_EQ(header.deviceClass, VeskWire::CLASS_LASER);
    EXPECT_EQ(header.telegramId, 0x305);
    EXPECT_EQ(header.tcn, 7);

    // The answer must now come from the laser.
    const QByteArray fromSensor
        = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_ACK, 7, 0x00A1B2C3), VeskWire::AckData());
    // Serial and TCN match, but the device class is the sensor's, so the header is refused.
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(fromSensor)), CMDTelegram::ANSWER_INVALID_HEADER);
    const QByteArray fromLaser = VeskWire::Telegram(
        VeskTestAnswer(VeskWire::ID_ACK, 7, 0x00A1B2C3, VeskWire::CLASS_LASER), VeskWire::AckData());
    // On success the result is the length of the frame consumed.
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(fromLaser)), fromLaser.size());
    EXPECT_TRUE(telegram.IsAnswerAck());
    EXPECT_FALSE(telegram.IsAnswerNack());
    EXPECT_EQ(telegram.GetAnswerSerialNum(), 0x00A1B2C3u);
}

TEST(CMDVeskTelegram, RequestDataLiesBetweenHeaderAndCrc)
{
    VeskTestBuffers b;
    // A longer raw telegram of an earlier request must not leak into this one.
    b.work = vesktest::Buffer(QByteArray(64, '\x77'));
    VeskTestDataRequest request(0x11, b.wire, b.work);
    request.SetRequestSerialNum(0x10203040);
    CMDTelegram& base = request;
    // Calling through the base reference checks that the override is the one dispatched.
    CMDBuffer* wire = base.CreateReqMDB();
    ASSERT_EQ(wire, &b.wire);
    VeskWire::Header header;
    header.serial = 0x10203040;
    header.telegramId = 0x320;
    header.tcn = 0x11;
    EXPECT_EQ(vesktest::Bytes(*wire), VeskWire::Telegram(header, VeskTestHex("10 00 AB")));
    // The work buffer holds the raw telegram: the header, the data, then the CRC, with no framing.
    EXPECT_EQ(vesktest::Bytes(b.work), VeskWire::Raw(header, VeskTestHex("10 00 AB")));
}

TEST(CMDVeskTelegram, BaseProperties)
{
    VeskTestBuffers b;
    CMDVeskTelegram telegram(0, b.wire, b.work);
    EXPECT_TRUE(telegram.IsBufferForm());
    // These are the values before any answer has been parsed: a 200 timeout and a NACK code and
    // detail of 0.
    EXPECT_EQ(telegram.GetAnswerTimeout(), 200);
    EXPECT_EQ(telegram.GetClassName(), QString("CMDVeskTelegram"));
    EXPECT_FALSE(telegram.IsAnswerAck());
    EXPECT_FALSE(telegram.IsAnswerNack());
    EXPECT_EQ(telegram.GetNackCode(), 0);
    EXPECT_EQ(telegram.GetNackDetail(), 0);
    VeskTestGyrTelegram gyr(0, b.wire, b.work);
    const CMDVeskTelegram& base = gyr;
    // The name set in the derived constructor shows even through a base reference.
    EXPECT_EQ(base.GetClassName(), QString("CMDVeskGyrTelegram"));
}

TEST(CMDVeskTelegram, EncodeEscapesZeroRunsOnlyWhenAsked)
{
    // A run of two zeros is the same in both modes, and longer runs differ only when zero-run
    // escaping is on. An empty raw still gives a two-byte frame.
    struct Case {
        const char* raw;
        const char* plain;
        const char* zeroRuns;
    } cases[] = {
        { "00 00 00 00 00 00", "10 00 00 00 00 00 00 14", "10 00 00 12 40 00 00 12 40 14" },
        { "00 00 00 00", "10 00 00 00 00 14", "10 00 00 12 40 00 14" },
        { "00 00", "10 00 00 14", "10 00 00 14" },
        { "10 11 12 13 14 15 0F", "10 12 50 12 51 12 52 12 53 12 54 15 0F 14",
            "10 12 50 12 51 12 52 12 53 12 54 15 0F 14" },
        { "05 00 00 12 00 00 00 00", "10 05 00 00 12 52 00 00 00 00 14",
            "10 05 00 00 12 52 00 00 12 40 00 14" },
        { "", "10 14", "10 14" },
    };
    VeskTestBuffers b;
    CMDVeskTelegram vesk(0, b.wire, b.work);
    VeskTestGyrTelegram gyr(0, b.wire, b.work);
    for (const Case& c : cases) {
        const QByteArray raw = VeskTestHex(c.raw);
        // The frame buffer starts with room for 3 bytes and is reused for every case, so Encode
        // must both grow it and drop a longer earlier content.
        CMDBuffer frame(3);
        vesk.Encode(vesktest::Buffer(raw), frame);
        EXPECT_EQ(vesktest::Bytes(frame), VeskTestHex(c.plain)) << c.raw;
        EXPECT_EQ(VeskWire::Frame(raw, false), VeskTestHex(c.plain)) << c.raw;
        gyr.Encode(vesktest::Buffer(raw), frame);
        EXPECT_EQ(vesktest::Bytes(frame), VeskTestHex(c.zeroRuns)) << c.raw;
        EXPECT_EQ(VeskWire::Frame(raw, true), VeskTestHex(c.zeroRuns)) << c.raw;

        // Unstuffing gives the raw bytes back, whichever escaping was used.
        CMDBuffer decoded;
        const QByteArray zeroRuns = VeskTestHex(c.zeroRuns);
        // The plain telegram decodes the zero-run form too, so Decode undoes both escapes whatever
        // m_bZeroRunEscaping is set to. The result is the raw length.
        EXPECT_EQ(vesk.Decode(zeroRuns.constData(), zeroRuns.size(), decoded), raw.size());
        EXPECT_EQ(vesktest::Bytes(decoded), raw) << c.raw;
    }

    // One buffer lent for both raw and frame still frames correctly.
    CMDBuffer same = vesktest::Buffer(VeskTestHex("00 00 00 11"));
    // The same buffer is both input and output, so Encode must take its input before writing the
    // frame.
    gyr.Encode(same, same);
    EXPECT_EQ(vesktest::Bytes(same), VeskTestHex("10 00 00 12 40 12 51 14"));
}

TEST(CMDVeskTelegram, DecodeRefusesWhatCannotBeAFrame)
{
    VeskTestBuffers b;
    CMDVeskTelegram telegram(0, b.wire, b.work);
    CMDBuffer raw(8);
    // A null source gives -1 and leaves the target empty even though a length was passed.
    EXPECT_EQ(telegram.Decode(nullptr, 4, raw), -1);
    EXPECT_EQ(raw.Size(), 0);
    // A start byte with no end byte is refused, while a start byte followed by an end byte is a
    // valid empty frame of 0 bytes.
    EXPECT_EQ(telegram.Decode("\x10", 1, raw), -1);
    EXPECT_EQ(telegram.Decode("\x10\x14", 2, raw), 0);
    const QByteArray lone = VeskTestHex("10 01 12 14");
    // An escape byte with no valid partner before the end byte is refused.
    EXPECT_EQ(telegram.Decode(lone.constData(), lone.size(), raw), -1);
    const QByteArray pair = VeskTestHex("10 12 12 14");
    // An escape followed by a second escape byte decodes to one byte, whose value the next line
    // pins.
    EXPECT_EQ(telegram.Decode(pair.constData(), pair.size(), raw), 1);
    EXPECT_EQ(vesktest::Bytes(raw), VeskTestHex("D2"));
    // Decoding a frame that lies in the target buffer itself.
    CMDBuffer inPlace = vesktest::Buffer(VeskTestHex("10 12 50 00 14"));
    // The source points into the target buffer itself, so Decode must not clobber bytes it has yet
    // to read.
    EXPECT_EQ(telegram.Decode(reinterpret_cast<const char*>(inPlace.GetData()), inPlace.Size(), inPlace), 2);
    EXPECT_EQ(vesktest::Bytes(inPlace), VeskTestHex("10 00"));
}

TEST(CMDVeskTelegram, ParseHeaderStatuses)
{
    const QByteArray ack = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_ACK, 9), VeskWire::AckData());
    const QByteArray info = VeskWire::Telegram(VeskTestAnswer(0x301, 9), QByteArray("\x01\x02\x03\x04", 4));
    QByteArray badCrc = VeskWire::Raw(VeskTestAnswer(0x301, 9), QByteArray("\x01\x02\x03\x04", 4));
    // Flipping the low bit of the last raw byte, part of the CRC, before framing keeps the framing
    // valid but makes the CRC check fail.
    badCrc[badCrc.size() - 1] = static_cast<char>(badCrc[badCrc.size() - 1] ^ 0x01);
    // 13 raw bytes: one short of a header and a CRC.
    const QByteArray shortFrame = VeskWire::Frame(VeskWire::Raw(VeskTestAnswer(0x301, 9)).left(13));

    // maxLength caps the received length. A dataLength of -1 accepts any data length. A status of
    // INT_MAX means success is expected at endIndex.
    struct Case {
        const char* what;
        QByteArray received;
        int maxLength;
        int dataLength;
        int status; // INT_MAX: the index behind the end byte
        int endIndex;
    } cases[] = {
        { "data answer", info, 100, 4, INT_MAX, info.size() },
        { "any data length", info, 100, -1, INT_MAX, info.size() },
        { "behind noise with an end byte", VeskTestHex("14 00 FF 14") + info + "\x33", 100, 4, INT_MAX,
            4 + info.size() },
        { "noise with a start byte", VeskTestHex("10 00") + info, 100, 4, CMDTelegram::ANSWER_INVALID_CHAR,
            0 },
        { "no end byte", info.left(info.size() - 1), 100, 4, CMDTelegram::ANSWER_INCOMPLETE, 0 },
        { "end byte only", VeskTestHex("00 14"), 100, 4, CMDTelegram::ANSWER_INCOMPLETE, 0 },
        { "empty", QByteArray(), 100, 4, CMDTelegram::ANSWER_INCOMPLETE, 0 },
        { "longer than allowed", info, info.size() - 1, 4, CMDTelegram::ANSWER_WRONG_SIZE, 0 },
        { "exactly the allowed length", info, info.size(), 4, INT_MAX, info.size() },
        { "wrong data length", info, 100, 3, CMDTelegram::ANSWER_INVALID_CHAR, 0 },
        { "wrong CRC", VeskWire::Frame(badCrc), 100, 4, CMDTelegram::ANSWER_CRC_ERROR, 0 },
        { "too short for a header", shortFrame, 100, -1, CMDTelegram::ANSWER_INVALID_CHAR, 0 },
        { "lone escape before the end", VeskTestHex("10 00 00 00 00 05 48 01 00 09 00 00 00 00 00 AA 12 14"),
            100, -1, CMDTelegram::ANSWER_INVALID_CHAR, 0 },
        { "ACK where data is expected", ack, 100, 4, INT_MAX, ack.size() },
        { "ACK with a wrong length",
            VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_ACK, 9), QByteArray(3, '\0')), 100, 0,
            CMDTelegram::ANSWER_INVALID_CHAR, 0 },
        { "NACK cut short", VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_NACK, 9), QByteArray(2, '\x05')),
            100, -1, CMDTelegram::ANSWER_INVALID_CHAR, 0 },
    };
    for (const Case& c : cases) {
        VeskTestBuffers b;
        CMDVeskTelegram telegram(9, b.wire, b.work);
        // Returns the index just past the end byte, or one of the ANSWER_ statuses.
        const int status = telegram.ParseHeader(vesktest::Buffer(c.received), c.maxLength, c.dataLength);
        if (c.status == INT_MAX)
            EXPECT_EQ(status, c.endIndex) << c.what;
        else
            EXPECT_EQ(status, c.status) << c.what;
        // ParseHeader alone never sets a NACK code, not even for the cut-short NACK.
        EXPECT_EQ(telegram.GetNackCode(), 0) << c.what;
    }
}

TEST(CMDVeskTelegram, HeaderMismatchesAreExplained)
{
    struct Case {
        const char* what;
        VeskWire::Header answer;
        unsigned int requestSerial;
        const char* line;
    } cases[] = {
        { "device class", VeskTestAnswer(0x301, 9, 7, VeskWire::CLASS_VESKGYR), 0,
            "DCI From answer: 4815 is different then m_eDeviceType 4805" },
        { "TCN", VeskTestAnswer(0x301, 10, 7), 0, "TCN From answer: 10 is different then request: 9" },
        { "serial", VeskTestAnswer(0x301, 9, 0x2B), 0x2A,
            "Serial number from request header: 2a is different then serial from answer header 2b" },
    };
    for (const Case& c : cases) {
        VeskTestBuffers b;
        CMDVeskTelegram telegram(9, b.wire, b.work);
        telegram.SetRequestSerialNum(c.requestSerial);
        // Collects the messages logged while it lives, so each case sees only its own lines.
        k4test::MessageLog messages;
        EXPECT_EQ(telegram.ParseHeader(vesktest::Buffer(VeskWire::Telegram(c.answer, "abcd")), 100, 4),
            CMDTelegram::ANSWER_INVALID_HEADER)
            << c.what;
        // Exactly one line per mismatch. Classes and serials print in hex, the serials in lower
        // case; TCNs print in decimal.
        EXPECT_EQ(messages.Lines(), QStringList(c.line)) << c.what;
    }

    // A request serial of 0 takes any sensor; a set one its own sensor.
    VeskTestBuffers b;
    // Request serial 0 accepts an answer whatever its serial, here all ones.
    CMDVeskTelegram any(9, b.wire, b.work);
    const QByteArray answer = VeskWire::Telegram(VeskTestAnswer(0x301, 9, 0xFFFFFFFF), "abcd");
    EXPECT_EQ(any.ParseHeader(vesktest::Buffer(answer), 100, 4), answer.size());
    EXPECT_EQ(any.GetAnswerSerialNum(), 0xFFFFFFFFu);
    CMDVeskTelegram own(9, b.wire, b.work);
    own.SetRequestSerialNum(0xFFFFFFFF);
    // Reuses the buffers that the first telegram parsed into.
    EXPECT_EQ(own.ParseHeader(vesktest::Buffer(answer), 100, 4), answer.size());
    // The unstuffed answer is left in the work buffer for the request classes.
    EXPECT_EQ(vesktest::Bytes(b.work), VeskWire::Raw(VeskTestAnswer(0x301, 9, 0xFFFFFFFF), "abcd"));
}

TEST(CMDVeskTelegram, AckAndNackAnswers)
{
    VeskTestBuffers b;
    CMDVeskTelegram telegram(0x12, b.wire, b.work);
    // Creating the request first sets the TCN and class that the answers below are checked
    // against.
    telegram.CreateBasicReq(0x310);

    const QByteArray nack
        = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_NACK, 0x12), VeskWire::NackData(11, 1));
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(nack)), nack.size());
    EXPECT_TRUE(telegram.IsAnswerNack());
    EXPECT_FALSE(telegram.IsAnswerAck());
    EXPECT_EQ(telegram.GetNackCode(), 11);
    EXPECT_EQ(telegram.GetNackDetail(), 1);

    const QByteArray negative
        = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_NACK, 0x12), VeskWire::NackData(-2, -300));
    EXPECT_GE(telegram.ParseBasicAns(vesktest::Buffer(negative)), 0);
    EXPECT_EQ(telegram.GetNackCode(), -2);
    EXPECT_EQ(telegram.GetNackDetail(), -300);

    // Stuffed TCN, serial and CRC bytes make a NACK longer than 24 bytes.
    const QByteArray stuffed = VeskWire::Telegram(
        VeskTestAnswer(VeskWire::ID_NACK, 0x12, 0x00131110), VeskWire::NackData(0x14, 3));
    // The bounds keep this case meaningful: padding to 37 bytes below must cross the size limit,
    // which stuffed frames up to 36 bytes stay within.
    ASSERT_GT(stuffed.size(), 24);
    ASSERT_LE(stuffed.size(), 36);
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(stuffed)), stuffed.size());
    EXPECT_EQ(telegram.GetNackCode(), 0x14);
    const QByteArray stuffedAck
        = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_ACK, 0x12, 0x00131110), VeskWire::AckData());
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(stuffedAck)), stuffedAck.size());
    EXPECT_TRUE(telegram.IsAnswerAck());
    // The trailing zeros count toward the received size, so the answer is refused as too long.
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(stuffed + QByteArray(37 - stuffed.size(), '\0'))),
        CMDTelegram::ANSWER_WRONG_SIZE);

    // Any other answer id is not a basic answer.
    const QByteArray other = VeskWire::Telegram(VeskTestAnswer(0x301, 0x12), QByteArray());
    // Only ACK and NACK ids are basic answers; any other id gives an invalid-char status.
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(other)), CMDTelegram::ANSWER_INVALID_CHAR);
    // Five bytes hold no end byte yet, so the answer is only incomplete.
    EXPECT_EQ(telegram.ParseBasicAns(vesktest::Buffer(nack.left(5))), CMDTelegram::ANSWER_INCOMPLETE);
}

TEST(CMDVeskTelegram, GyrAnswersEscapeZeroRunsAndKeepTheirClass)
{
    VeskTestBuffers b;
    VeskTestGyrTelegram gyr(5, b.wire, b.work);
    gyr.CreateBasicReq(0x300);
    const QByteArray escaped
        = VeskWire::Telegram(VeskTestAnswer(0x301, 5, 0, VeskWire::CLASS_VESKGYR), QByteArray(7, '\0'), true);
    // Checks that the zero-run escape is really present, so the test exercises it.
    ASSERT_TRUE(escaped.contains(VeskTestHex("12 40")));
    EXPECT_EQ(gyr.ParseHeader(vesktest::Buffer(escaped), 200, 7), escaped.size());
    const QByteArray vesk = VeskWire::Telegram(VeskTestAnswer(0x301, 5), QByteArray(7, '\0'));
    // The gyr telegram refuses the plain VESK class even though the TCN matches.
    EXPECT_EQ(gyr.ParseHeader(vesktest::Buffer(vesk), 200, 7), CMDTelegram::ANSWER_INVALID_HEADER);
}

TEST(CMDVeskTelegram, EveryPrefixOfAnAnswerWaitsOrPasses)
{
    const QByteArray answer = VeskWire::Telegram(
        VeskTestAnswer(0x301, 0x10, 0x12131415), QByteArray("\x10\x11\x00\x00\x00\x14", 6), true);
    VeskTestBuffers b;
    CMDVeskTelegram telegram(0x10, b.wire, b.work);
    // Starting at n = 0 covers empty input. No prefix may count as an error, so the caller can
    // keep waiting for more bytes.
    for (int n = 0; n < answer.size(); ++n)
        EXPECT_EQ(
            telegram.ParseHeader(vesktest::Buffer(answer.left(n)), 100, 6), CMDTelegram::ANSWER_INCOMPLETE)
            << n;
    EXPECT_EQ(telegram.ParseHeader(vesktest::Buffer(answer), 100, 6), answer.size());
    // Parsing the work buffer itself reads a copy of it.
    b.work = vesktest::Buffer(answer);
    EXPECT_EQ(telegram.ParseHeader(b.work, 100, 6), answer.size());
}

TEST(CMDVeskTelegram, ConversionsForAndFromTheSensor)
{
    VeskTestBuffers b;
    const CMDVeskTelegram t(0, b.wire, b.work);
    // The raw value is divided by the factor, so -1500000 / 1000000 gives -1.5. A factor of 0
    // gives NaN, and a raw value equal to the third argument marks it invalid.
    EXPECT_DOUBLE_EQ(t.GetCoordinateValue(-1500000, 1000000), -1.5);
    EXPECT_DOUBLE_EQ(t.GetCoordinateValue(7, 2), 3.5);
    EXPECT_TRUE(CMDCommon::IsNan(t.GetCoordinateValue(5, 0)));
    EXPECT_TRUE(CMDCommon::IsNan(t.GetCoordinateValue(-32768, 10, -32768)));
    EXPECT_DOUBLE_EQ(t.GetCoordinateValue(-32767, 10, -32768), -3276.7);

    // The value times the factor is rounded half away from zero: 0.25 x 10 = 2.5 sends 3 and -1.5
    // sends -2. Results past the int range clamp, so 1e12 sends 2147483647.
    struct Case {
        double value;
        int factor;
        double sent;
    } cases[] = {
        { 1.5, 1, 2 },
        { -1.4, 1, -1 },
        { -1.5, 1, -2 },
        { -2.0, 1, -2 },
        { 0.4, 1, 0 },
        { -0.4, 1, 0 },
        { 0.25, 10, 3 },
        { -0.25, 10, -3 },
        { 12.3456, 1000, 12346 },
        { 1e12, 1, 2147483647.0 },
        { -1e12, 1, -2147483648.0 },
        { 1e308, 1000, 2147483647.0 },
    };
    {
        k4test::MessageLog quiet;
        for (const Case& c : cases)
            EXPECT_EQ(t.GetCoordinateValueForSensor(c.value, c.factor), c.sent)
                << c.value << " x " << c.factor;
        // Clamping is silent; no message is logged for finite values.
        EXPECT_TRUE(quiet.Lines().isEmpty());
    }
    // NaN and both infinities send 0 and log one line each.
    for (double bad : { CMDCommon::GetNan(), CMDCommon::GetInfinity(true), CMDCommon::GetInfinity(false) }) {
        k4test::MessageLog messages;
        EXPECT_EQ(t.GetCoordinateValueForSensor(bad, 1000), 0.0);
        EXPECT_EQ(messages.Lines(), QStringList("Nan or Infinity is converted to int for VESK sensor"));
    }

    // With the top bit set, the low 15 bits are scaled by 256: 0x8001 gives 256 and 0x8000 gives
    // 0. Without it the value passes through unchanged.
    EXPECT_EQ(t.DecodeVariance(static_cast<short>(0x8001)), 256);
    EXPECT_EQ(t.DecodeVariance(static_cast<short>(0xFFFF)), 0x7FFF * 256);
    EXPECT_EQ(t.DecodeVariance(static_cast<short>(0x8000)), 0);
    EXPECT_EQ(t.DecodeVariance(0x7FFF), 0x7FFF);
    EXPECT_EQ(t.DecodeVariance(12), 12);

    // Codes 0, 5, ..., 25 set bit code / 5 + 1, so 10 sets bit 3. Any other code, such as 3, -5 or
    // 30, sets bit 0. Bit 8 is never set.
    const struct {
        int code;
        unsigned int bit;
    } vibrations[]
        = { { 0, 1 }, { 5, 2 }, { 10, 3 }, { 15, 4 }, { 20, 5 }, { 25, 6 }, { 3, 0 }, { -5, 0 }, { 30, 0 } };
    for (const auto& v : vibrations) {
        const CMDStatusSet status = t.GetVibrationStatus(v.code);
        for (unsigned int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(status.IsSet(bit), bit == v.bit) << v.code << " bit " << bit;
        EXPECT_FALSE(status.IsSet(8));
    }
}

TEST(CMDVeskTelegram, DatesFromTheSensor)
{
    VeskTestBuffers b;
    const CMDVeskTelegram t(0, b.wire, b.work);
    // The second argument is day then month: 3112 gives day 31 of month 12.
    EXPECT_EQ(t.GetDate(2010, 3112), QString("2010-12-31"));
    EXPECT_EQ(t.GetDate(2012, 2512), QString("2012-12-25"));
    EXPECT_EQ(t.GetDate(2001, 101), QString("2001-01-01"));
    EXPECT_EQ(t.GetDate(2012, 2902), QString("2012-02-29"));
    // Impossible dates inside 101..3112, such as 30 February, 29 February 2011 or month 13 or 00,
    // give an empty but non-null string.
    for (const QString& empty :
        { t.GetDate(2011, 3002), t.GetDate(2011, 2902), t.GetDate(2011, 1513), t.GetDate(2011, 1500) }) {
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(empty.isNull());
    }
    // Year 2000, year 0, and values below 101 or above 3112 give a null string instead.
    EXPECT_TRUE(t.GetDate(2000, 101).isNull());
    EXPECT_TRUE(t.GetDate(2010, 100).isNull());
    EXPECT_TRUE(t.GetDate(2010, 3113).isNull());
    EXPECT_TRUE(t.GetDate(0, 0).isNull());
}

TEST(CMDVeskTelegram, DebugTexts)
{
    VeskTestBuffers b;
    CMDVeskTelegram t(5, b.wire, b.work);
    t.SetRequestSerialNum(1234);
    t.CreateBasicReq(0x300);
    const QByteArray answer
        = VeskWire::Telegram(VeskTestAnswer(VeskWire::ID_NACK, 5, 1234), VeskWire::NackData(1, 2));
    // The answer must parse so that the answer header is filled before it is printed.
    ASSERT_GE(t.ParseBasicAns(vesktest::Buffer(answer)), 0);

    k4test::MessageLog messages;
    t.DebugRequestHeaderData();
    t.DebugAnswerHeaderData();
    t.DebugSystemStatus(0xA305);
    t.DebugResultStatus(0x1C7FEE);
    t.DebugPositionLedStatus(0x35);
    EXPECT_EQ(messages.Lines(),
        QStringList({ "Request Header - Serial: 1234, DeviceClassID: 4805, TelegramId: 300, TCN: 5, Res1: 0, "
                      "Res2: 0, Res3: 0",
            "Answer Header - Serial: 1234, DeviceClassID: 4805, TelegramId: 2, TCN: 5, Res1: 0, Res2: 0, "
            "Res3: 0",
            "System Status: A305 ->  LBatt: 000A,  SBatt: 0003, ChIng: 0, KeyS: 0, LinErr: 1, SE: 0, PS: 1",
            "Result Status: 1C7FEE -> LTYP 7, LWAS 0, VAS 3, WAS 3,  AATO 1, FAST 1, LS: 1, INV: 1, TMP: 1, "
            "LW: 1, "
            "ALH: 0, LS2: 03, LS1: 02",
            "Position LED status 35 -> DoubleBlink 1, Red 1, RightLower 0, LeftLower 1, RightUpper 0, "
            "LeftUpper 1" }));
}
