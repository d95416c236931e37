#pragma once

#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;
class CRElement;

// Names the document a report was printed from: its file name, creation
// and last measurement dates, and the user lines of its header.
class CSHReportFileInfo : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportFileInfo(QFont font, CRElement* parent, QColor colour);
    ~CSHReportFileInfo() override;

    bool InitPage(CPSPainter& painter) override;
    bool DrawText(CPSPainter& painter, const QString& text, int flags) override;
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    // Position (0-6) of the k-th filled user line of the header.
    int m_aUserLineIndexes[7] = { 0, 0, 0, 0, 0, 0, 0 };
};
