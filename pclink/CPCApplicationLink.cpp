/*
 * Connects the application object to the PC link. Start hands the working directory to the
 * communication manager singleton when one is returned. The date and time calls pass straight
 * through to the static date and time server. Close stops and destroys the manager only when an
 * instance exists, and Install registers one function-local static link with the base class.
 */
#include "pclink/CPCApplicationLink.h"

#include "common/CJXSingleton.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCDateTimeServer.h"

void CPCApplicationLink::Start(const QString& workingDirectory)
{
    if (CPCCommunicationManager* link = CPCCommunicationManager::GetInstance())
        link->SetWorkingDirectory(workingDirectory);
}

bool CPCApplicationLink::GetTimeZoneToBeSet(int& halfHours)
{
    const int zone = CPCDateTimeServer::GetTimeZoneToBeSet();
    // The server's sentinel means no zone is waiting; halfHours is left untouched then.
    if (zone == CPCDateTimeServer::NO_TIME_ZONE)
        return false;
    halfHours = zone;
    return true;
}

QDateTime CPCApplicationLink::GetDateTimeToApply()
{
    return CPCDateTimeServer::GetDateTimeToApply();
}

quint64 CPCApplicationLink::GetDateTimeRequestNumber()
{
    return CPCDateTimeServer::GetDateTimeRequestNumber();
}

void CPCApplicationLink::DateTimeRequestApplied(quint64 number)
{
    CPCDateTimeServer::DateTimeRequestApplied(number);
}

void CPCApplicationLink::Close()
{
    if (!CJXSingleton<CPCCommunicationManager>::CheckInstance())
        return;
    CPCCommunicationManager* link = CJXSingleton<CPCCommunicationManager>::GetInstance();
    link->SetAppAboutToClose(true);
    link->Stop();
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();
}

void CPCApplicationLink::Install()
{
    static CPCApplicationLink link;
    CJXApplicationLink::Install(&link);
}
