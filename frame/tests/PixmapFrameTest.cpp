/*
 * Tests the nine-piece frames and three-piece bars that CJXPixmapFrame and CJXPixmapBar build from
 * display scheme pictures, and the layer handling of CJXLayeredWidgetInterface. Most tests use the
 * fixture's WritePicture to write one-colour pictures under the ids a loader asks for. They then
 * load a frame kind, paint it into a canvas with QPainter, and read single pixels to see which
 * piece landed where. Painting stores the composed picture in the shared CDSPixmapCache under a
 * key tied to the kind and size. Several tests open their own CDSPixmapCache object to check or
 * overwrite that entry, which the next Paint of the same kind then draws as it is.
 */
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CDSPixmapCache.h"
#include "frame/widgets/CJXLayeredWidgetInterface.h"
#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace {

// The white popup's pieces, each in a colour of its own, in loading order.
struct PixmapFramePiece {
    long id;
    QSize size;
    QColor colour;
};
// The sizes match the white popup's margins of 4 on the left and top and 8 on the right and
// bottom, so each piece exactly fills its border band. Indices 0 to 8 are read back in the
// composition test.
const PixmapFramePiece PIXMAP_FRAME_WHITE_PIECES[] = {
    { 0x4001004, QSize(4, 4), QColor(255, 0, 0) }, // top-left
    { 0x4001002, QSize(4, 8), QColor(0, 255, 0) }, // left
    { 0x4001003, QSize(4, 8), QColor(0, 0, 255) }, // bottom-left
    { 0x4001008, QSize(8, 4), QColor(255, 255, 0) }, // top
    { 0x4001000, QSize(8, 8), QColor(0, 255, 255) }, // bottom
    { 0x4001007, QSize(8, 4), QColor(128, 0, 0) }, // top-right
    { 0x4001005, QSize(8, 8), QColor(0, 128, 0) }, // right
    { 0x4001006, QSize(8, 8), QColor(0, 0, 128) }, // bottom-right
    { 0x4001001, QSize(8, 8), QColor(200, 200, 200) }, // centre
};

class PixmapFrameTest : public SkinFixture {
protected:
    // Writes all nine pieces so that LoadWhitePopupFrame finds every picture it asks for.
    void WriteWhitePieces() const
    {
        for (const PixmapFramePiece& piece : PIXMAP_FRAME_WHITE_PIECES)
            WritePicture(piece.id, piece.size, piece.colour);
    }
    // Gives all nine pieces one colour and an 8 x 8 size, so every painted point shows that colour
    // whatever the kind's margins are.
    void WriteFrame(long topLeft, long left, long bottomLeft, long top, long bottom, long topRight,
        long right, long bottomRight, long centre, const QColor& colour) const
    {
        for (long id : { topLeft, left, bottomLeft, top, bottom, topRight, right, bottomRight, centre })
            WritePicture(id, QSize(8, 8), colour);
    }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
};

// Records the order of the drawing hooks.
class PixmapFrameLayered : public CJXLayeredWidgetInterface {
public:
    // Each hook records its name and fills its own area: the background fills the left 4 x 4
    // square red, the foreground fills the next square blue, and the dynamic content covers both
    // in green. Which colour survives on each square shows which hook drew last.
    void DrawBackgroundLayer(QPainter& painter) override
    {
        calls << "background";
        painter.fillRect(0, 0, 4, 4, Qt::red);
    }
    void DrawForegroundLayer(QPainter& painter) override
    {
        calls << "foreground";
        painter.fillRect(4, 0, 4, 4, Qt::blue);
    }
    void DrawDynamicContent(QPainter& painter) override
    {
        calls << "dynamic";
        painter.fillRect(0, 0, 8, 4, Qt::green);
    }
    // When this size changes, DrawFast remakes both layers at the new size, as the later steps of
    // the layer test show.
    QSize GetLayerSize() override { return size; }

    QStringList calls;
    QSize size = QSize(20, 10);
};

} // namespace

