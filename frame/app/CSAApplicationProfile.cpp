/*
 * Keeps one QSettings object over the settings INI file and serves every typed read and write of
 * the program through it, under a recursive lock so that Store can call Put and no thread sees
 * another's group. Reads go through Lookup, which tries the program's group before the top level.
 * Writes go through Store and then Put, which skips unchanged values and marks the file until
 * StoreAllChangedParams syncs it and forces it to storage. Init must run first: it creates missing
 * files, repairs their permission, and merges and deletes pending update files. While this profile
 * is the singleton instance, it also serves the hardware unit's settings.
 */
#include "frame/app/CSAApplicationProfile.h"

#include "common/CJXIniFile.h"
#include "hardware/CJXHardwareSettings.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLatin1String>
#include <QMutexLocker>
#include <QTimer>
#include <QVariant>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

QString CSAApplicationProfile::s_strApplicationName;

namespace {

// Suffixes of update files: with DBDIR set, "settingsNew.ini" only adds keys the file lacks and
// "settingsOverwrite.ini" replaces them; the printer file takes the same pair.
const char* const PROFILE_UPDATE_NEW = "New";
const char* const PROFILE_UPDATE_OVERWRITE = "Overwrite";

// Forces a written file (and its folder entry) to the storage.
void ProfileFlushToStorage(const QString& path)
{
    if (path.isEmpty())
        return;
    // QFile::encodeName gives the bytes in the form the POSIX open call needs.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The folder is synced too, so the entry that names a newly written file reaches storage, not
    // only its contents; a file or folder that cannot be opened is skipped.
    for (const QByteArray& name : { file, folder }) {
        const int fd = open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        fsync(fd);
        close(fd);
    }
}

// Applies one update file to `target` and deletes it; false when there was
// none.
bool ProfileApplyUpdate(const QString& updatePath, QSettings& target, bool overwrite)
{
    if (updatePath.isEmpty() || !QFile::exists(updatePath))
        return false;
    // An update that cannot be cleaned is not read.
    if (CJXIniFile::DropForeignVariants(updatePath)) {
        QSettings source(updatePath, QSettings::IniFormat);
        CSAApplicationProfile::CopySettings(source, target, overwrite);
    }
    // The update is removed even when it could not be cleaned, so it is not tried again at the
    // next start; true means an update file was found, not that it was read.
    QFile::remove(updatePath);
    return true;
}

// Whether `key` of the settings' current group holds what writing `value`
// would put there. Values read from the file are text, and numbers and
// texts are written as their text.
bool ProfileHolds(const QSettings& settings, const QString& key, const QVariant& value)
{
    // A missing key holds nothing, so the first write of any key always goes through.
    if (!settings.contains(key))
        return false;
    const QVariant stored = settings.value(key);
    const auto isText = [](const QVariant& v) {
        switch (v.userType()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    // Example: the file gives the text "5" and writing the int 5 is already held, since both are
    // text-like and both read "5"; an int 5 set this session against a double 5.0 is not, because
    // the types differ and the stored one is no string.
    if (isText(value) && isText(stored))
        return (stored.userType() == QMetaType::QString || stored.userType() == value.userType())
            && stored.toString() == value.toString();
    // Other types, such as QRect or QColor, must match in type and compare equal.
    return stored.userType() == value.userType() && stored == value;
}

// Whether a stored colour has one of Qt's colour models. Qt's stream takes
// any model byte of a "@Variant" value; such a colour may not be copied.
// Written out again (by Qt), the variant is its type, null flag and then
// the colour, model byte first.
bool ProfileColorModelKnown(const QVariant& stored)
{
    // The colour is serialised in memory and read back field by field up to its model byte; a
    // short or failed read fails the check.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << stored;
    }
    QDataStream in(bytes);
    quint32 type = 0;
    quint8 isNull = 0;
    qint8 model = -1;
    in >> type >> isNull >> model;
    return in.status() == QDataStream::Ok && model >= qint8(QColor::Invalid)
        && model <= qint8(QColor::ExtendedRgb);
}

// The program's profile as the hardware unit, below the framework, reads it.
class ProfileHardwareSettings : public CJXHardwareSettings {
public:
    // Each call fetches the singleton anew; SetParam goes through Store, so the hardware unit's
    // writes land where the program's own would.
    bool GetParam(QString key, QString& value) override { return Profile()->GetParam(key, value); }
    bool GetParam(QString key, int& value) override { return Profile()->GetParam(key, value); }
    bool SetParam(QString key, const QString& value) override { return Profile()->SetParam(key, value); }
    // Time-zone text is parsed by the local settings' rule, not by the profile.
    bool ParseStoredTimeZone(const QString& stored, int& halfHours) override
    {
        return CJXMainLocalSettings::ParseStoredTimeZone(stored, halfHours);
    }

private:
    static CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }
};

// One adapter per process: the constructor installs it and the destructor removes it, each only
// for the singleton instance.
ProfileHardwareSettings s_ProfileHardwareSettings;

bool ProfileIsTheInstance(const CSAApplicationProfile* profile)
{
    // CheckInstance is asked first, so the pointers are only compared when an instance exists.
    return CJXSingleton<CSAApplicationProfile>::CheckInstance()
        && CJXSingleton<CSAApplicationProfile>::GetInstance() == profile;
}

} // namespace

