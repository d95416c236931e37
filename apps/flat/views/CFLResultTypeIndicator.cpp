/*
 * Shows, as two icons on the top edge of a rectangle, the result reference and the tolerance mode
 * of the grid controller's current work. The reference icon sits at the right edge and the
 * tolerance icon directly to its left. Init loads the four pictures once. Draw reads the work's
 * state again on each call.
 */
#include "apps/flat/views/CFLResultTypeIndicator.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"

#include <QPainter>
#include <QRect>

CFLResultTypeIndicator::CFLResultTypeIndicator(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    Init();
}

CFLResultTypeIndicator::~CFLResultTypeIndicator() = default;

void CFLResultTypeIndicator::Init()
{
    m_ToleranceManual = CDSDisplayScheme::GetPixmap(0x900B004);
    m_ToleranceAuto = CDSDisplayScheme::GetPixmap(0x900B005);
    m_ReferenceLaser = CDSDisplayScheme::GetPixmap(0x900B001);
    m_ReferenceBestFit = CDSDisplayScheme::GetPixmap(0x900B002);
}

void CFLResultTypeIndicator::Draw(QPainter& painter, const QRect& rect)
{
    // These defaults apply when there is no controller or no work, and they select the laser and
    // manual icons.
    int reference = 1;
    bool automatic = false;
    if (CJXSingleton<CWEGridController>::CheckInstance()) {
        CWEGridController* grid = CJXSingleton<CWEGridController>::GetInstance();
        if (CBWFlamiroWork* work = grid->GetWork()) {
            reference = int(work->GetParameters().m_ResultsParameters.GetReferenceType());
            automatic = grid->IsCurrentToleranceAuto();
        }
    }
    // Only reference type 2 picks the best-fit icon; every other value shows the laser icon.
    const QPixmap& referenceIcon = reference == 2 ? m_ReferenceBestFit : m_ReferenceLaser;
    const QPixmap& toleranceIcon = automatic ? m_ToleranceAuto : m_ToleranceManual;
    painter.drawPixmap(rect.right() - referenceIcon.width(), rect.top(), referenceIcon);
    // The x position subtracts the width of the chosen reference icon, so the two icons sit next
    // to each other whichever reference is shown.
    painter.drawPixmap(rect.right() - referenceIcon.width() - toleranceIcon.width(), rect.top(), toleranceIcon);
}

void CFLResultTypeIndicator::PaintWidget(QPainter& painter, const QRect& rect)
{
    Draw(painter, rect);
}
