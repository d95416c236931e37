#pragma once

#include "pclink/CPCByteBuffer.h"

// The window server's colour map, as the PC receives it.
class CPCColorPaletteServer {
public:
    static const char* const COLOR_PALETTE_PATH;

    CPCColorPaletteServer();
    virtual ~CPCColorPaletteServer();
    CPCColorPaletteServer(const CPCColorPaletteServer&) = delete;
    CPCColorPaletteServer& operator=(const CPCColorPaletteServer&) = delete;

    // The bytes of the colour map file; empty when it cannot be read.
    void ReadColorPalette();
    CPCByteBuffer* GetPalette() { return &m_Palette; }

private:
    CPCByteBuffer m_Palette;
};
