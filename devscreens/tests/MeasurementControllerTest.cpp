/*
 * Tests CMSMeasurementController through MscController, a subclass that is its own measurement
 * view and records each state change as a pair. MscView records what the sensor controller passes
 * on to its views. The fixture builds a new controller after the English texts are installed and
 * destroys it before the device layer is torn down. Sensor() puts a scripted cable device on
 * channel 0 whose takes, averaging sets and coordinate mask are accepted, and Store and
 * StorePlaneDistance write values into that device's measurement data. Tasks the controller queues
 * arrive asynchronously, so they are waited for and read back filtered to user measurements.
 */
#include "common/CJXBluetoothName.h"
#include "common/CJXMeasurementView.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDSensorView.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSMeasurementController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "hardware/CJXHardware.h"
#include "frame/tests/ModalTestSupport.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cmath>

using namespace JXCommonValues;
using devtest::RecordedTask;
using devtest::TestDeviceController;
using devtest::TestDeviceScript;
using devtest::ValueSetOf;

namespace {

using State = CJXMeasurementController::ESampleMeasurementState;

// A concrete measurement controller that is its own measurement view.
class MscController : public CMSMeasurementController, public CJXMeasurementView {
public:
    MscController()
        : CMSMeasurementController(nullptr)
    {
        // Registers itself as the view, so state change calls land in changes.
        SetMeasurementView(this);
    }
    bool OnHardKey(long) override { return false; }
    bool OnSoftKey(long) override { return false; }
    void OnTaskNotHandled() override { }
    void UpdateMeasurement(long) override { }
    void UpdateMeasurementStateControls(long previous, long current) override
    {
        // Each change is kept as a (previous, current) pair in call order.
        changes << qMakePair(previous, current);
    }
    void UpdateMeasurementData() override { }

    // Give the tests read and write access to the controller's m_bGeometricalApplication flag.
    bool geometrical() const { return m_bGeometricalApplication; }
    void SetGeometrical(bool on) { m_bGeometricalApplication = on; }

    QList<QPair<long, long>> changes;
};

// Records what the sensor controller tells its views.
class MscView : public CMDSensorView {
public:
    void UpdatePointCoordinates(CMDSensorPointData point) override
    {
        // Records the plane 1 X, so a test can check that the point reached the view unchanged.
        hooks << QString("point %1").arg(point.GetX(CMDSensorPointData::PLANE_NUMBER_1));
    }
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override { hooks << QString("status %1").arg(status); }
    void UpdateAutodetectionStatusChanged(long value) override { hooks << QString("detection %1").arg(value); }
    QStringList hooks;
};

} // namespace

class MeasurementControllerTest : public DevScreensTest {
protected:
    void SetUp() override
    {
        DevScreensTest::SetUp();
        // After the texts: construction sets the first message.
        controller.reset(new MscController);
    }
    void TearDown() override
    {
        // Its destruction asks the model for the channel's device.
        controller.reset();
        DevScreensTest::TearDown();
    }

