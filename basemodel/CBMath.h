#pragma once

#include "compat/Q3ValueVector.h"

// Numeric helpers of the model: trigonometry that may return small arguments
// unchanged, least-squares and two-point lines, and value tests.
class CBMath {
public:
    enum ELeastSquareMethod { LEAST_SQUARE_METHOD_DEFAULT = 0 };

    // One degree in radians: arguments up to this are their own approximation.
    static const double c_dApproximationLimit;

    virtual long GetClassID() const;
    virtual ~CBMath() = default;

    static double Sin(double x, bool approximate);
    static double ASin(double x, bool approximate);
    static double Cos(double x);
    static double ACos(double x);
    static double Tan(double x, bool approximate);
    static double ATan(double x, bool approximate);
    static double ATan(double a, double b, bool approximate);
    static double Ctg(double x, bool approximate);
    static double ACtg(double x, bool approximate);
    static double ACtg(double a, double b, bool approximate);

    // The list holds x and y alternately.
    static void GetLeastSquares(const Q3ValueVector<double>& list, double& slope, double& intercept,
        ELeastSquareMethod method = LEAST_SQUARE_METHOD_DEFAULT);
    static void GetLeastSquaresForPoint(const Q3ValueVector<double>& list, long index, double& slope,
        double& intercept, ELeastSquareMethod method = LEAST_SQUARE_METHOD_DEFAULT);
    static void GetLinePassingTwoPoints(
        double x1, double y1, double x2, double y2, double& slope, double& intercept);
    static void GetPointClosestToZeroZero(double a, double b, double& x, double& y);
    static void GetLineToLineTransformation(
        double a1, double b1, double a2, double b2, double& factor, double& offset);

    static bool HasValue(double value);
    static double RoundToZero(double value);
};
