/*
 * Declares the thermal-growth table of a machine, which takes its page, drawing and text steps
 * from the shared shaft report hooks.
 */
#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

class CBMachine;
class CPSPainter;
class CRElement;

// The thermal growth of a machine's first and last fixation.
class CSHReportMachineThermalGrowth : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportMachineThermalGrowth(CBMachine* machine, CRElement* parent);
    ~CSHReportMachineThermalGrowth() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    // Not deleted by this table; read on every layout and row call.
    CBMachine* m_pMachine;
};
