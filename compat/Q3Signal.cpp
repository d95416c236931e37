/*
 * Implements a stand-alone signal object: connect and disconnect bind receivers to its own
 * signal() by signature strings, and activate emits signal() to each connected receiver.
 */
#include "compat/Q3Signal.h"

Q3Signal::Q3Signal(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

Q3Signal::~Q3Signal() = default;

bool Q3Signal::connect(const QObject* receiver, const char* member)
{
    // A null receiver or member is refused before Qt is asked.
    if (!receiver || !member)
        return false;
    return bool(QObject::connect(this, SIGNAL(signal()), receiver, member));
}

bool Q3Signal::disconnect(const QObject* receiver, const char* member)
{
    if (!receiver)
        return false;
    return QObject::disconnect(this, SIGNAL(signal()), receiver, member);
}

void Q3Signal::activate()
{
    emit signal();
}
