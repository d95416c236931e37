/*
 * Passes the directory, or null by default, to CPCBaseFileServer unchanged.
 */
#include "pclink/CPCFileServer.h"

CPCFileServer::CPCFileServer(const char* directory)
    : CPCBaseFileServer(directory)
{
}

CPCFileServer::~CPCFileServer() = default;