CSAApplicationProfile::CSAApplicationProfile()
{
    const QString path = GetApplicationSettingsPath("settings");
    // Foreign variants are dropped before QSettings reads the file, so the object never loads
    // them.
    CJXIniFile::DropForeignVariants(path);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (ProfileIsTheInstance(this))
        CJXHardwareSettings::Install(&s_ProfileHardwareSettings);
}

CSAApplicationProfile::~CSAApplicationProfile()
{
    // Pending values reach the file and storage before the settings object goes.
    StoreAllChangedParams();
    // The next profile of the process starts without a program group, as the
    // first one did.
    if (ProfileIsTheInstance(this)) {
        s_strApplicationName.clear();
        CJXHardwareSettings::Install(nullptr);
    }
}

QString CSAApplicationProfile::GetApplicationSettingsPath(const QString& baseName)
{
    // An empty DBDIR would put the files at the root of the file system.
    const QString dataDir = QString::fromLocal8Bit(qgetenv("DBDIR"));
    if (dataDir.isEmpty())
        return QString("");
    // Example: DBDIR "/db" and "printer" give "/db/printer.ini".
    return QString("%1/%2.ini").arg(dataDir, baseName);
}

bool CSAApplicationProfile::Init(const QString& applicationName)
{
    QMutexLocker lock(&m_Lock);
    // Missing files are created and made owner-writable before any update is merged into them.
    CheckSettingsFilePermission();
    CheckForNewConfigurationFiles();
    s_strApplicationName = applicationName;
    // The status reflects the sync that the update merge ended with.
    if (m_settings->status() != QSettings::NoError)
        return false;
    // A zero-delay single shot records LAST_APP once the event loop runs, and only after a
    // successful Init.
    QTimer::singleShot(0, this, &CSAApplicationProfile::slotMakeDefaultApplication);
    return true;
}

bool CSAApplicationProfile::Lookup(const QString& key, QVariant& value)
{
    QMutexLocker lock(&m_Lock);
    // With no program name set, only the top level is searched.
    if (!s_strApplicationName.isEmpty()) {
        m_settings->beginGroup(s_strApplicationName);
        const bool inGroup = m_settings->contains(key);
        if (inGroup)
            value = m_settings->value(key);
        // The group is left before the top-level check, so contains() looks at the top level; on
        // false, `value` stays untouched.
        m_settings->endGroup();
        if (inGroup)
            return true;
    }
    if (!m_settings->contains(key))
        return false;
    value = m_settings->value(key);
    return true;
}