TEST_F(PixmapFrameTest, EveryKindLoadsItsRow)
{
    k4test::UseGeneratedData();
    struct Case {
        bool (CJXPixmapFrame::*load)();
        int type;
        int left, top, right, bottom;
        long topLeft, centre;
    } cases[] = {
        { &CJXPixmapFrame::LoadYellowPopupFrame, 2, 4, 4, 8, 8, 0x400100d, 0x400100a },
        { &CJXPixmapFrame::LoadWhitePopupFrame, 3, 4, 4, 8, 8, 0x4001004, 0x4001001 },
        { &CJXPixmapFrame::LoadSubmenuFrame, 4, 8, 8, 9, 12, 0x400001b, 0x4000018 },
        { &CJXPixmapFrame::LoadEditboxFrame, 5, 15, 21, 10, 10, 0x4001016, 0x4001013 },
        { &CJXPixmapFrame::LoadSelectionFrame, 6, 3, 2, 3, 3, 0x400101f, 0x400101c },
        { &CJXPixmapFrame::LoadTransparentSelectionFrame, 7, 3, 2, 3, 3, 0x400102a, 0x4001027 },
        { &CJXPixmapFrame::LoadHintInfoFrame, 8, 7, 37, 7, 3, 0x4001033, 0x4001030 },
        { &CJXPixmapFrame::LoadHintInfo2Frame, 19, 7, 37, 7, 3, 0x4001079, 0x4001076 },
        { &CJXPixmapFrame::LoadHintWarningFrame, 9, 7, 37, 7, 3, 0x400103c, 0x4001039 },
        { &CJXPixmapFrame::LoadHintErrorFrame, 10, 7, 37, 7, 3, 0x4001045, 0x4001042 },
        { &CJXPixmapFrame::LoadLaserSetupFrame, 11, 7, 7, 7, 7, 0x400104e, 0x400104b },
        { &CJXPixmapFrame::LoadSensorSelectionFrame, 12, 9, 40, 9, 8, 0x4001060, 0x400105d },
        { &CJXPixmapFrame::LoadDialGaugeSelectionFrame, 13, 9, 40, 9, 8, 0x4001074, 0x400105d },
        { &CJXPixmapFrame::LoadAveragingFrame, 14, 9, 42, 9, 8, 0x4001057, 0x4001054 },
        { &CJXPixmapFrame::LoadTableBackgroundFrame, 15, 3, 3, 9, 8, 0x900d004, 0x900d001 },
        { &CJXPixmapFrame::LoadTitledPopupFrame, 16, 12, 28, 10, 9, 0x400106f, 0x400106c },
        { &CJXPixmapFrame::LoadGyrentaSensorSelectionFrame, 17, 9, 40, 9, 8, 0x400107e, 0x400105d },
        { &CJXPixmapFrame::LoadNewGyrentaSensorSelectionFrame, 18, 9, 40, 9, 8, 0x400107f, 0x400105d },
    };
    for (const Case& c : cases) {
        // Each row gets a fresh frame, since a loaded frame keeps its kind; before any load the
        // kind is 1.
        CJXPixmapFrame frame;
        EXPECT_EQ(frame.GetType(), 1);
        // Calls the loader through the member pointer. The type streamed into each failure message
        // names the row that failed.
        EXPECT_TRUE((frame.*c.load)()) << c.type;
        EXPECT_EQ(frame.GetType(), c.type);
        EXPECT_EQ(frame.GetLeftMargin(), c.left) << c.type;
        EXPECT_EQ(frame.GetTopMargin(), c.top) << c.type;
        EXPECT_EQ(frame.GetRightMargin(), c.right) << c.type;
        EXPECT_EQ(frame.GetBottomMargin(), c.bottom) << c.type;
        // Stored left, right, top, bottom.
        EXPECT_EQ(frame.m_aiMargins[1], c.right) << c.type;
        EXPECT_EQ(frame.m_aiMargins[2], c.top) << c.type;
        // Equal QPixmap cache keys show the frame shares the pixmap data the scheme gives for that
        // id, rather than holding a separate picture.
        EXPECT_EQ(frame.GetComponent(CJXPixmapFrame::TOP_LEFT).cacheKey(),
            CDSDisplayScheme::GetPixmap(c.topLeft).cacheKey())
            << c.type;
        EXPECT_EQ(frame.GetComponent(CJXPixmapFrame::CENTRE).cacheKey(),
            CDSDisplayScheme::GetPixmap(c.centre).cacheKey())
            << c.type;
    }
    // The named constants must agree with the rows above: 21 and 28 are the editbox and titled
    // popup top margins, and 12 is the titled popup's left margin.
    EXPECT_EQ(CJXPixmapFrame::MARGIN_EDITBOX_TOP, 21);
    EXPECT_EQ(CJXPixmapFrame::MARGIN_TITLEDPOPUP_LEFT, 12);
    EXPECT_EQ(CJXPixmapFrame::MARGIN_TITLEDPOPU_TOP, 28);
    EXPECT_EQ(CJXPixmapFrame::MARGIN_RESULTSSTATISTICS_RIGHT, 9);
    EXPECT_EQ(CJXPixmapFrame::MARGIN_SENSORSELECTION_TOP, 40);
    EXPECT_EQ(CJXPixmapBar::MARGIN_YELLOW_RIGHT, 1);
    EXPECT_EQ(CJXPixmapBar::MARGIN_BLUE_RIGHT, 1);
    EXPECT_EQ(CJXPixmapBar::MARGIN_LARGE_RIGHT, 0);
    EXPECT_EQ(CJXPixmapBar::TABLEROW_LEFT, 0);
}

