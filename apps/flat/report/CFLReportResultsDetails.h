#pragma once

#include "apps/flat/report/CFLReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// How the results of a flatness report were made: measured points, result
// reference and tolerance.
class CFLReportResultsDetails : public CRSectionTabular {
    Q_OBJECT
public:
    CFLReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CFLReportResultsDetails() override;

    K4_FLAT_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;
};
