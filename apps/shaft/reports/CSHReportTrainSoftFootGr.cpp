/*
 * Builds one soft-foot picture child per machine. It makes each machine current in the train
 * controller in turn, because each child is given the controller's current machine when it is
 * created.
 */
#include "apps/shaft/reports/CSHReportTrainSoftFootGr.h"

#include "apps/shaft/reports/CSHReportMachineSoftFootGr.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "shaftmodel/train/CBTrain.h"

CSHReportTrainSoftFootGr::CSHReportTrainSoftFootGr(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1253, parent, 10, 5)
{
}

CSHReportTrainSoftFootGr::~CSHReportTrainSoftFootGr() = default;

bool CSHReportTrainSoftFootGr::GetData()
{
    DestroyChildren();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train)
        return false;
    // With a train but no controller instance, the section stays empty yet reports success.
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return true;
    CSHTrainController* controller = CJXSingleton<CSHTrainController>::GetInstance();
    // The index steps by two, so only even positions are made current: with five elements, indices
    // 0, 2 and 4.
    for (long i = 0; i < train->GetNumberOfElements(); i += 2) {
        controller->SetCurrentElementIndex(int(i));
        new CSHReportMachineSoftFootGr(
            this, CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT));
    }
    return true;
}
