#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

class CBMachine;
class CPSPainter;
class CRElement;

// The corrections of a machine, read from the train's alignment polygon:
// one line per fixation plane, and for a flange one line per bolt.
class CSHReportMachineCorrections : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportMachineCorrections(CBMachine* machine, CRElement* parent, const char* name);
    ~CSHReportMachineCorrections() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    // False when the coupling next to the machine, toward the static
    // machine, has no measurement.
    bool HasResults() const;

private:
    CBMachine* m_pMachine;
    // The next plane of the machine's polygon line; rows print the planes
    // in order.
    long m_nPlaneIndex = 0;
    bool m_bSingleFixationRow = false;
};
