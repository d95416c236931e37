#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

class CBCoupling;
class CPSPainter;
class CRElement;

// The tolerance table of a coupling: per table row its speed and the
// tighter and wider limits the table gives at exactly that speed.
class CSHReportCouplingToleranceTable : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingToleranceTable(CBCoupling* coupling, CRElement* parent, const char* name);
    ~CSHReportCouplingToleranceTable() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    void DrawContentRow(CPSPainter& painter, long row);

    CBCoupling* m_pCoupling;
};
