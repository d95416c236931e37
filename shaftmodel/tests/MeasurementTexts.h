#pragma once

#include "tests/support/EnglishTexts.h"

// English texts of the sensor measurements' messages and of the archive, and
// an empty error history.
inline void UseMeasurementTexts()
{
    k4test::UseEnglishTexts({ { 64, "no distance to coupling" }, { 65, "type zero" }, { 67, "type one" },
        { 3448, "type four" }, { 69, "other type" }, { 389, "no value" }, { 181, "range %1 to %2" },
        { 179, "above %1 up to %2" },
        { 339, "point not created" }, { 338, "point not inserted" }, { 337, "point without angle" },
        { 330, "point missing" }, { 340, "ellipse not calculated" }, { 274, "cannot read %1" },
        { 275, "cannot write %1" }, { 315, "bad length in %1" }, { 314, "wrong record in %1" },
        { 316, "bad record end in %1" } });
}
