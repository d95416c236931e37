/*
 * Typed tests for both the Vesk and the VeskGyr controller. They cover the sweep (start data
 * logging), start-events and set-value tasks against the simulated sensor on the line fixture. A
 * sweep is started as a screen does it: the device's sweep marker is claimed, then the task runs
 * on the test thread through ExecuteTask. The VeskWaits sleep hook lets a test change the sensor
 * script, stop, cancel or abort at a chosen wait. Tests check the request ids sent, the sensor's
 * state, the sleep slices, the posted events, the status bits in the data and whether the marker
 * is free again.
 */
#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/VeskControllerFixture.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskGyrTelegramSetMeasMode0.h"
#include "devproto/CMDVeskGyrTelegramStartSweep.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStartSweep.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <functional>
#include <type_traits>
#include <vector>

using namespace devtest;
using namespace JXCommonValues;
using k4test::VeskSensor;
using k4test::VeskWire;

namespace {

const unsigned int SWEEPT_READY = CMDCommon::DEVICE_STATUS_DEVICE_READY;
const unsigned int SWEEPT_COMM = CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
const unsigned int SWEEPT_CANCEL = CMDCommon::DEVICE_STATUS_CANCEL;

// The controller's own state and its device, for the tests; the abort
// flag can be raised at a given check.
template <class TController> class SweepPeek : public TController {
public:
    using TController::m_dAveragingTime;
    using TController::m_Device;
    using TController::m_iAppVersion;
    using TController::m_uiMode0Mask;

    // Calls the base check first, then counts the call. When the count reaches abortAfterCheck,
    // the abort is raised, so this check returns the pre-abort code and only the next check sees
    // it. The default of -1 is never reached.
    int IsAbortOrCancel() override
    {
        const int code = TController::IsAbortOrCancel();
        if (++checks == abortAfterCheck)
            this->SetAbort(true);
        return code;
    }

    int checks = 0;
    int abortAfterCheck = -1;
};

// Accepts every task without running it: the tests run the task
// themselves on their own thread.
class SweepHoldingDispatcher : public CMDTaskThread {
public:
    // Hands out ids from 201 upward and keeps no task, so nothing runs except what a test runs
    // itself.
    int AddTask(CMDTask) override { return ++m_iLastId; }

private:
    int m_iLastId = 200;
};

// Reads a little-endian 16-bit word: bytes 0x32 0x00 give 50.
quint16 SweepU16(const QByteArray& data, int offset)
{
    return quint16(quint8(data[offset]) | (quint8(data[offset + 1]) << 8));
}

// Reads a little-endian 32-bit signed value, starting from the highest byte: 80 84 1E 00 gives
// 2000000.
qint32 SweepS32At(const QByteArray& data, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(data[offset + i]);
    return qint32(value);
}

VeskSensor::Reading SweepPoint(quint32 timeStamp)
{
    VeskSensor::Reading reading;
    reading.timeStamp = timeStamp;
    // Ten times the timestamp, cut to 16 bits: t = 10 gives 100.
    reading.angleW = quint16(timeStamp * 10);
    return reading;
}

} // namespace

template <class TController> class VeskSweepTest : public VeskLineTest<SweepPeek<TController>> {
protected:
    using Base = VeskLineTest<SweepPeek<TController>>;
    using Base::controller;
    using Base::sensor;

    void SetUp() override
    {
        Base::SetUp();
        // Every task added during the test goes to the holding dispatcher.
        CMDTaskThread::s_pInstancePrivate = new SweepHoldingDispatcher;
        // A sensor that is ready and has its averaging.
        this->SetActualStatus({ SWEEPT_READY });
        // 0.2 s of stored averaging; the sweep takes it when no averaging is given.
        SetActualAveraging(0.2);
    }
    void TearDown() override
    {
        // Clears the hook so a lambda that refers to this fixture cannot run after it is gone.
        VeskWaits::OnSleep(nullptr);
        Base::TearDown();
    }

    void SetActualAveraging(double seconds)
    {
        // Each access to the actual measurement is bracketed by Obtain and Release.
        controller.m_Device.Obtain();
        controller.m_Device.GetActualMeasurement()->SetValue(seconds, MD_VALUE_AVERAGING, 1, 0);
        controller.m_Device.Release();
    }
    bool ActualAveraging(double& seconds)
    {
        controller.m_Device.Obtain();
        const bool present
            = controller.m_Device.GetActualMeasurement()->GetValue(seconds, MD_VALUE_AVERAGING, 1, 0) == 0;
        controller.m_Device.Release();
        return present;
    }

    // A sweep as a screen starts it: the device's marker and the task.
    CMDTask StartSweep(const CMDParameters& parameters, const CJXValueSet& values = CJXValueSet())
    {
        // Claims the sweep marker; a positive id means the claim succeeded, and the task carries
        // that id.
        const int id = controller.m_Device.SensorStartDataLogging(values, parameters);
        EXPECT_GT(id, 0);
        CMDTask task = VeskTask(CMDTask::TASK_START_DATA_LOGGING, id);
        task.m_Parameters = parameters;
        task.m_ValueSet = values;
        return task;
    }
    int Run(const CMDTask& task) { return controller.ExecuteTask(task, this->connection); }

    // The sensor ends the sweep itself once it has started: the first poll
    // gets the stopped-sweep NACK.
    void EndSweepAtFirstWait()
    {
        // At each wait the sensor is scripted to end the sweep, so the next poll gets the
        // stopped-sweep NACK.
        VeskWaits::OnSleep([this](qint64) { sensor.Script([](VeskSensor& s) { s.sweepEnded = true; }); });
    }

    // The marker is free again: a screen can start the next sweep.
    bool SweepMarkerFree()
    {
        // A second claim succeeds only if the marker is free; the flag is removed again, so the
        // probe leaves the marker as it found it.
        const int id = controller.m_Device.SensorStartDataLogging();
        if (id < 0)
            return false;
        controller.m_Device.RemoveSweepHandlingFlag();
        return true;
    }

    // The statuses of the events posted so far.
    QList<int> EventStatuses()
    {
        QList<int> statuses;
        for (const SensorEventReceiver::Received& event : this->Posted())
            statuses << event.status;
        return statuses;
    }

    int SweepPointCount(const CMDTask& task)
    {
        controller.m_Device.Obtain();
        const int count = this->DataOf(task)->GetValueCount(MD_VALUE_SWEEP_ANGLE, 1);
        controller.m_Device.Release();
        return count;
    }
};

