#include "pclink/CPCUsbPort.h"

#include "hwaccess/hwaccess.h"
#include "pclink/CPCLinkTiming.h"

#include <termios.h>
#include <unistd.h>

const char* const CPCUsbPort::DEVICE_NAME = "/dev/ttygs0";

CPCUsbPort::CPCUsbPort() = default;

CPCUsbPort::~CPCUsbPort() = default;

bool CPCUsbPort::RestorePort()
{
    if (m_iDevice < 0)
        return false;
    SetUsbSlaveState(1);
    CloseDescriptor();
    return true;
}

QString CPCUsbPort::GetDeviceName() const
{
    return QString::fromLatin1(DEVICE_NAME);
}

bool CPCUsbPort::InitializeDriver()
{
    SetUsbSlaveState(1);
    CPCLinkTiming::Sleep(CPCLinkTiming::s_iDriverSleepMs, [this] { return IsStopping(); });
    return true;
}

bool CPCUsbPort::InitializeDevice()
{
    termios settings {};
    if (::tcgetattr(m_iDevice, &settings) != 0) {
        CloseDescriptor();
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_lflag &= tcflag_t(~ECHOE);
    // Pending input is kept: the port is opened again after every silent
    // period, and a request that came meanwhile must still be answered.
    if (::tcsetattr(m_iDevice, TCSANOW, &settings) != 0) {
        CloseDescriptor();
        return false;
    }
    return true;
}

bool CPCUsbPort::Deinitialize()
{
    return true;
}
