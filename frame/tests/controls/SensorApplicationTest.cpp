/*
 * Checks how the sensor application builds, keeps and changes its device list and measurement
 * channel. The cases are default cable sensors when the list is missing or unreadable, a
 * default-devices wait that runs on a test-controlled clock while events continue, and the channel
 * device chosen by the allowed types. They also cover radio clones and default addresses, the
 * Bluetooth switch read at start and changed at run time, averaging values per sensor type, and
 * cable autodetection against a simulated Gyrenta. Tests build devices with AddCable and AddRadio,
 * put one on channel 0 with Assign and read the outcome through the fixture's Devices, ChannelType
 * and ChannelDescription. A test that changes the clock, a power-on wait or a power table entry
 * restores it before it ends.
 */
#include "frame/tests/controls/ControlsFixture.h"

#include "devcore/framework/CMDDeviceInterface.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/tests/ModalTestSupport.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <memory>

namespace {

// The cable port that AddCable uses; it is the second member of each cable pair that Devices
// returns.
const int SENSORTEST_CABLE = 1;

// Monotonic time that moves only when the test moves it.
class SensorWaitClock : public CJXSystemClock {
public:
    // The time moves only when a test adds to now, so a wait ends exactly when the test decides.
    qint64 MonotonicMs() override { return now; }
    qint64 now = 1000;
};

class SensorApplicationTest : public ControlsFixture {
protected:
    QString DeviceListPath() const { return m_dataDir + "/devicelist.ini"; }
    int AddCable(int type)
    {
        return Model()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::EPort(SENSORTEST_CABLE));
    }
    // A description of the type on a radio port, with Bluetooth data.
    int AddRadio(int type, int port, const QString& name, long long address)
    {
        // The fixed scan time lets SelectDeviceOnPort's test check that it is carried over to the
        // device made for the radio.
        CMDDeviceDescription description { CMDCommon::EDeviceType(type) };
        description.StorePort(CJXPort::EPort(port));
        description.StoreBluetoothName(name);
        description.StoreBluetoothAddress(address);
        description.StoreScanTime(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
        return Model()->AddDeviceDescription(&description);
    }
    // An ASSERT failure inside this void helper returns from Assign only, not from the calling
    // test.
    void Assign(int id) { ASSERT_TRUE(Model()->AssignChannelToInterface(0, id)); }
};

} // namespace

TEST_F(SensorApplicationTest, WithoutDeviceListTheDefaultCableSensorsAreMadeAndWritten)
{
    // Each row gives the allowed types, the expected (type, port) pairs in list order and the
    // expected channel type.
    struct Row {
        QSet<int> allowed;
        QList<QPair<int, int>> devices;
        int channelType;
    } rows[] = {
        { { 1 }, { { 1, 1 } }, 1 },
        // The channel then goes from the VeskGyr to the cable Gyrenta.
        { { 1, 2 }, { { 1, 1 }, { 2, 1 }, { 14, 1 } }, 2 },
        { { 1, 2, 14 }, { { 1, 1 }, { 2, 1 }, { 14, 1 } }, 14 },
    };
    // Every row starts with no list file and ends by deleting the model, so each
    // InitializeMeasurmentDevices builds the defaults afresh and writes the list. Example: allowed
    // { 1, 2 } gives cable types 1, 2 and 14, with the channel on type 2.
    for (const Row& row : rows) {
        app->allowed = row.allowed;
        QFile::remove(DeviceListPath());
        ASSERT_TRUE(app->InitializeMeasurmentDevices());
        EXPECT_EQ(Devices(), row.devices);
        EXPECT_EQ(ChannelType(), row.channelType);
        EXPECT_TRUE(QFile::exists(DeviceListPath()));
        CMDSensorModel::DeleteInstance();
    }
}

