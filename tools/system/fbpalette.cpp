// fbpalette: shows a palette bitmap full-screen on the frame buffer, with its
// own colours.
#include "platform/CJXPlatform.h"
#include "tools/system/FbPicture.h"

#include <QByteArray>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Holds the open frame-buffer device, its fixed and variable screen info and the memory mapping.
// An fd of -1 and a null map mark what FbOpen has not set up yet, so FbClose can release a handle
// left at any stage.
struct FbHandle {
    int fd = -1;
    fb_fix_screeninfo fix {};
    fb_var_screeninfo var {};
    uint8_t* map = nullptr;
    size_t mapLength = 0;
};

// Opens the device through the platform's path, reads both screen-info blocks and maps the frame
// buffer shared and writable. Each failure is reported on stderr and returns -EINVAL, leaving the
// handle for FbClose to release.
int FbOpen(FbHandle& fb)
{
    const QByteArray device = CJXPlatform::Path8("/dev/fb0");
    fb.fd = open(device.constData(), O_RDWR | O_CLOEXEC);
    if (fb.fd < 0) {
        std::perror("open( /dev/fb0 )");
        return -EINVAL;
    }
    if (ioctl(fb.fd, FBIOGET_FSCREENINFO, &fb.fix) != 0) {
        std::perror("ioctl FBIOGET_FSCREENINFO");
        return -EINVAL;
    }
    if (ioctl(fb.fd, FBIOGET_VSCREENINFO, &fb.var) != 0) {
        std::perror("ioctl FBIOGET_VSCREENINFO");
        return -EINVAL;
    }
    if (fb.fix.type != FB_TYPE_PACKED_PIXELS) {
        std::fprintf(stderr, "can handle only packed pixel frame buffers\n");
        return -EINVAL;
    }
    // The mapping length adds the offset of smem_start within a 4096-byte page to smem_len. For
    // example, a start 0x100 into its page with 768000 bytes maps 768256 bytes.
    const size_t length = size_t(fb.fix.smem_start % 4096) + fb.fix.smem_len;
    void* map = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fb.fd, 0);
    if (map == MAP_FAILED) {
        std::perror("mmap");
        return -EINVAL;
    }
    fb.map = static_cast<uint8_t*>(map);
    fb.mapLength = length;
    return 0;
}

void FbClose(FbHandle& fb)
{
    if (fb.map)
        munmap(fb.map, fb.mapLength);
    if (fb.fd >= 0)
        close(fb.fd);
}

// A picture fits only if it has exactly the screen's resolution and a 256-entry colour table, so
// 4-bit pictures with 16 entries are refused. It must also hold no more pixel bytes than the
// mapping, which keeps the memcpy in FbShow within it.
bool FbFits(const FbHandle& fb, const FbPicture& picture)
{
    return uint32_t(picture.width) == fb.var.xres && uint32_t(picture.height) == fb.var.yres
        && picture.colours >= 256 && picture.pixels.size() <= fb.mapLength;
}

int FbShow(FbHandle& fb, const FbPicture& picture)
{
    if (!FbFits(fb, picture))
        return -EINVAL;
    uint16_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        // Table entries are blue, green, red, reserved. Multiplying by 256 widens each 8-bit
        // channel to the 16-bit cmap range, so 255 becomes 65280.
        blue[i] = uint16_t(picture.colourTable[size_t(i) * 4] * 256);
        green[i] = uint16_t(picture.colourTable[size_t(i) * 4 + 1] * 256);
        red[i] = uint16_t(picture.colourTable[size_t(i) * 4 + 2] * 256);
    }
    fb_cmap map {};
    map.start = 0;
    map.len = 256;
    map.red = red;
    map.green = green;
    map.blue = blue;
    map.transp = nullptr;
    if (ioctl(fb.fd, FBIOPUTCMAP, &map) != 0) {
        std::perror("ioctl( FBIOPUTCMAP )");
        return -EINVAL;
    }
    // The palette is loaded first, then the bytes go straight to mapped memory as palette indices,
    // one byte each, in the picture's row order.
    std::memcpy(fb.map, picture.pixels.data(), picture.pixels.size());
    return 0;
}

int FbRun(const char* fileName)
{
    FbHandle fb;
    int result = FbOpen(fb);
    if (result == 0) {
        std::FILE* file = std::fopen(fileName, "rb");
        if (!file) {
            std::perror(fileName);
            result = -EINVAL;
        } else {
            FbPicture picture;
            // The mapped length bounds the pixel count because each pixel takes one byte.
            result = FbReadPicture(file, fb.mapLength, picture);
            std::fclose(file);
            // The fit is checked here as well, so a readable picture of the wrong size gets the
            // size message below instead of failing in FbShow without one.
            if (result == 0 && !FbFits(fb, picture))
                result = -EINVAL;
            if (result == 0)
                result = FbShow(fb, picture);
            else if (result == -ENOMEM)
                std::fprintf(stderr, "%s: no memory for the picture\n", fileName);
            else
                std::fprintf(stderr, "%s: not an uncompressed 8-bit picture of %ux%u pixels\n", fileName,
                    unsigned(fb.var.xres), unsigned(fb.var.yres));
        }
    }
    FbClose(fb);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fbpalette picture-file\n");
        return -EINVAL;
    }
    // The result, 0 or a negative errno value, becomes the exit status.
    return FbRun(argv[1]);
}
