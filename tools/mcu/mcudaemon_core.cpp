#include "tools/mcu/mcudaemon_core.h"

#include "platform/CJXPlatform.h"
#include "tools/mcu/msp_dispatch.h"
#include "tools/mcu/msp_fifo.h"
#include "tools/mcu/msp_keyb.h"
#include "tools/mcu/msp_parse.h"
#include "tools/mcu/msp_serial.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <initializer_list>
#include <poll.h>
#include <syslog.h>
#include <unistd.h>

std::atomic<int> dbg { 0 };
std::atomic<int> stop_daemon { 0 };

namespace {

int s_mcuDaemonStopPipe[2] = { -1, -1 };

void McuDaemonOnSignal(int)
{
    daemon_request_stop(); // an atomic store and a write: safe here
}

// SIGTERM, SIGINT and SIGHUP (the terminal it was started from has gone)
// end the daemon through its normal shutdown, which removes the request FIFO
// and gives the line its settings back.
int McuDaemonCatchSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = McuDaemonOnSignal;
    sigemptyset(&action.sa_mask);
    for (int number : { SIGTERM, SIGINT, SIGHUP }) {
        if (sigaction(number, &action, nullptr) != 0)
            return -errno;
    }
    return 0;
}

// Why the start failed reaches standard error too: a desktop, or a system
// whose syslog has not started, keeps no syslog.
void McuDaemonOpenLog(bool toStderr)
{
    openlog("mcudaemon", LOG_PID | (toStderr ? LOG_PERROR : 0), LOG_DAEMON);
}

int McuDaemonStart()
{
    int result = daemon_stop_init();
    if (result < 0)
        return result;
    if ((result = McuDaemonCatchSignals()) < 0)
        return result;
    result = msp_register_handler("msp_debug", msp_debug_handler, 0);
    if (result < 0)
        return result;

    const char* device = std::getenv("MSP_DEV");
    const QByteArray port = device ? QByteArray(device) : CJXPlatform::Path8("/dev/ttyS2");
    const int serial = msp_serial_open(port.constData());
    if (serial == -EBUSY) {
        syslog(LOG_ERR, "the serial port %s is in use by another daemon", port.constData());
        return serial;
    }
    if (serial < 0) {
        syslog(LOG_ERR, "cannot open the serial port %s: %s", port.constData(), std::strerror(-serial));
        return serial;
    }
    msp_rx_init();

    const char* relay = std::getenv("KRELAY_DEV");
    (void)relay; // the proxies have fixed names
    int proxy[2];
    for (int channel = 0; channel < 2; ++channel) {
        proxy[channel] = msp_keyb_open(channel);
        if (proxy[channel] < 0) {
            syslog(LOG_ERR, "cannot open the input proxy %d: %s", channel, std::strerror(-proxy[channel]));
            return proxy[channel];
        }
    }
    if ((result = msp_register_handler("keyboard", msp_keyb_key_handler, proxy[0])) < 0)
        return result;
    if ((result = msp_register_handler("event", msp_keyb_event_handler, proxy[1])) < 0)
        return result;

    if ((result = fifo_server_start()) < 0)
        return result;
    McuDaemonOpenLog(false);
    if ((result = fifo_thread_start(serial)) < 0) {
        McuDaemonOpenLog(true);
        syslog(LOG_ERR, "cannot start the FIFO thread: %s", std::strerror(-result));
    }
    return result;
}

void McuDaemonReceiveLoop()
{
    const int serial = msp_serial_fd();
    msp_packet packet;
    std::memset(&packet, 0, sizeof packet);
    while (!stop_daemon) {
        // Wait for the line and for a stop: a silent microcontroller must not
        // keep the daemon from ending.
        pollfd fds[2] = { { serial, POLLIN, 0 }, { daemon_stop_fd(), POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0) {
            if (errno != EINTR && daemon_pause(MCUDAEMON_RETRY_MS))
                break;
            continue;
        }
        if (fds[1].revents)
            break;
        if (!fds[0].revents)
            continue;
        const int before = MSP_RX_BUFFER_SIZE - msp_rx_free_space();
        uint8_t* buffer = nullptr;
        const int held = msp_rx_read(serial, &buffer);
        if (held > 0)
            msp_receive_frames(buffer, held, &packet);
        // A failed read, or a line that reports data and gives none (hung
        // up), is tried again after a pause, not in a tight loop.
        const bool nothingNew = before < MSP_RX_BUFFER_SIZE && held <= before;
        if ((held < 0 || nothingNew) && daemon_pause(MCUDAEMON_RETRY_MS))
            break;
    }
}

void McuDaemonShutdown()
{
    fifo_server_stop();
    msp_keyb_close();
    msp_free_handlers();
    msp_serial_close();
    closelog();
}

} // namespace