// The default devices' wait runs on the clock while events go on; what
// waits for the devices runs after they are added and written, in order,
// unless its context is gone.
TEST_F(SensorApplicationTest, DefaultDevicesComeAfterTheirWaitWhileEventsRun)
{
    app->allowed = { 1, 2 };
    SensorWaitClock waitClock;
    CJXSystemClock::SetInstance(&waitClock);
    // A 4000 ms wait on a clock that stands still, so the defaults stay pending until the test
    // moves the clock.
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
    QFile::remove(DeviceListPath());
    ASSERT_TRUE(app->InitializeMeasurmentDevices());
    // As at start-up, where the initial state reads the devices again.
    ASSERT_TRUE(app->InitializeMeasurmentDevices());
    EXPECT_TRUE(CJXSensorApplication::DevicesPending());
    EXPECT_TRUE(Devices().isEmpty());
    EXPECT_FALSE(QFile::exists(DeviceListPath()));

    QList<int> seen;
    CJXSensorApplication::WhenDevicesReady(app, [&seen, this]() { seen << Model()->GetAvailableDevices().size(); });
    auto gone = std::make_unique<QObject>();
    // This callback's context is deleted before the devices come, so the callback must not run.
    CJXSensorApplication::WhenDevicesReady(gone.get(), [&seen]() { seen << -1; });
    gone.reset();
    const QString list = DeviceListPath();
    // With a null context the callback is kept; it records whether the list file exists by the
    // time it runs.
    CJXSensorApplication::WhenDevicesReady(nullptr, [&seen, list]() { seen << int(QFile::exists(list)); });
    bool eventRan = false;
    // Events still run during the wait, but no waiting callback runs before the clock has passed
    // the wait.
    QTimer::singleShot(0, [&eventRan]() { eventRan = true; });
    ASSERT_TRUE(k4test::WaitFor([&eventRan]() { return eventRan; }, 10000));
    EXPECT_TRUE(CJXSensorApplication::DevicesPending());
    EXPECT_TRUE(seen.isEmpty());

    // Moving the clock by exactly the wait is enough to end it while events keep running.
    waitClock.now += 4000;
    EXPECT_TRUE(k4test::WaitFor([]() { return !CJXSensorApplication::DevicesPending(); }, 10000));
    CJXSystemClock::SetInstance(&clock);
    // The 3 comes from the application's callback, which saw all three devices; the 1 comes from
    // the null-context callback, which found the list written. The deleted context's -1 is absent.
    EXPECT_EQ(seen, (QList<int> { 3, 1 }));
    EXPECT_EQ(Devices(), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 }, { 14, 1 } }));
    EXPECT_EQ(ChannelType(), 2);
    EXPECT_TRUE(QFile::exists(DeviceListPath()));
    // Once nothing is pending, WhenDevicesReady runs the callback at once, before it returns.
    CJXSensorApplication::WhenDevicesReady(nullptr, [&seen]() { seen << 5; });
    EXPECT_EQ(seen, (QList<int> { 3, 1, 5 }));
}

// Saving (leaving, sleeping) and a run that ends before its event loop wait
// for pending devices in place, so the list written holds them.
TEST_F(SensorApplicationTest, SavingAndCompletingTheStartWaitForTheDevicesInPlace)
{
    app->allowed = { 1, 2 };
    SensorWaitClock waitClock;
    CJXSystemClock::SetInstance(&waitClock);
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
    // Round 0 finishes the wait through SaveAllFiles and round 1 through CompleteStartUp. The
    // clock is past the wait but no events are processed, so only the call itself can add the
    // pending devices.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CMDSensorModel::DeleteInstance();
        QFile::remove(DeviceListPath());
        ASSERT_TRUE(app->InitializeMeasurmentDevices());
        ASSERT_TRUE(CJXSensorApplication::DevicesPending());
        waitClock.now += 4000;
        if (round == 0)
            app->SaveAllFiles();
        else
            app->CompleteStartUp();
        EXPECT_FALSE(CJXSensorApplication::DevicesPending());
        EXPECT_EQ(ChannelType(), 2);
        CMDSensorModel::DeleteInstance();
        // Reloading the written list shows that it holds all three devices.
        ASSERT_TRUE(app->LoadDeviceList());
        EXPECT_EQ(Model()->GetAvailableDevices().size(), 3);
    }
    CJXSystemClock::SetInstance(&clock);
}

