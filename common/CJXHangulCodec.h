#pragma once

#include <QChar>
#include <QString>

// Composes Korean text typed as separate conjoining jamo into precomposed
// Hangul syllables (the Unicode syllable arithmetic), keeping the caller's
// cursor on the same character of the shortened text.
class CJXHangulCodec {
public:
    static const unsigned short L_BASE = 0x1100;
    static const unsigned short V_BASE = 0x1161;
    static const unsigned short T_BASE = 0x11A7;
    static const unsigned short S_BASE = 0xAC00;
    static const unsigned short L_COUNT = 19;
    static const unsigned short V_COUNT = 21;
    static const unsigned short T_COUNT = 28;

    // Trailing-consonant index of each leading consonant (0: no trailing form).
    static const short* L_TO_T_JAMOS;

    CJXHangulCodec();
    virtual ~CJXHangulCodec();

    static bool IsLJamo(const QChar& c);
    static bool IsVJamo(const QChar& c);
    static bool IsTJamo(const QChar& c);
    static bool IsLvHangul(const QChar& c);
    static QChar ComposeLv(const QChar& l, const QChar& v);
    static QChar ComposeLvt(const QChar& lv, const QChar& t);
    static QChar ConvertL2T(const QChar& l);

    // Recomposes the whole text; *cursor (may be null) is moved back by the
    // number of merges in front of it.
    static QString Compose(const QString& text, int* cursor);
};
