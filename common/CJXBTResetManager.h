#pragma once

#include "common/CJXPort.h"

#include <QMutex>
#include <QtGlobal>

// Decides whether resetting the Bluetooth hardware is acceptable, from the
// time since the last successful radio transmission (shared by all managers
// of the process), and keeps per radio port whether that port still has to
// run its own procedure after a reset. Safe to use from several threads.
class CJXBTResetManager {
public:
    enum { RADIO_PORT_COUNT = 16, DEFAULT_RESET_TIMEOUT = 8000 };

    CJXBTResetManager();
    virtual ~CJXBTResetManager();

    static void MarkSuccessTransmission(CJXPort::EPort port);

    bool IsResetAcceptable(CJXPort::EPort port);
    void SetResetTimeout(int milliseconds);
    bool GetResetEnableFlag() const;
    void SetResetEnableFlag(bool enable);

    void RegisterBTUser(CJXPort::EPort port);
    bool IsAfterResetProcedureNeeded(CJXPort::EPort port);
    void AfterResetProcedureDone(CJXPort::EPort port);
    void ResetProcedureExecuted(CJXPort::EPort port);

    // Milliseconds of a monotonic clock: the time of day would jump with
    // clock changes and wrap at midnight. Tests put a clock of their own here.
    static qint64 (*s_pfnClockMs)();

private:
    // Index into the flags, or -1 for ports without one.
    static int FlagIndex(CJXPort::EPort port);

    int m_iResetTimeout;
    bool m_bAfterReset[RADIO_PORT_COUNT];
    bool m_bResetEnabled;

    static qint64 s_LastSuccessfulTransmition;
    static QMutex s_Lock;
};
