// A VNC server's bytes as the screenshot tool's viewer reads them: version,
// security, the desktop's size and name, then frame-buffer updates and the
// other server messages, the frame read whole and then change by change.
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/run/RfbClient.h"

#include <QByteArray>
#include <QImage>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server's bytes fit the socket's buffer; more adds nothing a reader
// would see differently.
const size_t VNC_FUZZ_MAX_INPUT = 64 * 1024;
const int VNC_FUZZ_MAX_CHANGES = 256;

QByteArray VncFuzz16(int value)
{
    return QByteArray().append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

QByteArray VncFuzz32(quint32 value)
{
    return VncFuzz16(int(value >> 16)) + VncFuzz16(int(value & 0xFFFF));
}

// A server of the given version up to the end of its ServerInit.
QByteArray VncFuzzGreeting(const QByteArray& version, int width, int height)
{
    QByteArray bytes = "RFB " + version + "\n";
    if (version == "003.003")
        bytes += VncFuzz32(1); // no authentication
    else
        bytes += QByteArray("\x01\x01", 2) + (version == "003.008" ? VncFuzz32(0) : QByteArray());
    bytes += VncFuzz16(width) + VncFuzz16(height);
    // 32 bits, depth 24, little-endian, true colour, 255 each, shifts 16 8 0
    bytes += QByteArray("\x20\x18\x00\x01\x00\xff\x00\xff\x00\xff\x10\x08\x00\x00\x00\x00", 16);
    return bytes + VncFuzz32(3) + "k4d";
}

// An update of one raw rectangle filled with one pixel value.
QByteArray VncFuzzRawUpdate(int x, int y, int w, int h, quint32 pixel)
{
    QByteArray bytes = QByteArray("\x00\x00", 2) + VncFuzz16(1);
    bytes += VncFuzz16(x) + VncFuzz16(y) + VncFuzz16(w) + VncFuzz16(h) + VncFuzz32(0);
    const QByteArray little = QByteArray()
                                  .append(char(pixel & 0xFF))
                                  .append(char((pixel >> 8) & 0xFF))
                                  .append(char((pixel >> 16) & 0xFF))
                                  .append(char(0));
    for (int i = 0; i < w * h; ++i)
        bytes += little;
    return bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("version-3.8-frame", VncFuzzGreeting("003.008", 8, 6) + VncFuzzRawUpdate(0, 0, 8, 6, 0x808080));
    seeds.Add("version-3.3-frame-and-change",
        VncFuzzGreeting("003.003", 8, 6) + VncFuzzRawUpdate(0, 0, 8, 6, 0x101010)
            + VncFuzzRawUpdate(2, 1, 3, 2, 0xFFA506));
    seeds.Add("version-3.7-bell-cut-text-colours",
        VncFuzzGreeting("003.007", 4, 4) + QByteArray("\x02", 1) + QByteArray("\x03\x00\x00\x00", 4)
            + VncFuzz32(2) + "hi" + QByteArray("\x01\x00", 2) + VncFuzz16(0) + VncFuzz16(1)
            + QByteArray(6, '\x7f') + VncFuzzRawUpdate(0, 0, 4, 4, 0x00FF00));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int pair[2];
    if (size > VNC_FUZZ_MAX_INPUT || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    // The server said all it says; the viewer's requests stay unread.
    if (size > 0 && write(pair[0], data, size) != ssize_t(size)) {
        close(pair[0]);
        close(pair[1]);
        return 0;
    }
    shutdown(pair[0], SHUT_WR);
    k4test::RfbClient client;
    if (client.Attach(pair[1], 1000) && client.ReadFrame(1000)) {
        // Bounded, so that the requests never fill the unread socket.
        for (int change = 0; change < VNC_FUZZ_MAX_CHANGES && client.ReadChange(1000); ++change) {
            const QImage image = client.Image();
            K4_FUZZ_CHECK(
                image.width() > 0 && image.width() <= 4096 && image.height() > 0 && image.height() <= 4096);
        }
    }
    client.Close();
    close(pair[0]);
    return 0;
}
