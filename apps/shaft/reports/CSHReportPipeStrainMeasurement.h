/*
 * Declares the pipe-strain check table. It overrides every page hook itself instead of using the
 * shared macro, and it keeps the measurement and its zero-based number.
 */
#pragma once

#include "reports/CRSectionTabular.h"

#include <QColor>
#include <QFont>

class CBPipeStrainMeasurement;
class CPSPainter;
class CRElement;

// One pipe-strain check of a coupling: both measurements with their mode,
// time and results, and the change between them.
class CSHReportPipeStrainMeasurement : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportPipeStrainMeasurement(
        CBPipeStrainMeasurement* measurement, int number, QFont font, QColor colour, CRElement* parent);
    ~CSHReportPipeStrainMeasurement() override;

    bool InitPage(CPSPainter& painter) override;
    bool FinishPage(CPSPainter& painter) override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    bool DrawAfterChildren(CPSPainter& painter) override;
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

private:
    // Not deleted by this table; a null measurement leaves every row empty.
    CBPipeStrainMeasurement* m_pMeasurement;
    // Zero-based, and printed one higher in the header.
    int m_iNumber;
};
