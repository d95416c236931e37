#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class CRElement;

// How the results of a flatness report were made: measured points, result
// reference and tolerance.
class CFLReportResultsDetails : public CLVReportLabelTable {
    Q_OBJECT
public:
    CFLReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CFLReportResultsDetails() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
};
