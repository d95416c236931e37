#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QPixmap>

class CBCoupling;
class CPSPainter;
class CRElement;

// The alignment result of a coupling: how it was measured, the vertical and
// horizontal values and, with tolerances on, an evaluation picture per
// direction.
class CSHReportCouplingResults : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingResults(CBCoupling* coupling, CRElement* parent);
    ~CSHReportCouplingResults() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    // The display-scheme picture that rates the direction (1 vertical, 0
    // horizontal).
    long GetEvaluationPictureId(int direction, bool invalid) const;

private:
    CBCoupling* m_pCoupling;
};