    // A device whose takes, sets and events are accepted.
    TestDeviceController* Sensor(CMDCommon::EDeviceType type, CJXValueSet settable = CJXValueSet())
    {
        TestDeviceScript script = ScriptOf(type);
        for (int axis : { 0, 1 }) {
            // Both axes accept a take of the averaged point, identity, status and point values.
            script.takeMask[axis] << ValueSetOf({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
                MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER, MD_VALUE_DEVICE_STATUS, MD_VALUE_POINT_X });
            // The caller's extra settable values plus averaging.
            script.setMask[axis] << settable << ValueSetOf({ MD_VALUE_AVERAGING });
        }
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES]
            = ValueSetOf({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y });
        script.averagings << 0.7 << 2.0;
        // Stored in device for the helpers below.
        device = PutCableSensor(script);
        return device;
    }
    void Store(int measurementId, const CMDStatusSet& value)
    {
        devtest::TestDevice& d = device->Device();
        d.Obtain();
        // Id 0 writes into the actual measurement; any other id adds user measurement data under
        // that id, where an event carrying the id finds it.
        CMDDeviceMeasurementData* data = measurementId == 0
            ? d.GetActualMeasurement()
            : d.AddMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER);
        // SetValue answers 0 when the value is stored.
        EXPECT_EQ(data->SetValue(value, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
        d.Release();
    }
    void StorePlaneDistance(int axis, double value)
    {
        devtest::TestDevice& d = device->Device();
        d.Obtain();
        EXPECT_EQ(d.GetActualMeasurement()->SetValue(value, MD_VALUE_PLAIN_DISTANCE, axis, 0), 0);
        d.Release();
    }
    QList<CMDTask> TasksOfKind(int kind)
    {
        QList<CMDTask> found;
        for (const RecordedTask& t : device->Tasks())
            if (t.task.m_iTaskType == kind && t.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER)
                found << t.task;
        return found;
    }
    bool WaitForTasks(int kind, int count)
    {
        // True once at least count tasks of the kind are recorded.
        return device->WaitFor([&] { return TasksOfKind(kind).size() >= count; });
    }

    // Held in a unique_ptr, so TearDown can destroy it before the device layer goes away.
    std::unique_ptr<MscController> controller;
    TestDeviceController* device = nullptr;
};

TEST_F(MeasurementControllerTest, HealthReportsMoveTheStateByTheTable)
{
    struct Case {
        State from;
        State onOk;
        State onError;
    };
    // From each state: the result of an OK report and of an error report. Idle states and FINISHED
    // go to READY or NOT_READY. MEASURING and MEASURING_NOT_READY stay on the measuring side.
    // MEASURING_WAIT ignores both reports.
    const Case cases[] = {
        { State::SMS_NONE, State::SMS_READY, State::SMS_NOT_READY },
        { State::SMS_NOT_READY, State::SMS_READY, State::SMS_NOT_READY },
        { State::SMS_READY, State::SMS_READY, State::SMS_NOT_READY },
        { State::SMS_MEASURING, State::SMS_MEASURING, State::SMS_MEASURING_NOT_READY },
        { State::SMS_MEASURING_NOT_READY, State::SMS_MEASURING, State::SMS_MEASURING_NOT_READY },
        { State::SMS_MEASURING_WAIT, State::SMS_MEASURING_WAIT, State::SMS_MEASURING_WAIT },
        { State::SMS_FINISHED, State::SMS_READY, State::SMS_NOT_READY },
    };
    // Each report kind: laser position, laser status, device status.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from));
        controller->SetState(c.from);
        controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        EXPECT_EQ(controller->GetState(), c.onOk);
        controller->SetState(c.from);
        controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OFF);
        EXPECT_EQ(controller->GetState(), c.onError);
        controller->SetState(c.from);
        controller->ProcessLaserStatus(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
        EXPECT_EQ(controller->GetState(), c.onError);
        controller->SetState(c.from);
        // A READY device status counts as OK only while the sensor state is ok; with it false the
        // same status acts as an error.
        controller->SetSensorStateOk(true);
        controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        EXPECT_EQ(controller->GetState(), c.onOk);
        controller->SetState(c.from);
        controller->SetSensorStateOk(false);
        controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        EXPECT_EQ(controller->GetState(), c.onError);
    }
    // The view heard of the last change, from 6 to 1.
    ASSERT_FALSE(controller->changes.isEmpty());
    EXPECT_EQ(controller->changes.last(), qMakePair(long(State::SMS_FINISHED), long(State::SMS_NOT_READY)));

    // A state that is not in use is skipped.
    controller->SetStateUsed(false, State::SMS_READY);
    controller->SetState(State::SMS_NOT_READY);
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_CENTERED);
    EXPECT_EQ(controller->GetState(), State::SMS_NOT_READY);
    controller->SetStateUsed(false, State::SMS_MEASURING_NOT_READY);
    controller->SetState(State::SMS_MEASURING);
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OFF);
    EXPECT_EQ(controller->GetState(), State::SMS_MEASURING);
}

