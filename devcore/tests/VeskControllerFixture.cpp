/*
 * Provides a fake clock and a wait recorder shared across the process, plus helpers that build
 * tasks, read status bits and prepare the sysroot for the Vesk controller tests. Install saves the
 * controllers' sleep and clock function pointers and their read pause, then points them at the
 * local functions. Restore puts back only what Install saved. All shared state sits behind one
 * mutex. The sleep hook is copied under that mutex and called after it is released, so a hook may
 * call Now or Advance without deadlocking.
 */
#include "devcore/tests/VeskControllerFixture.h"

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hwaccess/hwaccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace devtest {

namespace {

std::mutex g_veskWaitMutex;
QList<int> g_veskSleeps;
// The fake clock's start value; Install sets it back to this.
qint64 g_veskNow = 1000000;
std::function<void(qint64)> g_veskSleepHook;
void (*g_veskSavedSleep)(int) = nullptr;
qint64 (*g_veskSavedClock)() = nullptr;
// -1 means nothing is saved; Restore only writes the pause back when this is 0 or more.
int g_veskSavedReadPause = -1;
// The transport's pause between two reads of an answer, a length no
// controller waits: the simulated sensor answers late only on a loaded
// machine, and those pauses are neither recorded nor moving the clock.
const int kVeskReadPauseMs = 7;

// Records every wait except the read pause. Only positive lengths move the clock: waits of 3000
// and then -5 are both recorded, but the clock moves by 3000 only.
void VeskRecordSleep(int ms)
{
    if (ms == kVeskReadPauseMs)
        return;
    // The hook is copied so it can run outside the lock, because VeskWaits methods lock the same
    // non-recursive mutex.
    std::function<void(qint64)> hook;
    qint64 now = 0;
    {
        std::lock_guard<std::mutex> lock(g_veskWaitMutex);
        g_veskSleeps << ms;
        g_veskNow += ms > 0 ? ms : 0;
        now = g_veskNow;
        hook = g_veskSleepHook;
    }
    if (hook)
        hook(now);
}

// Each reading takes a millisecond, as the exchanges between two readings
// take time on a real line.
qint64 VeskClock()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    // Pre-increment: the first reading after Install returns 1000001, and each later reading
    // returns one more.
    return ++g_veskNow;
}

} // namespace

// Saves the current pointers before replacing them, so Restore can undo this call.
void VeskWaits::Install()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    g_veskSleeps.clear();
    g_veskNow = 1000000;
    g_veskSleepHook = nullptr;
    g_veskSavedSleep = CMDBaseDeviceController::s_pfnSleepMs;
    g_veskSavedClock = CMDCpuTaskThread::s_pfnClockMs;
    CMDBaseDeviceController::s_pfnSleepMs = VeskRecordSleep;
    CMDCpuTaskThread::s_pfnClockMs = VeskClock;
    g_veskSavedReadPause = CMDBaseDeviceController::s_iReadPauseMs;
    CMDBaseDeviceController::s_iReadPauseMs = kVeskReadPauseMs;
}

// Clears the saved values and the hook, so calling Restore a second time changes nothing.
void VeskWaits::Restore()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    if (g_veskSavedSleep)
        CMDBaseDeviceController::s_pfnSleepMs = g_veskSavedSleep;
    if (g_veskSavedClock)
        CMDCpuTaskThread::s_pfnClockMs = g_veskSavedClock;
    if (g_veskSavedReadPause >= 0)
        CMDBaseDeviceController::s_iReadPauseMs = g_veskSavedReadPause;
    g_veskSavedReadPause = -1;
    g_veskSavedSleep = nullptr;
    g_veskSavedClock = nullptr;
    g_veskSleepHook = nullptr;
}

QList<int> VeskWaits::Sleeps()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    return g_veskSleeps;
}

void VeskWaits::ClearSleeps()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    g_veskSleeps.clear();
}

qint64 VeskWaits::Now()
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    return g_veskNow;
}

void VeskWaits::Advance(qint64 ms)
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    g_veskNow += ms;
}

void VeskWaits::OnSleep(const std::function<void(qint64 now)>& hook)
{
    std::lock_guard<std::mutex> lock(g_veskWaitMutex);
    g_veskSleepHook = hook;
}

// Returns an empty vector when data is null or GetValue reports failure (non-zero). Otherwise it
// returns the set bit indices in ascending order.
std::vector<unsigned int> VeskBits(const CMDDeviceMeasurementData* data)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    std::vector<unsigned int> bits;
    if (!data || data->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
        return bits;
    for (unsigned int bit = 0; bit < CMDCommon::DEVICE_STATUS_COUNT; ++bit) {
        if (status.IsSet(bit))
            bits.push_back(bit);
    }
    return bits;
}

CMDTask VeskTask(int kind, int taskId, CMDCommon::EMeaurementType type)
{
    CMDTask task;
    task.m_iTaskType = kind;
    // Device id 7 matches the fixture's DEVICE_ID, and the port matches the one the fixture's
    // device uses.
    task.m_iDeviceId = 7;
    task.m_iTaskId = taskId;
    task.m_eMeasurementType = type;
    task.m_ePort = CJXPort::PORT_RS232_1;
    return task;
}

// Points DBDIR at the sysroot data folder and creates a /dev/mem file sized so that one 4096-byte
// page starting at REG_CLOCK_BASE fits inside it. Returns false if open or ftruncate fails.
bool VeskPrepareSysroot()
{
    const QString dataDir = k4test::Sysroot() + "/data";
    QDir().mkpath(dataDir);
    qputenv("DBDIR", dataDir.toLocal8Bit());
    QDir().mkpath(k4test::SysPath("/tmp"));
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    // The descriptor is closed whether or not ftruncate succeeded.
    if (fd >= 0)
        close(fd);
    return made;
}

// Undoes VeskPrepareSysroot's environment change and drops the profile singleton.
void VeskCleanSysroot()
{
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    qunsetenv("DBDIR");
}

bool VeskInitializeHardware()
{
    CJXSingleton<CJXHardware>::GetInstance()->Initialize();
    // Success means Initialize left a hardware unit behind.
    return CJXHardware::GetHardwareUnit() != nullptr;
}

} // namespace devtest
