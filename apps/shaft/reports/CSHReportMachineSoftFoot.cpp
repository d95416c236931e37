/*
 * Builds the soft-foot part of one machine's report. GetData rebuilds the children on every call
 * and sets a label from the machine's place in the train. It then adds one CSHReportSoftFoot table
 * for each stored measurement. DrawBeforeChildren prints the label above those tables.
 */
#include "apps/shaft/reports/CSHReportMachineSoftFoot.h"

#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "apps/shaft/reports/CSHReportSoftFoot.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

CSHReportMachineSoftFoot::CSHReportMachineSoftFoot(CBMachine* machine, CRElement* parent, const char* name)
    : CRElement(parent, name, 10, 10)
    , m_pMachine(machine)
{
}

CSHReportMachineSoftFoot::~CSHReportMachineSoftFoot() = default;

bool CSHReportMachineSoftFoot::GetData()
{
    DestroyChildren();
    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(m_pMachine) : -1;
    if (position < 0)
        return false;
    // The train position is halved before labelling, so positions 4 and 5 both give 2.
    m_strText = CSHReportMachineDescription::GetLabel(K4_TEXT(1434), int(position / 2), -1, -1);
    const long count = m_pMachine->GetNumberOfSoftFeet();
    // A static machine gets the note and no tables, even when it has measurements stored.
    if (count < 1 || m_pMachine->IsStatic()) {
        m_strText += QStringLiteral("\n\t") + CITranslator::Str(1450);
        return true;
    }
    for (long i = 0; i < count; ++i) {
        CBSFFeetState* measurement = m_pMachine->GetSoftFootAt(i);
        // Null entries are skipped but keep their index, so each table's number still follows i.
        if (!measurement)
            continue;
        // The table is made with this element as its parent, and the next DestroyChildren removes
        // it.
        auto* table = new CSHReportSoftFoot(measurement, int(i), this);
        table->GetData();
    }
    return true;
}

bool CSHReportMachineSoftFoot::DrawBeforeChildren(CPSPainter& painter)
{
    return DrawText(painter, m_strText, 0x1481);
}