TEST_F(MeasurementControllerTest, TakingAPointRequestsItOrWarns)
{
    Sensor(CMDCommon::DEVICE_TYPE_BRIXEL);
    // Answers the message boxes shown and records their texts.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();

    // Ready: the measurement starts and the point is requested.
    controller->SetState(State::SMS_READY);
    controller->SetSensorStateOk(true);
    // From READY with the sensor ok: true, MEASURING_WAIT, and one requested id for the take.
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->GetState(), State::SMS_MEASURING_WAIT);
    ASSERT_TRUE(WaitForTasks(CMDTask::TASK_TAKE_VALUE, 1));
    EXPECT_EQ(controller->GetRequestedIds().size(), 1);

    // A point already requested: back to measuring, with the warning.
    EXPECT_FALSE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->GetState(), State::SMS_MEASURING);
    EXPECT_EQ(boxes.texts, QStringList { "No point can be taken" });

    // The sensor not ready: the same.
    controller->SetSensorStateOk(false);
    // Not ok also gives false, MEASURING and a second box; no further take task is queued.
    EXPECT_FALSE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->GetState(), State::SMS_MEASURING);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(TasksOfKind(CMDTask::TASK_TAKE_VALUE).size(), 1);

    // Not ready to start at all: nothing happens.
    boxes.texts.clear();
    controller->SetState(State::SMS_NOT_READY);
    // From NOT_READY the call does nothing: false, the same state, and no box.
    EXPECT_FALSE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->GetState(), State::SMS_NOT_READY);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MeasurementControllerTest, ASensorChangeWhileMeasuringWarnsAndCancels)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    controller->SetState(State::SMS_MEASURING);
    // While measuring, the change shows a warning, passes through FINISHED and ends NOT_READY with
    // the "Sensor changed" message.
    controller->ProcessSensorChanged();
    EXPECT_EQ(boxes.texts, QStringList { "Sensor changed while measuring" });
    // Cancelled to finished, then not ready.
    ASSERT_GE(controller->changes.size(), 2);
    EXPECT_EQ(controller->changes.at(controller->changes.size() - 2).second, long(State::SMS_FINISHED));
    EXPECT_EQ(controller->GetState(), State::SMS_NOT_READY);
    EXPECT_EQ(controller->GetMessage(), "Sensor changed");

    // Not measuring: no box, still not ready.
    boxes.texts.clear();
    controller->SetState(State::SMS_READY);
    // Outside a measurement there is no box, but the state still drops to NOT_READY.
    controller->ProcessSensorChanged();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(controller->GetState(), State::SMS_NOT_READY);
}

