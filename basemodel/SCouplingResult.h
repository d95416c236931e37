#pragma once

// A result direction of the machine train: horizontal (X) or vertical (Y).
enum EDirection {
    DIRECTION_X = 0,
    DIRECTION_Y = 1,
};

// The result of one direction: offset in millimetres, angle in radians.
// Results of a coupling come as a pair, direction 0 first.
struct SCouplingResult {
    double offset;
    double angle;
};
