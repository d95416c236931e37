#pragma once

class CBWResultsCalculator;
class CWEGridController;

// What the straightness report sections read: each is null where it is
// missing, so that a section prints its labels alone.
class CSTReportSectionData {
public:
    static bool HasApplication();
    static CWEGridController* Grid();
    static CBWResultsCalculator* Calculator();
    // The current distance unit of the business settings (1 metric).
    static int DistanceUnit();
};
