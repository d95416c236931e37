#pragma once

#include <QString>

// Number texts with a fixed number of decimals.
class CJXDouble {
public:
    virtual ~CJXDouble();

    // The value printed as by "%.*f": C rounding, no trimming, a negative
    // precision means six decimals. Safe to call from several threads.
    static QString ToString(double value, int precision);
};
