#pragma once

#include "frame/app/CJXApplicationLink.h"

// The PC link (CPCCommunicationManager and the date and time server) as the
// application object drives it. A program installs it before its
// application object starts.
class CPCApplicationLink : public CJXApplicationLink {
public:
    void Start(const QString& workingDirectory) override;
    bool GetTimeZoneToBeSet(int& halfHours) override;
    QDateTime GetDateTimeToApply() override;
    quint64 GetDateTimeRequestNumber() override;
    void DateTimeRequestApplied(quint64 number) override;
    void Close() override;

    // Installs the process's one link for the application object.
    static void Install();
};
