#pragma once

#include "pclink/CPCKeyboardEvent.h"

#include <QThread>

#include <atomic>

// Reads the key device on a thread of its own and posts every input record
// to itself; the events are delivered on the application's thread, where
// they go to the receivers.
class CPCKeyboardListener : public QThread, public CPCKeyboardEventSender {
    Q_OBJECT
public:
    // Bytes of one input record of the device.
    static constexpr int RECORD_SIZE = 16;
    static constexpr int READ_SIZE = 1024;

    CPCKeyboardListener();
    ~CPCKeyboardListener() override;

    // Opens the device and starts reading; false when it cannot be opened.
    bool Start();
    // Ends the reading at once and closes the device.
    void Stop();
    bool IsRunning() const { return isRunning(); }

protected:
    void customEvent(QEvent* event) override;
    void run() override;

private:
    void CloseDevice();

    int m_iDevice = -1;
    // Written to end a wait on the device.
    int m_iWake = -1;
    std::atomic<bool> m_bStopRequest { false };
};
