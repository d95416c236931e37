#include "reports/CPSPainter.h"

#include "frame/app/CJXHardwarePrinter.h"
#include "frame/widgets/CJXPainter.h"

#include <QBrush>
#include <QImage>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPrinter>
#include <QRgb>
#include <QWidget>
#include <QtGlobal>
#include <Qt>

namespace {

// What the usable page keeps free below the content, in device units.
const int kPainterPageBottomReserve = 50;

} // namespace

CPSPainter::CPSPainter()
    : m_pDevicePainter(new CJXPainter())
{
    init();
}

namespace {

// A printer Qt does not know falls back to its PDF engine without a file:
// beginning a page there fails and leaves the printer busy for good, so that
// no later report could start. Such a printer is not painted on.
QPaintDevice* PainterDevice(QPaintDevice* device)
{
    if (device && device->devType() == QInternal::Printer) {
        const auto* printer = static_cast<const QPrinter*>(device);
        if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty())
            return nullptr;
    }
    return device;
}

} // namespace

// A painter on no device (no current printer) is bound to nothing: Qt's
// painter would crash on it.
CPSPainter::CPSPainter(QPaintDevice* device, bool unclipped)
    : m_pDevicePainter(PainterDevice(device) ? new CJXPainter(device, unclipped) : new CJXPainter())
{
    init();
}

CPSPainter::CPSPainter(QPaintDevice* device, const QWidget* copyAttributes, bool unclipped)
    : m_pDevicePainter(
        PainterDevice(device) ? new CJXPainter(device, copyAttributes, unclipped) : new CJXPainter())
{
    init();
}

CPSPainter::~CPSPainter()
{
    // The painter may still paint on a page picture: end it first.
    delete m_pDevicePainter;
    m_pDevicePainter = nullptr;
    m_pReturnPainter = nullptr;
    m_PagePictures.clear();
}

bool CPSPainter::init()
{
    m_nCurrentY = 0;
    m_nPageNumber = 1;
    m_nPageCount = 0;
    m_bPreview = false;
    m_pReturnPainter = m_pDevicePainter;
    m_PagePictures.setAutoDelete(true);
    m_bColorPrinting = true;
    return true;
}

QPrinter* CPSPainter::CurrentPrinter()
{
    return CJXHardwarePrinter::GetInstance()->GetCurrentPrinter();
}

QRect CPSPainter::CurrentPageRect()
{
    const QPrinter* printer = CurrentPrinter();
    if (!printer)
        return QRect();
    // The device units in which the printer's painter draws.
    return printer->pageLayout().paintRectPixels(printer->resolution());
}

bool CPSPainter::IsDrawing() const
{
    return m_pDevicePainter && m_bPainting && m_pDevicePainter->isActive();
}

QFontMetrics CPSPainter::Metrics() const
{
    if (m_pDevicePainter && m_pDevicePainter->isActive())
        return m_pDevicePainter->fontMetrics();
    return QFontMetrics(QFont());
}

QPixmap* CPSPainter::NewPagePicture(const QRect& pageRect)
{
    QPixmap* page = new QPixmap(pageRect.size());
    page->fill(Qt::white);
    return page;
}

bool CPSPainter::BreakPage()
{
    QPrinter* printer = CurrentPrinter();
    if (!m_bPainting) {
        ++m_nPageNumber;
        return true;
    }
    if (!m_bPreview) {
        if (!printer || !printer->newPage())
            return false;
        ++m_nPageNumber;
        return true;
    }
    const QRect pageRect = CurrentPageRect();
    if (!m_pDevicePainter || pageRect.isEmpty())
        return false;
    const QFont font = GetFont();
    if (m_pDevicePainter->isActive())
        m_pDevicePainter->end();
    QPixmap* page = NewPagePicture(pageRect);
    m_PagePictures.append(page);
    m_pDevicePainter->begin(page);
    m_pDevicePainter->setFont(font);
    ++m_nPageNumber;
    return true;
}

int CPSPainter::GetTextHeight(const QRect& rect, const QString& text, int flags) const
{
    return Metrics().boundingRect(rect, flags, text).height();
}

int CPSPainter::GetTextHeight(const QRect& rect, const QString& text, int flags, int* tabs) const
{
    return Metrics().boundingRect(rect, flags, text, 0, tabs).height();
}

int CPSPainter::GetTextWidth(const QRect& rect, const QString& text, int flags) const
{
    return Metrics().boundingRect(rect, flags, text).width();
}

QString CPSPainter::ElidedText(const QString& text, int width) const
{
    return Metrics().elidedText(text, Qt::ElideMiddle, width);
}

int CPSPainter::GetDeviceHeight() const
{
    if (!CurrentPrinter())
        return -1;
    return CurrentPageRect().height() - kPainterPageBottomReserve;
}

int CPSPainter::GetDeviceWidth() const
{
    if (!CurrentPrinter())
        return -1;
    return CurrentPageRect().width();
}

bool CPSPainter::ExceedsPage(const QRect& rect, int height) const
{
    return rect.top() + height > GetDeviceHeight();
}

void CPSPainter::drawText(int x, int y, int w, int h, int flags, const QString& text)
{
    if (!IsDrawing())
        return;
    DrawTextWithBackground(x, y, w, h, flags, text, m_pDevicePainter->background().color());
}

