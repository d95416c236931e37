#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QStringList>

class CBMachine;
class CPSPainter;
class CRElement;

// The dimensions of a machine: flange data, distances of its fixation
// planes and its V-support angles.
class CSHReportMachineDimensions : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportMachineDimensions(CBMachine* machine, CRElement* parent);
    ~CSHReportMachineDimensions() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    QStringList m_aCells;
    CBMachine* m_pMachine;
};
