/*
 * Tests CMDSensorController against the scripted test device layer from DeviceTestFamily. The
 * fixture installs one device on channel 0 of the model, writes values into its measurements with
 * Store under the device lock, and feeds them in through Event. Event posts a CJXEventSensor to
 * the hardware-events receiver and flushes it, so the signal connection has called OnSensorEvent,
 * with its result appended to results, before Event returns. RecordingController and RecordingView
 * append every hook and view call to g_controllerLog, so tests compare the exact order of calls.
 * Requests are checked through the user tasks the test device records, and the status logic
 * through tables that call the hooks directly.
 */
#include "devcore/framework/CMDSensorController.h"

#include "common/CJXEventSensor.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDSensorView.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "hardware/CJXHardwareEventsReceiver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <QRegExp>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace devtest;
using namespace JXCommonValues;

namespace {

// Shared by the controller and every view. SetUp and the tests clear it before each step they
// check, so a comparison covers only the calls made since.
QStringList g_controllerLog;

// Writes both planes as "x0,y0,x1,y1"; in the expected logs, coordinates that were not delivered
// appear as -999.666.
QString ControllerPointText(const CMDSensorPointData& p)
{
    return QString("%1,%2,%3,%4")
        .arg(p.GetX(CMDSensorPointData::PLANE_NUMBER_0))
        .arg(p.GetY(CMDSensorPointData::PLANE_NUMBER_0))
        .arg(p.GetX(CMDSensorPointData::PLANE_NUMBER_1))
        .arg(p.GetY(CMDSensorPointData::PLANE_NUMBER_1));
}

// Supplies the two operations the applications supply and records every
// hook call, in order, into the common log.
class RecordingController : public CMDSensorController {
public:
    RecordingController()
        : CMDSensorController(nullptr)
    {
    }
    void OnTaskNotHandled() override { g_controllerLog << "OnTaskNotHandled"; }
    // Keeps the last id in message, so tables can read it directly as well as from the log; the
    // using line below brings back the base overloads this override would otherwise hide.
    void SetMessage(EMessageId id) override
    {
        message = id;
        g_controllerLog << QString("SetMessage(%1)").arg(int(id));
    }
    using CMDSensorController::SetMessage;
    // Each Process override logs and then calls the base, so the controller's own handling,
    // including the view updates, still runs; each hook's entry therefore comes before the view
    // calls it causes.
    void ProcessRequestedData(CMDSensorPointData point) override
    {
        g_controllerLog << "ProcessRequestedData(point " + ControllerPointText(point) + ")";
        CMDSensorController::ProcessRequestedData(point);
    }
    void ProcessRequestedData(CMDSensorEllipseData ellipse) override
    {
        g_controllerLog << QString("ProcessRequestedData(ellipse %1)").arg(ellipse.GetA(CMDSensorEllipseData::NUMBER_PART_REAL));
        CMDSensorController::ProcessRequestedData(ellipse);
    }
    void ProcessRequestedData(const Q3ValueList<double>& angles) override
    {
        g_controllerLog << QString("ProcessRequestedData(list %1)").arg(angles.size());
        CMDSensorController::ProcessRequestedData(angles);
    }
    void ProcessPointsCoordinates(const CMDSensorPointData& point) override
    {
        g_controllerLog << "ProcessPointsCoordinates(" + ControllerPointText(point) + ")";
        CMDSensorController::ProcessPointsCoordinates(point);
    }
    void ProcessLaserPosition(CMDCommon::ELaserPosition position) override
    {
        g_controllerLog << QString("ProcessLaserPosition(%1)").arg(int(position));
        CMDSensorController::ProcessLaserPosition(position);
    }
    void ProcessLaserStatus(CMDCommon::ELaserStatus status) override
    {
        g_controllerLog << QString("ProcessLaserStatus(%1)").arg(int(status));
        CMDSensorController::ProcessLaserStatus(status);
        // Lets a test check that stopping from inside a hook ends the rest of the current event.
        if (stopAfterLaserStatus)
            StopCurrentTaskProcessing();
    }
    void ProcessDeviceStatusSet(const CMDStatusSet& status) override
    {
        g_controllerLog << "ProcessDeviceStatusSet(" + status.DebugGetDeviceStatusNames() + ")";
        CMDSensorController::ProcessDeviceStatusSet(status);
    }
    void ProcessAngle(double angle) override
    {
        g_controllerLog << QString("ProcessAngle(%1)").arg(angle);
        CMDSensorController::ProcessAngle(angle);
    }
    void ProcessSensorChanged() override
    {
        g_controllerLog << "ProcessSensorChanged";
        CMDSensorController::ProcessSensorChanged();
    }
    void ProcessAutodetectionStatusChanged(long value) override
    {
        g_controllerLog << QString("ProcessAutodetectionStatusChanged(%1)").arg(value);
        CMDSensorController::ProcessAutodetectionStatusChanged(value);
    }
    void ProcessSensorSerialNumber(const QString& serial) override
    {
        g_controllerLog << "ProcessSensorSerialNumber(" + serial + ")";
        CMDSensorController::ProcessSensorSerialNumber(serial);
    }
    void ProcessCalibrationDate(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        g_controllerLog << "ProcessCalibrationDate(" + QStringList({ a, b, c, d }).join(',') + ")";
        CMDSensorController::ProcessCalibrationDate(a, b, c, d);
    }
    // Refuses only the serial held in refusedSerial; the other arguments are ignored.
    bool IsSensorAllowed(const QString& serial, int, CJXPort::EPort, const QString&) override
    {
        return serial != refusedSerial;
    }

