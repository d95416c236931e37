#pragma once

// The screen's frame-buffer device, reduced to what the hardware services
// ask of it. Tests install a recording one.
class CJXFrameBuffer {
public:
    virtual ~CJXFrameBuffer();

    // Hands the blank level to "/dev/fb0" (FBIOBLANK); false when the device
    // cannot be opened.
    virtual bool Blank(int level);

    // The one in use; `SetInstance(nullptr)` goes back to the device.
    static CJXFrameBuffer* Instance();
    static void SetInstance(CJXFrameBuffer* frameBuffer);
};