bool CSAApplicationProfile::Store(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_Lock);
    // A key the program group already has is written there; any other key, including one new to
    // the file, goes to the top level. Always true: write errors show only at sync.
    if (!s_strApplicationName.isEmpty()) {
        m_settings->beginGroup(s_strApplicationName);
        const bool inGroup = m_settings->contains(key);
        if (inGroup)
            Put(key, value);
        m_settings->endGroup();
        if (inGroup)
            return true;
    }
    Put(key, value);
    return true;
}

void CSAApplicationProfile::Put(const QString& key, const QVariant& value)
{
    // The recursive lock is re-entered from Store and the language methods; the value goes into
    // whichever group the caller has entered.
    QMutexLocker lock(&m_Lock);
    if (ProfileHolds(*m_settings, key, value))
        return;
    m_settings->setValue(key, value);
    // The flag makes the next StoreAllChangedParams force the file to storage.
    m_bUnflushed = true;
}

bool CSAApplicationProfile::GetParam(QString key, QString& value)
{
    // Example: an unquoted stored "a,b" reads as the list ["a", "b"] and comes back as "a, b".
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    // An unquoted text with commas comes back from the INI file as a list.
    if (stored.userType() == QMetaType::QStringList)
        value = stored.toStringList().join(", ");
    else
        value = stored.toString();
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, int& value)
{
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    // A text such as "2.5" reads as 0 here, since it is no integer.
    value = stored.toInt();
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, double& value)
{
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    value = stored.toDouble();
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, QDate& value)
{
    QString text;
    if (!GetParam(key, text))
        return false;
    // True even for text that is no ISO date; `value` is then an invalid QDate.
    value = QDate::fromString(text, Qt::ISODate);
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, QTime& value)
{
    QString text("");
    GetParam(key, text);
    if (text.isEmpty())
        return false;
    // Fixed positions of "hh:mm:ss": "07:30:15" gives 7, 30, 15, and "07:30" gives 0 seconds;
    // fields out of range give an invalid QTime, still with true.
    const int hours = text.mid(0, 2).toInt();
    const int minutes = text.mid(3, 2).toInt();
    const int seconds = text.mid(6, 2).toInt();
    value = QTime(hours, minutes, seconds, 0);
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, QRect& value)
{
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    // A stored value that is no rectangle gives a null QRect, still with true.
    value = stored.toRect();
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, QPoint& value)
{
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    value = stored.toPoint();
    return true;
}

bool CSAApplicationProfile::GetParam(QString key, QColor& value)
{
    QVariant stored;
    if (!Lookup(key, stored))
        return false;
    // A damaged colour counts as missing.
    if (stored.userType() == QMetaType::QColor && !ProfileColorModelKnown(stored))
        return false;
    value = stored.value<QColor>();
    return true;
}

bool CSAApplicationProfile::SetParam(QString key, const QString& value)
{
    return Store(key, value);
}

bool CSAApplicationProfile::SetParam(QString key, const char* value)
{
    // A null pointer writes an empty text instead of failing.
    return SetParam(key, value ? QString::fromUtf8(value) : QString(""));
}

bool CSAApplicationProfile::SetParam(QString key, int value)
{
    return Store(key, value);
}

bool CSAApplicationProfile::SetParam(QString key, double value)
{
    return Store(key, value);
}

bool CSAApplicationProfile::SetParam(QString key, const QDate& value)
{
    // Zero-padded, so the ISO reader above reads it back.
    return Store(key, QString::asprintf("%04d-%02d-%02d", value.year(), value.month(), value.day()));
}

bool CSAApplicationProfile::SetParam(QString key, const QTime& value)
{
    // The fields sit at positions 0, 3 and 6, where the QTime reader slices them; milliseconds are
    // dropped.
    return Store(key, QString::asprintf("%02d:%02d:%02d", value.hour(), value.minute(), value.second()));
}

bool CSAApplicationProfile::SetParam(QString key, const QRect& value)
{
    return Store(key, value);
}

