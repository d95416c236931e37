/*
 * Tests how the Vesk and VeskGyr controllers initialise, reset and choose mode masks, with the
 * sensor simulator on the first cable port. VeskInitTest runs every typed test once per family.
 * Each test scripts the simulator's state, calls InitializeDevice or ExecuteReset, and then checks
 * the telegram ids in the order they were sent, the waits VeskWaits recorded, the status bits in
 * the actual and task data, and the posted events. The construction, death and no-supply tests
 * build controllers without the line fixture. VeskCtlPeek makes the controllers' protected fields
 * visible to the assertions.
 */
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/VeskControllerFixture.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "devproto/CMDVeskGuardWords.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QList>

#include <vector>

using JXCommonValues::EMDValue;
using namespace devtest;
using k4test::VeskSensor;

namespace {

// Short names for the three status bits the tests compare most often.
const unsigned int VESKCTLT_INIT = CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION;
const unsigned int VESKCTLT_READY = CMDCommon::DEVICE_STATUS_DEVICE_READY;
const unsigned int VESKCTLT_COMM = CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;

// The controllers' own state, for the tests.
template <class TController> class VeskCtlPeek : public TController {
public:
    using TController::m_dAveragingTime;
    using TController::m_eAveragingMode;
    using TController::m_iAppVersion;
    using TController::m_PlaneCalculator;
    using TController::m_ucTcn;
    using TController::m_uiMode0Mask;
};

// Reads four bytes as a little-endian unsigned value. The loop starts at offset+3, so the byte at
// offset ends up in the low bits: bytes 10 27 00 00 (hex) give 0x2710 = 10000. The caller must
// keep offset+3 inside the array.
quint32 VeskCtlU32(const QByteArray& data, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data[offset + i]);
    return value;
}

} // namespace

// Both families on the cable: the sequence of the initialisation.
template <class TController> class VeskInitTest : public VeskLineTest<VeskCtlPeek<TController>> {
protected:
    using Base = VeskLineTest<VeskCtlPeek<TController>>;
    using Base::controller;
    using Base::sensor;

    // Finds or creates the task's data in the device list and keeps it in m_pData so the test can
    // inspect that data afterwards. The default id 40 is the one the ready-sensor test expects in
    // its events.
    bool Initialize(int taskId = 40)
    {
        const CMDTask task = VeskTask(CMDTask::TASK_TAKE_VALUE, taskId);
        m_pData = this->DataOf(task);
        return controller.InitializeDevice(task, this->connection, m_pData);
    }

    // Null until the first Initialize; after that it points at the data of the most recent call.
    CMDDeviceMeasurementData* m_pData = nullptr;
};

using VeskInitFamilies = testing::Types<CMDVeskDeviceController, CMDVeskGyrDeviceController>;
// The fixture's GYR flag tells each test which request sequence and device class to expect.
TYPED_TEST_SUITE(VeskInitTest, VeskInitFamilies);