int CPSPainter::GreyLevel(const QColor& colour)
{
    return (11 * colour.red() + 16 * colour.green() + 5 * colour.blue()) / 32;
}

void CPSPainter::DrawTextWithBackground(
    int x, int y, int w, int h, int flags, const QString& text, const QColor& colour)
{
    if (!IsDrawing() || w <= 0 || h <= 0)
        return;
    QColor fill = colour;
    if (!m_bColorPrinting) {
        const int grey = GreyLevel(colour);
        fill = QColor(grey, grey, grey);
    }
    // Drawn with the device painter itself, so a PDF keeps the text as text.
    const QRect box(x, y, w, h);
    m_pDevicePainter->save();
    m_pDevicePainter->fillRect(box, fill);
    m_pDevicePainter->setClipRect(box, Qt::IntersectClip);
    m_pDevicePainter->drawText(box, flags, text);
    m_pDevicePainter->restore();
}

void CPSPainter::drawPixmap(int x, int y, const QPixmap& picture)
{
    if (!IsDrawing() || picture.isNull())
        return;
    if (m_bColorPrinting) {
        m_pDevicePainter->drawPixmap(x, y, picture);
        return;
    }
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            const int grey = (11 * qRed(pixel[column]) + 16 * qGreen(pixel[column]) + 5 * qBlue(pixel[column])) / 32;
            pixel[column] = qRgba(grey, grey, grey, 255);
        }
    }
    m_pDevicePainter->drawImage(x, y, image);
}

void CPSPainter::drawRect(int x, int y, int w, int h)
{
    // The outline lies on the box's own outer units: Qt's outline of a
    // w-wide rectangle covers w + 1 units, and the right edge of a box as
    // wide as the page would fall off the page.
    if (IsDrawing() && w > 0 && h > 0)
        m_pDevicePainter->drawRect(x, y, w - 1, h - 1);
}

void CPSPainter::drawLine(int x1, int y1, int x2, int y2)
{
    if (IsDrawing())
        m_pDevicePainter->drawLine(x1, y1, x2, y2);
}

bool CPSPainter::EnablePreviewMode(bool enable)
{
    if (!CurrentPrinter() || m_bPreview == enable)
        return true;
    if (!m_pDevicePainter || !m_pReturnPainter)
        return false;
    if (enable) {
        const QRect pageRect = CurrentPageRect();
        if (pageRect.isEmpty())
            return false;
        if (!m_PagePictures.isEmpty())
            m_PagePictures.clear();
        QPixmap* page = NewPagePicture(pageRect);
        m_PagePictures.append(page);
        if (m_pDevicePainter->isActive())
            m_pDevicePainter->end();
        m_pDevicePainter->begin(page);
        m_bPreview = true;
        return true;
    }
    if (m_pDevicePainter->isActive())
        m_pDevicePainter->end();
    m_bPreview = false;
    m_nPageNumber = 1;
    m_pDevicePainter = m_pReturnPainter;
    return true;
}

QRect CPSPainter::GetViewport() const
{
    if (!m_pDevicePainter || !m_pDevicePainter->isActive())
        return QRect();
    return m_pDevicePainter->viewport();
}

void CPSPainter::SetViewport(const QRect& rect)
{
    if (!m_pDevicePainter || !m_pDevicePainter->isActive())
        return;
    // Same size on both sides: a narrower viewport moves the origin and
    // never scales what the elements draw.
    m_pDevicePainter->setViewport(rect);
    m_pDevicePainter->setWindow(0, 0, rect.width(), rect.height());
}

QFont CPSPainter::GetFont() const
{
    if (m_pDevicePainter && m_pDevicePainter->isActive())
        return m_pDevicePainter->font();
    return QFont();
}

QFont CPSPainter::InDeviceUnits(const QFont& font)
{
    // The report layout (row heights, column widths, caption bars) is made in
    // device units for text whose size in points is its size in units. Qt
    // would scale points to the printer's resolution (18 points are 42 units
    // at 170 dpi), and the text would overflow every cell.
    if (font.pixelSize() > 0 || font.pointSizeF() <= 0)
        return font;
    QFont sized(font);
    sized.setPixelSize(qMax(1, qRound(font.pointSizeF())));
    return sized;
}

void CPSPainter::SetFont(const QFont& font)
{
    if (m_pDevicePainter && m_pDevicePainter->isActive())
        m_pDevicePainter->setFont(InDeviceUnits(font));
}

void CPSPainter::MoveTo(int x, int y)
{
    if (!m_pDevicePainter)
        return;
    m_nPenX = x;
    m_nPenY = y;
}

void CPSPainter::LineTo(int x, int y)
{
    if (!m_pDevicePainter)
        return;
    if (IsDrawing())
        m_pDevicePainter->drawLine(m_nPenX, m_nPenY, x, y);
    m_nPenX = x;
    m_nPenY = y;
}

void CPSPainter::EndPrinting()
{
    m_nPageCount = m_nPageNumber;
    m_nPageNumber = 0;
    if (m_pDevicePainter && m_bPainting && m_pDevicePainter->isActive())
        m_pDevicePainter->end();
}
