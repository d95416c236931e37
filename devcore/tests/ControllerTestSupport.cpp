/*
 * Provides test helpers for the device layer. SleepRecorder swaps CMDBaseDeviceController's sleep
 * hook for a recorder that notes each requested wait in file-level lists shared by every instance.
 * It can also snapshot a watched device's status bits at each wait, and raise a controller's abort
 * flag once the waits add up to a given total. One mutex guards this state, because the hook can
 * be called from worker threads. The remaining functions build and compare value and status sets,
 * prepare the register file, and zero a list of static wait times and restore them together with
 * Bluetooth cleanup.
 */
#include "devcore/tests/ControllerTestSupport.h"

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hwaccess/hwaccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace devtest {

namespace {

// Guards every global below. The hook is a plain function pointer, so the recorder's state cannot
// live in the object.
std::mutex g_ctlSupportMutex;
QList<int> g_ctlSupportSleeps;
CMDBaseDeviceController* g_ctlSupportAbortTarget = nullptr;
int g_ctlSupportAbortAtMs = 0;
CMDDevice* g_ctlSupportWatched = nullptr;
QList<std::vector<unsigned int>> g_ctlSupportStatuses;

} // namespace

// The previous hook is saved first so the destructor can put it back. Record is installed only
// after the lists and the abort target have been cleared.
SleepRecorder::SleepRecorder()
    : m_saved(CMDBaseDeviceController::s_pfnSleepMs)
{
    Clear();
    AbortAt(nullptr, 0);
    CMDBaseDeviceController::s_pfnSleepMs = &SleepRecorder::Record;
}

// Restores the hook and drops the abort target and the watched device, so no later wait touches
// objects the test may already have destroyed. The recorded sleeps stay until the next recorder
// clears them.
SleepRecorder::~SleepRecorder()
{
    CMDBaseDeviceController::s_pfnSleepMs = m_saved;
    AbortAt(nullptr, 0);
    WatchStatus(nullptr);
}

void SleepRecorder::Record(int ms)
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    g_ctlSupportSleeps << ms;
    // The device's own lock is taken while the recorder mutex is held, and the status bits of its
    // actual measurement are snapshotted in between.
    if (g_ctlSupportWatched) {
        g_ctlSupportWatched->Obtain();
        g_ctlSupportStatuses << DeviceStatusBits(*g_ctlSupportWatched->GetActualMeasurement());
        g_ctlSupportWatched->Release();
    }
    if (!g_ctlSupportAbortTarget)
        return;
    // Sums every wait recorded so far, not only this one. With AbortAt(c, 250) and waits of 100
    // then 200, the total reaches 300 on the second wait, and the flag is set then and again on
    // each later wait.
    int total = 0;
    for (int slept : g_ctlSupportSleeps)
        total += slept;
    if (total >= g_ctlSupportAbortAtMs)
        g_ctlSupportAbortTarget->SetAbort(true);
}

QList<int> SleepRecorder::Sleeps() const
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    return g_ctlSupportSleeps;
}

void SleepRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    g_ctlSupportSleeps.clear();
}

void SleepRecorder::AbortAt(CMDBaseDeviceController* controller, int totalMs)
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    g_ctlSupportAbortTarget = controller;
    g_ctlSupportAbortAtMs = totalMs;
}

void SleepRecorder::WatchStatus(CMDDevice* device)
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    g_ctlSupportWatched = device;
    g_ctlSupportStatuses.clear();
}

QList<std::vector<unsigned int>> SleepRecorder::StatusesAtSleeps() const
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    return g_ctlSupportStatuses;
}

CJXValueSet ValueSetOf(std::initializer_list<JXCommonValues::EMDValue> ids)
{
    CJXValueSet set;
    for (JXCommonValues::EMDValue id : ids)
        set << id;
    return set;
}

// Each set includes the other exactly when both hold the same values.
bool SameValueSet(const CJXValueSet& a, const CJXValueSet& b)
{
    return a.IsIncluded(b) && b.IsIncluded(a);
}

CMDStatusSet StatusOf(std::initializer_list<unsigned int> bits)
{
    CMDStatusSet set(CMDCommon::DEVICE_STATUS_COUNT);
    for (unsigned int bit : bits)
        set << bit;
    return set;
}

// Reads the status with a fixed width of 44 bits. A nonzero return from GetValue yields an empty
// list, and bits at 44 or above are never reported.
std::vector<unsigned int> DeviceStatusBits(const CMDDeviceMeasurementData& data)
{
    CMDStatusSet status(44);
    std::vector<unsigned int> bits;
    if (data.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
        return bits;
    for (unsigned int bit = 0; bit < 44; ++bit) {
        if (status.IsSet(bit))
            bits.push_back(bit);
    }
    return bits;
}

bool MakeRegisterFile()
{
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

RadioWaitsOff::~RadioWaitsOff()
{
    End();
}

void RadioWaitsOff::Begin()
{
    // A second Begin returns here, so the zeros written by the first call never overwrite the
    // saved originals.
    if (!m_saved.empty())
        return;
    for (std::atomic<int>* wait :
        { &CJXHardwareBluetooth::s_iPowerOnWaitMs, &CJXHardwareBluetooth::s_iStartUpWaitMs,
            &CJXHardwareBluetooth::s_iResetPowerOffWaitMs, &CJXHardwareBluetooth::s_iResetSettleWaitMs,
            &CJXHardwareBluetooth::s_iStepWaitMs, &CMDActiveConnectionManager::s_iHostDownWaitMs,
            &CMDActiveConnectionManager::s_iConnectFailWaitMs, &CMDKobbelDeviceController::s_iShortInitTimeMs,
            &CMDKobbelDeviceController::s_iLongInitTimeMs,
            &CMDKobbelDeviceController::s_iChargeInitTimeMs }) {
        // Keeps the pointer and the old value of each wait before zeroing it.
        m_saved.emplace_back(wait, wait->load());
        *wait = 0;
    }
}

void RadioWaitsOff::End()
{
    // Without a prior Begin, or after an earlier End, nothing is restored and the Bluetooth
    // cleanup is skipped as well.
    if (m_saved.empty())
        return;
    for (const std::pair<std::atomic<int>*, int>& saved : m_saved)
        *saved.first = saved.second;
    m_saved.clear();
    if (CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth()) {
        // Calls BluetoothStop until the start count reaches zero, once per outstanding start.
        while (CJXHardwareBluetooth::GetStartCount() > 0)
            bluetooth->BluetoothStop();
        for (int index = 0; index < CJXHardwareBluetooth::RFCOMM_COUNT; ++index) {
            // Slot index maps to port PORT_RADIO_FIRST + index. Only slots with a descriptor of 0
            // or more are disconnected.
            if (CJXHardwareBluetooth::GetRfcommSocket(index) >= 0)
                bluetooth->Disconnect(CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + index));
        }
    }
}

} // namespace devtest
