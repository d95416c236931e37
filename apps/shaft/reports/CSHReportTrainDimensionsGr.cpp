#include "apps/shaft/reports/CSHReportTrainDimensionsGr.h"

#include "apps/shaft/reports/CSHMachineDimensionGr.h"
#include "apps/shaft/train/CSHTrainController.h"

#include <QRect>

CSHReportTrainDimensionsGr::CSHReportTrainDimensionsGr(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 5161, parent, 10, 5)
{
}

CSHReportTrainDimensionsGr::~CSHReportTrainDimensionsGr() = default;

bool CSHReportTrainDimensionsGr::GetData()
{
    DestroyChildren();
    if (!CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        return false;
    new CSHMachineDimensionGr(this);
    return true;
}

int CSHReportTrainDimensionsGr::GetHeightKeptWithTitle(CPSPainter&)
{
    // The title bar goes to the next page with the picture when that does
    // not fit; the picture stands in the viewport less the margin.
    const int height = CSHMachineDimensionGr::GetPictureHeight(
        QRect(0, 0, m_rectViewport.width() - m_nMargin, m_rectViewport.height()));
    return height > 0 ? m_nSpacing + height : 0;
}
