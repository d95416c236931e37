#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devproto/CMDStatusSet.h"

#include <QList>

#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

class CMDBaseDeviceController;
class CMDDevice;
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
    // Notes the device-status bits of the device's actual measurement at
    // every wait from now on; null: stop noting. Clears the notes.
    void WatchStatus(CMDDevice* device);
    QList<std::vector<unsigned int>> StatusesAtSleeps() const;

private:
    static void Record(int ms);
    void (*m_saved)(int) = nullptr;
};

// The set of the given values.
CJXValueSet ValueSetOf(std::initializer_list<JXCommonValues::EMDValue> ids);
// Both sets hold the same values.
bool SameValueSet(const CJXValueSet& a, const CJXValueSet& b);
// A device status with the given bits set.
CMDStatusSet StatusOf(std::initializer_list<unsigned int> bits);

// The device-status bits stored in the data, ascending; empty without one.
std::vector<unsigned int> DeviceStatusBits(const CMDDeviceMeasurementData& data);

// A plain file at the sysroot's /dev/mem large enough for the register
// pages the hardware unit maps, so that port power can be switched.
bool MakeRegisterFile();

// A sensor behind the adapter box on a radio port: Begin sets the waits of
// the Bluetooth module, the connection manager and the box to zero; End
// (or the destructor) puts them back, stops the Bluetooth service as often
// as it was started and disconnects every rfcomm port still bound.
class RadioWaitsOff {
public:
    RadioWaitsOff() = default;
    ~RadioWaitsOff();
    RadioWaitsOff(const RadioWaitsOff&) = delete;
    RadioWaitsOff& operator=(const RadioWaitsOff&) = delete;

    void Begin();
    void End();

private:
    std::vector<std::pair<std::atomic<int>*, int>> m_saved;
};

} // namespace devtest
