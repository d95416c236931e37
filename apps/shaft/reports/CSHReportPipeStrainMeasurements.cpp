/*
 * Collects the pipe-strain checks of the train shown in the document. GetData drops earlier
 * children and walks the train, adding one coupling section for each coupling and skipping
 * machines.
 */
#include "apps/shaft/reports/CSHReportPipeStrainMeasurements.h"

#include "apps/shaft/reports/CSHReportCouplingPipeStrainMeasurements.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"

CSHReportPipeStrainMeasurements::CSHReportPipeStrainMeasurements(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 3176, parent, 10, 5)
{
}

CSHReportPipeStrainMeasurements::~CSHReportPipeStrainMeasurements() = default;

bool CSHReportPipeStrainMeasurements::GetData()
{
    DestroyChildren();
    // The result is that of the walk, and each coupling section fills itself as soon as it is
    // made.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), [](CBMachine*) {},
        [this](CBCoupling* coupling) {
            (new CSHReportCouplingPipeStrainMeasurements(coupling, this, "pCouplingMeasurementPipeStrain"))
                ->GetData();
        });
}
