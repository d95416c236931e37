/*
 * Thin POSIX wrapper for serial lines. Open maps the name through CJXPlatform::Path, ConfigurePort
 * builds raw termios settings from the communication parameters, and ReadData and WriteData wait
 * with select up to a timeout before touching the descriptor. The caller owns the descriptor; the
 * object keeps only the last parameters, which WriteData consults to decide whether to drain.
 * Results use small codes: 0 for a timeout, -4 when select is interrupted, -5 for bad arguments,
 * select failures and write errors, and -1 for read errors.
 */
#include "devcore/framework/CMDSerialPort.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SerialBaudEntry {
    int baud;
    speed_t speed;
};

// Maps plain rates to speed_t constants; SpeedOf gives B9600 for any rate not listed.
const SerialBaudEntry SERIAL_BAUD_TABLE[] = {
    { 0, B0 }, { 50, B50 }, { 75, B75 }, { 110, B110 }, { 134, B134 }, { 150, B150 }, { 200, B200 },
    { 300, B300 }, { 600, B600 }, { 1200, B1200 }, { 1800, B1800 }, { 2400, B2400 }, { 4800, B4800 },
    { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 }, { 57600, B57600 }, { 115200, B115200 },
    { 230400, B230400 },
};

void SerialSleepMs(int ms)
{
    if (ms <= 0)
        return;
    // Example: 1500 ms becomes 1 s and 500000000 ns.
    timespec wait { ms / 1000, (ms % 1000) * 1000000L };
    // nanosleep writes the remaining time back into wait, so a retry after EINTR sleeps only what
    // is left.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

timeval SerialTimeval(int ms)
{
    // A negative timeout is clamped to 0, which makes select return at once.
    if (ms < 0)
        ms = 0;
    timeval tv;
    tv.tv_sec = ms / 1000;
    // Example: 2500 ms becomes 2 s and 500000 µs.
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

} // namespace

const int CMDSerialPort::WRITE_WAIT_MS;
// ConfigurePort sleeps through this pointer, so the wait can be replaced.
void (*CMDSerialPort::s_pfnSleepMs)(int) = SerialSleepMs;

CMDSerialPort::CMDSerialPort() = default;

CMDSerialPort::~CMDSerialPort() = default;

int CMDSerialPort::Open(const QString& name)
{
    const QByteArray path = QFile::encodeName(CJXPlatform::Path(name));
    // O_NOCTTY keeps the port from becoming the process's controlling terminal. The descriptor
    // stays blocking; the reads and writes wait through select instead.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
    return fd < 0 ? -1 : fd;
}

bool CMDSerialPort::Close(int fd)
{
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

unsigned int CMDSerialPort::SpeedOf(int baudRate)
{
    for (const SerialBaudEntry& entry : SERIAL_BAUD_TABLE) {
        if (entry.baud == baudRate)
            return entry.speed;
    }
    return B9600;
}

void CMDSerialPort::BuildTermios(termios& settings, const CMDCommunicationParameters& p)
{
    // Zeroing first means every flag not set below is off, which gives a raw line.
    std::memset(&settings, 0, sizeof(settings));
    const speed_t speed = SpeedOf(p.GetBaudRate());
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    // Any data size other than 5, 6 or 7 gets 8 bits.
    switch (p.GetDataSize()) {
    case 5:
        TermiosCSizeSet(settings, CS5);
        break;
    case 6:
        TermiosCSizeSet(settings, CS6);
        break;
    case 7:
        TermiosCSizeSet(settings, CS7);
        break;
    default:
        TermiosCSizeSet(settings, CS8);
        break;
    }
    switch (p.GetParity()) {
    case CMDCommunicationParameters::PARITY_EVEN:
        TermiosControlOff(settings, PARODD);
        TermiosInputOn(settings, INPCK);
        TermiosControlOn(settings, PARENB);
        break;
    case CMDCommunicationParameters::PARITY_ODD:
        TermiosControlOn(settings, PARODD | PARENB);
        TermiosInputOn(settings, INPCK);
        break;
    // Any parity other than even or odd means none, with input parity checking off.
    default:
        TermiosControlOff(settings, PARENB);
        TermiosInputOff(settings, INPCK);
        break;
    }
    if (p.GetStopBits() == 2)
        TermiosControlOn(settings, CSTOPB);
    // termios has no separate flags for these lines, so any of the four requests turns on RTS/CTS
    // hardware flow control.
    if (p.GetControlDtr() || p.GetControlDsr() || p.GetControlRts() || p.GetControlCts())
        TermiosControlOn(settings, int(CRTSCTS));
    if (p.GetXonXoff())
        TermiosInputOn(settings, IXON | IXOFF | IXANY);
    else
        TermiosInputOff(settings, IXON | IXOFF | IXANY);
    // No CR-to-NL translation on input and no NL-to-CRLF on output, so binary frames pass
    // unchanged.
    TermiosInputOff(settings, ICRNL);
    TermiosOutputOff(settings, ONLCR);
    // CLOCAL ignores the modem control lines; CREAD enables the receiver.
    TermiosControlOn(settings, CLOCAL | CREAD);
    // Clearing the local flags gives non-canonical input with no echo and no signal characters.
    TermiosLocalZero(settings);
    TermiosLocalOn(settings, NOFLSH);
    // With VMIN and VTIME both 0, read returns at once with what is buffered; all waiting is done
    // by select.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

bool CMDSerialPort::ConfigurePort(int fd, const CMDCommunicationParameters& parameters)
{
    // The parameters are stored even when the descriptor is invalid, so the flush-after-write
    // choice still applies to later writes.
    m_Parameters = parameters;
    if (fd < 0)
        return false;
    termios settings;
    BuildTermios(settings, parameters);
    ::tcsetattr(fd, TCSANOW, &settings);
    // After configuring, the caller's open timeout in milliseconds is slept; values below 1 skip
    // the sleep.
    if (parameters.GetOpenTimeout() >= 1)
        s_pfnSleepMs(parameters.GetOpenTimeout());
    return true;
}

int CMDSerialPort::ReadData(int fd, char* buffer, int length, int timeout)
{
    // Descriptor 0 is refused as well as negative ones.
    if (fd < 1)
        return -5;
    // select() cannot watch descriptors beyond its set.
    if (fd >= FD_SETSIZE || !buffer || length <= 0)
        return -5;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval tv = SerialTimeval(timeout);
    // select takes the highest descriptor plus one.
    const int ready = ::select(fd + 1, &readable, nullptr, nullptr, &tv);
    if (ready < 0)
        return errno == EINTR ? -4 : -5;
    // Nothing became readable within the timeout.
    if (ready == 0)
        return 0;
    // May return fewer bytes than length; the count is passed on unchanged.
    const ssize_t n = ::read(fd, buffer, size_t(length));
    if (n < 0) {
        const int error = errno;
        qWarning("CMDSerialPort::ReadData - read error errno = %d  -  %s", error, std::strerror(error));
        return -1;
    }
    return int(n);
}

int CMDSerialPort::WriteData(int fd, const char* data, int length)
{
    if (fd < 1)
        return -5;
    // A length of 0 is accepted here, unlike in ReadData.
    if (fd >= FD_SETSIZE || !data || length < 0)
        return -5;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    // Writes wait at most WRITE_WAIT_MS for the line to accept data; 0 is returned if it does not.
    timeval tv = SerialTimeval(WRITE_WAIT_MS);
    const int ready = ::select(fd + 1, nullptr, &writable, nullptr, &tv);
    if (ready < 0)
        return errno == EINTR ? -4 : -5;
    if (ready == 0)
        return 0;
    const ssize_t n = ::write(fd, data, size_t(length));
    // errno is saved before tcdrain, which can overwrite it.
    const int error = errno;
    if (m_Parameters.GetFlushAfterWrite())
        ::tcdrain(fd);
    if (n < 0) {
        qWarning("CMDSerialPort::WriteData - write error errno = %d  -  %s", error, std::strerror(error));
        return -5;
    }
    // This can be a partial write; the caller sends the remainder.
    return int(n);
}

bool CMDSerialPort::FlushData(int fd)
{
    if (fd < 1)
        return false;
    // TCIOFLUSH discards both unread input and unsent output.
    return ::tcflush(fd, TCIOFLUSH) == 0;
}

const CMDCommunicationParameters& CMDSerialPort::GetCommunicationParameters() const
{
    return m_Parameters;
}

void CMDSerialPort::TermiosInputOn(termios& settings, int bits)
{
    settings.c_iflag |= tcflag_t(bits);
}

void CMDSerialPort::TermiosInputOff(termios& settings, int bits)
{
    settings.c_iflag &= ~tcflag_t(bits);
}

void CMDSerialPort::TermiosOutputOn(termios& settings, int bits)
{
    settings.c_oflag |= tcflag_t(bits);
}

void CMDSerialPort::TermiosOutputOff(termios& settings, int bits)
{
    settings.c_oflag &= ~tcflag_t(bits);
}

void CMDSerialPort::TermiosControlOn(termios& settings, int bits)
{
    settings.c_cflag |= tcflag_t(bits);
}

void CMDSerialPort::TermiosControlOff(termios& settings, int bits)
{
    settings.c_cflag &= ~tcflag_t(bits);
}

void CMDSerialPort::TermiosCSizeSet(termios& settings, int bits)
{
    // The size bits are cleared before the new ones are set, and the new value is masked to CSIZE.
    // Example: CS7 on settings holding CS8 leaves only CS7.
    settings.c_cflag = (settings.c_cflag & ~tcflag_t(CSIZE)) | (tcflag_t(bits) & CSIZE);
}

void CMDSerialPort::TermiosLocalOn(termios& settings, int bits)
{
    settings.c_lflag |= tcflag_t(bits);
}

void CMDSerialPort::TermiosLocalOff(termios& settings, int bits)
{
    settings.c_lflag &= ~tcflag_t(bits);
}

void CMDSerialPort::TermiosLocalZero(termios& settings)
{
    // Clears every local flag at once, unlike TermiosLocalOff.
    settings.c_lflag = 0;
}
