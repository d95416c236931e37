/*
 * Draws nine-part skin frames. The Load functions fetch four corners, four edges and a centre from
 * the display scheme through LoadPixmaps and record the frame type and margins. Paint composes the
 * parts into a pixmap the size of the rectangle, with corners at full size and edges and centre
 * tiled, and keeps full-opacity results in m_Cache keyed by width, height and type. SetOpacity
 * only stores a clamped value; the fade is applied at the next Paint from the copies in
 * m_aUnfaded, so repeated paints never fade twice.
 */
#include "frame/widgets/CJXPixmapFrame.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace {

// Picture ids of the frame kinds, in the order of EPart.
const int PIXMAP_FRAME_YELLOW[]
    = { 0x400100d, 0x400100b, 0x400100c, 0x4001011, 0x4001009, 0x4001010, 0x400100e, 0x400100f, 0x400100a };
// Each table lists its ids in the order LoadPixmaps takes them: top-left, left, bottom-left, top,
// bottom, top-right, right, bottom-right, centre.
const int PIXMAP_FRAME_WHITE[]
    = { 0x4001004, 0x4001002, 0x4001003, 0x4001008, 0x4001000, 0x4001007, 0x4001005, 0x4001006, 0x4001001 };
const int PIXMAP_FRAME_SUBMENU[]
    = { 0x400001b, 0x4000019, 0x400001a, 0x400001f, 0x4000017, 0x400001e, 0x400001c, 0x400001d, 0x4000018 };
const int PIXMAP_FRAME_EDITBOX[]
    = { 0x4001016, 0x4001014, 0x4001015, 0x400101a, 0x4001012, 0x4001019, 0x4001017, 0x4001018, 0x4001013 };
const int PIXMAP_FRAME_SELECTION[]
    = { 0x400101f, 0x400101d, 0x400101e, 0x4001023, 0x400101b, 0x4001022, 0x4001020, 0x4001021, 0x400101c };
const int PIXMAP_FRAME_TRANSPARENT_SELECTION[]
    = { 0x400102a, 0x4001028, 0x4001029, 0x400102e, 0x4001026, 0x400102d, 0x400102b, 0x400102c, 0x4001027 };
const int PIXMAP_FRAME_HINT_INFO[]
    = { 0x4001033, 0x4001031, 0x4001032, 0x4001037, 0x400102f, 0x4001036, 0x4001034, 0x4001035, 0x4001030 };
const int PIXMAP_FRAME_HINT_INFO2[]
    = { 0x4001079, 0x4001077, 0x4001078, 0x400107d, 0x4001075, 0x400107c, 0x400107a, 0x400107b, 0x4001076 };
const int PIXMAP_FRAME_HINT_WARNING[]
    = { 0x400103c, 0x400103a, 0x400103b, 0x4001040, 0x4001038, 0x400103f, 0x400103d, 0x400103e, 0x4001039 };
const int PIXMAP_FRAME_HINT_ERROR[]
    = { 0x4001045, 0x4001043, 0x4001044, 0x4001049, 0x4001041, 0x4001048, 0x4001046, 0x4001047, 0x4001042 };
const int PIXMAP_FRAME_LASER_SETUP[]
    = { 0x400104e, 0x400104c, 0x400104d, 0x4001052, 0x400104a, 0x4001051, 0x400104f, 0x4001050, 0x400104b };
const int PIXMAP_FRAME_SENSOR_SELECTION[]
    = { 0x4001060, 0x400105e, 0x400105f, 0x4001064, 0x400105c, 0x4001063, 0x4001061, 0x4001062, 0x400105d };
// The dial gauge table and both sensor tables below differ from the sensor selection table only in
// their first, top-left id.
const int PIXMAP_FRAME_DIALGAUGE_SELECTION[]
    = { 0x4001074, 0x400105e, 0x400105f, 0x4001064, 0x400105c, 0x4001063, 0x4001061, 0x4001062, 0x400105d };
const int PIXMAP_FRAME_GYRENTA_SENSOR_SELECTION[]
    = { 0x400107e, 0x400105e, 0x400105f, 0x4001064, 0x400105c, 0x4001063, 0x4001061, 0x4001062, 0x400105d };
const int PIXMAP_FRAME_NEW_GYRENTA_SENSOR_SELECTION[]
    = { 0x400107f, 0x400105e, 0x400105f, 0x4001064, 0x400105c, 0x4001063, 0x4001061, 0x4001062, 0x400105d };
const int PIXMAP_FRAME_AVERAGING[]
    = { 0x4001057, 0x4001055, 0x4001056, 0x400105b, 0x4001053, 0x400105a, 0x4001058, 0x4001059, 0x4001054 };
