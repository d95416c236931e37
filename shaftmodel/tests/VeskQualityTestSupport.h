#pragma once

#include "shaftmodel/measurements/CBQualityFactorPoint.h"
#include "shaftmodel/measurements/CBVESKMeasurement.h"

#include <cmath>
#include <complex>

namespace veskqtest {

using Complex = std::complex<double>;

// The ellipse every test point lies on.
const Complex kEllipseA(0.3, -0.2);
const Complex kEllipseB(0.1, 0.05);
const Complex kEllipseK(1.5, -0.7);

// One point on the ellipse at the angle (degrees) with its quality data;
// x1 shifts the first plane's X, which the fit does not use.
inline CBMeasuredPoint* AddPoint(
    CBVESKMeasurement& m, double angle, long time, double x1 = 0.0, double distrust = 0.0)
{
    const double t = angle * M_PI / 180.0;
    const Complex z = kEllipseK + kEllipseA * std::exp(Complex(0, t)) + kEllipseB * std::exp(Complex(0, -t));
    CBQualityFactorPoint quality;
    quality.SetAngles(angle, 0, 0);
    quality.SetTimeStamp(time);
    quality.SetDistrust(distrust);
    return m.AddMeasuredPointWithQualityFactor(x1, z.imag(), 0, z.real() + z.imag(), angle, quality);
}

// count points over the rotation from start, 100 ms apart.
inline void AddSweep(CBVESKMeasurement& m, int count, double rotation, double start = 0.0)
{
    for (int i = 0; i < count; ++i)
        AddPoint(m, start + rotation * i / (count - 1), 100L * i);
}

inline void SetMode(CBBaseMeasurement& m, int mode)
{
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
}

inline Q3PtrList<CBQualityFactorPoint>* PointsOf(CBVESKMeasurement& m)
{
    return const_cast<Q3PtrList<CBQualityFactorPoint>*>(&m.GetQualityFactorPoints());
}

} // namespace veskqtest
