/*
 * Unit tests for the Brixel telegram classes: each test builds a request and checks its bytes, or
 * feeds a framed answer to ParseAnswer and checks the fields it sets. BrxAnswer frames data with a
 * length and CRC computed here, so a test can change one byte and still control every other part
 * of the frame. BrxGyrentaAnswer builds the second framing, which the mode and internal-parameters
 * telegrams use. ParseAnswer returns either the number of bytes consumed or a CMDTelegram status
 * code. Several failure cases check which fields a failed parse leaves unchanged, so most cases
 * start from a fresh telegram.
 */
#include "devproto/CMDBrixelAngsTelegram.h"
#include "devproto/CMDBrixelAverageGetTelegram.h"
#include "devproto/CMDBrixelAveragePointTelegram.h"
#include "devproto/CMDBrixelAverageSetTelegram.h"
#include "devproto/CMDBrixelCalcTelegram.h"
#include "devproto/CMDBrixelClearTelegram.h"
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"
#include "devproto/CMDBrixelEllipseTelegram.h"
#include "devproto/CMDBrixelExtendGetTelegram.h"
#include "devproto/CMDBrixelExtendSetTelegram.h"
#include "devproto/CMDBrixelInternalParametersTelegram.h"
#include "devproto/CMDBrixelModeTelegram.h"
#include "devproto/CMDBrixelMultiPointTelegram.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDBrixelStaticPointTelegram.h"
#include "devproto/CMDBrixelSweepTelegram.h"
#include "devproto/CMDBrixelTelegramStatus.h"
#include "devproto/CMDBrixelVersionTelegram.h"
#include "devproto/CMDCrcChecksum.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLinkedList>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

// The command text of a framed request.
QByteArray BrxCommand(const QByteArray& request)
{
    // A request is one start byte, eight header digits, the text, four CRC digits and a newline.
    // Skipping 9 bytes and dropping 14 in all leaves the text: the 19-byte point request gives
    // mid(9, 5), which is "point".
    return request.mid(9, request.size() - 14);
}

// A framed answer: 0x19, length and address, data, CRC digits and one more
// byte. The length and CRC are written here from their definition.
QByteArray BrxAnswer(const QByteArray& data, const QByteArray& address = "0000", bool lowerCase = false)
{
    // The length is the data size as four uppercase hex digits, so "mean 4\n" of 7 bytes gives
    // "0007".
    QByteArray frame = "\x19" + QByteArray::number(data.size(), 16).toUpper().rightJustified(4, '0');
    frame += address + data;
    // The CRC starts at offset 1, leaving out the 0x19 start byte, and covers the length, address
    // and data digits.
    QByteArray crc = QByteArray::number(CMDCrcChecksum::ComputeCrcBrixel(frame, 1, frame.size() - 1), 16)
                         .toUpper()
                         .rightJustified(4, '0');
    // Lets a test check that lower-case CRC digits are accepted as well.
    if (lowerCase)
        crc = crc.toLower();
    // The frame size is 14 plus the data size, so "mean 4\n" gives the 21 bytes that ParseAnswer
    // reports consumed.
    return frame + crc + "\r";
}

// A Gyrenta-framed answer with two hexadecimal length digits and CRC tail.
QByteArray BrxGyrentaAnswer(const QByteArray& lengthBytes, const QByteArray& data)
{
    // The header is five bytes, so the data starts at position 5, where GetAnswerDataLength is
    // called later.
    QByteArray frame = ";" + lengthBytes + '\x02' + '0' + data;
    // Unlike BrxAnswer, this CRC includes the first byte of the frame.
    const unsigned short crc = CMDCrcChecksum::ComputeCrc(frame, 0, frame.size());
    // The 16-bit CRC is split into bits 10 to 15, 5 to 9 and 0 to 4, each ORed with 0x40 into one
    // tail byte, the same three-byte form that CMDBrixelModeTelegram requests are checked against.
    frame += char(0x40 | (crc >> 10));
    frame += char(0x40 | ((crc >> 5) & 0x1F));
    frame += char(0x40 | (crc & 0x1F));
    return frame;
}

// Two uppercase hex digits for the length bytes; the 46-byte mode answers give "2E".
QByteArray BrxHex2(int n)
{
    return QByteArray::number(n, 16).toUpper().rightJustified(2, '0');
}

// Exposes the protected request header and tail so a test can check whether the setters write
// them.
class BrixelProbe : public CMDBrixelTelegram {
public:
    using CMDBrixelTelegram::m_RequestHeader;
    using CMDBrixelTelegram::m_RequestTail;
};

// True when, for each bit from 0 to bits-1, the bit is set exactly if it is listed in expected.
// Bits at or above the bits argument are not checked.
bool BrxSame(const CMDStatusSet& set, int bits, const std::vector<int>& expected)
{
    for (int bit = 0; bit < bits; ++bit) {
        if (set.IsSet(bit) != (std::find(expected.begin(), expected.end(), bit) != expected.end()))
            return false;
    }
    return true;
}

} // namespace

// Checks exact request bytes: 0x18, four length digits, the address "0000", the text, four CRC
// digits and '\n'.
TEST(BrixelRequests, FramesByteForByte)
{
    CMDBrixelPointTelegram point;
    EXPECT_EQ(*point.CreateRequest(),
        QByteArray("\x18"
                   "00050000"
                   "point"
                   "BE8D\n"));
    // 1 start byte, 8 header digits, 5 text bytes, 4 CRC digits and the newline make 19.
    EXPECT_EQ(point.CreateRequest()->size(), 19);
    CMDBrixelVersionTelegram version;
    EXPECT_EQ(*version.CreateRequest(),
        QByteArray("\x18"
                   "00030000"
                   "ver"
                   "C77D\n"));
    EXPECT_FALSE(version.IsBufferForm());
    // The base telegram has no command text, so its request is empty.
    EXPECT_TRUE(CMDBrixelTelegram().CreateRequest()->isEmpty());
    // The base class reports even a well-formed frame as incomplete.
    EXPECT_EQ(CMDBrixelTelegram().ParseAnswer(BrxAnswer("x")), CMDTelegram::ANSWER_INCOMPLETE);

    // Every request's CRC covers the header digits and the text.
    const QByteArray requests[]
        = { *CMDBrixelMultiPointTelegram().CreateRequest(), *CMDBrixelEllipseTelegram().CreateRequest(),
              *CMDBrixelAngsTelegram().CreateRequest(), *CMDBrixelSweepTelegram().CreateRequest(),
              *CMDBrixelAverageGetTelegram().CreateRequest(), *CMDBrixelExtendGetTelegram().CreateRequest(),
              *CMDBrixelCommandSoftwareTypeTelegram().CreateRequest() };
    // "command #" includes its blank, so its length is 9 and its request 23 bytes.
    const char* texts[] = { "mpoint", "elli", "angs", "sweep", "mean", "extend", "command #" };
    for (int i = 0; i < 7; ++i) {
        const QByteArray& r = requests[i];
        const int n = int(qstrlen(texts[i]));
        ASSERT_EQ(r.size(), 14 + n) << texts[i];
        EXPECT_EQ(r.mid(1, 8), QByteArray::number(n, 16).toUpper().rightJustified(4, '0') + "0000");
        EXPECT_EQ(BrxCommand(r), QByteArray(texts[i]));
        // The CRC covers the 8 header digits and the n text bytes from offset 1, for example 13
        // bytes for "sweep".
        EXPECT_EQ(r.mid(9 + n, 4),
            QByteArray::number(CMDCrcChecksum::ComputeCrcBrixel(r, 1, 8 + n), 16)
                .toUpper()
                .rightJustified(4, '0'));
        // Requests end in '\n', while BrxAnswer frames end in '\r'.
        EXPECT_EQ(r.at(13 + n), '\n');
    }

    // The preset dots show that on a BrixelProbe these two setters leave the header and tail
    // buffers unchanged.
    BrixelProbe probe;
    probe.m_RequestHeader = "........";
    probe.SetApplicationRequestHeader(5, 0);
    EXPECT_EQ(probe.m_RequestHeader, QByteArray("........"));
    probe.m_RequestTail = "....";
    probe.SetApplicationRequestTail(0x1234);
    EXPECT_EQ(probe.m_RequestTail, QByteArray("...."));
}

