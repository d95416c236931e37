#pragma once

#include <QString>

// Number texts with a fixed number of decimals.
class CJXDouble {
public:
    virtual ~CJXDouble();

    // The value printed as by "%.*f": C rounding, no trimming, a negative
    // precision means six decimals. Safe to call from several threads.
    static QString ToString(double value, int precision);

    // printf-style text of one number (the format takes the precision first
    // when it is not negative), always with the C decimal point, whatever
    // locale the program runs in.
    static QString FormatC(const char* format, int precision, double value);

    // A number text whose digits are all zero ("-0.00", the print of a small
    // negative value) without its minus: a screen shows no sign on zero.
    static QString DropMinusOfZero(const QString& text);
};
