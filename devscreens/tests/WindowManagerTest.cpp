/*
 * Tests CMSWindowManager, which turns a switch to 40004 into the firmware upgrade screen that fits
 * the sensor on the current channel: 40003 for a VESKGYR sensor, otherwise 40002.
 * RecordingDeviceScreenManager is installed as the static window manager and overrides
 * CreateWindow to log each requested id while making no window, so SwitchTo can be checked without
 * building screens. A separate plain CMSWindowManager tests which ids CreateWindow builds, and
 * GetInstance is checked both with a manager installed and with none.
 */
#include "devproto/CMDCommon.h"
#include "devscreens/CMSWindowManager.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/tests/WindowManagerReset.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <memory>

// A program's manager: records which screens the switch asks for and makes none.
class RecordingDeviceScreenManager : public CMSWindowManager {
public:
    // Returns no window; the test looks only at the ids logged in created.
    CJXWindow* CreateWindow(int id) override
    {
        created << id;
        return nullptr;
    }
    QList<int> created;
};

class WindowManagerTest : public DevScreensTest {
protected:
    void SetUp() override
    {
        DevScreensTest::SetUp();
        // Installed as the static instance so that SwitchTo reaches the override.
        CJXWindowManager::s_pWindowManagerInstance = &manager;
    }
    void TearDown() override
    {
        // The upgrade controller is deleted before the manager is forgotten.
        CMSSensorUpgradeController::DeleteInstance();
        k4test::ForgetWindowManager(manager);
        DevScreensTest::TearDown();
    }

    RecordingDeviceScreenManager manager;
};

TEST_F(WindowManagerTest, FirmwareUpgradeFitsTheSensorOnTheCurrentChannel)
{
    struct Case {
        int deviceType; // 0: no sensor on the channel
        int opened;
    };
    // With no sensor, a Brixel or a Gyrenta the switch opens 40002; only VESKGYR gets 40003.
    const QList<Case> cases = {
        { 0, 40002 },
        { CMDCommon::DEVICE_TYPE_BRIXEL, 40002 },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 40002 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 40003 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        devtest::DeleteDeviceLayer();
        if (c.deviceType) {
            ASSERT_NE(PutCableSensor(ScriptOf(CMDCommon::EDeviceType(c.deviceType))), nullptr);
        }
        manager.created.clear();
        // The argument 7 does not affect which screen is chosen.
        CJXWindowManager::SwitchTo(40004, QVariant(7));
        EXPECT_EQ(manager.created, QList<int> { c.opened });
    }
    // Other ids go through unchanged, the device screens' and the framework's alike.
    manager.created.clear();
    // These ids reach CreateWindow unchanged and in the order they were requested.
    CJXWindowManager::SwitchTo(40005, QVariant());
    CJXWindowManager::SwitchTo(40003, QVariant());
    CJXWindowManager::SwitchTo(1234, QVariant());
    EXPECT_EQ(manager.created, (QList<int> { 40005, 40003, 1234 }));
}

TEST_F(WindowManagerTest, TheRedirectFollowsTheCurrentChannel)
{
    ASSERT_NE(PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_VESKGYR)), nullptr);
    // The sensor sits on channel 0, so a switch made on channel 1 falls back to 40002, and after
    // channel 0 is selected it becomes 40003.
    CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::EMorvaneChannel(1));
    CJXWindowManager::SwitchTo(40004, QVariant());
    CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
    CJXWindowManager::SwitchTo(40004, QVariant());
    EXPECT_EQ(manager.created, (QList<int> { 40002, 40003 }));
}

TEST_F(WindowManagerTest, CreatesOnlyTheDeviceScreens)
{
    // This manager is not installed; CreateWindow is called on it directly, and each unique_ptr
    // deletes the window it gets.
    CMSWindowManager plain;
    // The ids with no screen of their own return null, including 40004, which is handled only as a
    // redirect, and the framework's file-open id.
    for (int id : { 40004, 40006, 39999, -1, int(CJXWindowManager::WINDOW_FILE_OPEN) }) {
        SCOPED_TRACE(id);
        std::unique_ptr<CJXWindow> window(plain.CreateWindow(id));
        EXPECT_EQ(window, nullptr);
    }
    for (int id : { 40000, 40001, 40002, 40003, 40005 }) {
        SCOPED_TRACE(id);
        std::unique_ptr<CJXWindow> window(plain.CreateWindow(id));
        ASSERT_NE(window, nullptr);
        // Windows are created without a parent.
        EXPECT_EQ(window->parentWidget(), nullptr);
        const char* expected = id == 40000 ? "CMSXYView"
            : id == 40001                  ? "CMSXYViewGyrenta"
            : id == 40002                  ? "CMSSensorFirmwareUpgrade"
            : id == 40003                  ? "CMSDORVSensorFirmwareUpgrade"
                                           : "CMSSensorCheck";
        EXPECT_STREQ(window->metaObject()->className(), expected);
    }
}

TEST_F(WindowManagerTest, GetInstanceKeepsTheProgramsManager)
{
    EXPECT_EQ(CMSWindowManager::GetInstance(), &manager);
    EXPECT_EQ(CJXWindowManager::s_pWindowManagerInstance, &manager);

    // With no instance installed, GetInstance creates a CMSWindowManager, stores it as the static
    // instance and returns the same pointer on later calls.
    CJXWindowManager::s_pWindowManagerInstance = nullptr;
    std::unique_ptr<CJXWindowManager> made(CMSWindowManager::GetInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CMSWindowManager*>(made.get()), nullptr);
    EXPECT_EQ(CJXWindowManager::s_pWindowManagerInstance, made.get());
    EXPECT_EQ(CMSWindowManager::GetInstance(), made.get());
}