using VeskSweepFamilies = testing::Types<CMDVeskDeviceController, CMDVeskGyrDeviceController>;
TYPED_TEST_SUITE(VeskSweepTest, VeskSweepFamilies);

// {averaging 0.0, poll interval}: a plain sweep with 0.1 s and a new point
// every half degree; the first poll one interval after the start, here
// answered by the sensor's own end of the sweep, which still gets the stop.
TYPED_TEST(VeskSweepTest, StartThenPollAfterOneInterval)
{
    this->EndSweepAtFirstWait();
    CMDParameters parameters;
    parameters.SetDouble(MD_VALUE_AVERAGING, 0.0);
    parameters.SetDouble(MD_VALUE_TIME_EVENTS, 0.25);
    const CMDTask task = this->StartSweep(parameters);
    EXPECT_EQ(this->Run(task), 0);

    // The requests are set mode 0x302, start 0x30F, one poll 0x311 and the stop 0x310.
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x302, 0x30F, 0x311, 0x310 }));
    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    ASSERT_EQ(requests.size(), 4);
    // Each request's telegram counter is one above the one before.
    for (int i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].tcn, quint8(requests[0].tcn + i));
    const VeskSensor state = this->sensor.Sensor();
    EXPECT_EQ(state.averagingMode, 0);
    // An averaging of 0.0 is sent as 0.1 s, a field of 100, and kept as m_dAveragingTime 0.1.
    EXPECT_EQ(state.averagingTimeField, 100u);
    EXPECT_EQ(state.modeMask, 1u);
    ASSERT_EQ(state.sweepCriteria.size(), 192);
    // The 192-byte criteria carry only word 8, the 0.5-degree step as 50; every other word checked
    // stays 0xFFFF, meaning unset.
    EXPECT_EQ(SweepU16(state.sweepCriteria, 8), 50);
    for (int offset : { 10, 12, 14, 16, 18, 20, 22, 24, 32 })
        EXPECT_EQ(SweepU16(state.sweepCriteria, offset), 0xFFFF) << offset;
    EXPECT_EQ(this->controller.m_dAveragingTime, 0.1);

    // The 0.25 s poll interval is waited in 100 ms slices: 100 + 100 + 50.
    EXPECT_EQ(VeskWaits::Sleeps(), (QList<int> { 100, 100, 50 }));
    EXPECT_EQ(this->EventStatuses(), QList<int> { CJXEventSensor::TASK_STATUS_DONE });
    EXPECT_TRUE(this->SweepMarkerFree());
}

