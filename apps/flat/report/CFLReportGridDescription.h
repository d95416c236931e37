#pragma once

#include "apps/level/report/CLVReportGridDescription.h"

#include <QColor>
#include <QFont>

class CRElement;

// The surface of a flatness report: columns, rows, length, width, hidden
// and fixed points.
class CFLReportGridDescription : public CLVReportGridDescription {
    Q_OBJECT
public:
    CFLReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CFLReportGridDescription() override;
};