TEST_F(MeasurementControllerTest, EventsWhileMeasuringAreFiltered)
{
    Sensor(CMDCommon::DEVICE_TYPE_BRIXEL);
    MscView view;
    controller->ViewConnect(&view);
    const int id = device->GetDeviceId();
    const CJXValueSet status = ValueSetOf({ MD_VALUE_DEVICE_STATUS });
    // Statuses stored under measurement ids 41 and 42, so events for these ids find them.
    Store(41, devtest::StatusOf({ CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY }));
    Store(42, devtest::StatusOf({ CMDCommon::DEVICE_STATUS_BATTERY_LOW }));

    controller->SetState(State::SMS_MEASURING);
    // A delayed answer of the current device is consumed without a hook.
    EXPECT_TRUE(controller->OnSensorEvent(id, 41, status, true));
    EXPECT_TRUE(view.hooks.isEmpty());
    // Another status of the same device goes through.
    controller->OnSensorEvent(id, 42, status, true);
    EXPECT_TRUE(view.hooks.contains(QString("status %1").arg(CMDCommon::DEVICE_STATUS_BATTERY_LOW))) << qPrintable(view.hooks.join("|"));
    // Another device's event reaches the sensor controller.
    view.hooks.clear();
    // An id of no device here: the value is passed on as a detection change.
    controller->OnSensorEvent(-100, 2, CJXValueSet(), true);
    EXPECT_EQ(view.hooks, QStringList { "detection 2" });

    // Frozen while measuring: every event is dropped.
    view.hooks.clear();
    controller->ControllerFreeze();
    EXPECT_TRUE(controller->CMDSensorController::IsFrozen());
    // Frozen, every event answers false and none reaches the view.
    EXPECT_FALSE(controller->OnSensorEvent(id, 41, status, true));
    EXPECT_FALSE(controller->OnSensorEvent(id, 42, status, true));
    EXPECT_FALSE(controller->OnSensorEvent(-100, 3, CJXValueSet(), true));
    EXPECT_TRUE(view.hooks.isEmpty());

    // Not measuring: the delayed answer is the sensor controller's again.
    controller->ControllerDefreeze();
    controller->SetState(State::SMS_READY);
    // Not measuring, the delay status reaches the view.
    controller->OnSensorEvent(id, 41, status, true);
    EXPECT_TRUE(view.hooks.contains(QString("status %1").arg(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY)))
        << qPrintable(view.hooks.join("|"));
    controller->ViewDisconnect(&view);
}

TEST_F(MeasurementControllerTest, TheMarkerPointAsksForTheIdentityAndIsPassedOn)
{
    struct Case {
        CMDCommon::EDeviceType type;
        double x;
        double y;
        int requests;
    };
    // Gyrenta and VeskGyr sensors ask for their identity when the point is exactly X 0.002 and Y
    // 0. X 0.0021, Y 0.001 or a Brixel sensor asks for nothing. The view gets the point in every
    // case.
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_GYRENTA, 0.002, 0.0, 1 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 0.002, 0.0, 1 },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 0.0021, 0.0, 0 },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 0.002, 0.001, 0 },
        { CMDCommon::DEVICE_TYPE_BRIXEL, 0.002, 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("type %1 x %2 y %3").arg(c.type).arg(c.x).arg(c.y).toStdString());
        // A new device layer per case, so each case has only its own sensor.
        devtest::DeleteDeviceLayer();
        Sensor(c.type);
        MscView view;
        controller->ViewConnect(&view);
        // Cleared, so the count below covers this case only.
        controller->RemoveAllRequestedIds();
        CMDSensorPointData point;
        point.SetX(c.x, CMDSensorPointData::PLANE_NUMBER_1);
        point.SetY(c.y, CMDSensorPointData::PLANE_NUMBER_1);
        controller->ProcessPointsCoordinates(point);
        EXPECT_EQ(view.hooks, QStringList { QString("point %1").arg(c.x) });
        EXPECT_EQ(controller->GetRequestedIds().size(), c.requests);
        if (c.requests) {
            ASSERT_TRUE(WaitForTasks(CMDTask::TASK_TAKE_VALUE, 1));
            // The identity request takes version and serial number.
            EXPECT_TRUE(devtest::SameValueSet(TasksOfKind(CMDTask::TASK_TAKE_VALUE).first().m_ValueSet,
                ValueSetOf({ MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER })));
        }
        controller->ViewDisconnect(&view);
    }
}

TEST_F(MeasurementControllerTest, MessagesByTheTable)
{
    // Ids 7, 9, 10, 23 and 24 all show "Communication delay"; the other ids each have their own
    // text.
    const QList<QPair<int, QString>> rows = { { 0, "Booting" }, { 3, "Laser at the end" }, { 8, "Transmission" },
        { 13, "Device error" }, { 23, "Communication delay" }, { 7, "Communication delay" },
        { 9, "Communication delay" }, { 10, "Communication delay" }, { 24, "Communication delay" },
        { 11, "Sensor error" }, { 21, "Sensor changed" } };
    // Construction sets message id 0, "Booting".
    EXPECT_EQ(controller->GetMessage(), "Booting");
    for (const auto& row : rows) {
        controller->SetMessage(CMDSensorController::EMessageId(row.first));
        EXPECT_EQ(controller->GetMessage(), row.second) << row.first;
    }
}

