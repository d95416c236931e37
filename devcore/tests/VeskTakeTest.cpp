/*
 * Typed gtest suite that runs take-value tasks of the Vesk and VeskGyr controllers against a
 * simulated sensor on the fixture's line. Each test scripts the simulator's answers and then runs
 * a whole take through ExecuteTask or a single ExecuteTake step. It then checks the telegram ids
 * the sensor received, the pauses recorded on the test clock, the values stored in the task's data
 * and the interim and final events posted. SetUp leaves the device ready with valid scripted
 * results and an averaging of 0.1. Take keeps the task and its data in members that Has and later
 * assertions read. Restart clears requests, events and sleeps so one test can run several takes in
 * turn.
 */
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/tests/VeskControllerFixture.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "tests/sim/kobbel/KobbelSimulator.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace JXCommonValues;
using namespace devtest;
using k4test::VeskSensor;
using k4test::VeskWire;

namespace {

// Ready bit that SetUp puts in the actual status and that the tests look for among the status bits
// after a good take.
const unsigned int VESKTAKE_READY = CMDCommon::DEVICE_STATUS_DEVICE_READY;
// Result status words: both planes ok; the invalid bit.
const quint32 VESKTAKE_VALID = 0x2u | (0x2u << 2);
// Adds bit 0x80 to the valid word: 0x2 | 0x8 = 0x0A becomes 0x8A.
const quint32 VESKTAKE_INVALID = VESKTAKE_VALID | 0x80u;

// Only widens access to three protected controller members, so tests can preset the mode mask and
// application version and read the device's area widths; it adds no state of its own.
template <class TController> class VeskTakePeek : public TController {
public:
    using TController::m_Device;
    using TController::m_iAppVersion;
    using TController::m_uiMode0Mask;
};

// Number of times id occurs in the request list, e.g. { 0x302, 0x303, 0x303 } with 0x303 gives 2.
int VeskTakeCount(const QList<quint16>& ids, quint16 id)
{
    return ids.count(id);
}

} // namespace

