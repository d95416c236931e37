/*
 * Tests the shared helpers of CMDTelegram: base defaults, answer status texts, hex conversion,
 * searches, bounds-checked field reads and copies, token parsing and bounded formatting. The
 * expected results fix the rules for bad input. Out-of-range positions and null pointers give -1
 * or false, and leave the target unchanged in most cases. Some number parses reset the value to 0
 * on a bad text instead. A subclass shows how clearing m_iBufferForm switches a telegram from
 * buffer form to byte-array form.
 */
#include "devproto/CMDTelegram.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

// A byte-array request as the sensor families build them.
class TelegramTestRequest : public CMDTelegram {
public:
    // Clearing m_iBufferForm makes IsBufferForm false.
    TelegramTestRequest() { m_iBufferForm = 0; }
    // Needs at least three bytes and then reports three consumed, so the test can see the override
    // called through a base reference.
    int ParseAnswer(const QByteArray& answer) override { return answer.size() < 3 ? ANSWER_INCOMPLETE : 3; }
};

} // namespace

TEST(CMDTelegram, BaseDefaults)
{
    CMDTelegram telegram;
    EXPECT_TRUE(telegram.IsBufferForm());
    ASSERT_NE(telegram.CreateRequest(), nullptr);
    EXPECT_TRUE(telegram.CreateRequest()->isEmpty());
    // Repeated calls return the same pointer, so the request is held by the telegram itself.
    EXPECT_EQ(telegram.CreateRequest(), telegram.CreateRequest());
    ASSERT_NE(telegram.CreateReqMDB(), nullptr);
    EXPECT_EQ(telegram.CreateReqMDB()->Size(), 0);
    // The base parser reports 0 for any answer, in both forms.
    EXPECT_EQ(telegram.ParseAnswer(QByteArray("xyz")), 0);
    EXPECT_EQ(telegram.ParseAnsMDB(CMDBuffer(4)), 0);
    EXPECT_EQ(telegram.GetAnswerTimeout(), 100);
    EXPECT_TRUE(CMDTelegram::GetSupportedValuesSet().IsClear());

    TelegramTestRequest request;
    CMDTelegram& base = request;
    EXPECT_FALSE(base.IsBufferForm());
    EXPECT_EQ(base.ParseAnswer("ab"), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(base.ParseAnswer("abcd"), 3);
}

TEST(CMDTelegram, AnswerStatusTexts)
{
    CMDTelegram telegram;
    const char* texts[] = { "Answer ok.", "Checksum or CRC error.", "Telegram is incomplete.", "Wrong size.",
        "Data header is invalid.", "Data contains invalid char.", "No input/output buffer.",
        "Unknown answer.", "Unknown data header." };
    // The status -i gives the i-th text: 0 is "Answer ok." and -8 "Unknown data header.".
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(telegram.GetAnswerStatusDescription(static_cast<CMDTelegram::EAnswerStatus>(-i)),
            QString(texts[i]));
    // Positive codes, codes below -8 and the smallest int all get the fallback text.
    for (int code : { 1, 5, -9, -100, -2147483647 - 1 })
        EXPECT_EQ(telegram.GetAnswerStatusDescription(static_cast<CMDTelegram::EAnswerStatus>(code)),
            QString("Unknown EAnswerStatus"))
            << code;
}

TEST(CMDTelegram, HexBothWays)
{
    CMDTelegram t;
    char out[5] = "....";
    // Four upper-case digits, zero-padded: 0x0A5F gives "0A5F".
    t.Short2Ascii(0x0A5F, out);
    EXPECT_STREQ(out, "0A5F");
    t.Short2Ascii(0xFFFF, out);
    EXPECT_STREQ(out, "FFFF");
    char two[3] = "..";
    t.Byte2Ascii(0xC3, two);
    EXPECT_STREQ(two, "C3");
    t.Byte2Ascii(0x07, two);
    EXPECT_STREQ(two, "07");
    // A null output buffer is tolerated.
    t.Short2Ascii(1, nullptr);
    t.Byte2Ascii(1, nullptr);

    // Hex letters are read in either case.
    EXPECT_EQ(t.Ascii2Short("0a5f"), 0x0A5F);
    EXPECT_EQ(t.Ascii2Short("0A5F"), 0x0A5F);
    EXPECT_EQ(t.Ascii2Short("FFFF"), 0xFFFF);
    EXPECT_EQ(t.Ascii2Short(nullptr), 0);
    EXPECT_EQ(t.Ascii2Byte("c3"), 0xC3);
    EXPECT_EQ(t.Ascii2Byte(nullptr), 0);
    // Characters are not checked: 'G' counts 'G' - 55 = 16, masked to the width.
    EXPECT_EQ(t.Ascii2Byte("0G"), 0x10);
    // 'G' counts 16 in the high digit: 16 * 16 = 0x100, masked to 8 bits, gives 0x00.
    EXPECT_EQ(t.Ascii2Byte("G0"), 0x00);
    // Every 0x0123rd value from 0 to 0xFFFF must survive the round trip unchanged.
    for (unsigned int v = 0; v <= 0xFFFF; v += 0x0123) {
        t.Short2Ascii(static_cast<unsigned short>(v), out);
        ASSERT_EQ(t.Ascii2Short(out), v);
    }
}

TEST(CMDTelegram, FindStringStopsAtZeroByte)
{
    CMDTelegram t;
    const QByteArray text("ab;OK;cd", 8);
    EXPECT_EQ(t.FindString(text, 0, "OK"), 3);
    // A search that starts on the match itself still finds it.
    EXPECT_EQ(t.FindString(text, 3, "OK"), 3);
    EXPECT_EQ(t.FindString(text, 4, "OK"), -1);
    EXPECT_EQ(t.FindString(text, 0, "XY"), -1);
    EXPECT_EQ(t.FindString(text, 0, nullptr), -1);
    EXPECT_EQ(t.FindString(text, 7, "cd"), -1); // does not fit behind the start
    EXPECT_EQ(t.FindString(text, 6, "cd"), 6);
    // Negative starts, starts beyond the end (even with an empty pattern) and empty arrays all
    // give -1.
    EXPECT_EQ(t.FindString(text, -1, "ab"), -1);
    EXPECT_EQ(t.FindString(text, 9, ""), -1);
    EXPECT_EQ(t.FindString(QByteArray(), 0, "a"), -1);

    const QByteArray zero("ab\0OK", 5);
    // The search stops at the zero byte at index 2; started behind it, at 3, it finds "OK".
    EXPECT_EQ(t.FindString(zero, 0, "OK"), -1);
    EXPECT_EQ(t.FindString(zero, 3, "OK"), 3);
}

TEST(CMDTelegram, FindCharAndSeparator)
{
    CMDTelegram t;
    const QByteArray text("12+34 5-6");
    EXPECT_EQ(t.FindChar(&text, 0, '+'), 2);
    EXPECT_EQ(t.FindChar(&text, 3, '+'), -1);
    // The last index is searchable; one past it is not.
    EXPECT_EQ(t.FindChar(&text, 8, '6'), 8);
    EXPECT_EQ(t.FindChar(&text, 9, '6'), -1);
    EXPECT_EQ(t.FindChar(&text, -1, '1'), -1);
    EXPECT_EQ(t.FindChar(nullptr, 0, '1'), -1);
    // '+', ' ' and '-' count as separators: from 0 the '+' at 2, from 3 the space at 5, from 6 the
    // '-' at 7.
    EXPECT_EQ(t.FindSeparator(&text, 0), 2);
    EXPECT_EQ(t.FindSeparator(&text, 3), 5);
    EXPECT_EQ(t.FindSeparator(&text, 6), 7);
    EXPECT_EQ(t.FindSeparator(&text, 8), -1);
    EXPECT_EQ(t.FindSeparator(&text, 9), -1);
    EXPECT_EQ(t.FindSeparator(&text, -5), -1);
    EXPECT_EQ(t.FindSeparator(nullptr, 0), -1);
}

TEST(CMDTelegram, FieldsMustLieInsideTheArray)
{
    CMDTelegram t;
    int value = 99;
    // The field is start and length within the array; surrounding spaces and a sign are accepted.
    EXPECT_TRUE(t.SetInteger(value, QByteArray(" 42 "), 0, 4));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(t.SetInteger(value, QByteArray("x-17"), 1, 3));
    EXPECT_EQ(value, -17);
    EXPECT_TRUE(t.SetInteger(value, QByteArray("+8"), 0, 2));
    EXPECT_EQ(value, 8);
    // A field that is not a number fails and sets the value to 0.
    EXPECT_FALSE(t.SetInteger(value, QByteArray("4x"), 0, 2));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.SetInteger(value, QByteArray("   "), 0, 3));
    EXPECT_EQ(value, 0);

    value = 99;
    // A field outside the array fails too, but leaves the value unchanged at 99. A huge length
    // must fail rather than reach past the end.
    EXPECT_FALSE(t.SetInteger(value, QByteArray("123"), 2, 2));
    EXPECT_FALSE(t.SetInteger(value, QByteArray("123"), -1, 2));
    EXPECT_FALSE(t.SetInteger(value, QByteArray("123"), 0, -1));
    EXPECT_FALSE(t.SetInteger(value, QByteArray("123"), 1, 0x7FFFFFFF));
    EXPECT_EQ(value, 99);

    QString text = "keep";
    // Bytes are read as Latin-1, so 0xE9 becomes one character.
    EXPECT_TRUE(t.SetString(text, QByteArray("ab c \xE9"), 1, 5));
    EXPECT_EQ(text, QString::fromLatin1("b c \xE9"));
    text = "keep";
    EXPECT_FALSE(t.SetString(text, QByteArray("abc"), 2, 2));
    EXPECT_FALSE(t.SetString(text, QByteArray("abc"), -1, 1));
    EXPECT_FALSE(t.SetString(text, QByteArray("abc"), 0x7FFFFFFF, 1));
    EXPECT_EQ(text, QString("keep"));
    // A zero-length field at the very end succeeds and gives an empty string.
    EXPECT_TRUE(t.SetString(text, QByteArray("abc"), 3, 0));
    EXPECT_EQ(text, QString());
}

