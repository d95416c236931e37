#pragma once

#include <QObject>

// Qt 3 stand-alone signal: an object that receivers connect to by slot
// signature and that fires all of them on activate().
class Q3Signal : public QObject {
    Q_OBJECT
public:
    explicit Q3Signal(QObject* parent = nullptr, const char* name = nullptr);
    ~Q3Signal() override;

    // member is a slot or signal signature as SLOT() and SIGNAL() give it.
    bool connect(const QObject* receiver, const char* member);
    // A null member removes every connection to the receiver.
    bool disconnect(const QObject* receiver, const char* member = nullptr);

    void activate();

signals:
    void signal();
};
