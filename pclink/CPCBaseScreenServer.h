#pragma once

#include "hardware/CJXFrameBuffer.h"

#include <QString>

// The screen's pixel memory as the PC receives it: visible width x height x
// bits per pixel / 8 bytes, as they lie in the frame buffer.
class CPCBaseScreenServer {
public:
    CPCBaseScreenServer();
    virtual ~CPCBaseScreenServer();
    CPCBaseScreenServer(const CPCBaseScreenServer&) = delete;
    CPCBaseScreenServer& operator=(const CPCBaseScreenServer&) = delete;

    // Holds the frame buffer's pixel memory; false leaves the screen
    // unmapped.
    virtual bool OpenFrameBuffer();
    virtual QString GetFrameBufferDeviceName() const;
    void CloseFrameBuffer();

    // The pixel memory and its size; null and 0 when not mapped.
    void* GetScreen() const { return m_pScreen; }
    unsigned long GetScreenSize() const { return m_ulScreenSize; }

private:
    void* m_pScreen = nullptr;
    unsigned long m_ulScreenSize = 0;
    // The frame buffer held, the device's own or the one installed.
    CJXFrameBuffer* m_pHeld = nullptr;
    // A mapping of the link's own, so that the pictures' holds on the
    // shared device stay free.
    CJXFrameBuffer m_Device;
};
