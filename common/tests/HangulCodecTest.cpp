/*
 * Checks CJXHangulCodec, which merges conjoining Hangul jamo into precomposed syllables and moves
 * a cursor back as characters merge, along with helpers that classify jamo and map a leading
 * consonant to its trailing form. Compose runs both with and without a cursor pointer and must
 * give the same text either way.
 */
#include "common/CJXHangulCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a QString from UTF-16 code units.
QString Text(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort code : codes)
        text.append(QChar(code));
    return text;
}

struct ComposeCase {
    const char* name;
    QString input;
    int cursor;
    QString expected;
    int expectedCursor;
};

} // namespace

TEST(CJXHangulCodec, ComposeCases)
{
    // Syllables follow the Unicode rule 0xAC00 + (L*21 + V)*28 + T, with L, V and T the indices
    // within each jamo range; in the whole word, HIEUH (L 18), A (V 0) and NIEUN as trailing (T 4)
    // give 0xAC00 + 378*28 + 4 = 0xD55C. Each character merged before the cursor moves it back by
    // one.
    const std::vector<ComposeCase> cases = {
        { "L+V before cursor", Text({ 0x1100, 0x1161 }), 2, Text({ 0xAC00 }), 1 },
        { "L+V at cursor", Text({ 0x1100, 0x1161 }), 1, Text({ 0xAC00 }), 1 },
        { "consonant closes open syllable", Text({ 0xAC00, 0x1100 }), 2, Text({ 0xAC01 }), 1 },
        { "consonant before vowel starts syllable", Text({ 0xAC00, 0x1100, 0x1161 }), 3,
            Text({ 0xAC00, 0xAC00 }), 2 },
        { "no trailing form", Text({ 0xAC00, 0x1104 }), 2, Text({ 0xAC00, 0x1104 }), 2 },
        // HIEUH closes GA into GAH (trailing index 27).
        { "last table entry", Text({ 0xAC00, 0x1112 }), 2, Text({ 0xAC1B }), 1 },
        { "closed syllable not split", Text({ 0xAC01, 0x1161 }), 2, Text({ 0xAC01, 0x1161 }), 2 },
        { "trailing jamo typed directly", Text({ 0xAC00, 0x11AB }), 2, Text({ 0xAC04 }), 1 },
        { "no cluster", Text({ 0xAC01, 0x11BA }), 2, Text({ 0xAC01, 0x11BA }), 2 },
        { "plain text", QString("abc"), 2, QString("abc"), 2 },
        { "whole word", Text({ 0x1112, 0x1161, 0x1102, 0x1100, 0x1173, 0x11AF }), 6, Text({ 0xD55C, 0xAE00 }),
            2 },
        { "single character", Text({ 0x1100 }), 1, Text({ 0x1100 }), 1 },
        { "empty", QString(), 0, QString(), 0 },
    };
    // Each case runs with a cursor and again with nullptr, which Compose must accept and answer
    // with the same text.
    for (const ComposeCase& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(CJXHangulCodec::Compose(c.input, &cursor), c.expected) << c.name;
        EXPECT_EQ(cursor, c.expectedCursor) << c.name;
        EXPECT_EQ(CJXHangulCodec::Compose(c.input, nullptr), c.expected) << c.name;
    }
}

TEST(CJXHangulCodec, ComposedTextIsStable)
{
    const QString word = Text({ 0xD55C, 0xAE00, 0xAC00 });
    int cursor = 3;
    // Text that is already precomposed, and its cursor, pass through unchanged.
    EXPECT_EQ(CJXHangulCodec::Compose(word, &cursor), word);
    EXPECT_EQ(cursor, 3);
}

TEST(CJXHangulCodec, LeadingToTrailingTable)
{
    // Every leading consonant with a trailing form maps to the jongseong of
    // the same letter; TIKEUT-TIKEUT, PIEUP-PIEUP and CIEUC-CIEUC have none.
    const ushort expected[19] = { 0x11A8, 0x11A9, 0x11AB, 0x11AE, 0, 0x11AF, 0x11B7, 0x11B8, 0, 0x11BA,
        0x11BB, 0x11BC, 0x11BD, 0, 0x11BE, 0x11BF, 0x11C0, 0x11C1, 0x11C2 };
    // Entry i belongs to the leading jamo 0x1100 + i; a zero entry means ConvertL2T gives a null
    // QChar, as for a character that is no jamo.
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(CJXHangulCodec::ConvertL2T(QChar(ushort(0x1100 + i))).unicode(), expected[i]) << i;
    EXPECT_TRUE(CJXHangulCodec::ConvertL2T(QChar(0x1113)).isNull());
    EXPECT_TRUE(CJXHangulCodec::ConvertL2T(QChar('a')).isNull());
}

TEST(CJXHangulCodec, Classification)
{
    EXPECT_TRUE(CJXHangulCodec::IsLJamo(QChar(0x1112)));
    EXPECT_FALSE(CJXHangulCodec::IsLJamo(QChar(0x1113)));
    EXPECT_TRUE(CJXHangulCodec::IsVJamo(QChar(0x1175)));
    EXPECT_FALSE(CJXHangulCodec::IsVJamo(QChar(0x1160)));
    // The trailing range starts at 0x11A7, the base that T index 0 stands for in the composition
    // rule, and ends before 0x11C3.
    EXPECT_TRUE(CJXHangulCodec::IsTJamo(QChar(0x11A7)));
    EXPECT_FALSE(CJXHangulCodec::IsTJamo(QChar(0x11C3)));
    // An open syllable has T index 0, so its offset from 0xAC00 divides by 28: 0xAC01 does not,
    // 0xD788 is the last that does, 0xD7A4 lies past the block and 0xABE4 before it.
    EXPECT_TRUE(CJXHangulCodec::IsLvHangul(QChar(0xAC00)));
    EXPECT_FALSE(CJXHangulCodec::IsLvHangul(QChar(0xAC01)));
    EXPECT_TRUE(CJXHangulCodec::IsLvHangul(QChar(0xD788))); // last open syllable
    EXPECT_FALSE(CJXHangulCodec::IsLvHangul(QChar(0xD7A4))); // past the block
    EXPECT_FALSE(CJXHangulCodec::IsLvHangul(QChar(0xABE4)));
}
