/*
 * Derives quality minimums for measurement classes and turns a measured value into a score between
 * 0 and 1. CalculateQualityAspectValue draws straight lines through fixed anchors: 0 or 1 at zero,
 * 0.5 at the sufficient minimum and 0.75 at the good minimum, and clamps the result.
 * GetQualityRange maps a score back to a quality with the same 0.5 and 0.75 thresholds.
 */
#include "basemodel/CBQuality.h"
#include "common/CJXUnit.h"

#include "basemodel/CBMath.h"

namespace {
// Left in the long minimum whenever no minimum applies.
const long c_lNoMinimum = 10000;
const double c_dPieceOfCake = 10.0;

struct SMinimum {
    long sufficient;
    long good;
};

// Minimum number of measured points; false when the class has none.
bool PointsMinimum(long classId, long mode, long variant, SMinimum& minimum)
{
    if (classId == CBQuality::CLASS_ID_POINT_MEASUREMENT) {
        minimum = { 3, 4 };
        return true;
    }
    if (classId != CBQuality::CLASS_ID_MODE_MEASUREMENT)
        return false;
    switch (mode) {
    case 2:
        minimum = { 3, 4 };
        break;
    case 3:
        minimum = { 20, 100 };
        break;
    case 4:
        minimum = { 4, 7 };
        break;
    default:
        // Coverage asks for mode 1 in place of mode 3 and passes variant -1, so it lands here and
        // gets { 5, 7 }.
        minimum = (variant == 2) ? SMinimum { 14, 16 } : SMinimum { 5, 7 };
        break;
    }
    return true;
}
} // namespace

bool CBQuality::GetQualityAspectMinimum(
    long& minimum, EQuality quality, EQualityAspect aspect, long classId, long mode, long variant)
{
    // Written first, so every false return leaves the same fallback.
    minimum = c_lNoMinimum;
    if (aspect != QUALITY_ASPECT_MEASURED_POINTS)
        return false;
    if (quality != QUALITY_SUFFICIENT && quality != QUALITY_GOOD)
        return false;
    SMinimum table;
    if (!PointsMinimum(classId, mode, variant, table))
        return false;
    minimum = (quality == QUALITY_SUFFICIENT) ? table.sufficient : table.good;
    return true;
}

bool CBQuality::GetQualityAspectMinimum(
    double& minimum, EQuality quality, EQualityAspect aspect, long classId, long mode)
{
    minimum = CJXUnit::UNDEFINED_VALUE;
    if (classId != CLASS_ID_MODE_MEASUREMENT)
        return false;
    if (quality != QUALITY_SUFFICIENT && quality != QUALITY_GOOD)
        return false;
    const bool sufficient = quality == QUALITY_SUFFICIENT;

    switch (aspect) {
    case QUALITY_ASPECT_ROTATION_ANGLE:
        // Mode 2 gives 160 for sufficient and 200 for good; other modes get 90 and 160.
        if (mode == 2)
            minimum = sufficient ? 180.0 - 2 * c_dPieceOfCake : 180.0 + 2 * c_dPieceOfCake;
        else
            minimum = sufficient ? 90.0 : 160.0;
        return true;
    case QUALITY_ASPECT_DEVIATION:
        minimum = sufficient ? 0.03 : 0.02;
        return true;
    case QUALITY_ASPECT_COVERAGE: {
        long points = c_lNoMinimum;
        // Coverage is the points minimum times c_dPieceOfCake: mode 3 sufficient gives 5 points
        // and 50, mode 2 good gives 4 points and 40.
        if (!GetQualityAspectMinimum(
                points, quality, QUALITY_ASPECT_MEASURED_POINTS, classId, mode == 3 ? 1 : mode, -1))
            return false;
        minimum = points * c_dPieceOfCake;
        return true;
    }
    case QUALITY_ASPECT_SCORE:
        minimum = sufficient ? 0.5 : 0.75;
        return true;
    default:
        return false;
    }
}

double CBQuality::GetQualityPercentageValue(EQuality quality)
{
    switch (quality) {
    case QUALITY_SUFFICIENT:
        return 0.5;
    case QUALITY_GOOD:
        return 0.75;
    default:
        return 0.0;
    }
}

CBQuality::EQuality CBQuality::GetQualityRange(double score)
{
    // A score of 0.8 gives good, 0.6 sufficient and 0.4 insufficient; exactly 0.75 already counts
    // as good.
    if (score >= GetQualityPercentageValue(QUALITY_GOOD))
        return QUALITY_GOOD;
    if (score >= GetQualityPercentageValue(QUALITY_SUFFICIENT))
        return QUALITY_SUFFICIENT;
    return QUALITY_INSUFFICIENT;
}

double CBQuality::GetPieceOfCakeCoverage()
{
    return c_dPieceOfCake;
}

double CBQuality::CalculateQualityAspectValue(
    EQualityAspect aspect, double value, double sufficientMinimum, double goodMinimum)
{
    if (aspect == QUALITY_ASPECT_ALL || value == CJXUnit::UNDEFINED_VALUE
        || sufficientMinimum == CJXUnit::UNDEFINED_VALUE || goodMinimum == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;

    const double sufficientScore = GetQualityPercentageValue(QUALITY_SUFFICIENT);
    const double goodScore = GetQualityPercentageValue(QUALITY_GOOD);
    double slope = 0.0;
    double intercept = 0.0;
    // Deviation falls as quality rises. Above the good minimum the line joins (good, 0.75) and
    // (sufficient, 0.5); below it, (0, 1) and (good, 0.75). With minimums 0.03 and 0.02, a
    // deviation of 0.025 gives slope -25, intercept 1.25 and score 0.625.
    if (aspect == QUALITY_ASPECT_DEVIATION) {
        if (value > goodMinimum)
            CBMath::GetLinePassingTwoPoints(
                goodMinimum, goodScore, sufficientMinimum, sufficientScore, slope, intercept);
        else
            CBMath::GetLinePassingTwoPoints(0.0, 1.0, goodMinimum, goodScore, slope, intercept);
    } else if (aspect == QUALITY_ASPECT_SCORE) {
        slope = 1.0;
        intercept = 0.0;
    } else if (value > sufficientMinimum) {
        CBMath::GetLinePassingTwoPoints(
            sufficientMinimum, sufficientScore, goodMinimum, goodScore, slope, intercept);
    } else {
        CBMath::GetLinePassingTwoPoints(0.0, 0.0, sufficientMinimum, sufficientScore, slope, intercept);
    }

    const double score = slope * value + intercept;
    if (score > 1.0)
        return 1.0;
    if (score < 0.0)
        return 0.0;
    return score;
}

double CBQuality::CalculateQualityAspectValue(
    EQualityAspect aspect, long value, long sufficientMinimum, long goodMinimum)
{
    // Only measured point counts are scored here, and a negative count is undefined rather than a
    // zero score.
    if (value < 0 || aspect != QUALITY_ASPECT_MEASURED_POINTS)
        return CJXUnit::UNDEFINED_VALUE;
    return CalculateQualityAspectValue(aspect, double(value), double(sufficientMinimum), double(goodMinimum));
}