TEST(CMDTelegram, CopiesNeverLeaveTheArray)
{
    CMDTelegram t;
    const unsigned char source[] = { 1, 2, 3, 4 };
    QByteArray array(4, '\0');
    // Writes that would run past the end fail and leave the array unchanged. The array never
    // grows.
    EXPECT_FALSE(t.CopyToByteArray(&array, 2, source, 3));
    EXPECT_EQ(array, QByteArray(4, '\0'));
    EXPECT_FALSE(t.CopyToByteArray(&array, -1, source, 2));
    EXPECT_FALSE(t.CopyToByteArray(&array, 1, source, 0x7FFFFFFF));
    EXPECT_FALSE(t.CopyToByteArray(nullptr, 0, source, 1));
    EXPECT_FALSE(t.CopyToByteArray(&array, 0, nullptr, 1));
    EXPECT_EQ(array, QByteArray(4, '\0'));
    EXPECT_EQ(array.size(), 4);
    EXPECT_TRUE(t.CopyToByteArray(&array, 1, source, 3));
    EXPECT_EQ(array, QByteArray("\x00\x01\x02\x03", 4));
    // A zero count, even at the end, succeeds. A negative count also succeeds and copies nothing.
    EXPECT_TRUE(t.CopyToByteArray(&array, 4, source, 0));
    EXPECT_TRUE(t.CopyToByteArray(&array, 0, source, -2));
    EXPECT_EQ(array, QByteArray("\x00\x01\x02\x03", 4));

    unsigned char out[4] = { 9, 9, 9, 9 };
    // Failed reads leave the output untouched; the successful one copies bytes 1 to 3 and leaves
    // out[3] at 9.
    EXPECT_FALSE(t.CopyFromByteArray(&array, 2, out, 3));
    EXPECT_FALSE(t.CopyFromByteArray(&array, -2, out, 3));
    EXPECT_FALSE(t.CopyFromByteArray(nullptr, 0, out, 1));
    EXPECT_FALSE(t.CopyFromByteArray(&array, 0, nullptr, 1));
    EXPECT_FALSE(t.CopyFromByteArray(&array, 0x7FFFFFFF, out, 2));
    EXPECT_EQ(out[0], 9);
    EXPECT_TRUE(t.CopyFromByteArray(&array, 1, out, 3));
    EXPECT_EQ(std::memcmp(out, "\x01\x02\x03\x09", 4), 0);
}