// A take task through the base's ExecuteTask, the sensor ready.
template <class TController> class VeskTakeTest : public VeskLineTest<VeskTakePeek<TController>> {
protected:
    void SetUp() override
    {
        // The base SetUp runs first; the status, script and averaging below are laid on top of it.
        VeskLineTest<VeskTakePeek<TController>>::SetUp();
        this->SetActualStatus({ VESKTAKE_READY });
        // Both results start valid. The current x1 of 1250000 is read back as 1.25 in
        // PointTakeSendsTheModeOnlyWhenTheMaskChanges, so raw positions are in millionths.
        this->sensor.Script([](VeskSensor& s) {
            s.resultMaskFromMode = true;
            s.actual.resultStatus = VESKTAKE_VALID;
            s.average.resultStatus = VESKTAKE_VALID;
            s.actual.x1 = 1250000;
            s.average.x1 = 2500000;
            s.actual.accelerationX = 150;
        });
        // Device values are written only between Obtain and Release. An averaging of 0.1 is what
        // every test uses unless it sets its own before its take.
        CMDDevice* device = this->controller.GetDevice();
        device->Obtain();
        device->GetActualMeasurement()->SetValue(0.1, MD_VALUE_AVERAGING, 1, 0);
        device->Release();
    }

    // Replaces the member task on each call and runs it through the controller's ExecuteTask on
    // the fixture's connection. It keeps DataOf's result in data for Has and later GetValue calls.
    // It returns ExecuteTask's code, 0 on a good take in these tests.
    int Take(std::initializer_list<EMDValue> ids, int taskId,
        const CMDParameters& parameters = CMDParameters(),
        CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
    {
        task = VeskTask(CMDTask::TASK_TAKE_VALUE, taskId, type);
        task.m_ValueSet = ValueSetOf(ids);
        task.m_Parameters = parameters;
        const int result = this->controller.ExecuteTask(task, this->connection);
        data = this->DataOf(task);
        return result;
    }
    // Keeps only the events with DONE status, in the order Posted returns them.
    QList<SensorEventReceiver::Received> Finals()
    {
        QList<SensorEventReceiver::Received> finals;
        for (const SensorEventReceiver::Received& event : this->Posted())
            if (event.status == CJXEventSensor::TASK_STATUS_DONE)
                finals << event;
        return finals;
    }
    // Counts the INTERIM events among those Posted returns.
    int Interims()
    {
        int count = 0;
        for (const SensorEventReceiver::Received& event : this->Posted())
            count += event.status == CJXEventSensor::TASK_STATUS_INTERIM ? 1 : 0;
        return count;
    }
    // A value counts as present if any of four typed reads (double, int, string, status set)
    // succeeds on the given axis. With no take run yet, data is null and the answer is false.
    bool Has(EMDValue id, int axis = 1) const
    {
        double d = 0.0;
        int i = 0;
        QString t;
        CMDStatusSet s;
        return data
            && (data->GetValue(d, id, axis, 0) == 0 || data->GetValue(i, id, axis, 0) == 0
                || data->GetValue(t, id, axis, 0) == 0 || data->GetValue(s, id, axis, 0) == 0);
    }
    // Requests, posted events, receiver events and recorded sleeps are all cleared, so that counts
    // checked after the next Take cover only that take.
    void Restart()
    {
        this->sensor.ClearRequests();
        this->Posted();
        this->receiver.events.clear();
        VeskWaits::ClearSleeps();
    }

    // Kept as a member so the task outlives Take while its data is inspected.
    CMDTask task;
    // Null until the first Take, which makes Has false before then.
    CMDDeviceMeasurementData* data = nullptr;
};

using VeskTakeFamilies = testing::Types<CMDVeskDeviceController, CMDVeskGyrDeviceController>;
// Every TYPED_TEST below runs once per controller; this->GYR tells the two apart where
// expectations differ.
TYPED_TEST_SUITE(VeskTakeTest, VeskTakeFamilies);

TYPED_TEST(VeskTakeTest, WalkRunsOneSubTakePerGroup)
{
    // Current and averaged point: only the averaged take, which waits.
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X, MD_VALUE_AVERAGED_POINT_X }, 1), 0);
    // With no mode mask set yet, the mode telegram 0x302 goes out before the result requests, and
    // the sensor ends with mode mask 1.
    EXPECT_EQ(this->sensor.RequestIds().first(), 0x302);
    EXPECT_GE(VeskTakeCount(this->sensor.RequestIds(), 0x303), 1);
    // The averaged sub-take pauses at least once; the current point comes from the same answers,
    // so only one group runs.
    EXPECT_FALSE(VeskWaits::Sleeps().isEmpty());
    EXPECT_TRUE(this->Has(MD_VALUE_POINT_X));
    EXPECT_TRUE(this->Has(MD_VALUE_AVERAGED_POINT_X));
    EXPECT_EQ(this->sensor.Sensor().modeMask, 1u);
    QList<SensorEventReceiver::Received> finals = this->Finals();
    ASSERT_EQ(finals.size(), 1);
    // The final event carries the same value set as the first presence mask of the task's data.
    EXPECT_TRUE(SameValueSet(finals[0].values, this->data->m_aValueSetMask[0]));

    // The device status alone: the version take.
    this->Restart();
    ASSERT_EQ(this->Take({ MD_VALUE_DEVICE_STATUS }, 2), 0);
    // The device status alone needs only the version telegram 0x300.
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x300 });

    // An empty request: nothing asked, the final event all the same.
    this->Restart();
    ASSERT_EQ(this->Take({}, 3), 0);
    EXPECT_TRUE(this->sensor.Requests().isEmpty());
    finals = this->Finals();
    ASSERT_EQ(finals.size(), 1);
    EXPECT_EQ(finals[0].taskId, 3);

    // Version, laser and areas in the order of the check list.
    this->Restart();
    // The values are asked in reverse of the check-list order, yet the requests follow the list:
    // version 0x300, laser 0x319, then areas, which are 0x31F on VeskGyr and 0x305 on Vesk.
    ASSERT_EQ(this->Take({ MD_VALUE_OK_AREA_WIDTH, MD_VALUE_LASER_VERSION, MD_VALUE_SERIAL_NUMBER }, 4), 0);
    const QList<quint16> ids = this->sensor.RequestIds();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], 0x300);
    EXPECT_EQ(ids[1], 0x319);
    EXPECT_EQ(ids[2], this->GYR ? 0x31F : 0x305);
}

TYPED_TEST(VeskTakeTest, SystemTakeAsksForTheAutomaticMask)
{
    // GetAutoMeasureMask returns a reference, so this sets the controller's automatic mask. The
    // system-type take then asks by that mask (serial number, 0x300 only) instead of by its own
    // laser version.
    this->controller.GetAutoMeasureMask() = ValueSetOf({ MD_VALUE_SERIAL_NUMBER });
    ASSERT_EQ(
        this->Take({ MD_VALUE_LASER_VERSION }, 5, CMDParameters(), CMDCommon::MEASUREMENT_TYPE_SYSTEM), 0);
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x300 });
}

TYPED_TEST(VeskTakeTest, FailingSubTakeEndsTheWalkAndKeepsWhatCameBefore)
{
    this->sensor.Script([](VeskSensor& s) {
        // A handler that sets answer and returns true sends that frame in place of the simulator's
        // own. Here every laser information request is refused with a NACK.
        s.handlers[0x319] = [&s](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
            answer = s.Frame(request, VeskWire::ID_NACK, VeskWire::NackData(3, 0));
            return true;
        };
    });
    EXPECT_EQ(this->Take({ MD_VALUE_SERIAL_NUMBER, MD_VALUE_LASER_VERSION, MD_VALUE_OK_AREA_WIDTH }, 6),
        CMDCommon::MDERROR_COMMUNICATION);
    // The laser information twice (a NACK is repeated once), no areas.
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x300, 0x319, 0x319 }));
    // The serial number from the earlier version take stays in the data although the walk failed.
    EXPECT_TRUE(this->Has(MD_VALUE_SERIAL_NUMBER));
    // In both the task's data and the actual measurement, the communication error bit replaces the
    // ready bit.
    EXPECT_EQ(
        VeskBits(this->data), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    EXPECT_EQ(this->Finals().size(), 1);
}