TYPED_TEST(VeskSweepTest, PollIntervalIsCutIntoSlices)
{
    struct Case {
        bool given;
        double seconds;
        QList<int> waits;
    };
    const Case cases[] = {
        { true, 0.25, { 100, 100, 50 } },
        { true, 0.0004, { 1 } },
        { false, 0.0, { 100, 100, 100, 100, 100 } },
        { true, 0.1, { 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        this->EndSweepAtFirstWait();
        VeskWaits::ClearSleeps();
        CMDParameters parameters;
        if (c.given)
            parameters.SetDouble(MD_VALUE_TIME_EVENTS, c.seconds);
        EXPECT_EQ(this->Run(this->StartSweep(parameters)), 0);
        EXPECT_EQ(VeskWaits::Sleeps(), c.waits);
    }
}

// Answers with the more-data flag are fetched back to back; each poll
// appends its points after those stored and posts one intermediate event.
// The screen's stop during a wait ends the wait, one more poll collects
// what the sensor recorded, then the stop request goes out.
TYPED_TEST(VeskSweepTest, PointsAreAppendedUntilTheScreenStops)
{
    this->sensor.Script([](VeskSensor& s) {
        // The system status carries battery level 3, which the test reads back from the data.
        s.systemStatus = 0x0300; // sensor battery 3
        // With two points per answer, the five points need three back-to-back polls: 2 + 2 + 1.
        s.sweepPointsPerAnswer = 2;
        for (quint32 t = 10; t < 15; ++t)
            s.sweepPoints << SweepPoint(t);
    });
    CMDParameters parameters;
    parameters.SetDouble(MD_VALUE_TIME_EVENTS, 0.3);
    const CMDTask task = this->StartSweep(parameters);
    int waits = 0;
    VeskWaits::OnSleep([&](qint64) {
        // The fourth sleep is the first slice of the second 0.3 s interval; the first interval
        // used three.
        if (++waits != 4)
            return;
        // During the second poll's wait: three more points, then the stop.
        this->sensor.Script([](VeskSensor& s) {
            for (quint32 t = 15; t < 18; ++t)
                s.sweepPoints << SweepPoint(t);
        });
        // The stop ends this wait. The following poll fetches the three new points in two answers,
        // 2 + 1, which makes five polls in all.
        this->controller.m_Device.SensorStopDataLogging();
    });
    EXPECT_EQ(this->Run(task), 0);

    EXPECT_EQ(this->sensor.RequestIds(),
        (QList<quint16> { 0x302, 0x30F, 0x311, 0x311, 0x311, 0x311, 0x311, 0x310 }));
    EXPECT_EQ(VeskWaits::Sleeps(), (QList<int> { 100, 100, 100, 100 }));
    // One interim event for each of the two poll rounds, then done.
    EXPECT_EQ(this->EventStatuses(),
        (QList<int> { CJXEventSensor::TASK_STATUS_INTERIM, CJXEventSensor::TASK_STATUS_INTERIM,
            CJXEventSensor::TASK_STATUS_DONE }));

    // Points with timestamps 10 to 17 are appended in order.
    ASSERT_EQ(this->SweepPointCount(task), 8);
    CMDDeviceMeasurementData* data = this->DataOf(task);
    this->controller.m_Device.Obtain();
    for (int i = 0; i < 8; ++i) {
        int timeStamp = -1;
        EXPECT_EQ(data->GetValue(timeStamp, MD_VALUE_SWEEP_TIMESTAMP, 1, i), 0);
        EXPECT_EQ(timeStamp, 10 + i);
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        EXPECT_EQ(data->GetValue(status, MD_VALUE_SWEEP_DEVICE_STATUS, 1, i), 0);
        EXPECT_TRUE(status.IsSet(SWEEPT_READY));
    }
    int battery = -1;
    EXPECT_EQ(data->GetValue(battery, MD_VALUE_BATTERY_LEVEL, 1, 0), 0);
    EXPECT_EQ(battery, 3);
    this->controller.m_Device.Release();
    EXPECT_EQ(VeskBits(data), (std::vector<unsigned int> { SWEEPT_READY }));
    EXPECT_TRUE(this->SweepMarkerFree());
}

// Every ending but the stop: what goes out, the result, the reports, and a
// marker that lets the screen start again.
TYPED_TEST(VeskSweepTest, EndingsWithoutTheStopRequest)
{
    using Controller = SweepPeek<TypeParam>;
    struct Case {
        const char* name;
        // Run at the first wait of the first poll.
        std::function<void(Controller&, k4test::VeskSimulator&, const CMDTask&)> atFirstWait;
        int result;
        QList<quint16> ids;
        QList<int> events;
        std::vector<unsigned int> status;
    };
    const QList<int> done { CJXEventSensor::TASK_STATUS_DONE };
    const QList<quint16> started { 0x302, 0x30F };
    // Wraps a sensor script as a first-wait action.
    const auto script = [](const std::function<void(VeskSensor&)>& f) {
        return [f](Controller&, k4test::VeskSimulator& sim, const CMDTask&) { sim.Script(f); };
    };
    const Case cases[] = {
        { "cancelled in the wait",
            [](Controller& c, k4test::VeskSimulator&, const CMDTask& task) {
                // Cancelling ends the task with -18, posts done and sets the cancel bit next to
                // ready.
                c.m_Device.SetMeasurementCanceling(task.m_iTaskId);
            },
            -18, started, done, { SWEEPT_READY, SWEEPT_CANCEL } },
        { "aborted in the wait",
            [](Controller& c, k4test::VeskSimulator&, const CMDTask&) { c.SetAbort(true); }, -17, started, {},
            {} },
        { "two NACKs", script([](VeskSensor& s) {
             // The first NACK is repeated once; a second NACK fails the task with -5 and the
             // communication bit.
             s.nackCount = 2;
             s.nackCode = 3;
         }),
            -5, started + QList<quint16> { 0x311, 0x311 }, done, { SWEEPT_COMM } },
        { "stopped-sweep NACK to the repeat", script([](VeskSensor& s) {
             s.nackCount = 1;
             s.nackCode = 3;
             s.sweepEnded = true;
         }),
            -5, started + QList<quint16> { 0x311, 0x311 }, done, { SWEEPT_COMM } },
        { "length does not fit the mask", script([](VeskSensor& s) {
             s.handlers[0x311]
                 = [&s](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
                       // An answer one byte longer than its mask allows: it is not repeated and
                       // fails with -5.
                       const QByteArray data = VeskWire::U32(1) + VeskWire::U16(0) + VeskWire::U16(0)
                           + VeskSensor::ReadingBytes(s.actual, 1, 4) + QByteArray(1, '\0');
                       answer = s.Frame(request, 0x312, data);
                       return true;
                   };
         }),
            -5, started + QList<quint16> { 0x311 }, done, { SWEEPT_COMM } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no recorded requests and no events.
        this->sensor.ClearRequests();
        this->receiver.events.clear();
        CMDParameters parameters;
        parameters.SetDouble(MD_VALUE_TIME_EVENTS, 0.1);
        const CMDTask task = this->StartSweep(parameters);
        bool first = true;
        VeskWaits::OnSleep([&](qint64) {
            if (first)
                c.atFirstWait(this->controller, this->sensor, task);
            first = false;
        });
        EXPECT_EQ(this->Run(task), c.result);
        VeskWaits::OnSleep(nullptr);
        EXPECT_EQ(this->sensor.RequestIds(), c.ids);
        EXPECT_EQ(this->EventStatuses(), c.events);
        EXPECT_EQ(VeskBits(this->DataOf(task)), c.status);
        EXPECT_TRUE(this->SweepMarkerFree());

        // Undoes what each case changed in the controller, the sensor script and the status, so
        // the next case starts alike.
        this->controller.SetAbort(false);
        this->sensor.Script([](VeskSensor& s) {
            s.nackCount = 0;
            s.nackCode = 11;
            s.sweepEnded = false;
            s.handlers.clear();
        });
        this->SetActualStatus({ SWEEPT_READY });
    }
}

// A sensor error clears the whole data, the points collected before
// included, and ends the sweep with the error report.
TYPED_TEST(VeskSweepTest, SensorErrorClearsTheCollectedPoints)
{
    // Two points arrive with the first poll.
    this->sensor.Script([](VeskSensor& s) { s.sweepPoints << SweepPoint(1) << SweepPoint(2); });
    CMDParameters parameters;
    parameters.SetDouble(MD_VALUE_TIME_EVENTS, 0.1);
    const CMDTask task = this->StartSweep(parameters);
    int waits = 0;
    VeskWaits::OnSleep([&](qint64) {
        if (++waits == 2) {
            EXPECT_EQ(this->SweepPointCount(task), 2);
            // Sets an error bit in the system status before the second poll.
            this->sensor.Script([](VeskSensor& s) { s.systemStatus |= 0x0002; });
        }
    });
    // The error fails the task with -5 and clears the two points collected before.
    EXPECT_EQ(this->Run(task), -5);
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x302, 0x30F, 0x311, 0x311 }));
    EXPECT_EQ(this->SweepPointCount(task), 0);
    EXPECT_EQ(this->EventStatuses(),
        (QList<int> { CJXEventSensor::TASK_STATUS_INTERIM, CJXEventSensor::TASK_STATUS_DONE }));
    EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_COMM }));
    EXPECT_TRUE(this->SweepMarkerFree());
}

