/*
 * Shows the surface graph in a modal popup over the measurement table. Init builds the graph
 * widget and ties the rectangular view's point-changed signal to slotFocusMoved, which refreshes
 * the table behind, repaints the graph and puts the popup's status text back. Exec shows that
 * text, sets the frame margins and runs modally until OnHardKey exits; the status bar's earlier
 * message is restored afterwards.
 */
#include "apps/flat/measure/CFLMeasurementSurface.h"

#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QShowEvent>

namespace {

// The joystick moves the focus point here; it scrolls nothing.
const int kSurfacePopupStatusText = K4_TEXT(9142);

} // namespace

CFLMeasurementSurface::CFLMeasurementSurface(CFLMeasurementTable* screen)
    : CJXAdjustedPopUp(screen)
    , m_pScreen(screen)
{
    Init();
}

CFLMeasurementSurface::~CFLMeasurementSurface()
{
    // A control that still has a parent is deleted by Qt with that parent; only one that has lost
    // its parent is deleted here.
    if (m_pSurfaceControl && !m_pSurfaceControl->parent())
        delete m_pSurfaceControl;
}

void CFLMeasurementSurface::Init()
{
    m_pSurfaceControl = new CFLSurfaceMeasurementWidget(this);
    m_pSurfaceControl->setObjectName(QStringLiteral("m_pSurfaceControl"));
    m_pSurfaceControl->setGeometry(5, 5, 250, 150);
    m_pSurfaceControl->UpdateViewportSize(true);
    // Without a rectangular view the graph is shown with no zoom limit and no focus connection.
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance()) {
        // The small graph is not zoomed out to points that touch.
        view->m_bZoomOutLimited = true;
        // The zoom is kept at least two zoom steps above the view's minimum; for instance a
        // minimum of 0.5 pixel per mm and a step of 2 give a floor of 2.0.
        const float least = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep
            * CWEViewController::s_fZoomStep;
        if (CWEViewController::s_fPixelPerMm < least)
            CWEViewController::s_fPixelPerMm = least;
        // Disconnecting first leaves exactly one connection to this popup, so a repeated Init
        // cannot refresh the table twice per focus move.
        disconnect(view, &CWEViewController::signalPointChanged, this, &CFLMeasurementSurface::slotFocusMoved);
        connect(view, &CWEViewController::signalPointChanged, this, &CFLMeasurementSurface::slotFocusMoved);
    }
    m_pSurfaceControl->show();
}

void CFLMeasurementSurface::Exec()
{
    CJXStatusBarWidget::AddMessage(CITranslator::Str(kSurfacePopupStatusText));
    SetupSkin();
    ModalExec();
    // The popup's message goes with it.
    CJXStatusBarWidget::RestoreMessage();
}

void CFLMeasurementSurface::showEvent(QShowEvent* event)
{
    CJXAdjustedPopUp::showEvent(event);
    // Focus goes to the graph so the joystick moves its focus point.
    m_pSurfaceControl->setFocus(Qt::OtherFocusReason);
}

bool CFLMeasurementSurface::OnHardKey(int key)
{
    // Every hard key closes the popup; the return value only says whether the key is consumed here
    // or also goes to the screen behind.
    ModalExit(-1);
    // The screen keys and the menu go on to the screen behind.
    return !((key >= WIDGET_KEY_FIRST_SCREEN && key <= WIDGET_KEY_MENU) || key == WIDGET_KEY_HARD_LONG_MENU);
}

bool CFLMeasurementSurface::SetupSkin()
{
    m_frame.LoadTableBackgroundFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CFLMeasurementSurface::slotFocusMoved()
{
    if (m_pScreen)
        m_pScreen->RefreshTable();
    m_pSurfaceControl->update();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(kSurfacePopupStatusText));
}
