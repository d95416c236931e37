/*
 * Routes Qt messages to stderr and to an optional log file. The global theDebug installs QtHandler
 * when static objects are built and removes it when they are destroyed. Each message becomes one
 * numbered line through MessageOutput and PrintOneLine under one recursive lock. The file is
 * opened in append mode by Initialize or NewLogFile.
 */
#include "common/CJXDebug.h"

#include <QFile>
#include <QRecursiveMutex>
#include <cstdlib>

int CJXDebug::s_iLevel = 0;
bool CJXDebug::s_bToScreen = true;
bool CJXDebug::s_bToFile = false;
long CJXDebug::s_iLineIndicator = 0;
FILE* CJXDebug::s_pLogFile = nullptr;
QString CJXDebug::s_strFileName;

namespace {
// One line at a time, whole, with a number of its own; recursive because a
// message raised while a line is written comes back on the same thread.
QRecursiveMutex& LineLock()
{
    static QRecursiveMutex lock;
    return lock;
}
} // namespace

CJXDebug theDebug;

CJXDebug::CJXDebug()
{
    // A relative name, so the file lands in the current working directory.
    s_strFileName = QStringLiteral("k3log.txt");
    qInstallMessageHandler(&CJXDebug::QtHandler);
}

CJXDebug::~CJXDebug()
{
    qInstallMessageHandler(nullptr);
    DeInitialize();
}

bool CJXDebug::Initialize()
{
    return OpenLogFile();
}

bool CJXDebug::DeInitialize()
{
    CloseLogFile();
    return true;
}

bool CJXDebug::OpenLogFile()
{
    QMutexLocker lock(&LineLock());
    CloseLogFile();
    if (s_strFileName.isEmpty())
        return false;
    // Append mode keeps lines from earlier runs; a failed open turns file output off without
    // touching s_bToFile.
    s_pLogFile = std::fopen(s_strFileName.toLocal8Bit().constData(), "at+");
    return s_pLogFile != nullptr;
}

void CJXDebug::CloseLogFile()
{
    QMutexLocker lock(&LineLock());
    if (s_pLogFile) {
        std::fclose(s_pLogFile);
        s_pLogFile = nullptr;
    }
}

void CJXDebug::RemoveLogFile()
{
    DeInitialize();
    if (!s_strFileName.isEmpty())
        QFile::remove(s_strFileName);
}

bool CJXDebug::NewLogFile(const QString& name, bool remove)
{
    DeInitialize();
    s_strFileName = name;
    // With remove set, the file under the new name is deleted before it is opened, so logging
    // starts with an empty file.
    if (remove)
        RemoveLogFile();
    return Initialize();
}

void CJXDebug::SetDebugFileName(const QString& name)
{
    s_strFileName = name;
}

void CJXDebug::SetDebugLevel(int level)
{
    s_iLevel = level;
}

int CJXDebug::GetDebugLevel() const
{
    return s_iLevel;
}

void CJXDebug::SetDebugToFile(bool on)
{
    s_bToFile = on;
}

bool CJXDebug::GetDebugToFile() const
{
    return s_bToFile;
}

void CJXDebug::SetDebugToScreen(bool on)
{
    s_bToScreen = on;
}

bool CJXDebug::GetDebugToScreen() const
{
    return s_bToScreen;
}

void CJXDebug::PrintOneLine(const char* format, long number, const char* text)
{
    QMutexLocker lock(&LineLock());
    if (s_bToScreen)
        std::fprintf(stderr, format, number, text);
    if (s_bToFile && s_pLogFile) {
        // While the file line is written, a message that comes back on this thread goes to the
        // screen only.
        s_bToFile = false;
        std::fprintf(s_pLogFile, format, number, text);
        s_bToFile = true;
    }
}

void CJXDebug::MessageOutput(QtMsgType type, const char* message)
{
    // Level -1 drops every message before any output.
    if (theDebug.GetDebugLevel() == -1)
        return;
    const char* format = nullptr;
    switch (type) {
    case QtDebugMsg:
        format = "D%ld:\t%s\n";
        break;
    case QtWarningMsg:
        format = "W%ld:\t%s\n";
        break;
    case QtFatalMsg:
        format = "!%ld:\t%s\n";
        break;
    default:
        // Info messages also reach this default and are dropped.
        return; // critical messages are dropped
    }
    {
        QMutexLocker lock(&LineLock());
        // Numbers are taken under the lock, so each line gets its own number and they rise in
        // write order.
        PrintOneLine(format, s_iLineIndicator++, message);
    }
    if (type == QtFatalMsg) {
        // The last line must reach the file before the process ends.
        QMutexLocker lock(&LineLock());
        if (s_pLogFile)
            std::fflush(s_pLogFile);
        std::fflush(stderr);
        std::abort();
    }
}

void CJXDebug::QtHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    MessageOutput(type, message.toLocal8Bit().constData());
}