TYPED_TEST(VeskInitTest, ReadySensorGetsItsSettingsInOrder)
{
    this->sensor.Script([](VeskSensor& s) {
        s.appVersion = 112;
        s.systemStatus = 0x0001; // the power bit of a fresh start
    });
    // Starting from the off status makes the two status changes (off to initialising, initialising
    // to ready) show up as events.
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF });
    ASSERT_TRUE(this->Initialize());

    // Vesk reads the Bluetooth mode (the process-wide one: no change);
    // VeskGyr has no such step. Both get the extended areas at 1.12.
    const QList<quint16> expected = this->GYR ? QList<quint16> { 0x300, 0x307, 0x313, 0x31E, 0x302 }
                                              : QList<quint16> { 0x300, 0x31C, 0x307, 0x313, 0x31E, 0x302 };
    EXPECT_EQ(this->sensor.RequestIds(), expected);
    for (const VeskSensor::Request& request : this->sensor.Requests())
        EXPECT_EQ(
            request.deviceClass, this->GYR ? k4test::VeskWire::CLASS_VESKGYR : k4test::VeskWire::CLASS_VESK);
    // Both the actual data and the task's data end with ready as their only bit; the off bit set
    // above is gone.
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_READY });
    EXPECT_EQ(VeskBits(this->m_pData), std::vector<unsigned int> { VESKCTLT_READY });
    EXPECT_EQ(this->controller.m_uiMode0Mask, 1u);
    // The app version 112 shows up below as the text "1.12".
    EXPECT_EQ(this->controller.m_iAppVersion, 112);
    // The power bit was cleared by its request.
    EXPECT_EQ(this->sensor.Sensor().systemStatus & 1, 0);

    // Off became initialising at the device information, then ready.
    const QList<SensorEventReceiver::Received> events = this->Posted();
    // Exactly two events, both interim, for device 7 and task 40, each carrying only the device
    // status value.
    ASSERT_EQ(events.size(), 2);
    for (const SensorEventReceiver::Received& event : events) {
        EXPECT_EQ(event.deviceId, 7);
        EXPECT_EQ(event.taskId, 40);
        EXPECT_EQ(event.status, CJXEventSensor::TASK_STATUS_INTERIM);
        EXPECT_TRUE(SameValueSet(event.values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    }

    // What the sensor reported is in the actual data.
    CMDDevice* device = this->controller.GetDevice();
    device->Obtain();
    QString serial;
    QString app;
    double plane2 = 0.0;
    // GetValue returns 0 when the value is present.
    EXPECT_EQ(
        device->GetActualMeasurement()->GetValue(serial, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(
        device->GetActualMeasurement()->GetValue(app, JXCommonValues::MD_VALUE_VERSION_FW_APP, 1, 0), 0);
    EXPECT_EQ(
        device->GetActualMeasurement()->GetValue(plane2, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, 2, 0), 0);
    device->Release();
    EXPECT_EQ(serial, QString("4711"));
    EXPECT_EQ(app, QString("1.12"));
    EXPECT_DOUBLE_EQ(plane2, 25.0);
}

TYPED_TEST(VeskInitTest, AreasGoOutAsHalfSizes)
{
    this->sensor.Script([](VeskSensor& s) { s.appVersion = 112; });
    ASSERT_TRUE(this->Initialize());
    const VeskSensor state = this->sensor.Sensor();
    CMDDevice* device = this->controller.GetDevice();
    // Centred X of axis 1 first, the ok (end) area fifth, each half the
    // device's full size in millionths.
    const double centred = device->GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED);
    const double ok = device->GetAreaWidth(CMDCommon::LASER_POSITION_OK);
    // Each area is sent as a signed count of millionths of half the device's width: a width of
    // 0.004 is sent as 0.002 * 1e6 = 2000. Byte offset 16 is the fifth 32-bit word.
    EXPECT_EQ(qint32(VeskCtlU32(state.basicAreas, 0)), qint32(qRound(centred * 0.5 * 1e6)));
    EXPECT_EQ(qint32(VeskCtlU32(state.basicAreas, 16)), qint32(qRound(ok * 0.5 * 1e6)));
    EXPECT_EQ(qint32(VeskCtlU32(state.extendedAreas, 0)), qint32(qRound(centred * 0.5 * 1e6)));
    // The plane calculator has the full sizes: just inside the centred
    // half width is centred, just outside it is not.
    CMDVeskPlaneCalculator& calculator = this->controller.m_PlaneCalculator;
    // Stepping 1e-6 to either side of half the width shows that the calculator places the boundary
    // at exactly half the full width.
    EXPECT_EQ(
        calculator.CalculateLaserPosition(centred * 0.5 - 1e-6, 0.0), CMDCommon::LASER_POSITION_CENTERED);
    EXPECT_NE(
        calculator.CalculateLaserPosition(centred * 0.5 + 1e-6, 0.0), CMDCommon::LASER_POSITION_CENTERED);
}

// System status bit 0x0004 adds NO_LINEARIZATION_DATA to the actual data but not to the task's
// data. VeskBits returns bits in ascending order, so the expected vector follows the enum order.
TYPED_TEST(VeskInitTest, LinearizationErrorShowsInTheActualDataOnly)
{
    this->sensor.Script([](VeskSensor& s) { s.systemStatus = 0x0004; });
    ASSERT_TRUE(this->Initialize());
    EXPECT_EQ(this->ActualBits(),
        (std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_NO_LINEARIZATION_DATA, VESKCTLT_READY }));
    EXPECT_EQ(VeskBits(this->m_pData), std::vector<unsigned int> { VESKCTLT_READY });
}

// stored says whether a time is put in before initialising; mode and timeField are what the sensor
// receives; kept is what the controller and the actual data hold afterwards. 0.1 s is sent as 100
// and 0.5 s as 500.
TYPED_TEST(VeskInitTest, AveragingFromTheStoredTime)
{
    struct Case {
        bool stored;
        double seconds;
        int mode;
        quint32 timeField;
        double kept;
    };
    // Nothing stored: 0.1 s is stored and sent; 0.0 selects automatic mode.
    const Case cases[]
        = { { false, 0.0, 0, 100, 0.1 }, { true, 0.0, 4, 500, 0.0 }, { true, 0.5, 0, 500, 0.5 } };
    int taskId = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CMDDevice* device = this->controller.GetDevice();
        device->Obtain();
        // Clearing the value first means each case starts with nothing stored unless c.stored asks
        // for a value.
        device->GetActualMeasurement()->Reset(JXCommonValues::MD_VALUE_AVERAGING, 1);
        if (c.stored)
            device->GetActualMeasurement()->SetValue(c.seconds, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        device->Release();
        // A fresh task id each round gives each case its own data entry.
        ASSERT_TRUE(this->Initialize(taskId++));
        const VeskSensor state = this->sensor.Sensor();
        EXPECT_EQ(state.averagingMode, c.mode);
        EXPECT_EQ(state.modeMask, 1u);
        // Automatic mode sends its own first word (500).
        EXPECT_EQ(state.averagingTimeField, c.timeField);
        EXPECT_EQ(int(this->controller.m_eAveragingMode), c.mode);
        EXPECT_DOUBLE_EQ(this->controller.m_dAveragingTime, c.kept);
        double stored = -1.0;
        device->Obtain();
        EXPECT_EQ(
            device->GetActualMeasurement()->GetValue(stored, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
        device->Release();
        EXPECT_DOUBLE_EQ(stored, c.kept);
    }
}

TYPED_TEST(VeskInitTest, EveryRequestTakesTheNextTransactionNumber)
{
    // Starting at 254 makes the transaction number wrap: the requests carry 254, 255, 0, 1, and so
    // on, and the quint8 cast below applies the same wrap.
    this->controller.m_ucTcn = 254;
    ASSERT_TRUE(this->Initialize());
    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    ASSERT_GE(requests.size(), 4);
    for (int i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].tcn, quint8(254 + i)) << i;
    // Afterwards the counter sits one past the last number used.
    EXPECT_EQ(this->controller.m_ucTcn, quint8(254 + requests.size()));
}

TYPED_TEST(VeskInitTest, DeviceInformationIsRetriedOnceOnTheCable)
{
    // A NACK, then an answer: the same request again after 3 s.
    this->sensor.Script([](VeskSensor& s) { s.nackCount = 1; });
    ASSERT_TRUE(this->Initialize());
    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].telegramId, 0x300);
    EXPECT_EQ(requests[1].telegramId, 0x300);
    // The retry reuses the transaction number of the request it repeats; only the next new request
    // takes the following number.
    EXPECT_EQ(requests[1].tcn, requests[0].tcn);
    EXPECT_EQ(requests[2].tcn, quint8(requests[0].tcn + 1));
    // The first recorded wait is the 3000 ms pause before the retry.
    EXPECT_EQ(VeskWaits::Sleeps().first(), 3000);

    // Two NACKs: a communication error and one final event.
    this->sensor.ClearRequests();
    this->Posted();
    this->receiver.events.clear();
    this->sensor.Script([](VeskSensor& s) { s.nackCount = 2; });
    EXPECT_FALSE(this->Initialize(41));
    // After two NACKs the controller gives up: no third try and no further requests.
    EXPECT_EQ(this->sensor.RequestIds(), (QList<quint16> { 0x300, 0x300 }));
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_COMM });
    EXPECT_EQ(VeskBits(this->m_pData), std::vector<unsigned int> { VESKCTLT_COMM });
    const QList<SensorEventReceiver::Received> events = this->Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().status, CJXEventSensor::TASK_STATUS_DONE);
    int finals = 0;
    for (const SensorEventReceiver::Received& event : events)
        finals += event.status == CJXEventSensor::TASK_STATUS_DONE ? 1 : 0;
    // A failed initialisation posts exactly one final event, and it is the last one posted.
    EXPECT_EQ(finals, 1);
}

