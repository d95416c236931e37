#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

class CBSFFeetState;
class CPSPainter;
class CRElement;

// One soft-foot measurement of a machine: its number, the smallest soft
// foot and the values of the four feet in two rows of two.
class CSHReportSoftFoot : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportSoftFoot(CBSFFeetState* measurement, int index, CRElement* parent);
    ~CSHReportSoftFoot() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    CBSFFeetState* m_pMeasurement;
    int m_iIndex;
};
