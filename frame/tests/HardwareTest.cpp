/*
 * Tests CJXHardware's power management: profile times, sleep events driven by a fake clock, waking
 * by an Enter key written to the key FIFO, and power-off. They also cover the memory stick object,
 * starting the printing-system script and reading the device type. Stub commands are placed in the
 * sysroot and log their runs, and HardwareTestRan searches that log. SetUp initializes the
 * singleton with 1 ms thread and sleep steps. TearDown turns sleep mode back on before destroying
 * the singleton. Runs that end the process, or that rely on cached statics, go through RunInChild.
 */
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareIO.h"
#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

#include <unistd.h>

using k4test::McuDaemonSimulator;

namespace {

// A clock that moves forward by itself on every reading.
class HardwareTestTickingClock : public HardwareFakeClock {
public:
    // Each reading moves the clock 600 ms on, so waits measured with this clock end without real
    // time passing.
    qint64 NowMs() override { return now += tickMs; }
    qint64 tickMs = 600;
};

// Whether a stub command ran in this test.
bool HardwareTestRan(const QString& command)
{
    // Compares whole trimmed lines, so a logged command with arguments does not match the bare
    // name.
    for (const QString& line : k4test::StubLog())
        if (line.trimmed() == command)
            return true;
    return false;
}

} // namespace

class HardwareTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        // The sleep-event test expects this script to have run.
        ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/tools/k3cups.sh"));
        keyWriter = MakeInputFifo("/dev/JXHardKeys");
        ASSERT_GE(keyWriter, 0);
        SetBattery(6000, 80, 0);
        hardware = CJXHardware::GetInstance();
        ASSERT_TRUE(hardware->Initialize());
        hardware->SetJXEventTarget(&target);
        // 1 ms periods make the thread and sleep steps fast.
        hardware->m_iThreadPeriodMs = 1;
        hardware->m_iSleepStepMs = 1;
        hardware->m_iPowerOffWaitMs = 1;
    }
    void TearDown() override
    {
        // DisableSleepMode is static, so it is undone here for the tests that follow.
        CJXHardware::GetInstance()->EnableSleepMode();
        CJXSingleton<CJXHardware>::DestroyInstance();
        close(keyWriter);
        HardwareFixture::TearDown();
    }

    // Moves the fake clock on in `stepS` steps, each once the thread has
    // read the clock twice since the last, until the sleep-mode event arrives
    // or `limitS` seconds have passed; the seconds passed when it came, or -1.
    int SecondsUntilSleepEvent(int limitS, int stepS = 1)
    {
        for (int passed = 0; passed <= limitS; passed += stepS) {
            // The thread must read the clock twice after the last advance, so the advance has been
            // seen. If it does not read within the scaled 5 s, the result is -2.
            if (!clock.WaitForReads(clock.reads + 2, k4test::ScaledLimitMs(5000)))
                return -2;
            QCoreApplication::sendPostedEvents();
            for (const auto& e : target.Take())
                if (e.id == CJXHardware::SLEEP_MODE_EVENT)
                    return passed;
            // The advance comes after the check. For a 180 s idle time, the event is first seen at
            // 181 s.
            clock.Advance(stepS * 1000);
        }
        return -1;
    }

    int keyWriter = -1;
    CJXHardware* hardware = nullptr;
    HardwareEventRecorder target;
};

// Profile 3 gives 180 s to the first sleep event; after dimming, 300 s more pass before the next,
// seen at 181 and 301.
TEST_F(HardwareTest, IdleTimeOfTheProfilePostsTheSleepModeEvent)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(3));
    hardware->Enable(true);
    hardware->EnableAll(true);
    hardware->StartThread();
    const int first = SecondsUntilSleepEvent(400);
    EXPECT_EQ(first, 181);
    ASSERT_TRUE(hardware->DimScreen());
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 1);
    const int second = SecondsUntilSleepEvent(600);
    EXPECT_EQ(second, 301);
    EXPECT_TRUE(HardwareTestRan("k3cups.sh"));
    hardware->StopThread();
    EXPECT_TRUE(hardware->isFinished());
}

