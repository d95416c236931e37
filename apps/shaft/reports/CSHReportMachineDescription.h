#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QString>

class CBMachine;
class CPSPainter;
class CRElement;

// The line that introduces a machine of the train: its lettered label, its
// machine type, its name and a short text on its fixations. Also builds the
// machine labels the other machine sections print.
class CSHReportMachineDescription : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportMachineDescription(CBMachine* machine, CRElement* parent);
    ~CSHReportMachineDescription() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    // The text with its markers filled with the letters of the given machine
    // indexes (up to the first -1), its last character replaced by ": ".
    static QString GetLabel(int textId, int first, int second, int third);
    QString GetFixationText() const;

    static int s_iInstances;
    // The 26 machine letters, made on the first label and freed with the
    // last description section.
    static QString* s_pLetters;

protected:
    CBMachine* m_pMachine;
};
