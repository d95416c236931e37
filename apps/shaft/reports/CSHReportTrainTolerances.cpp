/*
 * Builds one tolerances child per coupling of the document train, filled on creation. Machines add
 * nothing, and the result is that of the shared train walk, which is false when there is no train.
 */
#include "apps/shaft/reports/CSHReportTrainTolerances.h"

#include "apps/shaft/reports/CSHReportCouplingTolerances.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"

CSHReportTrainTolerances::CSHReportTrainTolerances(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 465, parent, 10, 5)
{
}

CSHReportTrainTolerances::~CSHReportTrainTolerances() = default;

bool CSHReportTrainTolerances::GetData()
{
    DestroyChildren();
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), [](CBMachine*) {},
        [this](CBCoupling* coupling) {
            (new CSHReportCouplingTolerances(coupling, this, "CSHReportCouplingTolerances"))->GetData();
        });
}
