/*
 * Checks how CJXFBPixmap turns a QPixmap into run-coded RGB565 rows and paints them into a fake
 * frame buffer. FBPixmapTestRow reads one coded row the way the tests expect it. A positive word
 * is followed by that many pixel words, a negative word skips that many transparent pixels, and a
 * zero ends the row. Each coded row holds one column of the picture, rightmost column first, so
 * the picture is turned a quarter. Before each test the fixture installs a small fake buffer
 * filled with a marker value, and removes it afterwards; any word that no longer holds the marker
 * was written by Paint.
 */
#include "frame/tests/HardwareFixture.h"
#include "frame/widgets/CJXFBPixmap.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVector>

namespace {

// The coded words of one row, as many as its runs use.
QVector<qint16> FBPixmapTestRow(const CJXFBPixmap& picture, int row)
{
    QVector<qint16> words;
    // The helper reads straight from the coded rows. covered counts the pixels accounted for,
    // opaque or skipped, and the loop stops once covered reaches the row length. For {-1, 2, r, g,
    // -1} with length 4, covered goes 1, 3, 4.
    const qint16* word = picture.m_ppRows[row];
    int covered = 0;
    while (covered < picture.m_iRowLength) {
        const qint16 run = *word++;
        words << run;
        // A negative word is a transparent run of -run pixels and adds only itself to the result.
        // A zero stops the walk even if the row is not yet covered.
        if (run <= 0) {
            covered -= run;
            if (run == 0)
                break;
            continue;
        }
        // A positive run also copies its pixel words, so the tests compare whole rows, colours
        // included.
        for (int i = 0; i < run; ++i)
            words << *word++;
        covered += run;
    }
    return words;
}

// A picture of ARGB pixels, given row by row.
QPixmap FBPixmapTestPicture(int width, int height, const QVector<QRgb>& pixels, bool alpha)
{
    // Only the ARGB format keeps the alpha channel, which gives the picture its mask; with RGB32
    // every pixel is opaque. pixels is read row by row at index y * width + x and must hold width
    // * height entries.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixels[y * width + x]);
    return QPixmap::fromImage(image);
}

// Fill value for the fake buffer; a word still equal to it counts as not written by Paint.
const quint16 FB_PIXMAP_TEST_UNTOUCHED = 0xAAAA;

} // namespace

class FBPixmapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each line holds 8 pixels and there are 6 lines, so the buffer has 48 words; At reads
        // word line * 8 + pixel.
        frameBuffer.height = 8;
        frameBuffer.lines = 6;
        frameBuffer.pixels.fill(FB_PIXMAP_TEST_UNTOUCHED, frameBuffer.lines * frameBuffer.height);
        // Paint finds the buffer through this instance, so it is set before any painting and
        // cleared in TearDown so it no longer points at the member once the fixture is gone.
        CJXFrameBuffer::SetInstance(&frameBuffer);
    }
    void TearDown() override { CJXFrameBuffer::SetInstance(nullptr); }

    quint16 At(int line, int pixel) const { return frameBuffer.pixels[line * frameBuffer.height + pixel]; }
    int Changed() const
    {
        // Gives the number of words that no longer hold the marker, that is, how many pixels Paint
        // wrote.
        return frameBuffer.pixels.size() - frameBuffer.pixels.count(FB_PIXMAP_TEST_UNTOUCHED);
    }

    HardwareFakeFrameBuffer frameBuffer;
};

TEST_F(FBPixmapTest, ColoursBecomeRgb565)
{
    const struct {
        QRgb argb;
        quint16 rgb565;
    } cases[] = {
        { 0xFFFF0000, 0xF800 },
        { 0xFF00FF00, 0x07E0 },
        { 0xFF0000FF, 0x001F },
        { 0xFF808080, 0x8410 },
        { 0xFFFFFFFF, 0xFFFF },
        { 0xFF000000, 0x0000 },
    };
    for (const auto& c : cases) {
        // Worked example: 0xFF808080 has 0x80 in each channel. Red 0x80 >> 3 = 16 lands in bits
        // 11..15 as 0x8000, green 0x80 >> 2 = 32 in bits 5..10 as 0x0400, and blue 0x80 >> 3 = 16
        // as 0x0010, for a sum of 0x8410.
        EXPECT_EQ(CJXFBPixmap::ToRgb565(c.argb), c.rgb565) << std::hex << c.argb;
        // The same through a converted picture.
        const CJXFBPixmap picture(FBPixmapTestPicture(1, 1, { c.argb }, false));
        ASSERT_EQ(picture.m_iRowCount, 1);
        // A 1x1 opaque picture is one row of one run: the length 1, then the colour word.
        EXPECT_EQ(FBPixmapTestRow(picture, 0), QVector<qint16>({ 1, qint16(c.rgb565) }))
            << std::hex << c.argb;
    }
}

