// CBObject::Load of the model's documents: one byte chooses the class, one
// the units; the rest is the file. Each loaded object is then shown as the
// screens would show it.

#include "basemodel/CBBaseEllipse.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBLaser.h"
#include "basemodel/CBMeasurementWork.h"
#include "basemodel/CBMeasuringUnit.h"
#include "basemodel/CBSensor.h"
#include "basemodel/CBShim.h"
#include "basemodel/CBShimmedPoint.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"

#include <memory>

namespace {

// Gives the ellipse base class bodies for its fit and coordinate methods so that it can be made
// and loaded here: the fit always reports false, and each point is placed by its X and its Y at
// the first plane.
class LoadEllipse : public CBBaseEllipse {
public:
    bool CalculateEllipse() override { return false; }
    double GetPointAbscissaValue(const CBMeasuredPoint& p) const override { return p.GetXAtFirstPlane(); }
    double GetPointOrdinateValue(const CBMeasuredPoint& p) const override { return p.GetYAtFirstPlane(); }
};

// Lets the measurement base be made and loaded on its own, with Check always reporting success.
class LoadMeasurement : public CBBaseMeasurement {
public:
    bool Check() override { return true; }
};

// The order of these values is the meaning of the first input byte, taken modulo LOAD_CLASS_COUNT
// (8): a byte of 13 gives 13 % 8 = 5, an ellipse. The seeds write the same values as their first
// byte.
enum ELoadClass {
    LOAD_SENSOR,
    LOAD_LASER,
    LOAD_MEASURING_UNIT,
    LOAD_SHIM,
    LOAD_SHIMMED_POINT,
    LOAD_ELLIPSE,
    LOAD_MEASUREMENT,
    LOAD_WORK,
    LOAD_CLASS_COUNT
};

// Any value outside the cases, LOAD_WORK among them, falls to the default and gives a measurement
// work.
std::unique_ptr<CBObject> MakeLoadObject(int which)
{
    switch (which) {
    case LOAD_SENSOR:
        return std::make_unique<CBSensor>();
    case LOAD_LASER:
        return std::make_unique<CBLaser>();
    case LOAD_MEASURING_UNIT:
        return std::make_unique<CBMeasuringUnit>();
    case LOAD_SHIM:
        return std::make_unique<CBShim>();
    case LOAD_SHIMMED_POINT:
        return std::make_unique<CBShimmedPoint>();
    case LOAD_ELLIPSE:
        return std::make_unique<LoadEllipse>();
    case LOAD_MEASUREMENT:
        return std::make_unique<LoadMeasurement>();
    default:
        return std::make_unique<CBMeasurementWork>();
    }
}

// Reads a point the way the screens do, in the current units that the units byte chose. The loop
// covers the values 0 to 4 of EPlaneDifference, each with the flag false.
void ShowPoint(const CBMeasuredPoint& point)
{
    (void)point.GetXAtFirstPlaneInCurrentUnits();
    (void)point.GetYAtSecondPlaneInCurrentUnits(true);
    (void)point.GetAngleInCurrentUnits();
    (void)point.IsDefined(true);
    for (int difference = 0; difference < 5; ++difference)
        (void)point.GetPlanesDifferenceInCurrentUnits(CBMeasuredPoint::EPlaneDifference(difference), false);
}

// which must be the value that MakeLoadObject was given for this object, because each case casts
// to that class with static_cast and no check.
void ShowLoaded(int which, CBObject& object)
{
    switch (which) {
    case LOAD_SENSOR: {
        auto& sensor = static_cast<CBSensor&>(object);
        (void)sensor.GetAveragingLevelString();
        // Writes the level the file gave back through its setter, so that the setter also sees
        // loaded values.
        sensor.SetAveragingLevel(sensor.GetAveragingLevel());
        break;
    }
    case LOAD_LASER: {
        auto& laser = static_cast<CBLaser&>(object);
        (void)laser.GetLaserTypeName();
        (void)laser.GetLaserRangeValue();
        break;
    }
    case LOAD_MEASURING_UNIT: {
        auto& unit = static_cast<CBMeasuringUnit&>(object);
        (void)unit.GetLaserTypeName();
        (void)unit.GetLaserRangeValue();
        (void)unit.GetAveragingLevelString();
        (void)unit.GetBluetoothDeviceName();
        break;
    }
    case LOAD_SHIM: {
        auto& shim = static_cast<CBShim&>(object);
        (void)shim.GetThicknessValue().GetString(false);
        break;
    }
    case LOAD_SHIMMED_POINT: {
        auto& point = static_cast<CBShimmedPoint&>(object);
        (void)point.GetTotalThickness().GetString(true);
        // The count is read again on every pass, and each index below it is fetched.
        for (long i = 0; i < point.GetNumberOfShims(); ++i)
            (void)point.GetShimAt(i);
        break;
    }
    case LOAD_ELLIPSE: {
        auto& ellipse = static_cast<LoadEllipse&>(object);
        // Every accessor is called once with the flag false and once with it true.
        for (bool all : { false, true }) {
            (void)ellipse.GetRotateAngle(all);
            (void)ellipse.GetPieceOfCake(all);
            (void)ellipse.GetNumberOfMeasuredPoints(all);
        }
        // Walks all points counted with the flag true and requires that each index below that
        // count gives a non-null point.
        for (long i = 0; i < ellipse.GetNumberOfMeasuredPoints(true); ++i) {
            const CBMeasuredPoint* point = ellipse.GetMeasuredPointAt(i);
            K4_FUZZ_CHECK(point);
            ShowPoint(*point);
            (void)ellipse.GetPointDistanceFromEllipse(*point);
        }
        (void)ellipse.GetEllipsePoint(0.5);
        (void)ellipse.GetYFromEllipse(1.0);
        break;
    }
    case LOAD_MEASUREMENT: {
        auto& measurement = static_cast<LoadMeasurement&>(object);
        // Single bits 1, 2, 4 and 8, all four together as 15, and a bit far above them.
        for (long aspect : { 1L, 2L, 4L, 8L, 15L, 4096L })
            (void)measurement.GetQualityValueString(aspect);
        // The result structures start zeroed, and one value receives both the angle and the
        // offset.
        SCouplingResult first {}, second {};
        (void)measurement.GetResult(first, second);
        double value = 0.0;
        (void)measurement.GetAngle(value, DIRECTION_X);
        (void)measurement.GetOffset(value, DIRECTION_Y);
        break;
    }
    // Every other value is a work. Its units must be in the ranges the screens can show, whatever
    // the file held.
    default: {
        auto& work = static_cast<CBMeasurementWork&>(object);
        const int distance = work.GetDistanceUnit();
        const int temperature = work.GetTemperatureUnit();
        K4_FUZZ_CHECK(distance >= CJXUnit::DISTANCE_MM && distance <= CJXUnit::DISTANCE_HUNDREDTH_MM);
        K4_FUZZ_CHECK(
            temperature == CJXUnit::TEMPERATURE_CELSIUS || temperature == CJXUnit::TEMPERATURE_FAHRENHEIT);
        break;
    }
    }
}

// Seed layout: the class byte, then which * 5 as the units byte (a shim, 3, gives 3 and 15), then
// the saved file. The empty file is written first only to get a path that Save then fills.
QByteArray SavedObject(int which, CBObject& object)
{
    const QString path = k4fuzz::WriteFile("seed.doc", QByteArray());
    if (!object.Save(path))
        k4fuzz::CheckFailed("the seed object saves", __FILE__, __LINE__);
    return QByteArray(1, char(which)) + char(which * 5) + k4fuzz::ReadFile(path);
}

} // namespace

