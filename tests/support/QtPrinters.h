/*
 * Overloads of PrintTo, which GoogleTest calls to print these Qt values when an assertion fails.
 */
#pragma once

// Readable GoogleTest output for Qt values.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// The suffix tells a null string from an empty one, since both print as "".
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"' << (text.isNull() ? " (null)" : "");
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    // Prints each item quoted, with a comma before all but the first, as ["a", "b"].
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << ']';
}

// Bytes 0x10 and 0x14 print as hex[10 14].
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "hex[" << bytes.toHex(' ').toStdString() << ']';
}
