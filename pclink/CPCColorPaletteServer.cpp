/*
 * Loads the colour map file whole into the palette buffer that GetPalette hands out.
 */
#include "pclink/CPCColorPaletteServer.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>
#include <QFile>

const char* const CPCColorPaletteServer::COLOR_PALETTE_PATH = "/kantro/qt/lib/qt.cmap";

CPCColorPaletteServer::CPCColorPaletteServer() = default;

CPCColorPaletteServer::~CPCColorPaletteServer() = default;

void CPCColorPaletteServer::ReadColorPalette()
{
    // The palette is emptied first, so a failed open leaves it empty rather than holding the
    // previous map.
    m_Palette.Clear();
    QFile file(CJXPlatform::Path(QString::fromLatin1(COLOR_PALETTE_PATH)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    m_Palette.Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
}
