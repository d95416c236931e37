#pragma once

#include "tests/support/EnglishTexts.h"

namespace shafttest {

// "T<n>" for every text the coupling value set shows; range and limit
// messages carry their two bounds.
inline void UseCouplingTexts()
{
    QMap<int, QString> texts;
    for (int n :
        { 5, 8, 9, 10, 11, 12, 13, 3486, 3485, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
            332, 334, 284, 285, 287, 288, 336, 389, 154, 155, 156, 257, 260, 261, 262, 264, 3487, 3488 })
        texts.insert(n, QString("T%1").arg(n));
    for (int n : { 282, 286, 291, 177, 178, 179, 180, 181 })
        texts.insert(n, QString("T%1 %2 %3").arg(n).arg("%1", "%2"));
    k4test::UseEnglishTexts(texts);
}

} // namespace shafttest
