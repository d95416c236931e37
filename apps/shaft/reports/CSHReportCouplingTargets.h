#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

class CBCoupling;
class CPSPainter;
class CRElement;

// The target values of a coupling, vertical and horizontal, in the current
// units; a header only when the targets are switched off.
class CSHReportCouplingTargets : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingTargets(CBCoupling* coupling, CRElement* parent);
    ~CSHReportCouplingTargets() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    CBCoupling* m_pCoupling;
};
