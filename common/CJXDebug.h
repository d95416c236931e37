#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdio>

// The process's Qt message handler: numbered "D", "W" and "!" lines to
// standard error and/or the log file. One instance, theDebug, per process.
class CJXDebug {
public:
    CJXDebug();
    virtual ~CJXDebug();

    bool Initialize();
    bool DeInitialize();

    bool OpenLogFile();
    void CloseLogFile();
    void RemoveLogFile();
    bool NewLogFile(const QString& name, bool remove);
    void SetDebugFileName(const QString& name);

    void SetDebugLevel(int level);
    int GetDebugLevel() const;
    void SetDebugToFile(bool on);
    bool GetDebugToFile() const;
    void SetDebugToScreen(bool on);
    bool GetDebugToScreen() const;

    static void PrintOneLine(const char* format, long number, const char* text);
    static void MessageOutput(QtMsgType type, const char* message);

private:
    static void QtHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static int s_iLevel;
    static bool s_bToScreen;
    static bool s_bToFile;
    static long s_iLineIndicator;
    static FILE* s_pLogFile;
    static QString s_strFileName;
};

extern CJXDebug theDebug;