TEST(BrixelRequests, CommandTexts)
{
    CMDBrixelAveragePointTelegram average;
    // The level is written as one hex digit: 0 gives "0" and 10 gives "A".
    EXPECT_EQ(BrxCommand(*average.CreateRequest()), QByteArray("apoint 0 "));
    average.SetAverageLevel(10);
    EXPECT_EQ(BrxCommand(*average.CreateRequest()), QByteArray("apoint A "));
    average.SetAverageLevel(16);
    // A level of 16 produces the same text as 10.
    EXPECT_EQ(BrxCommand(*average.CreateRequest()), QByteArray("apoint A "));

    // Angles are sent in tenths of a degree as a sign or blank and four digits. The fraction is
    // cut toward zero: -12.34 gives -123.4 and then "-0123", and 359.99 gives "3599". Small
    // negatives such as -0.05 become "0000" with a blank sign. The out-of-range values 1000.0 and
    // 1e300 produce "1000".
    const struct {
        double angle;
        const char* text;
    } angles[] = { { 45.0, "spoint 0450 " }, { -12.34, "spoint-0123 " }, { 0.04, "spoint 0000 " },
        { 359.99, "spoint 3599 " }, { -0.05, "spoint 0000 " }, { 1000.0, "spoint 1000 " },
        { -1000.0, "spoint-1000 " }, { 1e300, "spoint 1000 " } };
    for (const auto& a : angles) {
        // A fresh telegram for each angle, so no earlier value carries over.
        CMDBrixelStaticPointTelegram spoint;
        spoint.m_dStaticAngle = a.angle;
        EXPECT_EQ(BrxCommand(*spoint.CreateRequest()), QByteArray(a.text)) << a.angle;
    }

    CMDBrixelCalcTelegram calc;
    // Distances are written times 1000, so 205.0 becomes "205000".
    calc.m_dLaserPrismDistance = 205.0;
    calc.m_dCouplingPrismDistance = 50.0;
    calc.m_dCouplingDiameter = 110.0;
    QByteArray request = *calc.CreateRequest();
    // The text "calc 205000 50000 110000 " is 25 bytes, which is 0x19.
    EXPECT_EQ(request.mid(1, 4), QByteArray("0019"));
    EXPECT_EQ(BrxCommand(request), QByteArray("calc 205000 50000 110000 "));
    calc.m_dCouplingPrismDistance = -0.0019;
    // -0.0019 times 1000 is -1.9, which is cut to "-1".
    EXPECT_EQ(BrxCommand(*calc.CreateRequest()), QByteArray("calc 205000 -1 110000 "));
    // Texts beyond 32 characters are refused: nothing to send.
    calc.m_dLaserPrismDistance = -2000000.0;
    calc.m_dCouplingPrismDistance = -2000000.0;
    calc.m_dCouplingDiameter = -2000000.0;
    EXPECT_TRUE(calc.CreateRequest()->isEmpty());
    // 1e12 times 1000 needs 16 digits, so this text is also too long.
    calc.m_dCouplingDiameter = 1e12;
    EXPECT_TRUE(calc.CreateRequest()->isEmpty());

    CMDBrixelClearTelegram clear;
    // Without a sensor mode the text is the bare keyword.
    EXPECT_EQ(BrxCommand(*clear.CreateRequest()), QByteArray("clear"));
    clear.SetRequestSensorMode(CMDCommon::MEASUREMENT_MODE_2);
    // Modes 2 and 4 add "S", mode 1 adds "M" and mode 3 adds "C".
    EXPECT_EQ(BrxCommand(*clear.CreateRequest()), QByteArray("clear S"));
    clear.SetRequestSensorMode(CMDCommon::MEASUREMENT_MODE_4);
    EXPECT_EQ(BrxCommand(*clear.CreateRequest()), QByteArray("clear S"));
    clear.SetRequestSensorMode(CMDCommon::MEASUREMENT_MODE_1);
    EXPECT_EQ(BrxCommand(*clear.CreateRequest()), QByteArray("clear M"));
    clear.SetRequestSensorMode(CMDCommon::MEASUREMENT_MODE_3);
    EXPECT_EQ(BrxCommand(*clear.CreateRequest()), QByteArray("clear C"));

    CMDBrixelAverageSetTelegram mean;
    mean.SetAverageLevel(3);
    EXPECT_EQ(BrxCommand(*mean.CreateRequest()), QByteArray("mean 3 "));
    mean.SetAverageLevel(8);
    // A level of 8 still produces "mean 3 ".
    EXPECT_EQ(BrxCommand(*mean.CreateRequest()), QByteArray("mean 3 "));

    CMDBrixelExtendSetTelegram extend;
    extend.m_iExtendX = 1500;
    extend.m_iExtendY = -250;
    request = *extend.CreateRequest();
    // "extend 1500 -250 " is 17 bytes, which is 0x11.
    EXPECT_EQ(request.mid(1, 4), QByteArray("0011"));
    EXPECT_EQ(BrxCommand(request), QByteArray("extend 1500 -250 "));
}