TYPED_TEST(VeskSweepTest, RefusedStartAndEarlyEnds)
{
    // The start-sweep request refused: no poll, the error report.
    this->sensor.Script([](VeskSensor& s) {
        // Answers the start-sweep request with a NACK, so no poll follows.
        s.handlers[0x30F] = [&s](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
            answer = s.Frame(request, VeskWire::ID_NACK, VeskWire::NackData(4, 0));
            return true;
        };
    });
    CMDTask task = this->StartSweep(CMDParameters());
    EXPECT_EQ(this->Run(task), -5);
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x302, 0x30F }));
    EXPECT_EQ(this->EventStatuses(), QList<int> { CJXEventSensor::TASK_STATUS_DONE });
    EXPECT_TRUE(this->SweepMarkerFree());

    // Cancelled before the task ran: nothing is sent, the marker is free.
    this->sensor.ClearRequests();
    task = this->StartSweep(CMDParameters());
    // Cancelling the claimed id before the run gives -18 and sends no request.
    ASSERT_TRUE(this->controller.m_Device.SetMeasurementCanceling(task.m_iTaskId));
    EXPECT_EQ(this->Run(task), -18);
    EXPECT_TRUE(this->sensor.RequestIds().isEmpty());
    EXPECT_TRUE(this->SweepMarkerFree());
}

