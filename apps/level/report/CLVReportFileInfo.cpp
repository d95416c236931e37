#include "apps/level/report/CLVReportFileInfo.h"

#include "apps/level/report/CLVReportTableHooks.h"
#include "frame/app/CJXDateTime.h"
#include "frame/popups/CJXFileController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QFileInfo>

CLVReportFileInfo::CLVReportFileInfo(QFont font, CRElement* parent, QColor color)
    : CRSectionTabular(font, color, 1428, parent, 10, 5)
{
}

CLVReportFileInfo::~CLVReportFileInfo() = default;

void CLVReportFileInfo::GetTableLayout(
    long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight)
{
    columns = 2;
    headerRows = 0;
    footerRows = 0;
    contentRows = 4;
    rowHeight = 16;
}

void CLVReportFileInfo::InitializeColumns()
{
    for (long column = 0; column < GetColumnsCount(); ++column)
        SetColumnProperties(column, column < 2 ? 500 : 20, Qt::AlignLeft);
}

void CLVReportFileInfo::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (part != TABLE_CONTENT || row < 0 || row > 3)
        return;
    static const int kFileInfoLabels[4] = { 806, 1430, 1686, 1687 };
    QString value = CITranslator::Str(5041);
    CJXFileController* files = CJXFileController::GetInstance();
    if (files && CLVReportData::Grid()) {
        const QFileInfo info(files->m_strCurrentFile);
        switch (row) {
        case 0:
            value = info.completeBaseName();
            if (value.isEmpty())
                value = CITranslator::Str(1688);
            break;
        case 1:
            value = CJXDateTime::ToString(info.birthTime(), true);
            break;
        case 2:
            value = CJXDateTime::ToString(info.lastModified(), true);
            break;
        default:
            value = CJXDateTime::ToString(info.lastRead(), true);
            break;
        }
    }
    DrawCell(painter, 0, CITranslator::Str(kFileInfoLabels[row]), false);
    DrawCell(painter, 1, value, false);
}
