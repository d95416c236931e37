/*
 * Builds the soft-foot section. GetData walks the document train's machines with a machine
 * iterator, makes a soft-foot child for each machine, fills it, and drops any that turn out empty.
 * DrawBeforeChildren writes three column headings on the title row.
 */
#include "apps/shaft/reports/CSHReportTrainSoftFoot.h"

#include "apps/shaft/reports/CSHReportMachineSoftFoot.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "frame/app/CJXApplication.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBMachineIterator.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

CSHReportTrainSoftFoot::CSHReportTrainSoftFoot(QFont font, CRElement* parent, QColor colour)
    : CRSection(font, colour, 1253, parent, 10, 5)
{
}

CSHReportTrainSoftFoot::~CSHReportTrainSoftFoot() = default;

bool CSHReportTrainSoftFoot::GetData()
{
    DestroyChildren();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Both the application object and a document train are needed; without either, no children are
    // made.
    if (!CJXApplication::GetApp() || !train)
        return false;
    CBMachineIterator machines(*train);
    // The iterator yields only machines, so couplings never reach this loop, which ends when ++
    // returns null.
    for (CBMachine* machine = machines.ToFirst(); machine; machine = ++machines) {
        auto* child = new CSHReportMachineSoftFoot(machine, this, "CSHReportMachineSoftFoot");
        // A child that fails to fill stops the whole rebuild with false, leaving that child and
        // the earlier ones attached.
        if (!child->GetData())
            return false;
        // Empty children are deleted rather than kept, so only machines with something to show
        // remain.
        if (child->IsEmpty())
            delete child;
    }
    return true;
}

bool CSHReportTrainSoftFoot::DrawBeforeChildren(CPSPainter& painter)
{
    const bool result = CRSection::DrawBeforeChildren(painter);
    // Headings sit 600, 740 and 840 pixels past twice the margin; only the last passes true.
    const int left = 2 * m_nMargin;
    // The tables' two value columns: the near and the far foot of each pair
    // (two headings "Value" left the reader to guess).
    DrawText(left + 600, m_nCurrentY, painter, CITranslator::Str(9210), Qt::AlignLeft, false);
    DrawText(left + 740, m_nCurrentY, painter, CITranslator::Str(9211), Qt::AlignLeft, false);
    DrawText(left + 840, m_nCurrentY, painter, CITranslator::Str(1411), Qt::AlignLeft, true);
    return result;
}