// The parameters fill the two requests; the families differ in the angle-V
// and Z-acceleration criteria.
TYPED_TEST(VeskSweepTest, ParametersFillTheRequests)
{
    using Telegrams = std::conditional_t<std::is_base_of<CMDVeskGyrDeviceController, TypeParam>::value,
        std::pair<CMDVeskGyrTelegramSetMeasMode0, CMDVeskGyrTelegramStartSweep>,
        std::pair<CMDVeskTelegramSetMeasMode0, CMDVeskTelegramStartSweep>>;
    // Vesk and VeskGyr each take their own pair of telegram classes; GYR selects the expected
    // rules.
    const bool gyr = this->GYR;
    struct Case {
        const char* name;
        std::function<void(CMDParameters&)> fill;
        bool actualHasAveraging;
        double actualAveraging;
        // Criteria words that are set, by offset; all others stay 0xFFFF.
        std::vector<std::pair<int, int>> criteria;
        unsigned int timeMs;
        bool unhandled;
    };
    // Word 8 = 50, the 0.5-degree default step. It is written only when the parameters set no
    // criterion.
    const std::vector<std::pair<int, int>> plain { { 8, 50 } };
    const Case cases[] = {
        { "empty", [](CMDParameters&) {}, true, 0.3, plain, 300, false },
        { "stored 0.0 becomes 0.1", [](CMDParameters&) {}, true, 0.0, plain, 100, false },
        { "averaging and poll",
            [](CMDParameters& p) {
                p.SetDouble(MD_VALUE_AVERAGING, 0.5);
                p.SetDouble(MD_VALUE_TIME_EVENTS, 1.0);
            },
            true, 0.3, plain, 500, false },
        { "angle 2", [](CMDParameters& p) { p.SetDouble(MD_VALUE_SWEEP_ANGLE, 2.0); }, true, 0.4,
            { { 8, 200 } }, 400, false },
        { "angle V", [](CMDParameters& p) { p.SetDouble(MD_VALUE_SWEEP_ANGLE_V, 1.0); }, true, 0.3,
            gyr ? std::vector<std::pair<int, int>> {} : std::vector<std::pair<int, int>> { { 10, 100 } }, 300,
            gyr },
        { "acceleration Z", [](CMDParameters& p) { p.SetDouble(MD_VALUE_SWEEP_ACCELERATION_Z, 0.5); }, true,
            0.3, gyr ? std::vector<std::pair<int, int>> {} : std::vector<std::pair<int, int>> { { 24, 50 } },
            300, gyr },
        { "virtual plane distance",
            [](CMDParameters& p) { p.SetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 0.2); }, true, 0.3, {}, 300,
            true },
        { "other criteria",
            [](CMDParameters& p) {
                EXPECT_EQ(p.SetInt(MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1), 0);
                p.SetDouble(MD_VALUE_SWEEP_POINT_X, 0.01);
                p.SetDouble(MD_VALUE_SWEEP_POINT_Y, 0.02);
                p.SetDouble(MD_VALUE_SWEEP_ACCELERATION_X, 0.1);
                p.SetDouble(MD_VALUE_SWEEP_ACCELERATION_Y, 0.2);
            },
            true, 0.3, { { 12, 10 }, { 14, 20 }, { 16, 10 }, { 18, 20 }, { 20, 10 }, { 22, 20 }, { 32, 5 } },
            300, false },
        { "no stored averaging", [](CMDParameters&) {}, false, 0.0, plain, 100, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->controller.m_Device.Obtain();
        // Removes the stored averaging before each case; SetActualAveraging then puts it back
        // where the case has one.
        this->controller.m_Device.GetActualMeasurement()->Reset(MD_VALUE_AVERAGING, 1);
        this->controller.m_Device.Release();
        if (c.actualHasAveraging)
            this->SetActualAveraging(c.actualAveraging);
        CMDTask task = VeskTask(CMDTask::TASK_START_DATA_LOGGING, 90);
        c.fill(task.m_Parameters);
        CMDBuffer wire;
        CMDBuffer work;
        // Both telegrams share one pair of buffers.
        typename Telegrams::first_type mode(0, wire, work);
        typename Telegrams::second_type start(1, wire, work);
        MessageLog log;
        this->controller.ParseSweepParameters(task, mode, start);

        EXPECT_EQ(mode.GetAveragingTimeMs(), c.timeMs);
        for (int offset = 0; offset < 192; offset += 2) {
            int expected = 0xFFFF;
            for (const auto& word : c.criteria) {
                if (word.first == offset)
                    expected = word.second;
            }
            EXPECT_EQ(SweepU16(QByteArray(reinterpret_cast<const char*>(start.GetCriteria()), 192), offset),
                expected)
                << offset;
        }
        EXPECT_EQ(log.Count("!!!There are unhandled parameters set in SweepStart!!!"), c.unhandled ? 1 : 0);
        const char* missing = gyr
            ? "The averaging value must be set in initialization for VeskGyr sensor. There must be an error."
            : "The averaging value must be set in initialization for VESK sensor. There must be an error.";
        EXPECT_EQ(log.Count(missing), c.actualHasAveraging ? 0 : 1);
        double stored = -1.0;
        ASSERT_TRUE(this->ActualAveraging(stored));
        // A stored value is kept as it was; a missing one becomes 0.1.
        EXPECT_EQ(stored, c.actualHasAveraging ? c.actualAveraging : 0.1);
    }

    // A negative averaging is kept as it is; the request refuses it and
    // keeps its own 0 ms.
    CMDTask task = VeskTask(CMDTask::TASK_START_DATA_LOGGING, 91);
    task.m_Parameters.SetDouble(MD_VALUE_AVERAGING, -1.0);
    task.m_Parameters.SetDouble(MD_VALUE_SWEEP_ANGLE, 1.0);
    CMDBuffer wire;
    CMDBuffer work;
    typename Telegrams::first_type mode(0, wire, work);
    typename Telegrams::second_type start(1, wire, work);
    MessageLog log;
    this->controller.ParseSweepParameters(task, mode, start);
    // The negative value is kept in the controller, while the mode request keeps its own 0 ms.
    EXPECT_EQ(this->controller.m_dAveragingTime, -1.0);
    EXPECT_EQ(mode.GetAveragingTimeMs(), 0u);
    EXPECT_EQ(log.Count("The averaging cannot be less than zero"), 1);
}

