#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QString>

class CBCoupling;
class CBTrain;
class CPSPainter;
class CRElement;

// The line that introduces a coupling of the train: its numbered label and
// its coupling type.
class CSHReportCouplingDescription : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingDescription(CBCoupling* coupling, CRElement* parent);
    ~CSHReportCouplingDescription() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    // The numbered label of the coupling at that train position (couplings
    // stand at the odd positions, the first is number 1).
    static QString GetCouplingLabel(long position);

protected:
    CBCoupling* m_pCoupling;
};