TEST_F(HardwareTest, PrintingSystemStartsFromAFolderWithBlanksAndQuotes)
{
    const QByteArray saved = qgetenv("K4_SYSROOT");
    // A sysroot with a blank, both quote kinds and a semicolon; the script must still run.
    qputenv("K4_SYSROOT", saved + "/a b'c\";d");
    const bool placed = k4test::PlaceStubCommand("/kantro/tools/k3cups.sh");
    if (placed)
        CJXHardware::StartPrintingSystem();
    // Restored before the ASSERT, so a failure does not leave the odd sysroot set.
    qputenv("K4_SYSROOT", saved);
    ASSERT_TRUE(placed);
    // Waited for: the script has run when the call returns.
    EXPECT_TRUE(HardwareTestRan("k3cups.sh"));
}

TEST_F(HardwareTest, ProfileZeroNeverSleeps)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(0));
    hardware->Enable(true);
    hardware->EnableAll(true);
    hardware->StartThread();
    // The thread does not even look at the time; a long idle time passes.
    for (int step = 0; step < 50; ++step) {
        clock.Advance(100 * 1000);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    }
    hardware->StopThread();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(target.Take().isEmpty());
    // With profile 0 the thread never reads the clock, so no event follows even 5000 fake seconds.
    EXPECT_EQ(clock.reads, 0);
}

TEST_F(HardwareTest, ProfilesAndTheirTimes)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(3));
    // Only the profile 5 request is refused; profile 3 stays current.
    EXPECT_FALSE(hardware->SetCurrentPMProfile(5));
    EXPECT_EQ(hardware->GetCurrentPMProfile(), 3);
    EXPECT_EQ(hardware->GetSleepModeTime(0), 180u);
    EXPECT_EQ(hardware->GetSleepModeTime(1), 300u);
    EXPECT_EQ(hardware->GetSleepModeTime(4), 0u);
    hardware->SetSleepModeTime(4, 7);
    hardware->SetSleepModeTime(2, 7);
    EXPECT_EQ(hardware->GetSleepModeTime(2), 7u);
    EXPECT_EQ(CJXHardware::GetHardwareUnit() != nullptr, true);
    EXPECT_EQ(CJXHardware::GetHardwareIO() != nullptr, true);
}

TEST_F(HardwareTest, SleepRefusedWhenDisabledAndImmediateWhenAsleep)
{
    CJXHardware::DisableSleepMode();
    EXPECT_FALSE(hardware->GoToSleepMode(false));
    hardware->EnableSleepMode();
    // Without services the state becomes "asleep" at once.
    CJXSingleton<CJXHardware>::DestroyInstance();
    hardware = CJXHardware::GetInstance();
    EXPECT_FALSE(hardware->GoToSleepMode(false));
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 2);
    EXPECT_TRUE(hardware->GoToSleepMode(false));
}

TEST_F(HardwareTest, EnterInTheFirstSecondWakesTheDevice)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(2));
    // A 16-byte key record with code 28 and value 1: Enter pressed. It is written before sleeping,
    // so it is there in the first second.
    const QByteArray enter = InputRecord(100, 0, 1, 28, 1);
    ASSERT_EQ(write(keyWriter, enter.constData(), 16), 16);
    EXPECT_TRUE(hardware->GoToSleepMode(false));
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 0);
    int flashes = 0;
    // Counts requests of type 0x0300 whose data starts with these eight bytes; exactly one is
    // expected.
    for (const QByteArray& record : RequestsOf(0x0300)) {
        const QByteArray data = McuDaemonSimulator::Data(record);
        if (data.left(8) == QByteArray::fromHex("5c000000f4010000"))
            ++flashes;
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(CJXHardwareUnit::IsScreenDimmed());
    EXPECT_FALSE(HardwareTestRan("poweroff"));
}

TEST_F(HardwareTest, TheMemoryStickComesAndGoesWithTheHardwareObject)
{
    CJXHardwarePendrive* stick = CJXHardware::GetHardwarePendrive();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->m_bRemoved);
    EXPECT_FALSE(stick->m_bMounted);
    EXPECT_TRUE(stick->m_strMountDirectory.isNull());
    EXPECT_EQ(stick->GetJXEventTarget(), &target);
    // Nothing mounted: nothing to do, and that counts as success.
    EXPECT_TRUE(stick->Unmount());
    EXPECT_TRUE(stick->Unmount());
    hardware->DeInitialize();
    EXPECT_EQ(CJXHardware::GetHardwarePendrive(), nullptr);
}

