/*
 * Declares the translator singleton's lookups, its language loading and the shared root data
 * directory setting.
 */
#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

class CILanguage;

// The process-wide text lookup: text number -> text of the current language,
// falling back to "english". Holds at most four loaded languages.
class CITranslator : public QObject {
    Q_OBJECT
public:
    explicit CITranslator(QObject* parent = nullptr, const char* name = nullptr);
    ~CITranslator() override;

    static const QString& Str(int number);
    static bool IsTranslated(int number);

    const QString& GetString(int number);
    const QString& GetString(int number, const QString& language);
    bool SetCurrentLanguage(const QString& language);
    bool CheckAndLoadLanguage(const QString& language);
    bool AddLanguage(const QString& language);
    const QString& GetCurrentLanguageName() const;

    static QString GetRootDataDirectory();
    static void SetRootDataDirectory(QString directory);

    // Public; the tests read it after a Str call.
    static CITranslator* s_pInstancePrivate;
    static QMutex s_LockPrivate;
    static const QString s_strNullString;
    // Eviction in AddLanguage starts once this many languages are loaded.
    static const int MAX_LANGUAGES_IN_MEMORY = 4;

private:
    static CITranslator* Instance();

    // Points into m_Languages and is not owned separately. It is null while no language is loaded.
    CILanguage* m_pCurrentLanguage = nullptr;
    QMap<QString, CILanguage*> m_Languages;
    // Names in the order they were loaded; eviction walks it from the front.
    QVector<QString> m_LoadOrder;

    static QString m_strRootDataDirectory;
};
