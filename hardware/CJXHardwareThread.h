#pragma once

#include <QThread>

#include <atomic>

// The thread of a hardware service: runs `run` until told to stop.
class CJXHardwareThread : public QThread {
public:
    CJXHardwareThread();
    ~CJXHardwareThread() override;

    virtual bool Initialize();
    virtual bool DeInitialize();

    void SetThreadCanWork(bool canWork) { m_bCanWork = canWork; }
    bool GetThreadCanWork() const { return m_bCanWork; }
    void StartThread();
    // Waits for the thread to end.
    void StopThread();
    static void MSleep(int ms);

protected:
    void run() override;

private:
    std::atomic<bool> m_bCanWork { false };
};
