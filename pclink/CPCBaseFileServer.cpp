#include "pclink/CPCBaseFileServer.h"

#include "common/CJXPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

CPCBaseFileServer::CPCBaseFileServer(const char* directory)
{
    SetWorkingDirectory(directory);
}

CPCBaseFileServer::~CPCBaseFileServer() = default;

const char* CPCBaseFileServer::GetDiscLabel() const
{
    return "PESKARO_DISK";
}

const char* CPCBaseFileServer::GetDataDirectory() const
{
    return "/data/kantro/db2/userfiles/datafiles";
}

const char* CPCBaseFileServer::GetUserFilesDirectory() const
{
    return "/data/kantro/db2/userfiles/datafiles/Guest";
}

const char* CPCBaseFileServer::GetTemplatesDirectory() const
{
    return "/data/kantro/db2/userfiles/templates";
}

const char* CPCBaseFileServer::GetTolerancesDirectory() const
{
    return "/data/kantro/db2/userfiles/tolerances";
}

QByteArray CPCBaseFileServer::Resolve(const char* directory)
{
    const QString path = QString::fromLocal8Bit(directory);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(path) : canonical).toLocal8Bit();
}

void CPCBaseFileServer::SetWorkingDirectory(const char* directory)
{
    if (directory && *directory)
        m_WorkingDirectory = Resolve(directory);
    else
        m_WorkingDirectory = Resolve(CJXPlatform::Path8(GetUserFilesDirectory()).constData());
}
