/*
 * Builds the flatness report. BuildReport picks the text or the graphical report by the chosen
 * row, and each one adds its section classes to the report in the listed order through
 * AddSections, with the report's text number.
 */
#include "apps/flat/report/CFLReport.h"

#include "apps/flat/report/CFLReportFileInfo.h"
#include "apps/flat/report/CFLReportGraphicalSection.h"
#include "apps/flat/report/CFLReportGridDescription.h"
#include "apps/flat/report/CFLReportResultsDetails.h"
#include "apps/flat/report/CFLReportResultsTableRect.h"
#include "reports/CRReport.h"

CFLReport::CFLReport(QWidget* parent, Qt::WindowFlags flags)
    : CLVReport(parent, flags)
{
    setupUi(this);
    // The form's designed row gives way to the screen's own.
    m_pTableWidget->setRowCount(0);
    m_iCurrentRow = 0;
}

CFLReport::~CFLReport()
{
    m_sPrinterName.clear();
}

void CFLReport::CreateTextReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    // The text report has four sections; the graphical one adds the graphical section after the
    // same four.
    AddSections<CFLReportFileInfo, CFLReportGridDescription, CFLReportResultsDetails, CFLReportResultsTableRect>(
        report, font, 5258);
}

void CFLReport::CreateGraphicalReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    AddSections<CFLReportFileInfo, CFLReportGridDescription, CFLReportResultsDetails, CFLReportResultsTableRect,
        CFLReportGraphicalSection>(report, font, 5259);
}

void CFLReport::BuildReport(int row, CRReport* report, const QFont& font)
{
    // Any row other than these two adds nothing to the report.
    if (row == ROW_TEXT)
        CreateTextReport(report, font);
    else if (row == ROW_GRAPHICAL)
        CreateGraphicalReport(report, font);
}