    // -1 means SetMessage has not been called since the test last reset this field.
    int message = -1;
    QString refusedSerial = "refused";
    bool stopAfterLaserStatus = false;
};

// Each entry is prefixed with the view's name, so tests with two views can tell them apart in the
// shared log.
class RecordingView : public CMDSensorView {
public:
    explicit RecordingView(const QString& name = "view")
        : m_sName(name)
    {
    }
    void Update() override { Log("Update"); }
    void UpdatePointCoordinates(CMDSensorPointData point) override
    {
        Log("UpdatePointCoordinates(" + ControllerPointText(point) + ")");
    }
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override
    {
        Log(QString("UpdateLaserPosition(%1)").arg(int(position)));
    }
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override
    {
        Log(QString("UpdateLaserStatus(%1)").arg(int(status)));
    }
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override
    {
        Log(QString("UpdateDeviceStatus(%1)").arg(int(status)));
    }
    void UpdateSensorAngle(double angle) override { Log(QString("UpdateSensorAngle(%1)").arg(angle)); }
    void UpdateSensorChanged(QString serial) override { Log("UpdateSensorChanged(" + serial + ")"); }
    void UpdateAutodetectionStatusChanged(long value) override
    {
        Log(QString("UpdateAutodetectionStatusChanged(%1)").arg(value));
    }
    void UpdateSensorSerialNumber(const QString& serial) override { Log("UpdateSensorSerialNumber(" + serial + ")"); }
    void OnMeasurementPoint(const CMDSensorPointData& point) override
    {
        Log("OnMeasurementPoint(" + ControllerPointText(point) + ")");
    }
    void OnEllipseMeasurement(const CMDSensorEllipseData&) override { Log("OnEllipseMeasurement"); }
    void OnAngleDistribution(const Q3ValueList<double>& angles) override
    {
        Log(QString("OnAngleDistribution(%1)").arg(angles.size()));
    }

private:
    void Log(const QString& text) { g_controllerLog << m_sName + "." + text; }
    QString m_sName;
};

CJXValueSet ControllerSet(std::initializer_list<EMDValue> values)
{
    CJXValueSet set;
    for (EMDValue value : values)
        set.Set(value);
    return set;
}

// Builds a status set of the given size with the listed bits set; the tests use size 44 for device
// statuses and 16 for laser statuses.
CMDStatusSet ControllerStatus(unsigned size, const QList<int>& bits)
{
    CMDStatusSet set(size);
    for (int bit : bits)
        set.Set(unsigned(bit));
    return set;
}

} // namespace

// A test device of the chosen type on channel 0 of the model, its values
// scripted per measurement, events fed through the hardware-events receiver.
class SensorControllerTest : public DeviceLayerTest {
protected:
    // Uses the manual clock and empties the log. The averaging level is reset to NO_VALUE because
    // it is static and one test changes it. The connection turns every receiver signal into an
    // OnSensorEvent call and records the returned bool in results.
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        UseManualClock();
        g_controllerLog.clear();
        CMDSensorController::SetAveragingLevel(CMDSensorController::NO_VALUE);
        QObject::connect(&receiver, &CJXHardwareEventsReceiver::signalSensorChanged,
            [this](long device, long measurement, CJXValueSet values, bool done) {
                results << controller->OnSensorEvent(device, measurement, values, done);
            });
    }
    void TearDown() override
    {
        // Its destruction asks the model for the channel's device.
        controller.reset();
        DeviceLayerTest::TearDown();
    }

    // Appends to the caller's take masks rather than replacing them, so values from a custom
    // script stay. It then sets the specific masks that pick coordinates, sweep and XY view, adds
    // the device on RS232_1, assigns channel 0 to it and keeps its controller in device.
    TestDeviceController* Install(CMDCommon::EDeviceType type, TestDeviceScript script = TestDeviceScript())
    {
        for (int axis : { 0, 1 })
            script.takeMask[axis] << ControllerSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_AVERAGED_POINT_X,
                MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ELLIPSE_A_RE, MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER });
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES]
            = ControllerSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y });
        script.specificMask[CMDCommon::SPECIFIC_MASK_SWEEP] = ControllerSet({ MD_VALUE_ELLIPSE_A_RE });
        script.specificMask[CMDCommon::SPECIFIC_MASK_XY_VIEW] = ControllerSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y });
        script.reportedType = type;
        families.Install(type, script);
        CMDSensorModel* model = CMDSensorModel::GetInstance();
        const int id = model->AddDevice(type, CJXPort::PORT_RS232_1);
        model->AssignChannelToInterface(0, id);
        device = TestControllerOf(id);
        return device;
    }
    // Measurement 0 is the device's actual measurement. Any other id is created once as a user
    // measurement and cached in m_Data, so repeated Store calls write into the same object.
    CMDDeviceMeasurementData* Data(int measurementId)
    {
        TestDevice& d = device->Device();
        if (measurementId == 0)
            return d.GetActualMeasurement();
        if (!m_Data.contains(measurementId))
            m_Data[measurementId] = d.AddMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER);
        return m_Data[measurementId];
    }
    // The device lock is held around the write. Axis 1 and index 0 are the defaults; a failed
    // SetValue makes the ASSERT return from Store alone, not from the test.
    template <typename T> void Store(int measurementId, T value, EMDValue id, int axis = 1, int index = 0)
    {
        device->Device().Obtain();
        ASSERT_EQ(Data(measurementId)->SetValue(value, id, axis, index), 0) << id;
        device->Device().Release();
    }
    // A deviceId of -2 means the installed device; done selects TASK_STATUS_DONE, otherwise
    // TASK_STATUS_INTERIM.
    void Event(long measurementId, const CJXValueSet& values, bool done = true, long deviceId = -2)
    {
        QCoreApplication::postEvent(&receiver,
            new CJXEventSensor(int(deviceId == -2 ? device->GetDeviceId() : deviceId), int(measurementId), values,
                done ? CJXEventSensor::TASK_STATUS_DONE : CJXEventSensor::TASK_STATUS_INTERIM));
        // Delivers the event at once instead of waiting for an event loop, so results and the log
        // are filled when Event returns.
        QCoreApplication::sendPostedEvents(&receiver);
    }
    // The user tasks the device has seen, as kinds.
    QList<int> UserTaskKinds()
    {
        QList<int> kinds;
        for (const RecordedTask& t : device->Tasks())
            if (t.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER)
                kinds << t.task.m_iTaskType;
        return kinds;
    }
    QList<RecordedTask> UserTasks()
    {
        QList<RecordedTask> tasks;
        for (const RecordedTask& t : device->Tasks())
            if (t.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER)
                tasks << t;
        return tasks;
    }
    // Waits until at least count user tasks exist, not exactly that many; callers check the exact
    // list afterwards.
    bool WaitForUserTasks(int count)
    {
        return device->WaitFor([&] {
            int n = 0;
            for (const RecordedTask& t : device->Tasks())
                n += t.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER ? 1 : 0;
            return n >= count;
        });
    }

    CJXHardwareEventsReceiver receiver;
    // A new controller is made for each test and destroyed in TearDown before the device layer.
    std::unique_ptr<RecordingController> controller { new RecordingController };
    TestDeviceController* device = nullptr;
    QList<bool> results;

