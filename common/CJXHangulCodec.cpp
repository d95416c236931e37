/*
 * Composes Hangul jamo sequences into precomposed syllables with the standard Unicode arithmetic
 * on the base and count constants: a leading consonant plus a vowel gives an open syllable, which
 * a trailing consonant can then close. Compose walks the text once, merging each character into
 * the previous output character when the pair fits, and moves an optional cursor back by the
 * merges made before it.
 */
#include "common/CJXHangulCodec.h"

namespace {
// The table is indexed by leading consonant position. Each nonzero entry is that consonant's
// offset as a trailing jamo, and zero means it has no trailing form.
const short s_aLToT[CJXHangulCodec::L_COUNT]
    = { 1, 2, 4, 7, 0, 8, 16, 17, 0, 19, 20, 21, 22, 0, 23, 24, 25, 26, 27 };
} // namespace

const short* CJXHangulCodec::L_TO_T_JAMOS = s_aLToT;

CJXHangulCodec::CJXHangulCodec() { }

CJXHangulCodec::~CJXHangulCodec() { }

bool CJXHangulCodec::IsLJamo(const QChar& c)
{
    return c.unicode() >= 0x1100 && c.unicode() <= 0x1112;
}

bool CJXHangulCodec::IsVJamo(const QChar& c)
{
    return c.unicode() >= 0x1161 && c.unicode() <= 0x1175;
}

bool CJXHangulCodec::IsTJamo(const QChar& c)
{
    return c.unicode() >= 0x11A7 && c.unicode() <= 0x11C2;
}

bool CJXHangulCodec::IsLvHangul(const QChar& c)
{
    const int s = int(c.unicode()) - S_BASE;
    // Open syllables sit on multiples of T_COUNT within the syllable block.
    return s >= 0 && s < L_COUNT * V_COUNT * T_COUNT && s % T_COUNT == 0;
}

QChar CJXHangulCodec::ComposeLv(const QChar& l, const QChar& v)
{
    const int index = (int(l.unicode()) - L_BASE) * V_COUNT + (int(v.unicode()) - V_BASE);
    return QChar(ushort(S_BASE + index * T_COUNT));
}

QChar CJXHangulCodec::ComposeLvt(const QChar& lv, const QChar& t)
{
    return QChar(ushort(lv.unicode() + (int(t.unicode()) - T_BASE)));
}

QChar CJXHangulCodec::ConvertL2T(const QChar& l)
{
    const int index = int(l.unicode()) - L_BASE;
    if (index < 0 || index >= L_COUNT || L_TO_T_JAMOS[index] == 0)
        return QChar();
    return QChar(ushort(T_BASE + L_TO_T_JAMOS[index]));
}

QString CJXHangulCodec::Compose(const QString& text, int* cursor)
{
    // Empty or single-character text is returned as it is, and the cursor is not touched.
    if (text.length() <= 1)
        return text;

    QString result(text.at(0));
    const int c = cursor ? *cursor : 0;
    int merged = 0;
    for (int i = 1; i < text.length(); ++i) {
        QChar ch = text.at(i);
        const QChar last = result.at(result.length() - 1);
        if (IsLJamo(ch)) {
            // A consonant after an open syllable closes it, unless a vowel
            // follows and it starts the next syllable instead.
            const QChar t = ConvertL2T(ch);
            const QChar next = i + 1 < text.length() ? text.at(i + 1) : QChar();
            if (!t.isNull() && IsLvHangul(last) && !IsVJamo(next))
                ch = t;
        }
        if (IsLJamo(last) && IsVJamo(ch)) {
            result[result.length() - 1] = ComposeLv(last, ch);
            // Merges before the cursor shorten the text in front of it. For example, L, V, then a
            // consonant that has a trailing form, with cursor 3, merge twice, so the cursor ends
            // at 1.
            if (i < c)
                ++merged;
        } else if (IsLvHangul(last) && IsTJamo(ch)) {
            result[result.length() - 1] = ComposeLvt(last, ch);
            if (i < c)
                ++merged;
        } else {
            result.append(ch);
        }
    }
    if (cursor)
        *cursor -= merged;
    return result;
}
