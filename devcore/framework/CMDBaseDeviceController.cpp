#include "devcore/framework/CMDBaseDeviceController.h"

#include "devproto/CMDCommon.h"

CMDBaseDeviceController::CMDBaseDeviceController()
    : m_bAbort(false)
{
}

CMDBaseDeviceController::~CMDBaseDeviceController() = default;

int CMDBaseDeviceController::ExecuteTask(const CMDTask&, CMDActiveConnectionManager&)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

bool CMDBaseDeviceController::GetAbort() const
{
    return m_bAbort;
}

void CMDBaseDeviceController::SetAbort(bool abort)
{
    m_bAbort = abort;
}
