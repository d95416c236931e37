// The sensor family of the couplings against the sensor the cable probe of
// the dimensions screen finds, and the spacing of the probes.

#include "DimensionsFixture.h"

#include "apps/shaft/shell/CSHProfileValues.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "hardware/CJXHardware.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimerEvent>

#include <fcntl.h>
#include <unistd.h>

namespace {

class DimensionsSensorTest : public DimensionsTest {
protected:
    void SetUp() override
    {
        DimensionsTest::SetUp();
        m_savedBrixelWait = CMDAutoDetectionController::s_iBrixelPowerOnWaitMs;
        m_savedGyrentaWait = CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs;
        m_savedVeskGyrWait = CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs;
        // Short, but not nothing: the model marks a detection queued only
        // after handing it to the port's worker, and a detection finished
        // before that would stay marked queued.
        CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = 300;
        CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs = 300;
        CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs = 300;
        radio.Begin();
        App()->SetEventReceivers();
        // The detection switches the cable port's supply through the
        // hardware object: the microcontroller daemon and the register page.
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(MakeRegisterPage());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
    }
    static bool MakeRegisterPage()
    {
        QDir().mkpath(k4test::SysPath("/dev"));
        const int fd = open(
            QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
        if (fd >= 0)
            close(fd);
        return made;
    }
    void TearDown() override
    {
        CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = m_savedBrixelWait;
        CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs = m_savedGyrentaWait;
        CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs = m_savedVeskGyrWait;
        radio.End();
        DimensionsTest::TearDown();
        gyrenta.Stop();
        daemon.Stop();
    }

    static void AllowProbes()
    {
        CJXSensorApplication::s_bAutodetectionInProgress = false;
        CJXSensorApplication::AutodetectionEventId(CJXSensorApplication::NO_AUTODETECTION);
    }
    // Opens the screen, whose first probe finds what is on the cable, and
    // waits until the detection has been handled.
    void OpenAndDetect()
    {
        AllowProbes();
        Open();
        WaitForDetection();
    }
    // Probes once more, now.
    void Detect()
    {
        AllowProbes();
        Screen()->slotProbeCable();
        WaitForDetection();
    }
    void WaitForDetection()
    {
        ASSERT_TRUE(k4test::WaitFor(
            [] {
                return CMDSensorModel::GetInstance()->GetAutodetectionStatus()
                    == CMDAutoDetectionController::STATUS_FINISHED
                    && CJXSensorApplication::AutodetectionEventId() == CJXSensorApplication::NO_AUTODETECTION;
            },
            20000));
    }
    // The event of a finished detection once more, with an id of its own.
    void RepeatDetectionEvent(int id = 777)
    {
        CJXSensorApplication::AutodetectionEventId(id);
        Screen()->OnSensor(-100, id, CJXValueSet(), true);
    }

    k4test::McuDaemonSimulator daemon;
    k4test::GyrentaSimulator gyrenta;
    devtest::RadioWaitsOff radio;

private:
    int m_savedBrixelWait = 1500;
    int m_savedGyrentaWait = 3000;
    int m_savedVeskGyrWait = 2500;
};

TEST_F(DimensionsSensorTest, AGyrentaOnTheCableIsOfferedAndTakenForEveryCoupling)
{
    ASSERT_TRUE(gyrenta.Start(k4test::SysPath("/dev/JXSerialPort0")));
    AddMachines(1);
    SetProfileInt("SYS_DETAILS_DEFAULT_SENSOR", -1);
    DimBoxAnswerer boxes;
    OpenAndDetect();
    EXPECT_EQ(boxes.texts, QStringList { "text 3431 text 3251" });
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 1);
    EXPECT_EQ(int(CouplingAt(3)->GetCouplingSensorType()), 1);
    EXPECT_EQ(Hint(), "text 3430");
    EXPECT_TRUE(FlagsOf(Control(), &CouplingAt(1)->GetDistFromSensorToLaser()) & 0x4000);
    EXPECT_EQ(CSHProfileInt("SYS_DETAILS_DEFAULT_SENSOR", -5), 1);
    // The id was reset: the same event asks no more.
    Screen()->OnSensor(-100, CJXSensorApplication::NO_AUTODETECTION, CJXValueSet(), true);
    EXPECT_EQ(boxes.texts.size(), 1);

    // The family in use now: no question.
    RepeatDetectionEvent();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), CJXSensorApplication::NO_AUTODETECTION);
}

TEST_F(DimensionsSensorTest, DecliningStopsTheProbingUntilTheTrainChanges)
{
    ASSERT_TRUE(gyrenta.Start(k4test::SysPath("/dev/JXSerialPort0")));
    DimBoxAnswerer boxes(CJXMessageBox::BUTTON_NO);
    OpenAndDetect();
    EXPECT_EQ(boxes.texts, QStringList { "text 3431 text 3251" });
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 3);
    EXPECT_FALSE(Screen()->m_bCableProbing);
    // Handled once: an event that carries the reset id asks no more.
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), CJXSensorApplication::NO_AUTODETECTION);
    Screen()->OnSensor(-100, CJXSensorApplication::NO_AUTODETECTION, CJXValueSet(), true);
    EXPECT_EQ(boxes.texts.size(), 1);
    for (int command : { CSHDimensions::MENU_ADD_MACHINE, CSHDimensions::MENU_DELETE_MACHINE,
             CSHDimensions::MENU_NEXT_COUPLING }) {
        SCOPED_TRACE(command);
        Screen()->m_bCableProbing = false;
        Screen()->OnMenu(command);
        EXPECT_TRUE(Screen()->m_bCableProbing);
    }
}