// All seeds are saved under units 0, and each object has some fields set so that its saved file is
// not just the defaults.
void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4fuzz::Units units(0);
    CBSensor sensor;
    sensor.SetSerialNumber("S-4711");
    sensor.SetAveragingLevel(4);
    sensor.SetAddress(3);
    sensor.SetBluetoothAddress(0x0012F3A4B5C6LL);
    sensor.SetBluetoothDeviceName("VESK 0815");
    seeds.Add("sensor", SavedObject(LOAD_SENSOR, sensor));

    CBLaser laser;
    laser.SetLaserType(CBLaser::LASER_TYPE_3);
    laser.SetSerialNumber("L-12");
    seeds.Add("laser", SavedObject(LOAD_LASER, laser));

    CBMeasuringUnit unit;
    unit.AddSensor();
    unit.AddLaser();
    unit.SetSerialNumber("U-1");
    unit.SetLaserType(CBLaser::LASER_TYPE_2);
    seeds.Add("measuring-unit", SavedObject(LOAD_MEASURING_UNIT, unit));

    CBShim shim(0.25);
    seeds.Add("shim", SavedObject(LOAD_SHIM, shim));

    CBShimmedPoint shimmed;
    shimmed.AddShim(0.1);
    shimmed.AddShim(0.5);
    shimmed.AddShim(1.0);
    seeds.Add("shimmed-point", SavedObject(LOAD_SHIMMED_POINT, shimmed));

    LoadEllipse ellipse;
    for (int i = 0; i < 5; ++i)
        ellipse.AddMeasuredPoint(0.1 * i, -0.2 * i, 0.3, 0.4, 30.0 + 70.0 * i);
    ellipse.InitABK({ 1.0, 0.5 }, { 0.1, 0.0 }, { 0.0, -0.2 });
    seeds.Add("ellipse", SavedObject(LOAD_ELLIPSE, ellipse));

    LoadMeasurement measurement;
    measurement.SetStrCreator("anna");
    measurement.AddHistoryLinkID(2, false);
    measurement.AddHistoryLinkID(5, false);
    measurement.SetUsedToAverage(true);
    seeds.Add("measurement", SavedObject(LOAD_MEASUREMENT, measurement));

    CBMeasurementWork work;
    work.SetDistanceUnit(CJXUnit::DISTANCE_THOU);
    work.SetTemperatureUnit(CJXUnit::TEMPERATURE_FAHRENHEIT);
    seeds.Add("work", SavedObject(LOAD_WORK, work));
}

// At least two bytes are needed: the class and the units. The result of Load is ignored, so
// ShowLoaded also runs on whatever state a failed load leaves behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int which = data[0] % LOAD_CLASS_COUNT;
    k4fuzz::Units units(data[1]);
    const QString path = k4fuzz::WriteFile("input.doc", data + 2, size - 2);
    std::unique_ptr<CBObject> object = MakeLoadObject(which);
    object->Load(path);
    ShowLoaded(which, *object);
    return 0;
}
