/*
 * Checks that CMDActiveConnectionManager switches the cable port's supply line through the
 * hardware unit, keeps radio ports powered, reports an unknown port as unpowered and obeys the
 * inactivation block, and that an idle worker switches its port off after the device's turn-off
 * timeout. The fixture starts the daemon simulator and initialises the hardware object over a
 * plain file at the sysroot's /dev/mem. The helpers read that file back to see which of the set
 * and clear registers received the supply bit. Recreating the file zeroes it, so a later read
 * shows only the writes made since then.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

using namespace devtest;

namespace {

// The set and clear registers of the cable port's supply line (GPIO 83).
// The register device is a plain file, so each write only adds its bit.
const uint32_t POWER_SET_REGISTER = REG_GPIO_BASE + 0x20;
const uint32_t POWER_CLEAR_REGISTER = REG_GPIO_BASE + 0x2C;
const uint32_t POWER_SUPPLY_BIT = 1u << 19;

// O_TRUNC empties an existing file, so every register reads as zero again; ftruncate then extends
// it to REG_CLOCK_BASE + 4096 bytes, and the unwritten range reads as zeros. Returns false if
// either step fails, and the descriptor is closed in both cases.
bool PowerMakeRegisterDevice()
{
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

// Reads the 32-bit word at the register's offset in the file. A failed open, or a read of fewer
// than 4 bytes, counts as not written.
bool PowerLineWritten(uint32_t address)
{
    uint32_t value = 0;
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
    const bool read = fd >= 0 && pread(fd, &value, 4, off_t(address)) == 4;
    if (fd >= 0)
        close(fd);
    return read && (value & POWER_SUPPLY_BIT) != 0;
}

bool PowerSwitchedOn()
{
    return PowerLineWritten(POWER_SET_REGISTER);
}

bool PowerSwitchedOff()
{
    return PowerLineWritten(POWER_CLEAR_REGISTER);
}

} // namespace

// An initialised hardware object on the daemon simulator and a register
// device of the test's own.
class ConnectionPowerTest : public DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        const QString data = k4test::Sysroot() + "/data";
        QDir().mkpath(data);
        qputenv("DBDIR", data.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        // Must exist before Initialize below, because the hardware unit maps its register pages
        // from this file.
        ASSERT_TRUE(PowerMakeRegisterDevice());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        DeviceLayerTest::TearDown();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    k4test::McuDaemonSimulator daemon;
    CJXHardwareUnit* unit = nullptr;
};

TEST_F(ConnectionPowerTest, SupplyOfTheCablePort)
{
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager cable(CJXPort::PORT_RS232_1, resetManager);
    EXPECT_EQ(cable.GetHardwareUnit(), unit);
    // Switching off puts the supply bit into the clear register.
    EXPECT_TRUE(cable.SetPortPower(false));
    EXPECT_FALSE(cable.IsPortPowered());
    EXPECT_TRUE(PowerSwitchedOff());
    // The file keeps every write, so the clear bit from above is still there; only the set
    // register is checked for this switch-on.
    EXPECT_TRUE(cable.SetPortPower(true));
    EXPECT_TRUE(cable.IsPortPowered());
    EXPECT_TRUE(PowerSwitchedOn());
    // Already on: nothing is switched.
    ASSERT_TRUE(PowerMakeRegisterDevice());
    EXPECT_TRUE(cable.SetPortPower(true));
    EXPECT_FALSE(PowerSwitchedOn());

    // Radio ports are always powered; the cable's supply is not touched.
    CMDActiveConnectionManager radio(CJXPort::PORT_RADIO_FIRST, resetManager);
    // Returns true, yet the radio port still reads as powered afterwards.
    EXPECT_TRUE(radio.SetPortPower(false));
    EXPECT_TRUE(radio.IsPortPowered());
    EXPECT_TRUE(cable.IsPortPowered());
    // A port the unit does not know is never powered.
    CMDActiveConnectionManager other(CJXPort::PORT_IDATA_1, resetManager);
    EXPECT_FALSE(other.IsPortPowered());

    // The file was recreated before the second switch-on, so an empty clear register shows that
    // neither the radio call nor the unknown port's query wrote the cable's supply bit.
    EXPECT_FALSE(PowerSwitchedOff());
    // InactivatePort reports false here, yet it still switches the supply off.
    EXPECT_FALSE(cable.InactivatePort());
    EXPECT_FALSE(cable.IsPortPowered());
    EXPECT_TRUE(PowerSwitchedOff());

    // While inactivation is blocked the port stays powered.
    ASSERT_TRUE(cable.SetPortPower(true));
    // Zeroed after the switch-on, so any clear write made by the blocked inactivation would show
    // below.
    ASSERT_TRUE(PowerMakeRegisterDevice());
    CMDActiveConnectionManager::SetInactivateBlock(true);
    EXPECT_FALSE(cable.InactivatePort());
    EXPECT_TRUE(cable.IsPortPowered());
    EXPECT_FALSE(PowerSwitchedOff());
}

TEST_F(ConnectionPowerTest, IdleWorkerSwitchesItsPortOff)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    TestDeviceController* controller = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_NE(controller, nullptr);
    controller->Device().SetTurnOffTimeout(50);
    // Powered on before the file is zeroed, so the clear bit checked at the end can only come from
    // the idle switch-off.
    ASSERT_TRUE(unit->SetPortPower(CJXPort::PORT_RS232_1, true));
    ASSERT_TRUE(PowerMakeRegisterDevice());
    ASSERT_GT(controller->Device().SensorSleep(), 0);
    // With a 50 ms turn-off timeout, the worker idles after the sleep task and calls the
    // controller's power-off once.
    ASSERT_TRUE(controller->WaitFor([&] { return controller->PowerOffCount() == 1; }));
    bool on = true;
    EXPECT_TRUE(unit->GetPortPower(on, CJXPort::PORT_RS232_1));
    EXPECT_FALSE(on);
    EXPECT_TRUE(PowerSwitchedOff());
}
