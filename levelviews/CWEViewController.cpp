/*
 * Keeps the viewport state shared by the grid screens: the focused point, the viewport origin in
 * millimetres and a process-wide scale in pixels per millimetre, held between a minimum and a
 * maximum that the subclass sets in CalculateBaseZoomDistance. Zooming multiplies or divides the
 * scale by s_fZoomStep within those bounds, then asks the subclass's Center to bring the focus
 * back into view, and emits signalViewChanged only when Center reports a move. The column and row
 * searches read point coordinates through the grid controller along index 0 of the other axis.
 * Numeric keys follow a keypad layout, and page moves remember where paging began so that key 0
 * can return there.
 */
#include "levelviews/CWEViewController.h"

#include "common/CJXEvent.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"

#include <cfloat>
#include <climits>
#include <cmath>

// Set only by the subclass GetInstance methods; cleared by DeleteInstance and by the destructor of
// the instance it names.
CWEViewController* CWEViewController::s_pInstance = nullptr;
// Zero marks a scale not yet calculated: SpanX and SpanY then report FLT_MAX, and
// SetViewportPixelSize falls back to the default pixel size to calculate one.
float CWEViewController::s_fPixelPerMm = 0.0f;
float CWEViewController::s_fMinimumPixelPerMm = 1.0f;
float CWEViewController::s_fMaximumPixelPerMm = 1.0f;
// Each zoom key changes the scale by this factor, and the subclass puts the maximum this many
// steps above its base scale.
const float CWEViewController::s_fZoomStep = 1.6f;
const int CWEViewController::s_iZoomStepsCount = 7;
// Tolerance for float comparisons. It is added as an absolute amount to the scale bounds and
// applied as a fraction of spans and offsets.
const float CWEViewController::s_fError = 1e-5f;
// Equal to two zoom steps (1.6 × 1.6), so the limited zoom-out floor in IsZoomedOut is the same
// scale that SetZoom(BASE_ZOOM) gives.
const float CWEViewController::BASE_ZOOM = 2.56f;

namespace {

// Zoom keys use codes above 9, so both key switches handle them before the range check rejects
// larger codes.
const unsigned int kViewKeyZoomIn = 1001;
const unsigned int kViewKeyZoomOut = 1002;

} // namespace

CWEViewController::CWEViewController(QObject* parent, const char* name)
    : QObject(parent)
    , m_FocusedPosition(0, 0)
    , m_bZoomOutLimited(false)
    , m_SavedFocus(0, 0)
    , m_fViewportX(0.0f)
    , m_fViewportY(0.0f)
    , m_fSavedViewportX(0.0f)
    , m_fSavedViewportY(0.0f)
    , m_iNumericPageMode(0)
    , m_iViewportPixelWidth(DEFAULT_PIXEL_WIDTH)
    , m_iViewportPixelHeight(DEFAULT_PIXEL_HEIGHT)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Because this runs during construction, the call reaches CWEViewController::Initialize even
    // for a subclass; virtual calls resolve to the class under construction.
    Initialize();
}

CWEViewController::~CWEViewController()
{
    Deinitialize();
    // A controller deleted directly must not stay handed out.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CWEViewController* CWEViewController::GetInstance()
{
    return s_pInstance;
}

void CWEViewController::DeleteInstance()
{
    // The pointer is cleared before the delete, so the destructor finds it already null, and a
    // later subclass GetInstance makes a new controller.
    CWEViewController* old = s_pInstance;
    s_pInstance = nullptr;
    // The next view works out its own scale and zoom limits.
    s_fPixelPerMm = 0.0f;
    s_fMinimumPixelPerMm = 1.0f;
    s_fMaximumPixelPerMm = 1.0f;
    delete old;
}

bool CWEViewController::Initialize()
{
    return true;
}

bool CWEViewController::Deinitialize()
{
    return true;
}

CWEGridController* CWEViewController::Grid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

float CWEViewController::SpanX() const
{
    // Millimetres visible across the viewport. For example, 260 pixels at 2 pixels per millimetre
    // show 130 mm.
    return s_fPixelPerMm > 0.0f ? float(m_iViewportPixelWidth) / s_fPixelPerMm : FLT_MAX;
}

float CWEViewController::SpanY() const
{
    return s_fPixelPerMm > 0.0f ? float(m_iViewportPixelHeight) / s_fPixelPerMm : FLT_MAX;
}

int CWEViewController::ToPixels(double value)
{
    // Converting a NaN or out-of-range double to int is undefined, so those cases are answered
    // first.
    if (std::isnan(value))
        return 0;
    if (value <= double(INT_MIN))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return int(value);
}

void CWEViewController::SelectPoint()
{
    emit signalPointSelected();
}

void CWEViewController::Refresh()
{
    emit signalViewChanged();
}

bool CWEViewController::SetFocusedPosition(const QPair<int, int>& position)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return false;
    // Only a position that names a point moves the focus and recentres on it. Any other position
    // resets the focus to (0, 0) without moving the viewport.
    if (grid->GetPoint(position)) {
        m_FocusedPosition = position;
        Center(true);
        return true;
    }
    m_FocusedPosition = qMakePair(0, 0);
    return false;
}

