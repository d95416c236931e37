#pragma once

#include <array>

// Table-driven trigonometry, angle helpers in degrees and helpers for NaN,
// infinity and the undefined value.
class CJXMath {
public:
    // A quarter wave spans 8191 table steps.
    static constexpr double ITEMS_PER_RADIAN = 8191.0 / (3.14159265358979323846 / 2.0);
    static constexpr int TABLE_SIZE = 8192;

    // sin and cos of step i / ITEMS_PER_RADIAN, to six decimal places.
    static const std::array<double, TABLE_SIZE> s_aSin;
    static const std::array<double, TABLE_SIZE> s_aCos;

    virtual ~CJXMath() = default;

    // Radians.
    static double Sin(double x);
    static double Cos(double x);
    static double Tan(double x);

    // Degrees.
    static double AngleDifference(double a, double b);
    static bool IsAngleBetweenRange(double start, double end, double angle);
    static bool IsAngleBetween(double a, double b, double angle);
    static bool IsAngleCloserToStart(double start, double end, double angle, bool preferEnd);

    static int Min(int a, int b);

    static double GetNaN();
    static bool IsNaN(double value);
    static double GetInfinity(bool positive);
    static bool IsInfinity(double value);

    static double fabs_undefined_double(double value);
};
