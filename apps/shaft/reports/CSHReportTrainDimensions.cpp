/*
 * Builds the train dimensions section. GetData clears the old children and walks the document
 * train, hanging a dimensions child under this section for each machine and each coupling and
 * filling it at once. DrawBeforeChildren adds two column headings on the title row.
 */
#include "apps/shaft/reports/CSHReportTrainDimensions.h"

#include "apps/shaft/reports/CSHReportCouplingDimensions.h"
#include "apps/shaft/reports/CSHReportMachineDimensions.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

CSHReportTrainDimensions::CSHReportTrainDimensions(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1244, parent, 10, 5)
{
}

CSHReportTrainDimensions::~CSHReportTrainDimensions() = default;

bool CSHReportTrainDimensions::GetData()
{
    DestroyChildren();
    // Returns false when there is no document train or the walk meets a null element or one of an
    // unknown kind; children made before that point stay attached.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT),
        [this](CBMachine* machine) { (new CSHReportMachineDimensions(machine, this))->GetData(); },
        [this](CBCoupling* coupling) { (new CSHReportCouplingDimensions(coupling, this))->GetData(); });
}

bool CSHReportTrainDimensions::DrawBeforeChildren(CPSPainter& painter)
{
    // The base call draws first, and the headings are then written on the row at m_nCurrentY,
    // measured from twice the margin; only the last call passes true.
    const bool result = CRSection::DrawBeforeChildren(painter);
    const int left = 2 * m_nMargin;
    DrawText(left + 740, m_nCurrentY, painter, CITranslator::Str(1425), Qt::AlignLeft, false);
    DrawText(left + 840, m_nCurrentY, painter, CITranslator::Str(1411), Qt::AlignLeft, true);
    return result;
}
