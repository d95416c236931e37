#include "pclink/CPCNewPcCommunicationServer.h"

#include <QMutex>
#include <QMutexLocker>

QString CPCNewPcCommunicationServer::s_strDBDir;

namespace {
// The connection thread asks while the GUI thread may set the cache up.
QMutex s_dbDirLock;
} // namespace

CPCNewPcCommunicationServer::CPCNewPcCommunicationServer() = default;

CPCNewPcCommunicationServer::~CPCNewPcCommunicationServer() = default;

QString CPCNewPcCommunicationServer::GetDBDIRDirectoryPath()
{
    QMutexLocker lock(&s_dbDirLock);
    if (s_strDBDir.isEmpty() && qEnvironmentVariableIsSet("DBDIR"))
        s_strDBDir = QString::fromLocal8Bit(qgetenv("DBDIR"));
    return s_strDBDir;
}
