/*
 * Gives each firmware-download test a data folder named by DBDIR, a register file, the daemon
 * simulator and a Brixel simulator on the sysroot's JXSerialPort0, and resets the upgrade
 * controller's static waits and flags. SetUp starts the daemon before initialising the hardware
 * singleton, and asserts that the hardware unit exists before the sensor is started. Lower records
 * each atomic's previous value in m_saved, so TearDown can put back every lowered wait, including
 * waits a test lowers in its own body. OpenOnLine lets tests check how many descriptors the
 * process holds on the sensor's line across a call.
 */
#pragma once

// The firmware download against the Brixel simulator's boot loader on the
// cable port, with the port power through the hardware unit and every wait
// of the upgrade lowered.

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDSerialPort.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class UpgradeFixture : public DevScreensTest {
protected:
    void SetUp() override
    {
        DevScreensTest::SetUp();
        // The folder is created before DBDIR names it, so anything opened under DBDIR finds an
        // existing directory.
        const QString dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(dataDir);
        qputenv("DBDIR", dataDir.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        // An ASSERT failing here returns from SetUp, so the simulators below are never started.
        ASSERT_TRUE(devtest::MakeRegisterFile());
        m_daemon.reset(new k4test::McuDaemonSimulator);
        m_sensor.reset(new k4test::BrixelSimulator);
        ASSERT_TRUE(m_daemon->Start());
        // Runs only after the daemon simulator has started.
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        // Framing is chosen before Start, so the simulator uses it from its first byte.
        sensor().SetGyrentaFraming(true);
        ASSERT_TRUE(sensor().Start(k4test::SysPath("/dev/JXSerialPort0")));
        using C = CMSSensorUpgradeController;
        // The pauses drop to zero, but the version, reset and line timeouts stay at 2000, 2000 and
        // 5000 ms so the simulator has time to answer.
        Lower(C::s_iPauseBeforeDownloadMs, 0);
        Lower(C::s_iPauseBetweenResetsMs, 0);
        Lower(C::s_iPauseAfterPortPowerMs, 0);
        Lower(C::s_iPauseAfterDownloadCommandMs, 0);
        Lower(C::s_iSettleMs, 0);
        Lower(C::s_iVersionTimeoutMs, 2000);
        Lower(C::s_iResetTimeoutMs, 2000);
        Lower(C::s_iLineTimeoutMs, 5000);
        Lower(C::s_iFlushTimeoutMs, 15);
        // These flags are static, so a value left by an earlier test would otherwise carry over.
        C::s_bStopUpgradingNow = false;
        C::s_bCheckFirmwareVersionFlag = false;
    }
    void TearDown() override
    {
        // The controller instance is deleted before the static flags and waits are reset and
        // restored.
        CMSSensorUpgradeController::DeleteInstance();
        CMSSensorUpgradeController::s_bStopUpgradingNow = false;
        CMSSensorUpgradeController::s_bCheckFirmwareVersionFlag = false;
        // Each pair holds an atomic's address and the value it had when Lower was called.
        for (auto& saved : m_saved)
            *saved.first = saved.second;
        m_saved.clear();
        DevScreensTest::TearDown();
        // The sensor goes after the base TearDown, and the daemon is stopped before its object is
        // freed.
        m_sensor.reset();
        if (m_daemon)
            m_daemon->Stop();
        m_daemon.reset();
        // Destroying the profile singleton means the next test creates a new one.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    // A wait for this test only.
    void Lower(std::atomic<int>& wait, int ms)
    {
        // Saves the address and the current value before overwriting, so this also works for a
        // wait already lowered in SetUp.
        m_saved.emplace_back(&wait, wait.load());
        wait = ms;
    }

    // Descriptors of this process open on the sensor's line.
    int OpenOnLine() const
    {
        int count = 0;
        // The slave's canonical path is compared with each descriptor's link target, so a
        // symlinked name still matches.
        const QString slave = QFileInfo(m_sensor->SlaveName()).canonicalFilePath();
        // The entries of /proc/self/fd are symlinks to whatever each descriptor has open;
        // QDir::System is needed for them to be listed at all.
        for (const QFileInfo& entry : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.symLinkTarget() == slave)
                ++count;
        }
        return count;
    }

    // Made afresh for each set-up: a test may start over within itself.
    k4test::BrixelSimulator& sensor() { return *m_sensor; }
    k4test::McuDaemonSimulator& daemon() { return *m_daemon; }

private:
    // Recreated on every SetUp and freed in TearDown; the accessors dereference it without checks.
    std::unique_ptr<k4test::McuDaemonSimulator> m_daemon;
    std::unique_ptr<k4test::BrixelSimulator> m_sensor;
    // One pair per Lower call, in call order, and cleared after each restore.
    std::vector<std::pair<std::atomic<int>*, int>> m_saved;
};
