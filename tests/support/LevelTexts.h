#pragma once

#include "tests/support/EnglishTexts.h"

#include <QMap>
#include <QString>

namespace k4test {

// The levelling model's user texts for tests: text n reads "text n", and
// "text n %1" for the texts that carry a limit. The error history starts
// empty.
inline void UseLevelTexts()
{
    QMap<int, QString> texts;
    for (int n = 3470; n <= 3476; ++n)
        texts.insert(n, QString("text %1").arg(n));
    for (int n = 10001; n <= 10028; ++n) {
        const bool withLimit = n == 10006 || n == 10007 || (n >= 10013 && n <= 10020) || n == 10026;
        texts.insert(n, withLimit ? QString("text %1 %2").arg(n).arg("%1") : QString("text %1").arg(n));
    }
    UseEnglishTexts(texts);
}

} // namespace k4test
