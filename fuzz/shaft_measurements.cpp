// CBObject::Load of the shaft measurements' records: dial-gauge set-ups and
// measurements, manual and move measurements, move points, maximum-value and
// sliding-friction tolerances, the master move, Vesk measurements. One byte chooses the class,
// one the units; the rest is the file. Each loaded object is then used as
// the screens and the coupling would use it, and written back.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/measurements/CBLaserRouteCalculator.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMasterMoveMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceSlidingFriction.h"
#include "shaftmodel/measurements/CBVESKMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <cmath>
#include <memory>

namespace {

// SHAFT_LOAD_CLASS_COUNT must stay last: the first input byte is taken modulo it. With the nine
// classes listed, a byte of 16 gives 16 % 9 = 7, the master move.
enum EShaftLoadClass {
    SHAFT_LOAD_GAUGE_SETUP,
    SHAFT_LOAD_GAUGE,
    SHAFT_LOAD_MANUAL,
    SHAFT_LOAD_MOVE,
    SHAFT_LOAD_MOVE_POINT,
    SHAFT_LOAD_MAX_VALUE,
    SHAFT_LOAD_SLIDING_FRICTION,
    SHAFT_LOAD_MASTER_MOVE,
    SHAFT_LOAD_VESK,
    SHAFT_LOAD_CLASS_COUNT
};

// Returns a new object of the chosen class. SHAFT_LOAD_MASTER_MOVE has no case of its own and is
// made by the default branch.
std::unique_ptr<CBObject> ShaftLoadObject(int which)
{
    switch (which) {
    case SHAFT_LOAD_GAUGE_SETUP:
        return std::make_unique<CBDialGaugeSetup>();
    case SHAFT_LOAD_GAUGE:
        return std::make_unique<CBDialGaugeMeasurement>();
    case SHAFT_LOAD_MANUAL:
        return std::make_unique<CBManualMeasurement>();
    case SHAFT_LOAD_MOVE:
        return std::make_unique<CBMoveMeasurement>();
    case SHAFT_LOAD_MOVE_POINT:
        return std::make_unique<CBMovePoint>();
    case SHAFT_LOAD_MAX_VALUE:
        return std::make_unique<CBToleranceMaxValue>();
    case SHAFT_LOAD_SLIDING_FRICTION:
        return std::make_unique<CBToleranceSlidingFriction>();
    case SHAFT_LOAD_VESK:
        return std::make_unique<CBVESKMeasurement>();
    default:
        return std::make_unique<CBMasterMoveMeasurement>();
    }
}

// Asks for a measurement's results the way a results screen does: check, reliability, and angle
// and offset for both directions. Every answer is discarded, and errors left by the queries are
// cleared at the end.
void ShaftShowResults(CBBaseMeasurement& measurement)
{
    (void)measurement.Check();
    (void)measurement.GetReliability();
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double value = 0.0;
        (void)measurement.GetAngle(value, direction);
        (void)measurement.GetOffset(value, direction);
    }
    measurement.ClearError(true);
}

// Runs every tolerance getter for both directions, then the text form in current units and the
// type name, and clears the errors the calls left.
void ShaftShowTolerance(CBTolerance& tolerance)
{
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double value = 0.0;
        (void)tolerance.GetFirstValue(value, direction, 1);
        (void)tolerance.GetSecondValue(value, direction, 2);
        (void)tolerance.GetAngle(value, direction, 1);
        (void)tolerance.GetOffset(value, direction, 1);
    }
    QString first;
    QString second;
    (void)tolerance.GetToleranceInCurrentUnits(first, second, 1);
    (void)tolerance.GetToleranceTypeName(tolerance.GetToleranceType());
    tolerance.ClearError(true);
}

