/*
 * Tests the automatic detection controller against simulated sensors: sensors on a serial line,
 * sensors behind an adapter box reached over rfcomm, an MCU daemon and a command service that
 * answers shell tools. The fixture swaps the controllers' sleep function pointers for recorders
 * and zeroes the hardware and controller wait times. TearDown puts all of these back. Most tests
 * call a DetectQuickController directly on the test thread; a few go through CMDSensorModel and
 * the port's worker instead. The checks cover the registry's descriptions, the events posted to
 * the receiver, the supply register bits in the simulated memory file and the command bodies the
 * box received.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXBluetoothName.h"
#include "common/CJXBluetoothPinManager.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareUnit.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/sim/kobbel/KobbelSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/sim/sensorline/SensorLine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using k4test::CommandServiceSimulator;
using k4test::KobbelSimulator;
using namespace devtest;

namespace {

// Recording happens on the detection's thread (the worker or a test thread) while the test thread
// reads, so both lists share this mutex.
std::mutex g_detectSleepMutex;
QList<int> g_detectWaits; // the detection's own waits (MSleep)
QList<int> g_detectPauses; // the transport's and the box controller's pauses

// Installed as the detection's abortable wait. It only records the length and returns at once,
// ignoring the abort flag, so no test really sleeps.
void DetectRecordWait(int ms, const std::atomic<bool>&)
{
    std::lock_guard<std::mutex> lock(g_detectSleepMutex);
    g_detectWaits << ms;
}

// Installed as the base controller's pause. It is kept apart so that DetectWaits lists only the
// detection's own waits.
void DetectRecordPause(int ms)
{
    std::lock_guard<std::mutex> lock(g_detectSleepMutex);
    g_detectPauses << ms;
}

QList<int> DetectWaits()
{
    // Returns a copy taken under the lock, so a comparison does not race with later recording.
    std::lock_guard<std::mutex> lock(g_detectSleepMutex);
    return g_detectWaits;
}

void DetectClearSleeps()
{
    std::lock_guard<std::mutex> lock(g_detectSleepMutex);
    g_detectWaits.clear();
    g_detectPauses.clear();
}

bool DetectMakeRegisterDevice()
{
    // Recreates the sysroot's /dev/mem as a regular file. O_TRUNC empties it, and ftruncate
    // extends it with zeros up to one 4096-byte page past REG_CLOCK_BASE. Each call therefore
    // starts with every register at zero. It returns false if the open or the resize fails.
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

// The cable port's supply line (GPIO 83): set and clear registers.
bool DetectSupplyWritten(uint32_t address)
{
    uint32_t value = 0;
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
    // Reads the 4 bytes at the register's offset in host byte order. A short read counts as not
    // written.
    const bool read = fd >= 0 && pread(fd, &value, 4, off_t(address)) == 4;
    if (fd >= 0)
        close(fd);
    // Only bit 19 (0x80000) is tested. A register that starts at zero shows this bit only after
    // something wrote it.
    return read && (value & (1u << 19)) != 0;
}

// A silent sensor reads once per exchange; no radio read extension. It
// notes every Bluetooth probe and the scan LED's state during it.
class DetectQuickController : public CMDAutoDetectionController {
public:
    // One try, so a sensor that stays silent costs one exchange per probe.
    int GetNumberOfTransmissionTries() const override { return 1; }
    int GetBTCommunicationReadExtendTime() const override { return 0; }
    // Records each probe and reads the LED state, then leaves the real work to the base class.
    int DetectBluetoothDevice(
        CMDActiveConnectionManager& connection, const CJXBluetoothItem& device, int type) override
    {
        probes << qMakePair(device.GetDeviceName(), type);
        if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
            ledBlinking = (unit->GetLedsBlinkingMask() & CJXHardwareBluetooth::BLUETOOTH_LED) != 0;
        return CMDAutoDetectionController::DetectBluetoothDevice(connection, device, type);
    }

    // Written on the detection's thread, read after it ended.
    QList<QPair<QString, int>> probes;
    bool ledBlinking = false;
};

// Several sensors on one line for the probes' sake: each answers what it
// understands of the bytes, from a buffer of its own.
class DetectBusLine : public k4test::SensorLine {
public:
    // Stopped here rather than by the base destructor. By the time the base destructor runs,
    // m_sensors is already destroyed, and the line's thread could still reach it.
    ~DetectBusLine() override { Stop(); }
    void Add(const KobbelSimulator::SensorResponder& responder)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sensors.push_back({ responder, QByteArray() });
    }
    void Add(k4test::SensorLine& sensor)
    {
        // Captures the sensor by reference, so the sensor must outlive the line's thread. That is
        // why each test stops the line through a DetectDetach.
        Add([&sensor](QByteArray& pending) { return sensor.RespondTo(pending); });
    }

protected:
    void TakeRequests(QByteArray& unparsed) override
    {
        for (Sensor& sensor : m_sensors) {
            // Each sensor gets its own copy of the new bytes. One sensor consuming its request
            // does not hide the bytes from the others, and each answer is queued in the order the
            // sensors were added.
            sensor.pending += unparsed;
            QueueAnswerLocked(sensor.respond(sensor.pending));
        }
        // Cleared so the same bytes are not handed to the sensors a second time.
        unparsed.clear();
    }

private:
    struct Sensor {
        KobbelSimulator::SensorResponder respond;
        QByteArray pending;
    };
    std::vector<Sensor> m_sensors;
};

// Runs when a test ends, before the sensors it lent to the line or the box
// go: their threads must not answer through a destroyed simulator.
class DetectDetach {
public:
    // Each test declares it after the sensors it guards. Locals are destroyed in reverse order, so
    // the detach runs first.
    explicit DetectDetach(std::function<void()> detach)
        : m_detach(std::move(detach))
    {
    }
    ~DetectDetach() { m_detach(); }

private:
    std::function<void()> m_detach;
};

// A responder that lets the first requests go unanswered.
KobbelSimulator::SensorResponder DetectIgnoreFirst(
    int count, KobbelSimulator::SensorResponder responder, std::shared_ptr<std::atomic<int>> seen)
{
    return [count, responder, seen](QByteArray& pending) {
        QByteArray answer = responder(pending);
        // Only answers the wrapped responder produced count, that is, requests it recognised. The
        // first count of them are swallowed and the rest are passed on. Its pending bytes are
        // consumed either way.
        if (!answer.isEmpty() && ++*seen <= count)
            return QByteArray();
        return answer;
    };
}

// Runs the event loop until the condition holds or the time is up.
bool DetectWaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    // Runs a local event loop so that timers and queued signals are delivered while waiting,
    // polling the condition every 5 ms.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    timeout.start(timeoutMs);
    poll.start(5);
    // A condition already true skips the loop entirely. The final check is returned, so a
    // condition that becomes true just as the time runs out still counts.
    if (!condition())
        loop.exec();
    return condition();
}

// The detection's first wait, for a test that aborts it: signalled, then
// waited for real.
std::mutex g_detectAbortMutex;
std::condition_variable g_detectAbortChanged;
bool g_detectWaiting = false;
void (*g_detectRealWait)(int, const std::atomic<bool>&) = nullptr;

// Marks the waiting flag before the real wait, so the test knows the detection is inside its
// abortable wait. The real wait then receives the abort flag and can be cut short.
void DetectSignalWait(int ms, const std::atomic<bool>& abortRequested)
{
    {
        std::lock_guard<std::mutex> lock(g_detectAbortMutex);
        g_detectWaiting = true;
    }
    g_detectAbortChanged.notify_all();
    // g_detectRealWait must be set before this function is installed.
    g_detectRealWait(ms, abortRequested);
}

bool DetectWaitForWaiting()
{
    std::unique_lock<std::mutex> lock(g_detectAbortMutex);
    // Gives up after 5 s. The flag is tested under the mutex, so a notification sent before the
    // call is not lost.
    return g_detectAbortChanged.wait_for(lock, std::chrono::seconds(5), [] { return g_detectWaiting; });
}

const long long DETECT_ADDRESS_A = 0x554433221100LL;
// The two addresses differ only in their top byte.
const long long DETECT_ADDRESS_B = 0x664433221100LL;

QString DetectBoxName(const char* suffix)
{
    return QString::fromLatin1(CJXBluetoothName::GetKobbelPrefixName()) + suffix;
}

QByteArray DetectScanLine(long long address, const QString& name)
{
    // Tab, address string, tab, name and newline: the line shape of a scan result.
    return "\t" + CJXBluetoothPinManager::GetBluetoothAddressString(address).toLatin1() + "\t"
        + name.toLatin1() + "\n";
}

int DetectMask(std::initializer_list<int> types)
{
    int mask = 0;
    // Each listed type sets bit 1 << type. For example, {1, 2, 5, 14} gives 2 + 4 + 32 + 16384 =
    // 16422.
    for (int type : types)
        mask |= 1 << type;
    return mask;
}

} // namespace

// The hardware object on the daemon simulator, the command service for the
// Bluetooth tools, recorded waits and a detection controller of the test's
// own, run directly on the test's thread.
class AutoDetectionTest : public DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        const QString data = k4test::Sysroot() + "/data";
        QDir().mkpath(data);
        // DBDIR points at a data directory below the sysroot.
        qputenv("DBDIR", data.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        QDir().mkpath(CJXBluetoothPinManager::GetDefaultPinfileDirectory());
        // The register file must exist before the daemon starts and the hardware initialises.
        ASSERT_TRUE(DetectMakeRegisterDevice());
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(service.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
        // The unit remembers the cable port's supply process-wide, and an
        // earlier test may have left it on: off, then a fresh register file,
        // so that the tests see only the detection's own switching.
        CJXHardwareUnit::SetBlockedPower(false);
        // Switching the supply off writes to the register file, which is why the file is recreated
        // just below.
        unit->SetPortPower(CJXPort::PORT_RS232_1, false);
        ASSERT_TRUE(DetectMakeRegisterDevice());
        ASSERT_NE(CJXHardware::GetHardwareBluetooth(), nullptr);
        // The original pointers are saved so TearDown can restore them.
        m_savedPause = CMDBaseDeviceController::s_pfnSleepMs;
        CMDBaseDeviceController::s_pfnSleepMs = DetectRecordPause;
        m_savedWait = CMDAutoDetectionController::s_pfnSleepUntilAbortMs;
        CMDAutoDetectionController::s_pfnSleepUntilAbortMs = DetectRecordWait;
        // Cleared after the recorders are installed, so nothing recorded earlier leaks into a
        // test.
        DetectClearSleeps();
        // Each of these waits is zeroed, so power-up, connection and box initialisation add no
        // real time to the tests.
        for (std::atomic<int>* wait :
            { &CJXHardwareBluetooth::s_iPowerOnWaitMs, &CJXHardwareBluetooth::s_iStartUpWaitMs,
                &CJXHardwareBluetooth::s_iResetPowerOffWaitMs, &CJXHardwareBluetooth::s_iResetSettleWaitMs,
                &CJXHardwareBluetooth::s_iStepWaitMs, &CMDActiveConnectionManager::s_iHostDownWaitMs,
                &CMDActiveConnectionManager::s_iConnectFailWaitMs,
                &CMDKobbelDeviceController::s_iShortInitTimeMs, &CMDKobbelDeviceController::s_iLongInitTimeMs,
                &CMDKobbelDeviceController::s_iChargeInitTimeMs })
            *wait = 0;
        detector.SetAutodetectEventReceiver(&receiver);
    }
    void TearDown() override
    {
        // The ports close first, before the simulators behind them stop.
        cable.ClosePort();
        radio.ClosePort();
        CMDBaseDeviceController::s_pfnSleepMs = m_savedPause;
        CMDAutoDetectionController::s_pfnSleepUntilAbortMs = m_savedWait;
        // These are restored to fixed values, not to the values SetUp found.
        CJXHardwareBluetooth::s_iPowerOnWaitMs = 100;
        CJXHardwareBluetooth::s_iStartUpWaitMs = 400;
        CJXHardwareBluetooth::s_iResetPowerOffWaitMs = 500;
        CJXHardwareBluetooth::s_iResetSettleWaitMs = 100;
        CJXHardwareBluetooth::s_iStepWaitMs = 1000;
        CMDActiveConnectionManager::s_iHostDownWaitMs = 4000;
        CMDActiveConnectionManager::s_iConnectFailWaitMs = 500;
        CMDKobbelDeviceController::s_iShortInitTimeMs = 1500;
        CMDKobbelDeviceController::s_iLongInitTimeMs = 3000;
        CMDKobbelDeviceController::s_iChargeInitTimeMs = 200;
        // Not zeroed by SetUp but reset here, because the abort test raises it and the next run in
        // that test lowers it to zero.
        CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = 1500;
        CJXHardwareBluetooth::SetBluetoothLedHandling(false);
        if (CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth()) {
            // Bluetooth starts are counted, so it is stopped once per start until the count
            // reaches zero.
            while (CJXHardwareBluetooth::GetStartCount() > 0)
                bluetooth->BluetoothStop();
            // Any rfcomm link still bound is dropped, so the next test starts with every rfcomm
            // socket closed.
            for (int index = 0; index < CJXHardwareBluetooth::RFCOMM_COUNT; ++index) {
                if (CJXHardwareBluetooth::GetRfcommSocket(index) >= 0)
                    bluetooth->Disconnect(CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + index));
            }
        }
        // The device layer goes before the simulators it talks to.
        DeviceLayerTest::TearDown();
        line.Stop();
        box.Stop();
        service.Stop();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    static CMDTask DetectionTask(CJXPort::EPort port, int mask)
    {
        CMDTask task;
        task.m_iTaskType = CMDTask::TASK_AUTODETECTION;
        task.m_ePort = port;
        task.m_iArgument = mask;
        // A fixed id lets the tests check that every posted event carries the task's id. The
        // measurement type stays at its default.
        task.m_iTaskId = 77;
        return task;
    }

    // Delivers the posted events.
    void DeliverEvents() { QCoreApplication::sendPostedEvents(&receiver); }

    bool StartBox()
    {
        // The radio port 256 is linked through rfcomm0.
        return box.Start(k4test::SysPath("/dev/rfcomm0"));
    }

    // The command service answers any later "hcitool scan" with exit code 0 and this output.
    void ScanFinds(const QByteArray& output)
    {
        service.SetAnswer("hcitool scan", CommandServiceSimulator::Exit(0, output));
    }

    int RegisterKnown(CMDCommon::EDeviceType type, long long address, const QString& name)
    {
        // A description on radio port 256 with the given address and name. The registry's id comes
        // back.
        CMDDeviceDescription description(type);
        description.StorePort(CJXPort::EPort(256));
        description.StoreBluetoothAddress(address);
        description.StoreBluetoothName(name);
        return CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    }

    const CMDDeviceDescription* Described(int id)
    {
        return CMDDeviceManager::GetInstance()->GetDeviceDescription(id);
    }

    k4test::McuDaemonSimulator daemon;
    CommandServiceSimulator service;
    CJXHardwareUnit* unit = nullptr;
    DetectBusLine line;
    KobbelSimulator box;
    // Declared before cable and radio because their initialisers take a reference to it, and
    // members are built in declaration order.
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager cable { CJXPort::PORT_RS232_1, resetManager };
    CMDActiveConnectionManager radio { CJXPort::EPort(256), resetManager };
    DetectQuickController detector;
    SensorEventReceiver receiver;
    void (*m_savedPause)(int) = nullptr;
    void (*m_savedWait)(int, const std::atomic<bool>&) = nullptr;
};

TEST_F(AutoDetectionTest, CableDetectionRegistersEverySensorOnce)
{
    k4test::BrixelSimulator brixel;
    brixel.SetSoftwareType(-9136);
    k4test::GyrentaSimulator gyrenta;
    auto seen = std::make_shared<std::atomic<int>>(0);
    line.Add(brixel);
    line.Add(gyrenta);
    // The line's thread calls into brixel and gyrenta, so it must be stopped before they are
    // destroyed.
    const DetectDetach detach([this] { line.Stop(); });
    // The VeskGyr sensor misses the first request: the probe tries again.
    line.Add(DetectIgnoreFirst(1, KobbelSimulator::VeskGyrDevInfo(4711), seen));
    ASSERT_TRUE(line.Start(k4test::SysPath("/dev/JXSerialPort0")));

    // Taken before the run, so scan times stamped during it compare as equal or later.
    const QDateTime before = QDateTime::currentDateTime();
    const int mask = DetectMask({ 1, 2, 5, 14 });
    // The mask names four types, but only three sensors answer.
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::PORT_RS232_1, mask), cable), 0);
    EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_FINISHED);
    EXPECT_GE(detector.GetScanDate(), before);
    const QLinkedList<int> found = detector.GetAutodetectedDevices();
    ASSERT_EQ(found.size(), 3);
    const CMDCommon::EDeviceType types[]
        = { CMDCommon::DEVICE_TYPE_BRIXEL, CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR };
    int index = 0;
    // The expected order follows the type order of the mask.
    for (int id : found) {
        const CMDDeviceDescription* description = Described(id);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->m_eDeviceType, types[index++]);
        EXPECT_EQ(description->GetCommunicationPort(), CJXPort::PORT_RS232_1);
        EXPECT_GE(description->GetScanTime(), before);
        EXPECT_EQ(description->GetBluetoothAddress(), 0);
    }
    // Two recognised requests: the first was swallowed and the second answered, so the probe tried
    // again.
    EXPECT_EQ(seen->load(), 2);
    // The port was switched on first and every probe closed it again.
    EXPECT_TRUE(DetectSupplyWritten(REG_GPIO_BASE + 0x20));
    EXPECT_FALSE(cable.IsPortOpen());

    // Only the final event.
    DeliverEvents();
    // Only one event, because a cable run posts nothing for each device it finds. The device id of
    // that event is -100.
    ASSERT_EQ(receiver.events.size(), 1);
    EXPECT_EQ(receiver.events[0].deviceId, -100);
    EXPECT_EQ(receiver.events[0].taskId, 77);
    EXPECT_TRUE(receiver.events[0].values.IsClear());
    EXPECT_EQ(receiver.events[0].status, CJXEventSensor::TASK_STATUS_DONE);

    // A second run finds the same descriptions.
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::PORT_RS232_1, mask), cable), 0);
    // The second run finds the same ids, and the registry still holds three devices. Registering
    // found sensors again creates no duplicates.
    EXPECT_EQ(detector.GetAutodetectedDevices(), found);
    Q3ValueList<int> all;
    CMDDeviceManager::GetInstance()->GetAvailableDevices(all);
    EXPECT_EQ(all.count(), 3);
}

TEST_F(AutoDetectionTest, CableProbesWaitForThePowerOnAndCloseThePort)
{
    k4test::BrixelSimulator brixel;
    brixel.SetSoftwareType(-1024);
    k4test::GyrentaSimulator gyrenta;
    line.Add(brixel);
    line.Add(gyrenta);
    const DetectDetach detach([this] { line.Stop(); });
    line.Add(KobbelSimulator::VeskGyrDevInfo(4711));
    ASSERT_TRUE(line.Start(k4test::SysPath("/dev/JXSerialPort0")));
    struct Case {
        int type;
        int elapsed;
        QList<int> waits;
        bool found;
    };
    // The expected wait is what remains of the type's power-on time after the elapsed time: 1500 -
    // 200 = 1300, 3000 - 200 = 2800 and 2500 - 200 = 2300. When the elapsed time reaches the
    // power-on time there is no wait. The last two types find nothing and wait for nothing.
    const Case cases[] = {
        { 1, 200, { 1300 }, true },
        { 1, 2000, {}, true },
        { 2, 200, { 2800 }, true },
        { 2, 3000, {}, true },
        { 14, 200, { 2300 }, true },
        { 14, 2600, {}, true },
        { 5, 0, {}, false },
        { 12, 0, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " after " << c.elapsed);
        DetectClearSleeps();
        // Each case opens the port itself, because a probe closes it whether or not it finds a
        // sensor.
        ASSERT_TRUE(cable.OpenPort(CJXPort::PORT_RS232_1, CMDCommunicationParameters(), 0, QString(), 0));
        const int id = detector.DetectCableDevice(cable, c.type, c.elapsed);
        EXPECT_EQ(id >= 0, c.found);
        EXPECT_EQ(DetectWaits(), c.waits);
        EXPECT_FALSE(cable.IsPortOpen());
    }
}

TEST_F(AutoDetectionTest, CableAnswersThatDoNotRecogniseASensor)
{
    k4test::BrixelSimulator brixel;
    k4test::GyrentaSimulator gyrenta;
    std::atomic<int> veskRequests { 0 };
    // Set here, read on the line's thread.
    std::atomic<KobbelSimulator::VeskGyrFault> veskFault { KobbelSimulator::VeskGyrFault::NONE };
    line.Add(brixel);
    line.Add(gyrenta);
    const DetectDetach detach([this] { line.Stop(); });
    // The responder is rebuilt for each request from the current fault, so an arrange step takes
    // effect on the very next probe.
    line.Add([&](QByteArray& pending) {
        return KobbelSimulator::VeskGyrDevInfo(1, veskFault.load(), &veskRequests)(pending);
    });
    ASSERT_TRUE(line.Start(k4test::SysPath("/dev/JXSerialPort0")));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        int type;
        bool found;
    };
    // The cases run in order and their arrangements accumulate. For example, "Gyrenta generation"
    // arranges nothing and relies on the version text set by "Gyrenta tail", after that case's
    // queued fault has been used up.
    const Case cases[] = {
        { "software type 0", [&] { brixel.SetSoftwareType(0); }, 1, false },
        { "software type 4", [&] { brixel.SetSoftwareType(4); }, 1, false },
        { "software type -9216", [&] { brixel.SetSoftwareType(-9216); }, 1, true },
        { "Brixel refusal", [&] { brixel.QueueFaults({ k4test::BrixelSimulator::Fault::NAK }); }, 1, false },
        { "Brixel CRC", [&] { brixel.QueueFaults({ k4test::BrixelSimulator::Fault::CORRUPT_CRC }); }, 1,
            false },
        { "older generation",
            [&] {
                // left(49) cuts the text to its first 49 bytes.
                gyrenta.SetVersionText(
                    QByteArray("+GYRE_3 V1.00  GYRENTA SENSOR      SN 00000001     ").left(49));
            },
            2, false },
        { "identifier in lower case",
            [&] {
                gyrenta.SetVersionText(
                    QByteArray("+gyre_4 V2.10  GYRENTA SENSOR      SN 00004711     ").left(49));
            },
            2, false },
        { "Gyrenta tail",
            [&] {
                gyrenta.SetVersionText(
                    QByteArray("+GYRE_4 V2.10  GYRENTA SENSOR      SN 00004711     ").left(49));
                gyrenta.QueueFaults({ k4test::GyrentaSimulator::Fault::CORRUPT_TAIL });
            },
            2, false },
        { "Gyrenta generation", [] {}, 2, true },
        { "Vesk class", [&] { veskFault = KobbelSimulator::VeskGyrFault::VESK_CLASS; }, 14, false },
        { "other TCN", [&] { veskFault = KobbelSimulator::VeskGyrFault::OTHER_TCN; }, 14, false },
        { "Vesk CRC", [&] { veskFault = KobbelSimulator::VeskGyrFault::BAD_CRC; }, 14, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        veskRequests = 0;
        // An elapsed time of 5000 ms is past every power-on time, so no case waits.
        EXPECT_EQ(detector.DetectCableDevice(cable, c.type, 5000) >= 0, c.found);
        EXPECT_FALSE(cable.IsPortOpen());
        if (c.type == 14) {
            // Both attempts were answered, and refused.
            EXPECT_EQ(veskRequests.load(), 2);
        }
    }
}

TEST_F(AutoDetectionTest, SilentCableSensorsThroughTheWorker)
{
    // The worker's detection is the test's quick one.
    {
        QMutexLocker locker(&CMDAutoDetectionController::s_LockPrivate);
        // The worker takes its controller from this singleton, so the worker's run uses the quick
        // controller. No sensor was added to the line, so every probe goes unanswered.
        CMDAutoDetectionController::s_pInstancePrivate = new DetectQuickController;
    }
    // A short idle time-out, so the supply is switched off soon after the run.
    CMDCpuTaskThread::s_iDetectionIdleTimeout = 300;
    ASSERT_TRUE(line.Start(k4test::SysPath("/dev/JXSerialPort0")));
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    ASSERT_NE(model, nullptr);
    model->SetAutodetectEventReceiver(&receiver);
    Q3ValueList<CMDCommon::EDeviceType> types;
    types << CMDCommon::DEVICE_TYPE_BRIXEL << CMDCommon::DEVICE_TYPE_GYRENTA;
    const int taskId = model->AutoDetectDevices(CJXPort::PORT_RS232_1, types);
    ASSERT_GT(taskId, 0);
    // A second request for the same port while the first is still pending is refused with -4.
    EXPECT_EQ(model->AutoDetectDevices(CJXPort::PORT_RS232_1, types), -4);
    ASSERT_TRUE(receiver.WaitForEvents(1));
    EXPECT_EQ(receiver.events[0].deviceId, -100);
    EXPECT_EQ(receiver.events[0].taskId, taskId);
    EXPECT_EQ(model->GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_FINISHED);
    EXPECT_EQ(model->GetNumberOfDetectedDevices(), 0);
    // Both probes were sent.
    EXPECT_TRUE(line.Received().contains('\x18'));
    // Each probe's bytes are found among the bytes the line received.
    EXPECT_TRUE(line.Received().contains(QByteArray("\0\0\0", 3)));
    bool on = false;
    EXPECT_TRUE(unit->GetPortPower(on, CJXPort::PORT_RS232_1));
    EXPECT_TRUE(on);
    // Powered until the worker's idle time-out after the detection.
    ASSERT_TRUE(DetectWaitUntil([&] { return unit->GetPortPower(on, CJXPort::PORT_RS232_1) && !on; }));
    // Switching the supply off writes the clear register at offset 0x2C; switching it on wrote
    // offset 0x20.
    EXPECT_TRUE(DetectSupplyWritten(REG_GPIO_BASE + 0x2C));
    // No further event arrives within 50 ms.
    EXPECT_FALSE(receiver.WaitForEvents(2, 50));
}

TEST_F(AutoDetectionTest, ARunEndingAtOnceStaysFinished)
{
    // With no type to probe the worker ends the run as soon as it has the
    // task, often before the model's call returns: the model's queued mark
    // must never overwrite the finished status that follows.
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    ASSERT_NE(model, nullptr);
    model->SetAutodetectEventReceiver(&receiver);
    // Repeated 20 times because the order of the worker's finish and the model's queued mark
    // varies from run to run. The receiver's event count grows by one per run.
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_GT(model->AutoDetectDevices(CJXPort::PORT_RS232_1, Q3ValueList<CMDCommon::EDeviceType>()), 0);
        ASSERT_TRUE(receiver.WaitForEvents(run));
        EXPECT_EQ(model->GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_FINISHED);
    }
}

TEST_F(AutoDetectionTest, BluetoothProbesPutTheBoxIntoTheSensorsMode)
{
    k4test::GyrentaSimulator gyrenta;
    box.SetSensor(&gyrenta);
    const DetectDetach detach([this] { box.SetSensor(nullptr); });
    ASSERT_TRUE(StartBox());
    // LED handling is enabled so that the probe can see the scan LED blink.
    CJXHardwareBluetooth::SetBluetoothLedHandling(true);
    const QString name = DetectBoxName(" 7");
    ScanFinds("Scanning ...\n" + DetectScanLine(DETECT_ADDRESS_A, name));
    const QDateTime before = QDateTime::currentDateTime();
    // The mask is 2 + 4 = 6: one Brixel probe and one Gyrenta probe of the single scanned box.
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 1, 2 })), radio), 0);

    // The Brixel probe: OEM sensor mode, the request twice (nobody answers
    // it), then the Gyrenta probe.
    EXPECT_EQ(detector.probes, (QList<QPair<QString, int>>({ { name, 1 }, { name, 2 } })));
    const QList<QByteArray> bodies = box.Bodies();
    EXPECT_EQ(bodies, QList<QByteArray>({ "VERS", "OEM_SEN", "VERS", "GYR_MOD" }));
    EXPECT_EQ(box.Mode(), "GYR_MOD");
    EXPECT_EQ(gyrenta.Requests().size(), 1);
    // One bind per probe, so the link is set up afresh for each probe.
    EXPECT_EQ(service.Count("rfcomm bind rfcomm0 "
                  + CJXBluetoothPinManager::GetBluetoothAddressString(DETECT_ADDRESS_A)),
        2);
    // A pause of a second after each probe; the link dropped, Bluetooth kept.
    EXPECT_EQ(DetectWaits(), QList<int>({ 1000, 1000 }));
    EXPECT_FALSE(radio.IsPortOpen());
    EXPECT_TRUE(radio.IsBluetoothStarted());

    const QLinkedList<int> found = detector.GetAutodetectedDevices();
    ASSERT_EQ(found.size(), 1);
    const CMDDeviceDescription* description = Described(found.first());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->m_eDeviceType, CMDCommon::DEVICE_TYPE_GYRENTA);
    EXPECT_EQ(description->GetCommunicationPort(), CJXPort::EPort(256));
    EXPECT_EQ(description->GetBluetoothAddress(), DETECT_ADDRESS_A);
    EXPECT_EQ(description->GetBluetoothName(), name);
    EXPECT_GE(description->GetScanTime(), before);
    // One event for the new device, then the final one.
    DeliverEvents();
    // Two events: one for the new device and the final one. Both carry -100 and the task id.
    ASSERT_EQ(receiver.events.size(), 2);
    for (const SensorEventReceiver::Received& event : receiver.events) {
        EXPECT_EQ(event.deviceId, -100);
        EXPECT_EQ(event.taskId, 77);
    }
    // The scan LED blinked while probing and is steady again.
    EXPECT_TRUE(detector.ledBlinking);
    // Blinking is off again and the LED is on.
    EXPECT_EQ(unit->GetLedsBlinkingMask() & CJXHardwareBluetooth::BLUETOOTH_LED, 0);
    EXPECT_NE(unit->GetLedsOnMask() & CJXHardwareBluetooth::BLUETOOTH_LED, 0);
}

TEST_F(AutoDetectionTest, AnyVeskKindBehindABoxIsRegisteredAsVeskGyr)
{
    std::atomic<int> requests { 0 };
    box.SetSensorResponder(
        KobbelSimulator::VeskGyrDevInfo(99, KobbelSimulator::VeskGyrFault::NONE, &requests));
    ASSERT_TRUE(StartBox());
    const QString name = DetectBoxName(" 9");
    ScanFinds(DetectScanLine(DETECT_ADDRESS_A, name));
    // The mask holds only bit 12 (4096), yet the description comes out as VeskGyr, matching the
    // test's name.
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 12 })), radio), 0);
    EXPECT_EQ(requests.load(), 1);
    // Three box commands and one sensor request for the whole probe.
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "BRATE4", "PPLUS" }));
    ASSERT_EQ(detector.GetNumberOfAutodetectedDevices(), 1);
    const CMDDeviceDescription* description = Described(detector.GetAutodetectedDevices().first());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->m_eDeviceType, CMDCommon::DEVICE_TYPE_VESKGYR);
    // No pause after a VeskGyr probe.
    EXPECT_TRUE(DetectWaits().isEmpty());

    // Answers of another class, TCN or CRC are no sensor.
    for (KobbelSimulator::VeskGyrFault fault : { KobbelSimulator::VeskGyrFault::VESK_CLASS,
             KobbelSimulator::VeskGyrFault::OTHER_TCN, KobbelSimulator::VeskGyrFault::BAD_CRC }) {
        // Each fault is tried against a second address.
        box.SetSensorResponder(KobbelSimulator::VeskGyrDevInfo(99, fault));
        const CJXBluetoothItem device(
            CJXPort::EPort(256), DETECT_ADDRESS_B, name, QDateTime::currentDateTime());
        EXPECT_EQ(detector.DetectBluetoothVeskGyrDevice(radio, device), -1);
        EXPECT_FALSE(radio.IsPortOpen());
    }
}

TEST_F(AutoDetectionTest, KnownBluetoothDevicesAreMatchedByAddressNameAndType)
{
    k4test::GyrentaSimulator gyrenta;
    box.SetSensor(&gyrenta);
    const DetectDetach detach([this] { box.SetSensor(nullptr); });
    ASSERT_TRUE(StartBox());
    const QString connectedName = DetectBoxName(" 1");
    const QString renamedName = DetectBoxName(" 2");
    const int connected = RegisterKnown(CMDCommon::DEVICE_TYPE_GYRENTA, DETECT_ADDRESS_A, connectedName);
    const int renamed
        = RegisterKnown(CMDCommon::DEVICE_TYPE_GYRENTA, DETECT_ADDRESS_B, DetectBoxName(" old"));
    const int missing = RegisterKnown(CMDCommon::DEVICE_TYPE_GYRENTA, 0x774433221100LL, DetectBoxName(" 3"));
    ASSERT_GE(connected, 0);
    ASSERT_GE(missing, 0);
    // Device A is linked on rfcomm3; B answers under a new name.
    service.SetAnswer("rfcomm",
        CommandServiceSimulator::Exit(0,
            "rfcomm3: " + CJXBluetoothPinManager::GetBluetoothAddressString(DETECT_ADDRESS_A).toLatin1()
                + " channel 1 connected [tty-attached]\n"));
    // A scans under its registered name, B under a new one. The third registered address does not
    // appear in the scan.
    ScanFinds(
        DetectScanLine(DETECT_ADDRESS_A, connectedName) + DetectScanLine(DETECT_ADDRESS_B, renamedName));
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 2 })), radio), 0);

    // A was not probed; B was probed as a new device.
    EXPECT_EQ(detector.probes, (QList<QPair<QString, int>>({ { renamedName, 2 } })));
    const QLinkedList<int> found = detector.GetAutodetectedDevices();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.first(), connected);
    // Same type and address: the registry merged it into B's description.
    EXPECT_EQ(found.last(), renamed);
    EXPECT_TRUE(Described(connected)->IsAvialable());
    EXPECT_TRUE(Described(connected)->GetScanTime().isValid());
    // A registered device that the scan did not report is marked unavailable.
    EXPECT_FALSE(Described(missing)->IsAvialable());
    // B was found again under its new name: available, renamed.
    EXPECT_TRUE(Described(renamed)->IsAvialable());
    EXPECT_EQ(Described(renamed)->GetBluetoothName(), renamedName);
    EXPECT_EQ(Described(renamed)->GetBluetoothAddress(), DETECT_ADDRESS_B);
    DeliverEvents();
    // Two events for the task.
    EXPECT_EQ(receiver.events.size(), 2);
}

TEST_F(AutoDetectionTest, AKnownDeviceProbedAgainIsAvailableOnlyAsItsOwnType)
{
    k4test::GyrentaSimulator gyrenta;
    box.SetSensor(&gyrenta);
    const DetectDetach detach([this] { box.SetSensor(nullptr); });
    ASSERT_TRUE(StartBox());
    const QString name = DetectBoxName(" 1");
    const int known = RegisterKnown(CMDCommon::DEVICE_TYPE_GYRENTA, DETECT_ADDRESS_A, name);
    ScanFinds(DetectScanLine(DETECT_ADDRESS_A, name));
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 2 })), radio), 0);
    EXPECT_EQ(detector.GetAutodetectedDevices(), QLinkedList<int>() << known);
    EXPECT_TRUE(Described(known)->IsAvialable());
    DeliverEvents();
    EXPECT_EQ(receiver.events.size(), 2);

    // Known as a Gyrenta, found as a VeskGyr sensor.
    box.SetSensorResponder(KobbelSimulator::VeskGyrDevInfo(5));
    // The second run's events are counted from an empty list.
    receiver.events.clear();
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 2, 14 })), radio), 0);
    const QLinkedList<int> found = detector.GetAutodetectedDevices();
    ASSERT_EQ(found.size(), 1);
    // A new description is made, and the Gyrenta description of the same address becomes
    // unavailable.
    EXPECT_NE(found.first(), known);
    EXPECT_EQ(Described(found.first())->m_eDeviceType, CMDCommon::DEVICE_TYPE_VESKGYR);
    EXPECT_FALSE(Described(known)->IsAvialable());
    DeliverEvents();
    EXPECT_EQ(receiver.events.size(), 1);
}

TEST_F(AutoDetectionTest, ExtendedModeAndScanOutputChooseWhatIsProbed)
{
    // Only ex-prefixed box names are probed.
    ASSERT_TRUE(CMDSensorModel::SetExMode(CMDSensorModel::EX_MODE_EX_ONLY));
    ASSERT_TRUE(StartBox());
    const QString plain = DetectBoxName(" 1");
    const QString ex = QString::fromLatin1(CJXBluetoothName::GetEXKobbelPrefixName()) + " 2";
    // The scan output mixes malformed lines with the two well-formed ones: a bare word, a short
    // address, non-hex digits, empty fields and a 300-character line. Only the ex-named
    // well-formed line leads to a probe.
    ScanFinds("Scanning ...\n\tgarbage\n\t00:11\tKORV\n" + DetectScanLine(DETECT_ADDRESS_A, plain)
        + "zz:zz:zz:zz:zz:zz\t" + ex.toLatin1() + "\n\t\t\n" + DetectScanLine(DETECT_ADDRESS_B, ex)
        + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 1 })), radio), 0);
    EXPECT_EQ(detector.probes, (QList<QPair<QString, int>>({ { ex, 1 } })));
    // No sensor sits behind the box, so the probe registers nothing.
    EXPECT_EQ(detector.GetNumberOfAutodetectedDevices(), 0);
    // The plain box is never bound.
    EXPECT_EQ(service.Count("rfcomm bind rfcomm0 "
                  + CJXBluetoothPinManager::GetBluetoothAddressString(DETECT_ADDRESS_A)),
        0);

    // Mode 2 keeps only the others.
    DeleteDeviceLayer();
    // With the opposite mode only the plain name is probed.
    ASSERT_TRUE(CMDSensorModel::SetExMode(CMDSensorModel::EX_MODE_NON_EX_ONLY));
    detector.probes.clear();
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::EPort(256), DetectMask({ 1 })), radio), 0);
    EXPECT_EQ(detector.probes, (QList<QPair<QString, int>>({ { plain, 1 } })));
}

TEST_F(AutoDetectionTest, BluetoothProbesNeedAnAdapterBox)
{
    ASSERT_TRUE(StartBox());
    struct Case {
        const char* prefix;
        int type;
    };
    // A Slopira passes the Brixel probe's name test but has no box to set up.
    const Case cases[] = {
        { CJXBluetoothName::GetSlopiraPrefixName(), 1 },
        { CJXBluetoothName::GetSlopiraPrefixName(), 2 },
        { CJXBluetoothName::GetSlopiraPrefixName(), 14 },
        { CJXBluetoothName::GetVeskPrefixName(), 1 },
        { CJXBluetoothName::GetVeskPrefixName(), 12 },
        { CJXBluetoothName::GetKobbelPrefixName(), 6 },
    };
    // Every case returns -1 without a command reaching the box and without an rfcomm bind.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefix << " " << c.type);
        DetectClearSleeps();
        const CJXBluetoothItem device(
            CJXPort::EPort(256), DETECT_ADDRESS_A, QString(c.prefix) + " 1", QDateTime::currentDateTime());
        EXPECT_EQ(detector.DetectBluetoothDevice(radio, device, c.type), -1);
        const bool slopiraBrixel
            = QString(c.prefix) == CJXBluetoothName::GetSlopiraPrefixName() && c.type < 3;
        // Only the Slopira name with types 1 and 2 passes the name test, and it still takes the
        // one-second pause after the probe.
        EXPECT_EQ(DetectWaits(), slopiraBrixel ? QList<int>({ 1000 }) : QList<int>());
    }
    EXPECT_TRUE(box.Received().isEmpty());
    EXPECT_EQ(service.Count("rfcomm bind rfcomm0 "
                  + CJXBluetoothPinManager::GetBluetoothAddressString(DETECT_ADDRESS_A)),
        0);
}

TEST_F(AutoDetectionTest, BrokenBoxAnswersEndTheProbe)
{
    k4test::GyrentaSimulator gyrenta;
    box.SetSensor(&gyrenta);
    const DetectDetach detach([this] { box.SetSensor(nullptr); });
    ASSERT_TRUE(StartBox());
    const CJXBluetoothItem device(
        CJXPort::EPort(256), DETECT_ADDRESS_A, DetectBoxName(" 1"), QDateTime::currentDateTime());
    for (KobbelSimulator::Fault fault :
        { KobbelSimulator::Fault::CORRUPT_SUM, KobbelSimulator::Fault::REFUSE }) {
        // With a permanent fault, each Gyrenta probe sends VERS three times, gives up with -1 and
        // leaves the port closed.
        box.SetPermanentFault(fault);
        box.ClearRequests();
        EXPECT_EQ(detector.DetectBluetoothGyrenta(radio, device), -1);
        EXPECT_EQ(box.Bodies().count("VERS"), 3);
        EXPECT_FALSE(radio.IsPortOpen());
    }
    // A sensor behind the box that answers with a damaged tail.
    box.SetPermanentFault(KobbelSimulator::Fault::NONE);
    // The queued tail fault spoils only the next answer. The first probe fails and the second, on
    // the same box, succeeds.
    gyrenta.QueueFaults({ k4test::GyrentaSimulator::Fault::CORRUPT_TAIL });
    EXPECT_EQ(detector.DetectBluetoothGyrenta(radio, device), -1);
    EXPECT_EQ(detector.DetectBluetoothGyrenta(radio, device) >= 0, true);
    // Asking for a device mode for this type returns -2.
    EXPECT_EQ(detector.SetBluetoothDeviceMode(radio, device, CMDCommon::DEVICE_TYPE_DUNVETH), -2);
}

TEST_F(AutoDetectionTest, AbortEndsTheRunIdleWithItsEvent)
{
    // Nothing runs: at once.
    detector.AbortAutoDetection();
    EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_IDLE);

    g_detectRealWait = m_savedWait;
    g_detectWaiting = false;
    // A power-on wait of 60 s keeps the Brixel probe inside the abortable wait until the abort,
    // because the signalling wait calls the real one.
    CMDAutoDetectionController::s_pfnSleepUntilAbortMs = DetectSignalWait;
    CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = 60000;
    ASSERT_TRUE(line.Start(k4test::SysPath("/dev/JXSerialPort0")));
    std::atomic<int> result { 1 };
    // Run on its own thread, because ExecuteTask blocks on the test's thread until the run ends.
    std::thread run([&] {
        result = detector.ExecuteTask(DetectionTask(CJXPort::PORT_RS232_1, DetectMask({ 1, 2 })), cable);
    });
    ASSERT_TRUE(DetectWaitForWaiting());
    // Marking the run queued while it runs leaves the status at running.
    detector.SetAutodectionStatusTaskInQueue();
    EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_RUNNING);
    detector.AbortAutoDetection();
    run.join();
    // An aborted run returns -17.
    EXPECT_EQ(result.load(), -17);
    // Not busy for good: the next request is accepted, and the listeners
    // hear that the run is over.
    EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_IDLE);
    // The Brixel probe gave up before sending; the Gyrenta probe never ran.
    EXPECT_TRUE(line.Received().isEmpty());
    DeliverEvents();
    ASSERT_EQ(receiver.events.size(), 1);
    EXPECT_EQ(receiver.events.at(0).deviceId, CMDAutoDetectionController::DETECTION_DEVICE_ID);
    EXPECT_EQ(receiver.events.at(0).taskId, 77);

    // The next run starts afresh.
    CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = 0;
    // The mask is bit 5 (32). The run finds nothing and ends finished.
    EXPECT_EQ(detector.ExecuteTask(DetectionTask(CJXPort::PORT_RS232_1, DetectMask({ 5 })), cable), 0);
    EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_FINISHED);
}

TEST_F(AutoDetectionTest, WithoutTheBluetoothServiceTheRunEndsIdleWithItsEvent)
{
    // Without the hardware object there is no Bluetooth service.
    CJXSingleton<CJXHardware>::GetInstance()->DeInitialize();
    ASSERT_EQ(CJXHardware::GetHardwareBluetooth(), nullptr);
    for (CJXPort::EPort port : { CJXPort::PORT_RS232_1, CJXPort::EPort(256) }) {
        SCOPED_TRACE(port);
        receiver.events.clear();
        // The run is marked queued first, so the test can see that the failing run sets the status
        // back to idle.
        detector.SetAutodectionStatusTaskInQueue();
        // Both the cable port and the radio port give up with -3 before scanning or probing.
        EXPECT_EQ(
            detector.ExecuteTask(DetectionTask(port, DetectMask({ 1 })), port == 256 ? radio : cable), -3);
        EXPECT_EQ(detector.GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_IDLE);
        EXPECT_FALSE(detector.GetScanDate().isValid());
        DeliverEvents();
        ASSERT_EQ(receiver.events.size(), 1);
        EXPECT_EQ(receiver.events.at(0).deviceId, CMDAutoDetectionController::DETECTION_DEVICE_ID);
        EXPECT_EQ(receiver.events.at(0).taskId, 77);
    }
    // Neither run sent any command to the service.
    EXPECT_TRUE(service.Commands().isEmpty());

    // Through the model and the worker: each request is taken and answered.
    receiver.events.clear();
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    ASSERT_NE(model, nullptr);
    model->SetAutodetectEventReceiver(&receiver);
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        // Two requests one after another, each accepted and answered with its event, so a failed
        // run does not leave the model busy.
        ASSERT_GT(model->AutoDetectDevices(CJXPort::PORT_RS232_1, Q3ValueList<CMDCommon::EDeviceType>()), 0);
        ASSERT_TRUE(receiver.WaitForEvents(request));
        EXPECT_EQ(model->GetAutodetectionStatus(), CMDAutoDetectionController::STATUS_IDLE);
    }
}

TEST_F(AutoDetectionTest, EventsNeedAReceiverAndTimesFollowTheType)
{
    MessageLog log;
    // A null event is refused and logged once.
    EXPECT_FALSE(detector.PostEventSensor(nullptr));
    EXPECT_EQ(log.Count("CMDAutoDetectionController::PostEventSensor() null sensor event!"), 1);
    detector.SetAutodetectEventReceiver(nullptr);
    // With no receiver the event is refused and logged.
    EXPECT_FALSE(detector.PostEventSensor(new CJXEventSensor()));
    EXPECT_EQ(log.Count("CMDAutoDetectionController::PostEventSensor() -  null event receiver!"), 1);
    detector.SetAutodetectEventReceiver(&receiver);
    EXPECT_TRUE(detector.PostEventSensor(new CJXEventSensor()));

    // Set explicitly because SetUp zeroed them, so the expected values are nonzero and the two can
    // be told apart.
    CMDKobbelDeviceController::s_iShortInitTimeMs = 1500;
    CMDKobbelDeviceController::s_iLongInitTimeMs = 3000;
    // Per type, 0 to 17: 1500 for 1, 14 and 16; 0 for 3, 11, 12, 13 and 15; 3000 for every other
    // type.
    for (int type = 0; type <= 17; ++type) {
        int expected = 3000;
        if (type == 1 || type == 14 || type == 16)
            expected = 1500;
        else if (type == 3 || type == 11 || type == 12 || type == 13 || type == 15)
            expected = 0;
        EXPECT_EQ(detector.GetDeviceInitTime(type), expected) << type;
    }
}
