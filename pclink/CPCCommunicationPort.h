#pragma once

class CPCByteBuffer;

// The PC link's port: the connection thread and the display services speak
// through it and never to the transport itself.
class CPCCommunicationPort {
public:
    virtual ~CPCCommunicationPort() = default;

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool IsConnected() = 0;
    virtual bool Read(CPCByteBuffer* buffer) = 0;
    virtual bool Write(CPCByteBuffer* buffer) = 0;
    virtual bool Wait(int seconds) = 0;
    virtual bool LateInitializationRoutine() = 0;
    virtual bool SendScreenTelegram(CPCByteBuffer* header, void* data, int length, CPCByteBuffer* trailer)
        = 0;
};
