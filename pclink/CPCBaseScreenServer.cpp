/*
 * Maps the frame buffer's pixel memory for the PC link and gives the hold back when closed or
 * destroyed.
 */
#include "pclink/CPCBaseScreenServer.h"

CPCBaseScreenServer::CPCBaseScreenServer() = default;

CPCBaseScreenServer::~CPCBaseScreenServer()
{
    CloseFrameBuffer();
}

QString CPCBaseScreenServer::GetFrameBufferDeviceName() const
{
    return QStringLiteral("/dev/fb0");
}

void CPCBaseScreenServer::CloseFrameBuffer()
{
    if (m_pHeld)
        m_pHeld->Release();
    m_pHeld = nullptr;
    m_pScreen = nullptr;
    m_ulScreenSize = 0;
}

bool CPCBaseScreenServer::OpenFrameBuffer()
{
    // A repeated opening first gives back the hold taken before.
    CloseFrameBuffer();
    // The installed shared frame buffer is used when there is one, otherwise the link's own
    // device.
    CJXFrameBuffer* frameBuffer = CJXFrameBuffer::IsInstalled() ? CJXFrameBuffer::Instance() : &m_Device;
    if (!frameBuffer->Hold())
        return false;
    void* memory = frameBuffer->Memory();
    // Computed in 64 bits: 800 x 480 pixels at 16 bits give 768000 bytes.
    const qint64 size = qint64(frameBuffer->DisplayWidth()) * frameBuffer->DisplayHeight() * frameBuffer->Depth() / 8;
    // Never more than the memory holds.
    if (!memory || size <= 0 || size > frameBuffer->MemorySize()) {
        // On failure the hold is given back, so nothing stays held.
        frameBuffer->Release();
        return false;
    }
    m_pHeld = frameBuffer;
    m_pScreen = memory;
    m_ulScreenSize = static_cast<unsigned long>(size);
    return true;
}