TEST(BrixelRequests, ModeAndParametersInGyrentaFraming)
{
    CMDBrixelModeTelegram mode;
    mode.SetMeasurementMode(4);
    const QByteArray request = *mode.CreateRequest();
    // 14 bytes of fixed prefix and command, then three CRC bytes.
    ASSERT_EQ(request.size(), 17);
    EXPECT_EQ(request.left(14), QByteArray::fromRawData("\0\0\0\x08\x02X\x02MODE -v", 14));
    // The CRC covers the first 14 bytes and is spread over three bytes as in BrxGyrentaAnswer.
    const unsigned short crc = CMDCrcChecksum::ComputeCrc(request, 0, 14);
    EXPECT_EQ(request.at(14), char(0x40 | (crc >> 10)));
    EXPECT_EQ(request.at(15), char(0x40 | ((crc >> 5) & 0x1F)));
    EXPECT_EQ(request.at(16), char(0x40 | (crc & 0x1F)));

    // Each case applies setters to a fresh telegram and gives the option text expected after "MODE
    // ". Modes 0 and 6 add nothing, 1 adds "-e", 4 adds "-v" and 5 adds "-r".
    struct Case {
        void (*setup)(CMDBrixelModeTelegram&);
        const char* options;
    };
    const Case cases[] = {
        { [](CMDBrixelModeTelegram& m) { m.SetMeasurementMode(6); }, "" },
        { [](CMDBrixelModeTelegram& m) { m.SetMeasurementMode(0); }, "" },
        { [](CMDBrixelModeTelegram& m) { m.SetMeasurementMode(1); }, "-e" },
        { [](CMDBrixelModeTelegram& m) { m.SetMeasurementMode(5); }, "-r" },
        { [](CMDBrixelModeTelegram& m) {
             m.SetMeasurementMode(4);
             m.SetPlanesAveragingLevel(3);
         },
            "-v-m3" },
        { [](CMDBrixelModeTelegram& m) { m.SetLinearization(true); }, "-l1" },
        { [](CMDBrixelModeTelegram& m) { m.SetLinearization(false); }, "-l0" },
        { [](CMDBrixelModeTelegram& m) {
             // Packet size 779, KStep 8001, TStep 65536 and band range -5 each produce no option.
             m.SetPacketSize(779);
             m.SetKStep(8001);
             m.SetTStep(65536);
             m.SetBandRange(-5);
         },
            "" },
        { [](CMDBrixelModeTelegram& m) { m.SetTStep(65535); }, "-t65535" },
        { [](CMDBrixelModeTelegram& m) {
             // The options come out in a fixed order: clear, band range, mode, or, and. This order
             // does not follow the order of the calls, and the and and or options can both be set.
             m.SetAndOption();
             m.SetOrOption();
             m.SetClearStatWords();
             m.SetMeasurementMode(2);
             m.SetBandRange(8000);
         },
            "-c-f8000-e-o-a" },
    };
    for (const Case& c : cases) {
        CMDBrixelModeTelegram m;
        c.setup(m);
        const QByteArray r = *m.CreateRequest();
        // Skips the six-byte prefix and the three CRC bytes and keeps the command and options.
        EXPECT_EQ(r.mid(6, r.size() - 9), QByteArray("\x02MODE ") + c.options) << c.options;
    }

    const QByteArray params = *CMDBrixelInternalParametersTelegram().CreateRequest();
    // Again a fixed prefix, here 16 bytes, plus three CRC bytes.
    ASSERT_EQ(params.size(), 19);
    EXPECT_EQ(params.left(16), QByteArray::fromRawData("\0\0\0\x0A\x02X\x02VIEW_PARA", 16));
    // Both framed telegrams use an answer timeout of 100.
    EXPECT_EQ(CMDBrixelInternalParametersTelegram().GetAnswerTimeout(), 100);
    EXPECT_EQ(mode.GetAnswerTimeout(), 100);
}

