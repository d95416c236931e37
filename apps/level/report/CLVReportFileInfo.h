#pragma once

#include "apps/level/report/CLVReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;
class CRElement;

// The document a straightness or flatness report was printed from: its
// file's base name and its creation, modification and last read times.
class CLVReportFileInfo : public CRSectionTabular {
    Q_OBJECT
public:
    CLVReportFileInfo(QFont font, CRElement* parent, QColor color);
    ~CLVReportFileInfo() override;

    K4_LEVEL_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(
        long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight) override;
    void InitializeColumns() override;
};