const int PIXMAP_FRAME_TABLE_BACKGROUND[]
    = { 0x900d004, 0x900d002, 0x900d003, 0x900d008, 0x900d000, 0x900d007, 0x900d005, 0x900d006, 0x900d001 };
const int PIXMAP_FRAME_TITLED_POPUP[]
    = { 0x400106f, 0x400106d, 0x400106e, 0x4001073, 0x400106b, 0x4001072, 0x4001070, 0x4001071, 0x400106c };

const unsigned long PIXMAP_FRAME_CACHE_BASE = 0x1000000;

// Null pictures and empty areas are skipped, so a frame narrow enough for its corners to meet
// draws no edge between them.
void PixmapFrameTile(QPainter& painter, const QRect& area, const QPixmap& picture)
{
    if (!picture.isNull() && area.width() > 0 && area.height() > 0)
        painter.drawTiledPixmap(area, picture);
}

void PixmapFrameDraw(QPainter& painter, int x, int y, const QPixmap& picture)
{
    if (!picture.isNull())
        painter.drawPixmap(x, y, picture);
}

} // namespace

CJXPixmapFrame::CJXPixmapFrame()
    : m_aiMargins { 0, 0, 0, 0 }
{
}

CJXPixmapFrame::~CJXPixmapFrame() = default;

// Every part is fetched even after a failure, and the result is true only when all nine ids were
// found.
bool CJXPixmapFrame::LoadPixmaps(int topLeft, int left, int bottomLeft, int top, int bottom, int topRight,
    int right, int bottomRight, int centre)
{
    const int ids[PART_COUNT]
        = { topLeft, left, bottomLeft, top, bottom, topRight, right, bottomRight, centre };
    bool all = true;
    for (int part = 0; part < PART_COUNT; ++part) {
        if (!CDSDisplayScheme::GetPixmap(ids[part], m_aComponents[part])) {
            all = false;
            // An id without a row leaves the picture alone: show picture 0.
            m_aComponents[part] = CDSDisplayScheme::GetPixmap(0);
        }
        // This unfaded copy is the starting point for ApplyOpacityToComponents.
        m_aUnfaded[part] = m_aComponents[part];
    }
    return all;
}

// Margins arrive in left, top, right, bottom order and are stored by their index constants. Type
// and margins are set even when a picture is missing.
bool CJXPixmapFrame::LoadKind(
    int type, int left, int top, int right, int bottom, const int (&ids)[PART_COUNT])
{
    const bool loaded = LoadPixmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8]);
    m_iType = type;
    m_aiMargins[MARGIN_LEFT_INDEX] = left;
    m_aiMargins[MARGIN_RIGHT_INDEX] = right;
    m_aiMargins[MARGIN_TOP_INDEX] = top;
    m_aiMargins[MARGIN_BOTTOM_INDEX] = bottom;
    return loaded;
}

bool CJXPixmapFrame::LoadYellowPopupFrame()
{
    return LoadKind(TYPE_YELLOW_POPUP, MARGIN_YELLOW_LEFT, MARGIN_YELLOW_TOP, MARGIN_YELLOW_RIGHT,
        MARGIN_YELLOW_BOTTOM, PIXMAP_FRAME_YELLOW);
}

bool CJXPixmapFrame::LoadWhitePopupFrame()
{
    return LoadKind(TYPE_WHITE_POPUP, MARGIN_WHITE_LEFT, MARGIN_WHITE_TOP, MARGIN_WHITE_RIGHT,
        MARGIN_WHITE_BOTTOM, PIXMAP_FRAME_WHITE);
}

bool CJXPixmapFrame::LoadSubmenuFrame()
{
    return LoadKind(TYPE_SUBMENU, MARGIN_SUBMENU_LEFT, MARGIN_SUBMENU_TOP, MARGIN_SUBMENU_RIGHT,
        MARGIN_SUBMENU_BOTTOM, PIXMAP_FRAME_SUBMENU);
}

bool CJXPixmapFrame::LoadEditboxFrame()
{
    return LoadKind(TYPE_EDITBOX, MARGIN_EDITBOX_LEFT, MARGIN_EDITBOX_TOP, MARGIN_EDITBOX_RIGHT,
        MARGIN_EDITBOX_BOTTOM, PIXMAP_FRAME_EDITBOX);
}

bool CJXPixmapFrame::LoadSelectionFrame()
{
    return LoadKind(TYPE_SELECTION, MARGIN_SELECTION_LEFT, MARGIN_SELECTION_TOP, MARGIN_SELECTION_RIGHT,
        MARGIN_SELECTION_BOTTOM, PIXMAP_FRAME_SELECTION);
}