TEST_F(FBPixmapTest, PictureWithoutMaskIsTurnedIntoOpaqueRows)
{
    // 2 wide, 3 high: row r of the coded picture is column (1 - r) from top to bottom.
    const QRgb a = 0xFFFF0000, b = 0xFF00FF00, c = 0xFF0000FF, d = 0xFF808080, e = 0xFFFFFFFF, f = 0xFF000000;
    const CJXFBPixmap picture(FBPixmapTestPicture(2, 3, { a, b, c, d, e, f }, false));
    // Row length is the picture height (3) and row count is its width (2), because each column
    // becomes a row.
    EXPECT_EQ(picture.m_iRowLength, 3);
    EXPECT_EQ(picture.m_iRowCount, 2);
    auto p = [](QRgb argb) { return qint16(CJXFBPixmap::ToRgb565(argb)); };
    // Row 0 is the right column b, d, f and row 1 the left column a, c, e; each is a single opaque
    // run of 3.
    EXPECT_EQ(FBPixmapTestRow(picture, 0), QVector<qint16>({ 3, p(b), p(d), p(f) }));
    EXPECT_EQ(FBPixmapTestRow(picture, 1), QVector<qint16>({ 3, p(a), p(c), p(e) }));
}

TEST_F(FBPixmapTest, MaskIsCodedAsRuns)
{
    const QRgb clear = 0x00000000, red = 0xFFFF0000, green = 0xFF00FF00;
    const qint16 r = qint16(0xF800), g = qint16(0x07E0);
    const struct {
        QVector<QRgb> column;
        QVector<qint16> coded;
    } cases[] = {
        { { clear, red, green, clear }, { -1, 2, r, g, -1 } },
        { { red, clear, clear, green }, { 1, r, -2, 1, g } },
        { { clear, clear, clear, clear }, { -4 } },
        { { red, red, green, red }, { 4, r, r, g, r } },
        { { clear, red, clear, red }, { -1, 1, r, -1, 1, r } },
    };
    // Each case is a 1x4 picture with alpha, where a pixel with alpha 0 falls in a skipped run.
    // For example, {clear, red, green, clear} gives skip 1, two opaque pixels, skip 1. An
    // all-clear column is a single skip of 4 with no pixel words.
    for (const auto& c : cases) {
        // One column is one coded row.
        const CJXFBPixmap picture(FBPixmapTestPicture(1, 4, c.column, true));
        ASSERT_EQ(picture.m_iRowCount, 1);
        EXPECT_EQ(FBPixmapTestRow(picture, 0), c.coded);
    }
}

TEST_F(FBPixmapTest, ConvertingAgainReplacesAndAnEmptyPictureKeepsTheContents)
{
    CJXFBPixmap picture(FBPixmapTestPicture(2, 3, QVector<QRgb>(6, 0xFFFF0000), false));
    // A null pixmap and one of width 0 are both ignored, so the earlier 2x3 conversion stays in
    // place.
    picture.Convert(QPixmap());
    picture.Convert(QPixmap(0, 5));
    EXPECT_EQ(picture.m_iRowCount, 2);
    EXPECT_EQ(picture.m_iRowLength, 3);
    EXPECT_EQ(
        FBPixmapTestRow(picture, 1), QVector<qint16>({ 3, qint16(0xF800), qint16(0xF800), qint16(0xF800) }));

    // A real picture replaces the old rows entirely, so the row count drops from 2 to 1.
    picture.Convert(FBPixmapTestPicture(1, 1, { 0xFF0000FF }, false));
    EXPECT_EQ(picture.m_iRowCount, 1);
    EXPECT_EQ(FBPixmapTestRow(picture, 0), QVector<qint16>({ 1, 0x001F }));

    // Clear empties the picture and drops the row table, leaving it like a default-constructed
    // one.
    picture.Clear();
    EXPECT_EQ(picture.m_iRowCount, 0);
    EXPECT_EQ(picture.m_iRowLength, 0);
    EXPECT_EQ(picture.m_ppRows, nullptr);
}

