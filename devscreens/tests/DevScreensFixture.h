/*
 * Shared scaffolding for the device screen tests. DevScreensTestApplication stands in for the
 * sensor application: it gives fixed identity answers and empty firmware hooks, lets tests narrow
 * sensor admission through s_allowedTypes, and counts device list saves. DevScreensWindowManager
 * records method switches instead of carrying them out. DevScreensTest builds on the device layer
 * test: it selects measurement channel 0, lengthens the message box timeout step and installs the
 * English texts the controllers look up by id. Its PutCableSensor and PutRadioSensor helpers
 * register a scripted device and put it on channel 0, so a test calls one of them before asking a
 * controller about "the" sensor.
 */
#pragma once

// The device screens' tests: an application object of the sensor
// application, the device layer's test family on the measurement channel and
// the English texts the controllers show.

#include "common/CJXPort.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QVariant>

class DevScreensTestApplication : public CJXSensorApplication {
public:
    DevScreensTestApplication(int& argc, char** argv)
        : CJXSensorApplication(argc, argv)
    {
    }
    const char* GetInternalName() override { return "devscreenstest"; }
    QString GetDisplayName() override { return QStringLiteral("Device screens test"); }
    const char* GetVersion() override { return "1.0"; }
    int GetVersionNumber() override { return 1; }
    const char* GetBuildDate() override { return "2026-12-15"; }
    const char* GetReleaseState() override { return "test"; }
    void DisplayDateTimeWarning() override { }
    void OfferSensorFirmwareUpdate() override { }
    void RestartAfterFlashing() override { }
    void FirmwareUpgradeHandler(int, int) override { }
    // Hands out whatever instance the window manager class holds statically; the application keeps
    // no window manager of its own.
    CJXWindowManager* GetWindowManager() override { return CJXWindowManager::s_pWindowManagerInstance; }
    // Empty: the sensor application's own answer (Brixel sensors only).
    bool IsSensorAllowedForMeasurementMethod(int deviceType) override
    {
        // A non-empty list replaces the base answer entirely: with {2}, type 2 is admitted even if
        // the base would refuse it, and every other type is refused.
        return s_allowedTypes.isEmpty() ? CJXSensorApplication::IsSensorAllowedForMeasurementMethod(deviceType)
                                        : s_allowedTypes.contains(deviceType);
    }
    bool SaveDeviceList() override
    {
        // Counts before delegating, so a save that fails is still counted.
        ++s_iSavedDeviceLists;
        return CJXSensorApplication::SaveDeviceList();
    }

    // Static, so a list one test fills stays in force for every instance in the process until it
    // is cleared again.
    static inline QList<int> s_allowedTypes;
    // Tests read this to see how often SaveDeviceList was reached.
    static inline int s_iSavedDeviceLists = 0;
};

// Records the ids it is asked to switch to and switches nothing.
class DevScreensWindowManager : public CJXWindowManager {
public:
    // Answers true as if the switch had worked, so callers take their success path; the third
    // argument is ignored.
    bool SwitchToMethod(int id, QVariant parameter, int) override
    {
        switchedTo << id;
        parameters << parameter;
        return true;
    }
    bool SwitchToPreviousMethod(QVariant) override
    {
        // Counted and answered true like a real switch, with the parameter dropped.
        ++previousSwitches;
        return true;
    }
    // Parallel to parameters: entry i of both lists comes from the same call.
    QList<int> switchedTo;
    QList<QVariant> parameters;
    int previousSwitches = 0;
};

class DevScreensTest : public devtest::DeviceLayerTest {
protected:
    void SetUp() override
    {
        devtest::DeviceLayerTest::SetUp();
        // Channel 0 is the channel the Put helpers assign their devices to, so controllers reading
        // the current channel find them.
        CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
        // Saved so TearDown can put back the static step; otherwise the longer step would stay in
        // force for later tests in the process.
        m_savedStep = CJXMessageBox::s_iTimeoutStepMs;
        // The instrument's second: a box a test answers never times out first,
        // however loaded the machine (k4test::EndAsTimedOut for the others).
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        // Each pair maps a text id to the English string the tests compare with. For example, 1682
        // is the "No point can be taken" warning, and 1679 the "Sensor changed" message.
        k4test::UseEnglishTexts({ { 215, "Booting" }, { 1661, "Sensor changed while measuring" },
            { 1662, "Centred" }, { 1663, "Laser ok" }, { 1664, "Laser at the end" }, { 1665, "Laser off" },
            { 1666, "Ambient light" }, { 1667, "Light" }, { 1669, "Sensor error" }, { 1670, "Twelve" },
            { 1672, "Fourteen" }, { 1673, "Inclinometer error" }, { 1674, "Battery low" }, { 1675, "Seventeen" },
            { 1676, "Inclinometer warning" }, { 1677, "Nineteen" }, { 1678, "Bad angle" },
            { 1679, "Sensor changed" }, { 1680, "Twenty-two" }, { 1681, "Communication delay" },
            { 1682, "No point can be taken" }, { 2222, "Device error" }, { 2801, "Transmission" },
            { 2638, "Upgrade the sensor firmware?" }, { 2649, "The sensor firmware is too new" } });
    }
    void TearDown() override
    {
        // Restored before the base tear-down, the reverse of SetUp's order.
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        devtest::DeviceLayerTest::TearDown();
    }

    // A test device of the script's type on the cable port, on channel 0.
    devtest::TestDeviceController* PutCableSensor(devtest::TestDeviceScript script)
    {
        // Makes the script the family of its reported type, so the device created for the
        // description below follows this script.
        families.Install(script.reportedType, script);
        // By description: the registry makes some types only so.
        CMDDeviceDescription description(script.reportedType);
        description.StorePort(CJXPort::PORT_RS232_1);
        const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
        // EXPECT rather than ASSERT because the helper returns a value; a failed add marks the
        // test failed but lets it continue.
        EXPECT_GE(id, 0);
        // Replaces any earlier device on channel 0; a later Put call takes the channel over in the
        // same way.
        EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        return devtest::TestControllerOf(id);
    }

    // The same on radio port 256 with a Bluetooth name.
    devtest::TestDeviceController* PutRadioSensor(devtest::TestDeviceScript script, const QString& name)
    {
        families.Install(script.reportedType, script);
        CMDDeviceDescription description(script.reportedType);
        // The radio port plus a Bluetooth address and name, which distinguish this device from the
        // cable variant above.
        description.StorePort(CJXPort::PORT_RADIO_FIRST);
        description.StoreBluetoothAddress(0x0012345678ABLL);
        description.StoreBluetoothName(name);
        const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        return devtest::TestControllerOf(id);
    }

    // Only the reported type is filled in; all masks keep their defaults until the caller adds to
    // them.
    static devtest::TestDeviceScript ScriptOf(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        return script;
    }

private:
    // Matches the value SetUp writes.
    int m_savedStep = 1000;
};
