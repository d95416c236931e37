// The configuration sections and their block source in a program without
// the measuring application's object: a plain Qt application, no hardware
// services.

#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCConfigurationManager.h"
#include "pclink/CPCConfigurationSectionApplicationInformation.h"
#include "pclink/CPCConfigurationSectionDeviceInformation.h"
#include "pclink/CPCConfigurationSectionHardwareInformation.h"
#include "pclink/CPCConfigurationSectionLanguageInformation.h"
#include "pclink/CPCConfigurationSectionUserInformation.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/tests/PcConfigurationSupport.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

using pcconfig::Pairs;

namespace {

// The least section: what the base keeps.
class PlainSection : public CPCConfigurationSection {
public:
    // Reports the pairs already held and adds none, so only the base's bookkeeping is tested.
    int GenerateConfiguration() override { return GetNumberOfPairs(); }
    QString GetConfigurationName() override { return "Plain.ini"; }
    void SetConfiguration(CPCByteBuffer*) override { }
};

// The six section paths in the order the manager lists and sends them; the tests compare whole
// lists, so the order counts.
const QStringList PLAIN_SECTION_PATHS = { "/configuration/DeviceInformation.ini",
    "/configuration/HardwareInformation.ini", "/configuration/ApplicationInformation.ini",
    "/configuration/LanguageInformation.ini", "/configuration/PrinterInformation.ini",
    "/configuration/UserInformation.ini" };

// The pairs of the one ini block in out, read without the link's own
// block classes; empty when it is not one whole block.
Pairs PlainBlockPairs(const CPCByteBuffer& out)
{
    // Layout: type byte 0x70, four length bytes this reader skips, the name as a 16-bit
    // little-endian length plus UTF-8 bytes, a 16-bit pair count, then that many key and value
    // texts.
    const QByteArray bytes(out.GetBuffer(), int(out.GetLength()));
    int at = 5;
    // Reads a 16-bit little-endian number at i; each caller first checks that i + 1 lies inside
    // the bytes.
    const auto le16 = [&bytes](int i) { return int(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)); };
    const auto text = [&](QString& into) {
        // Both the length field and the text it announces must fit in the bytes, otherwise the
        // block is rejected.
        if (at + 2 > bytes.size() || at + 2 + le16(at) > bytes.size())
            return false;
        into = QString::fromUtf8(bytes.mid(at + 2, le16(at)));
        at += 2 + le16(at);
        return true;
    };
    QString name;
    // The type byte is checked before the name is read, and the pair count must have its two
    // bytes.
    if (bytes.size() < 5 || uint8_t(bytes[0]) != 0x70 || !text(name) || at + 2 > bytes.size())
        return {};
    const int count = le16(at);
    at += 2;
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        QPair<QString, QString> pair;
        if (!text(pair.first) || !text(pair.second))
            return {};
        pairs << pair;
    }
    // Bytes left after the last pair also reject the block, so only an exact block passes.
    return at == bytes.size() ? pairs : Pairs();
}

} // namespace

TEST(PcConfigurationSectionTest, PairsOutsideTheListAreEmpty)
{
    PlainSection section;
    EXPECT_EQ(section.GetNumberOfPairs(), 0);
    EXPECT_EQ(section.GetKey(0), QString());
    // AppendData returns the new count and keeps a repeated key as a second pair.
    EXPECT_EQ(section.AppendData("a", "1"), 1);
    EXPECT_EQ(section.AppendData("a", "2"), 2);
    EXPECT_EQ(section.GetNumberOfPairs(), 2);
    EXPECT_EQ(section.GetKey(1), "a");
    EXPECT_EQ(section.GetValue(1), "2");
    // -1, the count itself and anything beyond give empty strings instead of failing.
    for (const int outside : { -1, 2, 1000 }) {
        EXPECT_TRUE(section.GetKey(outside).isEmpty()) << outside;
        EXPECT_TRUE(section.GetValue(outside).isEmpty()) << outside;
    }
    // After RemoveAllKeys index 0 is outside the list too.
    section.RemoveAllKeys();
    EXPECT_EQ(section.GetNumberOfPairs(), 0);
    EXPECT_TRUE(section.GetKey(0).isEmpty());
}