TYPED_TEST(VeskTakeTest, PointTakeSendsTheModeOnlyWhenTheMaskChanges)
{
    // Presetting the mask to 1 matches what a plain point take needs, so no mode telegram is sent.
    this->controller.m_uiMode0Mask = 1;
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X }, 10), 0);
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x303 });
    double x = 0.0;
    ASSERT_EQ(this->data->GetValue(x, MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_DOUBLE_EQ(x, 1.25);
    // The presence set of the task's data travels with the final event.
    const QList<SensorEventReceiver::Received> finals = this->Finals();
    ASSERT_EQ(finals.size(), 1);
    EXPECT_TRUE(finals[0].values.IsSet(MD_VALUE_POINT_X));
    // The battery level is set in the presence set although only the point was asked for.
    EXPECT_TRUE(finals[0].values.IsSet(MD_VALUE_BATTERY_LEVEL));

    this->Restart();
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X, MD_VALUE_ACCELERATION_X }, 11), 0);
    // Adding the acceleration widens the mask from 1 to 3, so 0x302 goes out once before 0x303,
    // and controller and sensor agree on 3.
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x302, 0x303 }));
    EXPECT_EQ(this->controller.m_uiMode0Mask, 3u);
    EXPECT_EQ(this->sensor.Sensor().modeMask, 3u);
    EXPECT_TRUE(this->Has(MD_VALUE_ACCELERATION_X));

    this->Restart();
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X, MD_VALUE_ACCELERATION_X }, 12), 0);
    // The same request again finds mask 3 already set and sends only 0x303.
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x303 });
}

TYPED_TEST(VeskTakeTest, ResetBitInitializesAndAsksAgain)
{
    this->controller.m_uiMode0Mask = 1;
    // System status 0x0001 is the reset bit that the test name refers to.
    this->sensor.Script([](VeskSensor& s) { s.systemStatus = 0x0001; });
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X }, 20), 0);
    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    ASSERT_GE(requests.size(), 4);
    // The first result answer reveals the reset. The controller initializes starting with 0x300,
    // sends the mode 0x302 again and repeats 0x303 with a new transaction number, as the last
    // checks show.
    EXPECT_EQ(requests.first().telegramId, 0x303);
    EXPECT_EQ(requests[1].telegramId, 0x300);
    EXPECT_EQ(requests[requests.size() - 2].telegramId, 0x302);
    EXPECT_EQ(requests.last().telegramId, 0x303);
    EXPECT_NE(requests.last().tcn, requests.first().tcn);
    EXPECT_TRUE(this->Has(MD_VALUE_POINT_X));

    // A sensor whose reset bit stays: -5 and one error report.
    this->Restart();
    this->sensor.Script([](VeskSensor& s) {
        s.systemStatus = 0x0001;
        // Answering 0x307 with a bare ACK in place of the simulator's own answer keeps the reset
        // bit set through the whole take.
        s.handlers[0x307] = [&s](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
            answer = s.Frame(request, VeskWire::ID_ACK, VeskWire::AckData());
            return true;
        };
    });
    EXPECT_EQ(this->Take({ MD_VALUE_POINT_X }, 21), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_EQ(this->Finals().size(), 1);
    // The failure still ends with exactly one final event, and the actual status holds only the
    // communication error bit.
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
}

TYPED_TEST(VeskTakeTest, InvalidResultKeepsOnlyBatteriesAndStatus)
{
    this->controller.m_uiMode0Mask = 1;
    this->sensor.Script([](VeskSensor& s) {
        s.actual.resultStatus = VESKTAKE_INVALID;
        s.systemStatus = 0x5A00; // sensor battery 10, laser battery 5
    });
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X }, 30), 0);
    // The invalid bit drops the point itself, while the battery levels from the system status word
    // are still stored.
    EXPECT_FALSE(this->Has(MD_VALUE_POINT_X));
    int battery = -1;
    int laserBattery = -1;
    ASSERT_EQ(this->data->GetValue(battery, MD_VALUE_BATTERY_LEVEL, 1, 0), 0);
    ASSERT_EQ(this->data->GetValue(laserBattery, MD_VALUE_LASER_BATTERY_LEVEL, 1, 0), 0);
    EXPECT_EQ(battery, 10);
    EXPECT_EQ(laserBattery, 5);
    const std::vector<unsigned int> bits = VeskBits(this->data);
    // The ready bit survives an invalid result; only a lookup is checked, since other bits may be
    // present too.
    EXPECT_NE(std::find(bits.begin(), bits.end(), VESKTAKE_READY), bits.end());
}

