#pragma once

#include "apps/level/report/CLVReportGridDescription.h"

#include <QColor>
#include <QFont>

class CRElement;

// The line of a straightness report: number of points, total length and
// the numbers of hidden and fixed points.
class CSTReportGridDescription : public CLVReportGridDescription {
    Q_OBJECT
public:
    CSTReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CSTReportGridDescription() override;
};