private:
    QMap<int, CMDDeviceMeasurementData*> m_Data;
};

// The interval and whether a mode task follows differ by device type: BRIXEL and TN8 also get a
// SET_VALUE with mode 0. Every type gets START_EVENTS first and an identity TAKE_VALUE last.
TEST_F(SensorControllerTest, StartQueuesEventsModeAndIdentityInOrder)
{
    struct Case {
        CMDCommon::EDeviceType type;
        double interval;
        bool mode;
    };
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_BRIXEL, 0.3, true },
        { CMDCommon::DEVICE_TYPE_TN8, 0.5, true },
        { CMDCommon::DEVICE_TYPE_VESK, 0.5, false },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 0.5, false },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 0.3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DeleteDeviceLayer();
        TestDeviceScript script;
        script.takeMask[1] = ControllerSet({ MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER, MD_VALUE_POINT_X });
        script.defaultEventMask = ControllerSet({ MD_VALUE_POINT_X });
        ASSERT_NE(Install(c.type, script), nullptr);
        g_controllerLog.clear();
        // Starting logs only SetMessage(0), leaves the serial empty and forces a state refresh.
        ASSERT_TRUE(controller->ControllerStart());
        EXPECT_EQ(controller->GetSensorSerialNumber(), QString());
        EXPECT_EQ(g_controllerLog, QStringList({ "SetMessage(0)" }));
        EXPECT_TRUE(controller->IsSensorStateRefreshForced());
        EXPECT_DOUBLE_EQ(controller->GetAutomaticEventsTiming(controller->GetDeviceInterface()), c.interval);
        const int expected = c.mode ? 3 : 2;
        ASSERT_TRUE(WaitForUserTasks(expected));
        const QList<RecordedTask> tasks = UserTasks();
        ASSERT_EQ(tasks.size(), expected);
        EXPECT_EQ(tasks[0].task.m_iTaskType, CMDTask::TASK_START_EVENTS);
        EXPECT_DOUBLE_EQ(tasks[0].task.m_Parameters.GetDouble(MD_VALUE_SLEEP_TIME), c.interval);
        if (c.mode) {
            EXPECT_EQ(tasks[1].task.m_iTaskType, CMDTask::TASK_SET_VALUE);
            EXPECT_EQ(tasks[1].task.m_Parameters.GetInt(MD_VALUE_MODE), 0);
        }
        EXPECT_EQ(tasks.last().task.m_iTaskType, CMDTask::TASK_TAKE_VALUE);
        // The identity take asks for the serial number but not POINT_X, although the device's take
        // mask holds both, and its task id is recorded as requested.
        EXPECT_TRUE(tasks.last().task.m_ValueSet.IsSet(MD_VALUE_SERIAL_NUMBER));
        EXPECT_FALSE(tasks.last().task.m_ValueSet.IsSet(MD_VALUE_POINT_X));
        EXPECT_TRUE(controller->IsRequestedId(tasks.last().task.m_iTaskId));
        controller->ControllerStop();
    }
    // Without a device the timing is 0.3; an unregistered GEO device gets 1.0.
    EXPECT_DOUBLE_EQ(controller->GetAutomaticEventsTiming(nullptr), 0.3);
    TestDeviceScript geo;
    geo.reportedType = CMDCommon::DEVICE_TYPE_GEO;
    TestDevice unregistered(geo);
    EXPECT_DOUBLE_EQ(controller->GetAutomaticEventsTiming(&unregistered), 1.0);
}

// A second freeze or defreeze does nothing more: exactly one STOP_EVENTS and one START_EVENTS
// reach the device, and defreezing forces a refresh.
TEST_F(SensorControllerTest, FreezeAndDefreezeAreIdempotent)
{
    Install(CMDCommon::DEVICE_TYPE_GYRENTA);
    ASSERT_TRUE(controller->ControllerFreeze());
    ASSERT_TRUE(controller->ControllerFreeze());
    EXPECT_TRUE(controller->IsFrozen());
    ASSERT_TRUE(controller->ControllerDefreeze());
    ASSERT_TRUE(controller->ControllerDefreeze());
    EXPECT_FALSE(controller->IsFrozen());
    EXPECT_TRUE(controller->IsSensorStateRefreshForced());
    ASSERT_TRUE(WaitForUserTasks(2));
    EXPECT_EQ(UserTaskKinds(), QList<int>({ CMDTask::TASK_STOP_EVENTS, CMDTask::TASK_START_EVENTS }));
}

