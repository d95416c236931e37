#include "apps/flat/report/CFLReportResultsGraphical.h"

#include "apps/flat/views/CFLHeightScale.h"
#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "frame/widgets/CJXPainter.h"
#include "reports/CPSPainter.h"
#include "reports/CRSection.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <memory>

CFLReportResultsGraphical::CFLReportResultsGraphical(CRElement* parent)
    : CLVReportResultsGraphical(parent)
{
}

CFLReportResultsGraphical::~CFLReportResultsGraphical() = default;

void CFLReportResultsGraphical::DrawResultsPicture(CPSPainter& painter)
{
    if (!HasCurrentGrid() || !painter.GetDevicePainter())
        return;
    const int w = Room(painter.GetViewport().width());
    if (w <= 0)
        return;
    const int scale = PrintScale(painter);
    const SHeightKey key = HeightKey(painter);
    const QSize size = PictureSize(painter, w, key);
    const int height = std::max(size.height(), key.size.height());
    std::unique_ptr<CFLSurfaceResultWidget> surface(new CFLSurfaceResultWidget(nullptr, Qt::WindowFlags()));
    if (ExceedsPage(m_nCurrentY + height, painter))
        BreakPage(painter);
    // Drawn smaller and enlarged pixel by pixel, so that its values and
    // names can be read; a plate too tall for the width stands centred with
    // its key.
    surface->resize(size.width() / scale, size.height() / scale);
    QPixmap picture = surface->GrabPixmap();
    if (scale > 1)
        picture = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int gap = key.IsEmpty() ? 0 : KEY_GAP * scale;
    const int whole = picture.width() + gap + key.size.width();
    const int x = whole < w ? (w - whole) / 2 : 0;
    const int y = m_nCurrentY;
    DrawPixmap(x, y, painter, picture, TEXT_FLAGS, false);
    if (!key.IsEmpty())
        DrawHeightKey(painter, key, x + picture.width() + gap, y);
    painter.MoveCurrentY(height);
    m_nCurrentY = y + height;
}

// As wide as the area beside the key and as high as the plate needs, at
// most half a page.
QSize CFLReportResultsGraphical::PictureSize(CPSPainter& painter, int width, const SHeightKey& key) const
{
    const int scale = PrintScale(painter);
    if (!key.IsEmpty())
        width = std::max(0, width - KEY_GAP * scale - key.size.width());
    const int highest = std::max(1, painter.GetDeviceHeight() / 2);
    return CFLSurfaceResultWidget::PictureSize(width / scale, highest / scale) * scale;
}

int CFLReportResultsGraphical::GetBlockHeight(CPSPainter& painter, int width) const
{
    if (!HasCurrentGrid())
        return 0;
    const SHeightKey key = HeightKey(painter);
    return std::max(PictureSize(painter, Room(width), key).height(), key.size.height());
}

CFLReportResultsGraphical::SHeightKey CFLReportResultsGraphical::HeightKey(CPSPainter& painter) const
{
    SHeightKey key;
    key.limits = CFLHeightScale::GetLimitTexts();
    if (key.limits.isEmpty())
        return key;
    key.unit = CFLHeightScale::GetUnitText();
    key.scale = PrintScale(painter);
    // The section's font, whatever the painter holds while the section asks
    // for the height it keeps with its title.
    const auto* section = qobject_cast<const CRSection*>(parent());
    key.font = CPSPainter::InDeviceUnits(section ? section->GetFont() : painter.GetFont());
    const int least = CJXPainter::GetTinyNumberHeight() * key.scale;
    if (key.font.pixelSize() < least)
        key.font.setPixelSize(least);
    const QPainter* device = painter.GetDevicePainter();
    const QFontMetrics metrics = device && device->device() ? QFontMetrics(key.font, device->device())
                                                            : QFontMetrics(key.font);
    key.textWidth = metrics.horizontalAdvance(key.unit);
    for (const QString& limit : key.limits)
        key.textWidth = std::max(key.textWidth, metrics.horizontalAdvance(limit));
    key.textHeight = metrics.height();
    key.lamp = CFLHeightScale::GetLamp(0).size() * key.scale;
    // Each limit stands on the line between two lamps: a lamp's place is
    // as high as a limit, so that the limits keep apart.
    key.cell = std::max(key.lamp.height() + 2 * key.scale, key.textHeight);
    key.size = QSize(key.lamp.width() + KEY_GAP * key.scale + key.textWidth,
        key.textHeight + key.cell / 2 + CFLHeightScale::LAMPS * key.cell);
    return key;
}

// As on the screen: the unit on top, the lamps from the highest heights
// down, and each limit right-aligned beside the line between its lamps.
void CFLReportResultsGraphical::DrawHeightKey(CPSPainter& painter, const SHeightKey& key, int x, int y)
{
    QPainter* device = painter.GetDevicePainter();
    if (!device || !device->isActive())
        return;
    const QFont kept = device->font();
    device->setFont(key.font);
    const int texts = x + key.lamp.width() + KEY_GAP * key.scale;
    const int flags = Qt::AlignRight | Qt::AlignVCenter;
    painter.drawText(texts, y, key.textWidth, key.textHeight, flags, key.unit);
    const int lamps = y + key.textHeight + key.cell / 2;
    for (int i = 0; i < CFLHeightScale::LAMPS; ++i) {
        const QPixmap lamp = CFLHeightScale::GetLamp(i).scaled(key.lamp, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawPixmap(x, lamps + i * key.cell + (key.cell - key.lamp.height()) / 2, lamp);
    }
    for (int i = 0; i < key.limits.size(); ++i) {
        const int line = lamps + (i + 1) * key.cell;
        painter.drawText(texts, line - key.textHeight / 2, key.textWidth, key.textHeight, flags, key.limits[i]);
    }
    device->setFont(kept);
}
