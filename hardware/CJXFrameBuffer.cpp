/*
 * Maps the pixel memory of /dev/fb0 for direct writes when the screen uses 16 bits per pixel, and
 * reports the screen's size and depth. Hold opens the device, reads the screen information, maps
 * smem_len bytes and stores the descriptor, mapping and sizes; Release unmaps and closes them.
 * Memory and MemorySize are null and 0 outside a Hold. Blank opens the device on its own each
 * time, whether or not a Hold is active. Instance hands out one process-wide object unless another
 * has been installed.
 */
#include "hardware/CJXFrameBuffer.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// The installed replacement; while it is null, Instance returns the function-local device object.
CJXFrameBuffer* s_frameBufferInstalled = nullptr;
} // namespace

CJXFrameBuffer::CJXFrameBuffer()
    : m_iFd(-1)
    , m_pMapped(nullptr)
    , m_iMappedSize(0)
    , m_iScreenHeight(0)
    , m_iScreenWidth(0)
    , m_iDepth(0)
{
}

CJXFrameBuffer::~CJXFrameBuffer()
{
    // Undoes a Hold still in effect, so the mapping and descriptor do not outlive the object.
    if (m_pMapped)
        Release();
}

bool CJXFrameBuffer::Blank(int level)
{
    const int fd = open(CJXPlatform::Path8("/dev/fb0").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ioctl(fd, FBIOBLANK, level);
    close(fd);
    return true;
}

bool CJXFrameBuffer::Hold()
{
    // A second Hold fails and leaves the first mapping untouched; Holds do not nest.
    if (m_pMapped)
        return false;
    const int fd = open(CJXPlatform::Path8("/dev/fb0").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    fb_var_screeninfo var {};
    fb_fix_screeninfo fix {};
    // Only a 16-bit screen takes the pictures' RGB565 words as they are.
    if (ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0
        || var.bits_per_pixel != 16 || fix.smem_len == 0) {
        close(fd);
        return false;
    }
    // The mapping is shared, so writes through Memory() reach the device.
    void* mapped = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        return false;
    }
    // Members change only after every step has succeeded, so a failed Hold leaves the object
    // unheld.
    m_iFd = fd;
    m_pMapped = mapped;
    m_iMappedSize = qint64(fix.smem_len);
    m_iScreenHeight = int(var.yres);
    m_iScreenWidth = int(var.xres);
    m_iDepth = int(var.bits_per_pixel);
    return true;
}

void CJXFrameBuffer::Release()
{
    if (!m_pMapped)
        return;
    munmap(m_pMapped, size_t(m_iMappedSize));
    close(m_iFd);
    m_iFd = -1;
    m_pMapped = nullptr;
    // The width, height and depth are kept, so DisplayWidth and Depth still report the last Hold's
    // values afterwards.
    m_iMappedSize = 0;
}

quint16* CJXFrameBuffer::Memory()
{
    return static_cast<quint16*>(m_pMapped);
}

qint64 CJXFrameBuffer::MemorySize()
{
    return m_iMappedSize;
}

int CJXFrameBuffer::DisplayHeight()
{
    // With a running Qt GUI application and a primary screen, the height comes from Qt's screen
    // geometry. Otherwise it is yres from the last Hold, or 0 before any Hold.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry().height();
    return m_iScreenHeight;
}

int CJXFrameBuffer::DisplayWidth()
{
    return m_iScreenWidth;
}

int CJXFrameBuffer::Depth()
{
    return m_iDepth;
}

CJXFrameBuffer* CJXFrameBuffer::Instance()
{
    static CJXFrameBuffer device;
    // SetInstance only stores the pointer and nothing here deletes it, so the caller keeps it
    // alive while it is installed.
    return s_frameBufferInstalled ? s_frameBufferInstalled : &device;
}

void CJXFrameBuffer::SetInstance(CJXFrameBuffer* frameBuffer)
{
    s_frameBufferInstalled = frameBuffer;
}

bool CJXFrameBuffer::IsInstalled()
{
    return s_frameBufferInstalled != nullptr;
}