// The model exists but holds no device. Single-point and sweep start or cancel fail, the other
// requests still return true, the method calls given nullptr return -1, and current values fall
// back to NO_VALUE and "---".
TEST_F(SensorControllerTest, RequestsWithoutADevice)
{
    CMDSensorModel::GetInstance();
    EXPECT_EQ(controller->GetDeviceInterface(), nullptr);
    EXPECT_FALSE(controller->RequestSinglePointMeasurement());
    EXPECT_FALSE(controller->RequestSinglePointMeasurement(90.0));
    EXPECT_FALSE(controller->RequestSweepStart());
    EXPECT_FALSE(controller->RequestSweepCancel());
    EXPECT_TRUE(controller->RequestSweepStop());
    EXPECT_TRUE(controller->RequestStaticStart());
    EXPECT_TRUE(controller->RequestStaticEnd());
    EXPECT_TRUE(controller->RequestMultipointStart());
    EXPECT_TRUE(controller->RequestMultipointEnd());
    EXPECT_TRUE(controller->RequestSensorId());
    EXPECT_EQ(controller->TakePointMethod(nullptr, CJXValueSet()), -1);
    EXPECT_EQ(controller->SensorStartEventsMethod(nullptr, CJXValueSet()), -1);
    EXPECT_EQ(controller->SensorStartDataLogging(nullptr, CMDSensorController::DATA_LOGGING_MODE_0), -1);
    EXPECT_DOUBLE_EQ(controller->GetCurrentAveraging(), CMDSensorController::NO_VALUE);
    EXPECT_EQ(controller->GetCurrentSerialNumber(), "---");
    EXPECT_EQ(controller->GetCurrentVersion(), "---");
    EXPECT_TRUE(controller->GetValueSetAutomatic().IsClear());
    EXPECT_TRUE(controller->GetRequestedIds().isEmpty());
}

// The five requests give nine user tasks. Only the three TAKE_VALUE tasks at positions 0, 3 and 7
// are recorded as requested ids, in that order.
TEST_F(SensorControllerTest, RequestsQueueTasksAndRecordTheirIds)
{
    Install(CMDCommon::DEVICE_TYPE_GYRENTA);
    ASSERT_TRUE(controller->RequestSinglePointMeasurement(90.0));
    ASSERT_TRUE(controller->RequestStaticStart());
    ASSERT_TRUE(controller->RequestStaticEnd());
    ASSERT_TRUE(controller->RequestSweepStart());
    ASSERT_TRUE(controller->RequestSweepStop());
    ASSERT_TRUE(WaitForUserTasks(9));
    const QList<RecordedTask> tasks = UserTasks();
    EXPECT_EQ(UserTaskKinds(),
        QList<int>({ CMDTask::TASK_TAKE_VALUE, CMDTask::TASK_SET_VALUE, CMDTask::TASK_CLEAR_BUFFER,
            CMDTask::TASK_TAKE_VALUE, CMDTask::TASK_SET_VALUE, CMDTask::TASK_START_DATA_LOGGING,
            CMDTask::TASK_STOP_DATA_LOGGING, CMDTask::TASK_TAKE_VALUE, CMDTask::TASK_SET_VALUE }));
    EXPECT_DOUBLE_EQ(tasks[0].task.m_Parameters.GetDouble(MD_VALUE_ANGLE), 90.0);
    EXPECT_TRUE(tasks[0].task.m_ValueSet.IsSet(MD_VALUE_AVERAGED_POINT_X));
    // The averaging level before any was set goes as the no-value marker.
    EXPECT_DOUBLE_EQ(tasks[1].task.m_Parameters.GetDouble(MD_VALUE_AVERAGING), CMDSensorController::NO_VALUE);
    EXPECT_EQ(tasks[1].task.m_Parameters.GetInt(MD_VALUE_MODE), 2);
    EXPECT_TRUE(tasks[3].task.m_ValueSet.IsSet(MD_VALUE_ELLIPSE_A_RE));
    EXPECT_EQ(controller->GetRequestedIds(),
        QLinkedList<long>({ long(tasks[0].task.m_iTaskId), long(tasks[3].task.m_iTaskId),
            long(tasks[7].task.m_iTaskId) }));

    // A second AddRequestedId of the same id is not counted separately: one RemoveRequestedId
    // clears it.
    controller->AddRequestedId(5);
    controller->AddRequestedId(5);
    controller->RemoveRequestedId(5);
    EXPECT_FALSE(controller->IsRequestedId(5));
    // The new static level goes into the next request: multipoint start sends mode 1 with
    // averaging 2.5, where static start sent mode 2 with NO_VALUE.
    CMDSensorController::SetAveragingLevel(2.5);
    ASSERT_TRUE(controller->RequestMultipointStart());
    ASSERT_TRUE(WaitForUserTasks(11));
    EXPECT_EQ(UserTasks()[9].task.m_Parameters.GetInt(MD_VALUE_MODE), 1);
    EXPECT_DOUBLE_EQ(UserTasks()[9].task.m_Parameters.GetDouble(MD_VALUE_AVERAGING), 2.5);
}

// The GetCurrent values are read from the actual measurement, id 0.
TEST_F(SensorControllerTest, CurrentValuesOfTheSensor)
{
    Install(CMDCommon::DEVICE_TYPE_GYRENTA);
    EXPECT_EQ(controller->GetCurrentSerialNumber(), "---");
    Store(0, QString("S-17"), MD_VALUE_SERIAL_NUMBER);
    Store(0, QString("2.1"), MD_VALUE_VERSION);
    Store(0, 4.0, MD_VALUE_AVERAGING);
    EXPECT_EQ(controller->GetCurrentSerialNumber(), "S-17");
    EXPECT_EQ(controller->GetCurrentVersion(), "2.1");
    EXPECT_DOUBLE_EQ(controller->GetCurrentAveraging(), 4.0);
}

