#pragma once

#include "tools/texts/TextTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Holds the code and the text table together: every text number the product
// sources write as CITranslator::Str(n), K4_TEXT(n) or K4_TEXTS(a, b, ...)
// must be a row of the table, and a Str(...) followed by .arg(...) calls must
// fill exactly the placeholders the row declares. The number may also reach
// Str through a named constant (const int kText = n; or an enum entry), or
// through a parameter of a function that is called with a number or such a
// constant in the same file.
class CTextUseCheck {
public:
    explicit CTextUseCheck(const CTextTable& table);

    // Scans the .cpp and .h files below `root`, leaving out tests/ and tools/
    // folders and build folders. Returns one "<file>:<line>: <what>" per fault.
    QStringList CheckTree(const QString& root) const;
    // Scans one source text; `name` is used in the messages. Named constants
    // are looked up in the source itself, then among those of the last
    // CheckTree that have one value only.
    QStringList CheckSource(const QString& source, const QString& name) const;

    // How many uses the last scans saw (a scan that finds none checked nothing).
    int UsesSeen() const { return m_nUsesSeen; }

private:
    const CTextTable& m_table;
    mutable int m_nUsesSeen = 0;
    mutable QMap<QString, QList<int>> m_treeConstants; // name -> its values in the tree
};
