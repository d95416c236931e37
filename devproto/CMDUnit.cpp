/*
 * Converts distances between millimetres, inches and thousandths of an inch by dividing or
 * multiplying by the constant factors. Mm2Unit and Unit2Mm choose a conversion by unit and return
 * any other unit's value as it is.
 */
#include "devproto/CMDUnit.h"

const double CMDUnit::s_dInch2MmFactor = 25.4;
// 25.4 mm per inch divided by 1000 thousandths per inch.
const double CMDUnit::s_dMils2MmFactor = 0.0254;
const double CMDUnit::s_dMils2InchFactor = 0.001;
const int CMDUnit::s_iInch2MilsFactor = 1000;

CMDUnit::~CMDUnit() = default;

double CMDUnit::Mm2Inch(double mm)
{
    return mm / s_dInch2MmFactor;
}

double CMDUnit::Inch2Mm(double inch)
{
    return inch * s_dInch2MmFactor;
}

double CMDUnit::Mm2Mils(double mm)
{
    return mm / s_dMils2MmFactor;
}

double CMDUnit::Mils2Mm(double mils)
{
    return mils * s_dMils2MmFactor;
}

double CMDUnit::Inch2Mils(double inch)
{
    // The int factor is converted to double before multiplying.
    return inch * s_iInch2MilsFactor;
}

double CMDUnit::Mils2Inch(double mils)
{
    return mils * s_dMils2InchFactor;
}

// Example: 1 mm gives about 39.37 for MILS or THOU and about 0.03937 for INCH.
double CMDUnit::Mm2Unit(double mm, EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return Mm2Mils(mm);
    case DISTANCE_INCH:
        return Mm2Inch(mm);
    default:
        return mm;
    }
}

double CMDUnit::Unit2Mm(double value, EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return Mils2Mm(value);
    case DISTANCE_INCH:
        return Inch2Mm(value);
    default:
        return value;
    }
}