TEST(CMDTelegram, TokensEndAtTheNextSeparator)
{
    CMDTelegram t;
    const QByteArray spaced("+12 -3 ", 7);
    QString token;
    int position = 0;
    // Reads from the position up to the next separator. A space is skipped, so "+12 " leaves the
    // position at 4.
    EXPECT_TRUE(t.ParseStringValue(token, &spaced, position));
    EXPECT_EQ(token, QString("+12"));
    EXPECT_EQ(position, 4);
    EXPECT_TRUE(t.ParseStringValue(token, &spaced, position));
    EXPECT_EQ(token, QString("-3"));
    EXPECT_EQ(position, 7);
    // At the end of the array nothing more is taken and the position stays.
    EXPECT_FALSE(t.ParseStringValue(token, &spaced, position));
    EXPECT_EQ(position, 7);

    const QByteArray signs("+12-3");
    position = 0;
    // Here '-' ends "+12" but starts the next value, so the position stops on it, at 3, instead of
    // after it.
    EXPECT_TRUE(t.ParseStringValue(token, &signs, position));
    EXPECT_EQ(token, QString("+12"));
    EXPECT_EQ(position, 3);
    // The last value has no separator behind it: not taken.
    token = "old";
    // The call still returns true, yet it changes neither the token nor the position.
    EXPECT_TRUE(t.ParseStringValue(token, &signs, position));
    EXPECT_EQ(token, QString("old"));
    EXPECT_EQ(position, 3);

    const QByteArray alone("+12");
    position = 0;
    EXPECT_TRUE(t.ParseStringValue(token, &alone, position));
    EXPECT_EQ(token, QString("old"));
    EXPECT_EQ(position, 0);
    int value = 5;
    // With no token taken, the integer parse fails and sets the value to 0. A null array fails and
    // keeps the value, as below.
    EXPECT_FALSE(t.ParseIntegerValue(value, &alone, position));
    EXPECT_EQ(value, 0);

    position = -1;
    EXPECT_FALSE(t.ParseStringValue(token, &alone, position));
    position = 0;
    EXPECT_FALSE(t.ParseStringValue(token, nullptr, position));
    value = 5;
    EXPECT_FALSE(t.ParseIntegerValue(value, nullptr, position));
    EXPECT_EQ(value, 5);
}