// which must be the value the object was made with in ShaftLoadObject, because each case relies on
// it in its static_cast.
void ShaftShowLoaded(int which, CBObject& object)
{
    switch (which) {
    case SHAFT_LOAD_GAUGE_SETUP: {
        auto& setup = static_cast<CBDialGaugeSetup&>(object);
        (void)setup.IsDialGaugeSetupDefined();
        (void)setup.IsDialGaugeSetupAnythingDefined(false);
        (void)setup.GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS).GetString(true);
        break;
    }
    case SHAFT_LOAD_GAUGE: {
        auto& gauge = static_cast<CBDialGaugeMeasurement&>(object);
        // Results are read before and after normalising and before and after recalculating from
        // fixed coupling results, so each state of the readings is queried.
        ShaftShowResults(gauge);
        (void)gauge.IsNormalized();
        (void)gauge.Normalize();
        (void)gauge.CalculateValuesFromCouplingResults(0.001, -0.002, 0.1, 0.2);
        ShaftShowResults(gauge);
        // The measurement is stopped after use, as a screen would stop it.
        gauge.StopMeasurement();
        break;
    }
    case SHAFT_LOAD_MANUAL: {
        auto& manual = static_cast<CBManualMeasurement&>(object);
        ShaftShowResults(manual);
        // A default coupling takes the values set from the loaded measurement.
        CBBaseCoupling values;
        (void)manual.SetValues(0.5, 0.1, DIRECTION_Y, values);
        break;
    }
    case SHAFT_LOAD_MOVE: {
        auto& move = static_cast<CBMoveMeasurement&>(object);
        ShaftShowResults(move);
        for (int i = 0; i <= move.GetNumberOfAngles(); ++i)
            (void)move.GetAngleAt(i);
        const CBMovePointList& points = move.GetMovePoints();
        // A loaded count must stay below 100000 before the loop walks the points.
        K4_FUZZ_CHECK(points.GetCount() < 100000);
        for (unsigned int i = 0; i < points.GetCount(); ++i) {
            const CBMovePoint* point = points.GetAt(i);
            // Every index below the count must give a point.
            K4_FUZZ_CHECK(point);
            (void)point->GetStatusString();
            (void)move.GetTimeAt(int(i));
        }
        (void)points.AreAllPointsToBeDeleted();
        // The current move point is moved to the last one and then the first, and a delta angle is
        // set; results are read after each change.
        move.SetCurrentMovePointToLastOne();
        ShaftShowResults(move);
        move.SetCurrentMovePointToFirstOne();
        (void)move.SetDeltaAngle(DIRECTION_X, 0.001, true);
        ShaftShowResults(move);
        // A copy made from the loaded measurement must keep every move point.
        CBMoveMeasurement copy(&move);
        K4_FUZZ_CHECK(copy.GetMovePoints().GetCount() == points.GetCount());
        break;
    }
    case SHAFT_LOAD_MOVE_POINT: {
        auto& point = static_cast<CBMovePoint&>(object);
        (void)point.GetStatusString();
        (void)point.GetMeasuredPoint().IsDefined(true);
        break;
    }
    case SHAFT_LOAD_MAX_VALUE: {
        auto& limits = static_cast<CBToleranceMaxValue&>(object);
        ShaftShowTolerance(limits);
        QString first;
        QString second;
        (void)limits.GetYToleranceInCurrentUnits(first, second, 1);
        // Flipping and toggling separate vertical and horizontal tolerances change the stored
        // values, so the getters run again on the changed tolerance.
        limits.Flip();
        limits.SetSeparateVHTolerances(!limits.IsSeparateVHTolerancesEnabled());
        ShaftShowTolerance(limits);
        break;
    }
    case SHAFT_LOAD_SLIDING_FRICTION: {
        auto& friction = static_cast<CBToleranceSlidingFriction&>(object);
        ShaftShowTolerance(friction);
        (void)CBToleranceSlidingFriction::GetEquationTypeName(friction.GetEquationType());
        break;
    }
    case SHAFT_LOAD_VESK: {
        auto& vesk = static_cast<CBVESKMeasurement&>(object);
        ShaftShowResults(vesk);
        for (long aspect : { 0x1000L, 0x1001L, 0x1080L, 0x1003L, 1L, 2L }) {
            (void)vesk.GetQuality(aspect);
            (void)vesk.GetQualityValue(aspect);
            (void)vesk.GetQualityFactorValue(aspect, true);
        }
        const Q3PtrList<CBQualityFactorPoint>& points = vesk.GetQualityFactorPoints();
        // Each quality point's measured point, when it has one, must be one of the measurement's
        // own measured points, compared by address.
        for (uint i = 0; i < points.count(); ++i)
            K4_FUZZ_CHECK(!points[i]->GetMeasuredPoint()
                || vesk.GetMeasuredPoints().containsRef(points[i]->GetMeasuredPoint()));
        (void)vesk.FilterOutLowQualityPoints();
        (void)vesk.GetListOfFilteredOutAngles();
        (void)vesk.AnalyzeQualityFactorValueChanges();
        (void)vesk.AnalyzeFilteringOutResults();
        CBLaserRouteCalculator route;
        double d1 = 0.0;
        double d2 = 0.0;
        // The route is queried at 45 degrees only when it accepts the measurement.
        if (route.SetVESKMeasurementAndRecalculateY(&vesk))
            (void)route.GetY1Y2OffsetToCenterValuesForCurrentAngle(45.0, d1, d2);
        // A copy must keep every quality-factor point.
        CBVESKMeasurement copy(&vesk);
        K4_FUZZ_CHECK(copy.GetQualityFactorPoints().count() == points.count());
        // The first measured point is deleted only when one exists, and the results are read again
        // afterwards.
        if (vesk.GetNumberOfMeasuredPoints(true) > 0)
            (void)vesk.DeleteMeasuredPoint(0L);
        ShaftShowResults(vesk);
        break;
    }
    default:
        break;
    }
}

