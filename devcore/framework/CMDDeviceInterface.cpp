/*
 * Supplies the default bodies of the device interface. SetIdle queues a TASK_SET_IDLE task for
 * this device's port on the shared task thread and returns what AddTask returns, or the
 * out-of-memory code when no dispatcher instance exists. The geometry, event-activity and
 * receiver-reset helpers are built only from pure virtual operations that a concrete device
 * implements.
 */
#include "devcore/framework/CMDDeviceInterface.h"

#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"

CMDDeviceInterface::CMDDeviceInterface()
{
    Init();
}

CMDDeviceInterface::~CMDDeviceInterface() = default;

void CMDDeviceInterface::Init() { }

Q3ValueList<int> CMDDeviceInterface::GetAvailableFilterValues()
{
    return Q3ValueList<int>();
}

int CMDDeviceInterface::SetIdle()
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_SET_IDLE;
    task.m_ePort = GetCommunicationPort();
    return dispatcher->AddTask(task);
}

void CMDDeviceInterface::GetAreaGeometry(
    CMDCommon::ELaserPosition position, double& width, double& height, CMDCommon::EAreaShape& shape) const
{
    width = GetAreaWidth(position);
    height = GetAreaHeight(position);
    shape = GetAreaShape(position);
}

bool CMDDeviceInterface::AreEventsActive() const
{
    return !GetActualEventMask().IsClear();
}

void CMDDeviceInterface::ResetEventReceiver()
{
    SetEventReceiver(nullptr);
}
