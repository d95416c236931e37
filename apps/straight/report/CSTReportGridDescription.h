#pragma once

#include "apps/straight/report/CSTReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;
class CRElement;

// The line of a straightness report: number of points, total length and
// the numbers of hidden and fixed points.
class CSTReportGridDescription : public CRSectionTabular {
    Q_OBJECT
public:
    CSTReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CSTReportGridDescription() override;

    K4_STRAIGHT_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;
};