TEST_F(HardwareTest, SleepUnmountsTheStick)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(2));
    CJXHardwarePendrive* stick = CJXHardware::GetHardwarePendrive();
    ASSERT_NE(stick, nullptr);
    // A mount that the system does not know: the unmount fails, yet the
    // mount is forgotten.
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp/pendriveAAAAAA")));
    stick->m_bMounted = true;
    stick->m_bRemoved = false;
    stick->m_strMountDirectory = k4test::SysPath("/tmp/pendriveAAAAAA");
    const QByteArray enter = InputRecord(100, 0, 1, 28, 1);
    ASSERT_EQ(write(keyWriter, enter.constData(), 16), 16);
    EXPECT_TRUE(hardware->GoToSleepMode(false));
    EXPECT_FALSE(stick->m_bMounted);
    EXPECT_TRUE(stick->m_strMountDirectory.isNull());
    EXPECT_TRUE(stick->Unmount());
}

TEST_F(HardwareTest, AsleepWithoutEnterPowersOff)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(2));
    HardwareTestTickingClock ticking;
    // Power-off ends the child process, so 3 is never returned and the exit code is 0. The ticking
    // clock lets the sleep waits run out.
    const int code = k4test::RunInChild([&] {
        CJXSystemClock::SetInstance(&ticking);
        hardware->GoToSleepMode(false);
        return 3; // not reached: the process ends after power-off
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HardwareTestRan("poweroff"));
}

TEST_F(HardwareTest, AFailedBatteryReadingWhileAsleepDoesNotPowerOff)
{
    ASSERT_TRUE(hardware->SetCurrentPMProfile(3));
    msp_set_time_divisor(50);
    // Readings of 0x040B get no answer, so each one fails.
    daemon.SetSilent(0x040B);
    // Enter comes a few steps later; the failed readings in between do not
    // end the sleep.
    const QByteArray enter = InputRecord(100, 0, 1, 28, 1);
    const int code = k4test::RunInChild([&] {
        HardwareTestTickingClock ticking;
        ticking.tickMs = 1;
        CJXSystemClock::SetInstance(&ticking);
        // Three key records with code 2 come before Enter, and only Enter wakes the device, giving
        // 7.
        for (int i = 0; i < 3; ++i)
            if (write(keyWriter, InputRecord(100, 0, 1, 2, 1).constData(), 16) != 16)
                return 4;
        if (write(keyWriter, enter.constData(), 16) != 16)
            return 4;
        return hardware->GoToSleepMode(false) && hardware->GetCurrentSleepMode() == 0 ? 7 : 5;
    });
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(HardwareTestRan("poweroff"));
}

TEST(HardwareDeviceType, EditionTextsAndCaching)
{
    struct Case {
        const char* first;
        const char* second;
        int type;
    } cases[] = {
        { "LUMOVEX Dezed Ex 2", "other", 1 },
        { "LUMOVEX Dezed", "LUMOVEX Dezed Ex", 0 },
        { "LUMOVEX", "LUMOVEX Dezed Ex", 1 },
        { nullptr, nullptr, 5 },
    };
    for (const Case& c : cases) {
        // Each case runs in a child, so a cached device type does not carry over. 5 means nothing
        // was found, and then the second reading counts; a changed answer after a found one gives
        // 9.
        const int code = k4test::RunInChild([&] {
            if (c.first)
                qputenv("DodEziraz_TypeOfDevice", c.first);
            else
                qunsetenv("DodEziraz_TypeOfDevice");
            const int first = CJXHardware::GetDeviceType();
            if (c.second)
                qputenv("DodEziraz_TypeOfDevice", c.second);
            const int second = CJXHardware::GetDeviceType();
            // The first answer, when found, is kept.
            return first == 5 ? second : (first == second ? first : 9);
        });
        EXPECT_EQ(code, c.type) << (c.first ? c.first : "unset");
    }
}
