#pragma once

// Rules by which a measurement's quality is rated: minimums per aspect and
// the scores between 0 and 1 derived from them.
class CBQuality {
public:
    // Fixed to int: qualities outside the list arrive and get the fallback.
    enum EQuality : int { QUALITY_INSUFFICIENT = 0, QUALITY_SUFFICIENT = 1, QUALITY_GOOD = 2 };

    enum EQualityAspect {
        QUALITY_ASPECT_ROTATION_ANGLE = 1,
        QUALITY_ASPECT_MEASURED_POINTS = 2,
        QUALITY_ASPECT_DEVIATION = 4, // smaller is better
        QUALITY_ASPECT_COVERAGE = 8, // degrees covered by the points' sectors
        QUALITY_ASPECT_ALL = 15, // never scored
        QUALITY_ASPECT_SCORE = 4096 // the value is a score itself
    };

    // The measurement classes that have minimums.
    enum { CLASS_ID_POINT_MEASUREMENT = 800010, CLASS_ID_MODE_MEASUREMENT = 800011 };

    virtual ~CBQuality() = default;

    static bool GetQualityAspectMinimum(
        long& minimum, EQuality quality, EQualityAspect aspect, long classId, long mode, long variant);
    static bool GetQualityAspectMinimum(
        double& minimum, EQuality quality, EQualityAspect aspect, long classId, long mode);

    static double GetQualityPercentageValue(EQuality quality);
    static EQuality GetQualityRange(double score);
    static double GetPieceOfCakeCoverage();

    static double CalculateQualityAspectValue(
        EQualityAspect aspect, double value, double sufficientMinimum, double goodMinimum);
    static double CalculateQualityAspectValue(
        EQualityAspect aspect, long value, long sufficientMinimum, long goodMinimum);
};