TYPED_TEST(VeskTakeTest, SensorErrorMakesTheNextTakeInitialize)
{
    this->controller.m_uiMode0Mask = 1;
    // System status 0x0002 marks a sensor error, which fails this take with a communication error
    // in both the data and the actual status.
    this->sensor.Script([](VeskSensor& s) { s.systemStatus = 0x0002; });
    MessageLog log;
    EXPECT_EQ(this->Take({ MD_VALUE_POINT_X }, 40), CMDCommon::MDERROR_COMMUNICATION);
    const std::vector<unsigned int> comm { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR };
    EXPECT_EQ(VeskBits(this->data), comm);
    EXPECT_EQ(this->ActualBits(), comm);
    EXPECT_EQ(this->Finals().size(), 1);

    this->Restart();
    this->sensor.Script([](VeskSensor& s) { s.systemStatus = 0; });
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X }, 41), 0);
    // Once the error has been seen, the next take starts with the version telegram 0x300, that is,
    // it initializes first.
    EXPECT_EQ(this->sensor.RequestIds().first(), 0x300);
}

TYPED_TEST(VeskTakeTest, AveragedTakePollsOnTheSchedule)
{
    CMDDevice* device = this->controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(1.0, MD_VALUE_AVERAGING, 1, 0);
    device->Release();
    // The average never turns valid here, so the take runs until its time limit and gives up.
    this->sensor.Script([](VeskSensor& s) { s.average.resultStatus = VESKTAKE_INVALID; });
    MessageLog log;
    ASSERT_EQ(this->Take({ MD_VALUE_AVERAGED_POINT_X }, 50), 0);
    // Each reading of the test's clock takes a millisecond: the second
    // request falls 10 ms after the averaging time, the last cycle ends
    // after twice that time.
    EXPECT_EQ(VeskWaits::Sleeps(), (QList<int> { 500, 509, 500, 500 }));
    EXPECT_EQ(VeskTakeCount(this->sensor.RequestIds(), 0x303), 4);
    // The give-up is logged exactly once, and the averaged point is left out of the data.
    EXPECT_EQ(log.Count("There is Invalid bit marked for too long - this situation should not happen"), 1);
    EXPECT_FALSE(this->Has(MD_VALUE_AVERAGED_POINT_X));
    // Every cycle with a valid current result was announced.
    EXPECT_EQ(this->Interims(), 4);
    EXPECT_TRUE(this->Has(MD_VALUE_POINT_X));

    // Automatic averaging: 5 s, the limit at 10 s.
    this->Restart();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(0.0, MD_VALUE_AVERAGING, 1, 0);
    device->Release();
    ASSERT_EQ(this->Take({ MD_VALUE_AVERAGED_POINT_X }, 51), 0);
    // Averaging 0.0 is sent to the sensor as averaging mode 4.
    EXPECT_EQ(this->sensor.Sensor().averagingMode, 4);
    int total = 0;
    for (int pause : VeskWaits::Sleeps())
        total += pause;
    // The pauses add up to at least the 10 s limit but stay within one extra poll cycle of it;
    // polling still starts with the regular 500 ms pause.
    EXPECT_GE(total, 10000);
    EXPECT_LT(total, 10600);
    EXPECT_EQ(VeskWaits::Sleeps().first(), 500);
}

TYPED_TEST(VeskTakeTest, AveragedTakeEndsWithTheFirstValidAverage)
{
    // The counter is shared through a shared_ptr captured by value, so it outlives the Script
    // lambda and is the same object in every call of the handler.
    auto answers = std::make_shared<int>(0);
    this->sensor.Script([answers](VeskSensor& s) {
        s.average.resultStatus = VESKTAKE_INVALID;
        s.actual.resultStatus = VESKTAKE_INVALID;
        // Returning false lets the simulator build its usual answer from the state changed here.
        // On the third answer both results are valid, so that answer is the one taken.
        s.handlers[0x303] = [&s, answers](const VeskWire::Header&, const QByteArray&, QByteArray&) {
            // The third answer has both results.
            if (++*answers == 3) {
                s.average.resultStatus = VESKTAKE_VALID;
                s.actual.resultStatus = VESKTAKE_VALID;
            }
            return false;
        };
    });
    CMDParameters parameters;
    // A time-events parameter of 0.02 s replaces the polling pause, giving 20 ms sleeps; three of
    // them correspond to the three answers.
    parameters.SetDouble(MD_VALUE_TIME_EVENTS, 0.02);
    CMDDevice* device = this->controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(2.0, MD_VALUE_AVERAGING, 1, 0);
    device->Release();
    ASSERT_EQ(this->Take({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_POINT_X }, 52, parameters), 0);
    EXPECT_EQ(VeskWaits::Sleeps(), (QList<int> { 20, 20, 20 }));
    EXPECT_TRUE(this->Has(MD_VALUE_AVERAGED_POINT_X));
    EXPECT_TRUE(this->Has(MD_VALUE_POINT_X));
    // The averaged timestamp is stored together with the averaged point.
    EXPECT_TRUE(this->Has(MD_VALUE_AVERAGED_TIMESTAMP));
    // Cycles without a current result posted nothing.
    EXPECT_EQ(this->Interims(), 0);
    EXPECT_EQ(this->Finals().size(), 1);
}

