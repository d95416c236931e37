#include "frame/hardware/CJXFrameBuffer.h"

#include "common/CJXPlatform.h"

#include <QByteArray>

#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
CJXFrameBuffer* s_frameBufferInstalled = nullptr;
} // namespace

CJXFrameBuffer::~CJXFrameBuffer() = default;

bool CJXFrameBuffer::Blank(int level)
{
    const int fd = open(CJXPlatform::Path8("/dev/fb0").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ioctl(fd, FBIOBLANK, level);
    close(fd);
    return true;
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
