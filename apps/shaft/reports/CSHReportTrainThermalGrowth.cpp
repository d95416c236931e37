/*
 * Builds the thermal growth section. Each machine of the document train gets a thermal growth
 * child that is filled on creation, and couplings are passed over. The title row carries three
 * headings, chosen the same way as those of the targets section.
 */
#include "apps/shaft/reports/CSHReportTrainThermalGrowth.h"

#include "apps/shaft/reports/CSHReportMachineThermalGrowth.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

CSHReportTrainThermalGrowth::CSHReportTrainThermalGrowth(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 464, parent, 10, 5)
{
}

CSHReportTrainThermalGrowth::~CSHReportTrainThermalGrowth() = default;

bool CSHReportTrainThermalGrowth::GetData()
{
    DestroyChildren();
    // This walk mirrors the targets walk: here the coupling maker is empty. A missing train
    // returns false and leaves no children.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT),
        [this](CBMachine* machine) { (new CSHReportMachineThermalGrowth(machine, this))->GetData(); },
        [](CBCoupling*) {});
}

bool CSHReportTrainThermalGrowth::DrawBeforeChildren(CPSPainter& painter)
{
    const bool result = CRSection::DrawBeforeChildren(painter);
    // A missing controller instance counts as not vertical, so the non-vertical string of each
    // pair is picked.
    const bool vertical = CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsVerticalTrain();
    const int left = 2 * m_nMargin;
    DrawText(
        left + 550, m_nCurrentY, painter, CITranslator::Str(vertical ? 2219 : 1409), Qt::AlignLeft, false);
    DrawText(
        left + 680, m_nCurrentY, painter, CITranslator::Str(vertical ? 2220 : 1410), Qt::AlignLeft, false);
    // The third heading is fixed, and only this call passes true.
    DrawText(left + 840, m_nCurrentY, painter, CITranslator::Str(1411), Qt::AlignLeft, true);
    return result;
}