TEST(PcConfigurationSectionTest, StoredZoneBecomesAnIsoOffset)
{
    // The stored zone's sign is turned round: GMT-5:00 becomes +05:00. The hour gets two digits
    // only when minutes are given, so GMT-5 gives +5:00, and text that is not a GMT zone comes
    // back unchanged.
    const struct {
        const char* stored;
        const char* suffix;
    } zones[] = {
        { "GMT-5:00", "+05:00" },
        { "GMT-5:30", "+05:30" },
        { "GMT-10:00", "+10:00" },
        { "GMT+3:30", "-03:30" },
        { "GMT+0:00", "-00:00" },
        { "GMT-5", "+5:00" },
        { "GMT+10", "-10:00" },
        { "undefined", "undefined" },
        { "", "" },
    };
    for (const auto& zone : zones)
        EXPECT_EQ(CPCConfigurationSectionDeviceInformation::TimeZoneSuffix(zone.stored), zone.suffix) << zone.stored;
}

// The board (daemon simulator, fake clock) is there; the hardware services
// only where a test starts them.
class PcConfigurationPlainTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        pcconfig::PrinterService::UseNoPrintingSystem(k4test::SysPath("/run/cups/cups.sock"));
        // Clears any date an earlier test queued for the clock.
        CPCDateTimeServer::SetDateTimeToBeSet(QDateTime());
    }
    void TearDown() override
    {
        // What a test queued for the application runs before the next one.
        QCoreApplication::processEvents();
        CPCDateTimeServer::SetDateTimeToBeSet(QDateTime());
        CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
        pcconfig::PrinterService::Drop();
        // The hardware singleton is destroyed, so the next test has no hardware services unless it
        // initializes them.
        CJXSingleton<CJXHardware>::DestroyInstance();
        HardwareFixture::TearDown();
    }
    CSAApplicationProfile* FreshProfile(const QByteArray& settings)
    {
        // Destroying the profile singleton first makes Profile() read the settings file just
        // written.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        EXPECT_TRUE(pcconfig::WriteSettings(FilePath("settings"), settings));
        return Profile();
    }
    int Stored(const QString& key)
    {
        // The value starts at -1, which none of the keys these tests read holds.
        int value = -1;
        Profile()->GetParam(key, value);
        return value;
    }
    QString StoredText(const QString& key)
    {
        QString value("missing");
        Profile()->GetParam(key, value);
        return value;
    }
};

