#pragma once

#include "tools/texts/TextTable.h"

#include <QString>
#include <QStringList>

// Holds the code and the text table together: every text number the product
// sources write as CITranslator::Str(n), K4_TEXT(n) or K4_TEXTS(a, b, ...)
// must be a row of the table, and a Str(n) followed by .arg(...) calls must
// fill exactly the placeholders the row declares.
class CTextUseCheck {
public:
    explicit CTextUseCheck(const CTextTable& table);

    // Scans the .cpp and .h files below `root`, leaving out tests/ and tools/
    // folders and build folders. Returns one "<file>:<line>: <what>" per fault.
    QStringList CheckTree(const QString& root) const;
    // Scans one source text; `name` is used in the messages.
    QStringList CheckSource(const QString& source, const QString& name) const;

    // How many uses the last scans saw (a scan that finds none checked nothing).
    int UsesSeen() const { return m_nUsesSeen; }

private:
    const CTextTable& m_table;
    mutable int m_nUsesSeen = 0;
};
