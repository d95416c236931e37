#include "pclink/CPCBaseUsbPort.h"

#include "platform/CJXPlatform.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCLinkTiming.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

const char* const CPCBaseUsbPort::CONNECTION_STATE_FILE
    = "/sys/devices/platform/pxa2xx-udc/gadget/connection";

CPCBaseUsbPort::CPCBaseUsbPort() = default;

CPCBaseUsbPort::~CPCBaseUsbPort()
{
    CloseDescriptor();
}

void CPCBaseUsbPort::CloseDescriptor()
{
    if (m_iDevice >= 0)
        ::close(m_iDevice);
    m_iDevice = -1;
}

int CPCBaseUsbPort::ReadConnectionState()
{
    QFile file(CJXPlatform::Path(CONNECTION_STATE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.read(READ_SIZE);
    return int(std::strtol(text.constData(), nullptr, 10));
}

bool CPCBaseUsbPort::Initialize()
{
    if (!InitializeDriver())
        return false;
    const int state = ReadConnectionState();
    // A device that is not open is opened again even when the state did not
    // change: one failed opening must not keep the link dead until the cable
    // is pulled.
    if (state != m_iLastConnectionState || m_iDevice < 0) {
        m_iLastConnectionState = state;
        CloseDescriptor();
        const QByteArray path = CJXPlatform::Path8(GetDeviceName().toLocal8Bit().constData());
        m_iDevice = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (m_iDevice < 0)
        return false;
    return InitializeDevice();
}

bool CPCBaseUsbPort::Open()
{
    return Initialize();
}

bool CPCBaseUsbPort::Close()
{
    if (m_iDevice < 0)
        return false;
    RestorePort();
    return true;
}

bool CPCBaseUsbPort::IsConnected()
{
    return m_iDevice >= 0;
}

bool CPCBaseUsbPort::Read(CPCByteBuffer* buffer)
{
    if (!buffer || m_iDevice < 0)
        return false;
    char chunk[READ_SIZE];
    const ssize_t n = ::read(m_iDevice, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    return buffer->Append(chunk, static_cast<unsigned long>(n));
}

bool CPCBaseUsbPort::WriteAll(const char* data, unsigned long n)
{
    if (m_iDevice < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    unsigned long written = 0;
    while (written < n) {
        const ssize_t done = ::write(m_iDevice, data + written, n - written);
        if (done > 0) {
            written += static_cast<unsigned long>(done);
            lastProgress = Clock::now();
            continue;
        }
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (m_bStopping)
            return false;
        const auto stalled
            = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
        const int left = CPCLinkTiming::s_iWriteStallMs - int(stalled);
        if (left <= 0)
            return false;
        // Wait until the PC takes bytes again, a short slice at a time so
        // that a stop is seen.
        pollfd descriptor { m_iDevice, POLLOUT, 0 };
        ::poll(&descriptor, 1, left < 100 ? left : 100);
    }
    // A terminal cannot be synced; only the written count tells success.
    ::fsync(m_iDevice);
    return true;
}

bool CPCBaseUsbPort::Write(CPCByteBuffer* buffer)
{
    if (!buffer)
        return false;
    const unsigned long length = buffer->GetLength();
    if (length % 64 != 0)
        return WriteAll(buffer->GetBuffer(), length);
    // The host side treats a transfer of whole 64-byte packets as unfinished:
    // a fill byte goes out after them, not into the caller's buffer.
    std::string padded(buffer->GetBuffer() ? buffer->GetBuffer() : "", length);
    padded.push_back('\0');
    return WriteAll(padded.data(), padded.size());
}

bool CPCBaseUsbPort::Wait(int seconds)
{
    if (m_iDevice < 0)
        return false;
    pollfd descriptor { m_iDevice, POLLIN, 0 };
    const int timeout = seconds * CPCLinkTiming::s_iSecondMs;
    const int ready = ::poll(&descriptor, 1, timeout < 0 ? 0 : timeout);
    return ready > 0 && (descriptor.revents & POLLIN);
}

bool CPCBaseUsbPort::LateInitializationRoutine()
{
    return true;
}

bool CPCBaseUsbPort::SendScreenTelegram(CPCByteBuffer* header, void* data, int length, CPCByteBuffer* trailer)
{
    bool ok = Write(header);
    if (ok)
        ok = data && length >= 0
            && WriteAll(static_cast<const char*>(data), static_cast<unsigned long>(length));
    // The trailer goes out in any case: the PC waits for it.
    const bool trailerWritten = Write(trailer);
    return ok && trailerWritten;
}