TEST_F(SensorApplicationTest, DefaultsOnCableLeaveTheChannelOnTheLastAdded)
{
    app->allowed = { 1, 2 };
    ASSERT_NE(Model(), nullptr);
    // With allowed { 1, 2 }, three devices are added and channel 0 is left on the last of them.
    app->AddBrixelAndGyrentaOnCable();
    const QList<int> ids = Model()->GetAvailableDevices();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(Model()->GetChannelInterfaceId(0), ids.last());
    // Only on an empty model.
    app->AddBrixelAndGyrentaOnCable();
    EXPECT_EQ(Model()->GetAvailableDevices().size(), 3);
}

TEST_F(SensorApplicationTest, BrokenDeviceListLeadsToTheDefaults)
{
    // This list content does not parse; the result matches having no list with allowed { 1 },
    // which is one cable Brixel on the channel.
    ASSERT_TRUE(k4test::WriteFile(
        DeviceListPath(), "[Device0]\nType=\xff\xfe garbage\nPort=abc\n[Channel0]\nId=zz\n"));
    ASSERT_TRUE(app->InitializeMeasurmentDevices());
    EXPECT_EQ(Devices(), (QList<QPair<int, int>> { { 1, 1 } }));
    EXPECT_EQ(ChannelType(), 1);
}

TEST_F(SensorApplicationTest, OnlyBrixelAllowedMovesTheChannelToACableBrixel)
{
    const int gyrenta = AddCable(2);
    Assign(gyrenta);
    const int radioBrixel = AddRadio(1, 256, "BRX radio", 7);
    const int brixel = AddCable(1);
    ASSERT_GE(radioBrixel, 0);
    // The channel starts on a cable Gyrenta, which allowed { 1 } does not permit; of the two
    // Brixels, the cable one takes the channel.
    app->AddDefaultDevice();
    EXPECT_EQ(Model()->GetChannelInterfaceId(0), brixel);

    // Without one, a Brixel is added.
    CMDSensorModel::DeleteInstance();
    Assign(AddCable(2));
    // With only a Gyrenta in the model, a cable Brixel is appended after it and takes the channel.
    app->AddDefaultDevice();
    EXPECT_EQ(Devices(), (QList<QPair<int, int>> { { 2, 1 }, { 1, 1 } }));
    EXPECT_EQ(ChannelType(), 1);
}

TEST_F(SensorApplicationTest, SelectDeviceOnPortRetypesTheChannelsRadioSensor)
{
    const int brixel = AddRadio(1, 256, "BRX 0042", 0x1234567);
    ASSERT_GE(brixel, 0);
    Assign(brixel);
    // The channel device already has type 1, so the channel stays on the same device.
    CJXSensorApplication::SelectDeviceOnPort(1, false);
    EXPECT_EQ(Model()->GetChannelInterfaceId(0), brixel);

    // Type 2 differs from the channel's Brixel, so a new device is made for it and put on the
    // channel.
    CJXSensorApplication::SelectDeviceOnPort(2, false);
    const CMDDeviceDescription* now = ChannelDescription();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->GetId(), brixel);
    EXPECT_EQ(int(now->m_eDeviceType), 2);
    // The device made for it shares the radio port of its Bluetooth address.
    EXPECT_TRUE(CJXPort::IsRadioPort(now->GetCommunicationPort()));
    EXPECT_EQ(now->GetBluetoothName(), "BRX 0042");
    EXPECT_EQ(now->GetBluetoothAddress(), 0x1234567LL);
    EXPECT_EQ(now->GetScanTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(now->GetSensorAddress(), now->GetDefaultSensorAddress(CMDCommon::DEVICE_TYPE_GYRENTA));
    CMDDeviceInterface* iface = Model()->GetInterfaceFromChannel(0);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->GetEventReceiver(), app->GetHardwareEventsReceiver());

    // A clone is registered on its type's radio port and gets no channel.
    const int clone = CJXSensorApplication::CloneDeviceWithNewType(brixel, 14);
    ASSERT_GE(clone, 0);
    const CMDDeviceDescription* cloned = Model()->GetDeviceDescription(clone);
    EXPECT_EQ(int(cloned->GetCommunicationPort()), 258);
    EXPECT_EQ(cloned->GetBluetoothName(), "BRX 0042");
    EXPECT_EQ(Model()->GetChannelInterfaceId(0), now->GetId());
    // Cloning to the device's own type, or cloning an id that is not in the model, gives -1.
    EXPECT_EQ(CJXSensorApplication::CloneDeviceWithNewType(brixel, 1), -1);
    EXPECT_EQ(CJXSensorApplication::CloneDeviceWithNewType(4711, 2), -1);
}