TEST_F(MeasurementControllerTest, AdmissionOfDetectedSensorsByEdition)
{
    // Box names of both editions: each prefix plus " 12".
    const QString plainBox = QString::fromLatin1(CJXBluetoothName::GetKobbelPrefixName()) + " 12";
    const QString exBox = QString::fromLatin1(CJXBluetoothName::GetEXKobbelPrefixName()) + " 12";
    struct Case {
        const char* serial;
        int type;
        CJXPort::EPort port;
        QString name;
        bool allowedOrdinary;
        bool allowedEx;
    };
    // On the cable, type 2 with a four-character serial starting "8" is for the Ex edition only,
    // while "812" and "9123" are for the ordinary one. Type 1 is admitted by both. On the radio
    // the box name decides, so "812" with an Ex box is Ex only.
    const QList<Case> cases = {
        { "8123", 2, CJXPort::PORT_RS232_1, "", false, true },
        { "812", 2, CJXPort::PORT_RS232_1, "", true, false },
        { "9123", 2, CJXPort::PORT_RS232_1, "", true, false },
        { "8123", 1, CJXPort::PORT_RS232_1, "", true, true },
        { "812", 2, CJXPort::PORT_RADIO_FIRST, exBox, false, true },
        { "812", 2, CJXPort::PORT_RADIO_FIRST, plainBox, true, false },
        { "8123", 2, CJXPort::PORT_RADIO_FIRST, exBox, false, true },
    };
    // The instrument here is not of the Ex edition.
    ASSERT_NE(CJXHardware::GetDeviceType(), 1);
    for (const Case& c : cases)
        EXPECT_EQ(controller->IsSensorAllowed(c.serial, c.type, c.port, c.name), c.allowedOrdinary)
            << c.serial << " " << c.type << " " << qPrintable(c.name);
    // The Ex edition is read once per process: in a child.
    const int failures = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        if (CJXHardware::GetDeviceType() != 1)
            return 100;
        int wrong = 0;
        for (const Case& c : cases)
            wrong += controller->IsSensorAllowed(c.serial, c.type, c.port, c.name) != c.allowedEx ? 1 : 0;
        return wrong;
    });
    EXPECT_EQ(failures, 0);
}

TEST_F(MeasurementControllerTest, SensorConstants)
{
    // Without a device both values are the undefined value.
    EXPECT_DOUBLE_EQ(CMSMeasurementController::GetSensorConstant(nullptr), k4test::kUndefined);
    EXPECT_DOUBLE_EQ(CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(nullptr), k4test::kUndefined);
    Sensor(CMDCommon::DEVICE_TYPE_VESKGYR);
    CMDDeviceInterface* di = controller->GetDeviceInterface();
    ASSERT_NE(di, nullptr);
    EXPECT_NEAR(CMSMeasurementController::GetSensorConstant(di), 144.795, 1e-9);
    EXPECT_NEAR(CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(di), 16.078, 1e-9);
    StorePlaneDistance(2, 150.0);
    // The constant is plane 2's distance minus the first plane's distance to the posts: 150 −
    // 16.078 = 133.922.
    EXPECT_NEAR(CMSMeasurementController::GetSensorConstant(di), 133.922, 1e-9);
    StorePlaneDistance(1, -20.0);
    // A first plane stored at −20 makes the posts distance 20, and 150 − 20 = 130.
    EXPECT_NEAR(CMSMeasurementController::GetSensorConstant(di), 130.0, 1e-9);
    EXPECT_NEAR(CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(di), 20.0, 1e-9);

    // Other families: the first plane's distance as read, or undefined.
    devtest::DeleteDeviceLayer();
    Sensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    di = controller->GetDeviceInterface();
    EXPECT_DOUBLE_EQ(CMSMeasurementController::GetSensorConstant(di), k4test::kUndefined);
    StorePlaneDistance(1, -42.5);
    // For a Gyrenta sensor the constant is the first plane's stored distance as it is, and the
    // posts distance stays undefined.
    EXPECT_DOUBLE_EQ(CMSMeasurementController::GetSensorConstant(di), -42.5);
    EXPECT_DOUBLE_EQ(CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(di), k4test::kUndefined);
}

