#pragma once

#include <QtGlobal>

// The screen's frame-buffer device, reduced to what the hardware services
// and the frame-buffer pictures ask of it. Tests install a recording one.
class CJXFrameBuffer {
public:
    CJXFrameBuffer();
    virtual ~CJXFrameBuffer();
    CJXFrameBuffer(const CJXFrameBuffer&) = delete;
    CJXFrameBuffer& operator=(const CJXFrameBuffer&) = delete;

    // Hands the blank level to "/dev/fb0" (FBIOBLANK); false when the device
    // cannot be opened.
    virtual bool Blank(int level);

    // Makes the pixel memory available for a direct write; false when the
    // screen has none in RGB565. Every successful Hold needs one Release.
    virtual bool Hold();
    virtual void Release();
    // The pixel memory while held: lines of DisplayHeight() RGB565 pixels,
    // MemorySize() bytes in all; null when not held.
    virtual quint16* Memory();
    virtual qint64 MemorySize();
    // The height of the display as the program sees it, which is the length
    // of one line of the pixel memory (the panel is mounted turned).
    virtual int DisplayHeight();
    // The visible width in pixels and the bits of one pixel, as the screen
    // information of the last successful Hold gave them.
    virtual int DisplayWidth();
    virtual int Depth();

    // The one in use; `SetInstance(nullptr)` goes back to the device.
    static CJXFrameBuffer* Instance();
    static void SetInstance(CJXFrameBuffer* frameBuffer);
    // Whether one was installed in place of the device.
    static bool IsInstalled();

private:
    int m_iFd;
    void* m_pMapped;
    qint64 m_iMappedSize;
    int m_iScreenHeight;
    int m_iScreenWidth;
    int m_iDepth;
};
