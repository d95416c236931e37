#pragma once

#include <QList>

#include <atomic>
#include <vector>

class CMDBaseDeviceController;
class CMDDeviceMeasurementData;

namespace devtest {

// Records every wait of the device layer (CMDBaseDeviceController::MSleep)
// in place of sleeping, for the lifetime of the object. Told to, it raises
// a controller's abort flag once the recorded time reaches a total.
class SleepRecorder {
public:
    SleepRecorder();
    ~SleepRecorder();
    SleepRecorder(const SleepRecorder&) = delete;
    SleepRecorder& operator=(const SleepRecorder&) = delete;

    QList<int> Sleeps() const;
    void Clear();
    // Sets the abort flag of the controller at the wait that brings the
    // recorded total to at least totalMs; null: never.
    void AbortAt(CMDBaseDeviceController* controller, int totalMs);

private:
    static void Record(int ms);
    void (*m_saved)(int) = nullptr;
};

// The device-status bits stored in the data, ascending; empty without one.
std::vector<unsigned int> DeviceStatusBits(const CMDDeviceMeasurementData& data);

// A plain file at the sysroot's /dev/mem large enough for the register
// pages the hardware unit maps, so that port power can be switched.
bool MakeRegisterFile();

} // namespace devtest