// Connecting null fails, and connecting the same view again returns true without adding it.
// Propagation reaches views in connection order, and a destroyed view leaves the controller's list
// on its own.
TEST_F(SensorControllerTest, ViewsConnectOnceAndLeaveWhenDestroyed)
{
    RecordingView first("a");
    EXPECT_FALSE(controller->ViewConnect(nullptr));
    EXPECT_TRUE(controller->ViewConnect(&first));
    EXPECT_TRUE(controller->ViewConnect(&first));
    EXPECT_EQ(controller->GetViewCount(), 1);
    EXPECT_EQ(first.GetController(), controller.get());
    {
        RecordingView second("b");
        EXPECT_TRUE(controller->ViewConnect(&second));
        controller->PropagateUpdateSensorAngle(3.5);
        EXPECT_EQ(g_controllerLog, QStringList({ "a.UpdateSensorAngle(3.5)", "b.UpdateSensorAngle(3.5)" }));
    }
    EXPECT_EQ(controller->GetViewCount(), 1);
    EXPECT_TRUE(controller->ViewDisconnect(&first));
    // A second disconnect returns false; with no views left, PropagateUpdate logs nothing.
    EXPECT_FALSE(controller->ViewDisconnect(&first));
    g_controllerLog.clear();
    controller->PropagateUpdate();
    EXPECT_TRUE(g_controllerLog.isEmpty());

    // A view that outlives its controller is told nothing and does not reach it.
    RecordingView orphan;
    {
        // Destroying the controller clears the pointer in each view still connected to it.
        RecordingController shortLived;
        shortLived.ViewConnect(&orphan);
    }
    EXPECT_EQ(orphan.GetController(), nullptr);
}

TEST_F(SensorControllerTest, FrozenAndDetectionEvents)
{
    Install(CMDCommon::DEVICE_TYPE_GYRENTA);
    RecordingView view;
    controller->ViewConnect(&view);
    controller->ControllerFreeze();
    g_controllerLog.clear();
    // Device id -100 marks a detection event: while frozen, both events return false, yet the
    // detection still reaches the hook and the view with the measurement id, 3, as its value.
    Event(3, CJXValueSet(), true, -100);
    Event(4, ControllerSet({ MD_VALUE_ANGLE }));
    EXPECT_EQ(results, QList<bool>({ false, false }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessAutodetectionStatusChanged(3)", "view.UpdateAutodetectionStatusChanged(3)" }));

    controller->ControllerDefreeze();
    g_controllerLog.clear();
    results.clear();
    // Another device's event is ignored; detection events pass without a device match.
    Event(4, ControllerSet({ MD_VALUE_ANGLE }), true, device->GetDeviceId() + 7);
    Event(9, CJXValueSet(), true, -100);
    // After defreezing, both events return true, but only the detection event logs anything.
    EXPECT_EQ(results, QList<bool>({ true, true }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessAutodetectionStatusChanged(9)", "view.UpdateAutodetectionStatusChanged(9)" }));
}

TEST_F(SensorControllerTest, TheForcedRefreshIsNeverConsumedByMeasurementZero)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    // With a forced refresh, measurement 0 reads the device status from the actual measurement.
    Store(0, ControllerStatus(44, { CMDCommon::DEVICE_STATUS_BATTERY_LOW }), MD_VALUE_DEVICE_STATUS);
    Store(0, ControllerStatus(16, {}), MD_VALUE_LASER_STATUS);
    Store(0, 4, MD_VALUE_LASER_POSITION_STATUS);
    controller->ForceSensorStateRefreshing();
    Event(0, CJXValueSet());
    // The device status is read, the laser state is not.
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessDeviceStatusSet(" + ControllerStatus(44, { 4 }).DebugGetDeviceStatusNames() + ")",
            "SetMessage(16)" }));
    // Measurement 0 never clears the forced refresh, so it still holds after the event.
    EXPECT_TRUE(controller->IsSensorStateRefreshForced());

    // Another measurement consumes it: the laser state is read too.
    Store(8, ControllerStatus(44, { CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS);
    Store(8, ControllerStatus(16, {}), MD_VALUE_LASER_STATUS);
    Store(8, 5, MD_VALUE_LASER_POSITION_STATUS);
    g_controllerLog.clear();
    controller->ForceSensorStateRefreshing();
    Event(8, CJXValueSet());
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessDeviceStatusSet(" + ControllerStatus(44, { 40 }).DebugGetDeviceStatusNames() + ")",
            "ProcessLaserPosition(5)", "SetMessage(1)" }));
    // An event for any other measurement clears the forced refresh and, with the status and
    // position stored here, leaves the sensor state OK.
    EXPECT_TRUE(controller->IsSensorStateOk());
    EXPECT_FALSE(controller->IsSensorStateRefreshForced());
}

// A refused serial gives SetMessage(11) and device status 31 to the view, and the angle in the
// same event is not processed. The event still returns true, the state stays not OK, a refresh is
// forced and the serial is not stored.
TEST_F(SensorControllerTest, ARefusedSensorIsReportedAndNotProcessed)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    RecordingView view;
    controller->ViewConnect(&view);
    Store(6, QString("refused"), MD_VALUE_SERIAL_NUMBER);
    Store(6, 1.0, MD_VALUE_ANGLE);
    Event(6, ControllerSet({ MD_VALUE_SERIAL_NUMBER, MD_VALUE_ANGLE }));
    EXPECT_EQ(g_controllerLog, QStringList({ "SetMessage(11)", "view.UpdateDeviceStatus(31)" }));
    EXPECT_EQ(results, QList<bool>({ true }));
    EXPECT_FALSE(controller->IsSensorStateOk());
    EXPECT_TRUE(controller->IsSensorStateRefreshForced());
    EXPECT_EQ(controller->GetSensorSerialNumber(), QString());
}

// The first serial is only reported. A different serial then runs the sensor change first, with
// ProcessSensorChanged, SetMessage(21) and UpdateSensorChanged, before the serial itself is
// reported.
TEST_F(SensorControllerTest, ANewSerialNumberIsASensorChange)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    RecordingView view;
    controller->ViewConnect(&view);
    Store(6, QString("A"), MD_VALUE_SERIAL_NUMBER);
    Event(6, ControllerSet({ MD_VALUE_SERIAL_NUMBER }));
    EXPECT_EQ(g_controllerLog, QStringList({ "ProcessSensorSerialNumber(A)", "view.UpdateSensorSerialNumber(A)" }));
    Store(7, QString("B"), MD_VALUE_SERIAL_NUMBER);
    g_controllerLog.clear();
    Event(7, ControllerSet({ MD_VALUE_SERIAL_NUMBER }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessSensorChanged", "SetMessage(21)", "view.UpdateSensorChanged(B)",
            "ProcessSensorSerialNumber(B)", "view.UpdateSensorSerialNumber(B)" }));
}

