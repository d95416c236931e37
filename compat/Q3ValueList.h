#pragma once

// Qt 3 value list: a QList of values under its Qt 3 name.

#include <QList>

template <class T> class Q3ValueList : public QList<T> {
public:
    using QList<T>::QList;
    Q3ValueList() = default;
    Q3ValueList(const QList<T>& other)
        : QList<T>(other)
    {
    }
};
