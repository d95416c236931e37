#pragma once

#include "apps/level/report/CLVReportTableHooks.h"
#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;
class CRElement;

// A report table of the levelling programs with a label and a value in each
// of its rows and neither header nor footer rows.
class CLVReportLabelTable : public CRSectionTabular {
    Q_OBJECT
public:
    CLVReportLabelTable(QFont font, CRElement* parent, QColor color, int title, long rows, long valueWidth);
    ~CLVReportLabelTable() override;

    K4_LEVEL_REPORT_TABLE_HOOKS
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(
        long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight) override;
    void InitializeColumns() override;

protected:
    // The label and the value of a content row; both start empty.
    virtual void GetRowTexts(long row, QString& label, QString& value) = 0;

private:
    long m_nRows;
    long m_nValueWidth;
};
