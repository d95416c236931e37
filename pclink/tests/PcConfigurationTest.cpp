// The configuration sections with the test application, the board and the
// command service: what they report, and the changes they hand to the GUI
// thread when the PC link's thread applies a block.

#include "frame/app/CJXHardwarePrinter.h"
#include "hardware/CJXSystemClock.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/BytesFileController.h"
#include "pclink/CPCConfigurationSectionApplicationInformation.h"
#include "pclink/CPCConfigurationSectionDeviceInformation.h"
#include "pclink/CPCConfigurationSectionHardwareInformation.h"
#include "pclink/CPCConfigurationSectionLanguageInformation.h"
#include "pclink/CPCConfigurationSectionPrinterInformation.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/tests/PcConfigurationSupport.h"
#include "pclink/tests/PcLinkDateClock.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/support/ChildRun.h"
#include "translate/CITranslator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdlib>
#include <ctime>
#include <thread>

#include <sys/vfs.h>

using pcconfig::Pairs;

namespace {

// Counts the date-and-time events that reach the application.
class ConfigurationEventCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only CJXEvent messages with the date-and-time id are counted. Returning false lets every
        // event still reach its receiver.
        if (event->type() == QEvent::Type(CJXEvent::EVENT_TYPE)
            && static_cast<CJXEvent*>(event)->GetMessageId() == CPCDateTimeServer::DATE_TIME_EVENT)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

class PcConfigurationTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The date clock takes the system clock's place, so a clock setting is only recorded in
        // dateClock.settings.
        CJXSystemClock::SetInstance(&dateClock);
        ASSERT_TRUE(commands.Start());
        // /etc is made here for the printcap files the printer tests write.
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/etc")));
        pcconfig::PrinterService::UseNoPrintingSystem(k4test::SysPath("/run/cups/cups.sock"));
        // The pending date is cleared so that a date left by an earlier test is not counted here.
        CPCDateTimeServer::SetDateTimeToBeSet(QDateTime());
        app->installEventFilter(&counter);
    }
    void TearDown() override
    {
        app->removeEventFilter(&counter);
        // Events a section still posted are delivered here, while the application and profile
        // still exist.
        QCoreApplication::processEvents();
        // The printer service the sections created is deleted and the printing system setting
        // reset.
        pcconfig::PrinterService::Drop();
        // A test registers a controller that lives on its own stack; unregistering leaves no
        // pointer to it once the test is over.
        BytesFileController::Register(nullptr);
        commands.Stop();
        CPCDateTimeServer::SetDateTimeToBeSet(QDateTime());
        // One test sets the serial number; it must not reach the next.
        qunsetenv("KTROSERIALNUMBER");
        AppFixture::TearDown();
    }

    void StartHardware()
    {
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
    }
    // A profile read from this settings text, in place of the one before.
    CSAApplicationProfile* FreshProfile(const QByteArray& settings)
    {
        // The profile singleton is destroyed and rebuilt from a freshly written settings file, so
        // an empty text gives a profile in which no key is set.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        EXPECT_TRUE(pcconfig::WriteSettings(FilePath("settings"), settings));
        return Profile();
    }
    // Applies the block on a thread of its own, as the link's thread does.
    static void ApplyFromLinkThread(CPCConfigurationSection& section, const QString& name, const Pairs& pairs)
    {
        CPCByteBuffer payload;
        pcconfig::IniPayload(payload, name, pairs);
        // Joining before returning keeps payload and section alive for the whole call. Whatever
        // the section hands to the GUI thread arrives only when the event loop runs afterwards.
        std::thread link([&] { section.SetConfiguration(&payload); });
        link.join();
    }
    QString StoredText(const QString& key)
    {
        // The start values "missing" and -1 are what the helpers return when GetParam leaves the
        // value as it was.
        QString value("missing");
        Profile()->GetParam(key, value);
        return value;
    }
    int StoredNumber(const QString& key)
    {
        int value = -1;
        Profile()->GetParam(key, value);
        return value;
    }

    k4test::CommandServiceSimulator commands;
    ConfigurationEventCounter counter;
    PcLinkDateClock dateClock;
};

