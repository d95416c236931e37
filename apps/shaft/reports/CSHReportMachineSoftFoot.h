#pragma once

#include "reports/CRElement.h"

#include <QString>

class CBMachine;
class CPSPainter;

// The soft-foot measurements stored with a machine: its label, a note when
// there is nothing to show, and one table per measurement as children.
class CSHReportMachineSoftFoot : public CRElement {
    Q_OBJECT
public:
    CSHReportMachineSoftFoot(CBMachine* machine, CRElement* parent, const char* name);
    ~CSHReportMachineSoftFoot() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    // Nothing to print: the machine belongs to no train.
    bool IsEmpty() const { return m_strText.isEmpty(); }

private:
    CBMachine* m_pMachine;
    QString m_strText;
};