void CWEViewController::SetViewportPosition(float x, float y)
{
    m_fViewportX = x;
    m_fViewportY = y;
}

void CWEViewController::SetViewportPixelSize(int width, int height, bool recalculate)
{
    // Compared with the old size before that size is overwritten.
    const bool shrank = width < m_iViewportPixelWidth || height < m_iViewportPixelHeight;
    m_iViewportPixelWidth = width;
    m_iViewportPixelHeight = height;
    if (recalculate) {
        CalculateBaseZoomDistance();
    } else if (s_fPixelPerMm == 0.0f) {
        m_iViewportPixelWidth = DEFAULT_PIXEL_WIDTH;
        m_iViewportPixelHeight = DEFAULT_PIXEL_HEIGHT;
        CalculateBaseZoomDistance();
    }
    CWEGridController* grid = Grid();
    if (grid) {
        const double totalLength = grid->GetTotalLength().GetValue();
        const double totalWidth = grid->GetTotalWidth().GetValue();
        // When a whole axis fits in view but the view does not start at that axis's first line,
        // the view is recentred and no further checks run.
        if ((SpanX() >= totalLength && FindFirstColumnInViewport() != 0)
            || (SpanY() >= totalWidth && FindFirstRowInViewport() != 0)) {
            Center(true);
            return;
        }
    }
    // A smaller viewport recentres only when the focused column or row is at or past the last one
    // still in view. A larger viewport recentres once the final column is in view.
    if (shrank) {
        if (m_FocusedPosition.first >= FindLastColumnInViewport()
            || m_FocusedPosition.second >= FindLastRowInViewport())
            Center(true);
    } else if (grid && FindLastColumnInViewport() == int(grid->GetFirstCoordCount()) - 1) {
        Center(true);
    }
}

void CWEViewController::ResetViewport(bool defaultSize)
{
    if (defaultSize) {
        m_iViewportPixelWidth = DEFAULT_PIXEL_WIDTH;
        m_iViewportPixelHeight = DEFAULT_PIXEL_HEIGHT;
    }
    // Leaving page mode means key 0 no longer returns to a saved position.
    m_iNumericPageMode = 0;
    CalculateBaseZoomDistance();
    // Signals only when Center reports that the viewport moved.
    if (Center(true))
        emit signalViewChanged();
}

void CWEViewController::Save()
{
    // The snapshot includes the shared scale and its bounds, so Restore also undoes any
    // recalculation made in between.
    m_Saved.focus = m_FocusedPosition;
    m_Saved.x = m_fViewportX;
    m_Saved.y = m_fViewportY;
    m_Saved.zoomOutLimited = m_bZoomOutLimited;
    m_Saved.width = m_iViewportPixelWidth;
    m_Saved.height = m_iViewportPixelHeight;
    m_Saved.pixelPerMm = s_fPixelPerMm;
    m_Saved.minimumPixelPerMm = s_fMinimumPixelPerMm;
    m_Saved.maximumPixelPerMm = s_fMaximumPixelPerMm;
}

void CWEViewController::Restore()
{
    m_FocusedPosition = m_Saved.focus;
    m_fViewportX = m_Saved.x;
    m_fViewportY = m_Saved.y;
    m_bZoomOutLimited = m_Saved.zoomOutLimited;
    m_iViewportPixelWidth = m_Saved.width;
    m_iViewportPixelHeight = m_Saved.height;
    s_fPixelPerMm = m_Saved.pixelPerMm;
    s_fMinimumPixelPerMm = m_Saved.minimumPixelPerMm;
    s_fMaximumPixelPerMm = m_Saved.maximumPixelPerMm;
}

void CWEViewController::SetZoom(float zoom)
{
    // Zoom is relative to the smallest scale: SetZoom(1) is fully zoomed out and
    // SetZoom(BASE_ZOOM) is the base scale.
    s_fPixelPerMm = zoom * s_fMinimumPixelPerMm;
}

float CWEViewController::GetZoom() const
{
    return s_fMinimumPixelPerMm != 0.0f ? s_fPixelPerMm / s_fMinimumPixelPerMm : 1.0f;
}

