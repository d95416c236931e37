/*
 * Exercises the device-list serializer end to end against a settings file in a test sysroot
 * directory. The fixture points DBDIR at that directory so the "devicelist" settings path resolves
 * inside it. Builder helpers write groups through CJXStringSettings, each value as text. Each test
 * then loads or saves through CMDDeviceSerializer and checks the sensor model's channel table and
 * the device manager's registry. Tests that reload call devtest::DeleteDeviceLayer and fetch both
 * singletons again before touching them, and a scoped Qt message handler captures the serializer's
 * log text so it can be asserted.
 */
#include "DeviceTestFamily.h"

#include "common/CJXStringSettings.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceSerializer.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CSAApplicationProfile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>

using JXCommonValues::EMDValue;

namespace {

using SerializerGroups = QList<QPair<QString, QList<QPair<QString, QString>>>>;

// Fixture for the file-based tests; m_strFile depends on DBDIR, so it is only meaningful between
// SetUp and TearDown.
class DeviceSerializerTest : public devtest::DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        // The data directory is created first so that writes to the list path have an existing
        // parent.
        m_strDir = k4test::Sysroot() + QStringLiteral("/data");
        QDir().mkpath(m_strDir);
        // DBDIR must be set before the path lookup on the next line; NoFileNoLoadNoSave shows the
        // same lookup gives an empty string once DBDIR is unset.
        qputenv("DBDIR", m_strDir.toLocal8Bit());
        m_strFile = CSAApplicationProfile::GetApplicationSettingsPath(QStringLiteral("devicelist"));
        model = CMDSensorModel::GetInstance();
        registry = CMDDeviceManager::GetInstance();
        // ASSERT in SetUp stops the test before any body dereferences a null singleton.
        ASSERT_NE(model, nullptr);
        ASSERT_NE(registry, nullptr);
    }

    void TearDown() override
    {
        // Unset so that tests run later, including the keys tests without this fixture, do not see
        // this directory.
        qunsetenv("DBDIR");
        DeviceLayerTest::TearDown();
    }

    // The fixture file, written through the settings file as the system does.
    void WriteList(const SerializerGroups& groups) const
    {
        // Every builder value is already a string, so malformed numbers such as "x3" or "seven"
        // reach the file verbatim and the loader's handling of them can be checked.
        CJXStringSettings settings;
        for (const auto& group : groups) {
            settings.BeginGroup(group.first);
            for (const auto& key : group.second)
                settings.SetValue(key.first, key.second);
            settings.EndGroup();
        }
        QFile file(m_strFile);
        // Truncate replaces the list written by an earlier case of the same test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(settings.WriteFile(file));
    }

    // The count is passed as text so a case can store a value such as 2147483647 or leave the
    // group out entirely.
    static QPair<QString, QList<QPair<QString, QString>>> Main(const QString& count)
    {
        return { QStringLiteral("MainGroup"), { { QStringLiteral("NumberOfDevices"), count } } };
    }

    // Builds all 16 channel keys; by default channel n maps to n + 100, e.g. Channel3=103, and a
    // custom valueOf can plant one unreadable entry.
    static QPair<QString, QList<QPair<QString, QString>>> Channels(const std::function<QString(int)>& valueOf
        = [](int channel) { return QString::number(channel + 100); })
    {
        QList<QPair<QString, QString>> keys;
        for (int channel = 0; channel < 16; ++channel)
            keys.append({ QStringLiteral("Channel%1").arg(channel), valueOf(channel) });
        return { QStringLiteral("Channels"), keys };
    }

    // One Device<index> group; index only names the group while id is the stored DeviceId, so
    // skipping an index simulates a missing group. The fixed values are BluetoothAddress 4660,
    // SensorConstant 1.25, SensorAddress 3 and an empty LinearizationDate.
    static QPair<QString, QList<QPair<QString, QString>>> Device(int index, int id, int type = 12,
        int port = 1, const QString& name = QStringLiteral("Sensor"),
        const QString& available = QStringLiteral("true"),
        const QString& scanTime = QStringLiteral("2008-03-17T14:05:09"))
    {
        return { QStringLiteral("Device%1").arg(index),
            { { QStringLiteral("DeviceType"), QString::number(type) },
                { QStringLiteral("DeviceId"), QString::number(id) },
                { QStringLiteral("Port"), QString::number(port) }, { QStringLiteral("BluetoothName"), name },
                { QStringLiteral("BluetoothAddress"), QStringLiteral("4660") },
                { QStringLiteral("ScanTime"), scanTime }, { QStringLiteral("LinearizationDate"), QString() },
                { QStringLiteral("SensorConstant"), QStringLiteral("1.25") },
                { QStringLiteral("SensorAddress"), QStringLiteral("3") },
                { QStringLiteral("Available"), available } } };
    }

    // Copied into a QList so that comparisons with expected lists check order as well as content.
    QList<int> Registered() const
    {
        QList<int> ids;
        for (int id : model->GetAvailableDevices())
            ids.append(id);
        return ids;
    }

    // A radio description with its own address, registered under a new id.
    int AddRadio(int index, const QDateTime& scanTime)
    {
        CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_VESKGYR);
        // Ports start at 256 and wrap every 16 radios, e.g. index 17 gives port 257.
        description.StorePort(static_cast<CJXPort::EPort>(256 + index % 16));
        description.StoreBluetoothName(QStringLiteral("Radio%1").arg(index));
        // Each index gets its own address, 0x1000 + index, e.g. 0x1003 for index 3.
        description.StoreBluetoothAddress(0x1000 + index);
        description.StoreScanTime(scanTime);
        // The returned id is what the radio tests compare against.
        return registry->AddDeviceDescription(description, false);
    }

    QString m_strDir;
    QString m_strFile;
    CMDSensorModel* model = nullptr;
    CMDDeviceManager* registry = nullptr;
};

