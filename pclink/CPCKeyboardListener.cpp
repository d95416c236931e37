/*
 * Reads the key event device on its own thread and hands each record to the application's thread.
 * Start opens the device and an eventfd before the thread runs. run polls both, and for each
 * 16-byte record it posts a CPCKeyboardEvent to this object. customEvent runs where the object
 * lives and passes the event to the receivers. Stop sets the stop flag, writes the eventfd to end
 * the wait, joins the thread and closes both descriptors.
 */
#include "pclink/CPCKeyboardListener.h"

#include "platform/CJXPlatform.h"
#include "pclink/CPCKeyboard.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

CPCKeyboardListener::CPCKeyboardListener()
{
    // The QThread object itself lives on the application's thread, so posted events are delivered
    // there and not on the reading thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

CPCKeyboardListener::~CPCKeyboardListener()
{
    Stop();
}

void CPCKeyboardListener::CloseDevice()
{
    if (m_iDevice >= 0)
        ::close(m_iDevice);
    if (m_iWake >= 0)
        ::close(m_iWake);
    m_iDevice = m_iWake = -1;
}

bool CPCKeyboardListener::Start()
{
    if (isRunning())
        return true;
    // Descriptors left by a thread that ended on its own are closed before they are reopened.
    CloseDevice();
    const QByteArray path = CJXPlatform::Path8(CPCKeyboard::GetDeviceName().toLocal8Bit().constData());
    m_iDevice = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_iWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // If either one cannot be opened, both are closed, so run and Stop never see only half of the
    // pair.
    if (m_iDevice < 0 || m_iWake < 0) {
        CloseDevice();
        return false;
    }
    m_bStopRequest = false;
    start();
    return true;
}

void CPCKeyboardListener::Stop()
{
    m_bStopRequest = true;
    if (m_iWake >= 0) {
        const uint64_t one = 1;
        if (::write(m_iWake, &one, sizeof one) != sizeof one) {
            // The counter is full: the thread is being woken already.
        }
    }
    // The descriptors are closed only after the thread has ended, so run never polls a closed or
    // reused descriptor.
    wait();
    CloseDevice();
}

void CPCKeyboardListener::customEvent(QEvent* event)
{
    if (event && event->type() == QEvent::Type(CPCKeyboardEvent::EVENT_TYPE)) {
        const auto* key = static_cast<const CPCKeyboardEvent*>(event);
        KeyboardEvent(key->GetKey(), key->GetStatus());
    }
}

void CPCKeyboardListener::run()
{
    if (m_iDevice < 0 || m_iWake < 0)
        return;
    char buffer[READ_SIZE];
    while (!m_bStopRequest) {
        pollfd descriptors[2] = { { m_iDevice, POLLIN, 0 }, { m_iWake, POLLIN, 0 } };
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A wake-up write ends the thread even when key records are waiting as well.
        if (m_bStopRequest || descriptors[1].revents)
            return;
        if (!descriptors[0].revents)
            continue;
        const ssize_t n = ::read(m_iDevice, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of the device, an error or less than one record.
        if (n < RECORD_SIZE)
            return;
        // A partial record at the end of a read is dropped: with 40 bytes read, the records at 0
        // and 16 are posted and the last 8 bytes are lost.
        for (ssize_t at = 0; at + RECORD_SIZE <= n; at += RECORD_SIZE) {
            uint16_t code = 0;
            int32_t value = 0;
            // The code is taken from bytes 10 to 11 of each record and the value from bytes 12 to
            // 15; for the record at offset 32 the code is read at 42.
            std::memcpy(&code, buffer + at + 10, sizeof code);
            std::memcpy(&value, buffer + at + 12, sizeof value);
            // Qt owns each posted event and deletes it after delivery.
            QCoreApplication::postEvent(this, new CPCKeyboardEvent(int(code), int(value)));
        }
    }
}
