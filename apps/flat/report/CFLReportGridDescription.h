#pragma once

#include "apps/flat/report/CFLReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The surface of a flatness report: columns, rows, length, width, hidden
// and fixed points.
class CFLReportGridDescription : public CRSectionTabular {
    Q_OBJECT
public:
    CFLReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CFLReportGridDescription() override;

    K4_FLAT_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;
};
