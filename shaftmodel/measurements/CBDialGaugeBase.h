#pragma once

#include "basemodel/CBValue.h"

// The operations on one set of four dial-gauge readings taken a quarter
// turn apart: positions 0 and 2 are the vertical pair (0 the reference),
// 1 and 3 the horizontal pair. A set is normalised when reading 0 is zero
// and readings 1 and 3 add up to reading 2.
class CBDialGaugeBase {
public:
    enum EReadingPosition : int {
        READING_POSITION_0 = 0,
        READING_POSITION_1 = 1,
        READING_POSITION_2 = 2,
        READING_POSITION_3 = 3,
    };

    static constexpr int NUMBER_OF_READINGS = 4;
    // Two readings closer than this count as equal.
    static const double COMPARE_TOLERANCE;

    virtual ~CBDialGaugeBase();

    static void SetReadings(CBValue (&readings)[4], double r0, double r1, double r2, double r3);
    static void ResetReadings(CBValue (&readings)[4]);
    // False, and nothing changed, when a reading is undefined.
    static bool NormalizeReadings(double& r0, double& r1, double& r2, double& r3);
    static bool NormalizeReadings(CBValue (&readings)[4]);
    static bool IsReadingsNormalized(const CBValue (&readings)[4]);
    // vertical is reading 2 minus reading 0, horizontal reading 3 minus reading 1.
    static bool SetRecalculatedValues(CBValue (&readings)[4], double vertical, double horizontal);
    static bool Compare(double a, double b);
    static bool CompareReadings(double r0, double r1, double r2, double r3, const CBValue (&readings)[4]);
};