TYPED_TEST(VeskTakeTest, AbortDuringTheAveragedWait)
{
    // The hook sets the abort flag on the first pause, so the averaged wait ends with
    // MDERROR_ABORT.
    VeskWaits::OnSleep([this](qint64) { this->controller.SetAbort(true); });
    EXPECT_EQ(this->Take({ MD_VALUE_AVERAGED_POINT_X }, 53), CMDCommon::MDERROR_ABORT);
    // The hook is set on the class, not the fixture, so it and the abort flag are cleared before
    // the test ends.
    VeskWaits::OnSleep(nullptr);
    this->controller.SetAbort(false);
    // An aborted take posts no events at all, not even a final one.
    EXPECT_TRUE(this->Posted().isEmpty());
}

// The line keeps the simulated sensor in the test's time: an answer whose
// second half comes after the transport's limit, as a starved simulator
// thread sends it, is no communication delay.
TYPED_TEST(VeskTakeTest, LateSimulatedAnswerIsNoDelay)
{
    // Each answer arrives in two pieces 300 ms apart, past the transport's limit for the second
    // half.
    this->sensor.pieceGapMs = 300;
    this->sensor.Script([](VeskSensor& s) { s.pieces = 2; });
    this->controller.m_uiMode0Mask = 1;
    ASSERT_EQ(this->Take({ MD_VALUE_POINT_X }, 12), 0);
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x303 });
    EXPECT_EQ(this->Interims(), 0);
    // No delay bit is added; the actual status stays just ready, and no interim event is posted.
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKTAKE_READY });
    EXPECT_EQ(this->Finals().size(), 1);
}

TYPED_TEST(VeskTakeTest, VersionTakeKeepsWhatTheAnswerLacks)
{
    this->sensor.Script([](VeskSensor& s) {
        // With the boot version word 0xFFFF, neither the task's 0.98 nor the device's 0.99 is
        // overwritten.
        s.bootVersion = 0xFFFF;
        s.appVersion = 111;
    });
    CMDDevice* device = this->controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(QString("0.99"), MD_VALUE_VERSION_FW_BOOT, 1, 0);
    device->Release();
    const CMDTask task = VeskTask(CMDTask::TASK_TAKE_VALUE, 60);
    CMDDeviceMeasurementData* data = this->DataOf(task);
    data->SetValue(QString("0.98"), MD_VALUE_VERSION_FW_BOOT, 1, 0);
    // The delay bit put here is dropped by the version take, leaving only the ready bit.
    data->SetValue(StatusOf({ CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY, VESKTAKE_READY }),
        MD_VALUE_DEVICE_STATUS, 1, 0);
    ASSERT_EQ(this->controller.ExecuteTakeVersion(this->connection, data), 0);
    QString boot;
    EXPECT_EQ(data->GetValue(boot, MD_VALUE_VERSION_FW_BOOT, 1, 0), 0);
    EXPECT_EQ(boot, QString("0.98"));
    device->Obtain();
    EXPECT_EQ(device->GetActualMeasurement()->GetValue(boot, MD_VALUE_VERSION_FW_BOOT, 1, 0), 0);
    device->Release();
    EXPECT_EQ(boot, QString("0.99"));
    EXPECT_EQ(VeskBits(data), std::vector<unsigned int> { VESKTAKE_READY });
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKTAKE_READY });
    // The application version from the answer is stored on the controller, where the area take
    // reads it.
    EXPECT_EQ(this->controller.m_iAppVersion, 111);
}

TYPED_TEST(VeskTakeTest, AreaTakeStoresFullSizes)
{
    // Half sizes are in millionths of a millimetre and are stored doubled as full widths, so
    // 3000000 becomes 6.0.
    const qint32 half = 3000000; // 3.0 mm
    // 1500000 becomes a 1.5 centred angle range; twice that gives the 3.0 OK range.
    const qint32 range = 1500000;
    this->sensor.Script([half, range](VeskSensor& s) {
        // Centred X half size of plane 1 first in both blocks; the angle
        // ranges of the basic block are its last two words.
        s.basicAreas = VeskWire::U32(quint32(half)) + QByteArray(28, '\x01') + VeskWire::U32(quint32(range))
            + VeskWire::U32(quint32(range * 2));
        s.extendedAreas = VeskWire::U32(quint32(half)) + QByteArray(72, '\x01');
    });
    // On Vesk, application version 111 reads the basic block 0x305 and 112 reads the extended
    // block 0x31F.
    for (int version : { 111, 112 }) {
        SCOPED_TRACE(version);
        this->Restart();
        this->controller.m_iAppVersion = version;
        const CMDTask task = VeskTask(CMDTask::TASK_TAKE_VALUE, 70 + version);
        CMDDeviceMeasurementData* data = this->DataOf(task);
        ASSERT_EQ(this->controller.ExecuteTakeAreas(this->connection, data), 0);
        // VeskGyr always asks for the extended block first.
        const bool extended = this->GYR || version > 111;
        EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { quint16(extended ? 0x31F : 0x305) });
        double width = 0.0;
        ASSERT_EQ(data->GetValue(width, MD_VALUE_CENTERED_AREA_WIDTH, 1, 0), 0);
        // The full width goes both into the task's data and into the device's area table.
        EXPECT_DOUBLE_EQ(width, 6.0);
        EXPECT_DOUBLE_EQ(this->controller.m_Device.GetAreaWidth(
                             CMDCommon::LASER_POSITION_CENTERED, CMDCommon::AXIS_PLANE_1),
            6.0);
        // Angle ranges come only from the basic block. The X and Y direction ranges equal the
        // plain one, both for centred (1.5) and OK (3.0).
        if (!extended) {
            double plain = 0.0;
            double x = 0.0;
            double y = 0.0;
            ASSERT_EQ(data->GetValue(plain, MD_VALUE_CENTERED_LASER_ANGLE_RANGE, 1, 0), 0);
            ASSERT_EQ(data->GetValue(x, MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE, 1, 0), 0);
            ASSERT_EQ(data->GetValue(y, MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, 1, 0), 0);
            EXPECT_DOUBLE_EQ(plain, 1.5);
            EXPECT_DOUBLE_EQ(x, plain);
            EXPECT_DOUBLE_EQ(y, plain);
            ASSERT_EQ(data->GetValue(plain, MD_VALUE_OK_LASER_ANGLE_RANGE, 1, 0), 0);
            ASSERT_EQ(data->GetValue(x, MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, 1, 0), 0);
            EXPECT_DOUBLE_EQ(plain, 3.0);
            EXPECT_DOUBLE_EQ(x, plain);
        }
    }
}

