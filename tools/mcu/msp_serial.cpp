/*
 * Owns the single serial line to the microcontroller and the fixed receive buffer its bytes
 * collect in. msp_serial_open makes the port raw and keeps its old settings in s_mspSerialPort,
 * which msp_serial_close puts back; msp_serial_fd hands the descriptor to the callers that poll
 * it. msp_rx_read appends at the fill mark, callers cut frames from the start it hands back, and
 * msp_rx_compact moves the unconsumed tail to the front. Reset and compaction keep every byte past
 * the fill mark zero.
 */
#include "tools/mcu/msp_serial.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <syslog.h>
#include <termios.h>
#include <unistd.h>

// Above 0, interrupted reads are logged at debug priority.
std::atomic<int> dbg_serial { 0 };

namespace {

struct MspSerialPort {
    int fd = -1;
    bool open = false;
    // The settings found at open, which msp_serial_close puts back.
    termios saved {};
};

MspSerialPort s_mspSerialPort;

uint8_t s_mspRxBuffer[MSP_RX_BUFFER_SIZE];
// Bytes from s_mspRxBuffer up to s_mspRxFill are held; a read takes at most the free space, so the
// mark never passes the end.
uint8_t* s_mspRxFill = s_mspRxBuffer;

} // namespace

int msp_serial_open(const char* path)
{
    if (!path)
        return -EINVAL;
    // A second open would overwrite the held descriptor and the saved settings, so it is refused.
    if (s_mspSerialPort.open)
        return -EBUSY;
    // Without O_NOCTTY the line could become the daemon's controlling terminal.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    // One daemon per line: two would each take part of every frame. The
    // kernel drops the lock with the process, however it ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A non-blocking flock fails with EWOULDBLOCK when another process holds the lock; that
        // becomes the documented -EBUSY.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        close(fd);
        return -error;
    }
    termios saved;
    if (tcgetattr(fd, &saved) != 0) {
        const int error = errno;
        close(fd);
        return -error;
    }
    termios raw;
    // Starting from zero clears every flag not set below: no parity, one stop bit, no hardware
    // flow control, no echo and no canonical mode.
    std::memset(&raw, 0, sizeof raw);
    raw.c_iflag = IGNPAR;
    raw.c_cflag = B115200 | CS8 | CREAD | CLOCAL;
    raw.c_oflag = 0;
    raw.c_lflag = 0;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    // Bytes buffered under the old settings are dropped, so they are never parsed as frames.
    tcflush(fd, TCIFLUSH);
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        const int error = errno;
        close(fd);
        return -error;
    }
    s_mspSerialPort.fd = fd;
    s_mspSerialPort.saved = saved;
    s_mspSerialPort.open = true;
    return fd;
}

void msp_serial_close()
{
    if (!s_mspSerialPort.open)
        return;
    tcsetattr(s_mspSerialPort.fd, TCSANOW, &s_mspSerialPort.saved);
    close(s_mspSerialPort.fd);
    s_mspSerialPort.fd = -1;
    s_mspSerialPort.open = false;
}

int msp_serial_fd()
{
    return s_mspSerialPort.open ? s_mspSerialPort.fd : -1;
}

void msp_rx_init()
{
    msp_rx_reset();
}

int msp_rx_read(int fd, uint8_t** start)
{
    if (start)
        *start = s_mspRxBuffer;
    // A full buffer skips the read and returns the count held, for example 1390.
    const int space = msp_rx_free_space();
    if (space > 0) {
        const ssize_t n = read(fd, s_mspRxFill, size_t(space));
        if (n < 0) {
            if (errno == EINTR) {
                if (dbg_serial > 0)
                    syslog(LOG_DEBUG, "EINTR");
                // Returns 0 rather than the count held, just as a read that finds nothing does.
                return 0;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            // End of file gives n == 0 and falls through; any other error becomes -EIO.
            return -EIO;
        }
        s_mspRxFill += n;
    }
    return int(s_mspRxFill - s_mspRxBuffer);
}

int msp_rx_compact(const uint8_t* position)
{
    if (!position)
        return -EINVAL;
    // std::less orders any two pointers, even into different objects, where a raw < would be
    // unspecified.
    const std::less<const uint8_t*> before;
    if (before(position, s_mspRxBuffer) || before(s_mspRxFill, position))
        return -EFAULT;
    const size_t kept = size_t(s_mspRxFill - position);
    // The kept tail and the buffer start may overlap, so memmove is needed.
    std::memmove(s_mspRxBuffer, position, kept);
    s_mspRxFill = s_mspRxBuffer + kept;
    // With 8 bytes held and position at offset 5, 3 are kept and the 1387 bytes behind them are
    // zeroed.
    std::memset(s_mspRxFill, 0, size_t(s_mspRxBuffer + MSP_RX_BUFFER_SIZE - s_mspRxFill));
    return 0;
}

void msp_rx_reset()
{
    s_mspRxFill = s_mspRxBuffer;
    std::memset(s_mspRxBuffer, 0, sizeof s_mspRxBuffer);
}

int msp_rx_free_space()
{
    return MSP_RX_BUFFER_SIZE - int(s_mspRxFill - s_mspRxBuffer);
}