TEST_F(PcConfigurationPlainTest, WithoutApplicationAndHardwareTheirPairsAreLeftOut)
{
    // GMT+3:30 is stored, so the Date pair must end in -03:30, its sign turned round.
    FreshProfile("SYS_TIME_ZONE=GMT+3:30\n");
    ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
    CPCConfigurationSectionDeviceInformation device;
    // With hardware services started the device section has six pairs, the kernel version last.
    EXPECT_EQ(device.GenerateConfiguration(), 6);
    EXPECT_EQ(pcconfig::Keys(device),
        QStringList({ "Date", "Encoding", "DeviceSerial", "DeviceType", "PCCommunucationProtocol", "KernelVersion" }));
    EXPECT_TRUE(device.GetValue(0).endsWith("-03:30")) << qPrintable(device.GetValue(0));
    // No command service: the kernel is named, empty.
    EXPECT_EQ(pcconfig::Value(device, "KernelVersion"), QString(""));

    CJXSingleton<CJXHardware>::DestroyInstance();
    // Without the hardware singleton one pair drops out: DeviceSerial, since DeviceType moves to
    // index 2.
    EXPECT_EQ(device.GenerateConfiguration(), 5);
    EXPECT_EQ(device.GetKey(2), "DeviceType");
    CPCConfigurationSectionHardwareInformation hardware;
    // The hardware section still reports five pairs, DisplaySize first.
    EXPECT_EQ(hardware.GenerateConfiguration(), 5);
    EXPECT_EQ(hardware.GetKey(0), "DisplaySize");

    // Without hardware services a date reaches no clock; the zone is set.
    CPCByteBuffer payload;
    // A date with offset +05:00, as the PC sends it.
    pcconfig::IniPayload(payload, "/configuration/DeviceInformation.ini", { { "Date", "2015-03-13T07:29:50+05:00" } });
    device.SetConfiguration(&payload);
    // The zone is stored at once with its sign turned round: +05:00 becomes GMT-05:00.
    EXPECT_EQ(StoredText("SYS_TIME_ZONE"), "GMT-05:00");
    EXPECT_FALSE(CPCDateTimeServer::GetDateTimeToBeSet().isValid());
    // TZ changes only after queued events run, so the zone reaches the process environment through
    // the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("GMT-05:00"));
}

TEST_F(PcConfigurationPlainTest, WithoutApplicationChangesAreStoredAndNobodyIsTold)
{
    // Both languages are installed, so german is a valid choice.
    FreshProfile("SYS_USELANGUAGE=english\n[language]\nenglish=1\ngerman=1\n");
    CPCConfigurationSectionApplicationInformation application;
    CPCByteBuffer payload;
    pcconfig::IniPayload(payload, "/configuration/ApplicationInformation.ini", { { "DistanceUnit", "3" } });
    application.SetConfiguration(&payload);
    // The distance unit lands in the profile though no application object exists.
    EXPECT_EQ(Stored("JX_CURRENT_LENGTH_UNIT"), 3);
    CPCConfigurationSectionLanguageInformation language;
    pcconfig::IniPayload(payload, "/configuration/LanguageInformation.ini", { { "CurrentLanguage", "german" } });
    language.SetConfiguration(&payload);
    EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "german");

    // No profile: nothing reported, nothing stored.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    // Without a profile neither section reports any pairs.
    EXPECT_EQ(application.GenerateConfiguration(), 0);
    EXPECT_EQ(language.GenerateConfiguration(), 0);
    application.SetConfiguration(&payload);
    language.SetConfiguration(&payload);
    // Setting configuration without a profile does not create one.
    EXPECT_FALSE(CJXSingleton<CSAApplicationProfile>::CheckInstance());
}

TEST_F(PcConfigurationPlainTest, FileListsNameTheSixSectionsOnlyForTheirDirectories)
{
    CPCConfigurationManager manager;
    // Only "/" and "/configuration" written exactly list the sections; a trailing slash, another
    // case, a file path, an empty path, the root written twice or a longer name list nothing.
    EXPECT_EQ(manager.GetFileList("/"), PLAIN_SECTION_PATHS);
    EXPECT_EQ(manager.GetFileList("/configuration"), PLAIN_SECTION_PATHS);
    for (const char* other : { "/configuration/", "/configuration/UserInformation.ini", "/Configuration", "",
             "/data", "//", "/configurationx" })
        EXPECT_TRUE(manager.GetFileList(other).isEmpty()) << other;
}