// Axis 1 feeds plane 0 and axis 2 feeds plane 1. A stored -8.192 comes out as -999.666, while
// -8.1921 passes unchanged. A requested id sends the averaged point to ProcessRequestedData, then
// to the coordinates and the views, and is removed from the requested ids.
TEST_F(SensorControllerTest, GyrentaCoordinatesAndLight)
{
    Install(CMDCommon::DEVICE_TYPE_GYRENTA);
    RecordingView view;
    controller->ViewConnect(&view);
    controller->AddRequestedId(12);
    Store(12, -8.192, MD_VALUE_AVERAGED_POINT_X, 1);
    Store(12, -8.1921, MD_VALUE_AVERAGED_POINT_Y, 1);
    Store(12, 1.5, MD_VALUE_AVERAGED_POINT_X, 2);
    Store(12, -8.192, MD_VALUE_AVERAGED_POINT_Y, 2);
    Event(12, ControllerSet({ MD_VALUE_AVERAGED_POINT_X }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessRequestedData(point -999.666,-8.1921,1.5,-999.666)",
            "ProcessPointsCoordinates(-999.666,-8.1921,1.5,-999.666)",
            "view.UpdatePointCoordinates(-999.666,-8.1921,1.5,-999.666)",
            "view.OnMeasurementPoint(-999.666,-8.1921,1.5,-999.666)" }));
    EXPECT_FALSE(controller->IsRequestedId(12));

    // The transmission of the actual measurement: -3500.0 is no light error.
    struct Case {
        double transmission;
        bool lightError;
    };
    // The transmission is read from measurement 0 even though the event is for measurement 13.
    // -3500.1 gives laser status 0, SetMessage(6) and cleared coordinates, while -3500.0 logs
    // nothing.
    for (const Case& c : { Case { -3500.0, false }, Case { -3500.1, true } }) {
        SCOPED_TRACE(c.transmission);
        Store(0, c.transmission, MD_VALUE_LASER_TRANSMISSION_MV);
        g_controllerLog.clear();
        Event(13, CJXValueSet());
        if (c.lightError)
            EXPECT_EQ(g_controllerLog,
                QStringList({ "ProcessLaserStatus(0)", "SetMessage(6)", "view.UpdateLaserStatus(0)",
                    "ProcessPointsCoordinates(-999.666,-999.666,-999.666,-999.666)",
                    "view.UpdatePointCoordinates(-999.666,-999.666,-999.666,-999.666)" }));
        else
            EXPECT_TRUE(g_controllerLog.isEmpty()) << g_controllerLog.join('\n').toStdString();
    }
}

