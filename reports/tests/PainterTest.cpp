/*
 * Tests for CPSPainter run against the fixture's printer, plain images and preview pictures. Most
 * tests bind a painter to a device and turn drawing on with ReportsEnablePainting. They then draw,
 * and end the device painter so the image can be read. Finally they check pixels, page numbers or
 * the PDF the printer wrote. UsePage sets the current printer's page and margin, and the painter
 * takes its usable size from that printer whatever device it draws on.
 */
#include "reports/tests/ReportsFixture.h"

#include "frame/widgets/CJXPainter.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QRgb>

using PainterTest = ReportsFixture;

// Each expected size is the page less the margin on both sides, and the height a further 50: 1050
// − 2·20 − 50 = 960 and 500 − 2·20 = 460, while the 80-high page leaves 80 − 20 − 50 = 10.
TEST_F(PainterTest, PageSizeComesFromTheCurrentPrinterLessTheBottomReserve)
{
    struct Case {
        QSizeF page;
        qreal margin;
        int height;
        int width;
    } cases[] = {
        { QSizeF(500, 1050), 0, 1000, 500 },
        { QSizeF(500, 1050), 20, 960, 460 },
        { QSizeF(300, 80), 10, 10, 280 },
    };
    QImage image = ReportsWhiteImage(50, 50);
    // Both the image-bound and the unbound painter report the printer's size, not the 50×50
    // image's.
    CPSPainter onImage(&image, false);
    CPSPainter unbound;
    for (const Case& c : cases) {
        UsePage(c.page, c.margin);
        // Whatever the painter draws on.
        EXPECT_EQ(onImage.GetDeviceHeight(), c.height) << c.page.height();
        EXPECT_EQ(onImage.GetDeviceWidth(), c.width) << c.page.width();
        EXPECT_EQ(unbound.GetDeviceHeight(), c.height);
        // The box's top lies 10 above the device height: adding 10 lands exactly on it and still
        // fits, while adding 11 goes one past.
        EXPECT_FALSE(onImage.ExceedsPage(QRect(0, c.height - 10, 5, 5), 10));
        EXPECT_TRUE(onImage.ExceedsPage(QRect(0, c.height - 10, 5, 5), 11));
    }
    // A4 at the resolution of a print run.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // The width follows A4's 210 mm at 170 dots per inch, about 1405 dots, and the height of 297
    // mm gives 1988 before the 50 reserve is taken off.
    printer->setResolution(170);
    EXPECT_EQ(onImage.GetDeviceWidth(), 1405);
    EXPECT_EQ(onImage.GetDeviceHeight(), 1988 - 50);
}

TEST_F(PainterTest, WithoutCurrentPrinterNothingFitsAndPrinterBreaksFail)
{
    RemoveCurrentPrinter();
    ASSERT_EQ(CPSPainter::CurrentPrinter(), nullptr);
    // The report screens hand the current printer to the painter.
    CPSPainter painter(CPSPainter::CurrentPrinter(), false);
    // With no printer both sizes are −1, so ExceedsPage reports even a 1×1 box at the origin as
    // too large.
    EXPECT_EQ(painter.GetDeviceHeight(), -1);
    EXPECT_EQ(painter.GetDeviceWidth(), -1);
    EXPECT_TRUE(painter.ExceedsPage(QRect(0, 0, 1, 1), 0));
    // Preview needs the page size: nothing changes.
    EXPECT_TRUE(painter.EnablePreviewMode(true));
    EXPECT_FALSE(painter.IsPreview());
    EXPECT_TRUE(painter.GetPagePictures().isEmpty());

    ReportsEnablePainting(painter);
    // While painting, a break with no printer fails and the page number stays 1.
    EXPECT_FALSE(painter.BreakPage());
    EXPECT_EQ(painter.GetPageNumber(), 1);
    // A measuring pass still counts.
    painter.SetPainting(false);
    EXPECT_TRUE(painter.BreakPage());
    EXPECT_EQ(painter.GetPageNumber(), 2);
    // EndPrinting keeps the number of pages reached, 2, as the count and resets the current page
    // number to 0.
    painter.EndPrinting();
    EXPECT_EQ(painter.GetPageCount(), 2);
    EXPECT_EQ(painter.GetPageNumber(), 0);
}