TYPED_TEST(VeskInitTest, BrokenAnswersEndAsCommunicationErrors)
{
    struct Case {
        const char* name;
        std::function<void(VeskSensor&)> fault;
    };
    // Each case covers one way an answer can fail: a bad checksum, a wrong transaction number, the
    // wrong device class, or no answer at all.
    const Case cases[] = {
        { "crc", [](VeskSensor& s) { s.wrongCrc = true; } },
        { "tcn", [](VeskSensor& s) { s.wrongTcn = true; } },
        { "class", [](VeskSensor& s) { s.wrongDeviceClass = true; } },
        { "silent", [](VeskSensor& s) { s.silent = true; } },
    };
    int taskId = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the simulator to its defaults but keeps the device class and zero-run escaping
        // set for the family, then applies just this case's fault.
        this->sensor.Script([&c](VeskSensor& s) {
            const quint16 deviceClass = s.deviceClass;
            const bool escaping = s.zeroRunEscaping;
            s = VeskSensor();
            s.deviceClass = deviceClass;
            s.zeroRunEscaping = escaping;
            c.fault(s);
        });
        this->sensor.ClearRequests();
        // Starting from ready means the communication error below can only come from the broken
        // answer.
        this->SetActualStatus({ VESKCTLT_READY });
        EXPECT_FALSE(this->Initialize(taskId++));
        EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_COMM });
        // Only the device information, tried twice on the cable.
        for (quint16 id : this->sensor.RequestIds())
            EXPECT_EQ(id, 0x300);
    }
}