// The supply is connected while the battery charges and while it only
// feeds the instrument; an unreadable battery leaves its pairs out.
TEST_F(PcConfigurationPlainTest, ExternalPowerIsOnForEitherSupplyFlag)
{
    ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
    // Flags 8 and 16 each mean the supply is connected, and 24 has both; 4 alone changes only the
    // battery type, to DryCell.
    const struct {
        int status;
        const char* type;
        const char* power;
    } cases[] = {
        { 0, "Accu", "off" },
        { 4, "DryCell", "off" },
        { 8, "Accu", "on" },
        { 16, "Accu", "on" },
        { 24, "Accu", "on" },
        // The reading fails: the unit's status word 4095, no battery pairs.
        { 4095, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        if (c.status == 4095) {
            k4test::McuDaemonSimulator::Reply refused;
            refused.id = k4test::McuDaemonSimulator::NAK;
            // The simulated daemon refuses the battery request, so GetBatteryData fails.
            daemon.SetReply(0x040B, refused);
        } else {
            // 8400 mV at 100 %: the microcontroller's flags 4, 8 and 16 are
            // the status word's.
            SetBattery(8400, 100, uint8_t(c.status));
        }
        int status = -1;
        int charge = 0;
        int full = 0;
        // GetBatteryData reports success except where the request was refused.
        EXPECT_EQ(CJXHardware::GetHardwareUnit()->GetBatteryData(status, charge, full), c.status != 4095);
        if (c.status != 4095) {
            ASSERT_EQ(status, c.status);
        }

        CPCConfigurationManager manager;
        // A single file path as source gives just that section's block.
        manager.SetSourceDirectory("/configuration/HardwareInformation.ini");
        CPCByteBuffer out;
        ASSERT_EQ(manager.GetBlocks(&out), 1);
        const Pairs pairs = PlainBlockPairs(out);
        ASSERT_FALSE(pairs.isEmpty());
        // With no battery data the battery pairs are left out, and the block starts with
        // DisplaySize.
        if (!c.power) {
            EXPECT_EQ(pairs.first().first, "DisplaySize");
            continue;
        }
        QStringList shown;
        // The first three pairs are the battery's whenever the reading succeeded.
        for (int i = 0; i < 3 && i < pairs.size(); ++i)
            shown << pairs[i].first + "=" + pairs[i].second;
        EXPECT_EQ(shown,
            QStringList({ "BatteryLevel=100%", QString("BatteryType=") + c.type,
                QString("ExternalPower=") + c.power }));
    }
}

TEST_F(PcConfigurationPlainTest, BlocksFollowTheSourceDirectory)
{
    {
        // A manager with no source directory has nothing to send and leaves out untouched; a null
        // output buffer is accepted and gives 0.
        CPCConfigurationManager fresh;
        CPCByteBuffer out;
        EXPECT_FALSE(fresh.IsSomethingLeft());
        EXPECT_EQ(fresh.GetBlocks(&out), 0);
        EXPECT_EQ(out.GetLength(), 0u);
        EXPECT_EQ(fresh.GetBlocks(nullptr), 0);
    }
    const struct {
        // IsSomethingLeft is true only for "/", "/configuration" and an exact file path;
        // "/configuration/", a wrong case or an unknown file still yield all six blocks but report
        // nothing left, and other paths yield none.
        const char* directory;
        bool left;
        QStringList names;
    } cases[] = {
        { "/configuration/PrinterInformation.ini", true, { "/configuration/PrinterInformation.ini" } },
        { "/configuration/", false, PLAIN_SECTION_PATHS },
        { "/", true, PLAIN_SECTION_PATHS },
        { "/configuration", true, PLAIN_SECTION_PATHS },
        { "/configuration/printerinformation.ini", false, PLAIN_SECTION_PATHS },
        { "/configuration/Nothing.ini", false, PLAIN_SECTION_PATHS },
        { "/data", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        CPCConfigurationManager manager;
        manager.SetSourceDirectory(c.directory);
        EXPECT_EQ(manager.IsSomethingLeft(), c.left) << c.directory;
        // A second GetBlocks gives the same blocks again, so the call does not use the source up.
        for (int round = 0; round < 2; ++round) {
            CPCByteBuffer out;
            EXPECT_EQ(manager.GetBlocks(&out), c.names.size()) << c.directory;
            EXPECT_EQ(pcconfig::BlockNames(out), c.names) << c.directory;
            EXPECT_FALSE(manager.IsSomethingLeft()) << c.directory;
        }
    }
}

TEST_F(PcConfigurationPlainTest, UserBlockOnTheWire)
{
    CPCConfigurationManager manager;
    manager.SetSourceDirectory("/configuration/UserInformation.ini");
    CPCByteBuffer out;
    // GetBlocks appends after what out already holds.
    out.Append("kept", 4);
    ASSERT_EQ(manager.GetBlocks(&out), 1);
    const QByteArray name = "/configuration/UserInformation.ini";
    // The user section sends one pair, CurrentUser, with the value expected here.
    const QByteArray payload
        = pcconfig::Text(name) + pcconfig::Le16(1) + pcconfig::Text("CurrentUser") + pcconfig::Text("LUMOVEX");
    // The block on the wire: type 0x70, the payload length in four little-endian bytes, then the
    // payload.
    EXPECT_EQ(QByteArray(out.GetBuffer(), int(out.GetLength())),
        "kept" + QByteArray(1, '\x70') + pcconfig::Le32(uint32_t(payload.size())) + payload);

    CPCConfigurationSectionUserInformation user;
    CPCByteBuffer received;
    pcconfig::IniPayload(received, name, { { "CurrentUser", "someone" } });
    // The received user does not replace the reported value, and generating twice gives the same
    // single pair.
    user.SetConfiguration(&received);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(user.GenerateConfiguration(), 1);
        EXPECT_EQ(user.GetKey(0), "CurrentUser");
        EXPECT_EQ(user.GetValue(0), "LUMOVEX");
    }
}

TEST_F(PcConfigurationPlainTest, ReceivedBlocksReachOnlyTheSectionTheyName)
{
    FreshProfile("SYS_WORKFLOWASSISTANT=0\nSYS_USELANGUAGE=english\n[language]\nenglish=1\ngerman=1\n");
    const Pairs pairs = { { "WorkflowAssistant", "on" }, { "CurrentLanguage", "german" } };
    CPCConfigurationManager manager;
    // Names that are not an exact section path, whether relative, in another case, a directory or
    // empty, reach no section.
    for (const char* name : { "/configuration/UserInformation.ini", "UserInformation.ini", "ApplicationInformation.ini",
             "/configuration/applicationinformation.ini", "/configuration/", "" }) {
        CPCByteBuffer block;
        pcconfig::IniPayload(block, name, pairs);
        manager.SetBlock(&block);
        EXPECT_EQ(Stored("SYS_WORKFLOWASSISTANT"), 0) << name;
        EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "english") << name;
    }
    // A null block changes nothing.
    manager.SetBlock(nullptr);

    CPCByteBuffer block;
    pcconfig::IniPayload(block, "/configuration/ApplicationInformation.ini", pairs);
    // The application section takes WorkflowAssistant, stored as 2 for "on", and ignores
    // CurrentLanguage, which the language section handles.
    manager.SetBlock(&block);
    EXPECT_EQ(Stored("SYS_WORKFLOWASSISTANT"), 2);
    EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "english");
    pcconfig::IniPayload(block, "/configuration/LanguageInformation.ini", pairs);
    manager.SetBlock(&block);
    EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "german");
    // RereadInformation runs after the changes; the test needs it only to return.
    manager.RereadInformation();
}