// Saves the object and returns the file behind two bytes, the class and the units, in the layout
// LLVMFuzzerTestOneInput reads.
QByteArray ShaftSavedObject(int which, CBObject& object)
{
    const QString path = k4fuzz::WriteFile("seed.doc", QByteArray());
    if (!object.Save(path))
        k4fuzz::CheckFailed("the seed object saves", __FILE__, __LINE__);
    // The units byte is which * 5; for example, the move (3) gets the bytes 3 and 15.
    return QByteArray(1, char(which)) + char(which * 5) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // All seed objects are built and saved with units 0.
    k4fuzz::Units units(0);
    CBDialGaugeSetup setup;
    setup.SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    setup.SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 200, "200");
    setup.SetDimension(CBDialGaugeSetup::DIMENSION_COUPLING_DISTANCE, 50, "50");
    setup.SetSag(CBDialGaugeSetup::SAG_AXIAL, 0.02, "0.02");
    seeds.Add("gauge-setup", ShaftSavedObject(SHAFT_LOAD_GAUGE_SETUP, setup));

    CBDialGaugeMeasurement gauge;
    gauge.SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 100, "100");
    gauge.SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 50, "50");
    // Axial and radial readings for each of the four reading positions.
    const double axial[4] = { 0, 0.02, 0.10, 0.08 };
    const double radial[4] = { 0, 0.30, 0.40, 0.10 };
    for (int i = 0; i < 4; ++i) {
        gauge.GetReadingAxial(CBDialGaugeBase::EReadingPosition(i)) = axial[i];
        gauge.GetReadingRadial(CBDialGaugeBase::EReadingPosition(i)) = radial[i];
    }
    seeds.Add("gauge", ShaftSavedObject(SHAFT_LOAD_GAUGE, gauge));

    CBManualMeasurement manual;
    CBBaseCoupling values;
    values.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    values.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET);
    manual.SetValues(0.3, 0.04, DIRECTION_X, values);
    seeds.Add("manual", ShaftSavedObject(SHAFT_LOAD_MANUAL, manual));

    CBMoveMeasurement move;
    move.SetInitAngle(DIRECTION_X, 0.001);
    move.SetInitOffset(DIRECTION_Y, 0.2, 0.15);
    move.AddAngle(30.0);
    move.AddAngle(60.0);
    // Three move points, each with deltas that grow with its index and a measured point at 30
    // degrees times its index.
    for (int i = 0; i < 3; ++i) {
        move.AddMovePoint();
        move.SetDeltaAngle(DIRECTION_X, 0.0001 * i, true);
        move.SetDeltaOffset(DIRECTION_Y, 0.01 * i, true, 0.02 * i);
        move.GetMovePoints().GetAt(unsigned(i))->SetMeasuredPoint(0.1 * i, 0.2, 30.0 * i, 0.3, 0.4);
    }
    seeds.Add("move", ShaftSavedObject(SHAFT_LOAD_MOVE, move));

    CBMovePoint point;
    point.SetStatus(CBMovePoint::STATUS_SHOWN);
    point.SetMeasuredPoint(0.1, 0.2, 45.0, 0.3, 0.4);
    point.SetTemperatureValue(21.0, 22.0);
    seeds.Add("move-point", ShaftSavedObject(SHAFT_LOAD_MOVE_POINT, point));

    CBToleranceMaxValue limits;
    limits.SetValues(0.05, 0.04, DIRECTION_X);
    limits.SetSeparateVHTolerances(true);
    limits.SetValues(0.07, 0.06, DIRECTION_Y);
    seeds.Add("max-value", ShaftSavedObject(SHAFT_LOAD_MAX_VALUE, limits));

    CBToleranceSlidingFriction friction;
    friction.SetEquationType(CBToleranceSlidingFriction::EQUATION_1);
    friction.SetVelocity(100.0);
    seeds.Add("sliding-friction", ShaftSavedObject(SHAFT_LOAD_SLIDING_FRICTION, friction));

    CBVESKMeasurement vesk;
    vesk.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    vesk.SetDistanceFromSensorToCoupling(150, "150");
    // 24 points 3 degrees apart, 100 time units apart; point 5 has a distrust of 25 and point 9 a
    // first value of 0.6, so the rating has values that differ from the rest.
    for (int i = 0; i < 24; ++i) {
        CBQualityFactorPoint quality;
        quality.SetAngles(3.0 * i, 0, 0);
        quality.SetTimeStamp(100 * i);
        quality.SetDistrust(i == 5 ? 25.0 : 1.0);
        vesk.AddMeasuredPointWithQualityFactor(
            i == 9 ? 0.6 : 0.0, 0.3 * std::sin(0.05 * i), 0.0, 0.2 * std::cos(0.05 * i), 3.0 * i, quality);
    }
    seeds.Add("vesk", ShaftSavedObject(SHAFT_LOAD_VESK, vesk));

    // The master move is saved with default values.
    CBMasterMoveMeasurement master;
    seeds.Add("master-move", ShaftSavedObject(SHAFT_LOAD_MASTER_MOVE, master));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int which = data[0] % SHAFT_LOAD_CLASS_COUNT;
    // The units come from the second byte and stay in force until units goes out of scope at the
    // end of the run.
    k4fuzz::Units units(data[1]);
    // Set before every load, so each input is read with the same setting.
    CBMovePointList::SetAutosaveSerialization(false);
    const QString path = k4fuzz::WriteFile("input.doc", data + 2, size - 2);
    std::unique_ptr<CBObject> object = ShaftLoadObject(which);
    // The result of the load is ignored; the object is used and saved whether it loaded fully,
    // partly or not at all.
    object->Load(path);
    ShaftShowLoaded(which, *object);
    // The object is written back to a fresh empty file, as a save would write it.
    object->Save(k4fuzz::WriteFile("output.doc", QByteArray()));
    return 0;
}