TEST_F(MeasurementControllerTest, EventStartsByFamily)
{
    const CJXValueSet settable = ValueSetOf({ MD_VALUE_AREA_SETTING, MD_VALUE_CENTERED_AREA_HEIGHT });
    struct Case {
        CMDCommon::EDeviceType type;
        bool geometrical;
        double interval;
    };
    // Events come every 0.3 s except for Geo (1.0 s) and for VeskGyr on the Ex edition (0.5 s,
    // checked in the child). Only a VeskGyr sensor in geometrical mode adds virtual plane 1 at
    // 18.48 and averaging mode 0.
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_VESKGYR, false, 0.3 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, true, 0.3 },
        { CMDCommon::DEVICE_TYPE_GEO, false, 1.0 },
        { CMDCommon::DEVICE_TYPE_GYRENTA, false, 0.3 },
        { CMDCommon::DEVICE_TYPE_VESK, true, 0.3 },
    };
    // On the Ex edition a VeskGyr sensor's events come every half second.
    const int exit = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        Sensor(CMDCommon::DEVICE_TYPE_VESKGYR, settable);
        controller->SetGeometrical(false);
        controller->SensorStartEventsMethod(controller->GetDeviceInterface(), ValueSetOf({ MD_VALUE_POINT_X }));
        // 2 means no start task arrived, 1 a wrong interval.
        if (!WaitForTasks(CMDTask::TASK_START_EVENTS, 1))
            return 2;
        const double interval = TasksOfKind(CMDTask::TASK_START_EVENTS).first().m_Parameters.GetDouble(
            MD_VALUE_SLEEP_TIME);
        return std::fabs(interval - 0.5) < 1e-9 ? 0 : 1;
    });
    EXPECT_EQ(exit, 0);
    // No device interface: -1 and nothing is queued.
    EXPECT_EQ(controller->SensorStartEventsMethod(nullptr, CJXValueSet()), -1);
    for (const Case& c : cases) {
        for (bool longForm : { false, true }) {
            SCOPED_TRACE(QString("type %1 geometrical %2 long %3").arg(c.type).arg(c.geometrical).arg(longForm)
                    .toStdString());
            devtest::DeleteDeviceLayer();
            Sensor(c.type, settable);
            controller->SetGeometrical(c.geometrical);
            CMDParameters parameters;
            // Mode 4 reaches the task only in the long form, which shows that the caller's
            // parameters are merged into the task.
            parameters.SetInt(MD_VALUE_MODE, 4);
            const CJXValueSet values = ValueSetOf({ MD_VALUE_POINT_X });
            const int result = longForm
                ? controller->SensorStartEventsMethod(controller->GetDeviceInterface(), values, parameters)
                : controller->SensorStartEventsMethod(controller->GetDeviceInterface(), values);
            EXPECT_GE(result, 0);
            ASSERT_TRUE(WaitForTasks(CMDTask::TASK_START_EVENTS, 1));
            const CMDTask start = TasksOfKind(CMDTask::TASK_START_EVENTS).first();
            EXPECT_DOUBLE_EQ(start.m_Parameters.GetDouble(MD_VALUE_SLEEP_TIME), c.interval);
            EXPECT_EQ(start.m_Parameters.IsValueSet(MD_VALUE_MODE), longForm);
            const bool veskGyr = c.type == CMDCommon::DEVICE_TYPE_VESKGYR;
            const bool plane = veskGyr && c.geometrical;
            EXPECT_EQ(start.m_Parameters.IsValueSet(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE), plane);
            EXPECT_EQ(start.m_Parameters.IsValueSet(MD_VALUE_AVERAGING_MODE), plane);
            if (plane) {
                EXPECT_DOUBLE_EQ(start.m_Parameters.GetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE), 18.48);
                EXPECT_EQ(start.m_Parameters.GetInt(MD_VALUE_AVERAGING_MODE), 0);
            }
            // The detector area of a VeskGyr sensor is set before.
            if (veskGyr) {
                // Before starting events, a VeskGyr sensor gets two sets: area 2 and height 20 in
                // geometrical mode, otherwise area 1 and height 5. Other families get no set.
                ASSERT_TRUE(WaitForTasks(CMDTask::TASK_SET_VALUE, 2));
                const QList<CMDTask> sets = TasksOfKind(CMDTask::TASK_SET_VALUE);
                EXPECT_EQ(sets.at(0).m_Parameters.GetInt(MD_VALUE_AREA_SETTING), c.geometrical ? 2 : 1);
                EXPECT_DOUBLE_EQ(sets.at(1).m_Parameters.GetDouble(MD_VALUE_CENTERED_AREA_HEIGHT),
                    c.geometrical ? 20.0 : 5.0);
            } else {
                EXPECT_TRUE(TasksOfKind(CMDTask::TASK_SET_VALUE).isEmpty());
            }
        }
    }
}

