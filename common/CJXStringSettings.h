#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QIODevice;

// A small ini-like text of named groups holding key/value pairs. Group names
// and keys are case-insensitive: they are kept trimmed and in upper case.
// The caller opens and closes the device.
class CJXStringSettings {
public:
    // Stands for a line feed inside a stored value (U+0007), so that every
    // value stays on one line of the file.
    static const QString NEWLINE;

    CJXStringSettings();
    virtual ~CJXStringSettings();

    void BeginGroup(const QString& name);
    void EndGroup();
    QString GetGroup() const;
    bool ContainsGroup(const QString& name) const;
    bool Contains(const QString& key) const;

    bool SetValue(const QString& key, const QString& value);
    bool SetValue(const QString& key, int value);
    QString Value(const QString& key) const;
    bool Remove(const QString& key);
    void RemoveGroup(const QString& name);
    int Count() const;

    QStringList GetGroupsList() const;
    QStringList GetKeysList(const QString& group) const;

    void SetCodecUTF8(bool on);
    bool ReadFile(QIODevice& device);
    bool WriteFile(QIODevice& device) const;

private:
    typedef QMap<QString, QString> TEntries;

    static QString Normalize(const QString& name);

    QString m_strCurrentGroup;
    QMap<QString, TEntries> m_aGroups;
    bool m_bUTF8;
};
