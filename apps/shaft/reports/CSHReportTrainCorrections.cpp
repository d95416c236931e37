/*
 * Builds the corrections section for the train in the document. It adds one machine corrections
 * child for each machine. A note is drawn after the section's own drawing when the train fails its
 * check before results.
 */
#include "apps/shaft/reports/CSHReportTrainCorrections.h"

#include "apps/shaft/reports/CSHReportMachineCorrections.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

CSHReportTrainCorrections::CSHReportTrainCorrections(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1467, parent, 10, 5)
{
}

CSHReportTrainCorrections::~CSHReportTrainCorrections() = default;

bool CSHReportTrainCorrections::GetData()
{
    DestroyChildren();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train)
        return false;
    long element = 0;
    // Stored before the controller check, so the note can still be drawn when no children are
    // made.
    m_bResultsValid = train->CheckBeforeResults(element);
    // When the controller exists and rejects the train, the section keeps no children but still
    // returns true.
    if (CJXSingleton<CSHTrainController>::CheckInstance() && !CSHTrainController::CheckTrainBeforeResults())
        return true;
    return SHReportWalkTrain(
        train,
        [this](CBMachine* machine) {
            (new CSHReportMachineCorrections(machine, this, "CSHReportMachineCorrections"))->GetData();
        },
        [](CBCoupling*) {});
}

bool CSHReportTrainCorrections::DrawBeforeChildren(CPSPainter& painter)
{
    const bool result = CRSection::DrawBeforeChildren(painter);
    // The note is drawn after whatever the base section draws, and the base section's result is
    // returned unchanged.
    if (!m_bResultsValid)
        DrawText(m_nMargin, m_nCurrentY, painter, CITranslator::Str(1468), 0x1481, true);
    return result;
}
