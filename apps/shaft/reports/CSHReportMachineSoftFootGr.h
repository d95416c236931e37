#pragma once

#include "reports/CRElement.h"

class CBMachine;
class CPSPainter;

// The soft-foot picture of one machine, as the soft-foot screen draws it,
// with the machine's name on it.
class CSHReportMachineSoftFootGr : public CRElement {
    Q_OBJECT
public:
    CSHReportMachineSoftFootGr(CRElement* parent, CBMachine* machine);
    ~CSHReportMachineSoftFootGr() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    // Leaves the machine current in the train controller.
    void DrawSoftFoot(CPSPainter& painter);

private:
    CBMachine* m_pMachine;
};