TEST_F(PcConfigurationTest, DeviceInformationReportsEveryServiceInOrder)
{
    StartHardware();
    // Stored in POSIX form, where GMT-5:00 means five hours east, so the report shows +05:00.
    Profile()->SetParam("SYS_TIME_ZONE", "GMT-5:00");
    // Only the first eight characters reach DeviceSerial: K4123456789 gives K4123456.
    qputenv("KTROSERIALNUMBER", "K4123456789");
    // The kernel version is the command's output without its trailing newline.
    commands.SetAnswer("uname -r", k4test::CommandServiceSimulator::Exit(0, "2.6.12\n"));
    // The reported date is the clock's current time in local time, followed by the stored zone's
    // offset.
    dateClock.now = QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime).toMSecsSinceEpoch();

    CPCConfigurationSectionDeviceInformation section;
    EXPECT_EQ(section.GetConfigurationName(), "DeviceInformation.ini");
    EXPECT_EQ(section.GenerateConfiguration(), 9);
    EXPECT_EQ(pcconfig::Keys(section),
        QStringList({ "Date", "Encoding", "DeviceSerial", "ApplicationVersion", "BulidNumber", "BulidDate",
            "DeviceType", "PCCommunucationProtocol", "KernelVersion" }));
    EXPECT_EQ(section.GetValue(0), "2015-03-13T07:29:50+05:00");
    EXPECT_EQ(section.GetValue(1), "utf-8");
    EXPECT_EQ(section.GetValue(2), "K4123456");
    EXPECT_EQ(section.GetValue(3), "1.0");
    EXPECT_EQ(section.GetValue(4), "1");
    EXPECT_EQ(section.GetValue(5), "2026-12-14");
    EXPECT_EQ(section.GetValue(7), "1.09");
    EXPECT_EQ(section.GetValue(8), "2.6.12");
    ASSERT_EQ(commands.Commands(), QStringList({ "uname -r" }));
    // The kernel query is the only command sent, with a timeout of 160000.
    EXPECT_EQ(commands.Timeouts(), QList<int>({ 160000 }));

    // The stored zone's sign is the POSIX one; a missing zone is said so.
    const struct {
        const char* stored;
        const char* date;
    } zones[] = {
        { "GMT-5:30", "2015-03-13T07:29:50+05:30" },
        { "GMT+0:00", "2015-03-13T07:29:50-00:00" },
        { "GMT-5", "2015-03-13T07:29:50+5:00" },
        { nullptr, "2015-03-13T07:29:50undefined" },
    };
    // Each row starts from an empty profile, so the row without a zone sees none. GMT-5 with no
    // minutes gives +5:00 unpadded, and GMT+0:00 gives -00:00.
    for (const auto& zone : zones) {
        CSAApplicationProfile* profile = FreshProfile(QByteArray());
        if (zone.stored)
            profile->SetParam("SYS_TIME_ZONE", zone.stored);
        section.GenerateConfiguration();
        EXPECT_EQ(section.GetValue(0), zone.date) << (zone.stored ? zone.stored : "missing");
    }

    // Without the command service the kernel is still named, empty.
    commands.Stop();
    // After the service stops, the KernelVersion key stays with an empty value.
    section.GenerateConfiguration();
    EXPECT_EQ(pcconfig::Value(section, "KernelVersion"), QString(""));
}

