#pragma once

#include "tests/support/EnglishTexts.h"

// Model message texts for tests: text n reads "text n" for the numbers the
// model tests look at, and the error history starts empty.
inline void UseModelTexts()
{
    QMap<int, QString> texts;
    for (int n : { 274, 275, 280, 281, 315, 314, 316, 369, 376, 389, 177, 179, 346 })
        texts.insert(n, QString("text %1").arg(n));
    k4test::UseEnglishTexts(texts);
}
