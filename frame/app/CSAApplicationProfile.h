#pragma once

#include "common/CJXSingleton.h"

#include <QColor>
#include <QDate>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

// The settings of the running program and of every library in it: one INI
// file, "settings.ini" in the data directory ($DBDIR). Every lookup tries the
// program's group first, then the top level; new keys are written at top level.
// Every access to the file is serialised, so other threads (the PC link's)
// may read and write settings while the GUI thread does.
class CSAApplicationProfile : public QObject, public CJXSingleton<CSAApplicationProfile> {
    Q_OBJECT
public:
    // The settings file is opened with the profile and closed with it.
    CSAApplicationProfile();
    ~CSAApplicationProfile() override;

    // Brings the settings files up to date and chooses the program's group;
    // false when the settings file cannot be used.
    bool Init(const QString& applicationName);

    // "$DBDIR/<baseName>.ini"; empty when DBDIR is not set.
    static QString GetApplicationSettingsPath(const QString& baseName);

    // Reads `key` (program group first); false and `value` untouched when
    // the key is missing (or, for a colour, damaged). Text that is not a
    // number reads as 0.
    bool GetParam(QString key, QString& value);
    bool GetParam(QString key, int& value);
    bool GetParam(QString key, double& value);
    bool GetParam(QString key, QDate& value);
    bool GetParam(QString key, QTime& value);
    bool GetParam(QString key, QRect& value);
    bool GetParam(QString key, QPoint& value);
    bool GetParam(QString key, QColor& value);

    // Writes `key` where it already is in the program group, else at top
    // level; reaches the file at the next StoreAllChangedParams.
    bool SetParam(QString key, const QString& value);
    bool SetParam(QString key, const char* value);
    bool SetParam(QString key, int value);
    bool SetParam(QString key, double value);
    bool SetParam(QString key, const QDate& value);
    bool SetParam(QString key, const QTime& value);
    bool SetParam(QString key, const QRect& value);
    bool SetParam(QString key, const QPoint& value);
    bool SetParam(QString key, const QColor& value);

    // Writes the settings file and makes sure it reaches the storage.
    void StoreAllChangedParams();

    static QString GetApplicationName();
    // Text number of an application's display name; 0 for a name outside
    // the table of the measuring applications.
    static int GetDisplayNameText(const QString& applicationName);
    // The application's version; false for a name outside the table.
    static bool GetApplicationVersion(const QString& applicationName, double& version);
    // The instrument's identification (its serial number) that documents
    // record as the device that created or changed them.
    QString GetDeviceID() const;
    static QString GetUserDirectory();
    static QString GetTolerancesDirectory();
    static QString GetAutosaveDirectory();
    // The value a setting has while the profile lacks its key, the one
    // default that the settings screens and every reader share; `otherwise`
    // for a key without one.
    static int GetDefaultInt(const QString& key, int otherwise = 0);
    // Makes the user, tolerance and autosave folders that are missing; a
    // fresh data directory has none of them. False when one cannot be made
    // or no data directory is set.
    static bool MakeUserDirectories();
    static QString GetWritableDataDirectory();
    static QString GetCommonDataDirectory();
    static QString GetApplicationDataDirectory();
    static QString GetLanguageDirectory();
    static QString GetFullLanguage();
    static QString GetLanguage();

    bool GetLanguageInstalled(QString language, int& installed);
    bool SetLanguageInstalled(QString language, int value);
    QStringList GetInstalledLanguageList();
    int GetWorkflowAssistantLevel();
    int GetResumePolicy();

    // Settings-file update, permissions and per-language values.
    void CheckSettingsFilePermission();
    void CheckForNewConfigurationFiles();
    static void CopySettings(QSettings& source, QSettings& target, bool overwrite);
    bool IfLanguageHaveOwnConfiguration(const QString& language);
    void SetNewLanguageWithSettings(const QString& language);

public slots:
    void slotMakeDefaultApplication();

private:
    // The value of `key` by the lookup rule, or an invalid value.
    bool Lookup(const QString& key, QVariant& value);
    bool Store(const QString& key, const QVariant& value);
    // Sets `key` of the current group unless it holds that value already: a
    // value set again would only rewrite the file (locked, synced to the
    // storage) at the next sync.
    void Put(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
    // Groups are entered and left on the one settings object: a lookup must
    // not see another thread's group.
    QRecursiveMutex m_Lock;
    // A value was set since the file last reached the storage.
    bool m_bUnflushed = false;
    static QString s_strApplicationName;
};
