#include "pclink/CPCCommunicationManager.h"

#include "platform/CJXPlatform.h"
#include "pclink/CPCBaseFileServer.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCConnectionThread.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCUsbPort.h"

#include <fcntl.h>
#include <unistd.h>

const char* const CPCCommunicationManager::LOCK_FILE = "/tmp/.pccommunication.LOCK";

namespace {

// The device id lives as long as the process: the commander keeps a pointer.
CPCHardwareInformation* LinkHardwareInformation()
{
    static CPCHardwareInformation* information = new CPCHardwareInformation;
    return information;
}

} // namespace

CPCCommunicationManager::CPCCommunicationManager()
    : m_pFileServer(new CPCFileServer(nullptr))
    , m_pDateTimeServer(new CPCDateTimeServer)
{
    Start();
}

CPCCommunicationManager::~CPCCommunicationManager()
{
    Stop();
    delete m_pDateTimeServer;
    m_pDateTimeServer = nullptr;
    delete m_pFileServer;
    m_pFileServer = nullptr;
    delete m_pDisplayServer;
    m_pDisplayServer = nullptr;
    delete m_pCommander;
    m_pCommander = nullptr;
    if (m_iLockFile >= 0)
        ::close(m_iLockFile);
}

int CPCCommunicationManager::LockManager()
{
    // Created private and never through a link planted at the fixed path in
    // the shared temporary folder.
    const QByteArray path = CJXPlatform::Path8(LOCK_FILE);
    m_iLockFile = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_iLockFile < 0)
        return -1;
    if (::write(m_iLockFile, "0", 1) != 1) {
        // The content says nothing; the lock is what counts.
    }
    ::lseek(m_iLockFile, 0, SEEK_SET);
    return ::lockf(m_iLockFile, F_LOCK, 0);
}

void CPCCommunicationManager::Start()
{
    LockManager();
    // No other program's link runs now: pieces still collecting in the data
    // folder were left by one that was killed or lost power, or mark an
    // upload a link before gave up. The PC may still send the rest of such
    // an upload, which must not become a file of its own.
    CPCSplitRawBlock::SweepLeftoverParts(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath());
    // Nor does a legacy write go on after the program's end.
    CPCBaseFileServer::RemoveLeftoverWrites();
    auto* port = new CPCUsbPort;
    m_pCommander = new CPCCommander;
    m_pDisplayServer = new CPCDisplayServer(port);
    m_pCommander->SetFileServer(m_pFileServer);
    m_pCommander->SetHardwareInformation(LinkHardwareInformation());
    m_pCommander->SetDisplayServer(m_pDisplayServer);
    QMutexLocker lock(&m_ThreadsLock);
    m_Threads.append(new CPCConnectionThread(port, m_pCommander, true));
    for (CPCConnectionThread* thread : m_Threads)
        thread->Start();
}

void CPCCommunicationManager::Stop()
{
    // Taken out of the list first: the threads ask IsRunning until they end.
    QList<CPCConnectionThread*> threads;
    {
        QMutexLocker lock(&m_ThreadsLock);
        if (m_bShuttingDown && m_Threads.isEmpty())
            return;
        m_bShuttingDown = true;
        threads.swap(m_Threads);
    }
    bool connected = false;
    for (CPCConnectionThread* thread : threads)
        connected = connected || thread->IsConnected();
    // An upload under way is given up as the threads end, and its mark is
    // left for the next start, which refuses the rest of it as this run
    // would have.
    for (CPCConnectionThread* thread : threads)
        thread->Stop();
    // The threads have ended and their ports are still there: the PC hears
    // that the program closes.
    if (m_bAppAboutToClose && connected && m_pDisplayServer)
        m_pDisplayServer->SendAboutToCloseResponse();
    qDeleteAll(threads);
}

bool CPCCommunicationManager::IsRunning() const
{
    QMutexLocker lock(&m_ThreadsLock);
    for (CPCConnectionThread* thread : m_Threads)
        if (thread->IsRunning())
            return true;
    return false;
}

void CPCCommunicationManager::SetWorkingDirectory(const QString& directory)
{
    if (m_pFileServer)
        m_pFileServer->SetWorkingDirectory(directory.toLocal8Bit().constData());
}

QString CPCCommunicationManager::GetWorkingDirectory() const
{
    return m_pFileServer ? QString::fromLocal8Bit(m_pFileServer->GetWorkingDirectory()) : QString();
}
