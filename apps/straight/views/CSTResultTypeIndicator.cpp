/*
 * Draws the current work's result settings as a row of icons. The constructor loads the six
 * pictures once, and Paint reads the reference, result type and tolerance mode from the grid
 * controller's work at every call.
 */
#include "apps/straight/views/CSTResultTypeIndicator.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"

#include <QList>
#include <QPainter>
#include <QRect>

CSTResultTypeIndicator::CSTResultTypeIndicator()
    : m_pixToleranceManual(CDSDisplayScheme::GetPixmap(0x0900B004))
    , m_pixToleranceAuto(CDSDisplayScheme::GetPixmap(0x0900B005))
    , m_pixReferenceLaser(CDSDisplayScheme::GetPixmap(0x0900B001))
    , m_pixReferenceBestFit(CDSDisplayScheme::GetPixmap(0x0900B002))
    , m_pixLaser(CDSDisplayScheme::GetPixmap(0x0900B000))
    , m_pixTargets(CDSDisplayScheme::GetPixmap(0x0900B003))
{
}

CSTResultTypeIndicator::~CSTResultTypeIndicator() = default;

void CSTResultTypeIndicator::Paint(QPainter& painter, const QRect& rectangle)
{
    // Without a grid controller or a work, the row shows the laser reference, both targets and
    // laser, and manual tolerance.
    int reference = 1;
    int type = 1;
    bool automatic = false;
    if (CJXSingleton<CWEGridController>::CheckInstance()) {
        CWEGridController* grid = CJXSingleton<CWEGridController>::GetInstance();
        if (CBWFlamiroWork* work = grid->GetWork()) {
            const CBWResultsParameters& parameters = work->GetParameters().m_ResultsParameters;
            reference = int(parameters.GetReferenceType());
            type = int(parameters.GetResultType());
            automatic = grid->IsCurrentToleranceAuto();
        }
    }
    // From the right edge leftwards: reference, result type, tolerance mode.
    QList<const QPixmap*> icons;
    icons << (reference == 2 ? &m_pixReferenceBestFit : &m_pixReferenceLaser);
    // Type 1 gives two icons, targets to the right of laser; type 2 gives only laser; any other
    // type gives only targets.
    if (type == 1)
        icons << &m_pixTargets << &m_pixLaser;
    else if (type == 2)
        icons << &m_pixLaser;
    else
        icons << &m_pixTargets;
    icons << (automatic ? &m_pixToleranceAuto : &m_pixToleranceManual);
    // Each icon ends where the previous one began. With a right edge of 199 and widths 20, 30, 30
    // and 20, the icons start at x 179, 149, 119 and 99, all on the rectangle's top.
    int left = rectangle.right();
    for (const QPixmap* icon : icons) {
        left -= icon->width();
        painter.drawPixmap(left, rectangle.top(), *icon);
    }
}
