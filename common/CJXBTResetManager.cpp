/*
 * Decides whether a Bluetooth reset may go ahead from how long ago any radio port last transmitted
 * successfully, and tracks for each radio port whether it still owes its own post-reset procedure.
 * The last-success time is static, so every manager in the process reads and restarts one
 * timestamp, and one static mutex guards it together with each instance's fields. The port that
 * resets calls ResetProcedureExecuted, which raises every other radio port's flag. Each of those
 * ports then sees IsAfterResetProcedureNeeded true until it calls AfterResetProcedureDone.
 */
#include "common/CJXBTResetManager.h"

#include <QElapsedTimer>

namespace {

qint64 MonotonicMs()
{
    // Started on the first call only, so readings count from the first use of the clock and never
    // go backwards.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

qint64 (*CJXBTResetManager::s_pfnClockMs)() = &MonotonicMs;
qint64 CJXBTResetManager::s_LastSuccessfulTransmition = 0;
QMutex CJXBTResetManager::s_Lock;

CJXBTResetManager::CJXBTResetManager()
    : m_iResetTimeout(DEFAULT_RESET_TIMEOUT)
    , m_bResetEnabled(true)
{
    for (bool& flag : m_bAfterReset)
        flag = false;
    QMutexLocker lock(&s_Lock);
    // Each new manager restarts the shared timer, so no reset is accepted until the timeout has
    // passed after construction.
    s_LastSuccessfulTransmition = s_pfnClockMs();
}

CJXBTResetManager::~CJXBTResetManager() = default;

int CJXBTResetManager::FlagIndex(CJXPort::EPort port)
{
    if (port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_LAST)
        return port - CJXPort::PORT_RADIO_FIRST;
    return -1;
}

void CJXBTResetManager::MarkSuccessTransmission(CJXPort::EPort port)
{
    if (!CJXPort::IsRadioPort(port))
        return;
    QMutexLocker lock(&s_Lock);
    s_LastSuccessfulTransmition = s_pfnClockMs();
}

bool CJXBTResetManager::IsResetAcceptable(CJXPort::EPort port)
{
    if (!CJXPort::IsRadioPort(port))
        return false;
    QMutexLocker lock(&s_Lock);
    // Strictly longer than the timeout: with 8000 and the last success at 1000, a reading of 9000
    // refuses and 9001 accepts.
    return m_bResetEnabled && s_pfnClockMs() - s_LastSuccessfulTransmition > m_iResetTimeout;
}

void CJXBTResetManager::SetResetTimeout(int milliseconds)
{
    QMutexLocker lock(&s_Lock);
    m_iResetTimeout = milliseconds;
}

bool CJXBTResetManager::GetResetEnableFlag() const
{
    QMutexLocker lock(&s_Lock);
    return m_bResetEnabled;
}

void CJXBTResetManager::SetResetEnableFlag(bool enable)
{
    QMutexLocker lock(&s_Lock);
    m_bResetEnabled = enable;
}

void CJXBTResetManager::RegisterBTUser(CJXPort::EPort port)
{
    AfterResetProcedureDone(port);
}

bool CJXBTResetManager::IsAfterResetProcedureNeeded(CJXPort::EPort port)
{
    const int index = FlagIndex(port);
    if (index < 0)
        return false;
    QMutexLocker lock(&s_Lock);
    return m_bAfterReset[index];
}

void CJXBTResetManager::AfterResetProcedureDone(CJXPort::EPort port)
{
    const int index = FlagIndex(port);
    if (index < 0)
        return;
    QMutexLocker lock(&s_Lock);
    m_bAfterReset[index] = false;
}

void CJXBTResetManager::ResetProcedureExecuted(CJXPort::EPort port)
{
    // Every other radio port has to run its procedure; the resetting one has
    // done it already.
    const int own = FlagIndex(port);
    QMutexLocker lock(&s_Lock);
    // For a non-radio port own is -1, so every flag is raised.
    for (int i = 0; i < RADIO_PORT_COUNT; ++i)
        m_bAfterReset[i] = (i != own);
}