TEST(CMDTelegram, NumbersFromTokens)
{
    CMDTelegram t;
    const QByteArray answer("+12 -0.25+x7 3.5e2 ");
    int position = 0;
    int integer = 0;
    double number = 0;
    // "+12 " leaves the position at 4, and "-0.25" ends at the '+' at 9.
    EXPECT_TRUE(t.ParseIntegerValue(integer, &answer, position));
    EXPECT_EQ(integer, 12);
    EXPECT_TRUE(t.ParseDoubleValue(number, &answer, position));
    EXPECT_DOUBLE_EQ(number, -0.25);
    EXPECT_EQ(position, 9);
    number = 1;
    // "+x7" is not a number: the value is reset to 0, but the position moves past the token, so
    // the next call reads 3.5e2 and ends at 19, the array's size.
    EXPECT_FALSE(t.ParseDoubleValue(number, &answer, position));
    EXPECT_EQ(number, 0.0);
    EXPECT_TRUE(t.ParseDoubleValue(number, &answer, position));
    EXPECT_DOUBLE_EQ(number, 350.0);
    EXPECT_EQ(position, answer.size());
}

TEST(CMDTelegram, BoundedFormatting)
{
    CMDTelegram t;
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // As with snprintf, the full length is returned: "00A5 -12" is 8 characters, but only 7 fit
    // before the terminator.
    EXPECT_EQ(t.SNPrintf(buffer, 8, "%04X %d", 0xA5u, -12), 8);
    EXPECT_STREQ(buffer, "00A5 -1");
    EXPECT_EQ(t.SNPrintf(buffer, 8, "calc %d", 7), 6);
    EXPECT_STREQ(buffer, "calc 7");
    std::memset(buffer, 'x', sizeof buffer);
    // A zero or negative size, or a null buffer, writes nothing and still returns the 5 characters
    // needed.
    EXPECT_EQ(t.SNPrintf(buffer, 0, "%d", 12345), 5);
    EXPECT_EQ(t.SNPrintf(buffer, -1, "%d", 12345), 5);
    EXPECT_EQ(t.SNPrintf(nullptr, 8, "%d", 12345), 5);
    EXPECT_EQ(buffer[0], 'x');
    // A null format returns -1 and leaves an empty string.
    EXPECT_EQ(t.SNPrintf(buffer, 8, nullptr), -1);
    EXPECT_STREQ(buffer, "");
}
