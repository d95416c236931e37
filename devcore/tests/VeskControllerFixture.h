#pragma once

// The Vesk and VeskGyr controllers on their line: the controller on the
// first cable port, the sensor simulator on that port's pseudo-terminal, the
// port's supply through the hardware unit on the daemon simulator, and every
// wait of the controllers recorded on a clock of the test's own instead of
// slept.

#include "common/CJXBTResetManager.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDTelegram.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/sim/sensorline/SensorLine.h"
#include "tests/sim/vesk/VeskSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include <poll.h>

namespace devtest {

// The waits of the transport and the controllers (MSleep) and the clock of
// the workers (CMDCpuTaskThread::s_pfnClockMs): every wait is recorded and
// moves the clock on by its length, except the transport's pause between two
// reads of an answer (it happens only when the simulated sensor answers
// late); every reading of the clock moves it on by one millisecond.
class VeskWaits {
public:
    static void Install();
    static void Restore();
    static QList<int> Sleeps();
    static void ClearSleeps();
    static qint64 Now();
    static void Advance(qint64 ms);
    // Called after each recorded wait with the clock's new time (on the
    // thread that waits); empty: nothing.
    static void OnSleep(const std::function<void(qint64 now)>& hook);
};

// The device status bits of the data; empty when it holds none.
std::vector<unsigned int> VeskBits(const CMDDeviceMeasurementData* data);
CMDTask VeskTask(int kind, int taskId, CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER);
// The sysroot's data folder, /tmp and the register file the hardware unit maps.
bool VeskPrepareSysroot();
void VeskCleanSysroot();

// The controller on the simulated line. A read begins only once the
// simulated sensor has taken every byte written and what it answered is
// readable: the transport's answer limit (200 ms of real time) then never
// meets a simulator thread that a loaded machine left waiting, which would
// report a communication delay the test did not ask for. A sensor that stays
// silent still lets every read time out.
template <class TController> class VeskLineController : public TController {
public:
    int SendTelegram(const char* data, int size, CMDActiveConnectionManager& connection) override
    {
        if (line) {
            // The transport's flush before the write must not drop a request
            // the sensor has not read yet.
            line->WaitForReceived(m_iWritten, kDeviceWaitMs);
            line->WaitForSent(kDeviceWaitMs);
            m_iSentBefore = line->SentCount();
            // Another controller on the line (an update's) wrote too.
            m_iWritten = std::max(m_iWritten, int(line->Received().size()));
        }
        const int result = TController::SendTelegram(data, size, connection);
        if (result == 0 && data)
            m_iWritten += size;
        return result;
    }
    int ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout) override
    {
        if (line && line->WaitForReceived(m_iWritten, kDeviceWaitMs) && line->WaitForSent(kDeviceWaitMs)
            && line->SentCount() > m_iSentBefore) {
            pollfd readable { connection.GetDescriptor(), POLLIN, 0 };
            poll(&readable, 1, kDeviceWaitMs);
        }
        return TController::ReadTelegram(telegram, connection, timeout);
    }

    // The sensor's line; none: the transport's own timing.
    const k4test::SensorLine* line = nullptr;

private:
    int m_iWritten = 0;
    qint64 m_iSentBefore = 0;
};

template <class TController> class VeskLineTest : public DeviceLayerTest {
protected:
    static constexpr int DEVICE_ID = 7;
    static constexpr bool GYR = std::is_base_of<CMDVeskGyrDeviceController, TController>::value;

    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        ASSERT_TRUE(VeskPrepareSysroot());
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(InitializeHardware());
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
        controller.line = &sensor;
        CMDDevice* device = controller.GetDevice();
        device->SetEventReceiver(&receiver);
        device->SetId(DEVICE_ID);
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));
        VeskWaits::Install();
    }
    void TearDown() override
    {
        connection.ClosePort();
        VeskWaits::Restore();
        DeviceLayerTest::TearDown();
        sensor.Stop();
        daemon.Stop();
        VeskCleanSysroot();
    }

    // Delivers what the controller posted so far.
    QList<SensorEventReceiver::Received> Posted()
    {
        QCoreApplication::sendPostedEvents(&receiver);
        return receiver.events;
    }
    std::vector<unsigned int> ActualBits()
    {
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        std::vector<unsigned int> bits = VeskBits(device->GetActualMeasurement());
        device->Release();
        return bits;
    }
    void SetActualStatus(std::initializer_list<unsigned int> bits)
    {
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        device->GetActualMeasurement()->SetValue(
            StatusOf(bits), JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
    }
    // The task's data in the device's list, made when missing.
    CMDDeviceMeasurementData* DataOf(const CMDTask& task)
    {
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        CMDDeviceMeasurementData* data = device->AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
        device->Release();
        return data;
    }

    k4test::McuDaemonSimulator daemon;
    k4test::VeskSimulator sensor { GYR ? k4test::VeskWire::CLASS_VESKGYR : k4test::VeskWire::CLASS_VESK };
    SensorEventReceiver receiver;
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection { CJXPort::PORT_RS232_1, resetManager };
    VeskLineController<TController> controller;

private:
    static bool InitializeHardware();
};

bool VeskInitializeHardware();

template <class TController> bool VeskLineTest<TController>::InitializeHardware()
{
    return VeskInitializeHardware();
}

} // namespace devtest