TYPED_TEST(VeskSweepTest, PrepareStartEventsAsksOnlyTheVeskSensor)
{
    const CMDTask task = VeskTask(CMDTask::TASK_START_EVENTS, 95);
    EXPECT_EQ(this->Run(task), 0);
    // Only the Vesk family sends 0x300 for start events; VeskGyr sends nothing.
    EXPECT_EQ(this->sensor.RequestIds(), this->GYR ? QList<quint16> {} : QList<quint16> { 0x300 });
    EXPECT_EQ(
        VeskBits(this->DataOf(task)), (std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_AUTO_START }));

    // A silent Vesk sensor: its port is closed and it is recorded as off;
    // the start is reported all the same.
    this->sensor.Script([](VeskSensor& s) { s.silent = true; });
    // Drops the events of the first run, so the count below covers only the second one.
    this->Posted();
    this->receiver.events.clear();
    const CMDTask again = VeskTask(CMDTask::TASK_START_EVENTS, 96);
    EXPECT_EQ(this->Run(again), 0);
    EXPECT_EQ(this->EventStatuses().count(CJXEventSensor::TASK_STATUS_DONE), 1);
    if (!this->GYR)
        EXPECT_EQ(this->ActualBits(), (std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
    else
        EXPECT_EQ(this->ActualBits(), (std::vector<unsigned int> { SWEEPT_READY }));
}

// The settings task on the same line.
template <class TController> class VeskSetTest : public VeskSweepTest<TController> {
protected:
    CMDTask SetTask(int taskId, const std::function<void(CMDParameters&)>& fill)
    {
        CMDTask task = VeskTask(CMDTask::TASK_SET_VALUE, taskId);
        fill(task.m_Parameters);
        // The value set is copied from the parameters after they are filled.
        task.m_ValueSet = task.m_Parameters.GetValueSet();
        return task;
    }
    bool DataValue(const CMDTask& task, EMDValue id, int axis, double& value)
    {
        this->controller.m_Device.Obtain();
        const bool present = this->DataOf(task)->GetValue(value, id, axis, 0) == 0;
        this->controller.m_Device.Release();
        return present;
    }
    // The set-areas request's words as the sensor received them.
    QByteArray AreaRequestData()
    {
        // Returns the data of the first 0x313 request, or an empty array if none was sent.
        for (const VeskSensor::Request& request : this->sensor.Requests()) {
            if (request.telegramId == 0x313)
                return request.data;
        }
        return QByteArray();
    }
};

TYPED_TEST_SUITE(VeskSetTest, VeskSweepFamilies);

// 0.0 alone is stored, nothing goes out; the next sweep turns it into 0.1.
TYPED_TEST(VeskSetTest, AveragingAloneIsKeptWithoutARequest)
{
    // An averaging-only set sends nothing to the sensor.
    const CMDTask task = this->SetTask(60, [](CMDParameters& p) { p.SetDouble(MD_VALUE_AVERAGING, 0.0); });
    EXPECT_EQ(this->Run(task), 0);
    EXPECT_TRUE(this->sensor.RequestIds().isEmpty());
    double stored = -1.0;
    ASSERT_TRUE(this->ActualAveraging(stored));
    EXPECT_EQ(stored, 0.0);
    ASSERT_TRUE(this->DataValue(task, MD_VALUE_AVERAGING, 1, stored));
    EXPECT_EQ(stored, 0.0);
    EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_READY }));
    EXPECT_EQ(this->EventStatuses(), QList<int> { CJXEventSensor::TASK_STATUS_DONE });
}

