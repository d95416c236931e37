// CBObject::Load of the shaft model's records: train properties, dial gauge
// setup, machine with its fixations and soft feet, foot, flange with bolts,
// bearing with support points, bolt and support points, feet state,
// coupling (with Brixel and cardan measurements and pipe-strain checks), target,
// sensor measurements, ellipse, ellipse, Gyrenta and Kantro measurements, and
// a pointer list of shims read from a bare record.
// One byte chooses the class, one the units; the rest is the file. Each
// loaded object is then shown as the screens would show it.

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBShim.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBEllipseMeasurement.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBKantroMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBPtrList.h"
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBSupportPoint.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QFile>

#include <memory>

namespace {

using ShaftFuzzUnits = k4fuzz::UnitsOn<CBSBusinessSettingsModel>;

// A list of shims as an owner keeps it in its record.
class ShaftFuzzShimList : public CBPtrList<CBShim> {
public:
    using CBPtrList<CBShim>::CBPtrList;
    // Creates the entry for each class id the list meets: -1 or CBShim::CLASS_ID give a new CBShim
    // built with 0.0, any other id gives null, and so does a shim that Append refuses.
    CBShim* Add(int classID) override
    {
        if (classID != -1 && classID != CBShim::CLASS_ID)
            return nullptr;
        auto* shim = new CBShim(0.0);
        return Append(shim) ? shim : nullptr;
    }
};

// The owner of the list above; its record holds the list.
class ShaftFuzzShimOwner : public CBObject {
public:
    // Passed to Begin and End around this owner's record and returned by GetClassID, so the id
    // written and the id expected on reading are the same value.
    static const int CLASS_ID = 399001;
    // Passes this object to the list's constructor as its owner; the list is a member, so it lives
    // exactly as long as the owner does.
    ShaftFuzzShimOwner()
        : m_Shims(this)
    {
    }
    int GetClassID() const override { return CLASS_ID; }
    // Writing and reading take the same steps: Begin with the class id, then the list's own
    // record, then End. A failing Begin returns false at once; otherwise success is judged only by
    // the archive's last error, not by what the list's Serialize returns.
    bool Serialize(CBArchive& archive) override
    {
        if (!Begin(archive, CLASS_ID))
            return false;
        m_Shims.Serialize(archive);
        End(archive, CLASS_ID);
        return archive.GetLastError(false) == 0;
    }
    // Filled by Append in the seed and by the list's Serialize on load; the default case of
    // ShowShaftLoaded reads it back through GetCount and GetAt.
    ShaftFuzzShimList m_Shims;
};

// Adds nothing to CBSensorBaseMeasurement; the seed and MakeShaftObject both use this type for the
// sensor-measurement record, so the saved object and the loaded object are of one class.
class ShaftFuzzSensorMeasurement : public CBSensorBaseMeasurement { };

// Each value is a class chosen by the input's first byte modulo SHAFT_CLASS_COUNT, which is 17
// here, so byte 26 picks 9, SHAFT_COUPLING. A new class goes before SHAFT_CLASS_COUNT and needs a
// case in both MakeShaftObject and ShowShaftLoaded.
enum EShaftClass {
    SHAFT_TRAIN_PROPERTIES,
    SHAFT_DIAL_GAUGE,
    SHAFT_MACHINE,
    SHAFT_FOOT,
    SHAFT_FLANGE,
    SHAFT_BEARING,
    SHAFT_BOLT_POINT,
    SHAFT_SUPPORT_POINT,
    SHAFT_FEET_STATE,
    SHAFT_COUPLING,
    SHAFT_TARGET,
    SHAFT_SENSOR_MEASUREMENT,
    SHAFT_ELLIPSE,
    SHAFT_ELLIPSE_MEASUREMENT,
    SHAFT_GYRENTA,
    SHAFT_KANTRO,
    // Has no case of its own in either switch; it reaches their default cases, which build and
    // read ShaftFuzzShimOwner.
    SHAFT_SHIM_LIST,
    SHAFT_CLASS_COUNT
};

// Builds an empty object of the chosen class for Load to fill. Only the feet state takes the
// machine, as its owner, so the caller must keep that machine alive longer than the object; every
// other case ignores it. Any value without a case, SHAFT_SHIM_LIST included, yields the shim
// owner.
std::unique_ptr<CBObject> MakeShaftObject(int which, CBMachine* machine)
{
    switch (which) {
    case SHAFT_TRAIN_PROPERTIES:
        return std::make_unique<CBTrainProperties>();
    case SHAFT_DIAL_GAUGE:
        return std::make_unique<CBDialGaugeSetup>();
    case SHAFT_MACHINE:
        return std::make_unique<CBMachine>();
    case SHAFT_FOOT:
        return std::make_unique<CBFoot>();
    case SHAFT_FLANGE:
        return std::make_unique<CBFlange>();
    case SHAFT_BEARING:
        return std::make_unique<CBBearing>();
    case SHAFT_BOLT_POINT:
        return std::make_unique<CBBoltPoint>();
    case SHAFT_SUPPORT_POINT:
        return std::make_unique<CBSupportPoint>();
    case SHAFT_FEET_STATE:
        // The null second argument and the name match how the seed feet state is built, so the
        // seed loads into the same shape of object.
        return std::make_unique<CBSFFeetState>(machine, nullptr, "feet");
    case SHAFT_COUPLING:
        return std::make_unique<CBCoupling>();
    case SHAFT_TARGET:
        return std::make_unique<CBTarget>();
    case SHAFT_SENSOR_MEASUREMENT:
        return std::make_unique<ShaftFuzzSensorMeasurement>();
    case SHAFT_ELLIPSE:
        return std::make_unique<CBEllipse>();
    case SHAFT_ELLIPSE_MEASUREMENT:
        return std::make_unique<CBEllipseMeasurement>();
    case SHAFT_GYRENTA:
        return std::make_unique<CBGyrentaMeasurement>();
    case SHAFT_KANTRO:
        return std::make_unique<CBKantroMeasurement>();
    default:
        return std::make_unique<ShaftFuzzShimOwner>();
    }
}

// Reads a fixation as the screens do, then casts it by its fixation type to CBFoot, CBFlange or
// CBBearing. Each cast holds only while the type an object reports matches its class; any other
// type is read through the base calls alone.
void ShowShaftFixation(CBFixation& fixation)
{
    (void)fixation.GetFixationTypeName();
    (void)fixation.IsThermalGrowthAvailable();
    switch (fixation.GetFixationType()) {
    case CBFixation::FIXATION_TYPE_FOOT: {
        auto& foot = static_cast<CBFoot&>(fixation);
        // Each location is asked for its own total; the seed foot has shims on both sides, 0.5
        // closer and 0.2 farther.
        for (auto location : { CBFoot::LOCATION_CLOSER, CBFoot::LOCATION_FARTHER }) {
            (void)foot.GetTotalThicknessValue(location).GetString(true);
            (void)foot.GetTotalThickness(location);
        }
        break;
    }
    case CBFixation::FIXATION_TYPE_FLANGE: {
        auto& flange = static_cast<CBFlange&>(fixation);
        (void)CBFlange::GetShapeName(flange.GetBoltsShape());
        (void)flange.GetFlangeSize(DIRECTION_X).GetString(true);
        (void)flange.GetBoltsSize(DIRECTION_Y).GetString(false);
        // Every bolt index below GetNumberOfBolts must give a bolt, and the offset string is asked
        // for each index with the fixed offsets 0.1 and -0.2.
        for (long i = 0; i < flange.GetNumberOfBolts(); ++i) {
            CBBoltPoint* bolt = flange.GetBoltAt(i);
            K4_FUZZ_CHECK(bolt);
            (void)bolt->GetX().GetString(false);
            (void)bolt->GetTotalThickness().GetString(true);
            (void)flange.GetBoltOffsetString(i, 0.1, -0.2, CBFlange::RESULT_MODE_CENTER);
        }
        break;
    }
    case CBFixation::FIXATION_TYPE_BEARING: {
        auto& bearing = static_cast<CBBearing&>(fixation);
        (void)CBBearing::GetBearingTypeName(bearing.GetBearingType());
        // The two counts are walked separately: every index below the count of all support points
        // must give a point, and every index below GetNumberOfSupportPoints must give both a point
        // and a value with its angle.
        for (long i = 0; i < bearing.GetNumberOfAllSupportPoints(); ++i)
            K4_FUZZ_CHECK(bearing.GetSupportPointAt(i));
        for (long i = 0; i < bearing.GetNumberOfSupportPoints(); ++i) {
            double angle = 0.0;
            K4_FUZZ_CHECK(bearing.GetSupportPoint(i));
            K4_FUZZ_CHECK(bearing.GetSupportPointValue(angle, i));
        }
        break;
    }
    default:
        break;
    }
}

// What the results screens and reports read of a coupling's measurements
// and pipe-strain checks.
void ShowShaftCouplingMeasurements(CBCoupling& coupling)
{
    // Each stored measurement is read through the base class first, then by its class id through
    // the one concrete type whose extra results are checked.
    for (long i = 0; i < coupling.GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling.GetMeasurementAt(i);
        K4_FUZZ_CHECK(measurement != nullptr);
        (void)measurement->GetReliability();
        (void)measurement->GetQuality(0);
        SCouplingResult horizontal {};
        SCouplingResult vertical {};
        (void)measurement->GetResult(horizontal, vertical);
        for (auto direction : { DIRECTION_X, DIRECTION_Y }) {
            double value = 0.0;
            (void)measurement->GetAngle(value, direction);
            (void)measurement->GetOffset(value, direction);
        }
        // The class id decides the cast; a measurement of any other class stops after the base
        // reads.
        if (measurement->GetClassID() == CBBrixelMeasurement::CLASS_ID) {
            auto* brixel = static_cast<CBBrixelMeasurement*>(measurement);
            (void)brixel->GetRotateStartAngle(0);
            (void)brixel->GetRotateEndAngle(0);
            (void)brixel->CalculateMeasurementDirection();
        } else if (measurement->GetClassID() == CBCardanRotatingPlaneMeasurement::CLASS_ID) {
            auto* plane = static_cast<CBCardanRotatingPlaneMeasurement*>(measurement);
            (void)plane->GetStandardDeviation();
            (void)plane->GetRotateLaserAngle(false);
            // The index of the worst point must lie below the count of all measured points. With
            // the six seed points that means 0 to 5, and with no points it must be negative.
            K4_FUZZ_CHECK(plane->GetMaxDeviationPointIndex() < plane->GetNumberOfMeasuredPoints(true));
        } else if (measurement->GetClassID() == CBCardanDeg180Measurement::CLASS_ID) {
            auto* halfTurn = static_cast<CBCardanDeg180Measurement*>(measurement);
            (void)halfTurn->GetRotateAngleQuality(true);
            double first = 0.0;
            double second = 0.0;
            // A stored record may hold any number of points; only two give angles.
            K4_FUZZ_CHECK(
                !halfTurn->GetAngle(first, second) || halfTurn->GetNumberOfMeasuredPoints(true) == 2);
        }
        // Clears whatever error the reads left on this measurement before the next one is read.
        measurement->ClearError(true);
    }
    // Pipe-strain checks are counted apart from the measurements and use an unsigned index; each
    // must exist and give results in both directions.
    for (unsigned int i = 0; i < coupling.GetNumberOfPipeStrainMeasurements(); ++i) {
        CBPipeStrainMeasurement* check = coupling.GetPipeStrainMeasurementAt(i);
        K4_FUZZ_CHECK(check != nullptr);
        for (auto direction : { DIRECTION_X, DIRECTION_Y }) {
            double first = 0.0;
            double second = 0.0;
            (void)check->GetPipeStrainResults(first, second, direction);
        }
    }
}

// Reads what a coupling and a target share through CBBaseCoupling; both SHAFT_COUPLING and
// SHAFT_TARGET come through here.
void ShowShaftCoupling(CBBaseCoupling& coupling)
{
    (void)coupling.GetCouplingFormatName();
    (void)coupling.GetFirstValueName();
    (void)coupling.GetSecondValueUnitName();
    (void)coupling.GetDiameter().GetString(true);
    (void)coupling.GetCouplingLength().GetString(false);
    for (auto direction : { DIRECTION_X, DIRECTION_Y }) {
        double value = 0.0;
        (void)coupling.GetAngle(value, direction, 0);
        (void)coupling.GetOffset(value, direction, 1);
        (void)coupling.GetFirstValue(value, direction, 0);
        (void)coupling.GetSecondValue(value, direction, 1);
    }
}

// Shared by the ellipse, Gyrenta and Kantro records, which ShowShaftLoaded reads through this base
// class. Counts are asked with both flag values and must never be negative, and measured points
// are then walked up to the count taken with true.
void ShowShaftEllipseMeasurement(CBEllipseMeasurement& measurement)
{
    (void)measurement.GetStandardDeviationString();
    (void)measurement.GetNumberOfMeasuredPointsQuality();
    for (bool all : { false, true }) {
        (void)measurement.GetRotateAngle(all);
        (void)measurement.GetRotateAngleQuality(all);
        const long count = measurement.GetNumberOfMeasuredPoints(all);
        K4_FUZZ_CHECK(count >= 0);
    }
    for (long i = 0; i < measurement.GetNumberOfMeasuredPoints(true); ++i)
        K4_FUZZ_CHECK(measurement.GetMeasuredPointAt(i));
    (void)measurement.GetQualityValueAspectPoints();
    (void)measurement.Check();
}

// Reads the loaded object as the screens would. The cast in each case relies on MakeShaftObject
// having built that class for the same value, so the two switches must stay in step.
void ShowShaftLoaded(int which, CBObject& object)
{
    switch (which) {
    case SHAFT_TRAIN_PROPERTIES:
    case SHAFT_DIAL_GAUGE: {
        // Train properties hold a dial gauge setup of their own, so one block reads both records
        // through whichever gauge applies.
        CBDialGaugeSetup* gauge = which == SHAFT_DIAL_GAUGE
            ? static_cast<CBDialGaugeSetup*>(&object)
            : &static_cast<CBTrainProperties&>(object).GetGaugeSetup();
        (void)gauge->GetGaugeSetupType();
        // Walks every dimension and every sag by casting the index to its enum, which relies on
        // those enums running from 0 to one below their counts.
        for (int i = 0; i < CBDialGaugeSetup::NUMBER_OF_DIMENSIONS; ++i)
            (void)gauge->GetDimension(CBDialGaugeSetup::EDimensionMeaning(i)).GetString(true);
        for (int i = 0; i < CBDialGaugeSetup::NUMBER_OF_SAGS; ++i)
            (void)gauge->GetSag(CBDialGaugeSetup::ESagType(i)).GetString(false);
        break;
    }
    case SHAFT_MACHINE: {
        auto& machine = static_cast<CBMachine&>(object);
        (void)machine.GetMachineTypeName();
        (void)machine.GetFixationPlacement();
        (void)machine.GetName();
        (void)machine.GetSFTolerance().GetString(true);
        // A loaded machine must never report more fixations or soft feet than its maxima, whatever
        // counts the record held.
        K4_FUZZ_CHECK(machine.GetNumberOfFixations() <= CBMachine::MAXIMUM_NUMBER_OF_FIXATIONS);
        K4_FUZZ_CHECK(machine.GetNumberOfSoftFeet() <= CBMachine::MAXIMUM_NUMBER_OF_SOFT_FEET);
        for (long i = 0; i < machine.GetNumberOfFixations(); ++i) {
            CBFixation* fixation = machine.GetFixationAt(i);
            K4_FUZZ_CHECK(fixation);
            ShowShaftFixation(*fixation);
        }
        for (long i = 0; i < machine.GetNumberOfSoftFeet(); ++i) {
            CBSFFeetState* feet = machine.GetSoftFootAt(i);
            K4_FUZZ_CHECK(feet);
            (void)feet->GetMinSF().GetString(true);
        }
        (void)machine.GetCurrentSoftFoot();
        break;
    }
    case SHAFT_FOOT:
    case SHAFT_FLANGE:
    case SHAFT_BEARING:
        ShowShaftFixation(static_cast<CBFixation&>(object));
        break;
    case SHAFT_BOLT_POINT: {
        auto& bolt = static_cast<CBBoltPoint&>(object);
        (void)bolt.GetTotalThickness().GetString(true);
        // Every shim index below the count must give a shim object, and the value from GetShimAt
        // is read as well.
        for (long i = 0; i < bolt.GetNumberOfShims(); ++i) {
            K4_FUZZ_CHECK(bolt.GetShimObjectAt(i));
            (void)bolt.GetShimAt(i);
        }
        (void)bolt.GetRadious().GetString(false);
        break;
    }
    case SHAFT_SUPPORT_POINT: {
        auto& point = static_cast<CBSupportPoint&>(object);
        (void)point.GetTotalThickness().GetString(false);
        (void)point.GetAngle();
        break;
    }
    case SHAFT_FEET_STATE: {
        auto& feet = static_cast<CBSFFeetState&>(object);
        (void)feet.GetMinSF().GetString(true);
        (void)feet.GetTime().toString();
        break;
    }
    case SHAFT_COUPLING: {
        auto& coupling = static_cast<CBCoupling&>(object);
        (void)coupling.GetName();
        ShowShaftCoupling(coupling);
        ShowShaftCouplingMeasurements(coupling);
        break;
    }
    case SHAFT_TARGET: {
        auto& target = static_cast<CBTarget&>(object);
        (void)target.GetSideName(target.GetSide());
        ShowShaftCoupling(target);
        QString first, second;
        bool firstPositive = false, secondPositive = false;
        // The target values for both directions are written into these strings and flags, as the
        // screens ask for them.
        for (auto direction : { DIRECTION_X, DIRECTION_Y })
            (void)target.GetTargetInCurrentUnits(direction, first, second, firstPositive, secondPositive, 0);
        break;
    }
    case SHAFT_SENSOR_MEASUREMENT: {
        auto& measurement = static_cast<CBSensorBaseMeasurement&>(object);
        (void)measurement.GetDistanceFromSensorToCoupling().GetString(true);
        (void)measurement.GetSensorType();
        (void)measurement.Check();
        break;
    }
    case SHAFT_ELLIPSE: {
        auto& ellipse = static_cast<CBEllipse&>(object);
        for (bool all : { false, true })
            (void)ellipse.GetRotateAngle(all);
        // Points are walked up to the count taken with true before the ellipse is computed from
        // them.
        for (long i = 0; i < ellipse.GetNumberOfMeasuredPoints(true); ++i)
            K4_FUZZ_CHECK(ellipse.GetMeasuredPointAt(i));
        (void)ellipse.CalculateEllipse();
        break;
    }
    case SHAFT_ELLIPSE_MEASUREMENT:
    case SHAFT_GYRENTA:
    case SHAFT_KANTRO:
        ShowShaftEllipseMeasurement(static_cast<CBEllipseMeasurement&>(object));
        break;
    default: {
        // Reached for SHAFT_SHIM_LIST, matching the default case in MakeShaftObject; each entry
        // the list reports must be a shim.
        auto& owner = static_cast<ShaftFuzzShimOwner&>(object);
        for (unsigned int i = 0; i < owner.m_Shims.GetCount(); ++i) {
            CBShim* shim = owner.m_Shims.GetAt(i);
            K4_FUZZ_CHECK(shim);
            (void)shim->GetThicknessValue().GetString(false);
        }
        break;
    }
    }
}

// Makes one seed input: saves the object, checks that a fresh object of the same class loads the
// file, then puts in front a class byte and a units byte equal to which times 5. SHAFT_COUPLING,
// 9, gives the bytes 9 and 45 before the file.
QByteArray SavedShaftObject(int which, CBObject& object)
{
    // Writing an empty file first gives the path that Save then fills.
    const QString path = k4fuzz::WriteFile("seed.doc", QByteArray());
    if (!object.Save(path))
        k4fuzz::CheckFailed("the seed object saves", __FILE__, __LINE__);
    // A seed the reader refuses would find nothing.
    CBMachine owner;
    if (!MakeShaftObject(which, &owner)->Load(path))
        k4fuzz::CheckFailed(qPrintable("the seed loads: " + object.objectName()), __FILE__, __LINE__);
    return QByteArray(1, char(which)) + char(which * 5) + k4fuzz::ReadFile(path);
}

} // namespace

