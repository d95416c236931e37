/*
 * Converts a picture once into rows coded for direct copying into the frame buffer, then copies
 * them there on each Paint while holding the buffer. The picture is turned so that each of its
 * columns becomes one buffer line; a picture without alpha codes each row as one opaque run, one
 * with alpha alternates opaque runs of RGB565 words with negative counts of skipped pixels. The
 * rows are owned arrays freed by Clear, which Convert calls before coding.
 */
#include "frame/widgets/CJXFBPixmap.h"

#include "hardware/CJXFrameBuffer.h"

#include <QImage>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cstring>

CJXFBPixmap::CJXFBPixmap()
    : m_iRowLength(0)
    , m_iRowCount(0)
    , m_ppRows(nullptr)
{
}

CJXFBPixmap::CJXFBPixmap(const QPixmap& pixmap)
    : CJXFBPixmap()
{
    Convert(pixmap);
}

CJXFBPixmap::~CJXFBPixmap()
{
    Clear();
}

void CJXFBPixmap::Clear()
{
    if (m_ppRows) {
        for (int row = 0; row < m_iRowCount; ++row)
            delete[] m_ppRows[row];
        delete[] m_ppRows;
    }
    m_ppRows = nullptr;
    m_iRowLength = 0;
    m_iRowCount = 0;
}

void CJXFBPixmap::Convert(const QPixmap& pixmap)
{
    if (pixmap.width() < 1 || pixmap.height() < 1)
        return;
    Clear();
    // Length and count swap with the turn: a 40 by 30 picture gives 40 rows of 30 pixels.
    m_iRowLength = pixmap.height();
    m_iRowCount = pixmap.width();
    const bool masked = pixmap.hasAlpha();
    // Turned by -90 degrees: row r holds the source's column (row count - 1 - r)
    // from top to bottom, so a row is one line of the turned panel.
    const QImage turned = pixmap.toImage()
                              .convertToFormat(QImage::Format_ARGB32)
                              .transformed(QTransform().rotate(-90), Qt::SmoothTransformation);
    m_ppRows = new qint16*[size_t(m_iRowCount)];
    for (int row = 0; row < m_iRowCount; ++row) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(turned.constScanLine(row));
        if (!masked) {
            // One extra word holds the leading count: the row is a single run covering every
            // pixel.
            qint16* coded = new qint16[size_t(m_iRowLength) + 1];
            coded[0] = qint16(m_iRowLength);
            for (int i = 0; i < m_iRowLength; ++i)
                coded[i + 1] = qint16(ToRgb565(pixels[i]));
            m_ppRows[row] = coded;
            continue;
        }
        // Each pixel takes at most two words (a one-pixel run and its colour), so the coding fits
        // in this array.
        qint16* coded = new qint16[2 * size_t(m_iRowLength)];
        int words = 0;
        int start = 0;
        while (start < m_iRowLength) {
            // Alpha of 128 or more counts as opaque; pixels with lower alpha are skipped.
            const bool opaque = qAlpha(pixels[start]) >= 128;
            int end = start + 1;
            while (end < m_iRowLength && (qAlpha(pixels[end]) >= 128) == opaque)
                ++end;
            if (opaque) {
                coded[words++] = qint16(end - start);
                for (int i = start; i < end; ++i)
                    coded[words++] = qint16(ToRgb565(pixels[i]));
            } else {
                coded[words++] = qint16(start - end);
            }
            start = end;
        }
        m_ppRows[row] = coded;
    }
}

void CJXFBPixmap::Paint(int x, int y) const
{
    if (!m_ppRows || m_iRowCount < 1)
        return;
    CJXFrameBuffer* frameBuffer = CJXFrameBuffer::Instance();
    if (!frameBuffer->Hold())
        return;
    quint16* memory = frameBuffer->Memory();
    const qint64 lineLength = frameBuffer->DisplayHeight();
    if (memory && lineLength > 0) {
        // Lines are counted from the memory size in 16-bit pixels: 153600 bytes with 240-pixel
        // lines gives 320.
        const qint64 lines = frameBuffer->MemorySize() / 2 / lineLength;
        for (int row = 0; row < m_iRowCount; ++row) {
            const qint64 line = qint64(x) + row;
            if (line < 0 || line >= lines)
                continue;
            quint16* destination = memory + line * lineLength;
            const qint16* word = m_ppRows[row];
            qint64 covered = 0;
            while (covered < m_iRowLength) {
                const int run = *word++;
                if (run < 0) {
                    covered -= run;
                    continue;
                }
                // Only the part of the run inside the line is copied.
                const qint64 first = std::max<qint64>(qint64(y) + covered, 0);
                const qint64 last = std::min<qint64>(qint64(y) + covered + run, lineLength);
                if (first < last)
                    std::memcpy(destination + first, word + (first - y - covered), size_t(last - first) * 2);
                word += run;
                covered += run;
                // A zero count would never advance, so it ends the row.
                if (run == 0)
                    break;
            }
        }
    }
    frameBuffer->Release();
}
