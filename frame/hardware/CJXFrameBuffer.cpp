/*
 * Writes to the Linux frame buffer through open, ioctl and pwrite. Each call opens the device
 * again and closes it before it returns, so no descriptor lives between calls. Instance returns a
 * function-local device unless SetInstance stored a replacement in the file-scope pointer.
 */
#include "frame/hardware/CJXFrameBuffer.h"

#include "common/CJXPlatform.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>

#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Not owned; null means the built-in device.
CJXFrameBuffer* s_frameBufferInstalled = nullptr;
} // namespace

CJXFrameBuffer::~CJXFrameBuffer() = default;

bool CJXFrameBuffer::Blank(int level)
{
    const int fd = open(CJXPlatform::Path8("/dev/fb0").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The ioctl's result is ignored: only a failed open makes this return false.
    ioctl(fd, FBIOBLANK, level);
    close(fd);
    return true;
}

bool CJXFrameBuffer::Draw(int x, int y, const QImage& image)
{
    const int fd = open(CJXPlatform::Path8("/dev/fb0").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    fb_var_screeninfo var {};
    fb_fix_screeninfo fix {};
    // Only 16- and 32-bit pixel depths are drawn; any other depth, or a failed query, returns
    // false without writing.
    bool drawn = ioctl(fd, FBIOGET_VSCREENINFO, &var) == 0 && ioctl(fd, FBIOGET_FSCREENINFO, &fix) == 0
        && (var.bits_per_pixel == 16 || var.bits_per_pixel == 32);
    if (drawn) {
        const QImage converted
            = image.convertToFormat(var.bits_per_pixel == 16 ? QImage::Format_RGB16 : QImage::Format_RGB32);
        const int bytesPerPixel = int(var.bits_per_pixel / 8);
        // Horizontal clipping, e.g. x = -10, image width 100, screen width 320 gives left 0 and
        // right 90, so each copy starts 10 pixels into the source line.
        const int left = std::max(x, 0);
        const int right = std::min(x + converted.width(), int(var.xres));
        for (int row = std::max(y, 0); drawn && row < std::min(y + converted.height(), int(var.yres));
             ++row) {
            // No part of the picture lies on the screen horizontally.
            if (right <= left)
                break;
            const uchar* line = converted.constScanLine(row - y) + (left - x) * bytesPerPixel;
            // Rows advance by line_length, which can be more than xres times the bytes per pixel.
            const off_t at = off_t(row) * fix.line_length + off_t(left) * bytesPerPixel;
            const size_t length = size_t(right - left) * bytesPerPixel;
            // A short or failed write ends the loop and makes the call return false.
            drawn = pwrite(fd, line, length, at) == ssize_t(length);
        }
    }
    close(fd);
    return drawn;
}

CJXFrameBuffer* CJXFrameBuffer::Instance()
{
    static CJXFrameBuffer device;
    return s_frameBufferInstalled ? s_frameBufferInstalled : &device;
}

void CJXFrameBuffer::SetInstance(CJXFrameBuffer* frameBuffer)
{
    s_frameBufferInstalled = frameBuffer;
}
