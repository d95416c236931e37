/*
 * Builds an endlessly looping animation stream in memory from a list of frames. MngStream writes
 * the signature, then a header chunk sized from the first frame, then a loop chunk. Each frame is
 * then encoded as a PNG, and its chunks are appended without the PNG signature. An end chunk
 * closes the stream. MngChunk frames every header and loop chunk with its length, type and
 * checksum, and MngAppend32 writes each 32-bit field.
 */
#include "tools/pictures/MngWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include <zlib.h>

namespace {

const char MNG_SIGNATURE[8] = { '\x8A', 'M', 'N', 'G', '\r', '\n', '\x1A', '\n' };
const int MNG_PNG_SIGNATURE_SIZE = 8;

// Writes the most significant byte first; for example, 0x01020304 becomes the bytes 01 02 03 04.
void MngAppend32(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24));
    out.append(char(value >> 16));
    out.append(char(value >> 8));
    out.append(char(value));
}

void MngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    // The length counts only the data, not the 4-byte type or the checksum.
    MngAppend32(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    out += typed;
    // The CRC is computed over the type and the data together, and it is seeded with zlib's
    // initial value.
    const uLong crc
        = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
    MngAppend32(out, quint32(crc));
}

} // namespace

QByteArray MngStream(const QVector<QImage>& frames, int ticksPerSecond)
{
    QByteArray out(MNG_SIGNATURE, sizeof(MNG_SIGNATURE));
    // An empty list still gets a 1 x 1 header, so the stream holds only its signature, the header,
    // the loop chunk and the end chunk.
    const QSize size = frames.isEmpty() ? QSize(1, 1) : frames.first().size();

    QByteArray header;
    MngAppend32(header, quint32(size.width()));
    MngAppend32(header, quint32(size.height()));
    MngAppend32(header, quint32(ticksPerSecond));
    MngAppend32(header, 0); // layer count: unspecified
    MngAppend32(header, quint32(frames.size()));
    // Each frame lasts one tick, so the play time equals the frame count.
    MngAppend32(header, quint32(frames.size())); // play time in ticks
    MngAppend32(header, 0); // simplicity profile: unspecified
    MngChunk(out, "MHDR", header);

    // Repeat the whole sequence for ever, without a pause between runs.
    QByteArray term;
    term.append(char(3)); // termination action: repeat
    term.append(char(0)); // after the iterations: show the last frame
    MngAppend32(term, 0); // delay
    MngAppend32(term, 0x7FFFFFFF); // iterations: infinite
    MngChunk(out, "TERM", term);

    for (const QImage& frame : frames) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(frame);
        // Skipping the PNG signature leaves only the PNG's own chunks, which are embedded directly
        // in the stream.
        out += buffer.data().mid(MNG_PNG_SIGNATURE_SIZE);
    }
    MngChunk(out, "MEND", QByteArray());
    return out;
}