TEST_F(SensorApplicationTest, DefaultAddressesAndThePlaceholderBluetoothAddress)
{
    app->allowed = { 1, 2 };
    // A Gyrenta on radio port 259 with Bluetooth address 0 and sensor address 77, and a Brixel
    // with Bluetooth address 5.
    const int zero = AddRadio(2, 259, "GYR", 0);
    const int kept = AddRadio(1, 256, "BRX", 5);
    Model()->GetDeviceDescription(zero)->StoreSensorAddress(77);
    // The zero address is replaced by the placeholder the test expects, the port becomes 257 and
    // the sensor address becomes the Gyrenta default; the Brixel's address 5 is kept.
    app->SelectDefaultSensorAddresses();
    const CMDDeviceDescription* first = Model()->GetDeviceDescription(zero);
    EXPECT_EQ(first->GetBluetoothAddress(), 0x11223344LL);
    EXPECT_EQ(int(first->GetCommunicationPort()), 257);
    EXPECT_EQ(first->GetSensorAddress(), first->GetDefaultSensorAddress(CMDCommon::DEVICE_TYPE_GYRENTA));
    EXPECT_EQ(Model()->GetDeviceDescription(kept)->GetBluetoothAddress(), 5LL);

    // Without the Gyrenta allowed nothing changes.
    app->allowed = { 1 };
    // With only Brixel allowed, a zero Bluetooth address stays zero.
    Model()->GetDeviceDescription(kept)->StoreBluetoothAddress(0);
    app->SelectDefaultSensorAddresses();
    EXPECT_EQ(Model()->GetDeviceDescription(kept)->GetBluetoothAddress(), 0LL);
}

