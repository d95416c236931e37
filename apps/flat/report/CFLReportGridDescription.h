#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class CRElement;

// The surface of a flatness report: columns, rows, length, width, hidden
// and fixed points.
class CFLReportGridDescription : public CLVReportLabelTable {
    Q_OBJECT
public:
    CFLReportGridDescription(QFont font, CRElement* parent, QColor color);
    ~CFLReportGridDescription() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
};
