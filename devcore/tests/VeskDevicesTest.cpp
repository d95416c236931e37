/*
 * Runs the same device-layer checks against both sensor families, CMDVeskDevice and
 * CMDVeskGyrDevice, by looping over a table of the values where they differ. VeskDevFamily holds
 * those values and a factory. VeskDevCallsFor wraps the calls each class declares for itself in
 * std::function slots, so one loop body serves both classes. Most tests first use a device without
 * a port, where requests are refused with MDERROR_ACCESS_PORT, and then set PORT_RS232_1 so tasks
 * are accepted and given ids. devtest::MessageLog collects the logged text so tests can count
 * exact warning lines.
 */
#include "DeviceTestFamily.h"

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devproto/CMDCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace JXCommonValues;

namespace {

// Adds no members; every test here uses only what devtest::DeviceLayerTest provides.
class VeskDevicesTest : public devtest::DeviceLayerTest { };

// What tells the two families apart in the operations they share.
struct VeskDevFamily {
    // Serves as the SCOPED_TRACE label and as the class prefix expected in logged errors, so it
    // must match the name the device itself logs.
    const char* className;
    // Each call returns a new device without a port, so no state carries from one family or test
    // to the next.
    std::function<std::unique_ptr<CMDDevice>()> make;
    // Expected GetAxisCount(); SetRequests also uses it as the last axis on which averaging must
    // be refused, and checks that the axis after it is refused too.
    int axisCount;
    // The width and height, equal in both planes under setting 1, of the areas at position 5
    // (centred), 4 (ok) and 1 or 2 (end); for CMDVeskDevice these are 6, 20 and 30.
    double centred;
    double ok;
    double end;
    // The Y-direction ranges of the centred and the ok area under setting 2.
    double centredYSetting2;
    // For CMDVeskGyrDevice these are 1.5 and 4.0, the same as under setting 1, so only
    // CMDVeskDevice shows its y ranges change.
    double okYSetting2;
};

// The calls both families offer, reached through the family's own class.
struct VeskDevCalls {
    // Positions, planes, settings and measurement types go in as plain ints and are cast to the
    // CMDCommon enums in VeskDevCallsOf, so tests can also pass values such as 0, 3, 7 or 9 for
    // which no area or setting exists.
    std::function<double(int, int)> width;
    std::function<double(int, int)> height;
    std::function<double(int)> xRange;
    std::function<double(int)> yRange;
    std::function<int()> setting;
    std::function<void(int)> applySetting;
    std::function<bool()> inProgress;
    std::function<void()> removeFlag;
    std::function<void(double, int)> setOkWidth;
    std::function<void(double, int)> setEndWidth;
    std::function<Q3ValueList<int>(int)> ids;
};

// Every lambda captures d by reference, so the returned calls are usable only while the device
// lives; each test keeps its unique_ptr alive for the whole loop iteration that uses them.
template <typename T> VeskDevCalls VeskDevCallsOf(T& d)
{
    using P = CMDCommon::ELaserPosition;
    using A = CMDCommon::EAxis;
    VeskDevCalls calls;
    calls.width = [&d](int p, int a) { return d.GetAreaWidth(P(p), A(a)); };
    calls.height = [&d](int p, int a) { return d.GetAreaHeight(P(p), A(a)); };
    calls.xRange = [&d](int p) { return d.GetXDirLaserAngleRange(P(p)); };
    calls.yRange = [&d](int p) { return d.GetYDirLaserAngleRange(P(p)); };
    calls.setting = [&d] { return d.GetGeometrySetting(); };
    calls.applySetting = [&d](int s) { d.SetGeometrySettings(CMDCommon::EAreaSetting(s)); };
    calls.inProgress = [&d] { return d.IsSweepInProgress(); };
    calls.removeFlag = [&d] { d.RemoveSweepHandlingFlag(); };
    calls.setOkWidth = [&d](double v, int a) { d.SetOkWidth(v, A(a)); };
    calls.setEndWidth = [&d](double v, int a) { d.SetEndWidth(v, A(a)); };
    calls.ids = [&d](int type) { return d.GetMeasurementDataIds(CMDCommon::EMeaurementType(type)); };
    return calls;
}

// CMDVeskDevice is tried first; any other device is cast by reference to CMDVeskGyrDevice, and
// that cast throws std::bad_cast if the device is neither.
VeskDevCalls VeskDevCallsFor(CMDDevice& device)
{
    if (auto* vesk = dynamic_cast<CMDVeskDevice*>(&device))
        return VeskDevCallsOf(*vesk);
    return VeskDevCallsOf(dynamic_cast<CMDVeskGyrDevice&>(device));
}

// One row per family, in the field order of VeskDevFamily: for CMDVeskGyrDevice this gives 2 axes,
// sizes 5, 13 and 18, and setting-2 y ranges of 1.5 and 4.0.
const VeskDevFamily VESK_DEV_FAMILIES[] = {
    { "CMDVeskDevice", [] { return std::unique_ptr<CMDDevice>(new CMDVeskDevice); }, 3, 6.0, 20.0, 30.0, 50.0,
        50.0 },
    { "CMDVeskGyrDevice", [] { return std::unique_ptr<CMDDevice>(new CMDVeskGyrDevice); }, 2, 5.0, 13.0, 18.0,
        1.5, 4.0 },
};

// Builds a parameter set holding just one double value, as SetValue and ValidateParameters take
// it.
CMDParameters VeskDevDouble(EMDValue id, double value)
{
    CMDParameters parameters;
    parameters.SetDouble(id, value);
    return parameters;
}

// Same as VeskDevDouble, for a single int value such as the area setting.
CMDParameters VeskDevInt(EMDValue id, int value)
{
    CMDParameters parameters;
    parameters.SetInt(id, value);
    return parameters;
}

} // namespace

