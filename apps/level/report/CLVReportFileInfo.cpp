#include "apps/level/report/CLVReportFileInfo.h"

#include "apps/level/report/CLVReportTableHooks.h"
#include "frame/app/CJXDateTime.h"
#include "frame/popups/CJXFileController.h"
#include "translate/CITranslator.h"

#include <QFileInfo>

CLVReportFileInfo::CLVReportFileInfo(QFont font, CRElement* parent, QColor color)
    : CLVReportLabelTable(font, parent, color, 1428, 4, 500)
{
}

CLVReportFileInfo::~CLVReportFileInfo() = default;

void CLVReportFileInfo::GetRowTexts(long row, QString& label, QString& value)
{
    static const int kFileInfoLabels[4] = { 806, 1430, 1686, 1687 };
    label = CITranslator::Str(kFileInfoLabels[row]);
    value = CITranslator::Str(5041);
    CJXFileController* files = CJXFileController::GetInstance();
    if (!files || !CLVReportData::Grid())
        return;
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
