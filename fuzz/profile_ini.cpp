// The program's settings files ($DBDIR/settings.ini and the update files
// settingsNew.ini, settingsOverwrite.ini, printerNew.ini) as the profile
// reads them at start-up: the first byte chooses the file the input becomes,
// the second the program group. Every kind of value is then read, the
// language settings applied and the file written back.

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "fuzz/support/FuzzSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>

namespace {

const char* const kProfileFiles[] = { "settings", "settingsNew", "settingsOverwrite", "printerNew" };
const char* const kProfileGroups[] = { "", "shaft", "flat", "English" };

// Reads every kind of value of a key, as the programs do.
void ProfileReadKey(CSAApplicationProfile& profile, const QString& key)
{
    QString text;
    int number = 0;
    double real = 0.0;
    QDate date;
    QTime time;
    QRect rect;
    QPoint point;
    QColor color;
    (void)profile.GetParam(key, text);
    (void)profile.GetParam(key, number);
    (void)profile.GetParam(key, real);
    (void)profile.GetParam(key, date);
    (void)profile.GetParam(key, time);
    (void)profile.GetParam(key, rect);
    (void)profile.GetParam(key, point);
    if (profile.GetParam(key, color)) {
        // Only colours of Qt's own models come back.
        const int model = int(color.spec());
        K4_FUZZ_CHECK(model >= QColor::Invalid && model <= QColor::ExtendedRgb);
        (void)color.name();
    }
}

QByteArray ProfileWritten()
{
    const QString dataDir = k4fuzz::Sysroot() + "/seed-data";
    k4fuzz::RemoveTree("seed-data");
    QDir().mkpath(dataDir);
    qputenv("DBDIR", QFile::encodeName(dataDir));
    {
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        profile->Init("shaft");
        profile->SetParam("SYS_USELANGUAGE", "German");
        profile->SetParam("SYS_WORKFLOWASSISTANT", 2);
        profile->SetParam("SYS_RESUME_POLICY", 3);
        profile->SetParam("CAL_DATE", QDate(2026, 3, 1));
        profile->SetParam("CAL_TIME", QTime(13, 45, 10));
        profile->SetParam("WINDOW", QRect(10, 20, 640, 480));
        profile->SetParam("ORIGIN", QPoint(-3, 7));
        profile->SetParam("HIGHLIGHT", QColor(0x12, 0x34, 0x56));
        profile->SetParam("GAIN", 1.25);
        profile->SetParam("PRINTER", "a, b, c");
        profile->StoreAllChangedParams();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
    QByteArray bytes = k4fuzz::ReadFile(dataDir + "/settings.ini");
    // Groups for a language and a program, and the installed languages, as
    // the files on the device hold them.
    bytes += "\n[language]\nEnglish=1\nGerman=1\nFrench=0\n";
    bytes += "\n[German]\nSYS_DECIMAL=\",\"\nSYS_DATEFORMAT=dd.MM.yyyy\n";
    bytes += "\n[shaft]\nSYS_RESUME_POLICY=9\nWINDOW=@Rect(1 2 3 4)\n";
    qunsetenv("DBDIR");
    k4fuzz::RemoveTree("seed-data");
    return bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray written = ProfileWritten();
    seeds.Add("settings", QByteArray(1, char(0)) + char(1) + written);
    seeds.Add("settings-new", QByteArray(1, char(1)) + char(2) + written);
    seeds.Add("settings-overwrite", QByteArray(1, char(2)) + char(3) + written);
    seeds.Add("printer-new", QByteArray(1, char(3)) + char(0) + "[printer]\nDEVICE=lp0\nPAPER=A4\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // A new folder each time: QSettings keeps files it has read by name.
    static int runs = 0;
    const QString folder = QString("data-%1").arg(++runs);
    const QString dataDir = k4fuzz::Sysroot() + "/" + folder;
    const QString file = QString::fromLatin1(kProfileFiles[data[0] % 4]);
    k4fuzz::WriteFile(folder + "/" + file + ".ini", data + 2, size - 2);
    qputenv("DBDIR", QFile::encodeName(dataDir));
    {
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        profile->Init(QString::fromLatin1(kProfileGroups[data[1] % 4]));
        for (const char* key : { "SYS_USELANGUAGE", "CAL_DATE", "CAL_TIME", "WINDOW", "ORIGIN", "HIGHLIGHT",
                 "GAIN", "PRINTER", "SYS_DECIMAL", "LAST_APP" })
            ProfileReadKey(*profile, QString::fromLatin1(key));
        const int level = profile->GetWorkflowAssistantLevel();
        const int policy = profile->GetResumePolicy();
        K4_FUZZ_CHECK(level >= 0 && policy >= 0 && policy <= 4);
        const QStringList languages = profile->GetInstalledLanguageList();
        for (const QString& language : languages) {
            int installed = -1;
            if (profile->GetLanguageInstalled(language, installed))
                K4_FUZZ_CHECK(installed == 0 || installed == 1);
        }
        const QString language = CSAApplicationProfile::GetFullLanguage();
        if (profile->IfLanguageHaveOwnConfiguration(language))
            profile->SetNewLanguageWithSettings(language);
        profile->SetParam("LAST_TOUCHED", QDate(2026, 1, 2));
        profile->StoreAllChangedParams();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
    qunsetenv("DBDIR");
    k4fuzz::RemoveTree(folder);
    return 0;
}