TEST_F(MeasurementControllerTest, StartSetsTheBrixelAveragingFirst)
{
    Sensor(CMDCommon::DEVICE_TYPE_BRIXEL);
    controller->ControllerStart();
    ASSERT_TRUE(WaitForTasks(CMDTask::TASK_SET_VALUE, 1));
    ASSERT_TRUE(WaitForTasks(CMDTask::TASK_START_EVENTS, 1));
    QList<int> kinds;
    for (const RecordedTask& t : device->Tasks())
        if (t.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER)
            kinds << t.task.m_iTaskType;
    ASSERT_FALSE(kinds.isEmpty());
    // The first user task is the averaging set, with the value of axis 0's averaging time, and
    // events start only after it.
    EXPECT_EQ(kinds.first(), int(CMDTask::TASK_SET_VALUE));
    const CMDTask first = TasksOfKind(CMDTask::TASK_SET_VALUE).first();
    EXPECT_DOUBLE_EQ(first.m_Parameters.GetDouble(MD_VALUE_AVERAGING),
        controller->GetDeviceInterface()->GetAveragingTime(0));
    // The controller is still NOT_READY right after the start.
    EXPECT_EQ(controller->GetState(), State::SMS_NOT_READY);
}

TEST_F(MeasurementControllerTest, DataLoggingOfAVeskGyrSensorAsksTheSweepValues)
{
    // No device interface: -1.
    EXPECT_EQ(controller->SensorStartDataLogging(nullptr, CMDSensorController::DATA_LOGGING_MODE_1), -1);
    for (int mode : { 0, 1, 2 }) {
        SCOPED_TRACE(mode);
        devtest::DeleteDeviceLayer();
        Sensor(CMDCommon::DEVICE_TYPE_VESKGYR);
        controller->SensorStartDataLogging(
            controller->GetDeviceInterface(), CMDSensorController::EDataLoggingMeasurementMode(mode));
        ASSERT_TRUE(WaitForTasks(CMDTask::TASK_START_DATA_LOGGING, 1));
        const CMDTask task = TasksOfKind(CMDTask::TASK_START_DATA_LOGGING).first();
        // Each mode sends averaging 0.1, sweep angle 0.5 and the sweep laser position status.
        // Modes 1 and 2 also send sweep point X 0.05.
        EXPECT_DOUBLE_EQ(task.m_Parameters.GetDouble(MD_VALUE_AVERAGING), 0.1);
        EXPECT_DOUBLE_EQ(task.m_Parameters.GetDouble(MD_VALUE_SWEEP_ANGLE), 0.5);
        EXPECT_TRUE(task.m_Parameters.IsValueSet(MD_VALUE_SWEEP_LASER_POSITION_STATUS));
        EXPECT_EQ(task.m_Parameters.IsValueSet(MD_VALUE_SWEEP_POINT_X), mode != 0);
        if (mode != 0) {
            EXPECT_DOUBLE_EQ(task.m_Parameters.GetDouble(MD_VALUE_SWEEP_POINT_X), 0.05);
        }
    }
}