TEST_F(SensorControllerTest, LaserStatusTakesItsLowestBitLaserOffFirst)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    struct Case {
        QList<int> bits;
        QStringList log;
    };
    const Case cases[] = {
        { { CMDCommon::LASER_STATUS_END1_ERROR, CMDCommon::LASER_STATUS_LIGHT_ERROR },
            { "ProcessLaserStatus(0)", "SetMessage(6)" } },
        { { CMDCommon::LASER_STATUS_LIGHT_ERROR, CMDCommon::LASER_STATUS_LASER_OFF_ERROR },
            { "ProcessLaserStatus(4)", "SetMessage(4)" } },
        { { CMDCommon::LASER_STATUS_ON_BORDER }, { "ProcessLaserStatus(15)", "SetMessage(4)" } },
        // No bit: the position is read again and reported in its place.
        { {}, { "ProcessLaserPosition(2)", "SetMessage(3)" } },
    };
    // Each case uses its own measurement id from 20 upward, so values stored for one case never
    // reach the next.
    int id = 20;
    for (const Case& c : cases) {
        Store(id, ControllerStatus(16, c.bits), MD_VALUE_LASER_STATUS);
        Store(id, 2, MD_VALUE_LASER_POSITION_STATUS);
        g_controllerLog.clear();
        Event(id, ControllerSet({ MD_VALUE_LASER_STATUS }));
        EXPECT_EQ(g_controllerLog, c.log) << id;
        ++id;
    }
    // With the laser position in the event too, it follows the status.
    Store(id, ControllerStatus(16, { CMDCommon::LASER_STATUS_LASER_OFF_ERROR }), MD_VALUE_LASER_STATUS);
    Store(id, 1, MD_VALUE_LASER_POSITION_STATUS);
    g_controllerLog.clear();
    Event(id, ControllerSet({ MD_VALUE_LASER_STATUS, MD_VALUE_LASER_POSITION_STATUS }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessLaserStatus(4)", "SetMessage(4)", "ProcessLaserPosition(1)", "SetMessage(4)" }));

    // A hook that asks to stop ends the event there.
    controller->stopAfterLaserStatus = true;
    g_controllerLog.clear();
    Event(id, ControllerSet({ MD_VALUE_LASER_STATUS, MD_VALUE_LASER_POSITION_STATUS }));
    EXPECT_EQ(g_controllerLog, QStringList({ "ProcessLaserStatus(4)", "SetMessage(4)" }));
}

// On TN8 a LASER_TOO_WEAK bit is reported as laser position 1 with message 4 instead of as a laser
// status. The coordinates are cleared, so the stored POINT_X of 3.0 never appears, and a refresh
// is forced.
TEST_F(SensorControllerTest, NewerFamilyTooWeakLaserIsLaserOff)
{
    Install(CMDCommon::DEVICE_TYPE_TN8);
    RecordingView view;
    controller->ViewConnect(&view);
    Store(30, ControllerStatus(16, { CMDCommon::LASER_STATUS_LASER_TOO_WEAK }), MD_VALUE_LASER_STATUS);
    Store(30, 3.0, MD_VALUE_POINT_X, 1);
    Event(30, ControllerSet({ MD_VALUE_LASER_STATUS, MD_VALUE_POINT_X }));
    EXPECT_EQ(g_controllerLog,
        QStringList({ "ProcessLaserPosition(1)", "SetMessage(4)", "view.UpdateLaserPosition(1)",
            "ProcessPointsCoordinates(-999.666,-999.666,-999.666,-999.666)",
            "view.UpdatePointCoordinates(-999.666,-999.666,-999.666,-999.666)" }));
    EXPECT_TRUE(controller->IsSensorStateRefreshForced());
}

// On VESKGYR an AUTO_START status ends the event before any hook is called, yet the requested id
// is still removed and a refresh is forced.
TEST_F(SensorControllerTest, NewerFamilyAutoStartEndsTheEventBeforeRequestedResults)
{
    Install(CMDCommon::DEVICE_TYPE_VESKGYR);
    controller->AddRequestedId(31);
    Store(31, ControllerStatus(44, { CMDCommon::DEVICE_STATUS_AUTO_START }), MD_VALUE_DEVICE_STATUS);
    Store(31, 1.0, MD_VALUE_AVERAGED_POINT_X);
    Event(31, ControllerSet({ MD_VALUE_DEVICE_STATUS, MD_VALUE_AVERAGED_POINT_X }));
    EXPECT_TRUE(g_controllerLog.isEmpty()) << g_controllerLog.join('\n').toStdString();
    EXPECT_FALSE(controller->IsRequestedId(31));
    EXPECT_TRUE(controller->IsSensorStateRefreshForced());
}

TEST_F(SensorControllerTest, RequestedAnswersByKind)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    RecordingView view;
    controller->ViewConnect(&view);
    // Identity answers call nothing; anything else unknown is not handled.
    controller->AddRequestedId(40);
    Store(40, QString(""), MD_VALUE_SERIAL_NUMBER);
    Store(40, QString("1.0"), MD_VALUE_VERSION);
    Event(40, CJXValueSet());
    EXPECT_EQ(g_controllerLog, QStringList({ "ProcessSensorSerialNumber()", "view.UpdateSensorSerialNumber()" }));
    EXPECT_FALSE(controller->IsRequestedId(40));

    // An extra angle makes the answer more than identity, so OnTaskNotHandled comes last, and the
    // id is removed as well.
    controller->AddRequestedId(41);
    Store(41, QString(""), MD_VALUE_SERIAL_NUMBER);
    Store(41, QString("1.0"), MD_VALUE_VERSION);
    Store(41, 2.0, MD_VALUE_ANGLE);
    g_controllerLog.clear();
    Event(41, CJXValueSet());
    EXPECT_EQ(g_controllerLog.last(), "OnTaskNotHandled");
    EXPECT_FALSE(controller->IsRequestedId(41));

    // A sweep: the ellipse, then the angles; a marker ends the list early.
    controller->AddRequestedId(42);
    Store(42, 0.25, MD_VALUE_ELLIPSE_A_RE);
    Store(42, 7, MD_VALUE_ELLIPSE_POINTS);
    // The angles are stored on axis 1 at indices 0 to 2. The NO_VALUE at index 1 ends the list, so
    // only 10.0 is kept and TranslateAngleDistribution returns false, although 7 ellipse points
    // were stored.
    Store(42, 10.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, 0);
    Store(42, CMDSensorController::NO_VALUE, MD_VALUE_ANGLE_DISTRIBUTION, 1, 1);
    Store(42, 30.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, 2);
    g_controllerLog.clear();
    Event(42, CJXValueSet());
    EXPECT_EQ(g_controllerLog, QStringList({ "ProcessRequestedData(ellipse 0.25)", "view.OnEllipseMeasurement" }));
    Q3ValueList<double> angles;
    EXPECT_FALSE(controller->TranslateAngleDistribution(*controller->GetDeviceInterface(), 42, angles));
    EXPECT_EQ(angles, Q3ValueList<double>() << 10.0);

    // An intermediate event keeps the request.
    controller->AddRequestedId(43);
    Store(43, 1.0, MD_VALUE_AVERAGED_POINT_X);
    Event(43, CJXValueSet(), false);
    EXPECT_TRUE(controller->IsRequestedId(43));
}

// The forced refresh makes the device status and laser position read even though the event set
// names only POINT_X. The filter keeps the Process and OnTask entries and drops SetMessage and the
// view calls, leaving the fixed order: status, position, angle, event coordinates, serial, then
// the requested point and its coordinates.
TEST_F(SensorControllerTest, HooksComeInTheirOrder)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    controller->AddRequestedId(50);
    Store(50, ControllerStatus(44, { CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING }), MD_VALUE_DEVICE_STATUS);
    Store(50, 5, MD_VALUE_LASER_POSITION_STATUS);
    Store(50, 12.5, MD_VALUE_ANGLE);
    Store(50, 1.0, MD_VALUE_POINT_X);
    Store(50, 2.0, MD_VALUE_AVERAGED_POINT_X);
    Store(50, QString("S1"), MD_VALUE_SERIAL_NUMBER);
    controller->ForceSensorStateRefreshing();
    Event(50, ControllerSet({ MD_VALUE_POINT_X }));
    const QStringList hooks = g_controllerLog.filter(QRegExp("^Process|^OnTask"));
    EXPECT_EQ(hooks,
        QStringList({ "ProcessDeviceStatusSet(" + ControllerStatus(44, { 5 }).DebugGetDeviceStatusNames() + ")",
            "ProcessLaserPosition(5)", "ProcessAngle(12.5)", "ProcessPointsCoordinates(1,-999.666,-999.666,-999.666)",
            "ProcessSensorSerialNumber(S1)", "ProcessRequestedData(point 2,-999.666,-999.666,-999.666)",
            "ProcessPointsCoordinates(2,-999.666,-999.666,-999.666)" }));
}