// Builds one seed for each record shape, and each is made through SavedShaftObject, so it both
// saves and loads before it is added.
void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Kept alive for the whole function, so every seed is saved with the units chosen by 0.
    ShaftFuzzUnits units(0);

    CBTrainProperties properties;
    properties.SetThermalGrowthEnabled(true);
    properties.SetResultTypeOptions(3);
    properties.GetGaugeSetup().SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2);
    seeds.Add("train-properties", SavedShaftObject(SHAFT_TRAIN_PROPERTIES, properties));

    CBDialGaugeSetup gauge;
    gauge.SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR);
    gauge.SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 80.0, "80");
    gauge.SetSag(CBDialGaugeSetup::SAG_RADIAL, 0.02, "0.02");
    seeds.Add("dial-gauge", SavedShaftObject(SHAFT_DIAL_GAUGE, gauge));

    // Three machines cover the fixation types: two feet with two soft-foot entries, one flange,
    // and two bearings.
    CBMachine machine;
    machine.SetName("pump", true);
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    machine.ResizeSoftFootList(2);
    seeds.Add("machine-feet", SavedShaftObject(SHAFT_MACHINE, machine));
    CBMachine flanged;
    flanged.AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    seeds.Add("machine-flange", SavedShaftObject(SHAFT_MACHINE, flanged));
    CBMachine bearings;
    bearings.AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
    bearings.AddFixation(1, CBFixation::FIXATION_TYPE_BEARING);
    seeds.Add("machine-bearings", SavedShaftObject(SHAFT_MACHINE, bearings));

    CBFoot foot;
    foot.AddShim(0.5, CBFoot::LOCATION_CLOSER);
    foot.AddShim(0.2, CBFoot::LOCATION_FARTHER);
    seeds.Add("foot", SavedShaftObject(SHAFT_FOOT, foot));

    CBFlange flange;
    flange.AddBolt(100.0, 50.0, true);
    seeds.Add("flange", SavedShaftObject(SHAFT_FLANGE, flange));

    CBBearing bearing;
    bearing.AddSupportPoint(45.0);
    bearing.AddSupportPoint(135.0);
    seeds.Add("bearing", SavedShaftObject(SHAFT_BEARING, bearing));

    CBBoltPoint bolt;
    bolt.AddShim(0.3);
    bolt.SetXYInMilimeters(20.0, -10.0);
    seeds.Add("bolt-point", SavedShaftObject(SHAFT_BOLT_POINT, bolt));

    CBSupportPoint support(210.0);
    support.AddShim(0.1);
    seeds.Add("support-point", SavedShaftObject(SHAFT_SUPPORT_POINT, support));

    // The feet state points at the machine named pump above; that machine lives until the function
    // ends, past the state's save.
    CBSFFeetState feet(&machine, nullptr, "feet");
    seeds.Add("feet-state", SavedShaftObject(SHAFT_FEET_STATE, feet));

    CBCoupling coupling;
    coupling.SetName("coupling", true);
    seeds.Add("coupling", SavedShaftObject(SHAFT_COUPLING, coupling));

    // A coupling with a Brixel sweep, both cardan methods and a pipe-strain
    // check.
    CBCoupling measuredCoupling;
    measuredCoupling.SetName("measured", true);
    auto* brixel = static_cast<CBBrixelMeasurement*>(
        measuredCoupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    auto* halfTurn = static_cast<CBCardanDeg180Measurement*>(
        measuredCoupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180, true));
    auto* plane = static_cast<CBCardanRotatingPlaneMeasurement*>(
        measuredCoupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE, true));
    // Each AddMeasurement result is cast to its class and used below, so a null from any of them
    // stops the seeds here.
    if (!brixel || !halfTurn || !plane)
        k4fuzz::CheckFailed("the coupling creates the measurements", __FILE__, __LINE__);
    brixel->SetARealPart(0.12);
    brixel->SetBImaginaryPart(-0.05);
    brixel->SetDistanceFromSensorToLaser(250.0, "250");
    brixel->SetDistanceFromSensorToCoupling(120.0, "120");
    // The first angle, 350, and the next, 10, lie on either side of zero degrees.
    for (double angle : { 350.0, 10.0, 40.0, 75.0 })
        brixel->AddMeasuredPoint(angle);
    brixel->GetEllipse().AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 20.0);
    halfTurn->SetSensorConstant(90.0);
    halfTurn->AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 10.0, 0.0);
    halfTurn->AddMeasuredPoint(0.3, 0.1, 0.2, 0.5, 192.0, 0.0);
    plane->SetSensorConstant(90.0);
    // Six points 60 degrees apart, from 0 to 300, with the second angle in steps of 55, from 0 to
    // 275.
    for (int i = 0; i < 6; ++i)
        plane->AddMeasuredPoint(0.1 * i, 0.05, 0.02 * i, -0.1, 60.0 * i, 55.0 * i);
    CBPipeStrainMeasurement pipeStrain;
    // Both sides are given the same Brixel sweep; the second side then gets a real part of 0.2,
    // where the sweep was set to 0.12.
    pipeStrain.SetMeasurements(*brixel, *brixel);
    pipeStrain.GetSecondMeasurement().SetARealPart(0.2);
    measuredCoupling.AddPipeStrainMeasurement(pipeStrain);
    seeds.Add("coupling-measurements", SavedShaftObject(SHAFT_COUPLING, measuredCoupling));

    CBTarget target;
    target.SetManualDiameter(150.0, "150");
    target.SetManualLength(20.0, "20");
    seeds.Add("target", SavedShaftObject(SHAFT_TARGET, target));

    ShaftFuzzSensorMeasurement sensorMeasurement;
    sensorMeasurement.SetDistanceFromSensorToCoupling(120.0, "120");
    seeds.Add("sensor-measurement", SavedShaftObject(SHAFT_SENSOR_MEASUREMENT, sensorMeasurement));

    CBEllipse ellipse;
    // Five points at 30, 100, 170, 240 and 310 degrees.
    for (int i = 0; i < 5; ++i)
        ellipse.AddMeasuredPoint(0.1 * i, -0.2 * i, 0.3, 0.4, 30.0 + 70.0 * i);
    seeds.Add("ellipse", SavedShaftObject(SHAFT_ELLIPSE, ellipse));

    CBEllipseMeasurement ellipseMeasurement;
    CBGyrentaMeasurement gyrenta;
    CBKantroMeasurement kantro;
    // Four points each, with angles from 20 to 260, from 10 to 280 and from 5 to 260, in steps of
    // 80, 90 and 85.
    for (int i = 0; i < 4; ++i) {
        ellipseMeasurement.AddMeasuredPoint(0.1 * i, 0.05 * i, 0.2, 0.1 * i, 20.0 + 80.0 * i);
        gyrenta.AddMeasuredPoint(0.0, 0.03 * i, 0.0, 0.02 * i, 10.0 + 90.0 * i);
        kantro.AddMeasuredPoint(0.02 * i, 0.0, 0.01 * i, 0.0, 5.0 + 85.0 * i);
    }
    // Only the plain ellipse measurement gets an extended vector.
    ellipseMeasurement.AddExtendVector(CBMeasuredPoint(0.1, 0.2, 0.3, 0.4, 0.0));
    seeds.Add("ellipse-measurement", SavedShaftObject(SHAFT_ELLIPSE_MEASUREMENT, ellipseMeasurement));
    seeds.Add("gyrenta", SavedShaftObject(SHAFT_GYRENTA, gyrenta));
    seeds.Add("kantro", SavedShaftObject(SHAFT_KANTRO, kantro));

    // The list takes its entries by Append here, as ShaftFuzzShimList::Add does on load.
    ShaftFuzzShimOwner owner;
    owner.m_Shims.Append(new CBShim(0.25));
    owner.m_Shims.Append(new CBShim(1.0));
    seeds.Add("shim-list", SavedShaftObject(SHAFT_SHIM_LIST, owner));
}

// Input is one class byte, one units byte, then the file; anything shorter than those two bytes is
// skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int which = data[0] % SHAFT_CLASS_COUNT;
    ShaftFuzzUnits units(data[1]);
    const QString path = k4fuzz::WriteFile("input.doc", data + 2, size - 2);
    // The owner matters only for a feet state, which gets a machine with one foot; declared before
    // the object, the owner outlives it.
    CBMachine owner;
    owner.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    std::unique_ptr<CBObject> object = MakeShaftObject(which, &owner);
    // The result of Load is not checked: whatever was read is shown, even after a failure.
    object->Load(path);
    ShowShaftLoaded(which, *object);
    return 0;
}
