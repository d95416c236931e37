// An ini block the PC sends to the configuration (the payload of a 0x70
// block) as the block source hands it to the section it names. The changes
// the sections hand to the application's thread are run, then checked: a
// time zone only of the safe form, an installed language, a known workflow
// level, an available printer.

#include "common/CJXSingleton.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CSAApplicationProfile.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCConfigurationManager.h"
#include "pclink/CPCIniBlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cups/cups.h>

#include <cstdlib>
#include <ctime>

namespace {

// Written anew for every input: English in use, workflow level 1, zone GMT+1:00, and a language
// section where only english and german are set to 1, so the checks below accept exactly these
// starting values or valid changes.
const char* const kConfigurationSettings = "SYS_USELANGUAGE=english\nSYS_WORKFLOWASSISTANT=1\nSYS_TIME_ZONE=GMT+1:00\n"
                                           "[language]\nenglish=1\ngerman=1\nfrench=0\n";

// Drops the printer service the printer section creates.
class ConfigurationFuzzPrinter : public CJXHardwarePrinter {
public:
    // Reaches the printer singleton's statics through a subclass, deletes it under its own lock
    // and clears the pointer, so no later call sees the freed object.
    static void Drop()
    {
        QMutexLocker lock(&s_LockPrivate);
        delete s_pInstancePrivate;
        s_pInstancePrivate = nullptr;
    }
};

// Frames the pairs as a full ini block and drops its first five bytes, the type byte and the
// four-byte length, leaving the payload form the fuzz input takes.
QByteArray ConfigurationPayload(const QString& name, const QList<QPair<QString, QString>>& pairs)
{
    CPCIniBlock block;
    block.SetFileName(name);
    for (const auto& pair : pairs)
        block.Append(pair.first, pair.second);
    CPCByteBuffer framed;
    block.SaveToBlock(&framed);
    return QByteArray(framed.GetBuffer() + 5, int(framed.GetLength()) - 5);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("date", ConfigurationPayload("/configuration/DeviceInformation.ini",
        { { "Date", "2015-03-13T07:29:50+05:00" }, { "Encoding", "utf-8" } }));
    seeds.Add("application", ConfigurationPayload("/configuration/ApplicationInformation.ini",
        { { "WorkflowAssistant", "on" }, { "DistanceUnit", "14" }, { "UnitResolution", "high" } }));
    seeds.Add("language", ConfigurationPayload("/configuration/LanguageInformation.ini",
        { { "CurrentLanguage", "german" } }));
    seeds.Add("printer", ConfigurationPayload("/configuration/PrinterInformation.ini",
        { { "PrinterName", "lp" }, { "PrinterName", "PDF file" } }));
    seeds.Add("user", ConfigurationPayload("/configuration/UserInformation.ini", { { "CurrentUser", "LUMOVEX" } }));
    seeds.Add("hardware", ConfigurationPayload("/configuration/HardwareInformation.ini", { { "DisplaySize", "1*1" } }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dataDir = k4fuzz::Sysroot() + "/configuration-data";
    // Recreating the data directory undoes any settings an earlier input changed.
    k4fuzz::RemoveTree("configuration-data");
    QDir().mkpath(dataDir);
    k4fuzz::WriteFile("configuration-data/settings.ini", QByteArray(kConfigurationSettings));
    // Only lp2 and officejet are listed as printers, so the printer check accepts just these two
    // names.
    k4fuzz::WriteFile("etc/printcap", QByteArray("lp2:sd=/a:\nofficejet:sd=/b:\n"));
    // DBDIR is saved, with whether it was set at all, so it can be restored or unset at the end.
    const QByteArray savedDbDir = qgetenv("DBDIR");
    const bool hadDbDir = qEnvironmentVariableIsSet("DBDIR");
    qputenv("DBDIR", QFile::encodeName(dataDir));
    qputenv("CUPS_SERVER", QFile::encodeName(k4fuzz::Sysroot() + "/run/cups/cups.sock"));
    // A null server makes CUPS read its server from the environment again, picking up the socket
    // set above.
    cupsSetServer(nullptr);
    const char* tz = getenv("TZ");
    const QByteArray savedTz = tz ? QByteArray(tz) : QByteArray();
    // UTC0 as the starting zone makes any change the sections apply show in TZ.
    setenv("TZ", "UTC0", 1);

    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    CJXHardwarePrinter* printers = CJXHardwarePrinter::GetInstance();
    K4_FUZZ_CHECK(printers && printers->GetCurrentPrinter());
    // A known current printer lets the check tell an untouched printer from one switched to lp2.
    printers->GetCurrentPrinter()->setPrinterName("officejet");
    {
        CPCByteBuffer block;
        block.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
        CPCConfigurationManager manager;
        manager.SetBlock(&block);
        // Posted changes run here, before the checks, or the checks would only see the starting
        // values.
        QCoreApplication::sendPostedEvents();

        // For example GMT+05:00 matches but GMT+1:00 does not, which is why the stored starting
        // value is accepted by name.
        static const QRegularExpression zonePattern("^GMT[+-]\\d\\d:\\d\\d$");
        const QByteArray zone = qgetenv("TZ");
        K4_FUZZ_CHECK(zone == "UTC0" || zonePattern.match(QString::fromLatin1(zone)).hasMatch());
        QString stored;
        K4_FUZZ_CHECK(profile->GetParam("SYS_TIME_ZONE", stored));
        K4_FUZZ_CHECK(stored == "GMT+1:00" || zonePattern.match(stored).hasMatch());
        QString language;
        K4_FUZZ_CHECK(profile->GetParam("SYS_USELANGUAGE", language));
        K4_FUZZ_CHECK(language == "english" || language == "german");
        int level = -1;
        K4_FUZZ_CHECK(profile->GetParam("SYS_WORKFLOWASSISTANT", level));
        K4_FUZZ_CHECK(level >= 0 && level <= 2);
        const QString printer = printers->GetCurrentPrinter()->printerName();
        K4_FUZZ_CHECK(printer == "officejet" || printer == "lp2");

        // The source still answers.
        manager.SetSourceDirectory("/configuration");
        CPCByteBuffer out;
        K4_FUZZ_CHECK(manager.GetBlocks(&out) == 6);
    }

    // Both singletons are destroyed so the next input builds them from the fresh settings file.
    ConfigurationFuzzPrinter::Drop();
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    if (tz)
        setenv("TZ", savedTz.constData(), 1);
    else
        unsetenv("TZ");
    // tzset makes the C library reread TZ after it is restored or unset.
    tzset();
    qunsetenv("CUPS_SERVER");
    // Resets CUPS to its default server once CUPS_SERVER is gone.
    cupsSetServer(nullptr);
    if (hadDbDir)
        qputenv("DBDIR", savedDbDir);
    else
        qunsetenv("DBDIR");
    return 0;
}