TEST_F(DimensionsSensorTest, DetectionsThatDoNotFitAskNothing)
{
    ASSERT_TRUE(gyrenta.Start(k4test::SysPath("/dev/JXSerialPort0")));
    DimBoxAnswerer boxes(CJXMessageBox::BUTTON_NO);
    OpenAndDetect();
    ASSERT_EQ(boxes.texts.size(), 1);

    // An event with another id: the pending id stays.
    CJXSensorApplication::AutodetectionEventId(555);
    Screen()->OnSensor(-100, 556, CJXValueSet(), true);
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), 555);

    // The sensor found on a radio port.
    const Q3ValueList<CMDDeviceDescription> found = CMDSensorModel::GetInstance()->GetAutodetectedDevices();
    ASSERT_FALSE(found.isEmpty());
    CMDDeviceDescription* description
        = CMDSensorModel::GetInstance()->GetDeviceDescription(found.first().GetId());
    ASSERT_NE(description, nullptr);
    description->StorePort(CJXPort::EPort(256));
    RepeatDetectionEvent();
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), CJXSensorApplication::NO_AUTODETECTION);

    // Nothing on the cable.
    gyrenta.Stop();
    Detect();
    EXPECT_TRUE(CMDSensorModel::GetInstance()->GetAutodetectedDevices().isEmpty());
    RepeatDetectionEvent();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 3);
}

TEST_F(DimensionsSensorTest, ProbesKeepTheirSpacingAcrossMidnight)
{
    DimTestClock clock;
    clock.now = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 50)).toMSecsSinceEpoch();
    CJXSystemClock::SetInstance(&clock);
    DimTestScreen* screen = Open();
    ASSERT_NE(screen->m_nProbeTimerId, 0);
    EXPECT_TRUE(screen->m_bCableProbing);
    // The first probe after 100 ms.
    ASSERT_TRUE(k4test::WaitFor([&] { return screen->m_tLastCableProbe == clock.monotonic; }));
    const qint64 first = clock.monotonic;

    auto tick = [&] {
        QTimerEvent tick(screen->m_nProbeTimerId);
        QCoreApplication::sendEvent(screen, &tick);
    };
    struct Step {
        qint64 forwardMs;
        qint64 dayForwardMs;
        bool probes;
    };
    // Ticks probe only 29 s after the last probe, whatever the time of day
    // does: it passes midnight, and later it is set back an hour.
    const Step steps[] = { { 3000, 3000, false }, { 26000, 26000, false }, { 1, 1, true },
        { 3000, 3000, false }, { 29001, -3600000, true }, { 10000, -3600000, false } };
    qint64 last = first;
    for (const Step& step : steps) {
        clock.monotonic += step.forwardMs;
        clock.now += step.dayForwardMs;
        tick();
        if (step.probes)
            last = clock.monotonic;
        EXPECT_EQ(screen->m_tLastCableProbe, last) << step.forwardMs;
    }

    // No probe while probing is off.
    clock.monotonic += 60000;
    screen->m_bCableProbing = false;
    tick();
    EXPECT_EQ(screen->m_tLastCableProbe, last);

    // Closed: the timer is gone; opened again within the spacing, no probe.
    ASSERT_TRUE(manager->SwitchToMethod(
        CSHWindowManager::WINDOW_MEASUREMENT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
    EXPECT_EQ(screen->m_nProbeTimerId, 0);
    screen->m_tLastCableProbe = clock.monotonic;
    Open();
    k4test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(screen->m_tLastCableProbe, clock.monotonic);
}

// On the first start the screen is up before the default sensors: it probes
// once they are there.
TEST_F(DimensionsSensorTest, ProbingStartsWithTheFirstStartsDefaultSensors)
{
    DimTestClock clock;
    CJXSystemClock::SetInstance(&clock);
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
    CJXSensorApplication::AddDefaultBrixelAndGyrentaOnCable();
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
    DimTestScreen* screen = Open();
    EXPECT_EQ(screen->m_nProbeTimerId, 0);
    EXPECT_FALSE(screen->m_bCableProbing);

    clock.monotonic += 4000;
    EXPECT_TRUE(k4test::WaitFor([] { return !CJXSensorApplication::DevicesPending(); }, 10000));
    EXPECT_NE(screen->m_nProbeTimerId, 0);
    EXPECT_TRUE(screen->m_bCableProbing);
    EXPECT_TRUE(k4test::WaitFor([&] { return screen->m_tLastCableProbe == clock.monotonic; }));
}

TEST_F(DimensionsSensorTest, NoProbingOnARadioSensor)
{
    CMDDeviceDescription description { CMDCommon::DEVICE_TYPE_BRIXEL };
    description.StorePort(CJXPort::EPort(256));
    const int id = CMDSensorModel::GetInstance()->AddDeviceDescription(&description);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    DimTestScreen* screen = Open();
    EXPECT_EQ(screen->m_nProbeTimerId, 0);
    EXPECT_FALSE(screen->m_bCableProbing);
}

} // namespace
