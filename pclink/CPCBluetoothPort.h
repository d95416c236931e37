#pragma once

#include "pclink/CPCBluetoothDeviceManager.h"
#include "pclink/CPCCommunicationPort.h"

// A port to a PC over a Bluetooth serial connection, through two stream
// files that exist while the connection is active. A PC that is not
// allowed gets the not-allowed answer in place of every telegram.
class CPCBluetoothPort : public CPCCommunicationPort {
public:
    static const char* const INPUT_STREAM;
    static const char* const OUTPUT_STREAM;
    static const char* const CONNECTION_LOCK_FILE;
    static constexpr int READ_SIZE = 1024;

    CPCBluetoothPort();
    ~CPCBluetoothPort() override;

    bool Open() override;
    bool Close() override;
    bool IsConnected() override;
    bool Read(CPCByteBuffer* buffer) override;
    bool Write(CPCByteBuffer* buffer) override;
    bool Wait(int seconds) override;
    bool LateInitializationRoutine() override;
    bool SendScreenTelegram(CPCByteBuffer* header, void* data, int length, CPCByteBuffer* trailer) override;

    // Opens the streams without asking the PC list.
    bool Initialize();

    CPCBluetoothDeviceManager::EDeviceConenctionPolicy GetConnectionPolicy() const { return m_ePolicy; }

private:
    bool OpenStreams();
    bool WriteAll(const char* data, unsigned long length);

    int m_iInput = -1;
    int m_iOutput = -1;
    CPCBluetoothDeviceManager::EDeviceConenctionPolicy m_ePolicy = CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED;
};