using VeskTakeGyrTest = VeskTakeTest<CMDVeskGyrDeviceController>;

TEST_F(VeskTakeGyrTest, SilentExtendedAreaRequestFallsBackToTheBasicOne)
{
    sensor.Script([](VeskSensor& s) {
        // Clearing the answer and returning true leaves the extended request unanswered.
        s.handlers[0x31F] = [](const VeskWire::Header&, const QByteArray&, QByteArray& answer) {
            answer.clear();
            return true;
        };
    });
    ASSERT_EQ(Take({ MD_VALUE_OK_AREA_WIDTH }, 80), 0);
    // After the silent 0x31F the controller falls back to the basic 0x305, and the widths are
    // still stored, here on axis 2.
    EXPECT_EQ(sensor.RequestIds(), (QList<quint16> { 0x31F, 0x305 }));
    EXPECT_TRUE(Has(MD_VALUE_OK_AREA_WIDTH, 2));
}

TEST_F(VeskTakeGyrTest, AdapterBoxBatteryOnTheCableIsRemoved)
{
    const CMDTask cable = VeskTask(CMDTask::TASK_TAKE_VALUE, 81);
    CMDDeviceMeasurementData* taskData = DataOf(cable);
    // The take on the cable port removes the adapter box level from both the task's data and the
    // actual measurement without sending anything to the sensor.
    taskData->SetValue(40, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0);
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(40, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0);
    device->Release();
    ASSERT_EQ(controller.ExecuteTakeKobbelPower(cable, connection, taskData), 0);
    int level = 0;
    EXPECT_NE(taskData->GetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0), 0);
    device->Obtain();
    EXPECT_NE(device->GetActualMeasurement()->GetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0), 0);
    device->Release();
    EXPECT_EQ(VeskBits(taskData), std::vector<unsigned int> { VESKTAKE_READY });
    EXPECT_TRUE(sensor.Requests().isEmpty());
}

