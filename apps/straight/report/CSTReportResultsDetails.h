#pragma once

#include "apps/straight/report/CSTReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;
class CRElement;

// How the results of a straightness report were taken: measured points,
// result reference, result type and tolerance.
class CSTReportResultsDetails : public CRSectionTabular {
    Q_OBJECT
public:
    CSTReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CSTReportResultsDetails() override;

    K4_STRAIGHT_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;
};
