#pragma once

// The automatic route's steps along one coordinate, alike for lines and
// surfaces.
class CLVRouteSteps {
public:
    // +1 or -1 along the axis of a route mode; 0 for the mode that stays.
    static int StepOf(int mode);
    // Brings a coordinate at most one step outside back into [0, count): the
    // route goes on from the other end.
    static int Wrap(int value, int count);
};
