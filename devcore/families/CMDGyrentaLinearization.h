#pragma once

#include "devproto/CMDCommon.h"

#include <cstdint>

class CMDGyrentaInternalParametersTelegram;

// Turns a Gyrenta sensor's raw detector coordinates and inclinometer
// components into linearized values, with the calibration tables the sensor
// hands out in its internal parameters. The coordinates are corrected by a
// third-order polynomial in fixed point (scale 2048), the inclinometer by a
// floating-point polynomial in the direction of its vector.
class CMDGyrentaLinearization {
public:
    CMDGyrentaLinearization();
    virtual ~CMDGyrentaLinearization();

    // Zeroes every coefficient; validity and coordinate mode stay.
    void Init();
    // Takes the tables of an answered internal-parameters telegram. A table
    // too short leaves the old tables and makes the object invalid.
    bool FetchInternalParameters(CMDGyrentaInternalParametersTelegram& telegram);
    // False without tables (out untouched), and for an axis other than 1 or
    // 2 or a raw coordinate at -8.192 (out -8.192).
    bool LinearizeX(double x, double y, CMDCommon::EAxis axis, double& out);
    bool LinearizeY(double x, double y, CMDCommon::EAxis axis, double& out);
    // The angle in degrees, in (0, 360] before the coordinate mode.
    bool LinearizeInclinometerAngle(double a, double b, double& out);
    // Mode 1 mirrors; -8.192 (no coordinate) stays as it is.
    double GetTranslatedX(double value) const;
    double GetTranslatedY(double value) const;
    double GetTranslatedAngle(double angle) const;

    static const int DETECTOR_COEFFICIENTS = 14;
    static const int INCLINOMETER_COEFFICIENTS = 32;

    // 0 normal, 1 mirrored; the controller writes it from the device's
    // coordinate mode.
    int m_iCoordinateMode;

private:
    // n of the coordinate whose coefficients start at c[first] (0 for X, 1
    // for Y), with u the raw coordinate and v the other one, in micrometres.
    // Sets overflow when a step left 64 bits.
    static std::int64_t Polynomial(
        const std::int32_t* c, int first, std::int64_t u, std::int64_t v, bool& overflow);
    bool Linearize(double x, double y, CMDCommon::EAxis axis, bool forY, double& out) const;

    std::int32_t m_aDetector1[DETECTOR_COEFFICIENTS];
    std::int32_t m_aDetector2[DETECTOR_COEFFICIENTS];
    double m_aInclinometer[INCLINOMETER_COEFFICIENTS];
    bool m_bValid;
};
