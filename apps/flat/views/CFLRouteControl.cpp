/*
 * Shows one picture for the auto-routing setting of the current work. The constructor loads the
 * seventeen pictures into m_Pixmaps, using the same order as kRouteControlIds. On each paint,
 * CurrentPictureId turns the work's primary and secondary moves into a picture id through
 * kRoutePictures. PaintWidget then finds the slot holding that id and draws it centred. The
 * routing-off picture gets a translated caption below it when both fit, and m_rectCaption records
 * where that caption went.
 */
#include "apps/flat/views/CFLRouteControl.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelviews/CWEGridController.h"

#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

namespace {

// The order matters: entry i is the id of m_Pixmaps[i], and PIX_ROUTING_OFF indexes into this
// table.
const long kRouteControlIds[CFLRouteControl::PIXMAP_COUNT] = {
    0x09015002, 0x09015004, 0x09015003, 0x09015005, 0x09015007, 0x09015001, 0x09015006, 0x09015000, 0x0901500E,
    0x0901500F, 0x0901500C, 0x0901500D, 0x09015009, 0x09015008, 0x0901500B, 0x0901500A, 0x09015010,
};

// Picture per primary mode 0..7: (secondary matches, any other secondary).
struct SRoutePictures {
    int iMatchingSecondary;
    long lMatching;
    long lOther;
};

// The row is chosen by the primary move. For example, primary 3 with secondary 0 takes the row's
// first id, and any other secondary takes the second.
const SRoutePictures kRoutePictures[8] = {
    { 2, 0x09015002, 0x09015003 },
    { 2, 0x09015004, 0x09015005 },
    { 0, 0x09015007, 0x09015006 },
    { 0, 0x09015001, 0x09015000 },
    { 0, 0x0901500E, 0x0901500F },
    { 0, 0x0901500C, 0x0901500D },
    { 2, 0x09015009, 0x09015008 },
    { 2, 0x0901500B, 0x0901500A },
};

} // namespace

CFLRouteControl::CFLRouteControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    LoadPixmaps();
}

CFLRouteControl::~CFLRouteControl()
{
    UnloadPixmaps();
}

long CFLRouteControl::PictureId(int index)
{
    // Out-of-range indexes give 0, which matches no id in the table.
    return index >= 0 && index < PIXMAP_COUNT ? kRouteControlIds[index] : 0;
}

bool CFLRouteControl::LoadPixmaps()
{
    for (int i = 0; i < PIXMAP_COUNT; ++i)
        m_Pixmaps[i] = CDSDisplayScheme::GetPixmap(kRouteControlIds[i]);
    // This always reports success.
    return true;
}

bool CFLRouteControl::UnloadPixmaps()
{
    return true;
}

long CFLRouteControl::CurrentPictureId()
{
    // The off picture is the fallback whenever there is no controller, no work, routing is
    // disabled, or the primary move is unknown.
    const long off = kRouteControlIds[PIX_ROUTING_OFF];
    if (!CJXSingleton<CWEGridController>::CheckInstance())
        return off;
    CBWFlamiroWork* work = CJXSingleton<CWEGridController>::GetInstance()->GetWork();
    if (!work)
        return off;
    const CBWMeasurementParameters& parameters = work->GetParameters().m_MeasurementParameters;
    if (!parameters.IsAutoRoutingEnabled())
        return off;
    const int primary = int(parameters.GetPrimaryMove());
    // This guard keeps the kRoutePictures index within its eight rows.
    if (primary < 0 || primary > 7)
        return off;
    const SRoutePictures& pictures = kRoutePictures[primary];
    return int(parameters.GetSecondaryMove()) == pictures.iMatchingSecondary ? pictures.lMatching : pictures.lOther;
}

void CFLRouteControl::PaintWidget(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, QColor(Qt::transparent));
    const long id = CurrentPictureId();
    // This is a linear search for the slot holding the chosen id. If no slot matches, nothing is
    // drawn.
    for (int i = 0; i < PIXMAP_COUNT; ++i) {
        if (kRouteControlIds[i] != id)
            continue;
        const QPixmap& picture = m_Pixmaps[i];
        // Resetting on each draw stops a caption rectangle from a previous paint surviving after
        // the picture changes.
        m_rectCaption = QRect();
        if (i == PIX_ROUTING_OFF) {
            // A crossed route alone does not say that routing is off.
            QFont captionFont = font();
            captionFont.setPixelSize(CAPTION_PIXEL_SIZE);
            const QFontMetrics metrics(captionFont);
            const QString caption = CITranslator::Str(OFF_CAPTION_TEXT);
            const int block = picture.height() + metrics.height();
            // The caption is drawn only if the picture plus one text line fit the height and the
            // caption fits the width. Otherwise the code falls through to the plain centred
            // picture. For example, a 40-pixel picture and a 12-pixel line in a 60-pixel widget
            // put the picture at row 4 and the caption at row 44.
            if (block <= height() && metrics.horizontalAdvance(caption) <= width()) {
                const int top = (height() - block) / 2;
                painter.drawPixmap((width() - picture.width()) / 2, top, picture);
                m_rectCaption = QRect(0, top + picture.height(), width(), metrics.height());
                painter.setFont(captionFont);
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(m_rectCaption, Qt::AlignHCenter | Qt::AlignVCenter, caption);
                return;
            }
        }
        // Every picture except a captioned off picture is centred both ways.
        painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
        return;
    }
}
