/*
 * Builds the train results section from the couplings alone. Machines are skipped, each coupling
 * gets a results child that is filled as soon as it is made, and three column headings go on the
 * title row.
 */
#include "apps/shaft/reports/CSHReportTrainResults.h"

#include "apps/shaft/reports/CSHReportCouplingResults.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

CSHReportTrainResults::CSHReportTrainResults(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1245, parent, 10, 5)
{
}

CSHReportTrainResults::~CSHReportTrainResults() = default;

bool CSHReportTrainResults::GetData()
{
    DestroyChildren();
    // Passing an empty machine maker still lets the walk check every element, so a null element or
    // one of an unknown kind still ends it with false.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), [](CBMachine*) {},
        [this](CBCoupling* coupling) { (new CSHReportCouplingResults(coupling, this))->GetData(); });
}

bool CSHReportTrainResults::DrawBeforeChildren(CPSPainter& painter)
{
    // Headings sit 220, 740 and 840 pixels past twice the margin; only the last passes true.
    const bool result = CRSection::DrawBeforeChildren(painter);
    const int left = 2 * m_nMargin;
    DrawText(left + 220, m_nCurrentY, painter, CITranslator::Str(1250), Qt::AlignLeft, false);
    DrawText(left + 740, m_nCurrentY, painter, CITranslator::Str(1425), Qt::AlignLeft, false);
    DrawText(left + 840, m_nCurrentY, painter, CITranslator::Str(1252), Qt::AlignLeft, true);
    return result;
}