TYPED_TEST(VeskInitTest, ResetTaskRestartsAndInitializesTheSensor)
{
    // The sensor ignores one request after it restarts, which forces the retry on the cable.
    this->sensor.Script([](VeskSensor& s) { s.silentAfterReset = 1; });
    const CMDTask task = VeskTask(CMDTask::TASK_RESET, 70);
    CMDDeviceMeasurementData* data = this->DataOf(task);
    // A ready sensor: no initialisation before the reset.
    this->SetActualStatus({ VESKCTLT_READY });
    // With a ready sensor, the reset telegram 0x202 goes out first; the initialisation follows it.
    ASSERT_EQ(this->controller.ExecuteReset(task, this->connection, data), CMDCommon::MDERROR_OK);

    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    ASSERT_GE(requests.size(), 3);
    EXPECT_EQ(requests[0].telegramId, 0x202);
    EXPECT_EQ(VeskCtlU32(requests[0].data, 0), CMDVeskGuardWords::RESET);
    EXPECT_EQ(this->sensor.Sensor().resets, 1);
    // Then the whole initialisation: the restarting sensor ignores the first
    // device information, the retry on the cable finds it.
    EXPECT_EQ(requests[1].telegramId, 0x300);
    EXPECT_EQ(requests[2].telegramId, 0x300);
    const QList<int> sleeps = VeskWaits::Sleeps();
    ASSERT_GE(sleeps.size(), 1);
    // The 4000 ms wait after the reset comes before the 3000 ms retry pause.
    EXPECT_EQ(sleeps.first(), 4000);
    EXPECT_TRUE(sleeps.contains(3000));
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_READY });

    const QList<SensorEventReceiver::Received> events = this->Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().status, CJXEventSensor::TASK_STATUS_DONE);
    // The final event carries the values in the data's first mask, and those include the device
    // status.
    EXPECT_TRUE(SameValueSet(events.last().values, data->m_aValueSetMask[0]));
    EXPECT_TRUE(events.last().values.IsSet(JXCommonValues::MD_VALUE_DEVICE_STATUS));
}

// Without data the reset fails before anything is sent, and the actual data records a
// communication error.
TYPED_TEST(VeskInitTest, ResetWithoutDataSendsNothing)
{
    const CMDTask task = VeskTask(CMDTask::TASK_RESET, 71);
    EXPECT_EQ(
        this->controller.ExecuteReset(task, this->connection, nullptr), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_TRUE(this->sensor.Requests().isEmpty());
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_COMM });
}