TEST_F(SensorControllerTest, BadValuesGiveTheDefaults)
{
    Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    // Events for unknown measurements and values the device lacks.
    Event(77, ControllerSet({ MD_VALUE_ANGLE, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_POINT_X }));
    EXPECT_EQ(g_controllerLog.filter("ProcessAngle"), QStringList({ "ProcessAngle(-999.666)" }));
    // A NaN angle passes as it is; a NaN in the device status path is no bit.
    Store(78, std::numeric_limits<double>::quiet_NaN(), MD_VALUE_ANGLE);
    g_controllerLog.clear();
    Event(78, ControllerSet({ MD_VALUE_ANGLE }));
    // The NaN angle yields exactly one log entry.
    EXPECT_EQ(g_controllerLog.size(), 1);
    // The device lock is free again: another thread can take it.
    std::atomic<bool> locked { false };
    // If processing had left the device lock held, Obtain would block here and join would never
    // return.
    std::thread other([&] {
        device->Device().Obtain();
        locked = true;
        device->Device().Release();
    });
    other.join();
    EXPECT_TRUE(locked);
}

// The hooks are called directly on a controller with no device. message -1 means SetMessage was
// not called, and every position and laser bit is passed on to the view.
TEST_F(SensorControllerTest, StatusEvaluationTables)
{
    RecordingView view;
    controller->ViewConnect(&view);
    struct PositionCase {
        int position;
        int okBefore;
        bool ok;
        int message;
    };
    const PositionCase positions[] = {
        { 0, 1, true, -1 },
        { 1, 1, false, 4 },
        { 2, 1, false, 3 },
        { 3, 1, false, 3 },
        { 4, 0, true, 2 },
        { 5, 0, true, 1 },
        { 6, 1, false, 20 },
        { 9, 1, true, 4 },
    };
    for (const PositionCase& c : positions) {
        SCOPED_TRACE(c.position);
        controller->SetSensorStateOk(c.okBefore != 0);
        controller->message = -1;
        g_controllerLog.clear();
        controller->ProcessLaserPosition(CMDCommon::ELaserPosition(c.position));
        EXPECT_EQ(controller->IsSensorStateOk(), c.ok);
        EXPECT_EQ(controller->message, c.message);
        EXPECT_EQ(g_controllerLog.last(), QString("view.UpdateLaserPosition(%1)").arg(c.position));
    }

    // Each laser status bit 0 to 15 makes the state not OK and sets the message at the same index
    // in this table.
    const int laserMessages[16] = { 6, 5, 6, 8, 4, 7, 3, 3, 4, 4, 4, 4, 8, 4, 4, 4 };
    for (int bit = 0; bit < 16; ++bit) {
        controller->SetSensorStateOk(true);
        controller->ProcessLaserStatus(CMDCommon::ELaserStatus(bit));
        EXPECT_FALSE(controller->IsSensorStateOk());
        EXPECT_EQ(controller->message, laserMessages[bit]) << bit;
        EXPECT_EQ(g_controllerLog.last(), QString("view.UpdateLaserStatus(%1)").arg(bit));
    }

    struct StatusCase {
        QList<int> bits;
        int okAfter; // -1 unchanged
        int message; // -1 none
        int told; // -1 nothing
        bool forcedAfter;
    };
    // Where a row pairs two bits, the told column shows which one wins, e.g. {32,3} tells 32 and
    // {3,14} tells 3, while {8,31} tells 31. 37 and 39 are told as 38, a lone 40 is the only row
    // that leaves no forced refresh, and {}, {42} and {41,0} tell the view nothing. okAfter 0
    // means not OK; -1 leaves it true.
    const StatusCase rows[] = {
        { { 32, 3 }, 0, 13, 32, true },
        { { 3, 14 }, 0, 23, 3, true },
        { { 14, 36 }, 0, 4, 14, true },
        { { 36, 4 }, 0, 4, 36, true },
        { { 4, 40 }, 0, 16, 4, true },
        { { 11, 9 }, 0, 15, 11, true },
        { { 9, 8 }, 0, 13, 9, true },
        { { 8 }, 0, 13, 8, true },
        { { 8, 31 }, 0, 11, 31, true },
        { { 8, 10 }, 0, 11, 10, true },
        { { 10 }, 0, 11, 10, true },
        { { 31 }, 0, 11, 31, true },
        { { 13, 12 }, 0, 3, 13, true },
        { { 12, 6 }, -1, 3, 12, true },
        { { 6, 5 }, -1, 18, 6, true },
        { { 5, 40 }, -1, -1, 5, true },
        { { 37 }, 0, 0, 38, true },
        { { 38 }, 0, 0, 38, true },
        { { 39, 40 }, 0, 0, 38, true },
        { { 40 }, -1, -1, 40, false },
        { {}, -1, -1, -1, true },
        { { 42 }, -1, -1, -1, true },
        { { 41, 0 }, -1, -1, -1, true },
    };
    int row = 0;
    for (const StatusCase& c : rows) {
        SCOPED_TRACE(row++);
        controller->SetSensorStateOk(true);
        controller->message = -1;
        // Row 16 restores the flag as it was: false here.
        controller->SetSensorChanged();
        g_controllerLog.clear();
        // A new controller for each row keeps the OK flag, the forced refresh and the last message
        // from carrying into the next row. It shares the view, so its UpdateDeviceStatus calls
        // land in the log.
        RecordingController fresh;
        fresh.ViewConnect(&view);
        fresh.SetSensorStateOk(true);
        fresh.ProcessDeviceStatusSet(ControllerStatus(44, c.bits));
        EXPECT_EQ(fresh.IsSensorStateOk(), c.okAfter != 0);
        EXPECT_EQ(fresh.message, c.message);
        const QStringList told = g_controllerLog.filter("UpdateDeviceStatus");
        if (c.told < 0)
            EXPECT_TRUE(told.isEmpty());
        else
            EXPECT_EQ(told, QStringList({ QString("view.UpdateDeviceStatus(%1)").arg(c.told) }));
        EXPECT_EQ(fresh.IsSensorStateRefreshForced(), c.forcedAfter);
    }
}
