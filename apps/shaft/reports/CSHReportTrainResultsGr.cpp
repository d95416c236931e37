#include "apps/shaft/reports/CSHReportTrainResultsGr.h"

#include "apps/shaft/reports/CSHMachineResultsGr.h"
#include "apps/shaft/train/CSHTrainController.h"

#include <QRect>

CSHReportTrainResultsGr::CSHReportTrainResultsGr(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 2157, parent, 10, 5)
{
}

CSHReportTrainResultsGr::~CSHReportTrainResultsGr() = default;

bool CSHReportTrainResultsGr::GetData()
{
    DestroyChildren();
    if (!CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        return false;
    new CSHMachineResultsGr(this);
    return true;
}

int CSHReportTrainResultsGr::GetHeightKeptWithTitle(CPSPainter&)
{
    // The title bar goes to the next page with the first graph when that does
    // not fit; the first graph stands in the viewport less the margin.
    const int height = CSHMachineResultsGr::GetFirstGraphHeight(
        QRect(0, 0, m_rectViewport.width() - m_nMargin, m_rectViewport.height()));
    return height > 0 ? m_nSpacing + height : 0;
}
