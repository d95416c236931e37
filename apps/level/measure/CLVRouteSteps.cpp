/*
 * Maps route modes to steps and wraps coordinates: Wrap(-1, 5) gives 4 and Wrap(5, 5) gives 0.
 */
#include "apps/level/measure/CLVRouteSteps.h"

int CLVRouteSteps::StepOf(int mode)
{
    switch (mode) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
    case 12:
        return -1;
    case 14:
        return 0;
    default:
        return 1;
    }
}

int CLVRouteSteps::Wrap(int value, int count)
{
    if (value < 0)
        return value + count;
    if (value >= count)
        return value - count;
    return value;
}