TYPED_TEST(VeskInitTest, RefusedResetIsACommunicationError)
{
    this->sensor.Script([](VeskSensor& s) { s.nackCount = 1; });
    this->SetActualStatus({ VESKCTLT_READY });
    const CMDTask task = VeskTask(CMDTask::TASK_RESET, 72);
    EXPECT_EQ(this->controller.ExecuteReset(task, this->connection, this->DataOf(task)),
        CMDCommon::MDERROR_COMMUNICATION);
    // A refused reset is not retried: 0x202 is the only request sent.
    EXPECT_EQ(this->sensor.RequestIds(), QList<quint16> { 0x202 });
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { VESKCTLT_COMM });
}

// Ready skips straight to the reset (first request 0x202). Communication error, power error, off
// and initialising each run the initialisation first (first request 0x300). The reset call returns
// 0 in every case.
TYPED_TEST(VeskInitTest, TaskRunsTheInitializationOnlyWhenTheStatusAsksForIt)
{
    struct Case {
        std::vector<unsigned int> status;
        bool initializes;
    };
    const Case cases[] = {
        { { VESKCTLT_READY }, false },
        { { VESKCTLT_COMM }, true },
        { { CMDCommon::DEVICE_STATUS_POWER_ERROR }, true },
        { { CMDCommon::DEVICE_STATUS_DEVICE_OFF }, true },
        { { VESKCTLT_INIT }, true },
    };
    int taskId = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(taskId);
        this->sensor.ClearRequests();
        CMDDevice* device = this->controller.GetDevice();
        device->Obtain();
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        // Sets only the listed bits, so every other status bit is cleared.
        for (unsigned int bit : c.status)
            status << bit;
        device->GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
        const CMDTask task = VeskTask(CMDTask::TASK_RESET, taskId++);
        ASSERT_EQ(this->controller.ExecuteReset(task, this->connection, this->DataOf(task)), 0);
        const QList<quint16> ids = this->sensor.RequestIds();
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_EQ(ids.first(), c.initializes ? 0x300 : 0x202);
    }
}

// Checks the fixed timings the two controllers report and the starting values of their fields,
// with no line attached. The families differ only in the init time: 0 for Vesk and 1500 for
// VeskGyr.
TEST(VeskControllerConstruction, TwinsAnswerTheirTimesAndAreas)
{
    VeskCtlPeek<CMDVeskDeviceController> vesk;
    VeskCtlPeek<CMDVeskGyrDeviceController> gyr;
    EXPECT_EQ(vesk.GetBTCommunicationReadExtendTime(), 1000);
    EXPECT_EQ(gyr.GetBTCommunicationReadExtendTime(), 1000);
    EXPECT_EQ(vesk.GetDeviceInitTime(), 0);
    EXPECT_EQ(gyr.GetDeviceInitTime(), 1500);
    EXPECT_EQ(vesk.m_ucTcn, 0);
    EXPECT_EQ(vesk.m_iAppVersion, 0);
    EXPECT_EQ(vesk.m_uiMode0Mask, 0u);
    EXPECT_DOUBLE_EQ(vesk.m_dAveragingTime, -1.0);
    EXPECT_EQ(vesk.GetDevice()->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESK);
    EXPECT_EQ(gyr.GetDevice()->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESKGYR);

    // The calculator knows the device's areas from the start: the ok area's
    // edge separates ok from end.
    for (CMDDevice* device : { vesk.GetDevice(), gyr.GetDevice() }) {
        // Picks the calculator of the controller that owns the device being checked.
        CMDVeskPlaneCalculator& calculator
            = device == vesk.GetDevice() ? vesk.m_PlaneCalculator : gyr.m_PlaneCalculator;
        // Half the ok area's width is the boundary between ok and end, checked from 1e-6 on either
        // side.
        const double ok = device->GetAreaWidth(CMDCommon::LASER_POSITION_OK) * 0.5;
        EXPECT_EQ(calculator.CalculateLaserPosition(ok - 1e-6, 0.0), CMDCommon::LASER_POSITION_OK);
        EXPECT_EQ(calculator.CalculateLaserPosition(ok + 1e-6, 0.0), CMDCommon::LASER_POSITION_END);
    }
}

