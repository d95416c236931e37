#pragma once

#include "pclink/CPCCommunicationPort.h"

#include <QString>

#include <atomic>

// A port on a character device: reopened whenever the USB controller's
// connection state changes, put into raw mode on every opening.
class CPCBaseUsbPort : public CPCCommunicationPort {
public:
    // Where the USB controller tells whether a host is attached.
    static const char* const CONNECTION_STATE_FILE;
    // Bytes taken from the device in one read.
    static constexpr int READ_SIZE = 1024;

    CPCBaseUsbPort();
    ~CPCBaseUsbPort() override;

    bool Open() override;
    bool Close() override;
    bool IsConnected() override;
    bool Read(CPCByteBuffer* buffer) override;
    bool Write(CPCByteBuffer* buffer) override;
    bool Wait(int seconds) override;
    bool LateInitializationRoutine() override;
    bool SendScreenTelegram(CPCByteBuffer* header, void* data, int length, CPCByteBuffer* trailer) override;

    virtual bool RestorePort() = 0;
    virtual QString GetDeviceName() const = 0;
    virtual bool InitializeDriver() = 0;
    virtual bool InitializeDevice() = 0;
    virtual bool Deinitialize() = 0;

    // Makes waits and writes give up: the link is being stopped.
    void SetStopping(bool stopping) { m_bStopping = stopping; }
    bool IsStopping() const { return m_bStopping; }

protected:
    bool Initialize();
    // The controller's connection state; 0 when it cannot be read.
    static int ReadConnectionState();
    // Writes every byte, waiting while the PC reads; false on an error, when
    // no byte could be written for the stall time or when stopping.
    bool WriteAll(const char* data, unsigned long n);
    void CloseDescriptor();

    // Opened and closed by the link thread; the program asks IsConnected
    // while stopping it.
    std::atomic<int> m_iDevice { -1 };
    int m_iLastConnectionState = -1;
    std::atomic<bool> m_bStopping { false };
};
