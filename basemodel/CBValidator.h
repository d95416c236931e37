#pragma once

#include "basemodel/CBBaseValue.h"

#include <QString>

// Range checks with which the model refuses impossible entries. They work on
// numbers in the display unit, as validation callbacks receive them, and on
// refusal append a message that names both bounds in that unit.
class CBValidator {
public:
    enum ERange {
        RANGE_BDOUBLE = 0,
        RANGE_BDOUBLE_NOT_NEGATIVE = 1,
        RANGE_DIMENSION_POSITIVE = 2,
        RANGE_DIMENSION_PRECISE = 3,
        RANGE_DIMENSION_PRECISE_NOT_NEGATIVE = 4,
        RANGE_DIMENSION_PRECISE_POSITIVE = 5,
        RANGE_ANGLE_0_360 = 6,
        RANGE_ANGLE_0_180 = 7,
        RANGE_ANGLE_90_270 = 8,
        RANGE_ANGLE_180_360 = 9,
    };

    // Metric column (mm); the library sets them once before any user runs.
    static double BDOUBLE_MAX;
    static double BDOUBLE_MIN;
    static double DIMENSION_MAX;
    static double DIMENSION_MIN;
    static double DIMENSION_MIN_POSITIVE;
    static double DIMENSION_PRECISE_MAX;
    static double DIMENSION_PRECISE_MIN;
    static double DIMENSION_PRECISE_MIN_POSITIVE;

    static const double ANGLE_0;
    static const double ANGLE_90;
    static const double ANGLE_180;
    static const double ANGLE_270;
    static const double ANGLE_360;
    static const char DISPLAY_FORMAT;

    // Message of a missing value (no number to check).
    static constexpr int MSG_NO_VALUE = 340000;

    CBValidator();
    virtual ~CBValidator();

    static bool IsInRange(double value, double min, double max, bool minIncluded, bool maxIncluded);
    static bool IsInRange(double value, ERange range, bool minIncluded, bool maxIncluded);
    static bool IsInRange(double value, ERange range, QString& message, bool minIncluded, bool maxIncluded);
    // min and max are in the internal unit of the representation.
    static bool IsInRange(double value, double min, double max, QString& message, bool minIncluded,
        bool maxIncluded, CBBaseValue::ERepresentation representation);

    static void GetMinMaxValues(ERange range, double& min, double& max);

    static double DistanceInCurrentUnit(double mm);
    static double DistancePreciseInCurrentUnit(double mm);
    static double TemperatureInCurrentUnit(double celsius);
    static double TemperatureDifferenceInCurrentUnit(double celsius);
    static double AngleInCurrentUnit(double degrees);

    static bool ValidateDistance(void* value, void* context, QString& message);
    static bool ValidateDistanceDefined(void* value, void* context, QString& message);

private:
    // Rows: the limits above; columns: metric, inch (inches and thousandths).
    static const double m_aEdgeValues[8][2];

    static void AppendRangeMessage(
        QString& message, double min, double max, bool minIncluded, bool maxIncluded, int decimals);
};
