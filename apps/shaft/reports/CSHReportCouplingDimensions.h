#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QStringList>

class CBCoupling;
class CBMachine;
class CPSPainter;
class CRElement;

// The dimensions of a coupling: length, sensor distances, diameter, the
// neighbouring machines' reference distances and the speed.
class CSHReportCouplingDimensions : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingDimensions(CBCoupling* coupling, CRElement* parent);
    ~CSHReportCouplingDimensions() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    bool IsDiameterShown() const;

private:
    // The machines on both sides of the coupling in its own train; false
    // unless both are there.
    bool GetNeighbours(CBMachine*& left, CBMachine*& right, long& position) const;

    QStringList m_aCells;
    CBCoupling* m_pCoupling;
};
