#pragma once

#include "compat/Q3IntDict.h"

#include <QString>

// One language in memory: its name and its texts by number, read from the
// language's translation file.
class CILanguage {
public:
    explicit CILanguage(const QString& name);
    CILanguage(const CILanguage& other);
    CILanguage& operator=(const CILanguage& other);
    virtual ~CILanguage();

    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name);

    // The text stored under the number, or the null string.
    const QString& GetString(int number) const;

    // Finds the language's file (update directory first, then the root data
    // directory) and reads it.
    bool Load();
    // Reads a translation file into this language.
    bool LoadTranslation(const QString& path);

    // "PESKARO_translation_<name>.lng"
    static QString FileName(const QString& name);
    static const QString s_strNullString;

private:
    void CopyTexts(const CILanguage& other);

    QString m_strName;
    Q3IntDict<QString> m_Texts { 17 };
};