TEST_F(FBPixmapTest, PaintWritesTurnedRowsAndSkipsTransparentRuns)
{
    // Column 0 (the last row) is opaque, column 1 (the first row) has a hole.
    const QRgb red = 0xFFFF0000, green = 0xFF00FF00, clear = 0x00000000;
    const CJXFBPixmap picture(FBPixmapTestPicture(2, 3, { red, green, red, clear, red, green }, true));
    picture.Paint(2, 3);
    // Paint holds the buffer once for the whole picture and releases it before returning.
    EXPECT_EQ(frameBuffer.holds, 1);
    EXPECT_FALSE(frameBuffer.held);
    // Row r lands at word (x x D + y) + r x D.
    EXPECT_EQ(At(2, 3), 0x07E0);
    EXPECT_EQ(At(2, 4), FB_PIXMAP_TEST_UNTOUCHED);
    EXPECT_EQ(At(2, 5), 0x07E0);
    EXPECT_EQ(At(3, 3), 0xF800);
    EXPECT_EQ(At(3, 4), 0xF800);
    EXPECT_EQ(At(3, 5), 0xF800);
    EXPECT_EQ(Changed(), 5);
}

TEST_F(FBPixmapTest, PaintWritesOnlyInsideTheBuffer)
{
    // 3 rows of 4 pixels, all opaque and distinct per row.
    QVector<QRgb> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            pixels << qRgb(x * 100, y * 60, 200);
    // The picture is opaque, 3 wide and 4 high, so each coded row is one run of 4 words. Pixel i
    // of row r is therefore m_ppRows[r][1 + i], which the check below relies on.
    const CJXFBPixmap picture(FBPixmapTestPicture(3, 4, pixels, false));
    const struct {
        int x, y;
    } places[] = { { -1, -2 }, { 4, 6 }, { 5, 0 }, { 0, 7 }, { -3, 0 }, { 6, 0 }, { 0, -4 }, { 0, 8 },
        { -100000, 5 } };
    for (const auto& place : places) {
        // The buffer is refilled for each place so that writes from the previous place are not
        // counted.
        frameBuffer.pixels.fill(FB_PIXMAP_TEST_UNTOUCHED);
        picture.Paint(place.x, place.y);
        int expected = 0;
        for (int r = 0; r < picture.m_iRowCount; ++r)
            for (int i = 0; i < picture.m_iRowLength; ++i) {
                // Coded row r goes to buffer line x + r and its pixel i to position y + i, the
                // same mapping the previous test shows.
                const int line = place.x + r;
                const int pixel = place.y + i;
                if (line < 0 || line >= frameBuffer.lines || pixel < 0 || pixel >= frameBuffer.height)
                    continue;
                ++expected;
                EXPECT_EQ(At(line, pixel), quint16(picture.m_ppRows[r][1 + i]))
                    << place.x << "," << place.y << " row " << r << " pixel " << i;
            }
        // The count must match exactly, so any extra changed word shows a write outside the
        // clipped area.
        EXPECT_EQ(Changed(), expected) << place.x << "," << place.y;
    }
}

TEST_F(FBPixmapTest, NothingIsWrittenWithoutPictureOrMemory)
{
    // A default picture and a 0x0 picture have no rows, so Paint neither writes to nor holds the
    // buffer.
    CJXFBPixmap empty;
    empty.Paint(0, 0);
    CJXFBPixmap none(QPixmap(0, 0));
    none.Paint(1, 1);
    EXPECT_EQ(frameBuffer.holds, 0);
    EXPECT_EQ(Changed(), 0);

    // With hasMemory false the picture still converts, but Paint must write nothing.
    frameBuffer.hasMemory = false;
    CJXFBPixmap picture(FBPixmapTestPicture(1, 1, { 0xFFFF0000 }, false));
    picture.Paint(0, 0);
    EXPECT_EQ(Changed(), 0);

    // The device: a plain file is no frame buffer and stays as it was.
    CJXFrameBuffer::SetInstance(nullptr);
    // With no instance installed, Paint goes to the device path. Here that path is a plain file of
    // 64 bytes, which must come back unchanged byte for byte.
    const QString device = k4test::SysPath("/dev/fb0");
    ASSERT_TRUE(k4test::WriteFile(device, QByteArray(64, '\x55')));
    picture.Paint(0, 0);
    EXPECT_EQ(k4test::ReadFile(device), QByteArray(64, '\x55'));
}
