#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The PC link as the application object drives it: started with the program,
// asked for the date and time the PC sent, closed at the program's end. The
// link lives in a library above the framework, which installs it here before
// the application object starts; without one the program runs without it.
class CJXApplicationLink {
public:
    virtual ~CJXApplicationLink();

    // Starts the link, when it does not run yet, in the given working directory.
    virtual void Start(const QString& workingDirectory) = 0;
    // The zone in half hours the PC sent; false when it sent none.
    virtual bool GetTimeZoneToBeSet(int& halfHours) = 0;
    // The date and time the PC sent, moved on by the time since it came: a
    // program busy when it came still sets the right time.
    virtual QDateTime GetDateTimeToApply() = 0;
    // The number of the PC's latest set request; taken before the values,
    // they are that request's or a later one's.
    virtual quint64 GetDateTimeRequestNumber() = 0;
    // The set request of that number is applied: the PC's answer waits for it.
    virtual void DateTimeRequestApplied(quint64 number) = 0;
    // Tells a running link that the program closes, stops it and ends it.
    virtual void Close() = 0;

    // The link installed now, or null.
    static CJXApplicationLink* GetInstalled();
    static void Install(CJXApplicationLink* link);
};