TEST_F(VeskDevicesTest, GeometryOfANewDevice)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        VeskDevCalls calls = VeskDevCallsFor(*device);
        // A new device starts in geometry setting 1.
        EXPECT_EQ(calls.setting(), 1);
        // Under setting 1 every area is square and the same in planes 1 and 2.
        for (int plane : { 1, 2 }) {
            EXPECT_EQ(calls.width(5, plane), family.centred);
            EXPECT_EQ(calls.height(5, plane), family.centred);
            EXPECT_EQ(calls.width(4, plane), family.ok);
            EXPECT_EQ(calls.height(4, plane), family.ok);
            for (int end : { 1, 2 }) {
                EXPECT_EQ(calls.width(end, plane), family.end);
                EXPECT_EQ(calls.height(end, plane), family.end);
            }
        }
        // The angle ranges are the same for both families: 1.5 for the centred and 4.0 for the ok
        // position, and the one-argument range equals both the x and the y range.
        EXPECT_EQ(device->GetLaserAngleRange(CMDCommon::LASER_POSITION_CENTERED), 1.5);
        EXPECT_EQ(calls.xRange(5), 1.5);
        EXPECT_EQ(calls.yRange(5), 1.5);
        EXPECT_EQ(device->GetLaserAngleRange(CMDCommon::LASER_POSITION_OK), 4.0);
        EXPECT_EQ(calls.xRange(4), 4.0);
        EXPECT_EQ(calls.yRange(4), 4.0);

        // Positions without an area: NaN, quietly.
        {
            // Scoped to this block, so it sees only what the queries on arealess positions log;
            // the check at its end expects nothing.
            devtest::MessageLog log;
            for (int position : { 0, 3, 6, 9 }) {
                EXPECT_TRUE(std::isnan(calls.width(position, 1))) << position;
                EXPECT_TRUE(std::isnan(calls.height(position, 2))) << position;
            }
            // The end positions 1 and 2 have an area size but no angle range, so they join the NaN
            // list here.
            for (int position : { 0, 1, 2, 3, 6 }) {
                EXPECT_TRUE(std::isnan(device->GetLaserAngleRange(CMDCommon::ELaserPosition(position))));
                EXPECT_TRUE(std::isnan(calls.xRange(position)));
                EXPECT_TRUE(std::isnan(calls.yRange(position)));
            }
            EXPECT_TRUE(log.Messages().isEmpty());
        }
        // A plane that does not exist: NaN with a warning naming both.
        devtest::MessageLog log;
        EXPECT_TRUE(std::isnan(calls.width(5, 3)));
        EXPECT_TRUE(std::isnan(calls.height(4, 0)));
        // The text must match the logged line character for character, with the class name taken
        // from the table.
        EXPECT_EQ(log.Count(QString("ERROR. %1::GetAreaWidth() - unuspported value for area 5 plane 3")
                                .arg(family.className)),
            1);
        EXPECT_EQ(log.Count(QString("ERROR. %1::GetAreaHeight() - unuspported value for area 4 plane 0")
                                .arg(family.className)),
            1);
        // The ok area is rectangular, though its width and height are equal.
        EXPECT_EQ(device->GetAreaShape(CMDCommon::LASER_POSITION_OK), CMDCommon::AREA_SHAPE_RECTANGLE);
    }
}