TEST_F(SensorApplicationTest, OnEditionOneAVeskGyrCountsAsGyrenta)
{
    // The edition comes from an environment variable set only inside the child process, so the
    // parent and later tests never see it. The child reports the first failed check as its return
    // code.
    const int code = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        app->allowed = { 1, 2, 14 };
        const int veskGyr = AddRadio(14, 258, "VG", 0);
        AddCable(14);
        AddCable(1);
        app->AddDefaultDevice();
        // The cable VeskGyr stands for the Gyrenta: nothing is added.
        if (Model()->GetAvailableDevices().size() != 3)
            return 10 + Model()->GetAvailableDevices().size();
        // On this edition the radio VeskGyr is handled like a Gyrenta: it moves to port 257 and
        // gets the Gyrenta default sensor address.
        app->SelectDefaultSensorAddresses();
        const CMDDeviceDescription* description = Model()->GetDeviceDescription(veskGyr);
        if (int(description->GetCommunicationPort()) != 257)
            return 2;
        if (description->GetSensorAddress()
            != description->GetDefaultSensorAddress(CMDCommon::DEVICE_TYPE_GYRENTA))
            return 3;
        // Defaults on an empty model: no VeskGyr on this edition.
        CMDSensorModel::DeleteInstance();
        app->AddBrixelAndGyrentaOnCable();
        if (Devices() != QList<QPair<int, int>> { { 1, 1 }, { 2, 1 } })
            return 4;
        CMDSensorModel::DeleteInstance();
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(SensorApplicationTest, SmallQueries)
{
    // The base rule, reached through useBase, allows type 1 here but not type 2 or 14.
    app->useBase = true;
    EXPECT_TRUE(CJXSensorApplication::IsSensorAllowedForMeasurement(1));
    EXPECT_FALSE(CJXSensorApplication::IsSensorAllowedForMeasurement(2));
    EXPECT_FALSE(CJXSensorApplication::IsSensorAllowedForMeasurement(14));
    EXPECT_EQ(CJXSensorApplication::DebugDeviceById(5), "No device with id:5");
    const int id = AddCable(1);
    EXPECT_TRUE(CJXSensorApplication::DebugDeviceById(id).contains(QString("\nid: %1\n").arg(id)));
    // No channel device gives PORT_NONE; once the cable device is assigned, the cable port is
    // returned.
    EXPECT_EQ(CJXSensorApplication::GetCurrentMdDevicePortType(), CJXPort::PORT_NONE);
    Assign(id);
    EXPECT_EQ(int(CJXSensorApplication::GetCurrentMdDevicePortType()), SENSORTEST_CABLE);
}

TEST_F(SensorApplicationTest, StartReadsTheBluetoothSwitch)
{
    // Each row gives the settings lines and whether Bluetooth must be allowed after start. A
    // missing switch reads as allowed; 0, or a value that is not a number, reads as not allowed.
    struct Row {
        const char* ini;
        bool allowed;
    } rows[] = {
        { "", true },
        { "SYS_BLUETOOTH_SWITCH_ONOFF=1\n", true },
        { "SYS_BLUETOOTH_SWITCH_ONOFF=0\n", false },
        { "SYS_BLUETOOTH_SWITCH_ONOFF=abc\n", false },
        // A power value that is no number reads as 0 too.
        { "SYS_SUSPEND_MODE=4\nSYS_DEFAULTSCREENDIMPERIOD=abc\n", true },
    };
    // The dim period of power profile 4 is saved here and put back after the loop, since the last
    // row changes it.
    const uint32_t savedDim = CJXHardware::s_aPMProfiles[4][0];
    for (const Row& row : rows) {
        WriteIni("settings", QByteArray("[General]\n") + row.ini);
        // A radio Brixel on the channel and a cable one in the list.
        CMDSensorModel::DeleteInstance();
        const int radio = AddRadio(1, 256, "BRX", 9);
        const int cable = AddCable(1);
        Assign(radio);
        // The list is saved with the radio Brixel on the channel; after Initialize, the channel
        // stays on a radio port only when Bluetooth is allowed.
        ASSERT_TRUE(app->SaveDeviceList());
        CMDSensorModel::DeleteInstance();
        // Set to the opposite of the expected value, so only Initialize reading the settings can
        // make it right.
        CJXSensorApplication::s_bIsBluetoothAllowed = !row.allowed;

        ASSERT_TRUE(app->Initialize());
        EXPECT_EQ(CJXSensorApplication::s_bIsBluetoothAllowed, row.allowed) << row.ini;
        const CMDDeviceDescription* description = ChannelDescription();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(CJXPort::IsRadioPort(description->GetCommunicationPort()), row.allowed) << row.ini;
        Q_UNUSED(cable);
        if (QByteArray(row.ini).contains("SUSPEND")) {
            EXPECT_EQ(CJXHardware::s_aPMProfiles[4][0], 0u);
        }
        // The hardware and profile singletons are destroyed so that the next row's Initialize
        // reads its settings anew.
        CJXSingleton<CJXHardware>::DestroyInstance();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
    CJXHardware::s_aPMProfiles[4][0] = savedDim;
}

TEST_F(SensorApplicationTest, SwitchingBluetoothOffStopsTheToolsOnceAndMovesToTheCable)
{
    k4test::CommandServiceSimulator service;
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(app->Initialize());
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    ASSERT_NE(unit, nullptr);
    // LED bit 32 is lit first so that switching Bluetooth off can be seen to clear it.
    ASSERT_TRUE(unit->SetLedsOn(32));
    const int radio = AddRadio(1, 256, "BRX", 9);
    Assign(radio);

    CJXSensorApplication::SetBluetoothAllowed(false);
    // The repeated call must send nothing: the simulator records one command with a 40000 ms
    // time-out.
    CJXSensorApplication::SetBluetoothAllowed(false);
    EXPECT_EQ(service.Commands(), QStringList { "killall -9 hciattach; killall -9 hcid" });
    EXPECT_EQ(service.Timeouts(), QList<int> { 40000 });
    EXPECT_EQ(unit->GetLedsOnMask() & 32, 0);
    EXPECT_FALSE(CJXSensorApplication::s_bIsBluetoothAllowed);
    EXPECT_EQ(int(ChannelDescription()->GetCommunicationPort()), SENSORTEST_CABLE);
    // Changed parameters are stored before the settings file is read back.
    Profile()->StoreAllChangedParams();
    EXPECT_EQ(Reader("settings")->value("SYS_BLUETOOTH_SWITCH_ONOFF").toInt(), 0);

    // Switching Bluetooth back on sends no command and stores 1.
    CJXSensorApplication::SetBluetoothAllowed(true);
    EXPECT_TRUE(CJXSensorApplication::s_bIsBluetoothAllowed);
    EXPECT_EQ(service.Commands().size(), 1);
    Profile()->StoreAllChangedParams();
    EXPECT_EQ(Reader("settings")->value("SYS_BLUETOOTH_SWITCH_ONOFF").toInt(), 1);
    service.Stop();
}

TEST_F(SensorApplicationTest, AveragingChoicesOfTheChannelsSensor)
{
    const int brixel = AddCable(1);
    const int gyrenta = AddCable(2);
    Assign(brixel);
    // With a Brixel on the channel, 0.3 maps to 0.39, a request of 10 is held at 6.25 and a
    // request of 0.1 at 0.39; indices -1 and 99 give times of 0.05 and 1.56.
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetClosestAveraging(0.3), 0.39);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAllowedAveraging(10.0), 6.25);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAllowedAveraging(0.1), 0.39);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAveragingTime(-1), 0.05);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAveragingTime(99), 1.56);
    // The valid value follows the stored averaging: 0.35 gives 0.2 and 8.0 gives 0.78.
    CJXSensorApplication::Averaging(0.35);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetValidAveraging(), 0.2);
    CJXSensorApplication::Averaging(8.0);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetValidAveraging(), 0.78);
    // A Brixel keeps the application's value.
    EXPECT_DOUBLE_EQ(CJXSensorApplication::CheckAveraging(), 8.0);
    CMDDeviceInterface* brixelInterface = Model()->GetInterfaceFromId(brixel);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetNearestAveragingValue(brixelInterface, 0), 0.05);

    Assign(gyrenta);
    // With a Gyrenta on the channel, a value just above 0.15 still maps to 0.1, a request of 10
    // passes unchanged and a request of 20 is held at 12.81.
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetClosestAveraging(0.150000000001), 0.1);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAllowedAveraging(10.0), 10.0);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAllowedAveraging(20.0), 12.81);
    EXPECT_EQ(CJXSensorApplication::GetAveragingLevel(1.0), 4);
    EXPECT_EQ(CJXSensorApplication::GetAveragingLevel(1.3), 5);
    CMDDeviceInterface* gyrentaInterface = Model()->GetInterfaceFromId(gyrenta);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetNearestAveragingValue(gyrentaInterface, 0), 1.6);
    // Without an interface, the value passed in comes back unchanged.
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetNearestAveragingValue(nullptr, 0.7), 0.7);

    // The lists by type, the VeskGyr one from the constructor.
    EXPECT_EQ(CJXSensorApplication::GetAvailableAveragings(14),
        (Q3ValueList<double> { 0.1, 0.2, 0.5, 0.7, 1.0, 1.5, 3.0, 5.0, 10.0, 30.0 }));
    // Type 7 gets a list holding the single value 0.05.
    EXPECT_EQ(CJXSensorApplication::GetAvailableAveragings(7), Q3ValueList<double> { 0.05 });
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAveragingTime(2, 100), 12.81);

    // No channel device: the documented answers.
    ASSERT_TRUE(Model()->AssignChannelToInterface(0, -1));
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetClosestAveraging(0.3), -999.666);
    EXPECT_EQ(CJXSensorApplication::GetClosestAveragingIndex(0.3), 3);
    EXPECT_EQ(CJXSensorApplication::GetAveragingLevel(1.0), 0);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::GetAllowedAveraging(42.0), 42.0);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::CheckAveraging(), -999.666);
}

