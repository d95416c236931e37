#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The thermal growth of every machine of the train.
class CSHReportTrainThermalGrowth : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainThermalGrowth(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainThermalGrowth() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