TEST_F(VeskDevicesTest, GeometrySettings)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        VeskDevCalls calls = VeskDevCallsFor(*device);
        // Under setting 2 the centred area takes the ok size except its plane-2 width:
        // CMDVeskDevice answers 20 for width in plane 1, 6 in plane 2 and 20 for height in both.
        calls.applySetting(2);
        EXPECT_EQ(calls.setting(), 2);
        EXPECT_EQ(calls.width(5, 1), family.ok);
        EXPECT_EQ(calls.width(5, 2), family.centred);
        EXPECT_EQ(calls.height(5, 1), family.ok);
        EXPECT_EQ(calls.height(5, 2), family.ok);
        EXPECT_EQ(calls.yRange(5), family.centredYSetting2);
        EXPECT_EQ(calls.yRange(4), family.okYSetting2);
        // Only the y ranges follow the setting; the x range and the one-argument range keep their
        // setting-1 values.
        EXPECT_EQ(calls.xRange(5), 1.5);
        EXPECT_EQ(device->GetLaserAngleRange(CMDCommon::LASER_POSITION_OK), 4.0);
        // The end areas are untouched by the setting.
        EXPECT_EQ(calls.width(2, 1), family.end);
        EXPECT_EQ(calls.height(1, 2), family.end);
        // The one-argument forms answer for plane 2, whose centred width
        // now differs from plane 1's.
        for (int position = 0; position <= 6; ++position) {
            const CMDCommon::ELaserPosition p = CMDCommon::ELaserPosition(position);
            const double width = device->GetAreaWidth(p);
            const double height = device->GetAreaHeight(p);
            // NaN never compares equal, so each check accepts either equal values or NaN on both
            // sides.
            EXPECT_TRUE(width == calls.width(position, 2)
                || (std::isnan(width) && std::isnan(calls.width(position, 2))));
            EXPECT_TRUE(height == calls.height(position, 2)
                || (std::isnan(height) && std::isnan(calls.height(position, 2))));
            // w and shape start at values the call must overwrite; for every position from 0 to 6,
            // including those with no area, the shape comes back as a rectangle.
            double w = 0, h = 0;
            CMDCommon::EAreaShape shape = CMDCommon::AREA_SHAPE_NONE;
            device->GetAreaGeometry(p, w, h, shape);
            EXPECT_TRUE(w == width || (std::isnan(w) && std::isnan(width)));
            EXPECT_EQ(shape, CMDCommon::AREA_SHAPE_RECTANGLE);
        }

        // An unknown setting is kept but changes nothing.
        {
            devtest::MessageLog log;
            // The unknown value is stored and read back, but the sizes and ranges stay at their
            // setting-2 values and exactly one error line is logged.
            calls.applySetting(7);
            EXPECT_EQ(calls.setting(), 7);
            EXPECT_EQ(calls.width(5, 1), family.ok);
            EXPECT_EQ(calls.yRange(4), family.okYSetting2);
            EXPECT_EQ(log.Messages().size(), 1);
            EXPECT_EQ(log.Count(QString("ERROR. %1::SetGeometrySettings unsupported geometry setting 7")
                                    .arg(family.className)),
                1);
        }
        // Going back to setting 1 restores the centred size and the 1.5 and 4.0 ranges.
        calls.applySetting(1);
        EXPECT_EQ(calls.width(5, 1), family.centred);
        EXPECT_EQ(calls.height(5, 2), family.centred);
        EXPECT_EQ(calls.yRange(5), 1.5);
        EXPECT_EQ(calls.yRange(4), 4.0);

        // The setters take planes 1 and 2 only; the end area has its own.
        devtest::MessageLog log;
        // Plane 3 is refused with a logged error and the ok width stays at the table value.
        calls.setOkWidth(9.0, 3);
        EXPECT_EQ(
            log.Count(QString("ERROR. %1::SetOkWidth() - unuspported plane 3").arg(family.className)), 1);
        EXPECT_EQ(calls.width(4, 1), family.ok);
        // Changes only plane 1 (31 there, family.end in plane 2), and the later switch to setting
        // 2 keeps it at 31.
        calls.setEndWidth(31.0, 1);
        EXPECT_EQ(calls.width(1, 1), 31.0);
        EXPECT_EQ(calls.width(1, 2), family.end);
        calls.applySetting(2);
        EXPECT_EQ(calls.width(1, 1), 31.0);
    }
}

