#pragma once

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDParameters.h"
#include "devproto/CMDCommon.h"

// One unit of work for the worker of a port: what to do, for which device,
// on which port. Copied by value into and out of the workers' queues.
class CMDTask {
public:
    enum ETaskType : int {
        TASK_NONE = 0,
        TASK_START_EVENTS = 1,
        TASK_STOP_EVENTS = 2,
        TASK_TAKE_VALUE = 3,
        TASK_SET_VALUE = 4,
        TASK_SLEEP = 5,
        TASK_START_DATA_LOGGING = 6,
        TASK_STOP_DATA_LOGGING = 7,
        TASK_CLEAR_BUFFER = 8,
        TASK_RESET = 9,
        TASK_AUTODETECTION = 10,
        TASK_SET_IDLE = 11,
        TASK_REMOVE_DEVICE = 12,
        TASK_FIRMWARE_UPDATE = 13
    };

    CMDTask();
    CMDTask(const CMDTask& other);
    CMDTask& operator=(const CMDTask& other);
    virtual ~CMDTask();

    int m_iTaskType;
    // The registry's id of the device; -1 for port-wide tasks.
    int m_iDeviceId;
    // Given by the dispatcher; the measurement id of the task's results.
    int m_iTaskId;
    int m_iAxis;
    CJXPort::EPort m_ePort;
    // User list for requests of the application, system list for the
    // workers' own periodic takes and for port-wide tasks.
    CMDCommon::EMeaurementType m_eMeasurementType;
    CMDParameters m_Parameters;
    CJXValueSet m_ValueSet;
    // Task-specific; a detection carries the requested device types as bits.
    int m_iArgument;
};
