#include "apps/straight/report/CSTReport.h"

#include "apps/level/report/CLVReportTableHooks.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/report/CSTReportFileInfo.h"
#include "apps/straight/report/CSTReportGraphicalSection.h"
#include "apps/straight/report/CSTReportGridDescription.h"
#include "apps/straight/report/CSTReportResultsDetails.h"
#include "apps/straight/report/CSTReportResultsTableSingleLine.h"
#include "levelviews/CWEGridController.h"
#include "reports/CRReport.h"

namespace {

// The report judges the tolerance in the directions the results screens'
// LED does: the work may not have met those screens since it was loaded.
void StraightReportJudgesTheLineAxis()
{
    if (CWEGridController* grid = CLVReportData::Grid())
        grid->ShowToleranceAxis(CSTApplication::LineToleranceAxis());
}

} // namespace

CSTReport::CSTReport(QWidget* parent)
    : CLVReport(parent, Qt::WindowFlags())
{
    setupUi(this);
    // The form's designed row gives way to the screen's own.
    m_pTableWidget->setRowCount(0);
    m_iCurrentRow = 0;
}

CSTReport::~CSTReport() = default;

void CSTReport::BuildTextReport(CRReport* report, const QFont& font)
{
    StraightReportJudgesTheLineAxis();
    AddSections<CSTReportFileInfo, CSTReportGridDescription, CSTReportResultsDetails,
        CSTReportResultsTableSingleLine>(report, font, 5258);
}

void CSTReport::BuildGraphicalReport(CRReport* report, const QFont& font)
{
    StraightReportJudgesTheLineAxis();
    AddSections<CSTReportFileInfo, CSTReportGridDescription, CSTReportResultsDetails,
        CSTReportResultsTableSingleLine>(report, font, 5259);
    // The vertical results, and the horizontal ones that only a VeskGyr
    // sensor measures.
    auto* vertical = new CSTReportGraphicalSection(font, report, STANDARD_REPORT_COLOR);
    vertical->SetDirection(1);
    if (CSTApplication::IsVeskGyrSensor()) {
        auto* horizontal = new CSTReportGraphicalSection(font, report, STANDARD_REPORT_COLOR);
        horizontal->SetDirection(0);
    }
}

void CSTReport::BuildReport(int row, CRReport* report, const QFont& font)
{
    if (row == ROW_TEXT)
        BuildTextReport(report, font);
    else if (row == ROW_GRAPHICAL)
        BuildGraphicalReport(report, font);
}