TEST_F(VeskDevicesTest, SetRequests)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        VeskDevCalls calls = VeskDevCallsFor(*device);
        // ASSERT, so the rest runs with a port; from here an accepted SetValue returns a task id
        // of 0 or more and a refused one returns -2.
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));

        // The new setting can be read back as soon as SetValue returns.
        CMDParameters area = VeskDevInt(MD_VALUE_AREA_SETTING, 2);
        EXPECT_GE(device->SetValue(area, 1), 0);
        EXPECT_EQ(calls.setting(), 2);
        EXPECT_EQ(calls.width(5, 1), family.ok);

        // Averaging is accepted on axes 0 and 1 only: for CMDVeskDevice axes 2, 3, 4 and -1 are
        // refused.
        CMDParameters averaging = VeskDevDouble(MD_VALUE_AVERAGING, 0.5);
        EXPECT_EQ(device->SetValue(averaging, family.axisCount + 1), -2);
        EXPECT_EQ(device->SetValue(averaging, -1), -2);
        for (int axis = 2; axis <= family.axisCount; ++axis)
            EXPECT_EQ(device->SetValue(averaging, axis), -2) << axis;
        EXPECT_GE(device->SetValue(averaging, 0), 0);
        {
            devtest::MessageLog log;
            CMDParameters empty;
            // An empty set is refused and the validator logs why.
            EXPECT_EQ(device->SetValue(empty, 1), -2);
            EXPECT_EQ(
                log.Count(QString("%1::ValidateParameters - empty parameters.").arg(family.className)), 1);
        }
        {
            // Refused at the mask check, before the family's check.
            devtest::MessageLog log;
            // Refused without any ValidateParameters line in the log; calling ValidateParameters
            // directly logs the mask failure and, on a line of its own, the name of the value.
            CMDParameters point = VeskDevDouble(MD_VALUE_POINT_X, 1.0);
            EXPECT_EQ(device->SetValue(point, 1), -2);
            EXPECT_EQ(log.Count("ValidateParameters"), 0);
            EXPECT_FALSE(device->ValidateParameters(point));
            EXPECT_EQ(
                log.Count(QString("%1::ValidateParameters - Not all of MD_VALUESs").arg(family.className)),
                1);
            EXPECT_EQ(log.Count(CJXValueSet::DebugGetValueName(MD_VALUE_POINT_X)), 1);
        }
        {
            devtest::MessageLog log;
            // A negative averaging is refused, while 0.0 just below is accepted, so the lower
            // bound includes zero.
            CMDParameters negative = VeskDevDouble(MD_VALUE_AVERAGING, -0.1);
            EXPECT_EQ(device->SetValue(negative, 1), -2);
            EXPECT_EQ(log.Count(QString("%1::ValidateParameters - invalid parameter MD_VALUE_AVERAGING.")
                                    .arg(family.className)),
                1);
        }
        CMDParameters zero = VeskDevDouble(MD_VALUE_AVERAGING, 0.0);
        EXPECT_GE(device->SetValue(zero, 1), 0);
        // The overload taking a double, a value id and an axis follows the same axis rule: 1
        // accepted, 2 refused.
        EXPECT_GE(device->SetValue(0.3, MD_VALUE_AVERAGING, 1), 0);
        EXPECT_EQ(device->SetValue(0.3, MD_VALUE_AVERAGING, 2), -2);

        // The area setting applies even when the dispatcher refuses the task.
        std::unique_ptr<CMDDevice> portless = family.make();
        VeskDevCalls portlessCalls = VeskDevCallsFor(*portless);
        // Refused for the missing port, yet the setting and the sizes have already changed and no
        // set task is counted.
        EXPECT_EQ(portless->SetValue(area, 1), CMDCommon::MDERROR_ACCESS_PORT);
        EXPECT_EQ(portlessCalls.setting(), 2);
        EXPECT_EQ(portlessCalls.height(5, 2), family.ok);
        EXPECT_EQ(portless->GetCntOrderedSetTask(), 0);
    }
}

