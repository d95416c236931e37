#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class CRElement;

// The line of a straightness report: number of points, total length and
// the numbers of hidden and fixed points.
class CSTReportGridDescription : public CLVReportLabelTable {
    Q_OBJECT
public:
    CSTReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CSTReportGridDescription() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
};
