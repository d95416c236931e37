#pragma once

#include "apps/flat/report/CFLReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The file of a flatness report: name, creation, change and last reading.
// The straightness program keeps a twin of its own: programs share no
// library.
class CFLReportFileInfo : public CRSectionTabular {
    Q_OBJECT
public:
    CFLReportFileInfo(QFont font, CRElement* parent, QColor color);
    ~CFLReportFileInfo() override;

    K4_FLAT_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;
};
