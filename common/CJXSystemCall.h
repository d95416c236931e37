#pragma once

#include <QMutex>
#include <QString>

#include <cstdint>
#include <sys/types.h>

// Runs shell commands. Execute hands the command line to the instrument's
// command service on a local socket and gets back the command's output,
// error text and exit code; POpen/PClose start a shell directly with pipes.
class CJXSystemCall {
public:
    CJXSystemCall();
    virtual ~CJXSystemCall();

    // True when the service ran the command (or the command is null). On
    // failure the outputs keep what they held.
    bool Execute(const char* command, int timeout, QString& output, QString& errors, int* exitCode);

    // One exchange with the command service: 0 on success, -1 on failure.
    int RunCommand(const char* command, int timeout, QString& output, QString& errors, int* exitCode);

    // Starts "/bin/sh -c command" with stdout and stderr on two new pipes
    // and hands back their read ends.
    bool POpen(const char* command, int& outFd, int& errFd);

    // Closes the pipes and waits up to timeout ms for the child to end.
    bool PClose(int outFd, int errFd, int timeout, int& status);

    // SIGTERM, then SIGKILL, polling for the end after each.
    static void KillProcess(int pid);

    int GetChildPid() const { return m_iChildPid; }

    // Path of the command service's socket on the device.
    static const char* const SOCKET_PATH;

    // Largest reply (all fields) taken from the service; a command's output
    // never comes near it, and a larger claim is refused unread.
    static const uint32_t MAXIMUM_REPLY_SIZE = 4 * 1024 * 1024;

    // Pause between two polls of PClose and KillProcess, in microseconds.
    static int s_iPollIntervalUs;

    // The service must run as one of these users (root and ourselves). A
    // value of -1 stands for the effective uid of this process.
    static long s_lTrustedUid1;
    static long s_lTrustedUid2;

    static QMutex s_SystemCallMutex;

private:
    static bool IsTrustedPeer(int fd);

    int m_iChildPid;
};
