/*
 * Builds the train targets section: a targets child per coupling, filled as it is made. The first
 * two column headings switch their texts with the train orientation.
 */
#include "apps/shaft/reports/CSHReportTrainTargets.h"

#include "apps/shaft/reports/CSHReportCouplingTargets.h"
#include "apps/shaft/reports/CSHReportTrainWalk.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

CSHReportTrainTargets::CSHReportTrainTargets(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1346, parent, 10, 5)
{
}

CSHReportTrainTargets::~CSHReportTrainTargets() = default;

bool CSHReportTrainTargets::GetData()
{
    DestroyChildren();
    // Machines are passed over with an empty maker; the walk still fails on a null element or one
    // of an unknown kind.
    return SHReportWalkTrain(
        CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), [](CBMachine*) {},
        [this](CBCoupling* coupling) { (new CSHReportCouplingTargets(coupling, this))->GetData(); });
}

bool CSHReportTrainTargets::DrawBeforeChildren(CPSPainter& painter)
{
    const bool result = CRSection::DrawBeforeChildren(painter);
    // Without a controller instance, the train counts as not vertical and the other string of each
    // pair is used.
    const bool vertical = CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsVerticalTrain();
    const int left = 2 * m_nMargin;
    // Only the first two headings depend on orientation; the third, at 840, is fixed and is the
    // only call passing true.
    DrawText(
        left + 550, m_nCurrentY, painter, CITranslator::Str(vertical ? 2219 : 1409), Qt::AlignLeft, false);
    DrawText(
        left + 680, m_nCurrentY, painter, CITranslator::Str(vertical ? 2220 : 1410), Qt::AlignLeft, false);
    DrawText(left + 840, m_nCurrentY, painter, CITranslator::Str(1411), Qt::AlignLeft, true);
    return result;
}