// Expected masks for each value set. An empty set, and a set of values that are not mapped, both
// give 1. Some values set other bits, and some differ by family: LED status gives 64 on Vesk but 1
// on VeskGyr, and point velocity plus distrust angle gives 24 against 8.
TEST(VeskControllerConstruction, ResultBlockMasks)
{
    CMDVeskDeviceController vesk;
    CMDVeskGyrDeviceController gyr;
    struct Case {
        CJXValueSet values;
        unsigned int vesk;
        unsigned int gyr;
    };
    CJXValueSet outside;
    outside << JXCommonValues::MD_VALUE_VERSION << JXCommonValues::MD_VALUE_SWEEP_ANGLE;
    const Case cases[] = {
        { CJXValueSet(), 1, 1 },
        { outside, 1, 1 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_LED_STATUS }), 64, 1 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_POINT_X, JXCommonValues::MD_VALUE_ACCELERATION_X }), 3, 3 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_ACCELERATION_Z }), 2, 1 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_LASER_TEMPEREATURE }), 4, 4 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_POINT_VELOCITY, JXCommonValues::MD_VALUE_DISTRUST_ANGLE }),
            24, 8 },
        { ValueSetOf({ JXCommonValues::MD_VALUE_ANGLE_V }), 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.DebugGetNames().toStdString());
        EXPECT_EQ(vesk.GetMode0Mask(c.values), c.vesk);
        EXPECT_EQ(gyr.GetMode0Mask(c.values), c.gyr);
    }
    const CJXValueSet duration = ValueSetOf({ JXCommonValues::MD_VALUE_SWEEP_MEAS_DURATION });
    EXPECT_EQ(vesk.GetSweepMode0Mask(duration), 8u);
    EXPECT_EQ(gyr.GetSweepMode0Mask(duration), 8u);
    const CJXValueSet sweepZ = ValueSetOf({ JXCommonValues::MD_VALUE_SWEEP_ACCELERATION_Z,
        JXCommonValues::MD_VALUE_SWEEP_LASER_ACCELERATION_X, JXCommonValues::MD_VALUE_SWEEP_POINT_X });
    // The same sweep values give 7 on Vesk but 5 on VeskGyr.
    EXPECT_EQ(vesk.GetSweepMode0Mask(sweepZ), 7u);
    EXPECT_EQ(gyr.GetSweepMode0Mask(sweepZ), 5u);
    EXPECT_EQ(vesk.GetSweepMode0Mask(CJXValueSet()), 1u);

    CMDTask task;
    // With no averaging-mode parameter the result is 0; once the parameter is set, its value is
    // returned.
    EXPECT_EQ(vesk.GetAveragingMode0(task), 0);
    task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_AVERAGING_MODE, 1);
    EXPECT_EQ(vesk.GetAveragingMode0(task), 1);
    EXPECT_EQ(gyr.GetAveragingMode0(task), 1);
}

TEST(VeskControllerDeathTest, ClearIsAProgrammingError)
{
    // The threadsafe style runs each death statement in a newly started copy of the test binary.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    const CMDTask task = VeskTask(CMDTask::TASK_CLEAR_BUFFER, 90);
    CMDVeskDeviceController vesk;
    CMDVeskGyrDeviceController gyr;
    // The expected messages are regular expressions, so the parentheses and the dot are escaped;
    // the method name's spelling is matched exactly as the message gives it.
    EXPECT_DEATH(vesk.ExecuteClear(task, connection, nullptr),
        "CMDVeskDeviceController::ExecuteCLear\\(\\)\\. Unsupported task TASK_CLEAR for VESK sensor");
    EXPECT_DEATH(gyr.ExecuteClear(task, connection, nullptr),
        "CMDVeskGyrDeviceController::ExecuteCLear\\(\\)\\. Unsupported task TASK_CLEAR for VESK Gyr sensor");
}

// Without a hardware unit the port's supply cannot be switched on.
class VeskNoSupplyTest : public DeviceLayerTest { };

