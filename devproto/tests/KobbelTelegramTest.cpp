/*
 * Checks how the Kobbel telegram classes build request frames and read the box's answer frames.
 * Two local helpers build the expected bytes: one frames and sums an answer body, the other joins
 * raw head bytes with request text. Each case feeds a fresh telegram a buffer through ParseAnswer
 * and then reads its getters, because the charge, version and result are only filled in by a
 * parse. A positive ParseAnswer return counts the bytes up to the end of the frame, and negative
 * returns are CMDTelegram status codes.
 */
#include "common/JXCommonValues.h"
#include "devproto/CMDKobbelChangeBaudrateTelegram.h"
#include "devproto/CMDKobbelChargeStateTelegram.h"
#include "devproto/CMDKobbelCheckTelegram.h"
#include "devproto/CMDKobbelGyrentaModeTelegram.h"
#include "devproto/CMDKobbelOemSensorTelegram.h"
#include "devproto/CMDKobbelPassThroughPlusTelegram.h"
#include "devproto/CMDKobbelPassThroughTelegram.h"
#include "devproto/CMDKobbelPingTelegram.h"
#include "devproto/CMDKobbelVersionTelegram.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <memory>

namespace {

// The box's answer frame, summed here byte by byte.
QByteArray KobbelAnswer(const QByteArray& body, bool lowerCase = false)
{
    QByteArray frame(";;;");
    frame += '\0';
    frame += char(body.size());
    frame += '\x02';
    frame += 'G';
    frame += body;
    // The sum starts at the zero byte after ";;;". For "ACK" it is 0+3+2+71+65+67+75 = 283, and
    // 283 & 0xFF gives 0x1B.
    unsigned int sum = 0;
    for (int i = 3; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame.at(i));
    // rightJustified pads a small sum to two digits, so 0x0A is written as "0A".
    QByteArray digits = QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0');
    frame += '+' + (lowerCase ? digits.toLower() : digits.toUpper());
    return frame;
}

// Head bytes may be zero, so they are appended one at a time rather than written in a literal,
// where a zero would end the text.
QByteArray KobbelRequestBytes(std::initializer_list<int> head, const char* text)
{
    QByteArray bytes;
    for (int b : head)
        bytes += char(b);
    return bytes + text;
}

} // namespace

TEST(KobbelTelegramTest, RequestsCarryTheirWordAndSum)
{
    // For Ping the head gives 0+0+0+4+2+71 = 77 and "PING" adds 302. That makes 379, and 379 &
    // 0xFF = 0x7B. The fourth byte is the word length.
    EXPECT_EQ(*CMDKobbelPingTelegram().CreateRequest(), KobbelRequestBytes({ 0, 0, 0, 4, 2 }, "GPING+7B"));
    EXPECT_EQ(*CMDKobbelCheckTelegram().CreateRequest(), KobbelRequestBytes({ 0, 0, 0, 5, 2 }, "GCHECK+AC"));

    // Each case pairs a telegram factory with the word its request must carry and the timeout it
    // must report. The baud-rate telegram maps 19200, 38400, 57600 and 115200 to codes 1 to 4.
    struct Case {
        std::function<std::unique_ptr<CMDKobbelTelegram>()> make;
        QByteArray word;
        int timeout;
    };
    const Case cases[] = {
        { [] { return std::make_unique<CMDKobbelChargeStateTelegram>(); }, "CHARGE", 100 },
        { [] { return std::make_unique<CMDKobbelOemSensorTelegram>(); }, "OEM_SEN", 100 },
        { [] { return std::make_unique<CMDKobbelPassThroughTelegram>(); }, "PASS", 100 },
        { [] { return std::make_unique<CMDKobbelPassThroughPlusTelegram>(); }, "PPLUS", 100 },
        { [] { return std::make_unique<CMDKobbelGyrentaModeTelegram>(); }, "GYR_MOD", 100 },
        { [] { return std::make_unique<CMDKobbelVersionTelegram>(); }, "VERS", 400 },
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(115200); }, "BRATE4", 100 },
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(19200); }, "BRATE1", 100 },
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(38400); }, "BRATE2", 100 },
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(57600); }, "BRATE3", 100 },
        // Rates without a code of their own ask for the default.
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(9600); }, "BRATE0", 100 },
        { [] { return std::make_unique<CMDKobbelChangeBaudrateTelegram>(4800); }, "BRATE0", 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.constData());
        auto telegram = c.make();
        EXPECT_FALSE(telegram->IsBufferForm());
        const QByteArray request = *telegram->CreateRequest();
        // Nine bytes surround the word: five head bytes, 'G', '+' and two sum digits.
        ASSERT_EQ(request.size(), c.word.size() + 9);
        EXPECT_EQ(request.left(6), KobbelRequestBytes({ 0, 0, 0, c.word.size(), 2 }, "G"));
        EXPECT_EQ(request.mid(6, c.word.size()), c.word);
        unsigned int sum = 0;
        // The sum is rebuilt as in KobbelAnswer, from index 3 up to the '+'. Requests must show it
        // in upper case.
        for (int i = 3; i < 6 + c.word.size(); ++i)
            sum += static_cast<unsigned char>(request.at(i));
        EXPECT_EQ(
            request.right(3), "+" + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0'));
        // Only the version telegram waits 400. Every other row waits 100.
        EXPECT_EQ(telegram->GetAnswerTimeout(), c.timeout);
    }
    // The base itself builds nothing and waits.
    CMDKobbelTelegram base;
    // The base answers even a well-formed ACK with ANSWER_INCOMPLETE, so finishing a parse is left
    // to the subclasses.
    EXPECT_TRUE(base.CreateRequest()->isEmpty());
    EXPECT_EQ(base.ParseAnswer(KobbelAnswer("ACK")), CMDTelegram::ANSWER_INCOMPLETE);
    // 11 maps to the digit 'B'. 16 lies past the last hex digit and yields 0.
    EXPECT_EQ(base.CharToAsciiHex(11), 'B');
    EXPECT_EQ(base.CharToAsciiHex(16), 0);
}