int set_debug_level(int level)
{
    const int n = std::max(level, 0);
    const int previous = dbg.exchange(n);
    dbg_fifo = n;
    dbg_keyb = std::max(n - 2, 0);
    dbg_serial = std::max(n - 4, 0);
    if (n > 0)
        syslog(LOG_DEBUG, "debug level %d", n);
    return previous;
}

int daemon_stop_init()
{
    if (s_mcuDaemonStopPipe[0] >= 0)
        return 0;
    if (pipe2(s_mcuDaemonStopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -errno;
    return 0;
}

void daemon_request_stop()
{
    stop_daemon = 1;
    if (s_mcuDaemonStopPipe[1] >= 0) {
        // Never read: the pipe stays readable for both threads.
        const char wake = 1;
        const ssize_t written = write(s_mcuDaemonStopPipe[1], &wake, 1);
        (void)written;
    }
}

int daemon_stop_fd()
{
    return s_mcuDaemonStopPipe[0];
}

bool daemon_pause(int ms)
{
    if (stop_daemon)
        return true;
    pollfd fd = { daemon_stop_fd(), POLLIN, 0 };
    poll(&fd, fd.fd >= 0 ? 1 : 0, ms);
    return stop_daemon != 0;
}

int msp_debug_handler(msp_packet* packet, int)
{
    if (packet->id != MSP_ID_DEBUG_TEXT)
        return 0;
    packet->data[128] = 0; // the text ends there at the latest
    std::fprintf(stderr, "MCUDEBUG { %04X '%s' %04X }\n", unsigned(packet->id),
        reinterpret_cast<const char*>(packet->data), unsigned(packet->crc));
    return MSP_HANDLED | MSP_FINAL;
}

void msp_receive_frames(uint8_t* buffer, int held, msp_packet* packet)
{
    const uint8_t* const end = buffer + held;
    const uint8_t* pos = buffer;
    bool taken = false;
    while (pos < end) {
        const uint8_t* frameEnd = nullptr;
        const int result = msp_frame_decode(packet, &frameEnd, pos, size_t(end - pos));
        if (result == 0) {
            msp_dispatch_packet(packet);
        } else if (result == -4) {
            // A corrupted key would press a wrong key, a corrupted answer
            // reach a client as data.
            syslog(LOG_ERR, "frame id %04X with a wrong CRC %04X dropped", unsigned(packet->id),
                unsigned(packet->crc));
        } else if (result == -1) {
            // Decode on from the next "@" after the bad one, or after the bad
            // frame's "=" when there is none.
            const uint8_t* start = msp_frame_find_start(pos, size_t(end - pos));
            const void* next = std::memchr(start + 1, MSP_FRAME_START, size_t(end - (start + 1)));
            if (dbg_serial > 0)
                syslog(LOG_DEBUG, "malformed frame of %d bytes dropped", int(frameEnd - start + 1));
            pos = next ? static_cast<const uint8_t*>(next) : frameEnd + 1;
            taken = true;
            continue;
        } else {
            // Bytes before a frame's start never become one, nor does a
            // start that another start follows: they go now, or they would
            // fill the buffer and take the next frame with them.
            const uint8_t* start = result == -3 ? frameEnd : end;
            const uint8_t* later
                = result == -3 ? msp_frame_find_start(start + 1, size_t(end - (start + 1))) : nullptr;
            if (later) {
                pos = later;
                taken = true;
                continue;
            }
            taken = taken || start > pos;
            pos = start;
            break; // no complete frame yet
        }
        pos = frameEnd + 1;
        taken = true;
    }
    if (taken) {
        if (msp_rx_compact(pos) < 0)
            msp_rx_reset();
    } else if (msp_rx_free_space() == 0) {
        msp_rx_reset(); // a full buffer without a frame
    }
}

void mcudaemon_parse_options(int argc, char** argv)
{
#ifdef __GLIBC__
    optind = 0; // starts afresh, also when called a second time
#else
    optind = 1;
#endif
    int option;
    while ((option = getopt(argc, argv, "dD:")) != -1) {
        if (option == 'd')
            set_debug_level(dbg + 1);
        // "-D value": accepted and ignored; others: getopt has reported them.
    }
}

int mcudaemon_main(int argc, char** argv)
{
    McuDaemonOpenLog(false);
    syslog(LOG_INFO, "version %s starting", MCUDAEMON_REVISION);
    mcudaemon_parse_options(argc, argv);
    McuDaemonOpenLog(true);
    const int result = McuDaemonStart();
    if (result == 0)
        McuDaemonReceiveLoop();
    McuDaemonShutdown();
    return result == 0 ? 0 : 1;
}
