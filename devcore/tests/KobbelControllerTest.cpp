/*
 * Tests the Kobbel device controller against a simulated box that listens on the cable port's
 * device file. A simulated MCU daemon and a zero-filled register file also sit in the test
 * sysroot. SetUp prepares the sysroot, starts the daemon, initializes the hardware singleton and
 * then starts the box. It also swaps the sleep hook that all controllers share for a recorder, so
 * pauses are logged instead of waited. Each test calls InitializeKobbel or ExecuteChargeState,
 * then checks the request bodies the box saw, its mode and baud code, and the version and line
 * settings the controller kept.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/kobbel/KobbelSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

using k4test::KobbelSimulator;
using namespace devtest;

namespace {

// Guards g_kobbelSleeps, which the sleep hook appends to and the tests read through KobbelSleeps.
std::mutex g_kobbelSleepMutex;
// Holds every pause length in milliseconds requested through the hook since SetUp cleared it. The
// charge test looks for 100 here.
QList<int> g_kobbelSleeps;

// Records the controllers' pauses and does not wait.
void KobbelRecordSleep(int ms)
{
    std::lock_guard<std::mutex> lock(g_kobbelSleepMutex);
    g_kobbelSleeps << ms;
}

// Returns a copy taken under the lock, so the caller can inspect it without holding the mutex.
QList<int> KobbelSleeps()
{
    std::lock_guard<std::mutex> lock(g_kobbelSleepMutex);
    return g_kobbelSleeps;
}

// Creates the sysroot's /dev/mem and sizes it so that a full 4096-byte page at REG_CLOCK_BASE lies
// inside the file. Returns false if open or ftruncate fails, and closes the descriptor in either
// case.
bool KobbelMakeRegisterDevice()
{
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    // O_TRUNC empties any earlier file, so ftruncate grows it with zero bytes only.
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

// Reads a silent box only once per request.
class KobbelQuickController : public CMDKobbelDeviceController {
public:
    // With one try per request, each of the three init attempts sends exactly one VERS, as
    // ASilentBoxGivesTheLastTransmissionError expects.
    int GetNumberOfTransmissionTries() const override { return 1; }
};

} // namespace

// The box simulator on the cable port's device and a connection of that port.
class KobbelControllerTest : public DeviceLayerTest {
protected:
    // The hook is swapped and the record cleared as the last steps, so each test starts with an
    // empty list of pauses.
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        const QString data = k4test::Sysroot() + "/data";
        QDir().mkpath(data);
        qputenv("DBDIR", data.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(KobbelMakeRegisterDevice());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        ASSERT_TRUE(box.Start(k4test::SysPath("/dev/JXSerialPort0")));
        // The hook is static and shared by every CMDBaseDeviceController, so the real one is saved
        // here and put back in TearDown.
        m_savedSleep = CMDBaseDeviceController::s_pfnSleepMs;
        CMDBaseDeviceController::s_pfnSleepMs = KobbelRecordSleep;
        std::lock_guard<std::mutex> lock(g_kobbelSleepMutex);
        g_kobbelSleeps.clear();
    }
    // The minimum version limit is static and RefusalsAndFailures raises it to 300, so it is reset
    // to 0 here for later tests.
    void TearDown() override
    {
        connection.ClosePort();
        CMDBaseDeviceController::s_pfnSleepMs = m_savedSleep;
        DeviceLayerTest::TearDown();
        CMDSensorModel::SetKobbelMinVersionLimit(0);
        box.Stop();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    k4test::McuDaemonSimulator daemon;
    KobbelSimulator box;
    CJXBTResetManager resetManager;
    // resetManager is declared before connection, so it is constructed first and destroyed after
    // it.
    CMDActiveConnectionManager connection { CJXPort::PORT_RS232_1, resetManager };
    // Stays null until SetUp stores the real hook.
    void (*m_savedSleep)(int) = nullptr;
};

// For each case, the test sets the box's version text and expects the listed return value, request
// bodies, baud rate on both the controller and the port, and parsed version.
TEST_F(KobbelControllerTest, EachSensorTypeGetsItsModeAndLine)
{
    struct Case {
        CMDCommon::EDeviceType type;
        QByteArray version;
        QList<QByteArray> requests;
        int result;
        int baud;
    };
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_BRIXEL, "Version 3.04", { "VERS", "OEM_SEN" }, 0, 9600 },
        { CMDCommon::DEVICE_TYPE_GYRENTA, "Version 3.04", { "VERS", "GYR_MOD" }, 0, 9600 },
        { CMDCommon::DEVICE_TYPE_PX62, "Version 2.00", { "VERS", "OEM_SEN" }, 0, 9600 },
        { CMDCommon::DEVICE_TYPE_MITUTOYO, "Version 2.09", { "VERS" }, -5, 9600 },
        { CMDCommon::DEVICE_TYPE_MITUTOYO, "Version 2.10", { "VERS", "PPLUS" }, 0, 9600 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, "Version 2.05", { "VERS", "PASS" }, 0, 115200 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, "Version 3.04", { "VERS", "BRATE4", "PPLUS" }, 0, 115200 },
        { CMDCommon::DEVICE_TYPE_TN8, "Version 2.10", { "VERS", "BRATE4", "PPLUS" }, 0, 115200 },
        // A version text without a number reads as version 0.
        { CMDCommon::DEVICE_TYPE_GYRENTA, "Version x", { "VERS", "GYR_MOD" }, 0, 9600 },
    };
    CMDKobbelDeviceController controller;
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's type and version text.
        SCOPED_TRACE(testing::Message() << c.type << " " << c.version.constData());
        box.ClearRequests();
        box.SetVersionText(c.version);
        // One controller serves all cases. Each call reads the version again, so the expected
        // values never depend on the case before.
        EXPECT_EQ(controller.InitializeKobbel(connection, c.type), c.result);
        EXPECT_EQ(box.Bodies(), c.requests);
        EXPECT_EQ(controller.GetSensorCommunicationParams().GetBaudRate(), c.baud);
        EXPECT_EQ(connection.GetSerialPort().GetCommunicationParameters().GetBaudRate(), c.baud);
        // mid(8) drops the eight-character "Version " prefix. "3.04" becomes "304", which gives
        // 304. "x" fails toInt and gives 0, as the case comment says.
        QByteArray digits = c.version.mid(8);
        EXPECT_EQ(controller.GetKobbelVersion(), digits.replace(".", "").toInt());
        if (c.result == 0) {
            // After a success, the box's mode is the last request, for example PPLUS after BRATE4.
            EXPECT_EQ(box.Mode(), c.requests.last());
        }
    }
    // The 9600 cases send no BRATE4, so the box still holds the '4' code left by the last BRATE4
    // case.
    EXPECT_EQ(box.BaudCode(), '4');
    // Every request was framed right.
    for (const KobbelSimulator::Request& request : box.Requests())
        EXPECT_TRUE(request.checkOk);
}

// Covers unserved types, retries after faulty answers, the minimum version and an abort request.
TEST_F(KobbelControllerTest, RefusalsAndFailures)
{
    CMDKobbelDeviceController controller;
    // Types the box does not serve, before anything is opened.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_DUNVETH), -2);
    // -2 comes back before the port is opened, as IsPortOpen and the box's empty receive buffer
    // show.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_VESK), -2);
    EXPECT_FALSE(connection.IsPortOpen());
    EXPECT_TRUE(box.Received().isEmpty());
    // The version stays -1 while none has been read.
    EXPECT_EQ(controller.GetKobbelVersion(), -1);

    // A refused mode request is tried three times, each after a version request.
    box.QueueFaults({ KobbelSimulator::Fault::NONE, KobbelSimulator::Fault::REFUSE,
        KobbelSimulator::Fault::NONE, KobbelSimulator::Fault::CORRUPT_SUM, KobbelSimulator::Fault::NONE,
        KobbelSimulator::Fault::GARBAGE });
    // The queued faults apply one per request: each VERS is answered, and the three OEM_SEN
    // requests meet a refusal, a bad checksum and garbage in turn. All three attempts fail, so no
    // mode is set.
    EXPECT_LT(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_BRIXEL), 0);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "OEM_SEN", "VERS", "OEM_SEN", "VERS", "OEM_SEN" }));
    EXPECT_TRUE(box.Mode().isEmpty());

    // A refused baud-rate change skips the mode request of that attempt.
    box.ClearRequests();
    box.QueueFaults({ KobbelSimulator::Fault::NONE, KobbelSimulator::Fault::REFUSE });
    // VERS passes and BRATE4 is refused, which ends the first attempt without PPLUS. The second
    // attempt sends all three requests and succeeds.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_VESKGYR), 0);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "BRATE4", "VERS", "BRATE4", "PPLUS" }));

    // The lowest accepted version.
    DeleteDeviceLayer();
    // The limit is static, so it holds until TearDown resets it to 0.
    ASSERT_TRUE(CMDSensorModel::SetKobbelMinVersionLimit(300));
    box.ClearRequests();
    box.SetVersionText("Version 2.99");
    // Version 2.99 parses to 299, which is below the limit of 300. The call gives -5 after a
    // single VERS, with no retry, and the version read is still stored.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_GYRENTA), -5);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS" }));
    EXPECT_EQ(controller.GetKobbelVersion(), 299);

    // An abort request: nothing is sent.
    box.ClearRequests();
    controller.SetAbort(true);
    // With abort set, the call returns -17 before any request is sent.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_GYRENTA), -17);
    EXPECT_TRUE(box.Bodies().isEmpty());
}

TEST_F(KobbelControllerTest, ASilentBoxGivesTheLastTransmissionError)
{
    KobbelQuickController controller;
    box.SetPermanentFault(KobbelSimulator::Fault::SILENT);
    // None of the three VERS requests is answered, and -7, the last transmission error, is both
    // the result and the stored version.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_GYRENTA), -7);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "VERS", "VERS" }));
    EXPECT_EQ(controller.GetKobbelVersion(), -7);
    // A refused version request is no version either.
    box.ClearRequests();
    box.SetPermanentFault(KobbelSimulator::Fault::REFUSE);
    // A refused version request gives -5, the same code as a version below the limit, after three
    // attempts.
    EXPECT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_GYRENTA), -5);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "VERS", "VERS" }));
}

TEST_F(KobbelControllerTest, ChargeIsReadFromVersion304On)
{
    CMDKobbelDeviceController controller;
    int charge = 7;
    // No version read yet.
    EXPECT_EQ(controller.ExecuteChargeState(connection, charge), -1);
    EXPECT_EQ(charge, -1);

    box.SetVersionText("Version 3.03");
    ASSERT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_BRIXEL), 0);
    box.ClearRequests();
    charge = 7;
    // Version 3.03 parses to 303, which is below 304. The call gives -1 without sending CHARGE or
    // taking the 100 ms pause.
    EXPECT_EQ(controller.ExecuteChargeState(connection, charge), -1);
    EXPECT_EQ(charge, -1);
    EXPECT_TRUE(box.Bodies().isEmpty());
    EXPECT_FALSE(KobbelSleeps().contains(100));

    box.SetVersionText("Version 3.04");
    ASSERT_EQ(controller.InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_BRIXEL), 0);
    box.ClearRequests();
    // From 304 on, one CHARGE request is sent and a 100 ms pause goes through the hook. The box's
    // answer yields 85.
    EXPECT_EQ(controller.ExecuteChargeState(connection, charge), 0);
    EXPECT_EQ(charge, 85);
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "CHARGE" }));
    EXPECT_TRUE(KobbelSleeps().contains(100));

    // A critical battery is refused for want of a '%' and still reported.
    box.SetChargeText("CRITIICAL");
    // A reply without '%' is rejected with -5, yet charge is still set to -2.
    EXPECT_EQ(controller.ExecuteChargeState(connection, charge), -5);
    EXPECT_EQ(charge, -2);
    box.SetChargeText("CRITIICAL 3%");
    // With a '%' the reply is accepted, and charge is still -2 rather than the percentage.
    EXPECT_EQ(controller.ExecuteChargeState(connection, charge), 0);
    EXPECT_EQ(charge, -2);
}

TEST_F(KobbelControllerTest, InitTimesAndIdentity)
{
    // Passes the Bluetooth address and name to the constructor, and the getters return them
    // unchanged.
    CMDKobbelDeviceController controller(0x1122334455LL, "box");
    EXPECT_EQ(controller.GetBluetoothAddress(), 0x1122334455LL);
    EXPECT_EQ(controller.GetBluetoothName(), "box");
    // Types 1, 3, 14 and 16 take 1500 ms to initialize. Every other value from 0 to
    // DEVICE_TYPE_END takes 3000 ms.
    for (int type = 0; type <= CMDCommon::DEVICE_TYPE_END; ++type) {
        const bool fast = type == 1 || type == 3 || type == 14 || type == 16;
        EXPECT_EQ(controller.GetDeviceInitTime(CMDCommon::EDeviceType(type)), fast ? 1500 : 3000) << type;
    }
    // Only the baud rate differs from the default line: no parity, one stop bit, eight data bits,
    // all flags off and a 200 timeout.
    controller.SetCommunicationParams(57600);
    EXPECT_EQ(controller.GetSensorCommunicationParams(),
        CMDCommunicationParameters(57600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false,
            false, false, 200, false));
}