TEST_F(PainterTest, BackgroundsAreGreyWithoutColourPrinting)
{
    // The grey values match qGray's weighting of 11, 16 and 5 over 32: red gives 255·11/32 = 87,
    // and (255, 255, 127) gives (2805 + 4080 + 635)/32 = 235.
    struct Case {
        QColor colour;
        int grey;
    } cases[] = {
        { QColor(255, 0, 0), 87 },
        { QColor(0, 255, 0), 127 },
        { QColor(0, 0, 255), 39 },
        { QColor(255, 255, 127), 235 },
        { QColor(255, 255, 255), 255 },
        { QColor(0, 0, 0), 0 },
    };
    for (const Case& c : cases) {
        for (const bool colourPrinting : { false, true }) {
            QImage image = ReportsWhiteImage(120, 60);
            CPSPainter painter(&image, false);
            ReportsEnablePainting(painter);
            painter.SetColorPrinting(colourPrinting);
            // The box spans x 10–89 and y 20–49, and a single right-top aligned character leaves
            // its lower corners, (11, 45) and (89, 49), as pure background.
            painter.DrawTextWithBackground(10, 20, 80, 30, Qt::AlignRight | Qt::AlignTop, QStringLiteral("x"), c.colour);
            // Ending the device painter flushes the drawing into the image before its pixels are
            // read.
            painter.GetDevicePainter()->end();
            const QRgb expected = colourPrinting ? c.colour.rgb() : qRgb(c.grey, c.grey, c.grey);
            EXPECT_EQ(image.pixel(11, 45), expected) << c.colour.name().toStdString() << colourPrinting;
            EXPECT_EQ(image.pixel(89, 49), expected);
            // Opaque box exactly: nothing outside it.
            EXPECT_EQ(image.pixel(9, 45), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(90, 45), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(50, 19), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
        }
    }
}

TEST_F(PainterTest, TextIsClippedToItsBox)
{
    QImage image = ReportsWhiteImage(200, 60);
    CPSPainter painter(&image, false);
    ReportsEnablePainting(painter);
    QFont font(QStringLiteral("unicode"), 20);
    painter.SetFont(font);
    // A text far wider and taller than its box.
    painter.DrawTextWithBackground(20, 20, 30, 8, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WWWWWWWW"),
        Qt::yellow);
    painter.GetDevicePainter()->end();
    // Every pixel outside the 30×8 box must stay white and at least one inside must be dark, so
    // the text was drawn but clipped.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool inBox = x >= 20 && x < 50 && y >= 20 && y < 28;
            if (!inBox) {
                ASSERT_EQ(pixel, qRgb(255, 255, 255)) << x << "," << y;
            } else if (qGray(pixel) < 128) {
                ++dark;
            }
        }
    EXPECT_GT(dark, 0);
}

TEST_F(PainterTest, EmptyBoxesAndDrawingOffDrawNothing)
{
    QImage image = ReportsWhiteImage(100, 100);
    const QImage white = image;
    CPSPainter painter(&image, false);
    // Never measured: drawing is off.
    painter.DrawTextWithBackground(0, 0, 50, 50, 0, QStringLiteral("A"), Qt::red);
    painter.drawPixmap(0, 0, QPixmap(10, 10));
    painter.drawRect(5, 5, 20, 20);
    painter.MoveTo(0, 0);
    painter.LineTo(99, 99);
    ReportsEnablePainting(painter);
    // Zero width, zero height and negative width each draw nothing, and neither does a null
    // pixmap, even with painting on.
    painter.DrawTextWithBackground(10, 10, 0, 30, 0, QStringLiteral("A"), Qt::red);
    painter.DrawTextWithBackground(10, 10, 30, 0, 0, QStringLiteral("A"), Qt::red);
    painter.DrawTextWithBackground(10, 10, -5, 30, 0, QStringLiteral("A"), Qt::red);
    painter.drawPixmap(10, 10, QPixmap());
    painter.GetDevicePainter()->end();
    // Comparing against the untouched copy proves that no pixel changed.
    EXPECT_EQ(image, white);
}

TEST_F(PainterTest, LinesStartAtThePenPositionAlsoAfterDrawingWasOff)
{
    QImage image = ReportsWhiteImage(100, 100);
    CPSPainter painter(&image, false);
    painter.MoveTo(10, 10);
    // Not drawn, but the pen moves on.
    painter.LineTo(10, 50);
    ReportsEnablePainting(painter);
    // The line starts at (10, 50), where the undrawn LineTo left the pen, not at (10, 10).
    painter.LineTo(80, 50);
    painter.GetDevicePainter()->end();
    // (10, 30) lies on the undrawn segment and stays white, and (81, 50) is one pixel past the
    // drawn line's end.
    EXPECT_EQ(qGray(image.pixel(10, 30)), 255);
    EXPECT_LT(qGray(image.pixel(10, 50)), 128);
    EXPECT_LT(qGray(image.pixel(45, 50)), 128);
    EXPECT_LT(qGray(image.pixel(80, 50)), 128);
    EXPECT_EQ(qGray(image.pixel(81, 50)), 255);
}

