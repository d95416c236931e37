#pragma once

// A cable probe of the device layer that finds the devices a test names: the
// detection task runs as on the port's worker (the probe itself answers with
// the next device of the list), then the screen gets the detection event as
// the program hands it over. While it is installed the cable's power switch
// is left alone (the port workers use it too) and the screens start no
// probes of their own unless a test allows them again: such a probe stays
// queued on its port's worker, without taking this probe's devices, until
// the test runs one.

#include "common/CJXBTResetManager.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDStatusSet.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardwareUnit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>

#include <atomic>

class ShaftCableProbe {
public:
    ShaftCableProbe()
        : m_Connection(CJXPort::PORT_RS232_1, m_ResetManager)
    {
        m_pDetector = new Detector;
        CMDAutoDetectionController::DeleteInstance();
        CMDAutoDetectionController::s_pInstancePrivate = m_pDetector;
        CJXHardwareUnit::SetBlockedPower(true);
        KeepScreensFromProbing();
    }
    ~ShaftCableProbe()
    {
        CJXHardwareUnit::SetBlockedPower(false);
        CMDAutoDetectionController::DeleteInstance();
        CJXSensorApplication::s_bAutodetectionInProgress = false;
    }

    // Opening a screen allows its probes again: call after each opening.
    static void KeepScreensFromProbing() { CMSMeasurementView::AllowCableProbing(false); }

    // A probe the program has started and that has not ended: marked as the
    // program marks it, queued on the detector. Run() ends it.
    void Start()
    {
        CJXSensorApplication::AutodetectionEventId(EVENT_ID);
        CJXSensorApplication::s_bAutodetectionInProgress = true;
        m_pDetector->SetAutodectionStatusTaskInQueue();
    }

    // Runs a probe of cable port 1 for the device types of the mask that
    // finds the devices `found` (registry ids), then hands its event to the
    // screen's OnSensor.
    template <class Screen> void Run(Screen& screen, const QList<int>& found, int typeMask = 1 << 1)
    {
        m_pDetector->found = found;
        CMDTask task;
        task.m_iTaskType = CMDTask::TASK_AUTODETECTION;
        task.m_ePort = CJXPort::PORT_RS232_1;
        task.m_iArgument = typeMask;
        task.m_iTaskId = EVENT_ID;
        m_pDetector->byTest = true;
        const int result = m_pDetector->ExecuteTask(task, m_Connection);
        m_pDetector->byTest = false;
        ASSERT_EQ(result, 0);
        ASSERT_EQ(m_pDetector->GetNumberOfAutodetectedDevices(), found.size());
        CJXSensorApplication::AutodetectionEventId(EVENT_ID);
        screen.OnSensor(0, EVENT_ID, CJXValueSet(), true);
    }

    // What the sensor controller reports for a sensor that does not answer.
    static CMDStatusSet CommunicationError()
    {
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        status.Set(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
        return status;
    }

    static constexpr long EVENT_ID = 4242;

    // `count` probes that screens started have reached their port's worker,
    // where they stay queued.
    bool WaitForHeldProbes(int count) const
    {
        return k4test::WaitFor([this, count] { return m_pDetector->held.load() >= count; });
    }

private:
    // Finds the given devices on the cable, one per probe.
    class Detector : public CMDAutoDetectionController {
    public:
        int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override
        {
            if (!byTest) {
                // A screen's own probe, on a port's worker: left queued.
                ++held;
                return 0;
            }
            return CMDAutoDetectionController::ExecuteTask(task, connection);
        }
        int DetectCableDevice(CMDActiveConnectionManager&, int, int) override
        {
            return found.isEmpty() ? -1 : found.takeFirst();
        }
        QList<int> found;
        std::atomic<bool> byTest { false };
        std::atomic<int> held { 0 };
    };

    Detector* m_pDetector = nullptr;
    CJXBTResetManager m_ResetManager;
    CMDActiveConnectionManager m_Connection;
};