TEST_F(PcConfigurationTest, DeviceTypeNamesTheEdition)
{
    // The edition is read once per process.
    const struct {
        const char* edition;
        const char* type;
    } cases[] = { { "LUMOVEX Dezed Ex", "MORVANEEX" }, { "LUMOVEX Dezed", "MORVANE" }, { "other", "MORVANE" } };
    for (const auto& c : cases) {
        // Each case runs in a child process of its own, so the environment set there is what the
        // edition is read from. Zero is returned for a match.
        const int code = k4test::RunInChild([&] {
            qputenv("DodEziraz_TypeOfDevice", c.edition);
            CPCConfigurationSectionDeviceInformation section;
            section.GenerateConfiguration();
            return pcconfig::Value(section, "DeviceType") == QLatin1String(c.type) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.edition;
    }
}

TEST_F(PcConfigurationTest, ReceivedDateSetsTheZoneBeforeTheClockOnTheGuiThread)
{
    StartHardware();
    Profile();
    app->installEventFilter(app);
    // TZ starts as UTC0, so any change by the section shows in the environment.
    CJXSystemClock::ApplyTimeZone("UTC0");
    ASSERT_EQ(counter.count, 0);

    CPCConfigurationSectionDeviceInformation section;
    // A block with Encoding set to latin1 still has its date taken.
    ApplyFromLinkThread(section, "/configuration/DeviceInformation.ini",
        { { "Encoding", "latin1" }, { "Date", "2015-03-13T07:29:50+05:00" } });
    // The setting at once; the zone and the clock on the GUI thread.
    EXPECT_EQ(StoredText("SYS_TIME_ZONE"), "GMT-05:00");
    // Right after the block returns, the environment is untouched; changing TZ and the clock is
    // left to the GUI thread.
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC0"));
    // Only the date is held pending; the zone to be set stays NO_TIME_ZONE.
    EXPECT_EQ(CPCDateTimeServer::GetTimeZoneToBeSet(), CPCDateTimeServer::NO_TIME_ZONE);
    EXPECT_EQ(CPCDateTimeServer::GetDateTimeToBeSet().date(), QDate(2015, 3, 13));
    EXPECT_EQ(CPCDateTimeServer::GetDateTimeToBeSet().time(), QTime(7, 29, 50));
    // The program gets to it three seconds later: the clock is set that much
    // further on.
    dateClock.monotonic += 3000;

    // The check is repeated until the clock has recorded a setting. The lock guards the recorded
    // list against the thread that writes it.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(dateClock.mutex);
        return !dateClock.settings.isEmpty();
    }));
    EXPECT_EQ(qgetenv("TZ"), QByteArray("GMT-05:00"));
    // 07:29:53 five hours east of Greenwich: the zone was in force when the
    // clock was set.
    EXPECT_EQ(dateClock.settings.last().first, QDateTime(QDate(2015, 3, 13), QTime(2, 29, 53), Qt::UTC).toSecsSinceEpoch());
    // Exactly one date event reached the application, and the board reports the zone number 10.
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(CJXHardware::GetHardwareUnit()->GetTimeZone(), 10);
}

