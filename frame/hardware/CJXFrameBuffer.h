#pragma once

class QImage;

// The screen's frame-buffer device, reduced to what the hardware services
// ask of it. Tests install a recording one.
class CJXFrameBuffer {
public:
    virtual ~CJXFrameBuffer();

    // Hands the blank level to "/dev/fb0" (FBIOBLANK); false when the device
    // cannot be opened.
    virtual bool Blank(int level);
    // Copies the picture into the screen memory with its top-left corner at
    // (x, y), clipped to the screen; false when the device cannot be used.
    virtual bool Draw(int x, int y, const QImage& image);

    // The one in use; `SetInstance(nullptr)` goes back to the device.
    static CJXFrameBuffer* Instance();
    static void SetInstance(CJXFrameBuffer* frameBuffer);
};
