#include "devcore/tests/ControllerTestSupport.h"

#include "common/JXCommonValues.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"
#include "hwaccess/hwaccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace devtest {

namespace {

std::mutex g_ctlSupportMutex;
QList<int> g_ctlSupportSleeps;
CMDBaseDeviceController* g_ctlSupportAbortTarget = nullptr;
int g_ctlSupportAbortAtMs = 0;

} // namespace

SleepRecorder::SleepRecorder()
    : m_saved(CMDBaseDeviceController::s_pfnSleepMs)
{
    Clear();
    AbortAt(nullptr, 0);
    CMDBaseDeviceController::s_pfnSleepMs = &SleepRecorder::Record;
}

SleepRecorder::~SleepRecorder()
{
    CMDBaseDeviceController::s_pfnSleepMs = m_saved;
    AbortAt(nullptr, 0);
}

void SleepRecorder::Record(int ms)
{
    std::lock_guard<std::mutex> lock(g_ctlSupportMutex);
    g_ctlSupportSleeps << ms;
    if (!g_ctlSupportAbortTarget)
        return;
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

} // namespace devtest
