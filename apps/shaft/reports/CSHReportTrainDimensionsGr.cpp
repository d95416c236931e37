#include "apps/shaft/reports/CSHReportTrainDimensionsGr.h"

#include "apps/shaft/reports/CSHMachineDimensionGr.h"
#include "apps/shaft/train/CSHTrainController.h"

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
