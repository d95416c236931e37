#pragma once

#include "shaftmodel/measurements/CBEllipseMeasurement.h"

#include <QString>

#include <cmath>
#include <complex>

namespace shafttest {

// Feeds a sensor measurement the points of an ellipse k + a·e^it + b·e^-it,
// as a sensor turning with the shaft sees it, and readies it for results:
// sensor constant and sensor distance. The fit then gives the angles
// Im(a − b) and −Re(a + b) and the offsets Re(a − b) and Im(a + b) at the
// sensor, the angles divided by the constant.
inline bool AddEllipsePoints(CBEllipseMeasurement& m, std::complex<double> a, std::complex<double> b,
    std::complex<double> k, double constant, double distance)
{
    for (double degrees : { 10.0, 40.0, 80.0, 130.0, 170.0, 200.0, 250.0 }) {
        const double t = degrees * M_PI / 180.0;
        const std::complex<double> z
            = k + a * std::exp(std::complex<double>(0, t)) + b * std::exp(std::complex<double>(0, -t));
        if (!m.AddMeasuredPoint(0, z.imag(), 0, z.real() + z.imag(), degrees))
            return false;
    }
    m.GetEllipse().SetSensorConstant(constant);
    m.SetDistanceFromSensorToCoupling(distance, QString::number(distance));
    return true;
}

} // namespace shafttest
