#pragma once

// Qt 3 value vector: a QVector of values under its Qt 3 name.

#include <QVector>

template <class T> class Q3ValueVector : public QVector<T> {
public:
    using QVector<T>::QVector;
    Q3ValueVector() = default;
    Q3ValueVector(const QVector<T>& other)
        : QVector<T>(other)
    {
    }
};