TEST_F(PainterTest, PicturesTurnOpaqueGreyWithoutColourPrinting)
{
    // The top row holds opaque red, green and blue and a red at alpha 128, and the whole second
    // row stays transparent.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(0, 0, qRgba(255, 0, 0, 255));
    source.setPixel(1, 0, qRgba(0, 255, 0, 255));
    source.setPixel(2, 0, qRgba(0, 0, 255, 255));
    source.setPixel(3, 0, qRgba(255, 0, 0, 128));
    const QPixmap picture = QPixmap::fromImage(source);

    for (const bool colourPrinting : { false, true }) {
        QImage image = ReportsWhiteImage(20, 20);
        CPSPainter painter(&image, false);
        ReportsEnablePainting(painter);
        painter.SetColorPrinting(colourPrinting);
        painter.drawPixmap(5, 6, picture);
        painter.GetDevicePainter()->end();
        // Without colour printing each pixel turns into its qGray value at full opacity, the same
        // greys the background test expects.
        if (!colourPrinting) {
            EXPECT_EQ(image.pixel(5, 6), qRgb(87, 87, 87));
            EXPECT_EQ(image.pixel(6, 6), qRgb(127, 127, 127));
            EXPECT_EQ(image.pixel(7, 6), qRgb(39, 39, 39));
            // Half transparent: its colour's grey, opaque.
            EXPECT_NEAR(qRed(image.pixel(8, 6)), 87, 2);
            EXPECT_EQ(qRed(image.pixel(8, 6)), qBlue(image.pixel(8, 6)));
            // Transparent pixels cover the page too.
            EXPECT_NE(image.pixel(5, 7), qRgb(255, 255, 255));
            EXPECT_EQ(qRed(image.pixel(5, 7)), qGreen(image.pixel(5, 7)));
        } else {
            EXPECT_EQ(image.pixel(5, 6), qRgb(255, 0, 0));
            // Drawn as it is: a transparent pixel leaves the page white.
            EXPECT_EQ(image.pixel(5, 7), qRgb(255, 255, 255));
        }
        // Columns 4 and 9 flank the 4-pixel-wide picture placed at x 5, so nothing spills sideways
        // in either mode.
        EXPECT_EQ(image.pixel(4, 6), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(9, 6), qRgb(255, 255, 255));
    }
}

