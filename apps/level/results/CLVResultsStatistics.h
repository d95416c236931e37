#pragma once

#include <functional>

class CJXDrawnLayout;
class CJXMenu;
class CLVTolerancesTableWidget;
class QPainter;

// What the levelling programs' statistics screens do alike: the table of
// the current grid's largest, smallest, peak-to-peak and mean result, the
// counts of points per tolerance range under the legend, and the menu's
// Back and reference items.
class CLVResultsStatistics {
public:
    enum : int { ROWS = 4, RANGES = 9, COUNTS_BASELINE = 207 };
    // The results calculator's own tolerance axis.
    enum : int { CALCULATOR_AXIS = -1 };
    // The range codes left to right under the legend: below zero red to
    // blue, perfect, above zero blue to red.
    static const int s_aRanges[RANGES];

    // The four labelled rows, 25 pixels high, in a table of 300 x 225 with
    // labels 160 wide.
    static void AddRows(CLVTolerancesTableWidget& table);
    // Every cell right-aligned and vertically centred; row 0 not selectable.
    static void AlignRows(CLVTolerancesTableWidget& table);
    // The four figures of `direction` with the unit of the current
    // tolerance; an undefined figure shows its unit alone. Without grid
    // controller, tolerance, results calculator or points the rows stay as
    // they are.
    static void Update(CLVTolerancesTableWidget& table, int direction);
    // Points of the current grid in tolerance range `range` (0 to 4, 0x100
    // added below zero) on `axis`; 0 without grid controller, work, results
    // calculator or grid. A line's points lie at second index 0.
    static int CountPointsInRange(int range, int axis);
    // Each count of `count` at its place `x`, wider numbers further left,
    // noted in `notes`.
    static void DrawRangeCounts(CJXDrawnLayout& notes, QPainter& painter, const int (&x)[RANGES],
        const std::function<int(int)>& count);
    // The tolerance bar (the legend of the ranges) at (4, 160), noted in
    // `notes` as the picture under the counts.
    static void DrawToleranceBar(CJXDrawnLayout& notes, QPainter& painter);
    // Back (the default item) and the reference item with its choice.
    static void AddBackAndReferenceItems(
        CJXMenu& menu, int back, int reference, int referenceOne, int referenceTwo);
};