bool CSAApplicationProfile::SetParam(QString key, const QPoint& value)
{
    return Store(key, value);
}

bool CSAApplicationProfile::SetParam(QString key, const QColor& value)
{
    return Store(key, value);
}

void CSAApplicationProfile::StoreAllChangedParams()
{
    QMutexLocker lock(&m_Lock);
    // Sync runs every time, which also reads in what other processes wrote to the file.
    m_settings->sync();
    // Only what this profile wrote needs forcing to the storage.
    if (m_bUnflushed)
        ProfileFlushToStorage(m_settings->fileName());
    // Cleared even when the flush could not open the file.
    m_bUnflushed = false;
}

QString CSAApplicationProfile::GetApplicationName()
{
    // Static, so every profile in the process shares it.
    return s_strApplicationName;
}

namespace {

// The measuring applications: display-name text and version by name.
struct SProfileApplicationRow {
    const char* name;
    int displayNameText;
    double version;
};

const SProfileApplicationRow PROFILE_APPLICATIONS[] = {
    { "shaftalignment", 9001, 3.10 },
    { "straightness", 9002, 3.10 },
    { "flatness", 9003, 0.95 },
    { "drovak", 9004, 1.0 },
};

const SProfileApplicationRow* ProfileApplicationRow(const QString& name)
{
    // Names compare exactly, case included: "flatness" finds its row, "Flatness" none.
    for (const SProfileApplicationRow& row : PROFILE_APPLICATIONS)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

} // namespace

int CSAApplicationProfile::GetDisplayNameText(const QString& applicationName)
{
    const SProfileApplicationRow* row = ProfileApplicationRow(applicationName);
    // Example: "straightness" gives 9002.
    return row ? row->displayNameText : 0;
}

bool CSAApplicationProfile::GetApplicationVersion(const QString& applicationName, double& version)
{
    const SProfileApplicationRow* row = ProfileApplicationRow(applicationName);
    if (!row)
        return false;
    version = row->version;
    return true;
}

QString CSAApplicationProfile::GetDeviceID() const
{
    return CJXHardwareUnit::GetHardwareSerialNumber();
}

QString CSAApplicationProfile::GetUserDirectory()
{
    // Each folder ends in a slash; MakeUserDirectories creates all three.
    return CDSDisplayScheme::ConvertPath("$DBDIR/userfiles/datafiles/");
}

QString CSAApplicationProfile::GetTolerancesDirectory()
{
    return CDSDisplayScheme::ConvertPath("$DBDIR/userfiles/tolerances/");
}

QString CSAApplicationProfile::GetAutosaveDirectory()
{
    return CDSDisplayScheme::ConvertPath("$DBDIR/userfiles/autosave/");
}

namespace {

struct SProfileDefault {
    const char* key;
    int value;
};

// Settings whose missing key means more than 0: what the screens that use
// them do without the key.
const SProfileDefault PROFILE_DEFAULTS[] = {
    { "SH_DETAILS_MACHINE_SHAPES", 1 },
    { "SH_DETAILS_TOLERANCE_ENVELOPES", 1 },
    { "SH_DETAILS_SWEEP_AUTO_START", 1 },
};

} // namespace

int CSAApplicationProfile::GetDefaultInt(const QString& key, int otherwise)
{
    // Exact, case-sensitive match: "SH_DETAILS_SWEEP_AUTO_START" gives 1, "SYS_RESUME_POLICY"
    // gives `otherwise`.
    for (const SProfileDefault& row : PROFILE_DEFAULTS)
        if (key == QLatin1String(row.key))
            return row.value;
    return otherwise;
}

bool CSAApplicationProfile::MakeUserDirectories()
{
    // Without a data directory the paths would start at the file system's
    // root, which is never ours to fill.
    if (qEnvironmentVariableIsEmpty("DBDIR"))
        return false;
    bool made = true;
    // Every folder is tried even after one fails; mkpath also succeeds for a folder that already
    // exists, so repeated calls succeed.
    for (const QString& folder : { GetUserDirectory(), GetTolerancesDirectory(), GetAutosaveDirectory() }) {
        if (!QDir().mkpath(folder)) {
            qWarning("cannot make the folder %s", qPrintable(folder));
            made = false;
        }
    }
    return made;
}

QString CSAApplicationProfile::GetWritableDataDirectory()
{
    const QString root = QString::fromLocal8Bit(qgetenv("KTROCFROOT"));
    if (root.isEmpty())
        return QString("./");
    // Example: KTROCFROOT "/r" gives "/r/"; unset or empty gives the working directory "./".
    return root + "/";
}

QString CSAApplicationProfile::GetCommonDataDirectory()
{
    // Relative to the working directory, as is the application data folder.
    return QString("../common/data");
}

QString CSAApplicationProfile::GetApplicationDataDirectory()
{
    return QString("data");
}

QString CSAApplicationProfile::GetLanguageDirectory()
{
    // Example: SYS_USELANGUAGE "German" gives "../common/data/german".
    return GetCommonDataDirectory() + "/" + GetLanguage();
}

QString CSAApplicationProfile::GetFullLanguage()
{
    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    // With no instance the result is empty; a missing key keeps "English".
    if (!profile)
        return QString("");
    QString language("English");
    profile->GetParam("SYS_USELANGUAGE", language);
    return language;
}

QString CSAApplicationProfile::GetLanguage()
{
    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    if (!profile)
        return QString("");
    QString language("english");
    profile->GetParam("SYS_USELANGUAGE", language);
    // Lower-cased, so "German" and "german" give the same folder name.
    return language.toLower();
}

bool CSAApplicationProfile::GetLanguageInstalled(QString language, int& installed)
{
    QMutexLocker lock(&m_Lock);
    // The "language" group holds one key per language; `installed` stays untouched when the key is
    // missing.
    m_settings->beginGroup("language");
    const bool found = m_settings->contains(language);
    if (found)
        installed = m_settings->value(language).toInt() > 0 ? 1 : 0;
    m_settings->endGroup();
    return found;
}

bool CSAApplicationProfile::SetLanguageInstalled(QString language, int value)
{
    QMutexLocker lock(&m_Lock);
    m_settings->beginGroup("language");
    const bool found = m_settings->contains(language);
    // Only languages already listed can change; the value is written as given.
    if (found)
        Put(language, value);
    m_settings->endGroup();
    return found;
}

QStringList CSAApplicationProfile::GetInstalledLanguageList()
{
    QMutexLocker lock(&m_Lock);
    QStringList installed;
    m_settings->beginGroup("language");
    const QStringList keys = m_settings->childKeys();
    for (const QString& language : keys) {
        // Any value other than 0 lists the language, in childKeys order.
        if (m_settings->value(language).toInt() != 0)
            installed.append(language);
    }
    m_settings->endGroup();
    return installed;
}

int CSAApplicationProfile::GetWorkflowAssistantLevel()
{
    int level = 0;
    GetParam("SYS_WORKFLOWASSISTANT", level);
    // A negative or missing level reads as 0; there is no upper limit.
    return level > 0 ? level : 0;
}

int CSAApplicationProfile::GetResumePolicy()
{
    int policy = 0;
    GetParam("SYS_RESUME_POLICY", policy);
    // Clamped: 7 gives 4, -1 gives 0, and a missing key gives 0.
    return qBound(0, policy, 4);
}

void CSAApplicationProfile::slotMakeDefaultApplication()
{
    QMutexLocker lock(&m_Lock);
    // Put writes at the top level, since no group is entered here; the same name again does not
    // mark the file.
    Put("LAST_APP", s_strApplicationName);
}

void CSAApplicationProfile::CheckSettingsFilePermission()
{
    const QStringList bases { "settings", "printer" };
    for (const QString& base : bases) {
        const QString path = GetApplicationSettingsPath(base);
        // Missing files are created empty, so QSettings and the permission check have a file to
        // work on.
        if (path.isEmpty() || QFile::exists(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.close();
    }
    // Only a file its owner cannot write is repaired, and then to owner
    // write and read for everyone: never world-writable.
    for (const QString& base : bases) {
        const QString path = GetApplicationSettingsPath(base);
        if (path.isEmpty())
            continue;
        if (QFile::permissions(path) & QFile::WriteOwner)
            continue;
        if (!QFile::setPermissions(path,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther))
            qWarning("%s.ini is write proctected!", qPrintable(base));
    }
}

void CSAApplicationProfile::CheckForNewConfigurationFiles()
{
    QMutexLocker lock(&m_Lock);
    // New before Overwrite: with A=1 in the file, New A=2 leaves 1 and Overwrite A=3 then gives 3.
    // Only the settings updates mark the file for the storage flush.
    if (ProfileApplyUpdate(
            GetApplicationSettingsPath(QString("settings") + PROFILE_UPDATE_NEW), *m_settings, false))
        m_bUnflushed = true;
    if (ProfileApplyUpdate(
            GetApplicationSettingsPath(QString("settings") + PROFILE_UPDATE_OVERWRITE), *m_settings, true))
        m_bUnflushed = true;

    const QString printerPath = GetApplicationSettingsPath("printer");
    std::unique_ptr<QSettings> printer;
    if (!printerPath.isEmpty()) {
        CJXIniFile::DropForeignVariants(printerPath);
        // The printer file gets its own settings object, made only for this merge.
        printer = std::make_unique<QSettings>(printerPath, QSettings::IniFormat);
        ProfileApplyUpdate(
            GetApplicationSettingsPath(QString("printer") + PROFILE_UPDATE_NEW), *printer, false);
        ProfileApplyUpdate(
            GetApplicationSettingsPath(QString("printer") + PROFILE_UPDATE_OVERWRITE), *printer, true);
    }
    // The settings file reaches storage before the printer file is written.
    StoreAllChangedParams();
    printer.reset(); // Qt writes the printer file here
}

void CSAApplicationProfile::CopySettings(QSettings& source, QSettings& target, bool overwrite)
{
    // Top-level keys and the keys of each first-level group are copied; deeper groups are not
    // walked.
    const QStringList groups = source.childGroups();
    for (const QString& group : groups) {
        source.beginGroup(group);
        target.beginGroup(group);
        const QStringList keys = source.childKeys();
        for (const QString& key : keys) {
            // Without overwrite, a key the target has keeps its value.
            if (overwrite || !target.contains(key))
                target.setValue(key, source.value(key));
        }
        target.endGroup();
        source.endGroup();
    }
    const QStringList keys = source.childKeys();
    for (const QString& key : keys) {
        if (overwrite || !target.contains(key))
            target.setValue(key, source.value(key));
    }
}

bool CSAApplicationProfile::IfLanguageHaveOwnConfiguration(const QString& language)
{
    QMutexLocker lock(&m_Lock);
    // Exact, case-sensitive top-level group name: "german" does not match a "German" group.
    return m_settings->childGroups().contains(language, Qt::CaseSensitive);
}

void CSAApplicationProfile::SetNewLanguageWithSettings(const QString& language)
{
    QMutexLocker lock(&m_Lock);
    // SYS_USELANGUAGE is stored even for an empty language, and then nothing is copied.
    SetParam("SYS_USELANGUAGE", language);
    if (language.isEmpty())
        return;
    // Straight to the top level: a program group's own value still wins.
    m_settings->beginGroup(language);
    const QStringList keys = m_settings->childKeys();
    for (const QString& key : keys) {
        const QString value = m_settings->value(key).toString();
        // The group is left before each Put because Put writes into the current group. Example:
        // [German] UNITS=mm gives the top-level text UNITS=mm.
        m_settings->endGroup();
        Put(key, value);
        m_settings->beginGroup(language);
    }
    m_settings->endGroup();
}