TEST_F(PixmapFrameTest, WhitePopupComposesItsPiecesInPlace)
{
    WriteWhitePieces();
    CJXPixmapFrame frame;
    ASSERT_TRUE(frame.LoadWhitePopupFrame());
    QImage image = Canvas(220, 110);
    {
        QPainter painter(&image);
        // The frame fills x 10 to 209 and y 5 to 104. With margins 4, 4, 8 and 8 the centre runs
        // over x 14 to 201 and y 9 to 96, and the edges stretch between the corners.
        frame.Paint(painter, QRect(10, 5, 200, 100));
    }
    const auto& p = PIXMAP_FRAME_WHITE_PIECES;
    struct Case {
        int x, y;
        QColor colour;
    } cases[] = {
        { 10, 5, p[0].colour },
        { 13, 8, p[0].colour }, // top-left 4 x 4
        { 14, 5, p[3].colour },
        { 201, 8, p[3].colour }, // top edge up to the top-right corner
        { 202, 5, p[5].colour },
        { 209, 8, p[5].colour }, // top-right 8 x 4
        { 10, 9, p[1].colour },
        { 13, 96, p[1].colour }, // left edge down to the bottom-left corner
        { 10, 97, p[2].colour },
        { 13, 104, p[2].colour }, // bottom-left 4 x 8
        { 14, 97, p[4].colour },
        { 201, 104, p[4].colour }, // bottom edge
        { 202, 9, p[6].colour },
        { 209, 96, p[6].colour }, // right edge
        { 202, 97, p[7].colour },
        { 209, 104, p[7].colour }, // bottom-right
        { 14, 9, p[8].colour },
        { 201, 96, p[8].colour }, // centre
        { 9, 5, QColor(Qt::transparent) },
        { 210, 104, QColor(Qt::transparent) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(image, c.x, c.y), c.colour) << c.x << "," << c.y;

    CDSPixmapCache cache;
    // Painting left the composed 200 x 100 picture in the shared cache under the white popup's key
    // for that size.
    ASSERT_TRUE(cache.Contains(0x1321903));
    EXPECT_EQ(cache.Take(0x1321903).size(), QSize(200, 100));
}

TEST_F(PixmapFrameTest, ASizePaintedBeforeComesFromTheCache)
{
    WriteWhitePieces();
    WriteFrame(0x400100d, 0x400100b, 0x400100c, 0x4001011, 0x4001009, 0x4001010, 0x400100e, 0x400100f,
        0x400100a, QColor(250, 240, 150));
    CJXPixmapFrame white;
    ASSERT_TRUE(white.LoadWhitePopupFrame());
    QImage image = Canvas(200, 100);
    {
        QPainter painter(&image);
        // The first paint composes the white popup and stores the result in the cache.
        white.Paint(painter, QRect(0, 0, 200, 100));
    }
    // What the cache holds under the key is what a second frame draws.
    CDSPixmapCache cache;
    QPixmap marker(200, 100);
    marker.fill(QColor(1, 2, 3));
    // Overwriting the entry with a flat marker shows whether the next frame of the same kind and
    // size recomposes its pieces or copies the cached picture.
    cache.Insert(0x1321903, marker);
    CJXPixmapFrame second;
    second.LoadWhitePopupFrame();
    {
        QPainter painter(&image);
        second.Paint(painter, QRect(0, 0, 200, 100));
    }
    // The second white frame drew the marker, so it read the cache and not its pieces.
    EXPECT_EQ(At(image, 100, 50), QColor(1, 2, 3));

    // Another type composes its own.
    CJXPixmapFrame yellow;
    ASSERT_TRUE(yellow.LoadYellowPopupFrame());
    {
        QPainter painter(&image);
        yellow.Paint(painter, QRect(0, 0, 200, 100));
    }
    // The yellow frame's key differs, so at the same size it composes its own yellow pieces.
    EXPECT_EQ(At(image, 100, 50), QColor(250, 240, 150));
}

TEST_F(PixmapFrameTest, FadedFrameIsComposedAtEveryPaint)
{
    WriteWhitePieces();
    CJXPixmapFrame frame;
    frame.LoadWhitePopupFrame();
    QImage opaque = Canvas(200, 100);
    {
        QPainter painter(&opaque);
        frame.Paint(painter, QRect(0, 0, 200, 100));
    }
    CDSPixmapCache cache;
    // Remembers which pixmap data the cache holds, for the comparison after the faded paints.
    const qint64 cachedKey = cache.Take(0x1321903).cacheKey();

    // Below full opacity, Paint draws a faded picture.
    frame.SetOpacity(128);
    // Two runs check that the second faded paint is as faded as the first.
    for (int run = 0; run < 2; ++run) {
        QImage faded = Canvas(200, 100);
        {
            QPainter painter(&faded);
            frame.Paint(painter, QRect(0, 0, 200, 100));
        }
        // 128 out of 255 is allowed to come back off by 1, for rounding in the alpha blend.
        EXPECT_NEAR(faded.pixelColor(100, 50).alpha(), 128, 1);
        EXPECT_NEAR(faded.pixelColor(0, 0).alpha(), 128, 1);
    }
    // The cache still holds the same pixmap, fully opaque, so the faded paints did not write into
    // it.
    EXPECT_EQ(cache.Take(0x1321903).cacheKey(), cachedKey);
    EXPECT_EQ(cache.Take(0x1321903).toImage().pixelColor(100, 50).alpha(), 255);

    // Values outside 0 to 255 are clamped to the nearest end.
    frame.SetOpacity(300);
    EXPECT_EQ(frame.GetOpacity(), 255);
    frame.SetOpacity(-5);
    EXPECT_EQ(frame.GetOpacity(), 0);
}

TEST_F(PixmapFrameTest, BothInformationHintsShowTheirOwnPictures)
{
    WriteFrame(0x4001033, 0x4001031, 0x4001032, 0x4001037, 0x400102f, 0x4001036, 0x4001034, 0x4001035,
        0x4001030, QColor(10, 20, 30));
    WriteFrame(0x4001079, 0x4001077, 0x4001078, 0x400107d, 0x4001075, 0x400107c, 0x400107a, 0x400107b,
        0x4001076, QColor(40, 50, 60));
    CJXPixmapFrame first;
    CJXPixmapFrame second;
    first.LoadHintInfoFrame();
    second.LoadHintInfo2Frame();
    QImage image = Canvas(120, 60);
    {
        QPainter painter(&image);
        first.Paint(painter, QRect(0, 0, 120, 60));
    }
    EXPECT_EQ(At(image, 60, 30), QColor(10, 20, 30));
    {
        QPainter painter(&image);
        // Both hints are painted at 120 x 60 over the same image. The second shows its own colour,
        // so the two kinds do not share a cache entry at that size.
        second.Paint(painter, QRect(0, 0, 120, 60));
    }
    EXPECT_EQ(At(image, 60, 30), QColor(40, 50, 60));
}

// The shipped hint frames carry their sign in the title band, clear of the
// frame's left border, and the left column joins without seams below it.
TEST_F(PixmapFrameTest, TheShippedHintsShowTheirSignInsideTheBubble)
{
    k4test::UseGeneratedData();
    // Restarting the scheme makes it load the generated pictures instead of any written by the
    // fixture.
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    for (bool (CJXPixmapFrame::*load)() : { &CJXPixmapFrame::LoadHintInfoFrame, &CJXPixmapFrame::LoadHintInfo2Frame,
             &CJXPixmapFrame::LoadHintWarningFrame, &CJXPixmapFrame::LoadHintErrorFrame }) {
        CJXPixmapFrame frame;
        ASSERT_TRUE((frame.*load)());
        SCOPED_TRACE(frame.GetType());
        // The three left pieces must be equally wide, or the left column would show steps.
        const int left = frame.GetComponent(CJXPixmapFrame::TOP_LEFT).width();
        EXPECT_EQ(frame.GetComponent(CJXPixmapFrame::LEFT).width(), left);
        EXPECT_EQ(frame.GetComponent(CJXPixmapFrame::BOTTOM_LEFT).width(), left);
        QImage image = Canvas(120, 60);
        {
            QPainter painter(&image);
            frame.Paint(painter, QRect(0, 0, 120, 60));
        }
        // The band's colour a little right of the sign; the sign is what
        // differs from it in the band, off the border lines.
        const QColor band = At(image, 60, 20);
        QRect sign;
        // Rows 3 to top margin minus 4 and columns 2 to 59 stay off the border lines. Every pixel
        // there that differs from the band colour grows the sign's bounding rectangle; for a top
        // margin of 37 the rows are 3 to 33.
        for (int y = 3; y < frame.GetTopMargin() - 3; ++y)
            for (int x = 2; x < 60; ++x)
                if (At(image, x, y) != band)
                    sign |= QRect(x, y, 1, 1);
        ASSERT_FALSE(sign.isEmpty());
        // At least 5 pixels from the left keeps the sign clear of the border, and 10 rows is the
        // least height the sign must have.
        EXPECT_GE(sign.left(), 5) << sign.left();
        EXPECT_GE(sign.height(), 10) << sign.height();
        // Below the band the left column is plain fill besides its border.
        EXPECT_EQ(At(image, 10, 45), At(image, 60, 45));
    }
}

TEST_F(PixmapFrameTest, MissingPiecesShowPictureZero)
{
    {
        WritePicture(0x4001004, QSize(4, 4), Qt::red);
        // Only the top-left picture exists properly: the centre file holds bytes that are no
        // image, and the other seven are not written.
        ASSERT_TRUE(k4test::WriteFile(m_data + "/images/mv_popupwhitecenter.png", "garbage"));
        CJXPixmapFrame frame;
        // A failed load still sets the kind, 3, and keeps the pieces it did get.
        EXPECT_FALSE(frame.LoadWhitePopupFrame());
        EXPECT_EQ(frame.GetType(), 3);
        QImage image = Canvas(40, 30);
        {
            QPainter painter(&image);
            frame.Paint(painter, QRect(0, 0, 40, 30));
        }
        EXPECT_EQ(At(image, 0, 0), QColor(Qt::red));
        // Every piece that could not be loaded draws as picture 0, whose colour the fixture's
        // NullColour gives.
        EXPECT_EQ(At(image, 20, 15), NullColour());
        EXPECT_EQ(At(image, 39, 29), NullColour());
    }

    // Without picture 0 as well the frame paints nothing, and does not fail.
    CDSDisplayScheme::RemoveScheme();
    // With picture 0's file removed and the scheme restarted, nothing can take the place of the
    // missing pieces.
    ASSERT_TRUE(QFile::remove(m_data + "/images/jxnullbitmap.png"));
    CDSDisplayScheme::InitScheme();
    CJXPixmapFrame empty;
    EXPECT_FALSE(empty.LoadYellowPopupFrame());
    QImage blank = Canvas(40, 30);
    {
        QPainter painter(&blank);
        empty.Paint(painter, QRect(0, 0, 40, 30));
    }
    // The frame then paints nothing and leaves the canvas transparent.
    EXPECT_EQ(At(blank, 20, 15), QColor(Qt::transparent));
}

TEST_F(PixmapFrameTest, BarIsCachedByWidthAndCentredInAnyHeight)
{
    WritePicture(0x3000021, QSize(6, 28), Qt::red);
    WritePicture(0x3000022, QSize(8, 28), Qt::green);
    WritePicture(0x3000023, QSize(6, 28), Qt::blue);
    CJXPixmapBar bar;
    ASSERT_TRUE(bar.LoadSelectedTableRow());
    EXPECT_EQ(bar.GetType(), 6);
    QImage image = Canvas(220, 100);
    {
        QPainter painter(&image);
        // The 6-wide left piece lands at x 10 to 15, the 8-wide middle stretches over 16 to 203,
        // and the right piece covers 204 to 209; nothing is drawn outside the rectangle.
        bar.Paint(painter, QRect(10, 0, 200, 28));
    }
    EXPECT_EQ(At(image, 10, 0), QColor(Qt::red));
    EXPECT_EQ(At(image, 15, 27), QColor(Qt::red));
    EXPECT_EQ(At(image, 16, 10), QColor(Qt::green));
    EXPECT_EQ(At(image, 203, 10), QColor(Qt::green));
    EXPECT_EQ(At(image, 204, 10), QColor(Qt::blue));
    EXPECT_EQ(At(image, 209, 10), QColor(Qt::blue));
    EXPECT_EQ(At(image, 210, 10), QColor(Qt::transparent));

    CDSPixmapCache cache;
    ASSERT_TRUE(cache.Contains(0x200C806));
    QPixmap marker(200, 28);
    marker.fill(QColor(1, 2, 3));
    // A marker of the same width replaces the cached bar. Painting at height 40 then draws it, so
    // the different height does not stop the cached picture from being used.
    cache.Insert(0x200C806, marker);
    {
        QPainter painter(&image);
        bar.Paint(painter, QRect(10, 50, 200, 40));
    }
    // (40 - 28) / 2 = 6 below the rectangle's top.
    EXPECT_EQ(At(image, 100, 55), QColor(Qt::transparent));
    EXPECT_EQ(At(image, 100, 56), QColor(1, 2, 3));
    EXPECT_EQ(At(image, 100, 83), QColor(1, 2, 3));
    EXPECT_EQ(At(image, 100, 84), QColor(Qt::transparent));
}

TEST_F(PixmapFrameTest, BarReachesOutByItsMargins)
{
    WritePicture(0x4000024, QSize(6, 20), Qt::red);
    WritePicture(0x4000025, QSize(8, 20), Qt::green);
    WritePicture(0x4000026, QSize(6, 20), Qt::blue);
    CJXPixmapBar bar;
    ASSERT_TRUE(bar.LoadYellowSelectionFrame());
    QImage image = Canvas(120, 20);
    {
        QPainter painter(&image);
        bar.Paint(painter, QRect(0, 0, 100, 20));
    }
    // The yellow bar ends at x 100 although the rectangle ends at 99, because it reaches out by
    // MARGIN_YELLOW_RIGHT, which is 1.
    EXPECT_EQ(At(image, 100, 10), QColor(Qt::blue));
    EXPECT_EQ(At(image, 101, 10), QColor(Qt::transparent));

    // Missing pictures: false, picture 0 in their place.
    CJXPixmapBar missing;
    EXPECT_FALSE(missing.LoadBlueSelectionFrame());
    EXPECT_EQ(missing.GetHeight(), 8);
}

TEST(LayeredWidgetTest, HooksRunInOrderAndLayersOnlyWhenNeeded)
{
    PixmapFrameLayered widget;
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    // With fast redraw off, DrawFast calls the three hooks straight onto the painter, in drawing
    // order.
    widget.SetFastRedrawEnabled(false);
    {
        QPainter painter(&image);
        widget.DrawFast(painter);
    }
    EXPECT_EQ(widget.calls, QStringList({ "background", "dynamic", "foreground" }));

    widget.SetFastRedrawEnabled(true);
    // Clearing the flag shows that empty layers are drawn anyway.
    widget.m_bRedrawLayers = false;
    widget.calls.clear();
    {
        QPainter painter(&image);
        widget.DrawFast(painter);
    }
    // The layers were empty: a new size draws them whatever the flag says.
    EXPECT_EQ(widget.calls, QStringList({ "background", "foreground", "dynamic" }));
    ASSERT_NE(widget.GetBackgroundLayer(), nullptr);
    EXPECT_EQ(widget.GetBackgroundLayer()->size(), QSize(20, 10));
    // Drawing the layers clears the flag again.
    EXPECT_FALSE(widget.m_bRedrawLayers);
    // Background, then the live part, then the foreground layer on top.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(Qt::blue));

    widget.calls.clear();
    {
        QPainter painter(&image);
        widget.DrawFast(painter);
    }
    // Same size and the flag clear: both layers are reused and only the dynamic content is drawn.
    EXPECT_EQ(widget.calls, QStringList({ "dynamic" }));

    widget.size = QSize(30, 12);
    widget.calls.clear();
    {
        QPainter painter(&image);
        widget.DrawFast(painter);
    }
    EXPECT_EQ(widget.calls, QStringList({ "background", "foreground", "dynamic" }));
    EXPECT_EQ(widget.GetBackgroundLayer()->size(), QSize(30, 12));
    EXPECT_EQ(widget.GetForegroundLayer()->size(), QSize(30, 12));

    // Setting the flag forces both layers to be redrawn even at an unchanged size.
    widget.m_bRedrawLayers = true;
    widget.calls.clear();
    {
        QPainter painter(&image);
        widget.DrawFast(painter);
    }
    EXPECT_EQ(widget.calls, QStringList({ "background", "foreground", "dynamic" }));

    // Switched off the layers stay.
    widget.SetFastRedrawEnabled(false);
    // Turning fast redraw off does not free the layers.
    EXPECT_NE(widget.GetBackgroundLayer(), nullptr);
}