TEST_F(PainterTest, ViewportMovesTheOriginWithoutScaling)
{
    QImage image = ReportsWhiteImage(300, 200);
    CPSPainter painter(&image, false);
    ReportsEnablePainting(painter);
    EXPECT_EQ(painter.GetViewport(), QRect(0, 0, 300, 200));
    // The viewport's width of 120 does not shrink the 100-wide box: it lands unscaled on x 100–199
    // and y 50–59.
    painter.SetViewport(QRect(100, 50, 120, 200));
    EXPECT_EQ(painter.GetViewport(), QRect(100, 50, 120, 200));
    painter.DrawTextWithBackground(0, 0, 100, 10, 0, QStringLiteral(" "), Qt::blue);
    painter.GetDevicePainter()->end();
    EXPECT_EQ(image.pixel(100, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(199, 59), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(200, 55), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(99, 55), qRgb(255, 255, 255));
    // Nothing bound: no viewport at all.
    CPSPainter unbound;
    EXPECT_EQ(unbound.GetViewport(), QRect());
    // Setting a viewport on a painter with no device is ignored.
    unbound.SetViewport(QRect(1, 2, 3, 4));
    EXPECT_EQ(unbound.GetViewport(), QRect());
}

TEST_F(PainterTest, TextHeightUsesTheDevicePaintersFont)
{
    QImage image = ReportsWhiteImage(200, 200);
    CPSPainter painter(&image, false);
    const QFont font(QStringLiteral("unicode"), 30);
    painter.SetFont(font);
    const QRect rect(0, 0, 60, 500);
    const QString text = QStringLiteral("word word word word");
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    // The height comes from the device painter's own font metrics, so SetFont must have reached
    // that painter.
    EXPECT_EQ(painter.GetTextHeight(rect, text, flags),
        painter.GetDevicePainter()->fontMetrics().boundingRect(rect, flags, text).height());
    // Wrapped onto several lines of that font.
    EXPECT_GE(painter.GetTextHeight(rect, text, flags), 3 * QFontMetrics(font, &image).lineSpacing());
    // With TextSingleLine added, the height still equals what metrics built for the image give for
    // the same flags.
    EXPECT_EQ(painter.GetTextHeight(rect, text, flags | Qt::TextSingleLine),
        QFontMetrics(font, &image).boundingRect(rect, flags | Qt::TextSingleLine, text).height());
}

TEST_F(PainterTest, PreviewDrawsOnePicturePerPage)
{
    // With margin 0, each page picture is the full 200×300 page rather than the device height with
    // its 50 reserve.
    UsePage(QSizeF(200, 300), 0);
    CPSPainter painter(printer, false);
    ReportsEnablePainting(painter);

    ASSERT_TRUE(painter.EnablePreviewMode(true));
    painter.SetFont(QFont(QStringLiteral("unicode"), 17));
    EXPECT_TRUE(painter.IsPreview());
    // Turning preview on starts one picture for page 1.
    ASSERT_EQ(painter.GetPagePictures().count(), 1u);
    EXPECT_EQ(painter.GetPagePictures()[0]->size(), QSize(200, 300));
    // Enabling again while on changes nothing.
    EXPECT_TRUE(painter.EnablePreviewMode(true));
    EXPECT_EQ(painter.GetPagePictures().count(), 1u);
    painter.DrawTextWithBackground(0, 0, 20, 20, 0, QStringLiteral(" "), Qt::red);

    // In preview, BreakPage adds a picture and moves to page 2.
    ASSERT_TRUE(painter.BreakPage());
    EXPECT_EQ(painter.GetPageNumber(), 2);
    ASSERT_EQ(painter.GetPagePictures().count(), 2u);
    // The font goes on to the next page, its points counted as units.
    EXPECT_EQ(painter.GetFont().pixelSize(), 17);
    painter.DrawTextWithBackground(0, 0, 20, 20, 0, QStringLiteral(" "), Qt::blue);

    // Turning preview off returns the page number to 1 but keeps both pictures.
    ASSERT_TRUE(painter.EnablePreviewMode(false));
    EXPECT_FALSE(painter.IsPreview());
    EXPECT_EQ(painter.GetPageNumber(), 1);
    ASSERT_EQ(painter.GetPagePictures().count(), 2u);
    // Each picture holds only its own page's drawing: red on the first, blue on the second.
    EXPECT_EQ(painter.GetPagePictures()[0]->toImage().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(painter.GetPagePictures()[0]->toImage().pixel(50, 50), qRgb(255, 255, 255));
    EXPECT_EQ(painter.GetPagePictures()[1]->toImage().pixel(5, 5), qRgb(0, 0, 255));

    // A new preview starts without the old pages.
    ASSERT_TRUE(painter.EnablePreviewMode(true));
    ASSERT_EQ(painter.GetPagePictures().count(), 1u);
    EXPECT_EQ(painter.GetPagePictures()[0]->toImage().pixel(5, 5), qRgb(255, 255, 255));
    ASSERT_TRUE(painter.EnablePreviewMode(false));
}

TEST_F(PainterTest, PrinterPagesBreakOnThePrinter)
{
    CPSPainter painter(printer, false);
    ReportsEnablePainting(painter);
    painter.DrawTextWithBackground(10, 10, 200, 40, 0, QStringLiteral("first page"), Qt::white);
    // On a printer each break starts a new PDF page, so two breaks make three pages.
    ASSERT_TRUE(painter.BreakPage());
    painter.DrawTextWithBackground(10, 10, 200, 40, 0, QStringLiteral("second page"), Qt::white);
    ASSERT_TRUE(painter.BreakPage());
    EXPECT_EQ(painter.GetPageNumber(), 3);
    painter.EndPrinting();
    EXPECT_EQ(painter.GetPageCount(), 3);
    EXPECT_EQ(painter.GetPageNumber(), 0);
    EXPECT_EQ(ReportsPdfPages(PdfPath()), 3);
    // The PDF's second page holds only the text drawn after the first break.
    EXPECT_TRUE(ReportsPdfText(PdfPath(), 2).contains("second page"));
    EXPECT_FALSE(ReportsPdfText(PdfPath(), 2).contains("first page"));
}

TEST_F(PainterTest, APdfPrinterWithoutAFileIsNotPaintedOnAndStaysUsable)
{
    // What Qt makes of a printer name it does not know: its PDF engine with
    // no file. Beginning there would leave the printer busy for good.
    const QString file = printer->outputFileName();
    // Clearing the file name while the PDF format is set gives the case described above.
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::PdfFormat);
    {
        CPSPainter painter(printer, false);
        // A device painter exists but has not begun on the printer.
        ASSERT_NE(painter.GetDevicePainter(), nullptr);
        EXPECT_FALSE(painter.GetDevicePainter()->isActive());
    }
    // The next report, with a file, is written.
    printer->setOutputFileName(file);
    CPSPainter painter(printer, false);
    ASSERT_TRUE(painter.GetDevicePainter()->isActive());
    ReportsEnablePainting(painter);
    painter.DrawTextWithBackground(10, 10, 200, 40, 0, QStringLiteral("written"), Qt::white);
    painter.EndPrinting();
    EXPECT_TRUE(ReportsPdfText(PdfPath(), 1).contains("written"));
}