TEST_F(VeskDevicesTest, SweepMarker)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        VeskDevCalls calls = VeskDevCallsFor(*device);

        // A refused start leaves the marker idle.
        EXPECT_EQ(device->SensorStartDataLogging(), CMDCommon::MDERROR_ACCESS_PORT);
        // No marker was set, so stopping returns -1.
        EXPECT_FALSE(calls.inProgress());
        EXPECT_EQ(device->SensorStopDataLogging(), -1);

        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));
        // The first start returns a task id and sets the marker; a second start is then refused
        // with -1, and stop returns that same id and clears the marker.
        const int first = device->SensorStartDataLogging(CJXValueSet(), CMDParameters());
        ASSERT_GE(first, 0);
        EXPECT_TRUE(calls.inProgress());
        EXPECT_EQ(device->SensorStartDataLogging(), -1);
        EXPECT_EQ(device->SensorStopDataLogging(), first);
        EXPECT_FALSE(calls.inProgress());
        EXPECT_EQ(device->SensorStopDataLogging(), -1);
        // The old sweep task has not ended yet.
        EXPECT_EQ(device->SensorStartDataLogging(), -1);
        // After a stop, no start is accepted until the handling flag is removed; the new task id
        // is larger than the first.
        calls.removeFlag();
        const int second = device->SensorStartDataLogging();
        EXPECT_GT(second, first);
        EXPECT_TRUE(calls.inProgress());
        // The device is not registered, so the worker has nothing of it to
        // abort; the marker is cleared all the same.
        device->Abort();
        // After Abort a stop finds nothing, and a new start is accepted without removing the flag
        // first.
        EXPECT_FALSE(calls.inProgress());
        EXPECT_EQ(device->SensorStopDataLogging(), -1);
        EXPECT_GT(device->SensorStartDataLogging(), second);
    }
}

TEST_F(VeskDevicesTest, SleepQueuesNothingAndResetQueues)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        // Refused for lack of a port before any task is queued.
        EXPECT_EQ(device->ResetDevice(), CMDCommon::MDERROR_ACCESS_PORT);
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));
        // Task ids are handed out one after the other: a queued sleep
        // would take one.
        const int before = device->ResetDevice();
        ASSERT_GE(before, 0);
        // SensorSleep is refused with -2 and takes no task id, so the next reset gets before + 1.
        EXPECT_EQ(device->SensorSleep(), -2);
        EXPECT_EQ(device->ResetDevice(), before + 1);
    }
}

TEST_F(VeskDevicesTest, FirmwareUpdateLocksOutOtherTasks)
{
    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        // A single record shared by all devices; progress is set to 37 first so the test can see
        // whether a refused update touches it.
        CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
        ASSERT_NE(status, nullptr);
        status->SetUpdateProgress(37);
        QString path = "/media/update.bin";

        // Refused: the record stays as it was.
        EXPECT_EQ(device->UpdateFirmware(path, true, false), CMDCommon::MDERROR_ACCESS_PORT);
        EXPECT_EQ(status->m_iUpdateState, CMDUpdateStatus::UPDATE_STATE_IDLE);
        EXPECT_EQ(status->m_dUpdateProgress, 37.0);

        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));
        // An accepted update marks the record as requested and sets its progress to 0.
        EXPECT_GE(device->UpdateFirmware(path, true, false), 0);
        EXPECT_EQ(status->m_iUpdateState, CMDUpdateStatus::UPDATE_STATE_REQUESTED);
        EXPECT_EQ(status->m_dUpdateProgress, 0.0);

        VeskDevCalls calls = VeskDevCallsFor(*device);
        CMDParameters area = VeskDevInt(MD_VALUE_AREA_SETTING, 1);
        // While the update is requested, each request checked here is answered with MDERROR_BUSY,
        // and the refused start leaves the sweep marker unset.
        EXPECT_EQ(device->ResetDevice(), CMDCommon::MDERROR_BUSY);
        EXPECT_EQ(device->SetValue(area, 1), CMDCommon::MDERROR_BUSY);
        EXPECT_EQ(device->SensorStartDataLogging(), CMDCommon::MDERROR_BUSY);
        EXPECT_FALSE(calls.inProgress());
        EXPECT_EQ(device->UpdateFirmware(path, false, true), CMDCommon::MDERROR_BUSY);
        EXPECT_EQ(status->m_iUpdateState, CMDUpdateStatus::UPDATE_STATE_REQUESTED);
        // The next family starts with a fresh dispatcher and record.
        devtest::DeleteDeviceLayer();
    }
}

