#pragma once

#include <QString>

#include <functional>

// The limits of the tolerance bands as both programs write them: the
// tolerance, its half, quarter and tenth (bands 0 to 3), with the screens'
// decimals, more where two bands would print the same limit.
class CLVBandLimits {
public:
    static constexpr int BANDS = 4;
    // The bands' limits in percent of the tolerance.
    static const double s_aShares[BANDS];
    // The `share` percent of the tolerance's magnitude `a`.
    using Limit = std::function<double(double a, double share)>;
    static double Share(double a, double share) { return a / 100.0 * share; }

    // Decimals of a result in mm: 3 with the high results resolution, else 2.
    static int ResolutionDecimals();
    // The usual decimals of a limit in the unit: the resolution's in mm, one
    // in the inch units.
    static int UsualDecimals(const QString& unit);
    // The decimals for a tolerance of that magnitude: the usual ones, more
    // where two bands would print the same limit (a tolerance of 0.06 mm has
    // 0.015 and 0.006 mm, both "0.01" with two), at most two more.
    static int Decimals(double magnitude, int decimals, const Limit& limit = Share);
    // The limit of band 0 to 3 of tolerance `v` on one side: no sign for a
    // tolerance of 0; empty for any other band.
    static QString Text(double v, int band, bool negative, int decimals, const Limit& limit = Share);
};