TEST_F(PcConfigurationTest, BadDatesChangeNothing)
{
    StartHardware();
    Profile()->SetParam("SYS_TIME_ZONE", "GMT+1:00");
    CJXSystemClock::ApplyTimeZone("UTC0");
    CPCConfigurationSectionDeviceInformation section;
    // Every block here must change nothing: no key, a lowercase key, fields out of range, a day
    // February lacks, an empty value, a date alone, an offset without its colon, text after the
    // offset, and 40000 digits.
    const Pairs blocks[] = {
        {},
        { { "Encoding", "utf-8" }, { "date", "2015-03-13T07:29:50+05:00" } },
        { { "Date", "2015-13-45T99:00:00" } },
        { { "Date", "2015-02-30T10:00:00+01:00" } },
        { { "Date", "" } },
        { { "Date", "2015-03-13" } },
        { { "Date", "2015-03-13T07:29:50+0500" } },
        { { "Date", "2015-03-13T07:29:50+05:00:/etc/passwd" } },
        { { "Date", QString(40000, '9') } },
        // Beyond what the clocks hold, and offsets of no zone of the list.
        { { "Date", "2100-01-01T00:00:00Z" } },
        { { "Date", "1999-12-31T23:59:59Z" } },
        { { "Date", "0001-01-01T00:00:00Z" } },
        { { "Date", "2015-03-13T07:29:50+99:99" } },
        { { "Date", "2015-03-13T07:29:50+01:30" } },
        { { "Date", "2015-03-13T07:29:50-13:00" } },
        { { "Date", "2015-03-13T07:29:50+05:15" } },
    };
    for (const Pairs& block : blocks) {
        ApplyFromLinkThread(section, "/configuration/DeviceInformation.ini", block);
        // Events are processed after each block, so a change handed to the GUI thread would show
        // before the checks.
        QCoreApplication::processEvents();
        // The block's size identifies a failing row.
        EXPECT_EQ(StoredText("SYS_TIME_ZONE"), "GMT+1:00") << block.size();
        EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC0"));
        EXPECT_FALSE(CPCDateTimeServer::GetDateTimeToBeSet().isValid());
        EXPECT_EQ(counter.count, 0);
    }

    // A date in UTC sets the clock and keeps the zone.
    ApplyFromLinkThread(section, "/configuration/DeviceInformation.ini", { { "Date", "2016-01-02T03:04:05Z" } });
    ASSERT_TRUE(WaitFor([&] { return counter.count == 1; }));
    EXPECT_EQ(StoredText("SYS_TIME_ZONE"), "GMT+1:00");
    // QDateTime equality compares instants, so under TZ UTC0 this local-time value is 03:04:05
    // UTC.
    EXPECT_EQ(CPCDateTimeServer::GetDateTimeToBeSet(), QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
}

TEST_F(PcConfigurationTest, HardwareInformationReadsBatteryDisplayAndPartition)
{
    StartHardware();
    CPCConfigurationSectionHardwareInformation section;
    EXPECT_EQ(section.GetConfigurationName(), "HardwareInformation.ini");

    struct statfs data;
    // statfs on the sysroot's data directory gives the expected numbers: the size is f_bsize times
    // f_blocks, and the cluster size is f_bsize.
    ASSERT_EQ(statfs(QFile::encodeName(k4test::SysPath("/data/")).constData(), &data), 0);
    const quint64 block = quint64(data.f_bsize);

    // 55 percent on dry cells gives DryCell, with external power off.
    SetBattery(6000, 55, AKKU_NBAT);
    EXPECT_EQ(section.GenerateConfiguration(), 8);
    EXPECT_EQ(pcconfig::Keys(section),
        QStringList({ "BatteryLevel", "BatteryType", "ExternalPower", "DisplaySize", "ColorDepth",
            "DataPartitionSize", "DataPartitionEmptySpace", "DataPartitionClusterSize" }));
    EXPECT_EQ(section.GetValue(0), "55%");
    EXPECT_EQ(section.GetValue(1), "DryCell");
    EXPECT_EQ(section.GetValue(2), "off");
    EXPECT_EQ(section.GetValue(3), "320*240");
    EXPECT_EQ(section.GetValue(4), "65k");
    EXPECT_EQ(section.GetValue(5), QString::number(block * quint64(data.f_blocks)));
    EXPECT_EQ(section.GetValue(7), QString::number(block));
    // What an unprivileged program may still write; the count moves while
    // the tests run, the root reserve does not come into it.
    const quint64 empty = pcconfig::Value(section, "DataPartitionEmptySpace").toULongLong();
    // Whatever the count, the free space is a whole number of blocks and at most all free blocks.
    EXPECT_EQ(empty % block, 0u);
    EXPECT_LE(empty, block * quint64(data.f_bfree));

    // Charging reports Accu with external power on.
    SetBattery(6000, 87, AKKU_CHARGING);
    section.GenerateConfiguration();
    EXPECT_EQ(section.GetValue(0), "87%");
    EXPECT_EQ(section.GetValue(1), "Accu");
    EXPECT_EQ(section.GetValue(2), "on");

    // A refused reading leaves the battery out.
    k4test::McuDaemonSimulator::Reply refused;
    refused.id = k4test::McuDaemonSimulator::NAK;
    // A NAK to request 0x040B drops BatteryLevel, BatteryType and ExternalPower, leaving five
    // pairs that start at DisplaySize.
    daemon.SetReply(0x040B, refused);
    EXPECT_EQ(section.GenerateConfiguration(), 5);
    EXPECT_EQ(section.GetKey(0), "DisplaySize");

    // Nothing the PC sends changes the hardware.
    CPCByteBuffer payload;
    pcconfig::IniPayload(payload, "/configuration/HardwareInformation.ini",
        { { "DisplaySize", "1*1" }, { "BatteryLevel", "100%" } });
    section.SetConfiguration(&payload);
    // Even after rereading, the display size is still the board's 320*240.
    section.RereadInformation();
    section.GenerateConfiguration();
    EXPECT_EQ(pcconfig::Value(section, "DisplaySize"), "320*240");
}

TEST_F(PcConfigurationTest, ApplicationInformationReportsApplicationsAndSettings)
{
    // Each key read from these settings shows in the report as given.
    FreshProfile("SH_DEFAULT_DIAMETER_VALUE=12.5\nSH_DEFAULT_TOLERANCE_TABLE=50\nDROVAK_CURRENT_VERSION_MODE=pro\n"
                 "JX_CURRENT_LENGTH_UNIT=3\nJX_CURRENT_TEMPERATURE_UNIT=11\n");
    BytesFileController files("shf");
    // The registered controller supplies CurrentFileName.
    BytesFileController::Register(&files);
    files.m_strCurrentFile = "/data/userfiles/datafiles/pump.shf";

    CPCConfigurationSectionApplicationInformation section;
    EXPECT_EQ(section.GetConfigurationName(), "ApplicationInformation.ini");
    // 21 pairs: name, visible and version for each of four applications, the shaft alignment
    // defaults, the drovak type and the shared settings.
    EXPECT_EQ(section.GenerateConfiguration(), 21);
    EXPECT_EQ(pcconfig::Keys(section),
        QStringList({ "shaftalignment/name", "shaftalignment/visible", "shaftalignment/version",
            "shaftalignment/defaultRPM", "shaftalignment/defaultDiameter", "shaftalignment/defaultToleranceHz",
            "straightness/name", "straightness/visible", "straightness/version", "flatness/name",
            "flatness/visible", "flatness/version", "drovak/name", "drovak/visible", "drovak/version",
            "drovak/type", "UnitResolution", "WorkflowAssistant", "CurrentFileName", "DistanceUnit",
            "TemperatureUnit" }));
    // Application names come from the translator.
    EXPECT_EQ(section.GetValue(0), CITranslator::Str(9001));
    EXPECT_EQ(section.GetValue(6), CITranslator::Str(9002));
    EXPECT_EQ(section.GetValue(9), CITranslator::Str(9003));
    EXPECT_EQ(section.GetValue(12), CITranslator::Str(9004));
    EXPECT_EQ(section.GetValue(1), "true");
    EXPECT_EQ(section.GetValue(2), "3.1");
    EXPECT_EQ(section.GetValue(3), "0");
    EXPECT_EQ(section.GetValue(4), "12.5");
    EXPECT_EQ(section.GetValue(5), "50");
    EXPECT_EQ(section.GetValue(15), "pro");
    EXPECT_EQ(pcconfig::Value(section, "CurrentFileName"), "/data/userfiles/datafiles/pump.shf");
    EXPECT_EQ(pcconfig::Value(section, "DistanceUnit"), "3");
    EXPECT_EQ(pcconfig::Value(section, "TemperatureUnit"), "11");

    const struct {
        const char* settings;
        const char* assistant;
        const char* resolution;
    } levels[] = {
        { "SYS_WORKFLOWASSISTANT=2\nJX_CURRENT_RESULTS_RESOLUTION=1\n", "on", "high" },
        { "SYS_WORKFLOWASSISTANT=1\nJX_CURRENT_RESULTS_RESOLUTION=0\n", "important", "normal" },
        { "SYS_WORKFLOWASSISTANT=0\nJX_CURRENT_RESULTS_RESOLUTION=2\n", "off", "normal" },
        { "SYS_WORKFLOWASSISTANT=3\n", "off", "normal" },
        { "", "off", "normal" },
    };
    for (const auto& level : levels) {
        FreshProfile(level.settings);
        section.GenerateConfiguration();
        EXPECT_EQ(pcconfig::Value(section, "WorkflowAssistant"), level.assistant) << level.settings;
        EXPECT_EQ(pcconfig::Value(section, "UnitResolution"), level.resolution) << level.settings;
    }
}

TEST_F(PcConfigurationTest, ApplicationInformationTakesTheAssistantAndTheUnit)
{
    FreshProfile("JX_CURRENT_RESULTS_RESOLUTION=1\nJX_CURRENT_TEMPERATURE_UNIT=11\n");
    CPCConfigurationSectionApplicationInformation section;
    const QString name = "/configuration/ApplicationInformation.ini";
    const struct {
        const char* received;
        int stored;
    } assistant[] = { { "important", 1 }, { "on", 2 }, { "On", 0 }, { "off", 0 } };
    // Received names are matched exactly: important stores 1 and on stores 2, while On is not on
    // and stores 0 like off.
    for (const auto& level : assistant) {
        ApplyFromLinkThread(section, name, { { "WorkflowAssistant", level.received } });
        EXPECT_EQ(StoredNumber("SYS_WORKFLOWASSISTANT"), level.stored) << level.received;
    }
    // Assistant changes hand nothing to the GUI thread.
    EXPECT_TRUE(app->handedOver.isEmpty());

    ApplyFromLinkThread(section, name,
        { { "DistanceUnit", "2" }, { "UnitResolution", "normal" }, { "TemperatureUnit", "3" } });
    // Only the distance unit is taken from this block; the resolution stays 1 and the temperature
    // unit 11, whatever the block says.
    EXPECT_EQ(StoredNumber("JX_CURRENT_LENGTH_UNIT"), 2);
    EXPECT_EQ(StoredNumber("JX_CURRENT_RESULTS_RESOLUTION"), 1);
    EXPECT_EQ(StoredNumber("JX_CURRENT_TEMPERATURE_UNIT"), 11);
    // The business settings change is handed over once, and it runs on the application's thread.
    ASSERT_TRUE(WaitFor([&] { return !app->handedOver.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(app->handedOver.size(), 1);
    EXPECT_EQ(app->handedOver[0].first, "ChangeBusinessSettings");
    EXPECT_EQ(app->handedOver[0].second, app->thread());

    // Values outside the unit table are refused: the unit stays, nobody is told.
    for (const char* refused : { "-7", "99999999999999", "0", "4", "14", "x", "", "2.5" }) {
        ApplyFromLinkThread(section, name, { { "DistanceUnit", refused } });
        // Negatives, overflowing numbers, 0, 4, 14, text, empty and fractions all leave unit 2 in
        // place.
        EXPECT_EQ(StoredNumber("JX_CURRENT_LENGTH_UNIT"), 2) << refused;
    }
    QCoreApplication::processEvents();
    // None of the refused values was handed over.
    EXPECT_EQ(app->handedOver.size(), 1);
    ApplyFromLinkThread(section, name, { { "DistanceUnit", "3" } });
    // 3 is accepted like 2.
    EXPECT_EQ(StoredNumber("JX_CURRENT_LENGTH_UNIT"), 3);
}

TEST_F(PcConfigurationTest, LanguageInformationSwitchesOnlyToAnInstalledLanguage)
{
    // french=0 is not installed and is left out of the report.
    FreshProfile("SYS_USELANGUAGE=german\n[language]\nenglish=1\ngerman=1\nfrench=0\n");
    CPCConfigurationSectionLanguageInformation section;
    EXPECT_EQ(section.GetConfigurationName(), "LanguageInformation.ini");
    EXPECT_EQ(section.GenerateConfiguration(), 3);
    EXPECT_EQ(pcconfig::Keys(section), QStringList({ "CurrentLanguage", "languages/english", "languages/german" }));
    EXPECT_EQ(section.GetValue(0), "german");
    EXPECT_EQ(section.GetValue(1), "installed");
    EXPECT_EQ(section.GetValue(2), "installed");

    const QString name = "/configuration/LanguageInformation.ini";
    // A prefix, a language not installed, an empty name, another case and a path are all refused.
    for (const char* refused : { "germ", "french", "", "German", "english/german" }) {
        ApplyFromLinkThread(section, name, { { "CurrentLanguage", refused } });
        EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "german") << refused;
    }
    // The key is matched by case as well, so currentLanguage is ignored.
    ApplyFromLinkThread(section, name, { { "currentLanguage", "english" } });
    EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "german");
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->handedOver.isEmpty());

    ApplyFromLinkThread(section, name, { { "CurrentLanguage", "english" } });
    EXPECT_EQ(StoredText("SYS_USELANGUAGE"), "english");
    // OnLanguageChange is handed over once and runs on the application's thread.
    ASSERT_TRUE(WaitFor([&] { return !app->handedOver.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(app->handedOver.size(), 1);
    EXPECT_EQ(app->handedOver[0].first, "OnLanguageChange");
    EXPECT_EQ(app->handedOver[0].second, app->thread());

    FreshProfile("SYS_USELANGUAGE=english\n");
    // Without a language group, only the current language is reported.
    EXPECT_EQ(section.GenerateConfiguration(), 1);
    EXPECT_EQ(section.GetKey(0), "CurrentLanguage");
}

TEST_F(PcConfigurationTest, PrinterInformationNamesPrinterOrPdf)
{
    // A printer's name is the first name of its printcap line, before any '|' or ':', so lp2|laser
    // is listed as lp2.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/etc/printcap"), "lp2|laser:sd=/var/spool/lp2:\nofficejet:sd=/x:\n"));
    CPCConfigurationSectionPrinterInformation section;
    EXPECT_EQ(section.GetConfigurationName(), "PrinterInformation.ini");

    // No printer configured and no PDF output: no default printer.
    EXPECT_EQ(section.GenerateConfiguration(), 7);
    EXPECT_EQ(pcconfig::Keys(section),
        QStringList({ "PrinterName", "PrintingJobs", "printers/lp2", "printers/officejet", "PaperSize",
            "PaperOrientation", "PrintingColor" }));
    // "---" is shown when no printer name is set. The paper size is A4's enum value, and
    // orientation and colour are both 0.
    EXPECT_EQ(section.GetValue(0), "---");
    EXPECT_EQ(section.GetValue(1), "0");
    EXPECT_EQ(section.GetValue(2), "installed");
    EXPECT_EQ(section.GetValue(4), QString::number(int(QPageSize::A4)));
    EXPECT_EQ(section.GetValue(5), "0");
    EXPECT_EQ(section.GetValue(6), "0");

    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    ASSERT_NE(service->GetCurrentPrinter(), nullptr);
    service->GetCurrentPrinter()->setPageOrientation(QPageLayout::Landscape);
    service->GetCurrentPrinter()->setColorMode(QPrinter::Color);
    service->GetCurrentPrinter()->setPrinterName("officejet");
    // Landscape and colour each report 1, and the name set on the printer is reported.
    section.GenerateConfiguration();
    EXPECT_EQ(section.GetValue(0), "officejet");
    EXPECT_EQ(section.GetValue(5), "1");
    EXPECT_EQ(section.GetValue(6), "1");
    // PDF output replaces the printer name with "PDF file".
    service->m_bPdfOutput = true;
    section.GenerateConfiguration();
    EXPECT_EQ(section.GetValue(0), "PDF file");
}

namespace {
// The printing system's answer for the job queue, and the destination asked.
int g_pcConfigJobs = 0;
QByteArray g_pcConfigJobsDestination;
// Records the destination asked about, or "(none)" for a null one, and gives back the count the
// test chose.
int PcConfigJobs(const char* destination)
{
    g_pcConfigJobsDestination = destination ? QByteArray(destination) : QByteArray("(none)");
    return g_pcConfigJobs;
}
} // namespace

TEST_F(PcConfigurationTest, PrinterInformationCountsTheJobsOfTheDefaultPrinter)
{
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/etc/printcap"), "lp2:sd=/a:\n"));
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    ASSERT_NE(service->GetCurrentPrinter(), nullptr);
    service->GetCurrentPrinter()->setPrinterName("lp2");
    // The job count is now taken from the function above.
    CJXHardwarePrinter::s_pfnActiveJobs = &PcConfigJobs;
    CPCConfigurationSectionPrinterInformation section;
    // The queue's count as the printing system gives it; a system that
    // cannot be asked gives its failure, never a made-up empty queue.
    for (const int jobs : { 3, 0, -1 }) {
        g_pcConfigJobs = jobs;
        g_pcConfigJobsDestination.clear();
        section.GenerateConfiguration();
        EXPECT_EQ(pcconfig::Value(section, "PrintingJobs"), QString::number(jobs));
        // The queue asked about is the current printer's name.
        EXPECT_EQ(g_pcConfigJobsDestination, QByteArray("lp2"));
    }
    // PDF output asks for its own destination.
    service->m_bPdfOutput = true;
    g_pcConfigJobs = 2;
    section.GenerateConfiguration();
    EXPECT_EQ(pcconfig::Value(section, "PrintingJobs"), "2");
    EXPECT_EQ(g_pcConfigJobsDestination, QByteArray("PDF file"));
    // The real counting function is put back for later tests.
    CJXHardwarePrinter::s_pfnActiveJobs = &CJXHardwarePrinter::CountActiveJobs;
}

TEST_F(PcConfigurationTest, PrinterInformationTakesTheWholeNameOfAnAvailablePrinter)
{
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/etc/printcap"), "lp2:sd=/a:\nofficejet:sd=/b:\nlp:sd=/c:\n"));
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    CJXPrinter* printer = service->GetCurrentPrinter();
    ASSERT_NE(printer, nullptr);
    printer->setPrinterName("officejet");
    CPCConfigurationSectionPrinterInformation section;
    const QString name = "/configuration/PrinterInformation.ini";
    // Each apply runs pending events, so a change handed to the GUI thread has landed before the
    // checks.
    auto apply = [&](const QString& received) {
        ApplyFromLinkThread(section, name, { { "PrinterName", received } });
        QCoreApplication::processEvents();
    };

    // "PDF file" turns PDF output on and leaves the printer name as it was.
    apply("PDF file");
    EXPECT_TRUE(service->m_bPdfOutput);
    EXPECT_EQ(printer->printerName(), "officejet");
    // A printer's name turns PDF output off.
    apply("lp2");
    EXPECT_FALSE(service->m_bPdfOutput);
    EXPECT_EQ(printer->printerName(), "lp2");
    // An exact name wins over a longer one that contains it.
    apply("lp");
    EXPECT_EQ(printer->printerName(), "lp");
    // A part of a name picks the printer whose name contains it.
    apply("jet");
    EXPECT_EQ(printer->printerName(), "officejet");
    service->m_bPdfOutput = true;
    // An unknown or empty name keeps the printer, but PDF output is still turned off.
    for (const char* unknown : { "canon", "" }) {
        apply(unknown);
        EXPECT_EQ(printer->printerName(), "officejet") << unknown;
        EXPECT_FALSE(service->m_bPdfOutput);
    }

    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/etc/printcap"), "lp2:sd=/a:\n"));
    // With only lp2 listed, lp now picks lp2, the one name that contains it.
    apply("lp");
    EXPECT_EQ(printer->printerName(), "lp2");
}