float CWEViewController::GetZoomFactor() const
{
    return s_fMaximumPixelPerMm != 0.0f ? s_fPixelPerMm / s_fMaximumPixelPerMm : 1.0f;
}

bool CWEViewController::IsZoomedIn() const
{
    const CWEGridController* grid = Grid();
    // With no grid, or with at most one point, there is nothing to zoom, so both limits report
    // reached.
    if (!grid || grid->GetPointCount() <= 1)
        return true;
    // The tolerance is absolute, so a scale within 1e-5 of the maximum counts as the maximum.
    return s_fPixelPerMm >= s_fMaximumPixelPerMm - s_fError;
}

bool CWEViewController::IsZoomedOut() const
{
    const CWEGridController* grid = Grid();
    if (!grid || grid->GetPointCount() <= 1)
        return true;
    if (s_fPixelPerMm <= s_fMinimumPixelPerMm + s_fError)
        return true;
    // With the limit set, the floor is two steps up. For a minimum of 1 pixel per millimetre, any
    // scale up to 2.56 counts as zoomed out.
    return m_bZoomOutLimited && s_fPixelPerMm <= s_fMinimumPixelPerMm * s_fZoomStep * s_fZoomStep + s_fError;
}

bool CWEViewController::ZoomIn()
{
    if (IsZoomedIn()) {
        // At the limit the scale snaps exactly onto it, no signal is sent and the caller sees
        // false.
        s_fPixelPerMm = s_fMaximumPixelPerMm;
        return false;
    }
    s_fPixelPerMm *= s_fZoomStep;
    if (Center(true))
        emit signalViewChanged();
    return true;
}

bool CWEViewController::ZoomOut()
{
    if (IsZoomedOut()) {
        // Snaps to whichever floor IsZoomedOut used.
        s_fPixelPerMm
            = m_bZoomOutLimited ? s_fMinimumPixelPerMm * s_fZoomStep * s_fZoomStep : s_fMinimumPixelPerMm;
        return false;
    }
    s_fPixelPerMm /= s_fZoomStep;
    if (Center(true))
        emit signalViewChanged();
    return true;
}

bool CWEViewController::ZoomViewAll()
{
    // Starts at the smallest scale, which stays in force when there is no grid and no zoom-out
    // limit.
    SetZoom(1.0f);
    CWEGridController* grid = Grid();
    if (m_bZoomOutLimited) {
        SetZoom(BASE_ZOOM);
    } else if (grid) {
        // Tries one step above the smallest scale. The viewport moves onto the focus without
        // forcing, and the scale is kept only if all four grid corners, from (0, 0) to (length,
        // width), lie in view.
        SetZoom(s_fZoomStep);
        Center(false);
        const double length = grid->GetTotalLength().GetValue();
        const double width = grid->GetTotalWidth().GetValue();
        if (!grid->GetTotalLength().IsDefined() || !grid->GetTotalWidth().IsDefined()) {
            SetZoom(1.0f);
        } else {
            const double corners[4][2] = { { length, width }, { length, 0.0 }, { 0.0, 0.0 }, { 0.0, width } };
            // The slack grows with the distance. Example: length 100, start 0 and span 98 give an
            // offset of 100, beyond 98 plus 0.001 of slack, so the scale falls back to SetZoom(1).
            const auto inView = [](double corner, float start, float span) {
                const double offset = corner - double(start);
                const double slack = std::fabs(double(s_fError) * offset);
                return offset >= -slack && offset <= double(span) + slack;
            };
            for (const auto& corner : corners) {
                if (!inView(corner[0], m_fViewportX, SpanX()) || !inView(corner[1], m_fViewportY, SpanY())) {
                    SetZoom(1.0f);
                    break;
                }
            }
        }
    }
    // ResetViewport recalculates the bounds and recentres on the focus. The rectangular
    // recalculation keeps the zoom ratio chosen here.
    ResetViewport(false);
    return true;
}

int CWEViewController::FindFirstColumnInViewport() const
{
    const CWEGridController* grid = Grid();
    // Columns are read as points with second index 0, and GetPoint returning null ends the walk.
    if (!grid || grid->GetFirstCoordCount() <= 1)
        return 0;
    // Returns the first column at or right of the viewport's left edge, or the column count when
    // there is none.
    int i = 0;
    while (const CBWPoint* point = grid->GetPoint(i, 0)) {
        if (point->GetLength().GetValue() >= double(m_fViewportX))
            break;
        ++i;
    }
    return i;
}

int CWEViewController::FindFirstRowInViewport() const
{
    const CWEGridController* grid = Grid();
    if (!grid || grid->GetSecondCoordCount() <= 1)
        return 0;
    int i = 0;
    while (const CBWPoint* point = grid->GetPoint(0, i)) {
        if (point->GetWidth().GetValue() >= double(m_fViewportY))
            break;
        ++i;
    }
    return i;
}

