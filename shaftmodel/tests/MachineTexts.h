#pragma once

#include "tests/support/EnglishTexts.h"

// English texts of the machine's, the fixations' and the validators'
// messages, and an empty error history.
inline void UseMachineTexts()
{
    k4test::UseEnglishTexts({ { 389, "no value" }, { 181, "from %1 to %2" }, { 180, "above %1 to %2" },
        { 179, "from %1 below %2" }, { 178, "between %1 and %2" },
        // Fixations and feet.
        { 38, "Foot" }, { 39, "Flange" }, { 37, "Bearing" }, { 348, "Other fixation" },
        { 29, "reference distance missing" }, { 344, "shim not added" }, { 347, "no such shim" },
        // Machine types and placements.
        { 53, "Machine" }, { 44, "Pump" }, { 43, "Fan" }, { 55, "Other machine" }, { 3388, "Blower" },
        { 40, "Placement 0" }, { 42, "Placement 1" }, { 41, "Placement 2" }, { 356, "No placement" },
        // Machine errors.
        { 351, "flange only alone" }, { 352, "one fixation type" }, { 307, "at most %1 fixations" },
        { 308, "fixation bound" }, { 354, "no place %1" }, { 353, "bad fixation type" },
        { 355, "no fixation %1" }, { 303, "not after previous" }, { 304, "not before next" },
        { 305, "left distance missing" }, { 306, "right distance missing" },
        { 311, "V-support angle missing" }, { 357, "fixation missing" },
        { 309, "at most %1 soft-foot measurements" }, { 310, "soft-foot bound" } });
}