// Global because a QtMessageHandler is a plain function pointer that receives no user context.
QStringList g_SerializerMessages;

void SerializerCollect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_SerializerMessages.append(text);
}

// Collects the Qt messages of its lifetime.
class SerializerMessages {
public:
    SerializerMessages()
    {
        g_SerializerMessages.clear();
        // The previous handler is kept so the destructor can put it back.
        m_Previous = qInstallMessageHandler(SerializerCollect);
    }
    // Restoring on destruction limits capture to the enclosing scope, as with the braced blocks in
    // ChannelsAloneAreReplacedInAnExistingFile.
    ~SerializerMessages() { qInstallMessageHandler(m_Previous); }
    QStringList Texts() const { return g_SerializerMessages; }

private:
    QtMessageHandler m_Previous;
};

} // namespace

// Each case states whether LoadDescriptions succeeds, how many of the 16 channels hold an id other
// than -1 afterwards, and which ids end up registered, in order. Devices read before a failure
// stay registered.
TEST_F(DeviceSerializerTest, LoadingStopsWhereAValueCannotBeRead)
{
    struct Case {
        const char* what;
        SerializerGroups groups;
        bool loaded;
        int channelsAssigned;
        QList<int> ids;
    };
    // Worked cases: "channel 3 no number" assigns channels 0 to 2 and then stops, so 3 channels
    // and no devices. "missing group" has count 3 but no Device1, so id 4 is kept and the load
    // fails. "radio without name" drops the unnamed device on port 256 but keeps the unnamed one
    // on port 1. "huge count" fails at the absent Device1 after registering 4.
    const Case cases[] = {
        { "no NumberOfDevices", { Channels(), Device(0, 5) }, false, 0, {} },
        { "channel 3 no number",
            { Main(QStringLiteral("1")),
                Channels([](int c) { return c == 3 ? QStringLiteral("x3") : QString::number(c); }),
                Device(0, 5) },
            false, 3, {} },
        { "no devices", { Main(QStringLiteral("0")), Channels() }, true, 16, {} },
        { "type 0 skipped",
            { Main(QStringLiteral("3")), Channels(), Device(0, 4), Device(1, 6, 0), Device(2, 9, 2, 4) },
            true, 16, { 4, 9 } },
        { "missing group", { Main(QStringLiteral("3")), Channels(), Device(0, 4), Device(2, 9, 2, 4) }, false,
            16, { 4 } },
        { "radio without name",
            { Main(QStringLiteral("2")), Channels(), Device(0, 4, 14, 256, QString()),
                Device(1, 7, 14, 1, QString()) },
            true, 16, { 7 } },
        { "id no number",
            { Main(QStringLiteral("2")), Channels(), Device(0, 4),
                { QStringLiteral("Device1"),
                    { { QStringLiteral("DeviceType"), QStringLiteral("2") },
                        { QStringLiteral("DeviceId"), QStringLiteral("seven") } } } },
            false, 16, { 4 } },
        { "negative id", { Main(QStringLiteral("1")), Channels(), Device(0, -4) }, false, 16, {} },
        { "huge count", { Main(QStringLiteral("2147483647")), Channels(), Device(0, 4) }, false, 16, { 4 } },
        { "unknown type", { Main(QStringLiteral("1")), Channels(), Device(0, 4, 99) }, true, 16, { 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteList(c.groups);
        CMDDeviceSerializer serializer;
        // A fresh serializer per case, so no state carries over between cases through the
        // serializer.
        EXPECT_EQ(serializer.LoadDescriptions(m_strFile), c.loaded);
        int assigned = 0;
        for (int channel = 0; channel < 16; ++channel)
            assigned += model->GetChannelInterfaceId(channel) != -1 ? 1 : 0;
        EXPECT_EQ(assigned, c.channelsAssigned);
        EXPECT_EQ(Registered(), c.ids);
        // Deleting the layer gives each case an empty model and registry; the member pointers are
        // refetched before the next case uses them.
        devtest::DeleteDeviceLayer();
        model = CMDSensorModel::GetInstance();
        registry = CMDDeviceManager::GetInstance();
    }
}

TEST_F(DeviceSerializerTest, LoadedDescriptionsKeepTheirValues)
{
    // Channel 0 holds 77 and all others -1; the three devices differ in the spelling of Available
    // and in ScanTime.
    WriteList({ Main(QStringLiteral("3")),
        Channels([](int c) { return c == 0 ? QStringLiteral("77") : QStringLiteral("-1"); }),
        Device(0, 4, 2, 4, QStringLiteral("A"), QStringLiteral("TRUE"), QString()),
        Device(1, 5, 1, 1, QStringLiteral("B"), QStringLiteral("true")),
        Device(2, 6, 12, 1, QStringLiteral("C"), QStringLiteral("True"), QStringLiteral("yesterday")) });
    CMDDeviceSerializer serializer;
    ASSERT_TRUE(serializer.LoadDescriptions(m_strFile));
    EXPECT_EQ(model->GetChannelInterfaceId(0), 77);
    // No device with id 77 is registered, so the channel holds an id but yields no interface.
    EXPECT_EQ(model->GetInterfaceFromChannel(0), nullptr);
    const CMDDeviceDescription* first = registry->GetDeviceDescription(4);
    const CMDDeviceDescription* second = registry->GetDeviceDescription(5);
    const CMDDeviceDescription* third = registry->GetDeviceDescription(6);
    ASSERT_TRUE(first && second && third);
    // Only the lowercase "true" reads as available: "TRUE" and "True" both give false.
    EXPECT_FALSE(first->IsAvialable());
    EXPECT_TRUE(second->IsAvialable());
    EXPECT_FALSE(third->IsAvialable());
    // An empty ScanTime and "yesterday" both give an invalid QDateTime; only the ISO string
    // parses.
    EXPECT_FALSE(first->GetScanTime().isValid());
    EXPECT_FALSE(third->GetScanTime().isValid());
    EXPECT_EQ(
        second->GetScanTime(), QDateTime::fromString(QStringLiteral("2008-03-17T14:05:09"), Qt::ISODate));
    EXPECT_EQ(second->GetBluetoothAddress(), 4660);
    EXPECT_EQ(second->GetSensorConstant(), 1.25);
    EXPECT_EQ(second->GetSensorAddress(), 3);
    // Port 4 in the group maps to PORT_RS232_2, matching PORT=4 in SavedFileLayout.
    EXPECT_EQ(first->GetCommunicationPort(), CJXPort::PORT_RS232_2);
    // No mask of additional parameters was set, so no parameters are read.
    EXPECT_EQ(first->GetParameters().GetCount(), 0);
}

TEST_F(DeviceSerializerTest, NoFileNoLoadNoSave)
{
    CMDDeviceSerializer serializer;
    // The list file has not been written yet, so both loads fail.
    EXPECT_FALSE(serializer.LoadDescriptions(m_strFile));
    EXPECT_FALSE(serializer.LoadChannels(m_strFile));
    qunsetenv("DBDIR");
    // With DBDIR unset the settings path comes back empty.
    const QString noPath = CSAApplicationProfile::GetApplicationSettingsPath(QStringLiteral("devicelist"));
    EXPECT_TRUE(noPath.isEmpty());
    // An empty name and the unset-path name must both fail all four operations.
    for (const QString& name : { QString(), noPath }) {
        EXPECT_FALSE(serializer.LoadDescriptions(name));
        EXPECT_FALSE(serializer.SaveDescriptions(name, true, 10));
        EXPECT_FALSE(serializer.LoadChannels(name));
        EXPECT_FALSE(serializer.SaveChannels(name));
    }
    // The failed saves must leave the data directory empty, so no partial file is created.
    EXPECT_TRUE(QDir(m_strDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(DeviceSerializerTest, SavedFileLayout)
{
    CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_GYRENTA);
    description.StorePort(CJXPort::PORT_RS232_2);
    // The 400 ms part is dropped in the saved SCANTIME, which has whole seconds only.
    description.StoreScanTime(QDateTime(QDate(2008, 3, 17), QTime(14, 5, 9, 400)));
    description.StoreSensorConstant(0.000123456789);
    // Wider than 32 bits: 0x123456789AB is written in decimal as 1250999896491 and must survive
    // the reload below.
    description.StoreBluetoothAddress(0x123456789AB);
    description.StoreAvailable(true);
    description.StoreSensorAddress(5);
    const int id = registry->AddDeviceDescription(description, false);
    // Only channel 2 is assigned, so CHANNEL0 is still -1 in the file.
    model->AssignChannelToInterface(2, id);
    CMDDeviceSerializer serializer;
    ASSERT_TRUE(serializer.SaveDescriptions(m_strFile, true, 10));
    const QString text = QString::fromLatin1(k4test::ReadFile(m_strFile));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The file holds uppercase group and key names although the code uses mixed case. The checks
    // below require the order channels, then devices, then the main group.
    const int channels = lines.indexOf(QStringLiteral("[CHANNELS]"));
    const int device = lines.indexOf(QStringLiteral("[DEVICE0]"));
    const int main = lines.indexOf(QStringLiteral("[MAINGROUP]"));
    ASSERT_GE(channels, 0);
    EXPECT_LT(channels, device);
    EXPECT_LT(device, main);
    EXPECT_EQ(lines.at(channels + 1), QStringLiteral("CHANNEL0=-1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("CHANNEL2=%1").arg(id)));
    EXPECT_EQ(lines.at(main + 1), QStringLiteral("NUMBEROFDEVICES=1"));
    // SENSORCONSTANT keeps six significant digits, so 0.000123456789 becomes 0.000123457;
    // DEVICETYPENAME is written next to the numeric DEVICETYPE.
    for (const char* line : { "AVAILABLE=true", "BLUETOOTHADDRESS=1250999896491", "DEVICETYPE=2",
             "DEVICETYPENAME=GYRENTA", "LINEARIZATIONDATE=", "PORT=4", "SCANTIME=2008-03-17T14:05:09",
             "SENSORADDRESS=5", "SENSORCONSTANT=0.000123457" })
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    // No mask was set, so no SETTING_ parameter keys are written.
    EXPECT_FALSE(text.contains(QLatin1String("SETTING_")));

    // What was saved loads back.
    devtest::DeleteDeviceLayer();
    model = CMDSensorModel::GetInstance();
    registry = CMDDeviceManager::GetInstance();
    // Reloading into a fresh layer restores the same id, the full address and the channel
    // assignment.
    ASSERT_TRUE(CMDDeviceSerializer().LoadDescriptions(m_strFile));
    ASSERT_NE(registry->GetDeviceDescription(id), nullptr);
    EXPECT_EQ(registry->GetDeviceDescription(id)->GetBluetoothAddress(), 0x123456789AB);
    EXPECT_EQ(model->GetChannelInterfaceId(2), id);
}

TEST_F(DeviceSerializerTest, RadioDevicesBeyondTheLimitAreLeftOutLatestFirst)
{
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    QList<int> ids;
    // Scan times in an order that differs from the ids'.
    const int minutes[] = { 5, 11, 0, 7, 3, 9, 1, 10, 2, 8, 4, 6 };
    for (int i = 0; i < 12; ++i)
        ids.append(AddRadio(i, base.addSecs(60 * minutes[i])));
    // A cable device on PORT_RS232_1 is not counted against the radio limit and is expected last
    // in the list.
    CMDDeviceDescription cable(CMDCommon::DEVICE_TYPE_GYRENTA);
    cable.StorePort(CJXPort::PORT_RS232_1);
    const int cableId = registry->AddDeviceDescription(cable, false);

    CMDDeviceSerializer serializer;
    // With limit 10 and 12 radios, the two latest scan times drop; the rest keep registry order,
    // not scan-time order.
    QLinkedList<int> kept = serializer.GetListOfDevices(true, 10);
    QList<int> expected = ids;
    expected.removeAll(ids.at(1)); // 11 minutes
    expected.removeAll(ids.at(7)); // 10 minutes
    expected.append(cableId);
    EXPECT_EQ(QList<int>(kept.begin(), kept.end()), expected);
    // With false no limit applies and all 13 devices are listed.
    EXPECT_EQ(serializer.GetListOfDevices(false, 10).size(), 13);

    // Saving uses the same selection: 11 groups and NumberOfDevices 11.
    ASSERT_TRUE(serializer.SaveDescriptions(m_strFile, true, 10));
    CJXStringSettings settings;
    QFile file(m_strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && settings.ReadFile(file));
    settings.BeginGroup(QStringLiteral("MainGroup"));
    EXPECT_EQ(settings.Value(QStringLiteral("NumberOfDevices")), QStringLiteral("11"));
    settings.EndGroup();
    // Device groups are numbered consecutively in the kept order, with no gaps where radios were
    // dropped.
    for (int group = 0; group < 11; ++group) {
        settings.BeginGroup(QStringLiteral("Device%1").arg(group));
        EXPECT_EQ(settings.Value(QStringLiteral("DeviceId")), QString::number(expected.at(group)));
        settings.EndGroup();
    }
    EXPECT_FALSE(settings.ContainsGroup(QStringLiteral("Device11")));

    // Devices on channels are kept whatever the limit.
    for (int i = 0; i < 12; ++i)
        model->AssignChannelToInterface(i, ids.at(i));
    kept = serializer.GetListOfDevices(true, 10);
    EXPECT_EQ(kept.size(), 13);
}

TEST_F(DeviceSerializerTest, EqualScanTimesFollowTheInsertionRule)
{
    const QDateTime time(QDate(2020, 1, 1), QTime(8, 0));
    // a is at 8:00 while b and c share 8:01, so b and c tie for the latest time.
    const int a = AddRadio(0, time);
    const int b = AddRadio(1, time.addSecs(60));
    const int c = AddRadio(2, time.addSecs(60));
    // c equals b and the last entry but one is a: c goes to the end, so it
    // is the first one left out.
    CMDDeviceSerializer serializer;
    QLinkedList<int> kept = serializer.GetListOfDevices(true, 2);
    EXPECT_EQ(QList<int>(kept.begin(), kept.end()), QList<int>({ a, b }));
    // A fourth equal to a goes in front, so c stays the latest.
    const int d = AddRadio(3, time);
    kept = serializer.GetListOfDevices(true, 3);
    // The result is again in registry order, not scan-time order.
    EXPECT_EQ(QList<int>(kept.begin(), kept.end()), QList<int>({ a, b, d }));
    // Limit 4 equals the radio count, so none is dropped.
    EXPECT_EQ(serializer.GetListOfDevices(true, 4).size(), 4);
    (void)c;
}

TEST_F(DeviceSerializerTest, ChannelsAloneAreReplacedInAnExistingFile)
{
    CMDDeviceSerializer serializer;
    {
        SerializerMessages messages;
        // SaveChannels needs an existing file; without one it logs and fails, and the check after
        // the block shows no file was created.
        EXPECT_FALSE(serializer.SaveChannels(m_strFile));
        EXPECT_TRUE(messages.Texts().contains(
            QStringLiteral("CMDDeviceSerializer::SaveDevices: Configuration file doesn't exist!")));
    }
    EXPECT_FALSE(QFile::exists(m_strFile));

    // An empty but existing file is enough for SaveChannels to succeed, though it logs that there
    // are no groups.
    ASSERT_TRUE(k4test::WriteFile(m_strFile, QByteArray()));
    model->AssignChannelToInterface(5, 42);
    {
        SerializerMessages messages;
        EXPECT_TRUE(serializer.SaveChannels(m_strFile));
        EXPECT_TRUE(messages.Texts().contains(
            QStringLiteral("CMDDeviceSerializer::DeleteChannels: No groups in configuration file!")));
    }
    CJXStringSettings settings;
    QFile file(m_strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && settings.ReadFile(file));
    // The result holds only the CHANNELS group, with Channel5=42 from the model.
    EXPECT_EQ(settings.GetGroupsList(), QStringList({ QStringLiteral("CHANNELS") }));
    settings.BeginGroup(QStringLiteral("Channels"));
    EXPECT_EQ(settings.Value(QStringLiteral("Channel5")), QStringLiteral("42"));
    file.close();

    // A full list whose channels hold n + 100; SaveChannels replaces only that group and leaves
    // Device0 in place.
    WriteList({ Main(QStringLiteral("1")), Channels(), Device(0, 8) });
    ASSERT_TRUE(serializer.SaveChannels(m_strFile));
    model->AssignChannelToInterface(5, -1);
    // After the reload channel 5 is 42 again and channel 6 is -1, the model's value written by the
    // save rather than the 106 that was in the file.
    ASSERT_TRUE(serializer.LoadChannels(m_strFile));
    EXPECT_EQ(model->GetChannelInterfaceId(5), 42);
    EXPECT_EQ(model->GetChannelInterfaceId(6), -1);
    // LoadChannels registers no devices; LoadDescriptions then reads Device0 with id 8 from the
    // same file.
    EXPECT_TRUE(Registered().isEmpty());
    ASSERT_TRUE(serializer.LoadDescriptions(m_strFile));
    EXPECT_EQ(Registered(), QList<int>({ 8 }));
}

TEST_F(DeviceSerializerTest, AFailedSaveKeepsThePreviousList)
{
    WriteList({ Main(QStringLiteral("0")), Channels() });
    const QByteArray before = k4test::ReadFile(m_strFile);
    ASSERT_FALSE(before.isEmpty());
    // A directory at the list path plus ".new" makes both saves fail; the test then requires the
    // existing file to be unchanged byte for byte.
    ASSERT_TRUE(QDir().mkpath(m_strFile + QStringLiteral(".new")));
    model->AssignChannelToInterface(0, 3);
    CMDDeviceSerializer serializer;
    EXPECT_FALSE(serializer.SaveDescriptions(m_strFile, true, 10));
    EXPECT_FALSE(serializer.SaveChannels(m_strFile));
    EXPECT_EQ(k4test::ReadFile(m_strFile), before);
}

TEST(DeviceSerializerKeysTest, EveryKeyTranslatesBothWays)
{
    CMDDeviceSerializer serializer;
    int keys = 0;
    // Ids 0 to 197 are scanned, ids without a key are skipped, and each key must translate back to
    // its own id; 99 ids have a key.
    for (int id = 0; id < 198; ++id) {
        const QString key = serializer.TranslateEMDValuType(static_cast<EMDValue>(id));
        if (key.isEmpty())
            continue;
        ++keys;
        EXPECT_EQ(serializer.TranslateStringType(key), id) << qPrintable(key);
    }
    EXPECT_EQ(keys, 99);
    const QPair<int, const char*> named[] = { { 0, "SETTING_POINT_X" },
        { 36, "MD_VALUE_LASER_POSITION_STATUS_PLANE" }, { 61, "MD_VALUE_VIRTUAL_PLANE_1_DISTANCE" },
        { 75, "SETTING_FILTER" }, { 90, "SETTING_DISTANCE_UNIT" }, { 93, "SETTING_TAG_ID_CODE" },
        { 179, "SETTING_SWEEP_DEVICE_STATUS" }, { 53, "SETTING_AVERAGING" } };
    for (const auto& entry : named)
        EXPECT_EQ(
            serializer.TranslateEMDValuType(static_cast<EMDValue>(entry.first)), QLatin1String(entry.second));
    // 39 and 123 have no key, and 198 and -1 give an empty key too.
    for (int id : { 39, 123, 198, -1 })
        EXPECT_TRUE(serializer.TranslateEMDValuType(static_cast<EMDValue>(id)).isEmpty()) << id;
    // Unmatched names give 198, including the lowercase form and the MD_VALUE_ name, so the lookup
    // is exact and case-sensitive.
    for (const char* key : { "", "SETTING_NOTHING", "setting_averaging", "MD_VALUE_POINT_X" })
        EXPECT_EQ(serializer.TranslateStringType(QLatin1String(key)), 198) << key;
    // GetParameterType classes: mode 0, averaging 1, version 2 and device status -1.
    EXPECT_EQ(serializer.GetParameterType(JXCommonValues::MD_VALUE_MODE), 0);
    EXPECT_EQ(serializer.GetParameterType(JXCommonValues::MD_VALUE_AVERAGING), 1);
    EXPECT_EQ(serializer.GetParameterType(JXCommonValues::MD_VALUE_VERSION), 2);
    EXPECT_EQ(serializer.GetParameterType(JXCommonValues::MD_VALUE_DEVICE_STATUS), -1);
}

TEST(DeviceSerializerKeysTest, UnsupportedKeysAreRemovedPerDeviceType)
{
    CMDDeviceSerializer serializer;
    QStringList keys({ QStringLiteral("SETTING_POINT_X"), QStringLiteral("SETTING_AVERAGING") });
    // For type 2 only SETTING_POINT_X is removed and counted; SETTING_AVERAGING stays.
    EXPECT_EQ(serializer.RemoveUnsupportedSettings(keys, 2), 1);
    EXPECT_EQ(keys, QStringList({ QStringLiteral("SETTING_AVERAGING") }));
    keys = QStringList({ QStringLiteral("SETTING_POINT_X"), QStringLiteral("NOKEY"),
        QStringLiteral("SETTING_POINT_X"), QStringLiteral("SETTING_DEVICE_MODE") });
    // For type 1 both SETTING_POINT_X entries and NOKEY leave the list, yet the return value is 2,
    // not 3.
    EXPECT_EQ(serializer.RemoveUnsupportedSettings(keys, 1), 2);
    EXPECT_EQ(keys, QStringList({ QStringLiteral("SETTING_DEVICE_MODE") }));
    keys = QStringList({ QStringLiteral("SETTING_POINT_X") });
    // Type 7 keeps SETTING_POINT_X and returns 0.
    EXPECT_EQ(serializer.RemoveUnsupportedSettings(keys, 7), 0);
    // Types 0, 13, 15, 16 and 17 return -1 and leave the list untouched.
    for (int type : { 0, 13, 15, 16, 17 }) {
        EXPECT_EQ(serializer.RemoveUnsupportedSettings(keys, type), -1) << type;
        EXPECT_EQ(keys.size(), 1);
    }
    // Type numbers map to device objects: 12, 4 and 14 give a device, 99 and 13 give null.
    ASSERT_NE(serializer.GetDeviceType(12), nullptr);
    EXPECT_EQ(serializer.GetDeviceType(12)->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESK);
    EXPECT_EQ(serializer.GetDeviceType(4)->GetDeviceType(), CMDCommon::DEVICE_TYPE_MANUAL);
    // held is read after the lookup of 99, so a returned pointer is expected to stay usable across
    // later calls.
    CMDDevice* held = serializer.GetDeviceType(14);
    EXPECT_EQ(serializer.GetDeviceType(99), nullptr);
    EXPECT_EQ(held->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESKGYR);
    EXPECT_EQ(serializer.GetDeviceType(13), nullptr);
}

TEST(DeviceSerializerKeysTest, DebugListing)
{
    CMDDeviceSerializer serializer;
    SerializerMessages messages;
    // An empty list prints nothing; otherwise each key is printed as "<index>-<key>".
    serializer.DebugPrintSettings(QStringList());
    EXPECT_TRUE(messages.Texts().isEmpty());
    serializer.DebugPrintSettings(QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(messages.Texts(), QStringList({ QStringLiteral("0-A"), QStringLiteral("1-B") }));
}

TEST_F(DeviceSerializerTest, ParametersOfADeviceGroup)
{
    CJXStringSettings settings;
    settings.BeginGroup(QStringLiteral("Device0"));
    settings.SetValue(QStringLiteral("DeviceType"), QStringLiteral("2"));
    // Written in lowercase yet read as averaging 0.4 below, even though TranslateStringType is
    // case-sensitive.
    settings.SetValue(QStringLiteral("setting_averaging"), QStringLiteral("0.4"));
    settings.SetValue(QStringLiteral("SETTING_ADDRESS"), QStringLiteral("12a"));
    settings.SetValue(QStringLiteral("SETTING_DEVICE_MODE"), QStringLiteral("3"));
    settings.SetValue(QStringLiteral("SETTING_COORDINATE_MODE"), QStringLiteral("7"));
    settings.SetValue(QStringLiteral("SETTING_POINT_X"), QStringLiteral("1.0"));
    CMDDeviceSerializer serializer;
    // Without a mask nothing is read, whatever keys the group holds.
    EXPECT_EQ(serializer.GetDeviceParameters(settings, 2).GetCount(), 0);

    CJXValueSet mask;
    for (EMDValue id : { JXCommonValues::MD_VALUE_AVERAGING, JXCommonValues::MD_VALUE_ADDRESS,
             JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_COORDINATE_MODE,
             JXCommonValues::MD_VALUE_POINT_X })
        mask.Set(id);
    ASSERT_TRUE(serializer.SetMaskOfAdditionalParameters(mask));
    const CMDParameters read = serializer.GetDeviceParameters(settings, 2);
    // Only averaging and device mode are read: the unreadable "12a" leaves the address unset, and
    // coordinate mode and POINT_X also stay unset for type 2.
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetDouble(JXCommonValues::MD_VALUE_AVERAGING), 0.4);
    EXPECT_EQ(read.GetInt(JXCommonValues::MD_VALUE_DEVICE_MODE), 3);
    EXPECT_FALSE(read.IsValueSet(JXCommonValues::MD_VALUE_ADDRESS));
    EXPECT_FALSE(read.IsValueSet(JXCommonValues::MD_VALUE_COORDINATE_MODE));
    // Type 15 gives no parameters even with the mask set.
    EXPECT_EQ(serializer.GetDeviceParameters(settings, 15).GetCount(), 0);
}

TEST_F(DeviceSerializerTest, ParameterKeysComeFromTheLiveDeviceOrTheDescription)
{
    CJXValueSet mask;
    for (EMDValue id : { JXCommonValues::MD_VALUE_AVERAGING, JXCommonValues::MD_VALUE_SLEEP_TIME,
             JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_POINT_X,
             JXCommonValues::MD_VALUE_DEVICE_STATUS })
        mask.Set(id);
    CMDDeviceSerializer serializer;
    CJXStringSettings settings;

    // No registered device with the id: the stored parameters, else -1.
    CMDDeviceDescription described(CMDCommon::DEVICE_TYPE_GYRENTA);
    // Id 40 is not registered, so the values come only from the description's stored parameters.
    described.SetId(40);
    CMDParameters stored;
    stored.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.05);
    stored.SetInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 4);
    described.StoreParameters(stored);
    settings.BeginGroup(QStringLiteral("Device0"));
    // Without a mask the call returns false and writes nothing.
    EXPECT_FALSE(serializer.SetParametersSettings(settings, described));
    EXPECT_TRUE(settings.GetKeysList(QStringLiteral("Device0")).isEmpty());
    ASSERT_TRUE(serializer.SetMaskOfAdditionalParameters(mask));
    // Keys come back in alphabetical order. POINT_X and DEVICE_STATUS are in the mask but not
    // written for type 2, while SLEEP_TIME, which was never stored, is written as "-1".
    serializer.SetParametersSettings(settings, described);
    EXPECT_EQ(settings.GetKeysList(QStringLiteral("Device0")),
        QStringList({ QStringLiteral("SETTING_AVERAGING"), QStringLiteral("SETTING_DEVICE_MODE"),
            QStringLiteral("SETTING_SLEEP_TIME") }));
    // Doubles are written with three decimals, e.g. 0.05 gives "0.050".
    EXPECT_EQ(settings.Value(QStringLiteral("SETTING_AVERAGING")), QStringLiteral("0.050"));
    EXPECT_EQ(settings.Value(QStringLiteral("SETTING_DEVICE_MODE")), QStringLiteral("4"));
    EXPECT_EQ(settings.Value(QStringLiteral("SETTING_SLEEP_TIME")), QStringLiteral("-1"));
    settings.EndGroup();

    // A registered device: its actual values first.
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDevice* device = registry->GetDevice(id)->GetDevice();
    // The live measurement wins over the stored 0.05, giving "12.800"; device mode, with no live
    // value here, falls back to the stored 4.
    device->GetActualMeasurement()->SetValue(12.8, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    CMDDeviceDescription live(CMDCommon::DEVICE_TYPE_GYRENTA);
    live.SetId(id);
    live.StoreParameters(stored);
    settings.BeginGroup(QStringLiteral("Device1"));
    serializer.SetParametersSettings(settings, live);
    EXPECT_EQ(settings.Value(QStringLiteral("SETTING_AVERAGING")), QStringLiteral("12.800"));
    EXPECT_EQ(settings.Value(QStringLiteral("SETTING_DEVICE_MODE")), QStringLiteral("4"));
    settings.EndGroup();

    // Written keys read back for the same type.
    settings.BeginGroup(QStringLiteral("Device1"));
    // Reading the Device1 group back for type 2 recovers 12.8 and 4.
    const CMDParameters read = serializer.GetDeviceParameters(settings, 2);
    EXPECT_EQ(read.GetDouble(JXCommonValues::MD_VALUE_AVERAGING), 12.8);
    EXPECT_EQ(read.GetInt(JXCommonValues::MD_VALUE_DEVICE_MODE), 4);
    // A "-1" written for sleep time either stays unset or reads back as -1.
    EXPECT_FALSE(read.IsValueSet(JXCommonValues::MD_VALUE_SLEEP_TIME)
        && read.GetDouble(JXCommonValues::MD_VALUE_SLEEP_TIME) != -1.0);
}


TEST_F(DeviceSerializerTest, SaveNamesOnlyDevicesTheRegistryStillHolds)
{
    // Looking up a live device makes the registry create its controller;
    // a type without one (the manual device) is dropped on the way.
    QList<int> added;
    // Four types on two ports give 8 descriptions, each named and addressed per type.
    for (int type : { 1, 7, 12, 14 }) {
        for (int port : { 1, 256 }) {
            CMDDeviceDescription description(static_cast<CMDCommon::EDeviceType>(type));
            description.StorePort(static_cast<CJXPort::EPort>(port));
            description.StoreBluetoothName(QStringLiteral("Sensor %1").arg(type));
            description.StoreBluetoothAddress(0x1000 + type);
            description.StoreAvailable(true);
            added << registry->AddDeviceDescription(description, false);
        }
    }
    // Before saving, every description is registered, in insertion order.
    ASSERT_EQ(Registered(), added);
    ASSERT_TRUE(CMDDeviceSerializer().SaveDescriptions(m_strFile, true, 10));

    CJXStringSettings saved;
    QFile file(m_strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(saved.ReadFile(file));
    saved.BeginGroup(QStringLiteral("MainGroup"));
    const int count = saved.Value(QStringLiteral("NumberOfDevices")).toInt();
    saved.EndGroup();
    QList<int> named;
    for (int group = 0; group < count; ++group) {
        saved.BeginGroup(QStringLiteral("Device%1").arg(group));
        named << saved.Value(QStringLiteral("DeviceId")).toInt();
        saved.EndGroup();
    }
    // Read after the save, because saving can drop registry entries; the file must list exactly
    // the ids still held, and at least one must remain.
    const QList<int> held = Registered();
    EXPECT_FALSE(held.isEmpty());
    EXPECT_EQ(named, held);

    // The round trip gives the same devices.
    devtest::DeleteDeviceLayer();
    model = CMDSensorModel::GetInstance();
    registry = CMDDeviceManager::GetInstance();
    // Reloading the saved file into a fresh layer must register the same ids in the same order.
    ASSERT_TRUE(CMDDeviceSerializer().LoadDescriptions(m_strFile));
    EXPECT_EQ(Registered(), held);
}
