#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class CRElement;

// How the results of a straightness report were taken: measured points,
// result reference, result type and tolerance.
class CSTReportResultsDetails : public CLVReportLabelTable {
    Q_OBJECT
public:
    CSTReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CSTReportResultsDetails() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
};
