// CBObject::Load of the levelling model's records: results, tube lists,
// readings of every kind, measurement parameters, points, tolerances,
// rectangular and circular grids, and the other parameter records.
// One byte chooses the class, one the units; the rest is the file. Grids
// and points belong to a work, as in the program, and are then shown as
// the screens would show them.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "levelmodel/CBWBoreMeasurement.h"
#include "levelmodel/CBWBusinessSettingsModel.h"
#include "levelmodel/CBWCircularGrid.h"
#include "levelmodel/CBWCircularPoint.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroParameters.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGeneralParameters.h"
#include "levelmodel/CBWGroup.h"
#include "levelmodel/CBWLaserSetup.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWOrientation.h"
#include "levelmodel/CBWPointAggregator.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWReferencePlane.h"
#include "levelmodel/CBWReferencePoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWSpindleMeasurement.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"

#include <memory>

namespace {

using LevelFuzzUnits = k4fuzz::UnitsOn<CBWBusinessSettingsModel>;

// The first input byte modulo LEVEL_CLASS_COUNT (22) picks the class; byte 25 gives 3, a manual
// reading. SavedLevelObject writes these values as the first byte of each seed, so reordering the
// entries changes which class every stored seed reaches.
enum ELevelClass {
    LEVEL_RESULT_XY,
    LEVEL_EXTEND,
    LEVEL_SENSOR_READING,
    LEVEL_MANUAL_READING,
    LEVEL_MOVE_READING,
    LEVEL_BORE_READING,
    LEVEL_SPINDLE_READING,
    LEVEL_MEASUREMENT_PARAMETERS,
    LEVEL_RECTANGULAR_POINT,
    LEVEL_CIRCULAR_POINT,
    LEVEL_TOLERANCE_TABLE,
    LEVEL_TOLERANCE,
    LEVEL_RECTANGULAR_GRID,
    LEVEL_CIRCULAR_GRID,
    LEVEL_GENERAL_PARAMETERS,
    LEVEL_RESULTS_PARAMETERS,
    LEVEL_FLAMIRO_PARAMETERS,
    LEVEL_LASER_SETUP,
    LEVEL_ORIENTATION,
    LEVEL_REFERENCE_PLANE,
    LEVEL_REFERENCE_POINT,
    LEVEL_GROUP,
    // This entry must stay last, because its value is the number of classes the modulo uses.
    LEVEL_CLASS_COUNT
};

// Returns a new, empty object of the chosen class. Points are made with a null argument, and grids
// are tied to the given work, which must outlive them. The default branch is reached only by
// LEVEL_GROUP, since callers keep the value below LEVEL_CLASS_COUNT.
std::unique_ptr<CBObject> MakeLevelObject(int which, CBWFlamiroWork& work)
{
    switch (which) {
    case LEVEL_RESULT_XY:
        return std::make_unique<CBWResultXy>();
    case LEVEL_EXTEND:
        return std::make_unique<CBWExtend>();
    case LEVEL_SENSOR_READING:
        return std::make_unique<CBWSensorMeasurement>();
    case LEVEL_MANUAL_READING:
        return std::make_unique<CBWManualMeasurement>();
    case LEVEL_MOVE_READING:
        return std::make_unique<CBWMoveMeasurement>();
    case LEVEL_BORE_READING:
        return std::make_unique<CBWBoreMeasurement>();
    case LEVEL_SPINDLE_READING:
        return std::make_unique<CBWSpindleMeasurement>();
    case LEVEL_MEASUREMENT_PARAMETERS:
        return std::make_unique<CBWMeasurementParameters>();
    case LEVEL_RECTANGULAR_POINT:
        return std::make_unique<CBWRectangularPoint>(nullptr);
    case LEVEL_CIRCULAR_POINT:
        return std::make_unique<CBWCircularPoint>(nullptr);
    case LEVEL_TOLERANCE_TABLE:
        return std::make_unique<CBWToleranceTable>();
    case LEVEL_TOLERANCE:
        return std::make_unique<CBWTolerance>();
    case LEVEL_RECTANGULAR_GRID:
    case LEVEL_CIRCULAR_GRID: {
        std::unique_ptr<CBWGrid> grid;
        if (which == LEVEL_RECTANGULAR_GRID)
            grid = std::make_unique<CBWRectangularGrid>();
        else
            grid = std::make_unique<CBWCircularGrid>();
        // Grids get their work before Load, as they do in the program.
        grid->SetWork(&work);
        return grid;
    }
    case LEVEL_GENERAL_PARAMETERS:
        return std::make_unique<CBWGeneralParameters>();
    case LEVEL_RESULTS_PARAMETERS:
        return std::make_unique<CBWResultsParameters>();
    case LEVEL_FLAMIRO_PARAMETERS:
        return std::make_unique<CBWFlamiroParameters>();
    case LEVEL_LASER_SETUP:
        return std::make_unique<CBWLaserSetup>();
    case LEVEL_ORIENTATION:
        return std::make_unique<CBWOrientation>();
    case LEVEL_REFERENCE_PLANE:
        return std::make_unique<CBWReferencePlane>();
    case LEVEL_REFERENCE_POINT:
        return std::make_unique<CBWReferencePoint>();
    default:
        return std::make_unique<CBWGroup>();
    }
}

// Reads what a screen shows of a reading; the values are dropped, and only the calls themselves
// are exercised.
void ShowLevelReading(const CBWMeasurement& reading)
{
    (void)reading.GetMeasurementType();
    const CBWResultXy result = reading.GetResult();
    (void)result.GetVectorLength();
    (void)reading.GetAngle();
    (void)reading.GetTime().toString();
}

void ShowLevelPoint(const CBWPoint& point)
{
    (void)point.GetName();
    (void)point.GetLength().GetString(true);
    (void)point.GetWidth().GetString(false);
    (void)point.GetOffset().GetString(true);
    // Every index below the count must give a reading, which ShowLevelReading then reads.
    K4_FUZZ_CHECK(point.GetMeasurementCount() >= 0);
    for (int i = 0; i < point.GetMeasurementCount(); ++i) {
        const CBWMeasurement* reading = point.GetMeasurementAt(i);
        K4_FUZZ_CHECK(reading);
        ShowLevelReading(*reading);
    }
    (void)point.GetMeasuredResult().GetVectorLength();
    // The measured result is read once for each of the three result types.
    for (auto type : { CBWResultsParameters::RESULT_TYPE_CORRECTED,
             CBWResultsParameters::RESULT_TYPE_MEASURED, CBWResultsParameters::RESULT_TYPE_OFFSET })
        (void)point.GetMeasuredResult(type, true);
}

// Visits every (first, second) pair of coordinates, skipping missing lines and points, then the
// lines of the second coordinate, and calls Update last, after everything loaded has been read
// once.
void ShowLevelGrid(CBWGrid& grid)
{
    (void)grid.GetName();
    (void)grid.GetTotalWidth().GetString(true);
    (void)grid.GetTotalLength().GetString(false);
    const unsigned int first = grid.GetFirstCoordCount();
    const unsigned int second = grid.GetSecondCoordCount();
    for (unsigned int i = 0; i < first; ++i) {
        if (CBWPointAggregator* line = grid.GetFirstCoordAt(i))
            (void)line->GetName();
        for (unsigned int j = 0; j < second; ++j) {
            if (const CBWPoint* point = grid.GetPointAt(i, j))
                ShowLevelPoint(*point);
        }
    }
    for (unsigned int j = 0; j < second; ++j) {
        if (CBWPointAggregator* line = grid.GetSecondCoordAt(j))
            (void)line->GetName();
    }
    grid.Update();
}

// Casts by the same value that MakeLevelObject used, so each cast matches the class that was
// built; the parameter and group records are only loaded and get nothing more.
void ShowLevelLoaded(int which, CBObject& object)
{
    switch (which) {
    case LEVEL_RESULT_XY:
        (void)static_cast<CBWResultXy&>(object).GetVectorLength();
        break;
    case LEVEL_EXTEND: {
        auto& extend = static_cast<CBWExtend&>(object);
        for (int i = 0; i < extend.GetTubeCount(); ++i)
            K4_FUZZ_CHECK(extend.GetTubeAt(i));
        // One index past the last tube must give a null tube.
        K4_FUZZ_CHECK(!extend.GetTubeAt(extend.GetTubeCount()));
        (void)extend.GetResult();
        break;
    }
    case LEVEL_SENSOR_READING:
    case LEVEL_MANUAL_READING:
    case LEVEL_MOVE_READING:
    case LEVEL_BORE_READING:
    case LEVEL_SPINDLE_READING:
        ShowLevelReading(static_cast<CBWMeasurement&>(object));
        break;
    case LEVEL_MEASUREMENT_PARAMETERS: {
        auto& parameters = static_cast<CBWMeasurementParameters&>(object);
        (void)parameters.GetAutoOffset().GetString(true);
        (void)parameters.GetExtendByTubeList().GetResult();
        (void)parameters.GetGridType();
        (void)parameters.GetMeasurementsPerPoint();
        break;
    }
    case LEVEL_RECTANGULAR_POINT:
    case LEVEL_CIRCULAR_POINT:
        ShowLevelPoint(static_cast<CBWPoint&>(object));
        break;
    case LEVEL_TOLERANCE_TABLE: {
        auto& table = static_cast<CBWToleranceTable&>(object);
        // Every index below the table's count must give a tolerance.
        for (unsigned int i = 0; i < table.GetCount(); ++i)
            K4_FUZZ_CHECK(table.GetToleranceAt(i));
        break;
    }
    case LEVEL_RECTANGULAR_GRID:
    case LEVEL_CIRCULAR_GRID:
        ShowLevelGrid(static_cast<CBWGrid&>(object));
        break;
    default:
        break;
    }
}

// Saves the object, loads the file into a fresh object of the same class, and returns the class
// byte, the units byte which * 5, and the file; for a rectangular grid (12) the seed starts with
// bytes 12 and 60.
QByteArray SavedLevelObject(int which, CBObject& object)
{
    const QString path = k4fuzz::WriteFile("seed.doc", QByteArray());
    if (!object.Save(path))
        k4fuzz::CheckFailed("the seed object saves", __FILE__, __LINE__);
    // A seed the reader refuses would find nothing.
    CBWFlamiroWork work;
    if (!MakeLevelObject(which, work)->Load(path))
        k4fuzz::CheckFailed(qPrintable(QString("seed %1 loads").arg(which)), __FILE__, __LINE__);
    return QByteArray(1, char(which)) + char(which * 5) + k4fuzz::ReadFile(path);
}

// Sets the angle representation only when asked; otherwise the CBValue keeps whatever
// representation it was made with.
CBValue LevelValue(double value, bool angle = false)
{
    CBValue v;
    if (angle)
        v.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    v = value;
    return v;
}

// Adds a manual reading with the given x and y; unlike the seed helper of the document target, a
// refused reading is not reported here.
void AddLevelReading(CBWPoint& point, double x, double y)
{
    CBWManualMeasurement reading;
    reading.SetValues(LevelValue(x), LevelValue(y));
    point.AddMeasurement(&reading, true, true);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Seeds are made with units 0.
    LevelFuzzUnits units(0);
    // The work is declared before the grids that point to it, so it is destroyed after them.
    CBWFlamiroWork work;

    CBWResultXy result(0.25, -0.125);
    seeds.Add("result-xy", SavedLevelObject(LEVEL_RESULT_XY, result));

    CBWExtend extend;
    extend.AddOffsetTube(LevelValue(100.0));
    extend.AddOffsetTube(LevelValue(250.0));
    seeds.Add("extend", SavedLevelObject(LEVEL_EXTEND, extend));

    CBWSensorMeasurement sensor;
    sensor.SetSensorSerialNo("S-1");
    sensor.SetMeasuredPoint(0.1, 0.2, 0.0, 0.0, 21.5, 0.3, 0.4);
    seeds.Add("sensor-reading", SavedLevelObject(LEVEL_SENSOR_READING, sensor));
    CBWManualMeasurement manual;
    manual.SetValues(LevelValue(0.12), LevelValue(-0.05));
    seeds.Add("manual-reading", SavedLevelObject(LEVEL_MANUAL_READING, manual));
    CBWMoveMeasurement move;
    move.SetStartingPoint(CBWResultXy(4.0, 1.0));
    seeds.Add("move-reading", SavedLevelObject(LEVEL_MOVE_READING, move));
    CBWBoreMeasurement bore;
    seeds.Add("bore-reading", SavedLevelObject(LEVEL_BORE_READING, bore));
    CBWSpindleMeasurement spindle;
    seeds.Add("spindle-reading", SavedLevelObject(LEVEL_SPINDLE_READING, spindle));

    CBWMeasurementParameters parameters;
    seeds.Add("measurement-parameters", SavedLevelObject(LEVEL_MEASUREMENT_PARAMETERS, parameters));

    CBWRectangularPoint rectangularPoint(nullptr);
    rectangularPoint.SetName("Corner");
    AddLevelReading(rectangularPoint, 0.5, 0.25);
    seeds.Add("rectangular-point", SavedLevelObject(LEVEL_RECTANGULAR_POINT, rectangularPoint));
    CBWCircularPoint circularPoint(nullptr);
    circularPoint.SetDiameter(LevelValue(100.0));
    circularPoint.SetAngle(LevelValue(90.0, true));
    AddLevelReading(circularPoint, -0.5, 0.75);
    seeds.Add("circular-point", SavedLevelObject(LEVEL_CIRCULAR_POINT, circularPoint));

    CBWTolerance tolerance;
    seeds.Add("tolerance", SavedLevelObject(LEVEL_TOLERANCE, tolerance));
    CBWToleranceTable tolerances;
    // The table holds a copy of the single tolerance saved just above.
    tolerances.AddTolerance(tolerance);
    seeds.Add("tolerance-table", SavedLevelObject(LEVEL_TOLERANCE_TABLE, tolerances));

    CBWRectangularGrid rectangular;
    rectangular.SetWork(&work);
    // Columns are inserted at 0, 0 and 1 (index i - 1 after the first), and then one row at 0,
    // before Update builds the points.
    for (unsigned int i = 0; i < 3; ++i)
        rectangular.InsertNewColumn(i == 0 ? 0 : i - 1);
    rectangular.InsertNewRow(0);
    rectangular.Update();
    // The point is filled only if the grid has it.
    if (CBWPoint* point = rectangular.GetPointAt(1, 1)) {
        point->SetName("mine");
        point->SetFixed(true);
        AddLevelReading(*point, 0.0, 0.5);
    }
    seeds.Add("rectangular-grid", SavedLevelObject(LEVEL_RECTANGULAR_GRID, rectangular));

    CBWCircularGrid circular;
    circular.SetWork(&work);
    // Auto update is off while the rays and rings are added and is turned back on before a point
    // is looked up.
    circular.EnableAutoUpdate(false);
    circular.AddNewRay(LevelValue(0.0, true), 1);
    circular.AddNewRay(LevelValue(120.0, true), 0);
    circular.AddNewRay(LevelValue(240.0, true), 0);
    circular.SetRingDiameter(0, LevelValue(300.0));
    circular.AddNewRing(LevelValue(150.0), 0);
    circular.EnableAutoUpdate(true);
    if (CBWPoint* point = circular.GetPointAt(0, 1))
        AddLevelReading(*point, 0.1, -0.1);
    seeds.Add("circular-grid", SavedLevelObject(LEVEL_CIRCULAR_GRID, circular));

    CBWGeneralParameters general;
    seeds.Add("general-parameters", SavedLevelObject(LEVEL_GENERAL_PARAMETERS, general));
    CBWResultsParameters results;
    seeds.Add("results-parameters", SavedLevelObject(LEVEL_RESULTS_PARAMETERS, results));
    CBWFlamiroParameters flamiro;
    seeds.Add("flamiro-parameters", SavedLevelObject(LEVEL_FLAMIRO_PARAMETERS, flamiro));
    CBWLaserSetup laser;
    seeds.Add("laser-setup", SavedLevelObject(LEVEL_LASER_SETUP, laser));
    CBWOrientation orientation;
    seeds.Add("orientation", SavedLevelObject(LEVEL_ORIENTATION, orientation));
    CBWReferencePlane plane;
    seeds.Add("reference-plane", SavedLevelObject(LEVEL_REFERENCE_PLANE, plane));
    CBWReferencePoint reference;
    seeds.Add("reference-point", SavedLevelObject(LEVEL_REFERENCE_POINT, reference));
    CBWGroup group;
    seeds.Add("group", SavedLevelObject(LEVEL_GROUP, group));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A class byte and a units byte are needed; the file after them may be empty.
    if (size < 2)
        return 0;
    const int which = data[0] % LEVEL_CLASS_COUNT;
    LevelFuzzUnits units(data[1]);
    const QString path = k4fuzz::WriteFile("input.doc", data + 2, size - 2);
    CBWFlamiroWork work;
    // The work is declared before the object, so a grid that refers to it is destroyed first.
    std::unique_ptr<CBObject> object = MakeLevelObject(which, work);
    // The load result is ignored, and the object is shown whether or not it loaded.
    object->Load(path);
    ShowLevelLoaded(which, *object);
    return 0;
}
