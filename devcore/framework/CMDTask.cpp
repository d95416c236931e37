/*
 * Builds a task with no kind, device -1, id 0, axis 0, no port, the system measurement list and
 * argument 0; copy, assignment and destruction are memberwise.
 */
#include "devcore/framework/CMDTask.h"

CMDTask::CMDTask()
    : m_iTaskType(TASK_NONE)
    , m_iDeviceId(-1)
    , m_iTaskId(0)
    , m_iAxis(0)
    , m_ePort(CJXPort::PORT_NONE)
    , m_eMeasurementType(CMDCommon::MEASUREMENT_TYPE_SYSTEM)
    , m_iArgument(0)
{
}

CMDTask::CMDTask(const CMDTask& other) = default;

CMDTask& CMDTask::operator=(const CMDTask& other) = default;

CMDTask::~CMDTask() = default;