// No daemon or hardware unit is set up, so initialisation fails before any request is sent. Both
// data sets record a communication error plus a power error, exactly one final event is posted for
// task 91, and the transaction number stays 0.
TEST_F(VeskNoSupplyTest, UnpoweredPortEndsWithAPowerError)
{
    SensorEventReceiver receiver;
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    VeskCtlPeek<CMDVeskDeviceController> controller;
    controller.GetDevice()->SetEventReceiver(&receiver);
    ASSERT_TRUE(controller.GetDevice()->SetCommunicationPort(CJXPort::PORT_RS232_1));
    const CMDTask task = VeskTask(CMDTask::TASK_TAKE_VALUE, 91);
    CMDVeskMeasurementData data;
    EXPECT_FALSE(controller.InitializeDevice(task, connection, &data));
    const std::vector<unsigned int> expected { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
        CMDCommon::DEVICE_STATUS_POWER_ERROR };
    EXPECT_EQ(VeskBits(&data), expected);
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_EQ(VeskBits(device->GetActualMeasurement()), expected);
    device->Release();
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.events.size(), 1);
    EXPECT_EQ(receiver.events[0].status, CJXEventSensor::TASK_STATUS_DONE);
    EXPECT_EQ(receiver.events[0].taskId, 91);
    EXPECT_EQ(controller.m_ucTcn, 0);
}

using VeskInitVeskTest = VeskInitTest<CMDVeskDeviceController>;

// Vesk only. Version 102 skips the mode read (0x31C), so a different mode on the sensor goes
// unnoticed. Versions 103 and 111 read the mode. Only version 112 adds 0x31E. A different mode at
// 103 triggers a write (0x31B), a reset (0x202) and a second initialisation.
TEST_F(VeskInitVeskTest, FirmwareVersionGatesBluetoothModeAndExtendedAreas)
{
    struct Case {
        quint16 version;
        quint32 sensorMode;
        QList<quint16> ids;
    };
    const quint32 mode = quint32(CMDSensorModel::GetBluetoothMode());
    const Case cases[] = {
        { 102, mode + 1, { 0x300, 0x307, 0x313, 0x302 } },
        { 103, mode, { 0x300, 0x31C, 0x307, 0x313, 0x302 } },
        { 111, mode, { 0x300, 0x31C, 0x307, 0x313, 0x302 } },
        { 112, mode, { 0x300, 0x31C, 0x307, 0x313, 0x31E, 0x302 } },
        // Another mode: written, the sensor reset and read again.
        { 103, mode + 1, { 0x300, 0x31C, 0x31B, 0x202, 0x300, 0x307, 0x313, 0x302 } },
    };
    int taskId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " mode " << c.sensorMode);
        sensor.Script([&c](VeskSensor& s) {
            s.appVersion = c.version;
            s.bluetoothMode = c.sensorMode;
            // Zeroing the reset count per case means the count of 1 below belongs to this case
            // alone.
            s.resets = 0;
        });
        sensor.ClearRequests();
        VeskWaits::ClearSleeps();
        ASSERT_TRUE(Initialize(taskId++));
        EXPECT_EQ(sensor.RequestIds(), c.ids);
        const VeskSensor state = sensor.Sensor();
        if (c.ids.contains(0x202)) {
            EXPECT_EQ(state.bluetoothMode, mode);
            EXPECT_EQ(state.resets, 1);
            // The only recorded wait is the 4000 ms one after the reset.
            EXPECT_EQ(VeskWaits::Sleeps(), QList<int> { 4000 });
        } else {
            EXPECT_EQ(state.bluetoothMode, c.sensorMode);
            // Without a reset the controller records no wait at all.
            EXPECT_TRUE(VeskWaits::Sleeps().isEmpty());
        }
        EXPECT_EQ(ActualBits(), std::vector<unsigned int> { VESKCTLT_READY });
    }
}

using VeskInitGyrTest = VeskInitTest<CMDVeskGyrDeviceController>;

// With only a Bluetooth name stored, initialising VeskGyr on the radio port fails before any
// request is sent. It ends with a communication error and a single final event.
TEST_F(VeskInitGyrTest, RadioPortNeedsAnAdapterBoxName)
{
    CMDDevice* device = controller.GetDevice();
    ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
    device->StoreBluetoothName("SENSOR 4711");
    CMDActiveConnectionManager radio(CJXPort::PORT_RADIO_FIRST, resetManager);
    const CMDTask task = VeskTask(CMDTask::TASK_TAKE_VALUE, 110);
    CMDDeviceMeasurementData* data = DataOf(task);
    EXPECT_FALSE(controller.InitializeDevice(task, radio, data));
    EXPECT_TRUE(sensor.Requests().isEmpty());
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { VESKCTLT_COMM });
    EXPECT_EQ(VeskBits(data), std::vector<unsigned int> { VESKCTLT_COMM });
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].status, CJXEventSensor::TASK_STATUS_DONE);
}
