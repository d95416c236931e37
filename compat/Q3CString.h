#pragma once

// Qt 3 C string: a QByteArray under its Qt 3 name, kept, for
// instance, for slot signatures.

#include <QByteArray>

class Q3CString : public QByteArray {
public:
    Q3CString() = default;
    Q3CString(const char* text)
        : QByteArray(text)
    {
    }
    Q3CString(const QByteArray& other)
        : QByteArray(other)
    {
    }
};