TEST_F(VeskTakeGyrTest, AdapterBoxBatteryIsReadEveryTenMinutesForTheAutomaticTakes)
{
    // The box on the line in place of the sensor; the task comes from its
    // radio port.
    sensor.Stop();
    k4test::KobbelSimulator box;
    ASSERT_TRUE(box.Start(k4test::SysPath("/dev/JXSerialPort0")));
    CMDDevice* device = controller.GetDevice();
    CMDKobbelDeviceController* kobbel = device->GetKobbelController();
    ASSERT_NE(kobbel, nullptr);
    ASSERT_EQ(kobbel->InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_VESKGYR), 0);

    struct Step {
        CMDCommon::EMeaurementType type;
        qint64 advanceMs;
        bool reads;
    };
    // Clock times are cumulative: 0, 1000, 1000, 591000 and 601000 ms. The user take at 1000
    // always reads. A system take reads only when 600000 ms have passed since the last read, so at
    // 591000 (590000 since the last read) it does not, and at 601000 (600000 since) it does.
    const Step steps[] = {
        { CMDCommon::MEASUREMENT_TYPE_SYSTEM, 0, true },
        { CMDCommon::MEASUREMENT_TYPE_SYSTEM, 1000, false },
        { CMDCommon::MEASUREMENT_TYPE_USER, 0, true },
        { CMDCommon::MEASUREMENT_TYPE_SYSTEM, 590000, false },
        { CMDCommon::MEASUREMENT_TYPE_SYSTEM, 10000, true },
    };
    int taskId = 85;
    for (const Step& step : steps) {
        SCOPED_TRACE(taskId);
        VeskWaits::Advance(step.advanceMs);
        box.ClearRequests();
        CMDTask radio = VeskTask(CMDTask::TASK_TAKE_VALUE, taskId++, step.type);
        radio.m_ePort = CJXPort::PORT_RADIO_FIRST;
        CMDDeviceMeasurementData* taskData = DataOf(radio);
        ASSERT_EQ(controller.ExecuteTakeKobbelPower(radio, connection, taskData), 0);
        // A read shows up as a CHARGE body at the box and as level 85 in the task's data. Every
        // step, read or not, ends ready.
        EXPECT_EQ(box.Bodies().contains("CHARGE"), step.reads);
        int level = -1;
        EXPECT_EQ(taskData->GetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0) == 0, step.reads);
        if (step.reads) {
            EXPECT_EQ(level, 85);
        }
        EXPECT_EQ(VeskBits(taskData), std::vector<unsigned int> { VESKTAKE_READY });
    }

    // A box before 3.04 has no charge: no level, still a good take.
    box.SetVersionText("Version 3.03");
    // The box is initialized again so the controller picks up the older version text before the
    // next take.
    ASSERT_EQ(kobbel->InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_VESKGYR), 0);
    CMDTask radio = VeskTask(CMDTask::TASK_TAKE_VALUE, 95);
    radio.m_ePort = CJXPort::PORT_RADIO_FIRST;
    CMDDeviceMeasurementData* taskData = DataOf(radio);
    ASSERT_EQ(controller.ExecuteTakeKobbelPower(radio, connection, taskData), 0);
    int level = -1;
    EXPECT_NE(taskData->GetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0), 0);
    device->Obtain();
    EXPECT_NE(device->GetActualMeasurement()->GetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0), 0);
    device->Release();
    // The port and the box simulator are closed here since the test started the box itself.
    connection.ClosePort();
    box.Stop();
}

using VeskTakeVeskTest = VeskTakeTest<CMDVeskDeviceController>;

TEST_F(VeskTakeVeskTest, VibrationFollowsTheSensorUntilItIsDone)
{
    sensor.Script([](VeskSensor& s) {
        // The five statuses are returned by the five result polls in turn; 15 ends the polling.
        s.vibrationStatuses = { 5, 5, 10, 10, 15 };
        s.vibrationRmsRaw = 12345;
        s.vibrationZeroPeakRaw = -500;
    });
    ASSERT_EQ(Take({ MD_VALUE_VELOCITY }, 90), 0);
    const QList<quint16> ids = sensor.RequestIds();
    EXPECT_EQ(ids.first(), 0x30A);
    EXPECT_EQ(VeskTakeCount(ids, 0x30B), 5);
    // The vibration flags are back to 0 once the sensor reports done.
    EXPECT_EQ(sensor.Sensor().vibrationFlags, 0);
    EXPECT_EQ(VeskWaits::Sleeps(), (QList<int> { 500, 500, 500, 500, 500 }));
    // The first pending and each running answer were announced.
    EXPECT_EQ(Interims(), 3);
    EXPECT_EQ(Finals().size(), 1);
    double rms = 0.0;
    double peak = 0.0;
    CMDStatusSet measurement;
    ASSERT_EQ(data->GetValue(rms, MD_VALUE_VELOCITY, 1, 0), 0);
    ASSERT_EQ(data->GetValue(peak, MD_VALUE_VELOCITY_ZERO_PEAK, 1, 0), 0);
    ASSERT_EQ(data->GetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0), 0);
    // Raw vibration values are in thousandths: 12345 gives 12.345 and -500 gives -0.5.
    EXPECT_DOUBLE_EQ(rms, 12.345);
    EXPECT_DOUBLE_EQ(peak, -0.5);
    EXPECT_TRUE(measurement.IsSet(CMDCommon::MEASUREMENT_STATUS_READY));
}

TEST_F(VeskTakeVeskTest, VibrationPauseAndEndings)
{
    struct Case {
        QList<quint16> statuses;
        double timeEvents; // 0: not given
        QList<int> sleeps;
        bool velocities;
        bool startNack;
    };
    // Status 15 yields velocities after one pause, while 0 ends with no velocity. A time-events
    // parameter replaces the 500 ms pause: 0.2 s gives 200 ms, and 0.0001 s gives a 1 ms pause
    // rather than none.
    const Case cases[] = {
        { { 15 }, 0.0, { 500 }, true, false },
        { { 0 }, 0.0, { 500 }, false, false },
        { { 10, 15 }, 0.2, { 200, 200 }, true, false },
        { { 15 }, 0.0001, { 1 }, true, false },
        // A refused start does not stop the polling.
        { { 10, 15 }, 0.0, { 500, 500 }, true, true },
    };
    int taskId = 91;
    for (const Case& c : cases) {
        SCOPED_TRACE(taskId);
        Restart();
        // c refers into cases, which lives for the whole test, so capturing it by reference stays
        // valid.
        sensor.Script([&c](VeskSensor& s) {
            s.vibrationStatuses = c.statuses;
            s.vibrationRmsRaw = 1000;
            s.nackCount = c.startNack ? 1 : 0;
        });
        CMDParameters parameters;
        if (c.timeEvents > 0.0)
            parameters.SetDouble(MD_VALUE_TIME_EVENTS, c.timeEvents);
        ASSERT_EQ(Take({ MD_VALUE_MEASUREMENT_STATUS }, taskId++, parameters), 0);
        EXPECT_EQ(VeskWaits::Sleeps(), c.sleeps);
        EXPECT_EQ(Has(MD_VALUE_VELOCITY), c.velocities);
        EXPECT_TRUE(Has(MD_VALUE_MEASUREMENT_STATUS));
    }
}