TEST_F(PcConfigurationPlainTest, DamagedBlocksChangeOnlyWhatTheRulesAllow)
{
    FreshProfile("SYS_WORKFLOWASSISTANT=1\nJX_CURRENT_LENGTH_UNIT=3\n");
    const QByteArray name = "/configuration/ApplicationInformation.ini";
    const QByteArray whole = pcconfig::Text(name) + pcconfig::Le16(2) + pcconfig::Text("WorkflowAssistant")
        + pcconfig::Text("on") + pcconfig::Text("DistanceUnit") + pcconfig::Text("14");
    // Each damaged payload must leave both stored values as they were; negative lengths go in as
    // their 16-bit form and must be refused like lengths past the end.
    const QByteArray damaged[] = {
        QByteArray(),
        pcconfig::Text(name),
        // Cut inside the second pair: no pair is taken.
        whole.left(whole.size() - 1),
        whole.left(whole.size() - 3),
        // More pairs than the payload holds.
        pcconfig::Text(name) + pcconfig::Le16(3) + whole.mid(2 + name.size() + 2),
        // Lengths that run past the end or are negative.
        pcconfig::Text(name) + pcconfig::Le16(1) + pcconfig::Le16(0x7FFF) + "Work",
        pcconfig::Text(name) + pcconfig::Le16(1) + pcconfig::Le16(-5) + "WorkflowAssistant",
        pcconfig::Le16(-1) + name,
    };
    CPCConfigurationManager manager;
    for (const QByteArray& bytes : damaged) {
        CPCByteBuffer block;
        block.Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
        manager.SetBlock(&block);
        // The hex dump names the payload that failed.
        EXPECT_EQ(Stored("SYS_WORKFLOWASSISTANT"), 1) << bytes.toHex().constData();
        EXPECT_EQ(Stored("JX_CURRENT_LENGTH_UNIT"), 3) << bytes.toHex().constData();
    }

    // Repeated keys: each is applied, the last stays; unknown keys and very
    // long values do no harm.
    CPCByteBuffer block;
    pcconfig::IniPayload(block, name,
        { { "WorkflowAssistant", "on" }, { "Unknown", QString(20000, 'u') }, { "WorkflowAssistant", "important" },
            { "DistanceUnit", QString(20000, '7') }, { QString(20000, 'k'), "" } });
    manager.SetBlock(&block);
    // The last WorkflowAssistant value, which is not "on", leaves 1, and a distance unit of 20000
    // sevens leaves 3.
    EXPECT_EQ(Stored("SYS_WORKFLOWASSISTANT"), 1);
    EXPECT_EQ(Stored("JX_CURRENT_LENGTH_UNIT"), 3);

    // The source still answers.
    manager.SetSourceDirectory("/");
    CPCByteBuffer out;
    // After the bad blocks the source still produces all six blocks.
    EXPECT_EQ(manager.GetBlocks(&out), 6);
    EXPECT_EQ(pcconfig::BlockNames(out), PLAIN_SECTION_PATHS);
}