bool CJXPixmapFrame::LoadTransparentSelectionFrame()
{
    return LoadKind(TYPE_TRANSPARENT_SELECTION, MARGIN_SELECTION_LEFT, MARGIN_SELECTION_TOP,
        MARGIN_SELECTION_RIGHT, MARGIN_SELECTION_BOTTOM, PIXMAP_FRAME_TRANSPARENT_SELECTION);
}

bool CJXPixmapFrame::LoadHintInfoFrame()
{
    return LoadKind(TYPE_HINT_INFO, MARGIN_HINT_LEFT, MARGIN_HINT_TOP, MARGIN_HINT_RIGHT, MARGIN_HINT_BOTTOM,
        PIXMAP_FRAME_HINT_INFO);
}

bool CJXPixmapFrame::LoadHintInfo2Frame()
{
    return LoadKind(TYPE_HINT_INFO2, MARGIN_HINT_LEFT, MARGIN_HINT_TOP, MARGIN_HINT_RIGHT, MARGIN_HINT_BOTTOM,
        PIXMAP_FRAME_HINT_INFO2);
}

bool CJXPixmapFrame::LoadHintWarningFrame()
{
    return LoadKind(TYPE_HINT_WARNING, MARGIN_HINT_LEFT, MARGIN_HINT_TOP, MARGIN_HINT_RIGHT,
        MARGIN_HINT_BOTTOM, PIXMAP_FRAME_HINT_WARNING);
}

bool CJXPixmapFrame::LoadHintErrorFrame()
{
    return LoadKind(TYPE_HINT_ERROR, MARGIN_HINT_LEFT, MARGIN_HINT_TOP, MARGIN_HINT_RIGHT, MARGIN_HINT_BOTTOM,
        PIXMAP_FRAME_HINT_ERROR);
}

bool CJXPixmapFrame::LoadLaserSetupFrame()
{
    return LoadKind(TYPE_LASER_SETUP, MARGIN_LASERSETUP_LEFT, MARGIN_LASERSETUP_TOP, MARGIN_LASERSETUP_RIGHT,
        MARGIN_LASERSETUP_BOTTOM, PIXMAP_FRAME_LASER_SETUP);
}

bool CJXPixmapFrame::LoadSensorSelectionFrame()
{
    return LoadKind(TYPE_SENSOR_SELECTION, MARGIN_SENSORSELECTION_LEFT, MARGIN_SENSORSELECTION_TOP,
        MARGIN_SENSORSELECTION_RIGHT, MARGIN_SENSORSELECTION_BOTTOM, PIXMAP_FRAME_SENSOR_SELECTION);
}

bool CJXPixmapFrame::LoadDialGaugeSelectionFrame()
{
    return LoadKind(TYPE_DIALGAUGE_SELECTION, MARGIN_SENSORSELECTION_LEFT, MARGIN_SENSORSELECTION_TOP,
        MARGIN_SENSORSELECTION_RIGHT, MARGIN_SENSORSELECTION_BOTTOM, PIXMAP_FRAME_DIALGAUGE_SELECTION);
}

bool CJXPixmapFrame::LoadAveragingFrame()
{
    return LoadKind(TYPE_AVERAGING, MARGIN_AVERAGING_LEFT, MARGIN_AVERAGING_TOP, MARGIN_AVERAGING_RIGHT,
        MARGIN_AVERAGING_BOTTOM, PIXMAP_FRAME_AVERAGING);
}

bool CJXPixmapFrame::LoadTableBackgroundFrame()
{
    return LoadKind(TYPE_TABLE_BACKGROUND, MARGIN_RESULTSSTATISTICS_LEFT, MARGIN_RESULTSSTATISTICS_TOP,
        MARGIN_RESULTSSTATISTICS_RIGHT, MARGIN_RESULTSSTATISTICS_BOTTOM, PIXMAP_FRAME_TABLE_BACKGROUND);
}

bool CJXPixmapFrame::LoadTitledPopupFrame()
{
    return LoadKind(TYPE_TITLED_POPUP, MARGIN_TITLEDPOPUP_LEFT, MARGIN_TITLEDPOPU_TOP,
        MARGIN_TITLEDPOPU_RIGHT, MARGIN_TITLEDPOPU_BOTTOM, PIXMAP_FRAME_TITLED_POPUP);
}