// With area values the averaging is stored first: the initialisation that
// the stored status asks for already sends it; then the areas; one final
// event.
TYPED_TEST(VeskSetTest, AveragingThenInitialisationThenAreas)
{
    this->sensor.Script([](VeskSensor& s) { s.appVersion = 112; });
    // With the device off, the set starts with an initialisation that begins with 0x300.
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF });
    const CMDTask task = this->SetTask(61, [](CMDParameters& p) {
        p.SetDouble(MD_VALUE_AVERAGING, 0.5);
        p.SetDouble(MD_VALUE_CENTERED_AREA_WIDTH, 4.0);
    });
    EXPECT_EQ(this->Run(task), 0);
    const QList<quint16> ids = this->sensor.RequestIds();
    ASSERT_GE(ids.size(), 3);
    EXPECT_EQ(ids.first(), 0x300);
    // The request sequence ends with averaging 0x302, areas 0x313 and extended areas 0x31E; 0.5 s
    // goes out as 500.
    EXPECT_EQ(ids.mid(ids.size() - 3), (QList<quint16> { 0x302, 0x313, 0x31E }));
    EXPECT_EQ(this->sensor.Sensor().averagingTimeField, 500u);
    EXPECT_EQ(this->EventStatuses().count(CJXEventSensor::TASK_STATUS_DONE), 1);
    EXPECT_EQ(this->Posted().last().status, CJXEventSensor::TASK_STATUS_DONE);
}

// The centred width alone: half of it for both axes in the request, the
// device keeps the full width, the data gets the device's geometry back.
TYPED_TEST(VeskSetTest, CentredWidthAlone)
{
    this->controller.m_iAppVersion = 112;
    const double okWidth
        = this->controller.m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_OK, CMDCommon::AXIS_PLANE_1);
    const CMDTask task
        = this->SetTask(62, [](CMDParameters& p) { p.SetDouble(MD_VALUE_CENTERED_AREA_WIDTH, 4.0); });
    EXPECT_EQ(this->Run(task), 0);
    const QByteArray words = this->AreaRequestData();
    // Ten 4-byte words.
    ASSERT_EQ(words.size(), 40);
    // A width of 4.0 is sent as half: 2.0 × 1,000,000 = 2000000, for both axes.
    EXPECT_EQ(SweepS32At(words, 0), 2000000);
    EXPECT_EQ(SweepS32At(words, 8), 2000000);
    // The OK width is also sent as half, rounded: width × 500000 + 0.5.
    EXPECT_EQ(SweepS32At(words, 16), qint32(okWidth * 500000.0 + 0.5));
    for (CMDCommon::EAxis plane : { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 }) {
        EXPECT_EQ(this->controller.m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED, plane), 4.0);
        double value = 0.0;
        ASSERT_TRUE(this->DataValue(task, MD_VALUE_CENTERED_AREA_WIDTH, plane, value));
        EXPECT_EQ(value, 4.0);
        ASSERT_TRUE(this->DataValue(task, MD_VALUE_OK_AREA_WIDTH, plane, value));
        EXPECT_EQ(value, okWidth);
    }
    int geometry = 0;
    this->controller.m_Device.Obtain();
    EXPECT_EQ(this->DataOf(task)->GetValue(geometry, MD_VALUE_AREA_SETTING, 1, 0), 0);
    this->controller.m_Device.Release();
    // The data gets the device's geometry setting.
    EXPECT_EQ(geometry, this->controller.m_Device.GetGeometrySetting());
    EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_READY }));
    EXPECT_EQ(this->EventStatuses(), QList<int> { CJXEventSensor::TASK_STATUS_DONE });
}

// Vesk firmware up to 1.11 gets the basic request only and no direction
// ranges come back; VeskGyr always gets both.
TYPED_TEST(VeskSetTest, FirmwareGatesTheExtendedRequest)
{
    int taskId = 63;
    for (int version : { 111, 112 }) {
        SCOPED_TRACE(version);
        this->sensor.ClearRequests();
        this->controller.m_iAppVersion = version;
        const CMDTask task = this->SetTask(++taskId, [](CMDParameters& p) {
            p.SetDouble(MD_VALUE_OK_AREA_HEIGHT, 24.0);
            p.SetDouble(MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, 2.5);
        });
        EXPECT_EQ(this->Run(task), 0);
        // Firmware 111 gets the basic request only; 112 and above, or VeskGyr, also gets 0x31E.
        const bool extended = this->GYR || version > 111;
        const QList<quint16> expected = extended ? QList<quint16> { 0x313, 0x31E } : QList<quint16> { 0x313 };
        EXPECT_EQ(this->sensor.RequestIds(), expected);
        double range = 0.0;
        // The range reaches the data only when the extended request was sent.
        EXPECT_EQ(this->DataValue(task, MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, 1, range), extended);
        if (extended) {
            EXPECT_EQ(range, 2.5);
        }
        // The device stores the height either way.
        EXPECT_EQ(
            this->controller.m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_OK, CMDCommon::AXIS_PLANE_2),
            24.0);
    }
}

