#pragma once

#include "compat/Q3ValueList.h"

#include <QString>

// Unit arithmetic of the whole system: conversions between the internal units
// (millimetres, degrees, degrees Celsius) and the display units, decimals and
// names per unit, and the process-wide choice of how coupling angles are shown.
// All unit enumerations share one numbering, so a unit travels as a plain int.
// The undefined value -999.666 passes every conversion unchanged.
class CJXUnit {
public:
    // The system's "no number": compared by exact equality, kept by every
    // conversion and shown as "---".
    static constexpr double UNDEFINED_VALUE = -999.666;

    // Fixed to int: numbers outside each list reach the conversions (stored
    // settings, other unit kinds), and their fallbacks must stay defined.
    enum ESystemDistanceUnit : int {
        SYSTEM_METRIC = 1,
        SYSTEM_INCH_MILS = 2,
        SYSTEM_INCH_THOU = 3,
    };
    enum ETemperatureUnit : int {
        TEMPERATURE_CELSIUS = 4,
        TEMPERATURE_FAHRENHEIT = 5,
    };
    enum EAngleUnit : int {
        ANGLE_DEGREE = 6,
        ANGLE_SECOND = 7,
        ANGLE_MRAD = 8,
        ANGLE_MM_PER_M = 9,
        ANGLE_PER_THOUSAND_MILS = 10,
        ANGLE_PER_THOUSAND_THOU = 11,
        ANGLE_RAD = 12,
    };
    enum EDistanceUnit : int {
        DISTANCE_MM = 13,
        DISTANCE_MILS = 14,
        DISTANCE_THOU = 15,
        DISTANCE_INCH = 16,
        DISTANCE_HUNDREDTH_MM = 17,
    };

    // Whether a number is one of the system distance units above (the only
    // values the length-unit setting takes).
    static bool IsSystemDistanceUnit(int unit)
    {
        return unit == SYSTEM_METRIC || unit == SYSTEM_INCH_MILS || unit == SYSTEM_INCH_THOU;
    }

    static const double s_dMm2InchFactor;
    static const double s_dInch2MmFactor;
    static const double s_dMm2MilsFactor;
    static const double s_dMils2MmFactor;
    static const int s_iInch2MilsFactor;
    static const double s_dMils2InchFactor;
    static const int s_iAngle2MmPerM;
    static const int s_iDegree2Second;
    static const double s_dSecond2Degree;

    // Coupling display: degrees instead of milliradians, and the unit whose
    // name labels coupling angles of the milliradian family.
    static bool s_bUseDegreesInsteadOfRad;
    static EAngleUnit s_eAngleUnitForCouplingFormat;

    virtual ~CJXUnit();

    // Distances
    static double Mm2Inch(double value);
    static double Inch2Mm(double value);
    static double Mm2Mils(double value);
    static double Mils2Mm(double value);
    static double Inch2Mils(double value);
    static double Mils2Inch(double value);
    static double Mm2Unit(double value, EDistanceUnit unit);
    static double Unit2Mm(double value, EDistanceUnit unit);
    static double Mm2Unit(double value, ESystemDistanceUnit unit);
    static double Unit2Mm(double value, ESystemDistanceUnit unit);

    // Temperatures
    static double Celsius2Fahrenheit(double value);
    static double Fahrenheit2Celsius(double value);
    static double DeltaCelsius2DeltaFahrenheit(double value);
    static double DeltaFahrenheit2DeltaCelsius(double value);

    // Angles
    static double Degree2Rad(double value);
    static double Rad2Degree(double value);
    static double Rad2Mrad(double value);
    static double Mrad2Rad(double value);
    static double Rad2MmPerM(double value);
    static double MmPerM2Rad(double value);
    static double Second2Degree(double value);
    static double Degree2Second(double value);
    static double Degree2Unit(double degrees, EAngleUnit unit);
    static double MorvaneDegree2Rad(double value);
    static double MorvaneRad2Degree(double value);

    // Clock positions (one clock hour is 30 degrees) and times
    static double HMS2Degree(int hours, int minutes, int seconds);
    static void Degree2HMS(double degrees, int& hours, int& minutes, int& seconds);
    static int Hour2Second(int hours);
    static int Minute2Second(int minutes);
    static int Second2Minute(int seconds);
    static int Second2Hour(int seconds);

    // Decimals shown for entries and for results
    static int GetPrecision(EDistanceUnit unit);
    static int GetResultsPrecision(EDistanceUnit unit);
    static int GetPrecision(EAngleUnit unit);
    static int GetResultsPrecision(EAngleUnit unit);
    static int GetPrecision(ETemperatureUnit unit);
    static int GetResultsPrecision(ETemperatureUnit unit);
    static int GetPrecision(ESystemDistanceUnit unit);
    static int GetResultsPrecision(ESystemDistanceUnit unit);

    // Unit names
    static QString GetUnit(int unit);
    static QString GetEnglishUnit(int unit);
    static QString GetResultsUnit(int unit);
    static int GetUnitId(QString text);
    static int GetLargerUnit(int unit);
    static void GetAllAngleUnits(Q3ValueList<EAngleUnit>& list);

    // Coupling display settings
    static void SetCouplingDegreesThanMRad(bool degrees);
    static bool GetCouplingDegreesThanMRad();
    static void SetCouplingFormatMRadUnit(EAngleUnit unit);
    static void SetCouplingFormatMRadUnit(ESystemDistanceUnit unit);
    static EAngleUnit GetCouplingFormatMRadUnit();
    static EAngleUnit GetCouplingAngleUnit();
    static int GetCouplingAnglePrecision();
    static QString GetCouplingResultAngleUnit(EAngleUnit unit);
    static QString GetCouplingEnglishUnit(int unit);

private:
    struct SUnitText {
        int unit;
        int text;
    };
    static const SUnitText AUNIT[19];
    static const SUnitText ARESULTSUNIT[17];
};
