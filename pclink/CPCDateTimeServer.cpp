#include "pclink/CPCDateTimeServer.h"

int CPCDateTimeServer::s_iTimeZoneToBeSet = CPCDateTimeServer::NO_TIME_ZONE;
QDateTime CPCDateTimeServer::s_DateTimeToBeSet;
