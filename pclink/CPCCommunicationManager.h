#pragma once

#include "common/CJXSingleton.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

class CPCCommander;
class CPCConnectionThread;
class CPCDateTimeServer;
class CPCDisplayServer;
class CPCFileServer;

// The PC link over the USB device port, one per process: built and started
// with the object. A lock file lets only one process at a time run it, so
// the program that replaces another waits until the old one has ended.
class CPCCommunicationManager : public CJXSingleton<CPCCommunicationManager> {
public:
    static const char* const LOCK_FILE;

    CPCCommunicationManager();
    ~CPCCommunicationManager() override;

    void Start();
    // Ends the connection threads; a connected PC hears that the program
    // closes when SetAppAboutToClose(true) came first.
    void Stop();
    bool IsRunning() const;

    // The directory that the file server offers to the PC.
    void SetWorkingDirectory(const QString& directory);
    QString GetWorkingDirectory() const;

    CPCDateTimeServer* GetDateTimeServer() const { return m_pDateTimeServer; }

    void SetPauseSendingScreen() { m_bPauseSendingScreen = true; }
    void SetAbortPauseSendingScreen() { m_bPauseSendingScreen = false; }
    bool GetPauseSendingScreen() const { return m_bPauseSendingScreen; }
    void SetAppAboutToClose(bool closing) { m_bAppAboutToClose = closing; }
    bool IsAppAboutToClose() const { return m_bAppAboutToClose; }
    bool IsCommunicationShutingDown() const { return m_bShuttingDown; }

    // Takes the process lock, waiting while another process holds it; the
    // result of the lock call, negative when the file cannot be opened.
    int LockManager();

private:
    CPCFileServer* m_pFileServer;
    CPCDateTimeServer* m_pDateTimeServer;
    CPCDisplayServer* m_pDisplayServer = nullptr;
    CPCCommander* m_pCommander = nullptr;
    // The connection threads ask IsRunning while the program starts and
    // stops them.
    QList<CPCConnectionThread*> m_Threads;
    mutable QMutex m_ThreadsLock;
    std::atomic<bool> m_bPauseSendingScreen { false };
    std::atomic<bool> m_bAppAboutToClose { false };
    std::atomic<bool> m_bShuttingDown { false };
    int m_iLockFile = -1;
};
