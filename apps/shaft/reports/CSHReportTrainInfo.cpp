/*
 * Builds the train description section. GetData rebuilds one description child per machine and per
 * coupling in train order. DrawBeforeChildren writes three column headings on the title row after
 * the base section has drawn.
 */
#include "apps/shaft/reports/CSHReportTrainInfo.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

CSHReportTrainInfo::CSHReportTrainInfo(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1243, parent, 10, 0)
{
}

CSHReportTrainInfo::~CSHReportTrainInfo() = default;

bool CSHReportTrainInfo::GetData()
{
    DestroyChildren();
    // Unlike the dimensions section, the children here are only created; GetData is not called on
    // them at this point.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT),
        [this](CBMachine* machine) { new CSHReportMachineDescription(machine, this); },
        [this](CBCoupling* coupling) { new CSHReportCouplingDescription(coupling, this); });
}

bool CSHReportTrainInfo::DrawBeforeChildren(CPSPainter& painter)
{
    // Headings sit 235, 470 and 710 pixels past twice the margin; only the last call passes true.
    const bool result = CRSection::DrawBeforeChildren(painter);
    const int left = 2 * m_nMargin;
    DrawText(left + 235, m_nCurrentY, painter, CITranslator::Str(1247), Qt::AlignLeft, false);
    DrawText(left + 470, m_nCurrentY, painter, CITranslator::Str(1248), Qt::AlignLeft, false);
    DrawText(left + 710, m_nCurrentY, painter, CITranslator::Str(1249), Qt::AlignLeft, true);
    return result;
}