TEST_F(SensorApplicationTest, CableProbeStartsOneDetectionOnlyForGyrentaPrograms)
{
    Assign(AddCable(1));
    // With allowed { 1 }, the probe starts nothing.
    CJXSensorApplication::ProbeCableDevice();
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), CJXSensorApplication::NO_AUTODETECTION);
    EXPECT_FALSE(CJXSensorApplication::CableAutodetectionInProgress());

    app->allowed = { 1, 2 };
    CJXSensorApplication::ProbeCableDevice();
    const int first = CJXSensorApplication::AutodetectionEventId();
    EXPECT_GT(first, 0);
    EXPECT_TRUE(CJXSensorApplication::CableAutodetectionInProgress());
    // A probe made while one is running keeps the running detection's id instead of starting
    // another.
    CJXSensorApplication::ProbeCableDevice();
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), first);

    // Nothing detected: nothing adopted, and the probe may run again.
    EXPECT_EQ(CJXSensorApplication::ParseCableAutodetection(), CJXSensorApplication::NO_DETECTED_TYPE);
    EXPECT_FALSE(CJXSensorApplication::CableAutodetectionInProgress());
    EXPECT_EQ(ChannelType(), 1);
}

TEST_F(SensorApplicationTest, NoCableProbeForARadioChannel)
{
    app->allowed = { 1, 2 };
    Assign(AddRadio(1, 256, "BRX", 3));
    CJXSensorApplication::ProbeCableDevice();
    EXPECT_EQ(CJXSensorApplication::AutodetectionEventId(), CJXSensorApplication::NO_AUTODETECTION);
}

