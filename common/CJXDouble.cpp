#include "common/CJXDouble.h"

#include <cstdio>
#include <vector>

CJXDouble::~CJXDouble() = default;

QString CJXDouble::ToString(double value, int precision)
{
    // Sized per call: a large value with many decimals needs several hundred
    // characters, and a per-call buffer keeps the function re-entrant.
    char small[64];
    const int needed = std::snprintf(small, sizeof small, "%.*f", precision, value);
    if (needed < 0)
        return QString();
    if (needed < int(sizeof small))
        return QString::fromLatin1(small, needed);
    std::vector<char> big(size_t(needed) + 1);
    std::snprintf(big.data(), big.size(), "%.*f", precision, value);
    return QString::fromLatin1(big.data(), needed);
}
