/*
 * Builds the tolerance section coupling by coupling. From each coupling's tolerance type it
 * chooses either a tolerance table child or a plain tolerances child, and fills that child at
 * once. Machines add nothing.
 */
#include "apps/shaft/reports/CSHReportTrainToleranceTable.h"

#include "apps/shaft/reports/CSHReportCouplingToleranceTable.h"
#include "apps/shaft/reports/CSHReportCouplingTolerances.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"

CSHReportTrainToleranceTable::CSHReportTrainToleranceTable(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 5348, parent, 10, 5)
{
}

CSHReportTrainToleranceTable::~CSHReportTrainToleranceTable() = default;

bool CSHReportTrainToleranceTable::GetData()
{
    DestroyChildren();
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), [](CBMachine*) {},
        [this](CBCoupling* coupling) {
            // A coupling with no tolerance object, or with any type other than a table, falls to
            // the plain tolerances child.
            const CBTolerance* tolerance = coupling->GetTolerance();
            CRElement* child = nullptr;
            if (tolerance && tolerance->GetToleranceType() == CBTolerance::TOLERANCE_TABLE)
                child = new CSHReportCouplingToleranceTable(coupling, this, "CSHReportTrainToleranceTable");
            else
                child = new CSHReportCouplingTolerances(coupling, this, "CSHReportCouplingTolerances");
            // The fill result is not checked, so the child stays attached and the walk goes on
            // whatever GetData returns.
            child->GetData();
        });
}