// A stored communication-delay bit comes back as ready after a successful set.
TYPED_TEST(VeskSetTest, DelayBitComesBackAsReady)
{
    // The delay bit is stored next to ready before the set.
    this->SetActualStatus({ SWEEPT_READY, CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY });
    const CMDTask task = this->SetTask(70, [](CMDParameters& p) {
        p.SetDouble(MD_VALUE_AVERAGING, 1.0);
        p.SetDouble(MD_VALUE_OK_LASER_ANGLE_RANGE, 3.0);
    });
    EXPECT_EQ(this->Run(task), 0);
    EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_READY }));
}

// The set-areas request times out: the transport's code, the error report,
// no area value in the data; the device keeps the new geometry.
TYPED_TEST(VeskSetTest, TimedOutAreaRequest)
{
    // A silent sensor lets the area request time out.
    this->sensor.Script([](VeskSensor& s) { s.silent = true; });
    const CMDTask task
        = this->SetTask(71, [](CMDParameters& p) { p.SetDouble(MD_VALUE_CENTERED_AREA_HEIGHT, 7.0); });
    EXPECT_EQ(this->Run(task), CMDCommon::MDERROR_TIMEOUT);
    double value = 0.0;
    EXPECT_FALSE(this->DataValue(task, MD_VALUE_CENTERED_AREA_HEIGHT, 1, value));
    EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_COMM }));
    EXPECT_EQ(this->EventStatuses().count(CJXEventSensor::TASK_STATUS_DONE), 1);
    // The device keeps the new height even though the request failed.
    EXPECT_EQ(
        this->controller.m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED, CMDCommon::AXIS_PLANE_1),
        7.0);
}

// A refused area request (the basic one or the extended one) fails the task
// as a communication error; no area value reaches the data.
TYPED_TEST(VeskSetTest, RefusedAreaRequest)
{
    this->controller.m_iAppVersion = 112;
    int taskId = 80;
    for (quint16 refused : { quint16(0x313), quint16(0x31E) }) {
        SCOPED_TRACE(refused);
        this->sensor.ClearRequests();
        // After the first refusal the sensor is initialised again; its
        // firmware still takes the extended request.
        this->sensor.Script([refused](VeskSensor& s) {
            s.appVersion = 112;
            s.handlers.clear();
            // A NACK for the chosen request makes the task fail with MDERROR_COMMUNICATION.
            s.handlers[refused] = [&s](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
                answer = s.Frame(request, VeskWire::ID_NACK, VeskWire::NackData(4, 0));
                return true;
            };
        });
        const CMDTask task
            = this->SetTask(++taskId, [](CMDParameters& p) { p.SetDouble(MD_VALUE_OK_AREA_WIDTH, 9.0); });
        // Drops earlier events so that exactly one done event is counted for this run.
        this->Posted();
        this->receiver.events.clear();
        EXPECT_EQ(this->Run(task), CMDCommon::MDERROR_COMMUNICATION);
        EXPECT_TRUE(this->sensor.RequestIds().contains(refused));
        double value = 0.0;
        EXPECT_FALSE(this->DataValue(task, MD_VALUE_OK_AREA_WIDTH, 1, value));
        EXPECT_EQ(VeskBits(this->DataOf(task)), (std::vector<unsigned int> { SWEEPT_COMM }));
        EXPECT_EQ(this->EventStatuses().count(CJXEventSensor::TASK_STATUS_DONE), 1);
    }
    // Removes the refusing handler so the sensor answers normally again.
    this->sensor.Script([](VeskSensor& s) { s.handlers.clear(); });
}

// An abort after the set's own check and before the averaging's: nothing
// stored, no event, -17.
TYPED_TEST(VeskSetTest, AbortDuringAveragingAlone)
{
    // The base's check, then the set's; the averaging's sees the abort.
    this->controller.abortAfterCheck = 2;
    const CMDTask task = this->SetTask(72, [](CMDParameters& p) { p.SetDouble(MD_VALUE_AVERAGING, 0.7); });
    EXPECT_EQ(this->Run(task), CMDCommon::MDERROR_ABORT);
    double stored = 0.0;
    ASSERT_TRUE(this->ActualAveraging(stored));
    // The 0.2 s from SetUp stays: nothing was stored.
    EXPECT_EQ(stored, 0.2);
    EXPECT_FALSE(this->DataValue(task, MD_VALUE_AVERAGING, 1, stored));
    EXPECT_TRUE(this->Posted().isEmpty());
    EXPECT_TRUE(this->sensor.RequestIds().isEmpty());
}