TEST(KobbelTelegramTest, AnswersAreFoundCheckedAndRefused)
{
    const QByteArray ack = KobbelAnswer("ACK");
    // The frame is thirteen bytes: seven head bytes, three body bytes and "+1B". The edits below
    // rely on this: index 6 is the 'G' and index 12 is the last sum digit.
    ASSERT_EQ(ack, QByteArray(";;;\0\x03\x02GACK+1B", 13));

    struct Case {
        const char* name;
        QByteArray received;
        int status;
    };
    QByteArray zeroInBody = KobbelAnswer(QByteArray("A\0K", 3));
    QByteArray badDigit = ack;
    // 'X' is no hex digit, so the sum cannot be read at all. This is reported as an invalid
    // character, not a sum error.
    badDigit[12] = 'X';
    QByteArray wrongSum = ack;
    // 'C' is a valid digit, but it gives 0x1C against the true 0x1B.
    wrongSum[12] = 'C';
    QByteArray badHeader = KobbelAnswer("ACK");
    badHeader[6] = 'H';
    // The length byte is '+': no frame can be right.
    const QByteArray plusLength = KobbelAnswer(QByteArray(43, 'x'));
    // Leading bytes are skipped but counted in the return, while trailing bytes are not. "xx;;"
    // plus the 13-byte ACK gives 17, even with five ';' in a row.
    const Case cases[] = {
        { "nothing", QByteArray(), CMDTelegram::ANSWER_NO_BUFFER },
        { "one byte", ack.left(1), CMDTelegram::ANSWER_INCOMPLETE },
        { "ten bytes", ack.left(10), CMDTelegram::ANSWER_INCOMPLETE },
        { "all but the last digit", ack.left(12), CMDTelegram::ANSWER_INCOMPLETE },
        { "noise only", QByteArray(40, ';'), CMDTelegram::ANSWER_INCOMPLETE },
        { "noise, then the answer", "xx;;" + ack + "tail", 4 + 13 },
        { "plus in the body", KobbelAnswer("A+K"), CMDTelegram::ANSWER_WRONG_SIZE },
        { "plus as length", plusLength, CMDTelegram::ANSWER_WRONG_SIZE },
        { "zero length", QByteArray(";;;\0\0\x02G+4900", 13), CMDTelegram::ANSWER_WRONG_SIZE },
        { "zero in the body", zeroInBody, CMDTelegram::ANSWER_INVALID_CHAR },
        { "non-hex digit", badDigit, CMDTelegram::ANSWER_INVALID_CHAR },
        { "wrong sum", wrongSum, CMDTelegram::ANSWER_CRC_ERROR },
        { "wrong address", badHeader, CMDTelegram::ANSWER_INVALID_HEADER },
        { "another body", KobbelAnswer("ACKS"), CMDTelegram::ANSWER_UNKNOWN },
        { "refusal", KobbelAnswer("NAK"), CMDTelegram::ANSWER_UNKNOWN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDKobbelPingTelegram telegram;
        // A new telegram per case keeps any stored answer from carrying over.
        EXPECT_EQ(telegram.ParseAnswer(c.received), c.status);
        // A checked answer of another body stays stored: "ACKS" still reads as acknowledged.
        EXPECT_EQ(telegram.GetResult(), c.status >= 0 || c.received == KobbelAnswer("ACKS"));
    }
    // Digits in lower case are accepted.
    CMDKobbelPassThroughTelegram lower;
    // 13 is the whole frame, so the lower-case "1b" passes the sum check.
    EXPECT_EQ(lower.ParseAnswer(KobbelAnswer("ACK", true)), 13);
    EXPECT_TRUE(lower.GetResult());
}

TEST(KobbelTelegramTest, AnAnswerInPiecesIsReadOnUntilComplete)
{
    // After the first pieces the tail's '+' has not come yet.
    const QByteArray answer = "\x7f" + KobbelAnswer("Version 2.10");
    CMDKobbelVersionTelegram telegram;
    // Every prefix must answer INCOMPLETE rather than an error, from the lone 0x7f byte up to all
    // but the last sum digit. A caller can thus keep appending and parse again.
    for (int length = 1; length < answer.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_EQ(telegram.ParseAnswer(answer.left(length)), CMDTelegram::ANSWER_INCOMPLETE);
    }
    // The return is 23: the leading 0x7f plus the 22-byte frame. "2.10" reads as 210.
    EXPECT_EQ(telegram.ParseAnswer(answer), answer.size());
    EXPECT_EQ(telegram.GetVersionNumber(), 210);
}

TEST(KobbelTelegramTest, ChargeAnswers)
{
    struct Case {
        QByteArray body;
        int parse;
        int charge;
        int status;
    };
    // Returns are frame sizes: seven head bytes, the body and three tail bytes, e.g. 22 for the
    // 12-byte critical body. The status steps down as 85→75, 50→50, 49→25 and 24→0, so 50 and 49
    // sit on either side of a step. -2 marks the critical body and -1 an unreadable one.
    const Case cases[] = {
        { "85%", 13, 85, 75 },
        { "50%", 13, 50, 50 },
        { "49%", 13, 49, 25 },
        { "24%", 13, 24, 0 },
        { "CRITIICAL 5%", 22, -2, -2 },
        { "abc%", 14, -1, -1 },
        // Refused for want of a '%', yet the stored body tells the state.
        { "CRITIICAL", CMDTelegram::ANSWER_UNKNOWN, -2, -2 },
        { "%", CMDTelegram::ANSWER_UNKNOWN, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.constData());
        CMDKobbelChargeStateTelegram telegram;
        EXPECT_EQ(telegram.ParseAnswer(KobbelAnswer(c.body)), c.parse);
        EXPECT_EQ(telegram.GetChargeState(), c.charge);
        EXPECT_EQ(telegram.GetKobbelBattStatus(), c.status);
    }
    // A frame cut before its last digit stores nothing, leaving the charge at -1.
    CMDKobbelChargeStateTelegram broken;
    EXPECT_EQ(broken.ParseAnswer(KobbelAnswer("85%").left(12)), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(broken.GetChargeState(), -1);
    // The battery level must be in the supported set, checked both directly and as a subset.
    const CJXValueSet values = CMDKobbelChargeStateTelegram::GetSupportedValuesSet();
    EXPECT_TRUE(values.IsSet(JXCommonValues::MD_VALUE_KOBBEL_BATTERY_LEVEL));
    EXPECT_TRUE(values.IsIncluded(CJXValueSet() << JXCommonValues::MD_VALUE_KOBBEL_BATTERY_LEVEL));
}

TEST(KobbelTelegramTest, VersionAnswers)
{
    struct Case {
        QByteArray body;
        int parse;
        int version;
    };
    // "Version x" is accepted as a 19-byte frame but has no number, so it yields 0. The word must
    // be exactly "Version", with a capital V and more text after it.
    const Case cases[] = {
        { "Version 2.10", 22, 210 },
        { "Version 3.04", 22, 304 },
        { "Version x", 19, 0 },
        { "Version", CMDTelegram::ANSWER_UNKNOWN, -1 },
        { "Versio 2", CMDTelegram::ANSWER_UNKNOWN, -1 },
        { "version 2.10", CMDTelegram::ANSWER_UNKNOWN, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.constData());
        CMDKobbelVersionTelegram telegram;
        // -1 is the value before any parse.
        EXPECT_EQ(telegram.GetVersionNumber(), -1);
        EXPECT_EQ(telegram.ParseAnswer(KobbelAnswer(c.body)), c.parse);
        EXPECT_EQ(telegram.GetVersionNumber(), c.version);
    }
    // A refused answer after an accepted one leaves no version.
    CMDKobbelVersionTelegram telegram;
    ASSERT_EQ(telegram.ParseAnswer(KobbelAnswer("Version 3.04")), 22);
    // Replacing '+' by '-' leaves the frame without its '+'. The refused parse then clears the
    // version that the earlier parse stored.
    EXPECT_EQ(
        telegram.ParseAnswer(KobbelAnswer("Version 3.04").replace("+", "-")), CMDTelegram::ANSWER_WRONG_SIZE);
    EXPECT_EQ(telegram.GetVersionNumber(), -1);
}
