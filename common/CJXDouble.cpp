#include "common/CJXDouble.h"

#include <QChar>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

CJXDouble::~CJXDouble() = default;

QString CJXDouble::ToString(double value, int precision)
{
    // As in C, a negative precision stands for the default six decimals.
    return FormatC("%.*f", precision < 0 ? 6 : precision, value);
}

QString CJXDouble::FormatC(const char* format, int precision, double value)
{
    // Qt sets the C library's locale from the environment; number texts of
    // the instrument always use the decimal point.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(0);
    auto print = [&](char* buffer, size_t size) {
        return precision < 0 ? std::snprintf(buffer, size, format, value)
                             : std::snprintf(buffer, size, format, precision, value);
    };
    // Sized per call: a large value with many decimals needs several hundred
    // characters, and a per-call buffer keeps the function re-entrant.
    char small[64];
    const int needed = print(small, sizeof small);
    QString text;
    if (needed >= 0 && needed < int(sizeof small)) {
        text = QString::fromLatin1(small, needed);
    } else if (needed >= 0) {
        std::vector<char> big(size_t(needed) + 1);
        print(big.data(), big.size());
        text = QString::fromLatin1(big.data(), needed);
    }
    if (cLocale)
        uselocale(previous);
    return text;
}

QString CJXDouble::DropMinusOfZero(const QString& text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    bool digits = false;
    for (const QChar c : text) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return text;
        digits = digits || c.isDigit();
    }
    // "---" is no number.
    return digits ? text.mid(1) : text;
}
