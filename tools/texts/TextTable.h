#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The source table of a language's texts: a tab-separated UTF-8 file with the
// header "number<TAB>placeholders<TAB>text", one row per text number in
// ascending order, "#" lines as comments. In the text column a line break is
// written \n and a tab \t; no other backslash is allowed.
struct STextRow {
    int number = 0;
    int line = 0; // line in the table file, from 1
    int placeholders = 0; // the %1 ... %n the code fills
    QString text; // as written in the table (escapes kept)
};

class CTextTable {
public:
    // Reads and checks a table; on the first fault returns false and sets
    // Error() to "<file>:<line>: <what>".
    bool Load(const QString& path);
    bool Parse(const QByteArray& bytes, const QString& fileName);

    const QList<STextRow>& Rows() const { return m_rows; }
    const STextRow* Find(int number) const;
    const QString& Error() const { return m_strError; }

    // The translation file's bytes: UTF-16LE with byte-order mark, four header
    // lines, then number, "-", text, "#" for every row.
    QByteArray Translation(const QString& language, const QString& source) const;

    // A text as the program shows it: \n and \t turned into a line break and a tab.
    static QString Unescaped(const QString& text);
    // The key names a status-bar text may hold as $NAME.
    static const QStringList& KeyNames();

private:
    bool Fail(const QString& fileName, int line, const QString& what);
    bool CheckText(const QString& fileName, int line, const QString& text, int declared);

    QList<STextRow> m_rows;
    QString m_strError;
};