TEST(BrixelFraming, BeginHeaderAndCompleteness)
{
    CMDBrixelTelegram telegram;
    // A null buffer is reported separately from a buffer with no start.
    EXPECT_EQ(telegram.FindApplicationAnswerBegin(nullptr), CMDTelegram::ANSWER_NO_BUFFER);
    // In a run of 0x19 bytes the last one counts as the start, but only when another byte follows
    // it. Three 0x19 bytes alone, an empty buffer or no 0x19 at all give -2, while "ab\x19\x19x"
    // gives 3.
    const struct {
        QByteArray buffer;
        int begin;
    } begins[] = { { "", -2 }, { "\x19\x19\x19", -2 },
        { "\x19\x19"
          "0",
            1 },
        { "ab\x19\x19x", 3 }, { "abc", -2 } };
    for (const auto& b : begins)
        EXPECT_EQ(telegram.FindApplicationAnswerBegin(&b.buffer), b.begin) << b.buffer.toStdString();

    const QByteArray answer = BrxAnswer("mean 4\n");
    CMDBrixelAverageGetTelegram mean;
    // Every strict prefix is incomplete, including the frame without its final byte.
    for (int size = 0; size < answer.size(); ++size)
        EXPECT_EQ(mean.ParseAnswer(answer.left(size)), CMDTelegram::ANSWER_INCOMPLETE) << size;
    EXPECT_EQ(mean.ParseAnswer(answer), 21);
    QByteArray lastByte = answer;
    // Byte 20 is the last byte of the frame; 'Z' in its place is accepted.
    lastByte[20] = 'Z';
    // Leading junk is skipped but counted: 4 junk bytes and the 21-byte frame give 25, and the
    // trailing bytes are left alone.
    EXPECT_EQ(mean.ParseAnswer("junk" + lastByte + "more"), 25);
    EXPECT_EQ(mean.m_iAverageLevel, 4);
    EXPECT_EQ(mean.ParseAnswer(BrxAnswer("mean 5\n", "0000", true)), 21);
    EXPECT_EQ(mean.m_iAverageLevel, 5);

    // Positions 1 to 8 are the length and address digits. A non-hex letter or a blank in any of
    // them fails the header for this telegram.
    for (int i = 1; i <= 8; ++i) {
        QByteArray bad = answer;
        bad[i] = 'g';
        EXPECT_EQ(mean.ParseAnswer(bad), CMDTelegram::ANSWER_INVALID_HEADER) << i;
        bad[i] = ' ';
        EXPECT_EQ(mean.ParseAnswer(bad), CMDTelegram::ANSWER_INVALID_HEADER) << i;
        EXPECT_EQ(mean.CheckHeader(&bad, 0), CMDTelegram::ANSWER_INVALID_HEADER);
    }
    // A null buffer or a negative position gives NO_BUFFER.
    EXPECT_EQ(mean.CheckHeader(nullptr, 0), CMDTelegram::ANSWER_NO_BUFFER);
    EXPECT_EQ(mean.CheckHeader(&answer, -1), CMDTelegram::ANSWER_NO_BUFFER);
    // From position 13 only 8 bytes remain, fewer than the 9-byte header needs.
    EXPECT_EQ(mean.CheckHeader(&answer, 13), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_TRUE(mean.IsApplicationComplete(&answer, -1));
    EXPECT_FALSE(mean.IsApplicationComplete(nullptr, 0));
    EXPECT_EQ(mean.SetApplicationAnswerHeader(nullptr, 0), CMDTelegram::ANSWER_NO_BUFFER);
    // 20 plus 2 passes the 21-byte end of the buffer.
    EXPECT_EQ(mean.SetApplicationAnswerDataBuffer(&answer, 20, 2), CMDTelegram::ANSWER_INCOMPLETE);
    // The tail needs 4 CRC digits and one byte from position 17, which needs 22 bytes.
    EXPECT_EQ(mean.SetApplicationAnswerTail(&answer, 17), CMDTelegram::ANSWER_INCOMPLETE);

    // CRC faults: a wrong digit, a digit that is none.
    QByteArray wrong = answer;
    // The CRC digits start at 9 + 7 = 16. A changed digit gives a CRC error.
    wrong[16] = wrong.at(16) == '0' ? '1' : '0';
    EXPECT_EQ(mean.ParseAnswer(wrong), CMDTelegram::ANSWER_CRC_ERROR);
    wrong = answer;
    // A non-hex CRC digit is also reported as a CRC error, not as a bad character.
    wrong[17] = 'x';
    EXPECT_EQ(mean.ParseAnswer(wrong), CMDTelegram::ANSWER_CRC_ERROR);
    // A length of 65535 waits for its bytes and reads none it has not got.
    EXPECT_EQ(mean.ParseAnswer("\x19"
                               "FFFF0000mean 4"),
        CMDTelegram::ANSWER_INCOMPLETE);
}

TEST(BrixelFraming, CoordinatesAndAddresses)
{
    CMDBrixelTelegram telegram;
    // The raw value is divided by the second argument, so 1500 / 1000 = 1.5. Only -8192 is
    // replaced by the value -999.666; -8191 is divided as usual.
    EXPECT_DOUBLE_EQ(telegram.GetCoordinateValue(-8192, 1000), -999.666);
    EXPECT_DOUBLE_EQ(telegram.GetCoordinateValue(1500, 1000), 1.5);
    EXPECT_DOUBLE_EQ(telegram.GetCoordinateValue(-8191, 10), -819.1);

    // There is no address until an answer has been read.
    EXPECT_EQ(telegram.GetAnswerAddress(), -1);
    // The address is read as decimal: "0010" gives 10, blanks around the digits are allowed, and a
    // hex letter or a sign gives -1.
    const struct {
        const char* address;
        int value;
    } addresses[]
        = { { "0007", 7 }, { "0010", 10 }, { "000A", -1 }, { " 12 ", 12 }, { "-001", -1 }, { "9999", 9999 } };
    for (const auto& a : addresses) {
        CMDBrixelSweepTelegram sweep;
        const QByteArray answer = BrxAnswer("sweep\n", a.address);
        // Checking completeness also stores the address.
        EXPECT_EQ(sweep.IsApplicationComplete(&answer, 0), true);
        EXPECT_EQ(sweep.GetAnswerAddress(), a.value) << a.address;
    }
    CMDBrixelSweepTelegram sweep;
    // 14 + 6 data bytes = 20.
    ASSERT_EQ(sweep.ParseAnswer(BrxAnswer("sweep\n", "0003")), 20);
    // Returns 0 only for the address received; without any answer it reports a wrong size.
    EXPECT_EQ(sweep.ValidateApplicationAnswerHeader(3), 0);
    EXPECT_EQ(sweep.ValidateApplicationAnswerHeader(4), CMDTelegram::ANSWER_INVALID_HEADER);
    EXPECT_EQ(CMDBrixelSweepTelegram().ValidateApplicationAnswerHeader(0), CMDTelegram::ANSWER_WRONG_SIZE);
    EXPECT_TRUE(sweep.GetSupportedValuesSet().IsSet(JXCommonValues::MD_VALUE_ADDRESS));
}

TEST(BrixelMeasurement, ColumnPoints)
{
    CMDBrixelAveragePointTelegram average;
    // Fixed columns: X and Y in thousandths (-1236 becomes -1.236), the angle in tenths (-1800
    // becomes -180.0), then two hex status words.
    QByteArray answer = BrxAnswer("apoint -1236 +0567 -1800 0510 0100");
    ASSERT_EQ(average.ParseAnswer(answer), answer.size());
    EXPECT_DOUBLE_EQ(average.m_dX, -1.236);
    EXPECT_DOUBLE_EQ(average.m_dY, 0.567);
    EXPECT_DOUBLE_EQ(average.m_dAngle, -180.0);
    EXPECT_EQ(average.m_usFirstStatusWord, 0x0510);
    EXPECT_EQ(average.m_usSecondStatusWord, 0x0100);
    // -8192 in the X column gives -999.666 rather than -8.192.
    ASSERT_GT(average.ParseAnswer(BrxAnswer("apoint -8192 +0567 -1800 0510 0100")), 0);
    EXPECT_DOUBLE_EQ(average.m_dX, -999.666);

    // Each field is stored as it is parsed, so a bad field keeps what came before it. A bad Y
    // leaves X at 1.0, and a short second status word leaves the first word parsed. A wrong
    // keyword or a bad X changes nothing. Every case returns ANSWER_UNKNOWN.
    const struct {
        QByteArray data;
        double x, y;
        unsigned short w1;
    } failures[] = {
        { "spoint -1236 +0567 -1800 0510 0100", 5, 5, 0x1111 },
        { "apoint  x236 +0567 -1800 0510 0100", 5, 5, 0x1111 },
        { "apoint  1000 +05z7 -1800 0510 0100", 1.0, 5, 0x1111 },
        { "apoint  1000 +0567 -1800 0510 01", 1.0, 0.567, 0x0510 },
        { "apoint  1000", 1.0, 5, 0x1111 },
        { "apoint", 5, 5, 0x1111 },
    };
    for (const auto& f : failures) {
        CMDBrixelAveragePointTelegram t;
        t.m_dX = t.m_dY = 5;
        t.m_usFirstStatusWord = 0x1111;
        EXPECT_EQ(t.ParseAnswer(BrxAnswer(f.data)), CMDTelegram::ANSWER_UNKNOWN) << f.data.toStdString();
        EXPECT_DOUBLE_EQ(t.m_dX, f.x) << f.data.toStdString();
        EXPECT_DOUBLE_EQ(t.m_dY, f.y) << f.data.toStdString();
        EXPECT_EQ(t.m_usFirstStatusWord, f.w1) << f.data.toStdString();
    }

    CMDBrixelStaticPointTelegram spoint;
    // The static point uses the same columns; "0900" is 90.0 degrees and a blank takes the place
    // of a plus sign.
    answer = BrxAnswer("spoint  0001 -0002  0900 0000 FFFF");
    ASSERT_EQ(spoint.ParseAnswer(answer), answer.size());
    EXPECT_DOUBLE_EQ(spoint.m_dY, -0.002);
    EXPECT_DOUBLE_EQ(spoint.m_dAngle, 90.0);
    EXPECT_EQ(spoint.m_usSecondStatusWord, 0xFFFF);
    CMDBrixelMultiPointTelegram mpoint;
    // Lower-case status words and a trailing blank are accepted.
    answer = BrxAnswer("mpoint  0001 -0002  0900 0000 ffff ");
    ASSERT_EQ(mpoint.ParseAnswer(answer), answer.size());
    EXPECT_EQ(mpoint.m_usSecondStatusWord, 0xFFFF);
    // Each column telegram accepts only its own keyword.
    EXPECT_EQ(
        mpoint.ParseAnswer(BrxAnswer("apoint  0001 -0002  0900 0000 ffff ")), CMDTelegram::ANSWER_UNKNOWN);
}

TEST(BrixelMeasurement, TokenPoint)
{
    CMDBrixelPointTelegram point;
    // The fields are separated by blanks, and a sign also starts a new number: "1236-567" gives X
    // 1.236 and Y -0.567.
    QByteArray answer = BrxAnswer("point 1236-567 900 0510 0100 ");
    ASSERT_EQ(point.ParseAnswer(answer), answer.size());
    EXPECT_DOUBLE_EQ(point.m_dX, 1.236);
    EXPECT_DOUBLE_EQ(point.m_dY, -0.567);
    EXPECT_DOUBLE_EQ(point.m_dAngle, 90.0);
    EXPECT_EQ(point.m_usFirstStatusWord, 0x0510);
    EXPECT_EQ(point.m_usSecondStatusWord, 0x0100);
    EXPECT_FALSE(point.m_bBlankHeader);
    // Without the final blank the second word repeats the first.
    ASSERT_GT(point.ParseAnswer(BrxAnswer("point 1236-567 900 0510 0100")), 0);
    EXPECT_EQ(point.m_usSecondStatusWord, 0x0510);
    // -8192 gives the -999.666 value for the angle as well as for X.
    ASSERT_GT(point.ParseAnswer(BrxAnswer("point -8192 0 -8192 0000 0000 ")), 0);
    EXPECT_DOUBLE_EQ(point.m_dX, -999.666);
    EXPECT_DOUBLE_EQ(point.m_dAngle, -999.666);

    // Every case fails with ANSWER_INVALID_CHAR. x is the X value expected after the parse: it
    // stays 7 when the keyword or X is bad and becomes 1.0 once "1000" has been read.
    const struct {
        QByteArray data;
        double x;
    } failures[] = { { "pint 1 2 3 0000 0000 ", 7 }, { "point x 2 3 0000 0000 ", 7 },
        { "point 1000 y 3 0000 0000 ", 1 }, { "point 1000 2 3 000 0000 ", 1 }, { "point 1000 2 3", 1 },
        { "point", 7 }, { "", 7 } };
    for (const auto& f : failures) {
        CMDBrixelPointTelegram t;
        t.m_dX = 7;
        EXPECT_EQ(t.ParseAnswer(BrxAnswer(f.data)), CMDTelegram::ANSWER_INVALID_CHAR) << f.data.toStdString();
    }
    for (const auto& f : failures) {
        // The empty answer is checked only for its return code.
        if (f.data.isEmpty())
            continue;
        CMDBrixelPointTelegram t;
        t.m_dX = 7;
        t.ParseAnswer(BrxAnswer(f.data));
        EXPECT_DOUBLE_EQ(t.m_dX, f.x) << f.data.toStdString();
    }

    // Blank or NUL digits in the header: the CRC is not trusted.
    QByteArray old = BrxAnswer("point 1 2 3 0000 0000 ", "00 7");
    old[old.size() - 2] = old.at(old.size() - 2) == '0' ? '1' : '0';
    EXPECT_EQ(point.ParseAnswer(old), old.size());
    EXPECT_TRUE(point.m_bBlankHeader);
    QByteArray nul = BrxAnswer("point 1 2 3 0000 0000 ",
        QByteArray("00\0"
                   "7",
            4));
    // The four CRC digits run from size - 5. A NUL in the address lets even non-hex CRC digits
    // pass.
    nul.replace(nul.size() - 5, 4, "zzzz");
    EXPECT_EQ(point.ParseAnswer(nul), nul.size());
    // The same answers to any other request fail the header check.
    CMDBrixelMultiPointTelegram other;
    // Only the point telegram allows blanks in the header.
    EXPECT_EQ(other.ParseAnswer(old), CMDTelegram::ANSWER_INVALID_HEADER);
    // A clean header keeps the CRC check.
    QByteArray clean = BrxAnswer("point 1 2 3 0000 0000 ");
    // With a normal header the CRC is checked again and the flag is cleared.
    clean[clean.size() - 2] = clean.at(clean.size() - 2) == '0' ? '1' : '0';
    EXPECT_EQ(point.ParseAnswer(clean), CMDTelegram::ANSWER_CRC_ERROR);
    EXPECT_FALSE(point.m_bBlankHeader);
    // A non-hex letter in the address still fails the header for the point telegram.
    QByteArray badHeader = BrxAnswer("point 1 2 3 0000 0000 ", "00g7");
    EXPECT_EQ(point.ParseAnswer(badHeader), CMDTelegram::ANSWER_INVALID_HEADER);
}

TEST(BrixelMeasurement, EllipseAndCalc)
{
    CMDBrixelEllipseTelegram elli;
    // The six complex parts are in millionths (1000000 becomes 1.0, 3 becomes 0.000003), the
    // constant and the deviation in thousandths (7500 becomes 7.5, 250 becomes 0.25). The point
    // count is an integer. Eight hex digits hold the two status words.
    QByteArray answer = BrxAnswer("elli 1000000 -2000000 3 -4 5000000 6 7500 36 250 0511ABCD");
    ASSERT_EQ(elli.ParseAnswer(answer), answer.size());
    EXPECT_TRUE(elli.m_bResult);
    EXPECT_DOUBLE_EQ(elli.m_dARe, 1.0);
    EXPECT_DOUBLE_EQ(elli.m_dAIm, -2.0);
    EXPECT_DOUBLE_EQ(elli.m_dBRe, 0.000003);
    EXPECT_DOUBLE_EQ(elli.m_dBIm, -0.000004);
    EXPECT_DOUBLE_EQ(elli.m_dKRe, 5.0);
    EXPECT_DOUBLE_EQ(elli.m_dKIm, 0.000006);
    EXPECT_DOUBLE_EQ(elli.m_dConstant, 7.5);
    EXPECT_EQ(elli.m_iPointCount, 36);
    EXPECT_DOUBLE_EQ(elli.m_dStdDeviation, 0.25);
    EXPECT_EQ(elli.m_usFirstStatusWord, 0x0511);
    EXPECT_EQ(elli.m_usSecondStatusWord, 0xABCD);

    // The bare keyword is accepted as an answer without a result and keeps the earlier values.
    answer = BrxAnswer("elli");
    ASSERT_EQ(elli.ParseAnswer(answer), answer.size());
    EXPECT_FALSE(elli.m_bResult);
    EXPECT_DOUBLE_EQ(elli.m_dARe, 1.0);

    // A bad or missing number, seven status digits and a short keyword are all refused. When any
    // of the nine numbers is bad or missing, ARe and the point count stay as set. The result flag
    // is set exactly when the text starts with "elli ".
    const QByteArray failing[] = { "elli 1 2 3 4 5 6 7 8 x9 00000000", "elli 1 2 3 4 5 6 7 8 9",
        "elli 1 2 3 4 5 6 7 8", "elli 1 2 3 4 5 6 7 8 9 0000000", "ell" };
    for (const QByteArray& data : failing) {
        CMDBrixelEllipseTelegram t;
        t.m_dARe = 42;
        t.m_iPointCount = 3;
        EXPECT_EQ(t.ParseAnswer(BrxAnswer(data)), CMDTelegram::ANSWER_UNKNOWN) << data.toStdString();
        if (!data.startsWith("elli 1 2 3 4 5 6 7 8 9 ")) {
            EXPECT_DOUBLE_EQ(t.m_dARe, 42) << data.toStdString();
            EXPECT_EQ(t.m_iPointCount, 3);
        }
        EXPECT_EQ(t.m_bResult, data.startsWith("elli "));
    }

    CMDBrixelCalcTelegram calc;
    // Four values in thousandths (120 becomes 0.12), then eight hex digits for two status words.
    answer = BrxAnswer("calc 120 -340 560 -780 00010002");
    ASSERT_EQ(calc.ParseAnswer(answer), answer.size());
    EXPECT_DOUBLE_EQ(calc.m_dVerticalGap, 0.12);
    EXPECT_DOUBLE_EQ(calc.m_dVerticalOffset, -0.34);
    EXPECT_DOUBLE_EQ(calc.m_dHorizontalGap, 0.56);
    EXPECT_DOUBLE_EQ(calc.m_dHorizontalOffset, -0.78);
    EXPECT_EQ(calc.m_usSecondStatusWord, 0x0002);
    EXPECT_EQ(calc.ParseAnswer(BrxAnswer("calc 1 2 3 x4 00010002")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(calc.ParseAnswer(BrxAnswer("calc 1 2 3")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(calc.ParseAnswer(BrxAnswer("calx 1 2 3 4 00010002")), CMDTelegram::ANSWER_UNKNOWN);
    // The failed parses left the earlier result in place.
    EXPECT_DOUBLE_EQ(calc.m_dVerticalGap, 0.12);
}

TEST(BrixelMeasurement, AngsClearSweep)
{
    CMDBrixelAngsTelegram angs;
    // The answer is a hex bitmap of angles. With one byte, bits 0 and 7 of 0x81 give 0 and 315
    // degrees.
    QByteArray answer = BrxAnswer("angs 81\n");
    ASSERT_EQ(angs.ParseAnswer(answer), answer.size());
    EXPECT_EQ(angs.CreateAnglesList(), (QLinkedList<double> { 0, 315 }));
    // A second newline fails the parse and empties the angle list.
    EXPECT_EQ(angs.ParseAnswer(BrxAnswer("angs 81\n\n")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_TRUE(angs.CreateAnglesList().isEmpty());

    QByteArray map = "angs ";
    map += "01"; // degree 0
    map += QByteArray(86, '0'); // bytes 1 to 43
    map += "80"; // degree 359
    map += "\n";
    // 5 + 2 + 86 + 2 + 1 = 96 bytes for the 45-byte map.
    ASSERT_EQ(map.size(), 96);
    answer = BrxAnswer(map);
    ASSERT_EQ(angs.ParseAnswer(answer), answer.size());
    // With 45 bytes, bit 0 of the first byte is degree 0 and bit 7 of the last byte is degree 359.
    EXPECT_EQ(angs.CreateAnglesList(), (QLinkedList<double> { 0, 359 }));
    EXPECT_TRUE(angs.IsAnswerDegreeMeasured(359));
    // Only degrees 0 to 359 can be measured.
    EXPECT_FALSE(angs.IsAnswerDegreeMeasured(360));
    EXPECT_FALSE(angs.IsAnswerDegreeMeasured(-1));
    // 360 and -8 are ignored and 17 is added.
    angs.SetRadiusBit(360);
    angs.SetRadiusBit(-8);
    angs.SetRadiusBit(17);
    EXPECT_EQ(angs.CreateAnglesList(), (QLinkedList<double> { 0, 17, 359 }));
    angs.ClearRadiusArray();
    EXPECT_TRUE(angs.CreateAnglesList().isEmpty());
    EXPECT_EQ(angs.ParseAnswer(BrxAnswer("angx 81\n")), CMDTelegram::ANSWER_UNKNOWN);

    CMDBrixelClearTelegram clear;
    // Clear and sweep answers are only an echo of the keyword and a newline.
    EXPECT_GT(clear.ParseAnswer(BrxAnswer("clear\n")), 0);
    EXPECT_EQ(clear.ParseAnswer(BrxAnswer("clean\n")), CMDTelegram::ANSWER_UNKNOWN);
    CMDBrixelSweepTelegram sweep;
    EXPECT_GT(sweep.ParseAnswer(BrxAnswer("sweep\n")), 0);
    EXPECT_EQ(sweep.ParseAnswer(BrxAnswer("swept\n")), CMDTelegram::ANSWER_UNKNOWN);
}

TEST(BrixelSettings, MeanExtendSoftwareTypeVersion)
{
    CMDBrixelAverageGetTelegram get;
    EXPECT_GT(get.ParseAnswer(BrxAnswer("mean 4\n")), 0);
    EXPECT_EQ(get.m_iAverageLevel, 4);
    // A non-digit level is a bad character.
    EXPECT_EQ(get.ParseAnswer(BrxAnswer("mean x\n")), CMDTelegram::ANSWER_INVALID_CHAR);
    // Even in a complete frame, a keyword without a level and newline is reported as incomplete.
    EXPECT_EQ(get.ParseAnswer(BrxAnswer("mean ")), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(get.ParseAnswer(BrxAnswer("main 4\n")), CMDTelegram::ANSWER_UNKNOWN);
    // The level parsed earlier survives the failures.
    EXPECT_EQ(get.m_iAverageLevel, 4);

    CMDBrixelAverageSetTelegram set;
    // A single 0x15 byte is a complete refusal, and any bytes before it are counted in the size
    // consumed.
    EXPECT_EQ(set.ParseAnswer("\x15"), 1);
    EXPECT_FALSE(set.m_bAccepted);
    EXPECT_EQ(set.ParseAnswer("ab\x15"), 3);
    EXPECT_EQ(set.ParseAnswer("ab"), CMDTelegram::ANSWER_INCOMPLETE);
    QByteArray answer = BrxAnswer("mean 3\n");
    // An echo of the setting means it was accepted.
    EXPECT_EQ(set.ParseAnswer(answer), answer.size());
    EXPECT_TRUE(set.m_bAccepted);
    EXPECT_EQ(set.ParseAnswer(BrxAnswer("nope\n")), CMDTelegram::ANSWER_UNKNOWN);

    CMDBrixelExtendGetTelegram extend;
    answer = BrxAnswer("extend 1500 -250 ");
    ASSERT_EQ(extend.ParseAnswer(answer), answer.size());
    EXPECT_EQ(extend.m_iExtendX, 1500);
    EXPECT_EQ(extend.m_iExtendY, -250);
    // A missing second value is refused.
    EXPECT_EQ(extend.ParseAnswer(BrxAnswer("extend 1500")), CMDTelegram::ANSWER_UNKNOWN);
    // A bad token stores 0 in its field: X keeps 77 and Y becomes 0.
    EXPECT_EQ(extend.ParseAnswer(BrxAnswer("extend 77 x ")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(extend.m_iExtendX, 77);
    EXPECT_EQ(extend.m_iExtendY, 0);
    EXPECT_EQ(extend.ParseAnswer(BrxAnswer("extend y 5 ")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(extend.m_iExtendX, 0);
    EXPECT_EQ(extend.ParseAnswer(BrxAnswer("extent 1 2 ")), CMDTelegram::ANSWER_UNKNOWN);
    CMDBrixelExtendSetTelegram extendSet;
    EXPECT_GT(extendSet.ParseAnswer(BrxAnswer("extend\n")), 0);
    EXPECT_EQ(extendSet.ParseAnswer(BrxAnswer("exten\n")), CMDTelegram::ANSWER_UNKNOWN);

    CMDBrixelCommandSoftwareTypeTelegram type;
    // The whole answer is one signed integer ending in '\n' or '\r', with blanks allowed around
    // it.
    EXPECT_GT(type.ParseAnswer(BrxAnswer("-9216\n")), 0);
    EXPECT_EQ(type.m_iSoftwareType, -9216);
    EXPECT_GT(type.ParseAnswer(BrxAnswer(" 12 \r")), 0);
    EXPECT_EQ(type.m_iSoftwareType, 12);
    // No digits, or a letter after them, is refused.
    EXPECT_EQ(type.ParseAnswer(BrxAnswer("")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(type.ParseAnswer(BrxAnswer("\n")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(type.ParseAnswer(BrxAnswer("12a\n")), CMDTelegram::ANSWER_UNKNOWN);

    CMDBrixelVersionTelegram version;
    // The first 8 characters are the serial number and the next 12 the identification. The version
    // is split at the dot. The date and time follow their markers.
    const QByteArray data = "12345678BRIXEL-K4    2.17 DATE: 2019-04-01  TIME: 12:34:56\n";
    answer = BrxAnswer(data);
    ASSERT_EQ(version.ParseAnswer(answer), answer.size());
    EXPECT_EQ(version.m_SerialNumber, QString("12345678"));
    EXPECT_EQ(version.m_Identification, QString("BRIXEL-K4   "));
    EXPECT_EQ(version.m_MajorVersion, QString("2"));
    EXPECT_EQ(version.m_MinorVersion, QString("17"));
    EXPECT_EQ(version.m_Date, QString("2019-04-01"));
    EXPECT_EQ(version.m_Time, QString("12:34:56"));

    // The time marker before the date marker, a missing identification, a missing time marker and
    // an empty answer are all refused. The serial number keeps its earlier value.
    const QByteArray refused[] = { "12345678BRIXEL SENSOR 2.17 TIME: 12:34:56 DATE: 2019-04-01\n",
        "12345678 2.1 DATE: 2019-04-01  TIME: 12:34:56\n", "12345678BRIXEL SENSOR 2.17 DATE: 2019-04-01\n",
        "" };
    for (const QByteArray& r : refused) {
        EXPECT_EQ(version.ParseAnswer(BrxAnswer(r)), CMDTelegram::ANSWER_UNKNOWN) << r.toStdString();
        EXPECT_EQ(version.m_SerialNumber, QString("12345678"));
    }
    // Markers at the end: texts that do not fit keep their values.
    CMDBrixelVersionTelegram tight;
    // With nothing after either marker, the date and time stay empty, but the first 8 characters
    // are still taken as the serial number.
    ASSERT_GT(tight.ParseAnswer(BrxAnswer("ABCDEFGHIJKLMNOPQRSTUVWXYZDATE:TIME:")), 0);
    EXPECT_EQ(tight.m_SerialNumber, QString("ABCDEFGH"));
    EXPECT_TRUE(tight.m_Date.isEmpty());
    EXPECT_TRUE(tight.m_Time.isEmpty());
}

TEST(BrixelGyrentaFramed, ModeAnswers)
{
    // Each field is a letter and four decimal digits: T, K and F give the TStep, KStep and band
    // range 10, 20 and 30. The five characters at 15 hold the and/or option. L, M and B give the
    // linearization, averaging level and packet size. The tail holds the mode between dots.
    const QByteArray head = "T0010K0020F0030..ANDL0001M0003B0512I0002";
    // ZS, L, ZC, RS and RC select modes 2, 1, 3, 4 and 5. An unknown or misplaced marker or an
    // empty tail returns -7 and sets the mode to 0, not back to the 3 set before. The head fields
    // are read either way.
    const struct {
        QByteArray tail;
        int mode;
        bool ok;
    } cases[] = { { "..ZS..", 2, true }, { "..L..", 1, true }, { "..ZC..", 3, true }, { "..RS..", 4, true },
        { "..RC..", 5, true }, { "..XY..", 0, false }, { ".ZS.", 0, false }, { "..ZS.", 0, false },
        { "", 0, false } };
    for (const auto& c : cases) {
        CMDBrixelModeTelegram mode;
        mode.SetMeasurementMode(3);
        const QByteArray data = head + c.tail;
        const QByteArray answer = BrxGyrentaAnswer(BrxHex2(data.size()), data);
        EXPECT_EQ(mode.ParseAnswer(answer), c.ok ? answer.size() : -7) << c.tail.toStdString();
        EXPECT_EQ(mode.m_iMeasurementMode, c.mode) << c.tail.toStdString();
        EXPECT_EQ(mode.m_iTStep, 10);
        EXPECT_EQ(mode.m_iKStep, 20);
        EXPECT_EQ(mode.m_iBandRange, 30);
        EXPECT_TRUE(mode.m_bAndOption);
        EXPECT_EQ(mode.m_iLinearization, 1);
        EXPECT_EQ(mode.m_iPlanesAveragingLevel, 3);
        EXPECT_EQ(mode.m_iPacketSize, 512);
    }
    CMDBrixelModeTelegram mode;
    // "+++OR" at position 15 sets the or option and clears the and option, and L0007 gives
    // linearization 7.
    QByteArray data = QByteArray(head).replace(15, 5, "+++OR").replace(20, 5, "L0007") + "..RS..";
    EXPECT_GT(mode.ParseAnswer(BrxGyrentaAnswer(BrxHex2(data.size()), data)), 0);
    EXPECT_TRUE(mode.m_bOrOption);
    EXPECT_FALSE(mode.m_bAndOption);
    EXPECT_EQ(mode.m_iLinearization, 7);
    data = QByteArray(head).replace(35, 5, "I00x2") + "..ZS..";
    EXPECT_EQ(mode.ParseAnswer(BrxGyrentaAnswer(BrxHex2(data.size()), data)), -7);
    EXPECT_EQ(mode.m_iPacketSize, 512);
    EXPECT_EQ(mode.m_iMeasurementMode, 0);
    // A misplaced "OR" returns -7. The band range read before it stays 30, and the linearization
    // after it becomes -1.
    data = QByteArray(head).replace(15, 5, "..OR.") + "..ZS..";
    EXPECT_EQ(mode.ParseAnswer(BrxGyrentaAnswer(BrxHex2(data.size()), data)), -7);
    EXPECT_EQ(mode.m_iBandRange, 30);
    EXPECT_EQ(mode.m_iLinearization, -1);

    QByteArray field = "M0003";
    int target = 9;
    // The letter must match at the given position and four digits must follow. Otherwise it
    // returns -7 and leaves the target unchanged.
    EXPECT_EQ(mode.ParseParameterIntValue(target, 'M', field, 0), 0);
    EXPECT_EQ(target, 3);
    EXPECT_EQ(mode.ParseParameterIntValue(target, 'L', field, 0), -7);
    EXPECT_EQ(mode.ParseParameterIntValue(target, 'M', field, 1), -7);
    EXPECT_EQ(target, 3);
}

TEST(BrixelGyrentaFramed, InternalParametersCompleteness)
{
    auto numbers = [](int count, const char* each) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += QByteArray(" ") + each;
        return text;
    };
    // Length bytes of a binary header; not used for these answers.
    const QByteArray lengthBytes("\x01\x01", 2);
    // Five values, then Det1 with 13 copies of 1.5 and -0.25, which makes 14 values. Then Inkl 32,
    // with 31 twos before "-3". The last "2-3" splits into 2 and -3, giving the 32 values.
    const QByteArray plain = " SN4711 20190401 123.5 7 8 Det1" + numbers(13, "1.5") + " -0.25 Inkl 32"
        + numbers(31, "2") + "-3 ST 5 ";
    const QByteArray answer = BrxGyrentaAnswer(lengthBytes, plain);
    CMDBrixelInternalParametersTelegram params;
    int position = 5;
    // The data length is found by reading the text from position 5 past the header, not from the
    // length bytes.
    EXPECT_EQ(params.GetAnswerDataLength(&answer, position), plain.size());
    for (int size = 0; size < answer.size(); ++size)
        ASSERT_EQ(params.ParseAnswer(answer.left(size)), CMDTelegram::ANSWER_INCOMPLETE) << size;
    ASSERT_EQ(params.ParseAnswer(answer), answer.size());
    // Bytes after the CRC are not consumed.
    ASSERT_EQ(params.ParseAnswer(answer + "garbage"), answer.size());
    EXPECT_EQ(params.m_LinearizationDate, QString("20190401"));
    EXPECT_DOUBLE_EQ(params.m_dPlainDistance, 123.5);
    EXPECT_EQ(params.m_iFirstInteger, 7);
    EXPECT_EQ(params.m_iSecondInteger, 8);
    ASSERT_EQ(params.m_DetectorTable.size(), 14);
    EXPECT_DOUBLE_EQ(params.m_DetectorTable.last(), -0.25);
    EXPECT_EQ(params.m_iInclinometerCount, 32);
    ASSERT_EQ(params.m_InclinometerTable.size(), 32);
    EXPECT_DOUBLE_EQ(params.m_InclinometerTable.last(), -3);
    EXPECT_EQ(params.m_iSoftwareType, 5);

    // Thirteen numbers in Det1: the count runs into the Inkl section and the
    // answer never completes.
    const QByteArray short13
        = " SN 1 2 3 4 Det1" + numbers(13, "1") + " Inkl 32" + numbers(32, "2") + " ST 5 ";
    const QByteArray shortAnswer = BrxGyrentaAnswer(lengthBytes, short13);
    position = 5;
    // A data length of 0 means the text is not complete, so the answer waits.
    EXPECT_EQ(params.GetAnswerDataLength(&shortAnswer, position), 0);
    EXPECT_EQ(params.ParseAnswer(shortAnswer), CMDTelegram::ANSWER_INCOMPLETE);

    // A sixth token other than Det1: what came before is kept.
    CMDBrixelInternalParametersTelegram det2;
    // "Det2" is the sixth token, so parsing stops with a bad character after the five values
    // before it have been stored.
    const QByteArray wrong
        = " SN9 D8 1.5 2 3 Det2 Det1" + numbers(14, "1") + " Inkl" + numbers(33, "2") + " ST 5 ";
    EXPECT_EQ(det2.ParseAnswer(BrxGyrentaAnswer(lengthBytes, wrong)), CMDTelegram::ANSWER_INVALID_CHAR);
    EXPECT_EQ(det2.m_SerialNumber, QString("SN9"));
    EXPECT_EQ(det2.m_LinearizationDate, QString("D8"));
    EXPECT_DOUBLE_EQ(det2.m_dPlainDistance, 1.5);
    EXPECT_EQ(det2.m_iFirstInteger, 2);
    EXPECT_EQ(det2.m_iSecondInteger, 3);
    EXPECT_TRUE(det2.m_DetectorTable.isEmpty());

    // A null buffer or name is refused.
    EXPECT_FALSE(params.CheckParameter(nullptr, position, "Det1", 1));
    EXPECT_FALSE(params.CheckParameter(&answer, position, nullptr, 1));
    position = 0;
    const QByteArray tail = "Det1 12.5.7 3";
    // Two numbers are asked for after Det1 and the call fails.
    EXPECT_FALSE(params.CheckParameter(&tail, position, "Det1", 2));
    EXPECT_TRUE(params.CheckParameter(&tail, position, "Det1", 1));
    // The position ends at 11, just past the token "12.5.7".
    EXPECT_EQ(position, 11);
}

TEST(BrixelStatus, BitsAndPositions)
{
    CMDBrixelTelegramStatus status;
    // 0x0300 in the second word sets bits 1 and 2, while an all-ones first word with 0x0400 sets
    // none.
    EXPECT_TRUE(BrxSame(status.LaserStatus(0, 0x0300), 16, { 1, 2 }));
    EXPECT_TRUE(BrxSame(status.LaserStatus(0xFFFF, 0x0400), 16, {}));
    const CMDCommon::EDeviceStatus none = CMDCommon::DEVICE_STATUS_DATA_WRITE_FAILED;
    // 0x0511 in the first word sets bits 0, 1, 2 and 4; the status passed as none adds no bit
    // here.
    EXPECT_TRUE(BrxSame(status.DeviceStatus(0x0511, 0, none), 44, { 0, 1, 2, 4 }));
    EXPECT_TRUE(BrxSame(status.DeviceStatus(0, 0, none), 44, {}));
    // 0x1800, 0x1000 and 0x0800 each give bit 11 with the auto-start status.
    for (unsigned short w2 : { 0x1800, 0x1000, 0x0800 })
        EXPECT_TRUE(BrxSame(status.DeviceStatus(0, w2, CMDCommon::DEVICE_STATUS_AUTO_START), 44, { 11 }))
            << w2;
    // 0x2000 with the device-off status sets bits 5 and 36; the ready status alone sets bit 40.
    EXPECT_TRUE(BrxSame(status.DeviceStatus(0, 0x2000, CMDCommon::DEVICE_STATUS_DEVICE_OFF), 44, { 5, 36 }));
    EXPECT_TRUE(BrxSame(status.DeviceStatus(0, 0, CMDCommon::DEVICE_STATUS_DEVICE_READY), 44, { 40 }));

    // Both coordinates within 1.0 give 5, up to 3.0 gives 4, and beyond 3.0 on either axis gives
    // 2. 0x0010 or 0x0400 in the second word gives 1, as does the -999.666 value even with 0x0800.
    // 0x0800 and 0x00CF give 5.
    const struct {
        double x, y;
        unsigned short w2;
        int position;
    } positions[] = { { 1.0, -1.0, 0, 5 }, { 1.001, 0, 0, 4 }, { 3.0, 3.0, 0, 4 }, { 3.001, 0, 0, 2 },
        { 0, -3.001, 0, 2 }, { 0, 0, 0x0010, 1 }, { 0, 0, 0x0400, 1 }, { 0, 0, 0x0800, 5 },
        { 0, 0, 0x00CF, 5 }, { -999.666, 0, 0, 1 }, { 0, -999.666, 0x0800, 1 } };
    for (const auto& p : positions)
        EXPECT_EQ(status.LaserPosition(p.x, p.y, 0xFFFF, p.w2), p.position)
            << p.x << " " << p.y << " " << p.w2;
}
