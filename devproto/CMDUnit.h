#pragma once

// Distance conversions of the device layer between millimetres, inches and
// thousandths of an inch.
class CMDUnit {
public:
    // Fixed to int: a unit number outside the list converts nothing.
    enum EDistanceUnit : int {
        DISTANCE_MM = 0,
        // Both thousandths of an inch.
        DISTANCE_MILS = 1,
        DISTANCE_THOU = 2,
        DISTANCE_INCH = 3
    };

    static const double s_dInch2MmFactor;
    static const double s_dMils2MmFactor;
    static const double s_dMils2InchFactor;
    static const int s_iInch2MilsFactor;

    virtual ~CMDUnit();

    static double Mm2Inch(double mm);
    static double Inch2Mm(double inch);
    static double Mm2Mils(double mm);
    static double Mils2Mm(double mils);
    static double Inch2Mils(double inch);
    static double Mils2Inch(double mils);

    // Millimetres to the unit and back; millimetres and unknown units are
    // passed through.
    static double Mm2Unit(double mm, EDistanceUnit unit);
    static double Unit2Mm(double value, EDistanceUnit unit);
};