bool CJXPixmapFrame::LoadGyrentaSensorSelectionFrame()
{
    return LoadKind(TYPE_GYRENTA_SENSOR_SELECTION, MARGIN_SENSORSELECTION_LEFT, MARGIN_SENSORSELECTION_TOP,
        MARGIN_SENSORSELECTION_RIGHT, MARGIN_SENSORSELECTION_BOTTOM, PIXMAP_FRAME_GYRENTA_SENSOR_SELECTION);
}

bool CJXPixmapFrame::LoadNewGyrentaSensorSelectionFrame()
{
    return LoadKind(TYPE_NEW_GYRENTA_SENSOR_SELECTION, MARGIN_SENSORSELECTION_LEFT,
        MARGIN_SENSORSELECTION_TOP, MARGIN_SENSORSELECTION_RIGHT, MARGIN_SENSORSELECTION_BOTTOM,
        PIXMAP_FRAME_NEW_GYRENTA_SENSOR_SELECTION);
}

void CJXPixmapFrame::SetOpacity(int opacity)
{
    // Clamped to 0..255, so 300 becomes 255 and -5 becomes 0. Nothing is redrawn here.
    m_iOpacity = qBound(0, opacity, 255);
}

void CJXPixmapFrame::ApplyOpacityToComponents()
{
    for (int part = 0; part < PART_COUNT; ++part) {
        // Starting from the unfaded copy each time keeps fades from compounding: two paints at 128
        // both give alpha x 128 / 255, not x (128/255)^2. At 255 this step only restores the
        // originals.
        m_aComponents[part] = m_aUnfaded[part];
        if (m_iOpacity < 255 && !m_aComponents[part].isNull())
            CJXPainter::ApplyOpacityToPixmap(m_aComponents[part], m_iOpacity);
    }
}

void CJXPixmapFrame::Paint(QPainter& painter, const QRect& rect)
{
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    // Width keeps 10 bits, height 8 and type 6: w 200, h 40 and type 3 give 0x1000000 + 3276800 +
    // 2560 + 3.
    const unsigned long key = PIXMAP_FRAME_CACHE_BASE + (static_cast<unsigned long>(w & 0x3FF) << 14)
        + (static_cast<unsigned long>(h & 0xFF) << 6) + static_cast<unsigned long>(m_iType & 0x3F);
    // Only full-opacity frames are looked up, since the cache holds only unfaded compositions.
    if (m_iOpacity == 255 && m_Cache.Contains(key)) {
        painter.drawPixmap(rect.topLeft(), m_Cache.Take(key));
        return;
    }

    ApplyOpacityToComponents();
    QPixmap composed(w, h);
    composed.fill(Qt::transparent);
    {
        QPainter p(&composed);
        // Each size comes from a different corner: left width from top-left, right width from
        // bottom-right, top height from top-right, bottom height from bottom-left. The corners of
        // one skin must share these sizes for the edges to line up.
        const int wL = m_aComponents[TOP_LEFT].width();
        const int wR = m_aComponents[BOTTOM_RIGHT].width();
        const int hT = m_aComponents[TOP_RIGHT].height();
        const int hB = m_aComponents[BOTTOM_LEFT].height();
        PixmapFrameDraw(p, 0, 0, m_aComponents[TOP_LEFT]);
        PixmapFrameDraw(p, 0, h - hB, m_aComponents[BOTTOM_LEFT]);
        PixmapFrameDraw(p, w - wR, 0, m_aComponents[TOP_RIGHT]);
        PixmapFrameDraw(p, w - wR, h - hB, m_aComponents[BOTTOM_RIGHT]);
        // Example: w 100, h 50 and 8-pixel corners tile the top over (8, 0, 84, 8), the left over
        // (0, 8, 8, 34) and the centre over (8, 8, 84, 34).
        PixmapFrameTile(p, QRect(wL, 0, w - wL - wR, hT), m_aComponents[TOP]);
        PixmapFrameTile(p, QRect(0, hT, wL, h - hT - hB), m_aComponents[LEFT]);
        PixmapFrameTile(p, QRect(wL, h - hB, w - wL - wR, hB), m_aComponents[BOTTOM]);
        PixmapFrameTile(p, QRect(w - wR, hT, wR, h - hT - hB), m_aComponents[RIGHT]);
        PixmapFrameTile(p, QRect(wL, hT, w - wL - wR, h - hT - hB), m_aComponents[CENTRE]);
    }
    // Unlike CJXPixmapBar, the frame is drawn exactly over rect, with no offset by margins.
    painter.drawPixmap(rect.topLeft(), composed);
    // A faded frame is composed at every paint.
    if (m_iOpacity == 255)
        m_Cache.Insert(key, composed);
}