TEST_F(VeskTakeVeskTest, CancelDuringAResultRequestStopsTheSensor)
{
    CMDDevice* device = controller.GetDevice();
    sensor.Script([device](VeskSensor& s) {
        s.vibrationStatuses = { 10 };
        // The handler sets the cancel flag while the 0x30B answer is being built, then returns
        // false so the normal answer is still sent.
        s.handlers[0x30B] = [device](const VeskWire::Header&, const QByteArray&, QByteArray&) {
            // The user cancels while the sensor answers.
            device->SetMeasurementCanceling(99);
            return false;
        };
    });
    EXPECT_EQ(Take({ MD_VALUE_VELOCITY }, 99), CMDCommon::MDERROR_MEAS_CANCEL);
    // After the cancel a second 0x30A goes out, and it leaves the sensor's vibration flags at 4.
    EXPECT_EQ(sensor.RequestIds(), (QList<quint16> { 0x30A, 0x30B, 0x30A }));
    EXPECT_EQ(sensor.Sensor().vibrationFlags, 4);
    // The base reports the cancellation with one final event.
    const std::vector<unsigned int> bits = VeskBits(data);
    // The task's status bits include the cancel bit, and one final event is posted.
    EXPECT_NE(std::find(bits.begin(), bits.end(), unsigned(CMDCommon::DEVICE_STATUS_CANCEL)), bits.end());
    EXPECT_EQ(Finals().size(), 1);
}

// The registry's own Vesk controller on the port worker: a take queued
// through the device reaches the sensor and its final event the GUI thread.
using VeskTakeEndToEndTest = VeskTakeTest<CMDVeskDeviceController>;

TEST_F(VeskTakeEndToEndTest, TakeThroughTheDeviceAndTheDispatcher)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry, nullptr);
    // The registry creates its own Vesk controller on RS232 port 1; the dynamic_cast checks which
    // controller type it built.
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDeviceController* registered = registry->GetDevice(id);
    ASSERT_NE(dynamic_cast<CMDVeskDeviceController*>(registered), nullptr);
    CMDDevice* device = registered->GetDevice();
    // Events from the registry's device go to the fixture's receiver, so Finals and
    // receiver.events see them.
    device->SetEventReceiver(&receiver);
    sensor.Script([](VeskSensor& s) { s.serial = 815; });

    const int taskId = device->TakeValue(ValueSetOf({ MD_VALUE_SERIAL_NUMBER }), 1);
    ASSERT_GT(taskId, 0);
    // The registry starts the sensor off: the take initialises it first and
    // announces that, then posts its one final event.
    const auto finalEvents = [this] {
        int count = 0;
        for (const SensorEventReceiver::Received& received : receiver.events)
            count += received.status == CJXEventSensor::TASK_STATUS_DONE ? 1 : 0;
        return count;
    };
    // Each pass waits up to 10 s for at least n events and stops at the first DONE, at most nine
    // passes.
    for (int n = 1; finalEvents() == 0 && n < 10; ++n)
        ASSERT_TRUE(receiver.WaitForEvents(n, 10000));
    ASSERT_EQ(finalEvents(), 1);
    const SensorEventReceiver::Received& event = receiver.events.last();
    EXPECT_EQ(event.deviceId, id);
    EXPECT_EQ(event.taskId, taskId);
    EXPECT_EQ(event.status, CJXEventSensor::TASK_STATUS_DONE);
    EXPECT_TRUE(event.values.IsSet(MD_VALUE_SERIAL_NUMBER));
    // Every event before the final one is an interim.
    for (int i = 0; i + 1 < receiver.events.size(); ++i)
        EXPECT_EQ(receiver.events[i].status, CJXEventSensor::TASK_STATUS_INTERIM);
    const QList<quint16> ids = sensor.RequestIds();
    ASSERT_GE(ids.size(), 2);
    // The take starts and ends with the version telegram: once to initialize, once for the serial
    // number.
    EXPECT_EQ(ids.first(), 0x300);
    EXPECT_EQ(ids.last(), 0x300);

    QString serial;
    device->Obtain();
    // AddMeasurementData with the task's id gives the data of that take, read here under Obtain
    // and Release.
    CMDDeviceMeasurementData* taskData = device->AddMeasurementData(taskId, CMDCommon::MEASUREMENT_TYPE_USER);
    ASSERT_NE(taskData, nullptr);
    EXPECT_EQ(taskData->GetValue(serial, MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    device->Release();
    EXPECT_EQ(serial, QString("815"));
}
