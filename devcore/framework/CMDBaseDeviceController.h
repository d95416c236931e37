#pragma once

#include <atomic>

class CMDActiveConnectionManager;
class CMDTask;

// The base of every controller that talks to a sensor or an adapter box on a
// port worker. The abort flag is set from other threads (the GUI thread's
// abort, a worker's shutdown) and read between the steps of an exchange.
class CMDBaseDeviceController {
public:
    CMDBaseDeviceController();
    virtual ~CMDBaseDeviceController();

    // Runs one task on the port worker; the families override it. -2 here.
    virtual int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection);
    virtual bool GetAbort() const;
    virtual void SetAbort(bool abort);

private:
    CMDBaseDeviceController(const CMDBaseDeviceController&) = delete;
    CMDBaseDeviceController& operator=(const CMDBaseDeviceController&) = delete;

    std::atomic<bool> m_bAbort;
};