TEST_F(SensorApplicationTest, CableDetectionAdoptsOnlyAnotherSensorType)
{
    k4test::GyrentaSimulator gyrenta;
    ASSERT_TRUE(gyrenta.Start(k4test::SysPath("/dev/JXSerialPort0")));
    // The power-on waits are class-wide; they are set to 0 so that detection does not wait, and
    // they are restored at the end.
    const int brixelWait = CMDAutoDetectionController::s_iBrixelPowerOnWaitMs;
    const int gyrentaWait = CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs;
    const int veskGyrWait = CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs;
    CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = 0;
    CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs = 0;
    CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs = 0;
    app->allowed = { 1, 2 };
    ASSERT_TRUE(app->Initialize());
    // Initialize built the default devices for allowed { 1, 2 }; the Brixel among them is put on
    // the channel.
    int brixel = -1;
    for (int id : Model()->GetAvailableDevices())
        if (Model()->GetDeviceDescription(id)->m_eDeviceType == CMDCommon::DEVICE_TYPE_BRIXEL)
            brixel = id;
    ASSERT_GE(brixel, 0);
    Assign(brixel);

    // The detection's end reaches the application's receiver with its task id.
    QList<long> ended;
    // Only events with interface id -100 are collected, each taken as the end of a detection and
    // stored by its task id.
    QObject::connect(app->GetHardwareEventsReceiver(), &CJXHardwareEventsReceiver::signalSensorChanged,
        [&](long interfaceId, long taskId, CJXValueSet, bool) {
            if (interfaceId == -100)
                ended << taskId;
        });
    // Starts a probe and waits until its own task id has been reported as ended.
    auto probe = [&] {
        CJXSensorApplication::ProbeCableDevice();
        const long task = CJXSensorApplication::AutodetectionEventId();
        EXPECT_GT(task, 0);
        return k4test::WaitFor([&] { return ended.contains(task); });
    };
    ASSERT_TRUE(probe());
    // The detected type 2 differs from the channel's Brixel, so it is adopted on the cable port.
    EXPECT_EQ(CJXSensorApplication::ParseCableAutodetection(), 2);
    EXPECT_EQ(ChannelType(), 2);
    EXPECT_EQ(int(ChannelDescription()->GetCommunicationPort()), SENSORTEST_CABLE);

    // The same type again: nothing adopted.
    const int adopted = Model()->GetChannelInterfaceId(0);
    ASSERT_TRUE(probe());
    // Detecting the channel's own type again leaves the same device on the channel.
    EXPECT_EQ(CJXSensorApplication::ParseCableAutodetection(), CJXSensorApplication::NO_DETECTED_TYPE);
    EXPECT_EQ(Model()->GetChannelInterfaceId(0), adopted);

    CMDAutoDetectionController::s_iBrixelPowerOnWaitMs = brixelWait;
    CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs = gyrentaWait;
    CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs = veskGyrWait;
    CMDSensorModel::DeleteInstance();
    gyrenta.Stop();
}