TEST_F(VeskDevicesTest, PortsLineParametersAndLists)
{
    // A list of offered ports that includes a serial and a radio port.
    const Q3ValueList<CJXPort::EPort> offered(
        { CJXPort::PORT_RS232_1, CJXPort::PORT_IDATA_1, CJXPort::PORT_SERIAL, CJXPort::PORT_RADIO_FIRST });
    // This system's unit offers port 1 alone.
    EXPECT_EQ(CMDVeskDevice::GetCablePorts(Q3ValueList<CJXPort::EPort>({ CJXPort::PORT_RS232_1 })),
        Q3ValueList<CJXPort::EPort>({ CJXPort::PORT_RS232_1 }));
    // Only RS232_1 and IDATA_1 survive the filter; the serial and the radio port are dropped.
    EXPECT_EQ(CMDVeskDevice::GetCablePorts(offered),
        Q3ValueList<CJXPort::EPort>({ CJXPort::PORT_RS232_1, CJXPort::PORT_IDATA_1 }));
    // The two line settings differ only in baud rate, 57600 against 115200; ports 2 and 5 get the
    // first and every other port tried, 256 included, gets the second.
    const CMDCommunicationParameters idata(
        57600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    const CMDCommunicationParameters rs232(
        115200, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    for (int port : { 1, 2, 3, 4, 5, 6, 256 }) {
        const bool isIData = port == 2 || port == 5;
        EXPECT_TRUE(CMDVeskDevice::GetParams(CJXPort::EPort(port)) == (isIData ? idata : rs232)) << port;
    }
    // The gyro device's own GetParams gives the same results for the cable ports 1, 2, 4 and 5.
    CMDVeskGyrDevice gyr;
    for (int port : { 1, 2, 4, 5 }) {
        const bool isIData = port == 2 || port == 5;
        EXPECT_TRUE(gyr.GetParams(CJXPort::EPort(port)) == (isIData ? idata : rs232)) << port;
    }

    // A radio port gets the adapter box's line towards the sensor.
    CMDKobbelDeviceController* box = gyr.GetKobbelController();
    ASSERT_NE(box, nullptr);
    // After the box is set to 38400, the radio port takes the box's sensor-side line settings,
    // which then differ from the RS232 ones.
    box->SetCommunicationParams(38400);
    EXPECT_TRUE(gyr.GetParams(CJXPort::PORT_RADIO_FIRST) == box->GetSensorCommunicationParams());
    EXPECT_FALSE(gyr.GetParams(CJXPort::PORT_RADIO_FIRST) == rs232);

    for (const VeskDevFamily& family : VESK_DEV_FAMILIES) {
        SCOPED_TRACE(family.className);
        std::unique_ptr<CMDDevice> device = family.make();
        // The board's cable port, with no hardware object in this process.
        EXPECT_EQ(device->GetAvailablePorts(), Q3ValueList<CJXPort::EPort>({ CJXPort::PORT_RS232_1 }));
        VeskDevCalls calls = VeskDevCallsFor(*device);
        // The additions are bracketed by Obtain and Release; the ids then come back per type in
        // the order they were added, and type 2 has none.
        device->Obtain();
        for (int id : { 5, 7 })
            ASSERT_NE(device->AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
        ASSERT_NE(device->AddMeasurementData(9, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
        device->Release();
        EXPECT_EQ(calls.ids(CMDCommon::MEASUREMENT_TYPE_SYSTEM), Q3ValueList<int>({ 5, 7 }));
        EXPECT_EQ(calls.ids(CMDCommon::MEASUREMENT_TYPE_USER), Q3ValueList<int>({ 9 }));
        EXPECT_TRUE(calls.ids(2).isEmpty());
        CMDStatusSet status;
        // GetValue returns 0 on success; a new device reports DEVICE_OFF in its status.
        ASSERT_EQ(device->GetActualMeasurement()->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
        EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF));
        EXPECT_EQ(device->GetAxisCount(), family.axisCount);
    }
}
