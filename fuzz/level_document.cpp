// A levelling document loaded through the grid controller as the programs
// open one: the document header, then the work record with its grid, points,
// readings and parameters. The loaded work is then evaluated, named and
// saved again. The first byte chooses the units of the settings.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "levelmodel/CBWBoreMeasurement.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWSpindleMeasurement.h"
#include "levelviews/CWEGridController.h"

namespace {

// Wraps a number of millimetres in a CBValue marked as a distance; the representation is set
// before the number is assigned.
CBValue LevelFuzzMm(double mm)
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value = mm;
    return value;
}

// Stops the run if the point does not exist or refuses the reading, so no seed silently lacks the
// reading it is meant to carry.
void LevelFuzzAdd(CBWPoint* point, const CBWMeasurement& reading)
{
    if (!point || !point->AddMeasurement(&reading, true, false))
        k4fuzz::CheckFailed("the seed reading is added", __FILE__, __LINE__);
}

// Saves the current work as a document or as a template and returns the units byte followed by the
// file, which is the layout LLVMFuzzerTestOneInput reads.
QByteArray LevelFuzzSaved(CWEGridController& controller, bool asTemplate, uint8_t units)
{
    const QString path = k4fuzz::WriteFile("seed.7td", QByteArray());
    if (!(asTemplate ? controller.SaveTemplate(path) : controller.Save(path)))
        k4fuzz::CheckFailed("the seed document saves", __FILE__, __LINE__);
    return QByteArray(1, char(units)) + k4fuzz::ReadFile(path);
}

// The controller of this run, without the work a previous input left.
CWEGridController& LevelFuzzController()
{
    // Destroying and recreating the singleton gives each input a new controller, so no grid or
    // work from an earlier input or seed carries over.
    CJXSingleton<CWEGridController>::DestroyInstance();
    return *CJXSingleton<CWEGridController>::GetInstance();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4fuzz::Units units(0);
    CWEGridController& controller = LevelFuzzController();

    // A line with a reading of every kind.
    controller.CreateSingleLineGrid(6, LevelFuzzMm(1000), LevelFuzzMm(0));
    CBWSensorMeasurement sensor;
    sensor.SetMeasuredPoint(0.01, 0.02, 90.0, 0.0, 0.0, 0.0, 0.0);
    LevelFuzzAdd(controller.GetPoint(0, 0), sensor);
    CBWManualMeasurement manual;
    manual.SetValues(LevelFuzzMm(0.0), LevelFuzzMm(0.03));
    LevelFuzzAdd(controller.GetPoint(1, 0), manual);
    CBWMoveMeasurement move;
    LevelFuzzAdd(controller.GetPoint(2, 0), move);
    CBWBoreMeasurement bore;
    LevelFuzzAdd(controller.GetPoint(3, 0), bore);
    CBWSpindleMeasurement spindle;
    LevelFuzzAdd(controller.GetPoint(4, 0), spindle);
    // The last point carries no reading; it is fixed and named instead.
    controller.GetPoint(5, 0)->SetFixed(true);
    controller.GetPoint(5, 0)->SetName(QStringLiteral("end"));
    seeds.Add("line", LevelFuzzSaved(controller, false, 0));
    // The same line saved once more as a template, with units byte 7.
    seeds.Add("line-template", LevelFuzzSaved(controller, true, 7));

    // Each new grid replaces the line before it, and the same manual reading is added again to one
    // of its points.
    controller.CreateRectangularGrid(3, 2, LevelFuzzMm(1000), LevelFuzzMm(500));
    LevelFuzzAdd(controller.GetPoint(1, 1), manual);
    seeds.Add("rectangle", LevelFuzzSaved(controller, false, 1));

    controller.CreateCircularGrid(3, 4, LevelFuzzMm(300), LevelFuzzMm(100), LevelFuzzMm(0));
    LevelFuzzAdd(controller.GetPoint(0, 2), manual);
    seeds.Add("circle", LevelFuzzSaved(controller, false, 2));
    // No controller is left behind after seeding.
    CJXSingleton<CWEGridController>::DestroyInstance();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The units object lives until the run returns, so the units chosen by the first byte hold
    // through the load, the evaluation and the save.
    k4fuzz::Units units(data[0]);
    const QString path = k4fuzz::WriteFile("input.7td", data + 1, size - 1);
    CWEGridController& controller = LevelFuzzController();
    // A known two-point line of 100 mm is made before loading, so a refused document can be
    // checked against it: the same work, the same point (1, 0) and its length of 100.
    controller.CreateSingleLineGrid(2, LevelFuzzMm(100), LevelFuzzMm(0));
    CBWFlamiroWork* before = controller.GetWork();
    CBWPoint* point = controller.GetPoint(1, 0);

    const bool loaded = controller.Load(path);
    if (!loaded) {
        // A document that does not load leaves the previous one in place.
        K4_FUZZ_CHECK(controller.GetWork() == before);
        K4_FUZZ_CHECK(controller.GetPoint(1, 0) == point && point->GetLength().GetValue() == 100.0);
        CJXSingleton<CWEGridController>::DestroyInstance();
        return 0;
    }
    // A document that loads must give exactly one grid, of type 1, 2 or 3.
    K4_FUZZ_CHECK(controller.GetGridCount() == 1);
    const int type = controller.GetCurrentGridType();
    K4_FUZZ_CHECK(type >= 1 && type <= 3);

    // As the screens use it: names, counts, results and a save.
    for (unsigned int i = 0; i < controller.GetFirstCoordCount(); ++i) {
        (void)controller.GetColumnName(i);
        (void)controller.GetRingName(i);
    }
    (void)controller.GetMeasuredPointCount();
    (void)controller.GetInTolerancePointCount();
    // The results calculator may be absent, and results are read only when it exists.
    if (CBWResultsCalculator* calculator = controller.GetResultsCalculator()) {
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            (void)calculator->GetPeakToPeakValue(direction, true);
            (void)calculator->GetStandardDeviation(direction, false);
        }
        const CBWGrid* grid = controller.GetWork()->GetCurrentGrid();
        for (unsigned int i = 0; i < grid->GetPoints().count(); ++i) {
            QString text;
            calculator->GetPointResultString(*grid->GetPoints()[i], text, DIRECTION_Y);
        }
    }
    // Any document that loaded must also save again.
    K4_FUZZ_CHECK(controller.Save(k4fuzz::WriteFile("again.7td", QByteArray())));
    CJXSingleton<CWEGridController>::DestroyInstance();
    return 0;
}