TEST_F(MeasurementControllerTest, ValueSetsOfAVeskGyrSensorCarryItsIdentity)
{
    const CJXValueSet identity = ValueSetOf({ MD_VALUE_CALIBRATION_DATE, MD_VALUE_SERIAL_NUMBER });
    const CJXValueSet averaged = ValueSetOf({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_AVERAGED_ANGLE, MD_VALUE_AVERAGED_ANGLE_STATUS, MD_VALUE_AVERAGED_TEMPERATURE,
        MD_VALUE_AVERAGED_LASER_POSITION_STATUS, MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE,
        MD_VALUE_AVERAGED_LASER_STATUS });
    const CJXValueSet battery = ValueSetOf({ MD_VALUE_KOBBEL_BATTERY_LEVEL });
    TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_VESKGYR);
    script.defaultEventMask = ValueSetOf({ MD_VALUE_POINT_X });

    PutCableSensor(script);
    CJXValueSet automatic = controller->GetValueSetAutomatic();
    // A VeskGyr sensor's automatic set is its event mask plus calibration date and serial number.
    // The take set adds the averaged values to it.
    EXPECT_TRUE(devtest::SameValueSet(automatic, ValueSetOf({ MD_VALUE_POINT_X }) << identity));
    CJXValueSet take = controller->GetValueSetTakePoint();
    EXPECT_TRUE(devtest::SameValueSet(take, CJXValueSet(automatic) << averaged));

    devtest::DeleteDeviceLayer();
    PutRadioSensor(script, "VESKGYR 12");
    automatic = controller->GetValueSetAutomatic();
    // Over the radio the battery level is added as well.
    EXPECT_TRUE(devtest::SameValueSet(automatic, ValueSetOf({ MD_VALUE_POINT_X }) << identity << battery));
    take = controller->GetValueSetTakePoint();
    EXPECT_TRUE(devtest::SameValueSet(take, CJXValueSet(automatic) << averaged));

    // Other families: the sensor controller's sets.
    devtest::DeleteDeviceLayer();
    script.reportedType = CMDCommon::DEVICE_TYPE_GYRENTA;
    PutCableSensor(script);
    EXPECT_TRUE(devtest::SameValueSet(controller->GetValueSetAutomatic(), ValueSetOf({ MD_VALUE_POINT_X })));
    // Other families get the event mask and the take mask of axis 0 unchanged.
    EXPECT_TRUE(devtest::SameValueSet(controller->GetValueSetTakePoint(), script.takeMask[0]));
}

TEST_F(MeasurementControllerTest, TheAveragingIsSentBackOnlyWhenItCanBeRead)
{
    // No sensor at all: the call queues nothing.
    controller->ReinitializeAveraging();
    Sensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    // Nothing to read: nothing is set (a set would be the first task below).
    controller->ReinitializeAveraging();
    device->Device().Obtain();
    device->Device().GetActualMeasurement()->SetValue(2.0, MD_VALUE_AVERAGING, 1, 0);
    device->Device().Release();
    controller->ReinitializeAveraging();
    ASSERT_TRUE(WaitForTasks(CMDTask::TASK_SET_VALUE, 1));
    // Exactly one set, holding the 2.0 just stored, so the call made before a value was stored
    // sent nothing.
    EXPECT_EQ(TasksOfKind(CMDTask::TASK_SET_VALUE).size(), 1);
    EXPECT_DOUBLE_EQ(TasksOfKind(CMDTask::TASK_SET_VALUE).first().m_Parameters.GetDouble(MD_VALUE_AVERAGING), 2.0);
}
