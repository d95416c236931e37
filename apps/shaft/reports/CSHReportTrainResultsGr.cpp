#include "apps/shaft/reports/CSHReportTrainResultsGr.h"

#include "apps/shaft/reports/CSHMachineResultsGr.h"
#include "apps/shaft/train/CSHTrainController.h"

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