TEST_F(PcConfigurationPlainTest, ProfileServesTheLinkThreadWhileTheGuiThreadWrites)
{
    FreshProfile("[frametest]\nSYS_WORKFLOWASSISTANT=0\n");
    CSAApplicationProfile* profile = Profile();
    // The printer service is made where the GUI thread would have made it.
    ASSERT_NE(CJXHardwarePrinter::GetInstance(), nullptr);
    std::atomic<bool> stop { false };
    std::atomic<int> wrong { 0 };
    // The link thread builds all six blocks over and over, reading the profile while the main
    // thread writes it; each round with another count adds to wrong.
    std::thread link([&] {
        CPCConfigurationManager manager;
        manager.SetSourceDirectory("/");
        while (!stop) {
            CPCByteBuffer out;
            if (manager.GetBlocks(&out) != 6)
                ++wrong;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Each round writes the profile while the link thread reads it.
        profile->SetParam("SH_DEFAULT_RPM_VALUE", double(i));
        QString language;
        profile->GetParam("SYS_USELANGUAGE", language);
        profile->GetInstalledLanguageList();
    }
    stop = true;
    link.join();
    EXPECT_EQ(wrong, 0);
    double rpm = -1;
    EXPECT_TRUE(profile->GetParam("SH_DEFAULT_RPM_VALUE", rpm));
    // The last write, with i = 1999, is the value that stays.
    EXPECT_EQ(rpm, 1999.0);
}