int CWEViewController::FindLastColumnInViewport() const
{
    const CWEGridController* grid = Grid();
    if (!grid || grid->GetFirstCoordCount() <= 1)
        return 0;
    // The right edge gets a relative tolerance so that a column lying exactly on it counts as in
    // view. Example: columns at 0, 50 and 100 mm with the viewport at 0 and a span of 60 give a
    // limit of 60.0006; the walk stops at index 2 and returns 1.
    const float limit = (m_fViewportX + SpanX()) * (1.0f + s_fError);
    int i = 0;
    while (const CBWPoint* point = grid->GetPoint(i, 0)) {
        if (point->GetLength().GetValue() > double(limit))
            break;
        ++i;
    }
    // Gives -1 when even the first column lies past the edge.
    return i - 1;
}

int CWEViewController::FindLastRowInViewport() const
{
    const CWEGridController* grid = Grid();
    if (!grid || grid->GetSecondCoordCount() <= 1)
        return 0;
    // Mirrors the column search, using the width of the points with first index 0.
    const float limit = (m_fViewportY + SpanY()) * (1.0f + s_fError);
    int i = 0;
    while (const CBWPoint* point = grid->GetPoint(0, i)) {
        if (point->GetWidth().GetValue() > double(limit))
            break;
        ++i;
    }
    return i - 1;
}

bool CWEViewController::OnNumericalKeyReleased(CJXEvent* event)
{
    // A null event gives a code above 9, so the method returns false.
    const unsigned int key = event ? event->GetWParam() : 0xFFFFFFFFu;
    switch (key) {
    case 0:
        // Key 0 returns to the focus and viewport saved when paging began. Outside page mode it
        // changes nothing but still reports the key as handled.
        if (m_iNumericPageMode == 1) {
            SetFocusedPosition(m_SavedFocus);
            SetViewportPosition(m_fSavedViewportX, m_fSavedViewportY);
            emit signalViewChanged();
            emit signalPointChanged();
        }
        return true;
    case 5:
        Center(false);
        emit signalViewChanged();
        return true;
    case kViewKeyZoomIn:
        return ZoomIn();
    case kViewKeyZoomOut:
        return ZoomOut();
    default:
        break;
    }
    if (key > 9)
        return false;
    if (m_iNumericPageMode == 0) {
        // Saved only on the first page move, so key 0 after a run of page keys returns to where
        // the run started.
        m_SavedFocus = m_FocusedPosition;
        m_fSavedViewportX = m_fViewportX;
        m_fSavedViewportY = m_fViewportY;
    }
    // Digits follow a keypad layout: 1, 2 and 3 page up, 7, 8 and 9 page down, 1, 4 and 7 page
    // left, and 3, 6 and 9 page right.
    switch (key) {
    case 1:
        PageLeft();
        PageUp();
        break;
    case 2:
        PageUp();
        break;
    case 3:
        PageRight();
        PageUp();
        break;
    case 4:
        PageLeft();
        break;
    case 6:
        PageRight();
        break;
    case 7:
        PageLeft();
        PageDown();
        break;
    case 8:
        PageDown();
        break;
    // Only 9 reaches here, because 0 and 5 returned above and larger codes were rejected.
    default: // 9
        PageRight();
        PageDown();
        break;
    }
    // Set after the moves, because the rectangular page moves reset the mode to 0 themselves.
    m_iNumericPageMode = 1;
    return true;
}

bool CWEViewController::OnNumericalCursors(CJXEvent* event)
{
    const unsigned int key = event ? event->GetWParam() : 0xFFFFFFFFu;
    // Single-step moves in the same keypad layout. Key 5 recentres only the axes whose focus is
    // out of view, and sends no signal here.
    switch (key) {
    case 0:
        if (m_iNumericPageMode == 1) {
            SetFocusedPosition(m_SavedFocus);
            SetViewportPosition(m_fSavedViewportX, m_fSavedViewportY);
            emit signalViewChanged();
            emit signalPointChanged();
        }
        return true;
    case 1:
        Up();
        Left();
        return true;
    case 2:
        Up();
        return true;
    case 3:
        Up();
        Right();
        return true;
    case 4:
        Left();
        return true;
    case 5:
        Center(false);
        return true;
    case 6:
        Right();
        return true;
    case 7:
        Left();
        Down();
        return true;
    case 8:
        Down();
        return true;
    case 9:
        Right();
        Down();
        return true;
    case kViewKeyZoomIn:
        return ZoomIn();
    case kViewKeyZoomOut:
        return ZoomOut();
    default:
        return false;
    }
}
